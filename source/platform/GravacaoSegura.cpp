#include "platform/GravacaoSegura.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ozra::plataforma {

bool gravarArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    // QSaveFile::commit does not notice a write that failed while its
    // buffer was flushed (a full disk, a file-size limit): it would rename
    // a cut file over the old one. Flush first and check.
    if (f.write(dados) != dados.size() || !f.flush()) {
        if (erro) *erro = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (erro) *erro = f.errorString();
        return false;
    }
    return true;
}

bool copiarArquivoSeguro(const QString& origem, const QString& destino, bool sobrescrever, QString* erro) {
    const auto falha = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (!sobrescrever && QFileInfo::exists(destino)) return falha(QStringLiteral("the target exists: %1").arg(destino));
    if (!QFileInfo(origem).isFile()) return falha(QStringLiteral("no such file: %1").arg(origem));
    QFile in(origem);
    if (!in.open(QIODevice::ReadOnly)) return falha(in.errorString());
    QSaveFile out(destino);
    if (!out.open(QIODevice::WriteOnly)) return falha(out.errorString());
    while (!in.atEnd()) {
        const QByteArray bloco = in.read(1 << 16);
        if (bloco.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return falha(in.errorString());
        }
        if (out.write(bloco) != bloco.size()) {
            out.cancelWriting();
            return falha(out.errorString());
        }
    }
    if (!out.flush()) {
        out.cancelWriting();
        return falha(out.errorString());
    }
    if (!out.commit()) return falha(out.errorString());
    return true;
}

}  // namespace ozra::plataforma

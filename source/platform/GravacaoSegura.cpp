#include "platform/GravacaoSegura.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace ozra::plataforma {

namespace {

thread_local FalhaGravacao t_ultimaFalha;

bool falhou(const QString& caminho, const QString& motivo, QString* erro) {
    if (erro) *erro = motivo;
    t_ultimaFalha = FalhaGravacao{caminho, motivo};
    return false;
}

}  // namespace

FalhaGravacao ultimaFalhaGravacao() {
    return t_ultimaFalha;
}

void registrarFalhaGravacao(const QString& caminho, const QString& motivo) {
    t_ultimaFalha = FalhaGravacao{caminho, motivo};
}

bool gravarArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return falhou(caminho, f.errorString(), erro);
    // QSaveFile::commit does not notice a write that failed while its
    // buffer was flushed (a full disk, a file-size limit): it would rename
    // a cut file over the old one. Flush first and check.
    errno = 0;
    if (f.write(dados) != dados.size() || !f.flush()) {
        // The device's own text of a failed flush is "Unknown error": the
        // system's reason (a full disk, a file too large) is errno's.
        const int motivoSistema = errno;
        const QString motivo = motivoSistema ? QString::fromLocal8Bit(std::strerror(motivoSistema)) : f.errorString();
        f.cancelWriting();
        return falhou(caminho, motivo, erro);
    }
    if (!f.commit()) return falhou(caminho, f.errorString(), erro);
    return true;
}

bool copiarArquivoSeguro(const QString& origem, const QString& destino, bool sobrescrever, QString* erro) {
    const auto falha = [&destino, erro](const QString& motivo) { return falhou(destino, motivo, erro); };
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

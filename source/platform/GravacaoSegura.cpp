#include "platform/GravacaoSegura.h"

#include <QFile>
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

bool copiarArquivoSeguro(const QString& origem, const QString& destino, QString* erro) {
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly)) {
        if (erro) *erro = entrada.errorString();
        return false;
    }
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) {
        if (erro) *erro = saida.errorString();
        return false;
    }
    const auto falhar = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        saida.cancelWriting();
        return false;
    };
    while (!entrada.atEnd()) {
        const QByteArray bloco = entrada.read(1 << 16);
        if (bloco.isEmpty() && entrada.error() != QFileDevice::NoError) return falhar(entrada.errorString());
        if (saida.write(bloco) != bloco.size()) return falhar(saida.errorString());
    }
    // As above: a failed flush of the last block must not be renamed over
    // the old file.
    if (!saida.flush()) return falhar(saida.errorString());
    if (!saida.commit()) {
        if (erro) *erro = saida.errorString();
        return false;
    }
    return true;
}

}  // namespace ozra::plataforma

#include "platform/GravacaoSegura.h"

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

}  // namespace ozra::plataforma

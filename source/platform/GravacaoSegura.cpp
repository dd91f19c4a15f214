#include "platform/GravacaoSegura.h"

#include <QSaveFile>

namespace ozra::plataforma {

bool gravarArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    if (f.write(dados) != dados.size()) {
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

/*
 * Encodes a picture wholly in memory, then hands the bytes to the safe file writer.
 */
#include "app/GravacaoImagem.h"

#include "platform/GravacaoSegura.h"

#include <QBuffer>
#include <QImage>

bool gravarImagemSegura(const QImage& imagem, const QString& caminho, const char* formato, int qualidade,
                        QString* erro) {
    QByteArray dados;
    QBuffer memoria(&dados);
    // The checks stop at the first failure, so an encoding error returns before the target file is
    // touched.
    if (imagem.isNull() || !memoria.open(QIODevice::WriteOnly) || !imagem.save(&memoria, formato, qualidade)) {
        if (erro) *erro = QStringLiteral("the picture could not be encoded");
        return false;
    }
    return ozra::plataforma::gravarArquivoSeguro(caminho, dados, erro);
}

// The header judgement of pictures from outside, for files and for bytes
// held in memory: sound pictures pass, cut, lying, empty and oversized ones
// are refused with the reason, before any pixel buffer is made.
#include "app/CConfiguracaoGlobal.h"
#include "app/RecusaImagem.h"

#include "support/AmbienteTeste.h"
#include "support/PngTeste.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

QByteArray codificar(const char* formato, int largura = 64, int altura = 48) {
    QImage imagem(largura, altura, QImage::Format_RGB32);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x) imagem.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) & 0xff));
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(imagem.save(&b, formato));
    return dados;
}

}  // namespace

TEST(RecusaImagem, FilesAndBytesAreJudgedByTheirHeaderAlike) {
    aplicacao();
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    const QByteArray png = codificar("PNG");
    const QByteArray jpeg = codificar("JPG", 256, 192);
    const QByteArray bmp = codificar("BMP");
    // A PNG whose sound header claims 100 000 x 100 000 pixels.
    const QByteArray enorme = pngEnorme(100000, 100000);
    const QString danificada = QStringLiteral("damaged");
    const struct {
        const char* nome;
        QByteArray dados;
        const char* formato;  ///< what the bytes are judged as ("" their own kind)
        QString motivo;       ///< a part of the reason; empty: accepted
    } casos[] = {
        {"boa.png", png, "", {}},
        {"boa.jpg", jpeg, "", {}},
        {"boa.bmp", bmp, "bmp", {}},
        {"cortada.jpg", jpeg.left(jpeg.size() * 2 / 3), "", danificada},
        {"cortada.bmp", bmp.left(bmp.size() - 100), "bmp", danificada},
        {"so-cabecalho.jpg", jpeg.left(jpeg.indexOf(QByteArray("\xff\xda", 2))), "", danificada},
        {"enorme.png", enorme, "", QStringLiteral("too large")},
        {"png-de-nome.jpg", png, "jpeg", QStringLiteral("as its name says")},
        {"vazia.png", QByteArray(), "png", QStringLiteral("empty")},
        {"texto.png", QByteArray("not a picture at all\n"), "png", QStringLiteral("as its name says")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = pastaPessoal() + QLatin1Char('/') + QLatin1String(c.nome);
        gravarArquivo(arquivo, c.dados);
        const QString pelaPasta = motivoRecusa(arquivo, c.formato);
        const QString pelosBytes = motivoRecusaDados(c.dados, c.formato);
        if (c.motivo.isEmpty()) {
            EXPECT_TRUE(pelaPasta.isEmpty()) << pelaPasta.toStdString();
            EXPECT_TRUE(pelosBytes.isEmpty()) << pelosBytes.toStdString();
        } else {
            EXPECT_TRUE(pelaPasta.contains(c.motivo)) << pelaPasta.toStdString();
            EXPECT_TRUE(pelosBytes.contains(c.motivo)) << pelosBytes.toStdString();
        }
    }
    // A file's kind comes from its name: a BMP is no placeable picture, and
    // a missing file says so.
    gravarArquivo(pastaPessoal() + QStringLiteral("/f.bmp"), bmp);
    EXPECT_TRUE(motivoRecusa(pastaPessoal() + QStringLiteral("/f.bmp")).contains(QStringLiteral("PNG and JPEG")));
    EXPECT_TRUE(motivoRecusa(pastaPessoal() + QStringLiteral("/nada.png")).contains(QStringLiteral("does not exist")));
    // Bytes of no picture kind at all (no name to tell one) are refused.
    EXPECT_TRUE(
        motivoRecusaDados(QByteArray("GIF89a\x01\x00\x01\x00", 10)).contains(QStringLiteral("PNG, JPEG or BMP")));
    EXPECT_EQ(formatoImagemLida(QStringLiteral("a.TIFF")), QByteArray("tiff"));
    EXPECT_EQ(formatoImagemPosicionavel(QStringLiteral("a.JPEG")), QByteArray("jpeg"));
    EXPECT_TRUE(formatoImagemPosicionavel(QStringLiteral("a.bmp")).isEmpty());
}

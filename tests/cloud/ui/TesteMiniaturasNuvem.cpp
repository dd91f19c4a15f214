// The thumbnail cache on its own, with a fetcher the test answers: which
// links are fetched at all, what memory and the disk keep (a failure only in
// memory), a second cache over the same folder (a restart) and the pixels
// of a rounded thumbnail.
#include "cloud/ui/MiniaturasNuvem.h"

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString kArmazenamento = QStringLiteral("https://127.0.0.1:8443/armazenamento");

QByteArray png(int largura, int altura, const QColor& cor) {
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return b;
}

/// A BMP header stating `largura` x `altura` 24-bit pixels, without them.
QByteArray cabecalhoBmp(quint32 largura, quint32 altura) {
    uchar b[54] = {'B', 'M'};
    qToLittleEndian<quint32>(54 + largura * altura * 3, b + 2);
    qToLittleEndian<quint32>(54, b + 10);
    qToLittleEndian<quint32>(40, b + 14);
    qToLittleEndian<quint32>(largura, b + 18);
    qToLittleEndian<quint32>(altura, b + 22);
    qToLittleEndian<quint16>(1, b + 26);
    qToLittleEndian<quint16>(24, b + 28);
    return QByteArray(reinterpret_cast<const char*>(b), sizeof b);
}

TEST(MiniaturasNuvem, OnlyTheStoragesPicturesAreFetchedAndEachIsAskedOnce) {
    ozra::teste::aplicacao();
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), kArmazenamento + "/", false);
    struct Caso {
        const char* nome;
        QString link;
        QByteArray resposta;
        int lado;
        int buscas;    ///< fetches over two calls
        bool imagem;   ///< a thumbnail comes back
        bool noDisco;  ///< and is kept on disk for the next run
    };
    const Caso casos[] = {
        {"a storage picture", kArmazenamento + "/a/foto.png", png(200, 100, Qt::red), 40, 1, true, true},
        {"a large thumbnail of it", kArmazenamento + "/a/foto.png", png(200, 100, Qt::red), 110, 1, true, true},
        {"an answer that is no picture", kArmazenamento + "/a/pagina.png", "<html>erro</html>", 40, 1, false, false},
        {"nothing came", kArmazenamento + "/a/vazia.png", QByteArray(), 40, 1, false, false},
        {"a picture of 72 megapixels", kArmazenamento + "/a/enorme.bmp", cabecalhoBmp(9000, 8000), 40, 1, false, false},
        {"another host", "https://127.0.0.2:8443/armazenamento/a/foto.png", png(10, 10, Qt::red), 40, 0, false, false},
        {"the storage's name as a prefix", kArmazenamento + "-falso/a/foto.png", png(10, 10, Qt::red), 40, 0, false,
         false},
        {"a relative link", "/a/foto.png", png(10, 10, Qt::red), 40, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pasta = dir.path() + "/";
        QStringList pedidos;
        const auto busca = [&](const QString& link, int, qint64 maximo) {
            pedidos << link;
            EXPECT_LE(maximo, qint64(8) << 20);
            return c.resposta;
        };
        {
            MiniaturasNuvem m(pasta, busca);
            EXPECT_FALSE(m.emCache(c.link, c.lado));
            for (int vez = 0; vez < 2; ++vez) {
                const QPixmap p = m.miniatura(c.link, c.lado);
                EXPECT_EQ(!p.isNull(), c.imagem) << vez;
                if (c.imagem) {
                    EXPECT_EQ(p.size(), QSize(c.lado, c.lado));
                }
            }
            EXPECT_EQ(pedidos.size(), c.buscas);
            // A failure is remembered for this cache's life.
            EXPECT_TRUE(m.emCache(c.link, c.lado));
        }
        EXPECT_EQ(QFileInfo(MiniaturasNuvem(pasta, busca).arquivo(c.link, c.lado)).isFile(), c.noDisco);
        // The next run: a kept thumbnail comes from the disk, a failure is
        // asked again.
        MiniaturasNuvem depois(pasta, busca);
        EXPECT_EQ(depois.emCache(c.link, c.lado), c.noDisco);
        EXPECT_EQ(!depois.miniatura(c.link, c.lado).isNull(), c.imagem);
        EXPECT_EQ(pedidos.size(), c.noDisco ? c.buscas : 2 * c.buscas);
    }
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
}

// A thumbnail covers its square (a wide picture is cut at its sides) and
// its corners are rounded off: transparent in the corners, the middle of
// the picture at the edges' middles and the centre.
TEST(MiniaturasNuvem, AThumbnailCoversItsSquareWithRoundCorners) {
    ozra::teste::aplicacao();
    for (int lado : {40, 68, 110}) {
        SCOPED_TRACE(lado);
        QImage larga(300, 100, QImage::Format_RGB32);
        larga.fill(Qt::blue);
        for (int x = 100; x < 200; ++x)
            for (int y = 0; y < 100; ++y) larga.setPixel(x, y, qRgb(0, 200, 0));
        const QImage r = MiniaturasNuvem::arredondar(QPixmap::fromImage(larga), lado, 8).toImage();
        ASSERT_EQ(r.size(), QSize(lado, lado));
        EXPECT_EQ(qAlpha(r.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(r.pixel(lado - 1, lado - 1)), 0);
        // Smooth scaling may blend the seam's own column; three pixels in is
        // the middle third alone.
        for (const QPoint& p : {QPoint(lado / 2, lado / 2), QPoint(3, lado / 2), QPoint(lado - 4, lado / 2),
                                QPoint(lado / 2, 1), QPoint(lado / 2, lado - 2)}) {
            const QColor cor(r.pixel(p));
            EXPECT_TRUE(cor.green() > 180 && cor.blue() < 30 && qAlpha(r.pixel(p)) == 255)
                << p.x() << "," << p.y() << ": " << cor.name().toStdString();
        }
    }
    EXPECT_TRUE(MiniaturasNuvem::arredondar(QPixmap(), 40, 8).isNull());
    EXPECT_TRUE(MiniaturasNuvem::arredondar(QPixmap::fromImage(QImage(4, 4, QImage::Format_RGB32)), 0, 8).isNull());
}

}  // namespace

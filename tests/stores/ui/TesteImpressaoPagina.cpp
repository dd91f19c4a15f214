// PDF export of a print-layout page, checked with poppler's tools.
#include "app/CInteracaoUsuarioRoteiro.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ui/ImpressaoPagina.h"

#include "../ApoioArmazens.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

// Blocks for at most 60 seconds and returns standard output alone, so a tool's error messages do
// not reach the caller. A crash gives code -1, which no test can mistake for the 0 of success.
QString executar(const QString& programa, const QStringList& argumentos, int* codigo = nullptr) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    if (codigo) *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// An A4 layout: a white page with a black text and a red picture.
void montarPagina(CPaginaImpressao& p) {
    // The layout works at 4 pixels per millimetre: 210 x 297 mm is 840 x 1188 pixels, and the 200
    // x 100 picture placed at (400, 600) ends at (600, 700).
    p.Largura = 210;
    p.Altura = 297;
    // As 32-bit ARGB, -1 is 0xFFFFFFFF: opaque white.
    p.CorFundo = -1;
    const QString imagem = QDir::home().filePath(QStringLiteral("vermelho.png"));
    QImage vermelho(200, 100, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    // The drawing below refers to the picture by path, so the file must exist before the page is
    // exported. ASSERT_TRUE compiles here because the function returns void.
    ASSERT_TRUE(vermelho.save(imagem));
    auto* figura = new CDesenho();
    figura->tipo = 10;
    figura->x = 400;
    figura->y = 600;
    figura->texto = imagem;
    figura->estiloImagem = QStringLiteral("N");
    p.desenhos.append(figura);
    auto* texto = new CDesenho();
    texto->tipo = 7;
    texto->x = 100;
    texto->y = 200;
    texto->texto = QStringLiteral("Laudo OZRA 2024");
    // Opaque black is above the signed 32-bit range, hence the unsigned literal and the cast.
    texto->cor = static_cast<std::int32_t>(0xFF000000u);
    texto->fonte = QStringLiteral("DejaVu Sans");
    texto->tamanhoFonte = 24;
    p.desenhos.append(texto);
}

/// The PDF's first page rendered at 4 pixels per millimetre.
QImage renderizar(const QString& pdf) {
    const QString base = QDir::home().filePath(QStringLiteral("pagina"));
    int codigo = -1;
    // 101.6 dots per inch / 25.4 = 4 pixels per millimetre, so rendered pixels can be compared
    // directly with layout coordinates. With -singlefile the output name gets no page number and
    // is exactly base plus ".png"; each call overwrites it.
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("101.6"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
              base},
             &codigo);
    EXPECT_EQ(codigo, 0);
    return QImage(base + QStringLiteral(".png"));
}

}  // namespace

TEST(ImpressaoPagina, ThePdfIsAPageOfTheLayoutSizeShowingItsTextAndPicture) {
    ozra::teste::aplicacao();
    CPaginaImpressao pagina;
    montarPagina(pagina);
    const QString pdf = QDir::home().filePath(QStringLiteral("laudo.pdf"));
    QString erro;
    ASSERT_TRUE(exportarPaginaPdf(pagina, pdf, &erro)) << erro.toStdString();

    int codigo = -1;
    const QString info = executar(QStringLiteral("pdfinfo"), {pdf}, &codigo);
    ASSERT_EQ(codigo, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QRegularExpressionMatch tamanho =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(tamanho.hasMatch()) << info.toStdString();
    // PDF sizes are in points, 72 to the inch: 210 mm is about 595.3 and 297 mm about 841.9.
    EXPECT_NEAR(tamanho.captured(1).toDouble(), 210 / 25.4 * 72, 0.5);
    EXPECT_NEAR(tamanho.captured(2).toDouble(), 297 / 25.4 * 72, 0.5);

    // The "-" sends the extracted text to standard output, which executar returns. Finding it
    // shows that the words were exported as text and not just as a picture.
    EXPECT_TRUE(
        executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Laudo OZRA 2024")));

    const QImage r = renderizar(pdf);
    // pdftoppm rounds the page up to whole pixels.
    ASSERT_NEAR(r.width(), 840, 1);
    ASSERT_NEAR(r.height(), 1188, 1);
    // The picture covers (400, 600)-(600, 700) in layout pixels.
    for (const QPoint p : {QPoint(405, 605), QPoint(595, 695), QPoint(500, 650)}) {
        const QColor c = r.pixelColor(p);
        EXPECT_GT(c.red(), 200) << p.x() << "," << p.y();
        EXPECT_LT(c.green(), 60);
    }
    // Four points lie 5 pixels outside each edge of the picture, so a shifted or enlarged picture
    // fails here; the fifth checks the page's corner.
    for (const QPoint p : {QPoint(395, 650), QPoint(605, 650), QPoint(500, 595), QPoint(500, 705), QPoint(10, 10)})
        EXPECT_GT(qGray(r.pixel(p)), 230) << p.x() << "," << p.y();
    // The text's ink stands above its baseline at (100, 200).
    int tinta = 0;
    for (int y = 170; y < 200; ++y)
        for (int x = 100; x < 400; ++x)
            if (qGray(r.pixel(x, y)) < 100) ++tinta;
    // The window is 300 x 30 = 9000 pixels and lies clear of the picture, so dark pixels in it can
    // only come from the text.
    EXPECT_GT(tinta, 300);
}

// The first page leaves CorFundo unset and must come out black. Its PDF then serves as the old
// file that the second, failing export must not touch.
TEST(ImpressaoPagina, APageWithoutBackgroundIsBlackAndAFailedExportKeepsTheOldFile) {
    ozra::teste::aplicacao();
    CPaginaImpressao pagina;
    pagina.Largura = 50;
    pagina.Altura = 20;
    const QString pdf = QDir::home().filePath(QStringLiteral("preta.pdf"));
    ASSERT_TRUE(exportarPaginaPdf(pagina, pdf));
    const QImage r = renderizar(pdf);
    ASSERT_NEAR(r.width(), 200, 1);
    ASSERT_NEAR(r.height(), 80, 1);
    EXPECT_LT(qGray(r.pixel(100, 40)), 10);

    const QByteArray antigo = lerArquivo(pdf);
    CPaginaImpressao grande;
    // Called before the write limit starts, because it saves a PNG of its own.
    montarPagina(grande);
    QString erro;
    // Starts as true so that the false expected below can only come from the export.
    bool salvo = true;
    {
        ozra::teste::LimiteGravacao limite(600);
        salvo = exportarPaginaPdf(grande, pdf, &erro);
    }
    EXPECT_FALSE(salvo);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(lerArquivo(pdf), antigo);
    // The trailing wildcard and the Hidden flag also catch a leftover temporary file, such as
    // "preta.pdf" with a suffix. Home must hold no other PDF when the test starts.
    EXPECT_EQ(QDir::home().entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("preta.pdf")}));
}

TEST(ImpressaoPagina, PrintingAsksThroughTheQuestionSeamAndANoPrintsNothing) {
    ozra::teste::aplicacao();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    CPaginaImpressao pagina;
    pagina.Largura = 100;
    pagina.Altura = 50;
    EXPECT_FALSE(imprimirPagina(pagina));
    EXPECT_EQ(roteiro.impressoesPerguntadas, 1);
    // The scripted answerer is a local object, so the earlier one goes back before it is
    // destroyed; later tests would otherwise reach a dead pointer.
    CInteracaoUsuario::instalar(anterior);

    // With no implementation at all there is no one to ask: nothing printed.
    CInteracaoUsuario::instalar(nullptr);
    EXPECT_FALSE(imprimirPagina(pagina));
    CInteracaoUsuario::instalar(anterior);
}

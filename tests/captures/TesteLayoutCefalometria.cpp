// The page steps of the cephalometric documents on their own: the header
// and title of a new page, the cursor after them, and a picture placed at
// its own size, converted by the resolution its file states.
#include "analysis/ApoioEditores.h"

#include "captures/LayoutRelatorioAnalise.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <cmath>

using namespace ozra::teste;

namespace {

/// A PNG of w × h pixels; with `ppm` its pHYs chunk states that many pixels
/// per metre, without it the file states no resolution at all.
QString gravarPng(const QString& nome, int w, int h, int ppm) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    img.setDotsPerMeterX(ppm > 0 ? ppm : 3000);
    img.setDotsPerMeterY(ppm > 0 ? ppm : 3000);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&b, "PNG"));
    if (ppm <= 0) {
        // Qt always writes the chunk: take it out.
        const int i = png.indexOf("pHYs");
        EXPECT_GT(i, 4);
        png.remove(i - 4, 4 + 4 + 9 + 4);
    }
    const QString caminho = pastaPessoal() + QLatin1Char('/') + nome;
    gravarArquivo(caminho, png);
    return caminho;
}

const CDesenho* ultimo(const LayoutRelatorioAnalise& l) {
    return l.documento()->desenhos.isEmpty() ? nullptr : l.documento()->desenhos.last();
}

}  // namespace

TEST(LayoutCefalometria, ANewPageHasTheHeaderAndTheCentredTitle) {
    AmbienteEditores a;
    LayoutRelatorioAnalise l(nullptr);
    l.novoDocumento();
    EXPECT_EQ(l.documento()->Nome, QStringLiteral("Cefalometria"));
    EXPECT_EQ(l.documento()->Largura, 210);
    EXPECT_EQ(l.documento()->Altura, 297);
    EXPECT_EQ(l.documento()->CorFundo, -1);
    l.novaPagina(QStringLiteral("Análise de Steiner"));
    EXPECT_EQ(l.pagina(), 1);
    EXPECT_EQ(l.y(), 145);
    ASSERT_EQ(l.documento()->desenhos.size(), 2);
    const CDesenho& cabecalho = *l.documento()->desenhos[0];
    EXPECT_EQ(cabecalho.tipo, 14);
    EXPECT_EQ(QRectF(QPointF(cabecalho.x, cabecalho.y), QPointF(cabecalho.x2, cabecalho.y2)), QRectF(0, 0, 840, 124));
    EXPECT_EQ(cabecalho.texto, caminhoDados(QStringLiteral("Impressao/Base/Cabecalho.rel.xml")));
    EXPECT_EQ(cabecalho.Fase, 1);
    const CDesenho& titulo = *l.documento()->desenhos[1];
    EXPECT_EQ(titulo.tipo, 7);
    EXPECT_EQ(titulo.texto, QStringLiteral("Análise de Steiner"));
    EXPECT_EQ(titulo.fonte, QStringLiteral("Arial"));
    EXPECT_EQ(titulo.tamanhoFonte, 16);
    EXPECT_EQ(titulo.cor, static_cast<int>(0xFF000000u));
    EXPECT_EQ(titulo.y, 115);
    // Centred by the width of the font drawn, measured in layout units
    // (4000 per metre): a 16-point text is a few hundred units wide here.
    const double largura = titulo.x2 - titulo.x;
    EXPECT_GT(largura, 150);
    EXPECT_LT(largura, 700);
    EXPECT_NEAR(titulo.x, std::floor((840 - largura) / 2), 1);
    EXPECT_GT(titulo.y2 - titulo.y, 15);

    // A page without a title starts its content at 110.
    l.novaPagina(QString());
    EXPECT_EQ(l.pagina(), 2);
    EXPECT_EQ(l.y(), 110);
    EXPECT_EQ(ultimo(l)->tipo, 14);
    EXPECT_EQ(ultimo(l)->Fase, 2);
}

TEST(LayoutCefalometria, APictureKeepsItsSizeConvertedByTheResolutionItsFileStates) {
    AmbienteEditores a;
    const struct {
        const char* nome;
        int ppm;
        double largura, altura, x;
    } casos[] = {
        // 800 × 4000 / 3780 and 600 × 4000 / 3780; not scaled to the page.
        {"96dpi.png", 3780, 846.56, 634.92, -3.28},
        {"sem-resolucao.png", 0, 800, 600, 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        LayoutRelatorioAnalise l(nullptr);
        l.novoDocumento();
        const QString arquivo = gravarPng(QLatin1String(c.nome), 800, 600, c.ppm);
        l.adicionarImagem(arquivo, QStringLiteral("Perfil"));
        const CDesenho* d = ultimo(l);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->tipo, 10);
        EXPECT_EQ(d->texto, arquivo);
        EXPECT_EQ(d->estiloImagem, QStringLiteral("N"));
        EXPECT_EQ(d->Fase, 1);
        EXPECT_NEAR(d->x2 - d->x, c.largura, 0.01);
        EXPECT_NEAR(d->y2 - d->y, c.altura, 0.01);
        EXPECT_NEAR(d->x, c.x, 0.01);
        // 145 from the top: below the title.
        EXPECT_EQ(d->y, 145);
        EXPECT_EQ(l.y(), 145 + 240);
    }
    // A file that is no picture keeps the default box.
    LayoutRelatorioAnalise l(nullptr);
    l.novoDocumento();
    const QString falso = pastaPessoal() + QStringLiteral("/falso.png");
    gravarArquivo(falso, "not a picture");
    l.adicionarImagem(falso, QString());
    const CDesenho* d = ultimo(l);
    ASSERT_TRUE(d);
    EXPECT_EQ(QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)), QRectF(0, 110, 840, 230));
}

TEST(LayoutCefalometria, NoStudyOrNothingWantedBuildsNothing) {
    AmbienteEditores a;
    LayoutRelatorioAnalise l(nullptr);
    EXPECT_FALSE(l.gerarPdf({QStringLiteral("A")}, true, true));
    EXPECT_FALSE(l.gerarDocumentos({QStringLiteral("A")}, true, true));
    EXPECT_FALSE(l.montarDocumento({QStringLiteral("A")}, true, true));
    EXPECT_FALSE(l.salvarDocumento());
    EXPECT_EQ(l.documento(), nullptr);
}

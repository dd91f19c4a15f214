// The report page renderer: a page with every object kind against its
// baseline, and its rules one by one (page size and background, pages,
// arrow heads, label placement, alignment, pictures, sub-reports,
// selection marks, the smooth path and the segment test).
#include "PaginaFixture.h"

#include "reports/CamposRelatorio.h"
#include "reports/DesenharRelatorio.h"

#include <QLineF>
#include <QPainter>
#include <functional>

using namespace ozra::teste;

namespace {

const QString kReferencia = QStringLiteral(OZRA_TEST_DATA_DIR "/pagina-referencia.png");
/// Pixels allowed to differ by more than 48 of 255 from the baseline. Two
/// renders here are identical; the allowance is for another build of the
/// fonts drawing the glyph edges a pixel apart.
constexpr double kToleranciaReferencia = 0.004;

QString pastaCapturas() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/reports");
    QDir().mkpath(p);
    return p;
}

/// The page at the canvas's 100 % (101.6 dpi): 840 x 1188 for A4.
QImage pagina100(CPaginaImpressao* d, const QString& base, int selecionado = -1, int pagina = 0) {
    return renderizarPaginaImagem(d, base, 101.6, selecionado, pagina);
}

int contar(const QImage& img, const QRect& area, const std::function<bool(QColor)>& condicao) {
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += condicao(img.pixelColor(x, y));
    return n;
}

bool ehFundo(QColor c) {
    return c.red() == 28 && c.green() == 28 && c.blue() == 28;
}

/// The bounding box of the pixels in `area` that are not background.
QRect caixaDesenhada(const QImage& img, const QRect& area) {
    QRect caixa;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!ehFundo(img.pixelColor(x, y))) caixa |= QRect(x, y, 1, 1);
    return caixa;
}

}  // namespace

TEST(DesenharRelatorio, APageWithEveryKindMatchesItsBaseline) {
    aplicacaoRelatorios();
    EstudoPaciente estudo(QString::fromUtf8("Maria Conceição"));
    PaginaFixture f = montarPaginaFixture(pasta(QStringLiteral("paciente")));
    const QImage img = pagina100(f.documento.get(), f.base, f.indiceLinha);
    ASSERT_EQ(img.size(), QSize(840, 1188));
    EXPECT_TRUE(img.save(pastaCapturas() + QStringLiteral("/pagina-fixture.png")));
    if (qEnvironmentVariableIsSet("OZRA_REGENERAR_REFERENCIAS")) {
        ASSERT_TRUE(img.save(kReferencia));
    }
    const QImage referencia(kReferencia);
    ASSERT_FALSE(referencia.isNull()) << "no baseline: run with OZRA_REGENERAR_REFERENCIAS=1 once, on purpose";
    const double diferenca = fracaoDiferente(img, referencia, 48);
    EXPECT_LE(diferenca, kToleranciaReferencia) << diferenca;
    // The same page drawn again is the same picture (caches warm, the
    // preview now locked in the document).
    EXPECT_EQ(fracaoDiferente(pagina100(f.documento.get(), f.base, f.indiceLinha), img, 0), 0.0);

    // A wrong baseline fails: the page with one picture moved by 4 mm.
    f.documento->desenhos[5]->x += 16;
    f.documento->desenhos[5]->x2 += 16;
    EXPECT_GT(fracaoDiferente(pagina100(f.documento.get(), f.base, f.indiceLinha), referencia, 48),
              kToleranciaReferencia);

    // What the baseline shows, told from its pixels. The missing picture's
    // name, in (190, 70, 70).
    EXPECT_GT(contar(img, QRect(680, 320, 150, 140), [](QColor c) { return c == QColor(190, 70, 70); }), 20);
    // The preview at 0.35: its red quarter over the background, and the mark.
    const QColor previa = img.pixelColor(530, 330);
    EXPECT_NEAR(previa.red(), qRound(0.35 * 220 + 0.65 * 28), 3);
    EXPECT_NEAR(previa.green(), 18, 3);
    EXPECT_GT(contar(img, QRect(515, 320, 150, 140),
                     [](QColor c) { return c.red() > 100 && c.green() > 100 && c.blue() > 100; }),
              30)
        << "the Preview mark";
    // The mirrored picture: green (the right quarter) on the left.
    EXPECT_EQ(img.pixelColor(195, 330), QColor(0, 200, 0));
    EXPECT_EQ(img.pixelColor(325, 330), QColor(220, 0, 0));
    // The stamp's picture, at half opacity; a stamp named "../" draws its label.
    const QColor carimbo = img.pixelColor(340, 850);
    EXPECT_NEAR(carimbo.red(), (220 + 28) / 2, 3);
    EXPECT_GT(contar(img, QRect(440, 880, 160, 40), [](QColor c) { return c == Qt::white; }), 20);
    // The automatic line is teal and antialiased (blended edge pixels).
    EXPECT_GT(contar(img, QRect(600, 850, 220, 120), [](QColor c) { return c == QColor(0, 128, 128); }), 100);
    EXPECT_GT(contar(img, QRect(600, 850, 220, 120),
                     [](QColor c) { return c.green() > 40 && c.green() < 120 && c.red() < 28; }),
              20);
    // The selected line's dashed cyan mark.
    EXPECT_GT(contar(img, QRect(190, 480, 140, 160), [](QColor c) { return c == QColor(0, 190, 210); }), 40);
}

TEST(DesenharRelatorio, TheRulesOfThePage) {
    aplicacaoRelatorios();
    // An A4 page of 840 x 1188 units on (28, 28, 28); 2645 x 3741 at 320 dpi.
    {
        CPaginaImpressao d;
        const QImage a4 = pagina100(&d, QString());
        EXPECT_EQ(a4.size(), QSize(840, 1188));
        EXPECT_EQ(a4.pixelColor(5, 5), QColor(28, 28, 28));
        EXPECT_EQ(a4.pixelColor(839, 1187), QColor(28, 28, 28));
        EXPECT_EQ(a4.dotsPerMeterX(), 4000);
        const QImage alta = renderizarPaginaImagem(&d, QString(), 320, -1, 0);
        EXPECT_EQ(alta.size(), QSize(2645, 3741));
        EXPECT_EQ(alta.dotsPerMeterX(), 12598);
        EXPECT_EQ(alta.format(), QImage::Format_ARGB32);
        d.CorFundo = static_cast<std::int32_t>(0xFFFFFFFFu);
        d.Largura = 100;
        d.Altura = 150;
        const QImage branca = pagina100(&d, QString());
        EXPECT_EQ(branca.size(), QSize(400, 600));
        EXPECT_EQ(branca.pixelColor(200, 300), QColor(Qt::white));
        // A translucent background: a plain (not premultiplied) ARGB page.
        d.CorFundo = static_cast<std::int32_t>(0x80FFFFFFu);
        const QImage translucida = pagina100(&d, QString());
        EXPECT_EQ(translucida.format(), QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(translucida.pixel(200, 300)), 128);
        EXPECT_NEAR(qRed(translucida.pixel(200, 300)), 255, 1);
        d.CorFundo = static_cast<std::int32_t>(0xFFFFFFFFu);
        // Without the background the page stays transparent.
        QImage sem(400, 600, QImage::Format_ARGB32);
        sem.fill(Qt::transparent);
        QPainter p(&sem);
        desenharRelatorio(&p, &d, QString(), 1, false, -1, 0, false);
        p.end();
        EXPECT_EQ(qAlpha(sem.pixel(200, 300)), 0);
        desenharRelatorio(nullptr, &d, QString(), 1, false, -1, 0, true);  // nothing, no crash
    }
    // Pages: 0 every object, 1 those of page 1 (and below), 2 those of page 2.
    {
        CPaginaImpressao d;
        for (int fase = 0; fase <= 2; ++fase) {
            CDesenho* q = objeto(5, 100 + 200 * fase, 100, 180 + 200 * fase, 180);
            q->corFundo = static_cast<std::int32_t>(0xFFFF0000u);
            q->Fase = fase;
            d.desenhos << q;
        }
        const struct {
            int pagina;
            bool visiveis[3];
        } paginas[] = {{0, {true, true, true}}, {1, {true, true, false}}, {2, {false, false, true}}};
        for (const auto& c : paginas) {
            SCOPED_TRACE(c.pagina);
            const QImage img = pagina100(&d, QString(), -1, c.pagina);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(img.pixelColor(140 + 200 * i, 140) == QColor(255, 0, 0), c.visiveis[i]) << i;
        }
    }
    // A short arrow draws its shaft but no head; a long one has both.
    {
        const auto ponta = [](double comprimento) {
            CPaginaImpressao d;
            d.desenhos << objeto(4, 400 - comprimento, 400, 400, 400);
            const QImage img = pagina100(&d, QString());
            return contar(img, QRect(385, 390, 14, 20), [](QColor c) { return c == Qt::white; });
        };
        EXPECT_EQ(ponta(0.05), 0);
        EXPECT_GT(ponta(60), 10);
    }
    // "CV" centres a text both ways; "cv" leaves it at the top left.
    {
        const auto caixa = [](const char* estilo) {
            CPaginaImpressao d;
            CDesenho* t = objeto(7, 100, 100, 500, 300, QStringLiteral("Texto"));
            t->estilo = QLatin1String(estilo);
            t->tamanhoFonte = 30;
            d.desenhos << t;
            return caixaDesenhada(pagina100(&d, QString()), QRect(100, 100, 400, 200));
        };
        const QRect centro = caixa("CV"), canto = caixa("cv"), direita = caixa("R");
        ASSERT_FALSE(centro.isEmpty());
        EXPECT_NEAR(centro.center().x(), 300, 4);
        EXPECT_NEAR(centro.center().y(), 200, 6);
        EXPECT_LT(canto.left(), 106);
        EXPECT_LT(canto.top(), 112);
        EXPECT_GT(direita.right(), 494);
    }
    // A measurement's label over its line is pushed along the normal in
    // steps of at least 2 units, at most 64 of them.
    {
        const QLineF linha(100, 100, 300, 100);
        const QPointF c = afastarRotulo(QPointF(200, 100), 40, 14, {linha}, QPointF(0, 1), 2.1);
        const double passos = (c.y() - 100) / 2.1;
        EXPECT_NEAR(passos, std::round(passos), 1e-9);
        EXPECT_GE(c.y() - 7 - 2, 100);
        EXPECT_LT(c.y() - 7 - 2 - 2.1, 100) << "it stops at the first free place";
        // An obstacle it cannot leave: 64 steps exactly.
        const QPointF preso = afastarRotulo(QPointF(0, 0), 10, 10, {QLineF(0, -1e6, 0, 1e6)}, QPointF(0, 1), 2);
        EXPECT_DOUBLE_EQ(preso.y(), 128);
        // Half sizes of at least 0.5: an empty label's box is 5 units tall,
        // clear of the line after two steps.
        EXPECT_DOUBLE_EQ(afastarRotulo(QPointF(0, 0), 0, 0, {QLineF(-5, 0, 5, 0)}, QPointF(0, -1), 2).y(), -4.0);
    }
    // The label of a drawn measurement ends up clear of its line.
    {
        CPaginaImpressao d;
        CDesenho* m = objeto(3, 200, 400, 600, 400, QStringLiteral("40 mm"));
        m->medTextoOffsetX = -40;
        m->medTextoOffsetY = 10;
        d.desenhos << m;
        const QImage img = pagina100(&d, QString());
        const QRect texto =
            caixaDesenhada(img, QRect(300, 300, 300, 98)) | caixaDesenhada(img, QRect(300, 407, 300, 100));
        ASSERT_FALSE(texto.isEmpty());
        EXPECT_GT(texto.top(), 402) << "below the line, where the offset put it";
    }
    // A missing picture without a preview shows only its name, in (190, 70, 70).
    {
        CPaginaImpressao d;
        d.desenhos << objeto(10, 100, 100, 400, 200, QStringLiteral("[avulsas]\\Imagens\\falta.jpg"));
        const QImage img = pagina100(&d, pasta(QStringLiteral("p")));
        const QRect moldura(100, 100, 301, 101);
        EXPECT_GT(contar(img, moldura, [](QColor c) { return c == QColor(190, 70, 70); }), 20);
        // Nothing else: outside the frame only the background, inside only
        // the name's colour over it (its antialiased edges).
        EXPECT_EQ(caixaDesenhada(img, QRect(0, 0, 840, 99)), QRect());
        EXPECT_EQ(caixaDesenhada(img, QRect(0, 202, 840, 986)), QRect());
        EXPECT_EQ(
            contar(img, moldura,
                   [](QColor c) { return !ehFundo(c) && (c.red() < c.green() || std::abs(c.green() - c.blue()) > 6); }),
            0);
    }
    // Selection marks: a line gets a dashed cyan line and no handles; a
    // frame eight 6 x 6 handles.
    {
        CPaginaImpressao d;
        d.desenhos << objeto(2, 100, 100, 400, 100) << objeto(5, 100, 300, 400, 500);
        const QColor ciano(0, 190, 210);
        const QImage linha = pagina100(&d, QString(), 0);
        EXPECT_GT(contar(linha, QRect(100, 98, 301, 5), [&](QColor c) { return c == ciano; }), 100);
        EXPECT_EQ(contar(linha, QRect(240, 90, 20, 8), [&](QColor c) { return c == ciano; }), 0) << "no handle";
        const QImage quadro = pagina100(&d, QString(), 1);
        for (const QPoint& alca : {QPoint(100, 300), QPoint(250, 300), QPoint(400, 300), QPoint(400, 400),
                                   QPoint(400, 500), QPoint(250, 500), QPoint(100, 500), QPoint(100, 400)}) {
            EXPECT_EQ(quadro.pixelColor(alca + QPoint(-3, -3)), QColor(20, 20, 20)) << alca.x() << "," << alca.y();
            EXPECT_EQ(quadro.pixelColor(alca + QPoint(3, 3)), QColor(20, 20, 20)) << alca.x() << "," << alca.y();
            EXPECT_EQ(quadro.pixelColor(alca + QPoint(-1, 1)), ciano) << alca.x() << "," << alca.y();
        }
        EXPECT_EQ(contar(pagina100(&d, QString()), QRect(0, 0, 840, 1188), [&](QColor c) { return c == ciano; }), 0);
    }
}

TEST(DesenharRelatorio, ASubReportIsDrawnInItsFrameButNeverInsideItself) {
    aplicacaoRelatorios();
    const QString base = pasta(QStringLiteral("sub"));
    // A strip of 210 x 50 mm with a red block at its left.
    CPaginaImpressao faixa;
    faixa.Largura = 210;
    faixa.Altura = 50;
    CDesenho* bloco = objeto(5, 0, 0, 420, 200);
    bloco->corFundo = static_cast<std::int32_t>(0xFFFF0000u);
    faixa.desenhos << bloco;
    ASSERT_TRUE(salvarRelatorioQUZ(&faixa, base + QStringLiteral("/Faixa.rel.xml")));
    CPaginaImpressao d;
    d.desenhos << objeto(14, 0, 0, 420, 100, QStringLiteral("Faixa"));  // half the page wide: scale 0.5
    d.desenhos << objeto(14, 0, 600, 420, 900, QStringLiteral("propria"));
    ASSERT_TRUE(salvarRelatorioQUZ(&d, base + QStringLiteral("/propria.rel.xml")));
    d.pastaAvulsas = base;
    const QImage img = pagina100(&d, base);
    EXPECT_TRUE(img.save(pastaCapturas() + QStringLiteral("/subrelatorio-proprio.png")));
    EXPECT_EQ(img.pixelColor(200, 90), QColor(255, 0, 0));
    EXPECT_TRUE(ehFundo(img.pixelColor(215, 90))) << "the strip scaled to half";
    // Inside itself the page is drawn once, at half its size: the strip at a
    // quarter, and in place of the page again its frame and its text.
    EXPECT_EQ(img.pixelColor(50, 620), QColor(255, 0, 0)) << "the strip inside the page inside the page";
    EXPECT_TRUE(ehFundo(img.pixelColor(110, 620)));
    const QRect interna(0, 900, 211, 151);
    // The frame and its text, drawn at half scale: light grey lines.
    EXPECT_GT(contar(img, interna, [](QColor c) { return c.red() > 90 && c.red() == c.blue(); }), 600);
    EXPECT_EQ(contar(img, interna, [](QColor c) { return c.red() > 200 && c.green() < 50; }), 0) << "no recursion";
    // A reference to no file: its frame and its text.
    CPaginaImpressao sem;
    sem.desenhos << objeto(14, 100, 100, 500, 300, QStringLiteral("NaoExiste"));
    const QImage semArquivo = pagina100(&sem, base);
    EXPECT_GT(contar(semArquivo, QRect(100, 100, 401, 201), [](QColor c) { return c == Qt::white; }), 1000);
}

TEST(DesenharRelatorio, TheSmoothPathTheSegmentTestAndTheViewNames) {
    EXPECT_TRUE(caminhoSuave({}).isEmpty());
    EXPECT_EQ(caminhoSuave({QPointF(1, 2)}).elementCount(), 1);
    const QPainterPath dois = caminhoSuave({QPointF(0, 0), QPointF(10, 0)});
    ASSERT_EQ(dois.elementCount(), 2);
    EXPECT_TRUE(dois.elementAt(1).isLineTo());
    const QPainterPath tres = caminhoSuave({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
    ASSERT_EQ(tres.elementCount(), 7);  // a move and two cubic segments
    const auto ponto = [&](int i) { return QPointF(tres.elementAt(i).x, tres.elementAt(i).y); };
    EXPECT_EQ(tres.elementAt(1).type, QPainterPath::CurveToElement);
    // The first segment: p0 + (p1 - p0) / 6 and p1 - (p2 - p0) / 6.
    EXPECT_NEAR(ponto(1).x(), 10.0 / 6, 1e-12);
    EXPECT_NEAR(ponto(1).y(), 0, 1e-12);
    EXPECT_NEAR(ponto(2).x(), 10 - 10.0 / 6, 1e-12);
    EXPECT_NEAR(ponto(2).y(), -10.0 / 6, 1e-12);
    EXPECT_EQ(ponto(3), QPointF(10, 0));
    // The second: p1 + (p2 - p0) / 6 and p2 - (p2 - p1) / 6 (p3 is p2).
    EXPECT_NEAR(ponto(4).x(), 10 + 10.0 / 6, 1e-12);
    EXPECT_NEAR(ponto(5).y(), 10 - 10.0 / 6, 1e-12);
    EXPECT_EQ(ponto(6), QPointF(10, 10));

    const QRectF r(0, 0, 10, 10);
    const struct {
        const char* nome;
        QLineF segmento;
        bool toca;
    } segmentos[] = {
        {"inside", QLineF(2, 2, 8, 8), true},
        {"across", QLineF(-5, 5, 15, 5), true},
        {"diagonal through", QLineF(-5, -5, 15, 15), true},
        {"ends at the border", QLineF(-5, 5, 0, 5), true},
        {"a corner", QLineF(-1, 1, 1, -1), true},
        {"parallel above", QLineF(-5, -1, 15, -1), false},
        {"vertical beside", QLineF(11, -5, 11, 15), false},
        {"short of it", QLineF(-5, 5, -0.5, 5), false},
        {"diagonal past a corner", QLineF(8, -4, 14, 2), false},
        {"a point inside", QLineF(3, 3, 3, 3), true},
        {"a point outside", QLineF(30, 3, 30, 3), false},
    };
    for (const auto& s : segmentos) EXPECT_EQ(segmentoTocaRetangulo(s.segmento, r), s.toca) << s.nome;

    const struct {
        const char* arquivo;
        const char* vista;
    } vistas[] = {{"C:\\p\\Imagens\\3D_2.jpg", "3D"}, {"/p/axi_1.jpg", "Axial"},   {"coro.png", "Coronal"},
                  {"SAGI_x_y.jpg", "Sagital"},        {"pan_3.jpg", "Panoramica"}, {"axial_1.jpg", ""},
                  {" axi _1.jpg", "Axial"},           {"x.pan_1.jpg", ""},         {"", ""}};
    for (const auto& v : vistas)
        EXPECT_EQ(nomeVistaArquivo(QLatin1String(v.arquivo)), QLatin1String(v.vista)) << v.arquivo;
}

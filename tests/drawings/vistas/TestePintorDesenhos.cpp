// The drawing painter on the axial view of the phantom: one drawing of each
// kind, probed where its lines, heads, texts and stamps must be; the
// selection handles; the hit test and the painter agreeing on a measurement
// label; the drawing sheet read back painting the same.
#include "VistaDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "drawings/PintorDesenhos.h"
#include "stores/ArrayOfDesenho.h"
#include "views/volume3d/CVolume3d.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace ozra::teste;

namespace {

/// The phantom's cube (grey 102) lies over world 16..47 on every axis:
/// drawings inside it are probed against grey.
int contarEm(vtkImageData* q, PontoTela c, double r, bool (*f)(Rgb)) {
    // The probe is a square reaching r pixels to each side of c, not a disc; c is in window
    // pixels, as tela() returns it.
    return contar(q, c.x - r, c.y - r, c.x + r, c.y + r, f);
}

/// Sets the stamp folder for the test's life.
class PastaCarimbo {
public:
    // The folder member already exists when this body runs, so its path can go straight into the
    // setting. The picture is saved as azul.png, whereas the drawings' tags name it without the
    // extension.
    PastaCarimbo() {
        configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoCarimbo"), pasta.path(), false);
        QImage im(12, 12, QImage::Format_RGB32);
        im.fill(qRgb(0, 0, 255));
        im.save(pasta.filePath(QStringLiteral("azul.png")));
    }
    // The setting is emptied here, before the folder member is destroyed and its files are removed
    // with it.
    ~PastaCarimbo() { configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoCarimbo"), QString(), false); }
    QTemporaryDir pasta;
};

}  // namespace

// Checks what the other tests rely on: the phantom's 0 to 63 mm fit in the 200-pixel window, and
// the bare image has no coloured pixels at the probed place, so colour found there comes from a
// drawing.
TEST(PintorDesenhos, TheViewShowsThePhantomWhereTheProbesLook) {
    VistaDesenhos t;
    const PontoTela a = t.tela(0, 0), b = t.tela(63, 63);
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(b.x, 200);
    EXPECT_LE(b.y, 200);
    EXPECT_GT(b.x - a.x, 100);  // more than 1.5 pixels per millimetre
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_EQ(contarEm(q, t.tela(30, 25), 6, colorido), 0);
}

TEST(PintorDesenhos, LinesAndMeasurementsPaintTheirLinesTicksAndValue) {
    VistaDesenhos t;
    CDesenho* l = t.adicionar(2, 20, 20, 44, 20);
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_GT(contarEm(q, t.tela(32, 20), 2, vermelho), 2);
    // Ten millimetres above the line: red here would mean that more than the line was painted.
    EXPECT_EQ(contarEm(q, t.tela(32, 30), 3, vermelho), 0);
    t.editor->limparDesenhos();
    (void)l;

    CDesenho* m = t.adicionar(3, 24, 30, 44, 30, 0x00ff00);
    m->Haste = 4;
    m->tamanhoFonte = 12;
    m->CasasDecimais = 1;
    m->Sufixo = QStringLiteral("mm");
    q = t.renderizar();
    t.salvar(QStringLiteral("medida"));
    const PontoTela a = t.tela(24, 30), b = t.tela(44, 30);
    // The line and the end ticks at both ends (perpendicular: vertical here).
    EXPECT_GT(contarEm(q, t.tela(34, 30), 2, verde), 2);
    for (const PontoTela& p : {a, b}) {
        // The probes start 3 pixels above and below the end point, clear of the horizontal line
        // itself, so green there can only belong to a tick.
        EXPECT_GT(contar(q, p.x - 1, p.y + 3, p.x + 2, p.y + 6, verde), 0);
        EXPECT_GT(contar(q, p.x - 1, p.y - 6, p.x + 2, p.y - 3, verde), 0);
    }
    // The value text beyond the first point, left-bottom justified.
    const double k = CEditorDesenhos::fatorZoom(t.v->renderer);
    // The box starts at the label's left-bottom anchor and is as high as the font at this zoom, 12
    // * k pixels.
    const PontoTela ancora = posicaoTextoMedida(a, b, 12, k, 3);
    EXPECT_GT(contar(q, ancora.x, ancora.y, ancora.x + 40, ancora.y + 12 * k, verde), 5);
}

TEST(PintorDesenhos, AMeasurementAtTheDefaultProfileSizeIsLegibleAtAnyZoom) {
    // The default profiles' size 6 times the zoom factor: the label's digits
    // stand at least 9 pixels high however far the view is zoomed out.
    for (const double escalaParalela : {32.0, 90.0, 160.0}) {
        // The parallel scale is half the visible height in world units, so larger values zoom out:
        // at 160 the view shows 320 mm over 200 pixels, and the 24 mm line shrinks to 15 pixels.
        SCOPED_TRACE(escalaParalela);
        VistaDesenhos t;
        t.v->renderer->GetActiveCamera()->SetParallelScale(escalaParalela);
        CDesenho* m = t.adicionar(3, 20, 40, 44, 40, 0x00ff00);
        // No end ticks: they would put green above the line, and the row scan below would take
        // them for the label.
        m->Haste = 0;
        m->tamanhoFonte = 6;
        m->CasasDecimais = 2;
        m->Sufixo = QStringLiteral("mm");
        vtkSmartPointer<vtkImageData> q = t.renderizar();
        t.salvar(QStringLiteral("medida-legivel-%1").arg(escalaParalela));
        // The label stands on the line's extension beyond the first point,
        // bottom-justified: its rows are those above the line holding green.
        const PontoTela a = t.tela(20, 40);
        // The start values let the first green row set both limits. If topo is still -1 after the
        // scan, no label was found, and the ASSERT stops before the heights are worked out.
        int topo = -1, base = 1 << 20;
        for (int y = static_cast<int>(a.y) + 3; y < static_cast<int>(a.y) + 60; ++y)
            if (contar(q, a.x - 80, y, a.x + 80, y, verde) > 0) {
                topo = std::max(topo, y);
                base = std::min(base, y);
            }
        ASSERT_GE(topo, 0) << "no label";
        // Display rows count upwards. A label on rows 3 to 11 above the line passes with a top of
        // 11 and a height of 11 - 3 + 1 = 9; the scan starts at 3, so lower rows do not count.
        EXPECT_GE(topo - static_cast<int>(a.y), 9);
        EXPECT_GE(topo - base + 1, 8);
    }
}

TEST(PintorDesenhos, ArrowsHaveAHeadAndTheirLabel) {
    VistaDesenhos t;
    CDesenho* s = t.adicionar(4, 20, 36, 40, 36);
    s->espessura = 5;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    const PontoTela b = t.tela(40, 36);
    // The box lies just behind the tip and above the shaft, where the widening head reaches but a
    // thin line does not.
    const int cabeca = contar(q, b.x - 9, b.y + 2, b.x - 2, b.y + 6, vermelho);
    // A plain line ending at the same place has nothing there.
    s->tipo = 2;
    // The thickness is lowered along with the type, so that the line's own width cannot reach the
    // box. The object is changed in place, and the next render shows its new state.
    s->espessura = 1;
    q = t.renderizar();
    EXPECT_GT(cabeca, 2);
    EXPECT_EQ(contar(q, b.x - 9, b.y + 3, b.x - 2, b.y + 6, vermelho), 0);

    s->tipo = 4;
    s->texto = QStringLiteral("Canal");
    s->tamanhoFonte = 12;
    q = t.renderizar();
    t.salvar(QStringLiteral("seta"));
    // The label sits behind the tail, above the line.
    const PontoTela a = t.tela(20, 36);
    // The box ends at the tail and starts one pixel above the line, which keeps the shaft out of
    // the count.
    EXPECT_GT(contar(q, a.x - 60, a.y + 1, a.x, a.y + 20, vermelho), 5);
}

TEST(PintorDesenhos, TextsAreDrawnAtTheSecondPoint) {
    VistaDesenhos t;
    CDesenho* d = t.adicionar(7, 30, 30, 22, 26, 0x00ff00);
    d->texto = QStringLiteral("Dente 36");
    d->tamanhoFonte = 12;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    const PontoTela b = t.tela(22, 26);
    EXPECT_GT(contar(q, b.x - 40, b.y - 10, b.x + 40, b.y + 10, verde), 5);
    // Well away from both points, to show that the green above is the text and not a coloured
    // area.
    EXPECT_EQ(contarEm(q, t.tela(40, 40), 4, verde), 0);
}

TEST(PintorDesenhos, StampsShowTheirPictureFromASafeTagOnly) {
    PastaCarimbo carimbos;
    VistaDesenhos t;
    CDesenho* d = t.adicionar(9, 30, 30, 30, 30);
    // The blanks around the name must be dropped and the extension added for this tag to find
    // azul.png.
    d->tag = QStringLiteral(" azul ");
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("carimbo"));
    // With both points in one place there is no box to fill, so the picture is shown around that
    // point.
    EXPECT_GT(contarEm(q, t.tela(30, 30), 4, azul), 30);
    // Points apart: the picture fills the box they span.
    d->x2 = 40;
    d->y2 = 40;
    q = t.renderizar();
    // The probe is 8 mm from the first point, more than 12 pixels at this scale and so beyond what
    // the 12 x 12 picture covers unscaled. Blue here means that it was stretched.
    EXPECT_GT(contarEm(q, t.tela(38, 38), 2, azul), 10);

    // Tags that must give an empty path: parent steps, an absolute path, a backslash, a colon and
    // blanks. "a/../azul" would resolve to the folder's own picture and is refused all the same.
    const struct {
        const char* tag;
    } recusadas[] = {{"../azul"}, {"/tmp/azul"}, {"a/../azul"}, {"a\\b"}, {"c:azul"}, {"  "}, {""}};
    for (const auto& r : recusadas) {
        EXPECT_TRUE(caminhoCarimboDesenho(carimbos.pasta.path(), QString::fromUtf8(r.tag)).isEmpty()) << r.tag;
    }
    EXPECT_EQ(caminhoCarimboDesenho(carimbos.pasta.path(), QStringLiteral("azul")),
              carimbos.pasta.filePath(QStringLiteral("azul.png")));
    // A refused tag without text paints nothing.
    d->tag = QStringLiteral("../azul");
    // Brings the points together again, so that the probe looks where the first picture stood.
    d->x2 = 30;
    d->y2 = 30;
    q = t.renderizar();
    EXPECT_EQ(contarEm(q, t.tela(30, 30), 4, azul), 0);
    // Without a picture the text is drawn instead.
    d->texto = QStringLiteral("X");
    d->tamanhoFonte = 14;
    q = t.renderizar();
    EXPECT_GT(contarEm(q, t.tela(30, 30), 8, vermelho), 3);
}

TEST(PintorDesenhos, PointMarksPinsAndSelectionHandles) {
    VistaDesenhos t;
    t.adicionar(15, 26, 26, 26, 26);
    CDesenho* pino = t.adicionar(17, 34, 20, 34, 40, 0x0000ff);
    pino->Haste = 2;
    CDesenho* quadro = t.adicionar(5, 20, 30, 28, 44);
    // Handles are painted for the editor's current drawing, so the frame has to be selected before
    // the render.
    t.editor->desenhoAtual = quadro;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("pino_marca_alcas"));
    EXPECT_GT(contarEm(q, t.tela(26, 26), 2, colorido), 3);
    // Pin: both long sides, 2 * Haste * k apart.
    const double k = CEditorDesenhos::fatorZoom(t.v->renderer);
    const PontoTela meio = t.tela(34, 30);
    EXPECT_GT(contar(q, meio.x - 1, meio.y - 2, meio.x + 1, meio.y + 2, azul), 0);
    const double lado = 2 * pino->Haste * k;
    // The second long side may lie to the left or to the right of the line through the points.
    // Adding both counts accepts either; with k = 1.5 it is 2 * 2 * 1.5 = 6 pixels away.
    EXPECT_GT(contar(q, meio.x - lado - 1, meio.y - 2, meio.x - lado + 1, meio.y + 2, azul) +
                  contar(q, meio.x + lado - 1, meio.y - 2, meio.x + lado + 1, meio.y + 2, azul),
              0);
    // The frame has no outline but its four corner handles, almost black.
    const PontoTela a = t.tela(20, 30), b = t.tela(28, 44);
    // Each corner is probed 3 pixels to the right and above, inside its handle. The corners lie
    // over the cube, whose grey of 102 would give a sum of 306 against the 6 allowed.
    for (const PontoTela& p : {a, b, PontoTela{a.x, b.y}, PontoTela{b.x, a.y}}) {
        const Rgb c = pixel(q, static_cast<int>(p.x + 3), static_cast<int>(p.y + 3));
        EXPECT_LE(c.r + c.g + c.b, 6) << p.x << "," << p.y;
    }
    EXPECT_EQ(contarEm(q, t.tela(24, 37), 2, vermelho), 0);
}

TEST(PintorDesenhos, TheValueOfANegativeThirdPointIsPaintedWhereTheHitTestFindsIt) {
    VistaDesenhos t;
    const double z = t.corte();
    CDesenho* m = t.adicionar(3, 30, 24, 44, 24, 0x00ff00);
    m->tamanhoFonte = 12;
    m->Sufixo = QStringLiteral("mm");
    // Only zero and negative coordinates: still a third point.
    m->lnkX = -3;
    m->lnkY = 0;
    m->lnkZ = 0;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("medida_terceiro_negativo"));
    const PontoTela ancora = t.tela(-3, 0);
    const double k = CEditorDesenhos::fatorZoom(t.v->renderer);
    EXPECT_GT(contar(q, ancora.x, ancora.y, ancora.x + 40, ancora.y + 12 * k, verde), 3);
    double p[2] = {0, 0};
    // Takes a pixel just inside the label back to world coordinates, which the hit test expects.
    // The result is homogeneous, hence the division by its fourth component.
    t.v->renderer->SetDisplayPoint(ancora.x + 3, ancora.y + 3, 0);
    t.v->renderer->DisplayToWorld();
    double w[4];
    t.v->renderer->GetWorldPoint(w);
    p[0] = w[0] / w[3];
    p[1] = w[1] / w[3];
    // An ASSERT, because the selected part means something only after a hit; part 3 is the value
    // label.
    ASSERT_TRUE(t.editor->selecionarDesenho(p[0], p[1], z, 3, z, t.v->renderer, -1));
    EXPECT_EQ(t.editor->parteSelecionada, 3);
    // Nothing at the default place beyond the first point.
    const PontoTela a = t.tela(30, 24), b = t.tela(44, 24);
    const PontoTela padrao = posicaoTextoMedida(a, b, 12, k, 3);
    EXPECT_EQ(contar(q, padrao.x, padrao.y, padrao.x + 30, padrao.y + 10, verde), 0);
}

TEST(PintorDesenhos, DrawingsOfAnotherSliceOrPaneAreNotPainted) {
    VistaDesenhos t;
    CDesenho* d = t.adicionar(2, 20, 30, 44, 30);
    // The slice tolerance lies between the two offsets used here: 0.2 away hides the drawing, 0.1
    // still shows it. The three lines are 6 mm apart, so a probe on one does not see the others.
    d->corte = t.corte() + 0.2;
    CDesenho* o = t.adicionar(2, 20, 36, 44, 36);
    o->lado = 1;
    CDesenho* g = t.adicionar(2, 20, 24, 44, 24);
    // A drawing limited to group "3" is left out of this view, while "0" lets it be painted.
    g->grupoVisivel = QStringLiteral("3");
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_EQ(contar(q, 0, 0, 199, 199, vermelho), 0);
    g->grupoVisivel = QStringLiteral("0");
    d->corte = t.corte() + 0.1;
    q = t.renderizar();
    EXPECT_GT(contarEm(q, t.tela(32, 24), 2, vermelho), 2);
    EXPECT_GT(contarEm(q, t.tela(32, 30), 2, vermelho), 2);
}

TEST(PintorDesenhos, ArrowLabelPlacementAndTheSegmentTest) {
    EXPECT_TRUE(segmentoCruzaRetangulo(0, 0, 10, 10, 4, 4, 6, 6, 0));
    EXPECT_FALSE(segmentoCruzaRetangulo(0, 0, 10, 0, 4, 4, 6, 6, 0));
    // The last argument is a margin around the rectangle. The segment runs along y = 0 and the
    // rectangle starts at y = 4: a margin of 4 lowers that edge to 0, and touching it counts as
    // crossing.
    EXPECT_TRUE(segmentoCruzaRetangulo(0, 0, 10, 0, 4, 4, 6, 6, 4));
    EXPECT_TRUE(segmentoCruzaRetangulo(5, 5, 5, 5, 4, 4, 6, 6, 0));
    // The rectangle's x limits come in reverse order here. The segment stops at y = 3, one short
    // of the lower edge at 4.
    EXPECT_FALSE(segmentoCruzaRetangulo(5, -5, 5, 3, 6, 4, 4, 6, 0));
    // Without its first argument the function must not place the label, and it reports this
    // through posicionado instead of failing.
    const RotuloSeta nada = posicionarRotuloSeta(nullptr, {0, 0}, {10, 0}, QStringLiteral("a"), 10, 1);
    EXPECT_FALSE(nada.posicionado);
    EXPECT_EQ(familiaFonteVtk(QStringLiteral("Courier New")), VTK_COURIER);
    EXPECT_EQ(familiaFonteVtk(QStringLiteral("garamond")), VTK_TIMES);
    EXPECT_EQ(familiaFonteVtk(QStringLiteral("Verdana")), VTK_ARIAL);
    // VTK can read text between dollar signs as a formula, so they are escaped to appear as typed.
    EXPECT_EQ(textoSimples(QStringLiteral("$x$")), QStringLiteral("\\$x\\$"));
}

TEST(PintorDesenhos, DrawingsSavedAsTheDrawingSheetAndReadBackPaintTheSame) {
    PastaCarimbo carimbos;
    VistaDesenhos t;
    const double z = t.corte();
    // Made through the editor as the interaction styles make them.
    const struct {
        int ferramenta;
        double x1, y1, x2, y2;
        const char* texto;
    } feitos[] = {{8, 18, 18, 30, 22, ""},      {1, 20, 28, 44, 28, ""},  {5, 24, 40, 40, 34, "Forame"},
                  {15, 30, 30, 26, 20, "Nota"}, {16, 38, 18, 38, 30, ""}, {6, 44, 44, 44, 44, ""}};
    // Distinct colours, sizes and fonts make a style lost in the file show up as a difference
    // between the images.
    t.editor->setEstiloSeta(3, 0xffff00, 12, false, false, true, QStringLiteral("Arial"));
    t.editor->setEstiloTexto(12, true, false, true, 0x00ffff, QStringLiteral("Times"));
    for (const auto& f : feitos) {
        const int tipo = t.editor->tipoPorFerramenta(f.ferramenta);
        t.editor->iniciarDesenho(tipo);
        t.editor->setPosicaoInicial(f.x1, f.y1, z, tipo, 3, z);
        t.editor->setPosicaoFinal(f.x2, f.y2, z);
        t.editor->setTextoNumero(0);
        // Written after setTextoNumero(), so that the row's text is what the drawing ends up with.
        t.editor->desenhoAtual->texto = QString::fromUtf8(f.texto);
    }
    // Set after the loop, whose "Nota" row uses the same tool 15 and must stay a plain text; from
    // here on that tool makes a stamp.
    t.editor->tipoPendente = 9;
    t.editor->tagPendente = QStringLiteral("azul");
    const int tipo = t.editor->tipoPorFerramenta(15);
    t.editor->iniciarDesenho(tipo);
    t.editor->setPosicaoInicial(22, 44, z, tipo, 3, z);
    t.editor->setPosicaoFinal(22, 44, z);
    // Deselects the last drawing. Its handles would otherwise be in the first image, while the
    // drawings read back are not selected.
    t.editor->desenhoAtual = nullptr;
    vtkSmartPointer<vtkImageData> antes = t.renderizar();
    t.salvar(QStringLiteral("folha_antes"));

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("desenhos.dat"));
    QString erro;
    ASSERT_TRUE(salvarArrayOfDesenho(arquivo, t.editor->desenhos, &erro)) << erro.toStdString();
    // Empties the list, so that what is painted later can come from the file alone; the empty view
    // also serves as a reference.
    t.editor->limparDesenhos();
    vtkSmartPointer<vtkImageData> vazio = t.renderizar();
    carregarArrayOfDesenho(arquivo, t.editor->desenhos);
    ASSERT_EQ(t.editor->desenhos.size(), static_cast<int>(std::size(feitos)) + 1);
    vtkSmartPointer<vtkImageData> depois = t.renderizar();
    t.salvar(QStringLiteral("folha_depois"));

    const int n = antes->GetNumberOfPoints() * 3;
    ASSERT_EQ(depois->GetNumberOfPoints() * 3, n);
    const auto* pa = static_cast<const unsigned char*>(antes->GetScalarPointer());
    const auto* pd = static_cast<const unsigned char*>(depois->GetScalarPointer());
    const auto* pv = static_cast<const unsigned char*>(vazio->GetScalarPointer());
    EXPECT_EQ(std::memcmp(pa, pd, n), 0);
    // Guards the equality above: two images without any drawings would match as well.
    EXPECT_NE(std::memcmp(pa, pv, n), 0);
}

TEST(PintorDesenhos, AnglesDrawASolidLinkAndTheirArcDistancesADashedLink) {
    VistaDesenhos t;
    const double z = t.corte();
    CDesenho* m = t.adicionar(3, 22, 24, 38, 24, 0x00ff00);
    m->tamanhoFonte = 10;
    m->Haste = 0;
    // The third point stands straight above the second, so the link is a vertical line at x = 38.
    m->lincar = true;
    m->lnkX = 38;
    m->lnkY = 44;
    m->lnkZ = z;
    const PontoTela b = t.tela(38, 24), l = t.tela(38, 40);
    // A column about 3 pixels wide along the link. It starts 6 pixels above the second point to
    // miss the measured line, and ends at y = 40, short of the link's end at 44.
    const auto ligacao = [&](vtkImageData* q) { return contar(q, b.x - 1, b.y + 6, l.x + 1, l.y, verde); };
    m->Sufixo = QString::fromUtf8("\xc2\xb0");
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("angulo"));
    const int solida = ligacao(q);
    // The arc of radius 8 k around the second point, between the two arms.
    const double k = CEditorDesenhos::fatorZoom(t.v->renderer);
    const double r = 8 * k;
    // One arm runs left to the first point, the other up to the third, so the arc's middle lies at
    // 45 degrees up and to the left. With k = 2 the radius is 16 and the offset about 11.3 pixels
    // each way.
    const PontoTela meio{b.x - r * std::cos(M_PI / 4), b.y + r * std::sin(M_PI / 4)};
    EXPECT_GT(contarEm(q, meio, 2, verde), 0);
    m->Sufixo = QStringLiteral("mm");
    q = t.renderizar();
    const int tracejada = ligacao(q);
    EXPECT_GT(solida, 0);
    EXPECT_GT(tracejada, 0);
    // The suffix is all that changed, so the drop comes from the gaps between the dashes: for 100
    // solid pixels, at most 84 may remain.
    EXPECT_LT(tracejada, solida * 0.85);
    EXPECT_EQ(contarEm(q, meio, 2, verde), 0);
}

TEST(PintorDesenhos, CapturesWithAnnotationsApartListLinesAndTextsInsteadOfDrawingThem) {
    VistaDesenhos t;
    const QString arquivo = configuracaoGlobal()->caminhoLocal(QStringLiteral("c:/temp/dispSaida.txt"));
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // The file has a fixed path, so one left by an earlier run is removed first; the two lines
    // counted below then belong to this render.
    QFile::remove(arquivo);
    CDesenho* l = t.adicionar(2, 20, 20, 44, 20);
    l->texto = QStringLiteral("L1");
    CDesenho* x = t.adicionar(7, 30, 30, 26, 36);
    x->texto = QStringLiteral("Nota");
    CDesenho* p = t.adicionar(17, 34, 24, 34, 40, 0x0000ff);
    p->Haste = 2;
    // Raised for a single render: with both flags on, the line and the text go to the file, and
    // neither is painted.
    t.perfil.capturando = true;
    t.perfil.salvarAnotacaoSep = true;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.perfil.capturando = false;
    t.perfil.salvarAnotacaoSep = false;
    EXPECT_EQ(contar(q, 0, 0, 199, 199, vermelho), 0);
    EXPECT_GT(contarEm(q, t.tela(34, 32), 2, azul), 0);  // pins are still drawn
    const QStringList linhas = QString::fromUtf8(lerArquivo(arquivo)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three drawings but two lines: the pin is painted and not listed. A line starts with the
    // drawing's type and ends with its text.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("DX= 2, "))) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(0).endsWith(QStringLiteral(", 1, 0 , 0, L1"))) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("DX= 7, "))) << linhas.at(1).toStdString();
    EXPECT_TRUE(linhas.at(1).endsWith(QStringLiteral(", 1, 0 , 0, Nota"))) << linhas.at(1).toStdString();
    QFile::remove(arquivo);
}

TEST(PintorDesenhos, ArrowsOfTheThreeDViewStartAtTheBorderAtTheHeadsHeight) {
    VistaDesenhos t;
    // The axial view's renderer stands in for the 3D view's.
    CVolume3d v3(&t.e.estudo);
    // The view's renderer is only lent to v3, so v3's own is kept to be put back later.
    vtkSmartPointer<vtkRenderer> proprio = v3.renderizador;
    v3.renderizador = t.v->renderer;
    t.e.estudo.volume3d = &v3;
    CDesenho* direita = t.adicionar(4, 10, 10, 40, 36);
    direita->lado = 0;
    direita->Fase = -1;  // no current phase
    direita->espessura = 3;
    CDesenho* outraFase = t.adicionar(4, 10, 10, 30, 20);
    outraFase->lado = 0;
    outraFase->Fase = 4;
    CDesenho* daFatia = t.adicionar(2, 10, 40, 30, 40);  // a slice view's drawing
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("seta_3d"));
    // v3 is destroyed before the study, so the study must not keep a pointer to it. This comes
    // before the ASSERT, which could end the test early.
    t.e.estudo.volume3d = nullptr;
    v3.renderizador = proprio;
    const PontoTela b = t.tela(40, 36);
    ASSERT_GT(b.x, 100);
    // The tail is expected 30 pixels inside the right border, at x = 170 and at the head's height,
    // not at the stored first point. The next check probes halfway: for a head at 130, (130 + 170)
    // / 2 = 150.
    EXPECT_GT(contar(q, 200 - 34, b.y - 2, 200 - 26, b.y + 2, vermelho), 2);
    EXPECT_GT(contar(q, (b.x + 170) / 2 - 2, b.y - 2, (b.x + 170) / 2 + 2, b.y + 2, vermelho), 2);
    // These are the middles of the other two drawings as stored. One belongs to phase 4 and the
    // other to a slice view, so neither may appear while this renderer acts as the 3D view's.
    EXPECT_EQ(contarEm(q, t.tela(20, 15), 3, vermelho), 0);
    EXPECT_EQ(contarEm(q, t.tela(20, 40), 3, vermelho), 0);
    (void)outraFase;
    (void)daFatia;
}

// The report canvas edited with the mouse, the wheel and the keyboard in
// the test window: every tool's click, drags that move, resize and drag
// points, nodes and labels (one undo step each), typed letters, zoom, pan
// and the right click's menu, and an image's crop and pan edited in its
// frame. Every case goes to the window as the windowing system delivers it.
#include "JanelaCanvas.h"

#include "reports/ImagemDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"

#include <QInputMethodEvent>
#include <QSignalSpy>

using namespace ozra::teste;

namespace {

const QColor kVermelho(220, 30, 30);
const QColor kVerde(30, 200, 30);
const QColor kAmarelo(255, 210, 60);

struct Arrasto {
    JanelaCanvas& j;
    void pressionar(const QPointF& p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(j.qjanela(), b, m, j.naJanela(p));
        QApplication::processEvents();
    }
    void mover(const QPointF& p) {
        QTest::mouseMove(j.qjanela(), j.naJanela(p));
        QApplication::processEvents();
    }
    void soltar(const QPointF& p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(j.qjanela(), b, m, j.naJanela(p));
        QApplication::processEvents();
    }
    /// A press at `de`, moves in `passos` steps and the release at `para`.
    void arrastar(const QPointF& de, const QPointF& para, Qt::KeyboardModifiers m = Qt::NoModifier, int passos = 4) {
        pressionar(de, m);
        for (int i = 1; i <= passos; ++i) mover(de + (para - de) * (double(i) / passos));
        soltar(para, m);
    }
    void clicar(const QPointF& p) {
        pressionar(p);
        soltar(p);
    }
};

QRectF moldura(const CDesenho* d) {
    return QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
}

/// How many pixels differ between two pictures inside a widget rectangle.
int diferentes(const QImage& a, const QImage& b, const QRect& r) {
    int n = 0;
    const QRect dentro = r.intersected(a.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (!perto(a.pixelColor(x, y), b.pixelColor(x, y), 20)) ++n;
    return n;
}

QRect naTela(const JanelaCanvas& j, const QRectF& pagina) {
    return QRectF(j.canvas->toWidgetPoint(pagina.topLeft()), j.canvas->toWidgetPoint(pagina.bottomRight()))
        .toRect()
        .adjusted(-2, -2, 2, 2);
}

}  // namespace

// -------------------------------------------------------------- the tools

TEST(CanvasPonteiro, AClickWithEachToolMakesItsObjectOrNothing) {
    const struct {
        int ferramenta;
        int tipo;  // 0: nothing is made
        QRectF esperado;
        int nos;
    } casos[] = {
        {2, 0, {}, 0},
        {9, 0, {}, 0},
        {7, 9, QRectF(200, 150, 0, 0), 0},
        {14, 9, QRectF(200, 150, 0, 0), 0},
        {1, 7, QRectF(200, 150, 180, 60), 0},
        {3, 5, QRectF(200, 150, 120, 70), 0},
        {4, 6, QRectF(200, 150, 120, 70), 0},
        {6, 14, QRectF(200, 150, 120, 70), 0},
        {11, 11, QRectF(180, 130, 40, 40), 0},
        {8, 1, QRectF(200, 150, 90, 0), 1},
        {10, 9, QRectF(200, 150, 0, 0), 0},
        {12, 8, QRectF(200, 150, 0, 0), 0},
    };
    for (const auto& c : casos) {
        auto documento = documentoPequeno();
        JanelaCanvas j;
        j.mostrar();
        j.canvas->setReport(documento.get(), QString());
        j.canvas->setTool(c.ferramenta);
        const QImage antes = j.tela();
        Arrasto a{j};
        a.clicar(QPointF(200, 150));
        const std::string caso = "tool " + std::to_string(c.ferramenta);
        EXPECT_EQ(j.canvas->undoCount(), 1) << caso << ": the press records a step";
        if (c.tipo == 0) {
            EXPECT_TRUE(documento->desenhos.isEmpty()) << caso;
            EXPECT_EQ(j.canvas->selectedIndex(), -1) << caso;
            EXPECT_EQ(diferentes(antes, j.tela(), j.canvas->rect()), 0) << caso;
            continue;
        }
        ASSERT_EQ(documento->desenhos.size(), 1) << caso;
        const CDesenho* d = documento->desenhos[0];
        EXPECT_EQ(d->tipo, c.tipo) << caso;
        EXPECT_EQ(QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)), c.esperado) << caso;
        EXPECT_EQ(int(d->filhos.size()), c.nos) << caso;
        EXPECT_EQ(d->fonte, QStringLiteral("Microsoft Sans Serif")) << caso;
        EXPECT_EQ(j.canvas->selectedIndex(), 0) << caso;
        EXPECT_EQ(j.canvas->interactionMode(), c.ferramenta == 1 ? ReportCanvas::EditandoTexto : ReportCanvas::Ocioso)
            << caso;
        // Drawn where it lies (its outline or mark and the selection's).
        EXPECT_GT(diferentes(antes, j.tela(), naTela(j, c.esperado.adjusted(-12, -12, 12, 12))), 10) << caso;
        j.canvas->setReport(nullptr, QString());
    }
}

TEST(CanvasPonteiro, DraggingWithTheToolsDrawsFramesLinesMeasuresAndStrokes) {
    auto documento = documentoPequeno();
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    Arrasto a{j};
    // A frame dragged from bottom right to top left is stored ordered.
    j.canvas->setTool(3);
    a.arrastar(QPointF(300, 250), QPointF(100, 100));
    ASSERT_EQ(documento->desenhos.size(), 1);
    EXPECT_EQ(moldura(documento->desenhos[0]), QRectF(100, 100, 200, 150));
    EXPECT_EQ(documento->desenhos[0]->x, 100);
    // A measure line's text is its length in millimetres.
    j.canvas->setTool(9);
    a.arrastar(QPointF(100, 300), QPointF(260, 300));
    ASSERT_EQ(documento->desenhos.size(), 2);
    EXPECT_EQ(documento->desenhos[1]->tipo, 3);
    EXPECT_EQ(documento->desenhos[1]->texto, QStringLiteral("40.0"));
    // The brush adds a node per step of 1.5 or more, none for a smaller one.
    j.canvas->setTool(8);
    a.pressionar(QPointF(400, 100));
    a.mover(QPointF(401, 100));
    ASSERT_EQ(documento->desenhos.size(), 3);
    EXPECT_EQ(documento->desenhos[2]->filhos.size(), 0u) << "a step of 1";
    a.mover(QPointF(403, 100));
    a.mover(QPointF(403, 120));
    a.soltar(QPointF(403, 120));
    EXPECT_EQ(documento->desenhos[2]->filhos.size(), 2u);
    EXPECT_EQ(documento->desenhos[2]->x2, 403);
    EXPECT_EQ(documento->desenhos[2]->y2, 120);
    EXPECT_EQ(j.canvas->undoCount(), 3);
    j.salvarTela(QStringLiteral("drawn-with-tools.png"));
    j.canvas->setReport(nullptr, QString());
}

// ------------------------------------------------------------- the edges

TEST(CanvasPonteiro, PressesSelectMoveAndResizeAndOneUndoRestoresEach) {
    auto documento = documentoPequeno();
    documento->desenhos << quadroCheio(100, 100, 200, 200, qRgb(220, 30, 30));
    documento->desenhos << quadroCheio(150, 150, 250, 250, qRgb(30, 200, 30));
    documento->desenhos << novoObjeto(7, 400, 100, 400, 100, QStringLiteral("t"));
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    Arrasto a{j};

    // Of two overlapping objects the later one is taken; a text of no size
    // is hit in the box 120 wide above its start.
    const struct {
        QPointF ponto;
        int selecionado;
    } toques[] = {{{175, 175}, 1}, {{120, 120}, 0}, {{510, 90}, 2}, {{530, 90}, -1}, {{450, 140}, -1}};
    for (const auto& t : toques) {
        a.clicar(t.ponto);
        EXPECT_EQ(j.canvas->selectedIndex(), t.selecionado) << t.ponto.x() << "," << t.ponto.y();
    }

    // A move: the red frame where it now lies and not where it was; one
    // undo brings it back, pixels too.
    EXPECT_TRUE(perto(j.em(QPointF(120, 120)), kVermelho));
    const int passos = j.canvas->undoCount();
    a.arrastar(QPointF(120, 120), QPointF(420, 220));
    EXPECT_EQ(moldura(documento->desenhos[0]), QRectF(400, 200, 100, 100));
    EXPECT_EQ(j.canvas->undoCount(), passos + 1) << "a drag is one step";
    EXPECT_TRUE(perto(j.em(QPointF(450, 250)), kVermelho)) << cor(j.em(QPointF(450, 250)));
    EXPECT_FALSE(perto(j.em(QPointF(120, 120)), kVermelho));
    j.tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(moldura(documento->desenhos[0]), QRectF(100, 100, 100, 100));
    EXPECT_TRUE(perto(j.em(QPointF(120, 120)), kVermelho));
    EXPECT_FALSE(perto(j.em(QPointF(450, 250)), kVermelho));

    // The top-left handle dragged past the bottom-right corner: 6 × 6 with
    // the right and bottom edges kept.
    j.canvas->selectObject(0);
    a.arrastar(QPointF(100, 100), QPointF(290, 290));
    EXPECT_EQ(moldura(documento->desenhos[0]), QRectF(194, 194, 6, 6));
    j.tecla(Qt::Key_Z, Qt::ControlModifier);
    // The top-centre handle raises its top; the frame is drawn to its new edge.
    j.canvas->selectObject(0);
    a.arrastar(QPointF(150, 100), QPointF(150, 40));
    EXPECT_EQ(moldura(documento->desenhos[0]), QRectF(100, 40, 100, 160));
    EXPECT_TRUE(perto(j.em(QPointF(120, 60)), kVermelho)) << cor(j.em(QPointF(120, 60)));
    j.salvarTela(QStringLiteral("resized-frame.png"));
    j.canvas->setReport(nullptr, QString());
}

TEST(CanvasPonteiro, EndsNodesAndLabelsAreDraggedAndCurvesEndAsThePageSays) {
    auto documento = documentoPequeno();
    CDesenho* medida = novoObjeto(3, 100, 200, 300, 200, QStringLiteral("50.0"));
    medida->tamanhoFonte = 20;
    documento->desenhos << medida;
    CDesenho* seta = novoObjeto(4, 100, 60, 260, 120, QStringLiteral("ref"));
    documento->desenhos << seta;
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    Arrasto a{j};

    // Ctrl-drag of a label moves its offset by the drag.
    const QPointF rotulo(200 + 6 + 8, 200 - 6 - 6);
    ASSERT_EQ(j.canvas->labelHitTest(rotulo), 0);
    a.arrastar(rotulo, rotulo + QPointF(20, 10), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(medida->medTextoOffsetX, 26);
    EXPECT_DOUBLE_EQ(medida->medTextoOffsetY, 4);
    EXPECT_EQ(medida->x, 100) << "the line stays";
    // Ctrl-drag of an arrow's end moves that end only.
    a.arrastar(QPointF(260, 120), QPointF(280, 160), Qt::ControlModifier);
    EXPECT_EQ(QPointF(seta->x2, seta->y2), QPointF(280, 160));
    EXPECT_EQ(QPointF(seta->x, seta->y), QPointF(100, 60));

    // A curve: three clicks, a node dragged moves only that node.
    j.canvas->setTool(13);
    for (const QPointF& p : {QPointF(350, 60), QPointF(420, 120), QPointF(500, 60)}) a.clicar(p);
    ASSERT_EQ(documento->desenhos.size(), 3);
    CDesenho* curva = documento->desenhos[2];
    ASSERT_EQ(curva->filhos.size(), 3u);
    a.arrastar(QPointF(420, 120), QPointF(430, 200));
    EXPECT_EQ(QPointF(curva->filhos[1].x, curva->filhos[1].y), QPointF(430, 200));
    EXPECT_EQ(QPointF(curva->filhos[0].x, curva->filhos[0].y), QPointF(350, 60));
    EXPECT_EQ(QPointF(curva->filhos[2].x, curva->filhos[2].y), QPointF(500, 60));
    EXPECT_EQ(curva->filhos.size(), 3u) << "a grab adds no node";
    j.tecla(Qt::Key_Escape);
    EXPECT_EQ(documento->desenhos.size(), 3) << "a curve of three nodes stays";
    // Escape on a curve of one node removes it.
    a.clicar(QPointF(100, 300));
    ASSERT_EQ(documento->desenhos.size(), 4);
    j.tecla(Qt::Key_Escape);
    EXPECT_EQ(documento->desenhos.size(), 3);
    j.canvas->setReport(nullptr, QString());
}

TEST(CanvasPonteiro, TypedLettersFromKeysAndFromTheInputMethodReachTheText) {
    auto documento = documentoPequeno();
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    QSignalSpy status(j.canvas, &ReportCanvas::statusText);
    j.canvas->setTool(1);
    Arrasto a{j};
    a.clicar(QPointF(100, 100));
    ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoTexto);
    EXPECT_EQ(status.last().at(0).toString(),
              QStringLiteral("Digite o texto. Enter para nova linha, Esc para finalizar."));
    EXPECT_TRUE(j.canvas->testAttribute(Qt::WA_InputMethodEnabled));
    // A dead key then a letter: "á" as the key the platform composed, "ç"
    // as an input method's commit.
    QTest::sendKeyEvent(QTest::Press, j.qjanela(), Qt::Key_Aacute, QStringLiteral("á"), Qt::NoModifier);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ç"));
    QApplication::sendEvent(j.canvas, &commit);
    j.tecla(Qt::Key_O);
    EXPECT_EQ(documento->desenhos[0]->texto, QStringLiteral("áço"));
    j.canvas->setReport(nullptr, QString());
}

TEST(CanvasPonteiro, TheWheelZoomsAboutTheCentreWithinItsLimitsAndRightDragsPan) {
    auto documento = documentoPequeno();
    documento->desenhos << quadroCheio(250, 150, 350, 210, qRgb(30, 200, 30));
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    const QPointF centro(j.canvas->width() / 2.0, j.canvas->height() / 2.0);
    const auto girar = [&](QPoint angulo, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWheelEvent roda(centro, j.canvas->mapToGlobal(centro.toPoint()), QPoint(), angulo, Qt::NoButton, m,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(j.canvas, &roda);
        QApplication::processEvents();
        return roda.isAccepted();
    };
    const QPointF sob = j.canvas->toPagePoint(centro);
    EXPECT_TRUE(girar(QPoint(0, 120)));
    EXPECT_EQ(j.canvas->zoom(), 110);
    EXPECT_LT(QLineF(j.canvas->toWidgetPoint(sob), centro).length(), 1.0);
    // A sideways turn is the scroll area's: no zoom.
    EXPECT_FALSE(girar(QPoint(120, 0)));
    EXPECT_EQ(j.canvas->zoom(), 110);
    for (int i = 0; i < 40; ++i) girar(QPoint(0, 120));
    EXPECT_EQ(j.canvas->zoom(), 400);
    EXPECT_LT(QLineF(j.canvas->toWidgetPoint(sob), centro).length(), 1.0) << "kept at every step";
    girar(QPoint(0, 120));
    EXPECT_EQ(j.canvas->zoom(), 400);
    EXPECT_TRUE(perto(j.tela().pixelColor(centro.toPoint()), kVerde)) << "the frame under the centre, 4 times";
    j.salvarTela(QStringLiteral("zoom-400.png"));
    for (int i = 0; i < 45; ++i) girar(QPoint(0, -120));
    EXPECT_EQ(j.canvas->zoom(), 10);
    // Small, the page stays inside the widget.
    EXPECT_TRUE(QRectF(j.canvas->rect()).contains(j.canvas->pageRect()));

    // A right drag pans by the pointer's way and opens no menu; a right
    // click opens it at the release.
    j.canvas->setZoom(100);
    j.canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menu(j.canvas, &QWidget::customContextMenuRequested);
    Arrasto a{j};
    const QPointF pan = j.canvas->panOffset();
    const QPointF verde = j.canvas->toWidgetPoint(QPointF(300, 180));
    a.pressionar(QPointF(300, 180), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(menu.count(), 0) << "not at the press";
    QTest::mouseMove(j.qjanela(), j.naJanelaWidget((verde + QPointF(80, 40)).toPoint()));
    QApplication::processEvents();
    QTest::mouseRelease(j.qjanela(), Qt::RightButton, Qt::NoModifier,
                        j.naJanelaWidget((verde + QPointF(80, 40)).toPoint()));
    QApplication::processEvents();
    EXPECT_EQ(j.canvas->panOffset() - pan, QPointF(80, 40));
    EXPECT_EQ(menu.count(), 0) << "a drag opens no menu";
    EXPECT_TRUE(perto(j.tela().pixelColor((verde + QPointF(80, 40)).toPoint()), kVerde));
    EXPECT_TRUE(documento->desenhos[0]->x == 250) << "panning moves no object";
    a.pressionar(QPointF(100, 100), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(menu.count(), 0);
    a.soltar(QPointF(100, 100), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(menu.count(), 1) << "a click opens it at the release";
    j.canvas->setReport(nullptr, QString());
}

// ------------------------------------------------------------ image edit

namespace {

struct Figura {
    int largura, altura, pontosPorMetro;
};

const Figura kFiguras[] = {{1000, 500, 11811}, {400, 400, 0}};

/// A picture's natural size on the page: 4000 / dots per metre document
/// pixels a pixel, as the file was written (a file saved without a
/// resolution gets the writer's default).
QSizeF tamanhoNatural(const QString& arquivo) {
    const QImage img(arquivo);
    const auto lado = [](int pixels, int ppm) { return ppm > 0 ? pixels * 4000.0 / ppm : double(pixels); };
    return {lado(img.width(), img.dotsPerMeterX()), lado(img.height(), img.dotsPerMeterY())};
}

CDesenho* imagemEm(const QString& arquivo, const QPointF& canto, const QSizeF& tamanho) {
    CDesenho* d =
        novoObjeto(10, canto.x(), canto.y(), canto.x() + tamanho.width(), canto.y() + tamanho.height(), arquivo);
    d->estiloImagem = QStringLiteral("N");
    return d;
}

bool pertoR(const QRectF& a, const QRectF& b, double t = 0.6) {
    return std::abs(a.left() - b.left()) < t && std::abs(a.top() - b.top()) < t &&
           std::abs(a.right() - b.right()) < t && std::abs(a.bottom() - b.bottom()) < t;
}

std::string texto(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

}  // namespace

TEST(CanvasPonteiro, ADoubleClickOpensImageEditWithTheWholePictureAndTheYellowOverlayOnIt) {
    const QString pasta = QDir(pastaPessoal()).filePath(QStringLiteral("figuras"));
    for (const Figura& f : kFiguras) {
        const QString arquivo = gravarQuadrantes(pasta + QStringLiteral("/q%1x%2.png").arg(f.largura).arg(f.altura),
                                                 f.largura, f.altura, f.pontosPorMetro);
        auto documento = documentoPequeno();
        documento->desenhos << imagemEm(arquivo, QPointF(40, 40), QSizeF(100, 100));
        JanelaCanvas j;
        j.mostrar();
        j.canvas->setReport(documento.get(), QString());
        QSignalSpy status(j.canvas, &ReportCanvas::statusText);
        const QRectF mostrado = j.canvas->imageShownRect(documento->desenhos[0]);
        EXPECT_TRUE(pertoR(mostrado, QRectF(QPointF(40, 40), tamanhoNatural(arquivo)))) << texto(mostrado);
        const QImage antes = j.tela();
        QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(60, 60)));
        QApplication::processEvents();
        const CDesenho* d = documento->desenhos[0];
        ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoImagem) << f.largura;
        EXPECT_EQ(QList<int>({d->corteX, d->corteY, d->corteX2, d->corteY2}), QList<int>({0, 0, 100, 100}));
        EXPECT_EQ(j.canvas->cropWidth(), 100);
        EXPECT_EQ(j.canvas->cropHeight(), 100);
        EXPECT_EQ(status.last().at(0).toString(),
                  QStringLiteral("Edicao de imagem ativa. Arraste para mover dentro do quadro. Esc para finalizar."));
        // The overlay's handles on the shown rectangle's corners and edges.
        const QImage t = j.tela();
        for (const QPointF& c : ReportCanvas::handlePoints(j.canvas->imageShownRect(d))) {
            const QPoint w = j.canvas->toWidgetPoint(c).toPoint();
            EXPECT_GE(contarCor(t, QRect(w - QPoint(1, 1), QSize(3, 3)), kAmarelo, 20), 5)
                << f.largura << " " << c.x() << "," << c.y();
            EXPECT_LT(contarCor(antes, QRect(w - QPoint(1, 1), QSize(3, 3)), kAmarelo, 20), 5);
        }
        if (f.pontosPorMetro) j.salvarTela(QStringLiteral("image-edit.png"));
        j.tecla(Qt::Key_Escape);
        EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::Ocioso);
        EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Pronto"));
        j.canvas->setReport(nullptr, QString());
    }
}

TEST(CanvasPonteiro, CropEdgesAndPanAreDraggedInsideTheFrameWhichFollowsAndUndoRestores) {
    const QString pasta = QDir(pastaPessoal()).filePath(QStringLiteral("figuras"));
    const Figura& f = kFiguras[0];
    const QString arquivo =
        gravarQuadrantes(pasta + QStringLiteral("/corte.png"), f.largura, f.altura, f.pontosPorMetro);
    auto documento = documentoPequeno();
    documento->desenhos << quadroCheio(450, 250, 560, 330, qRgb(30, 200, 30));
    JanelaCanvas j;
    j.mostrar();
    Arrasto a{j};
    const QSizeF natural = tamanhoNatural(arquivo);
    EXPECT_NEAR(natural.width(), 1000 * 4000.0 / 11811, 0.01);
    documento->desenhos << imagemEm(arquivo, QPointF(40, 40), natural);
    // Undo puts new objects in the document.
    CDesenho* d = documento->desenhos[1];
    const auto desfazer = [&] {
        j.tecla(Qt::Key_Z, Qt::ControlModifier);
        d = documento->desenhos[1];
    };
    j.canvas->setReport(documento.get(), QString());
    QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(60, 60)));
    QApplication::processEvents();
    ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoImagem);
    const QRectF inteira(QPointF(40, 40), natural);
    const int passos = j.canvas->undoCount();

    // The right edge dragged three tenths in: on release the frame is the part
    // shown, and the crop is said again for that frame.
    const QPointF direita(inteira.right(), inteira.center().y());
    a.arrastar(direita, direita - QPointF(inteira.width() * 0.3, 0));
    EXPECT_EQ(QList<int>({d->corteX, d->corteY, d->corteX2, d->corteY2}), QList<int>({0, 0, 70, 100}));
    EXPECT_TRUE(pertoR(moldura(d), QRectF(40, 40, inteira.width() * 0.7, inteira.height()), 1.0)) << texto(moldura(d));
    EXPECT_EQ(j.canvas->undoCount(), passos + 1);
    EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoImagem) << "the edit goes on";
    // Pixels: the green quarter (top right of the picture) is cut off.
    EXPECT_FALSE(perto(j.em(QPointF(inteira.right() - 10, 60)), QColor(0, 200, 0)));
    EXPECT_TRUE(perto(j.em(QPointF(60, 60)), QColor(220, 0, 0)));
    desfazer();
    EXPECT_TRUE(pertoR(moldura(d), inteira)) << texto(moldura(d));
    EXPECT_EQ(QList<int>({d->corteX, d->corteY, d->corteX2, d->corteY2}), QList<int>({0, 0, 100, 100}));
    EXPECT_TRUE(perto(j.em(QPointF(inteira.right() - 10, 60)), QColor(0, 200, 0)));

    // The left edge dragged past the right one: one percent stays.
    j.canvas->selectObject(1);
    QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(60, 60)));
    QApplication::processEvents();
    ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoImagem);
    const QPointF esquerda(inteira.left(), inteira.center().y());
    a.pressionar(esquerda);
    a.mover(esquerda + QPointF(inteira.width() * 1.3, 0));
    EXPECT_EQ(d->corteX2, d->corteX + 1);
    EXPECT_GT(d->corteX, 100);
    a.soltar(esquerda + QPointF(inteira.width() * 1.3, 0));
    desfazer();

    // A drag inside the picture pans it: a quarter of its width to the left.
    j.canvas->selectObject(1);
    QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(60, 60)));
    QApplication::processEvents();
    a.pressionar(QPointF(150, 100));
    a.mover(QPointF(150 - inteira.width() * 0.25, 100));
    EXPECT_EQ(d->panX, 25);
    EXPECT_EQ(d->panY, 0);
    a.soltar(QPointF(150 - inteira.width() * 0.25, 100));
    j.salvarTela(QStringLiteral("image-panned.png"));

    // A press outside ends the edit with "Pronto" and selects what is there.
    QSignalSpy status(j.canvas, &ReportCanvas::statusText);
    a.clicar(QPointF(500, 300));
    EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::Ocioso);
    ASSERT_GE(status.count(), 1);
    EXPECT_EQ(status.first().at(0).toString(), QStringLiteral("Pronto"));
    EXPECT_EQ(j.canvas->selectedIndex(), 0);
    j.canvas->setReport(nullptr, QString());
}

TEST(CanvasPonteiro, EndToEndATextAFrameAPictureAndTheView) {
    const QString pasta = QDir(pastaPessoal()).filePath(QStringLiteral("pacienteFim"));
    const QString arquivo = gravarQuadrantes(pasta + QStringLiteral("/Imagens/foto.png"), 400, 400, 0);
    auto documento = documentoPequeno();
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), pasta);
    Arrasto a{j};
    // A text typed.
    j.canvas->setTool(1);
    a.clicar(QPointF(30, 30));
    for (Qt::Key k : {Qt::Key_O, Qt::Key_K}) j.tecla(k);
    j.tecla(Qt::Key_Escape);
    ASSERT_EQ(documento->desenhos.size(), 1);
    EXPECT_EQ(documento->desenhos[0]->texto, QStringLiteral("ok"));
    // A frame drawn and resized.
    j.canvas->setTool(3);
    a.arrastar(QPointF(300, 40), QPointF(400, 120));
    j.canvas->setTool(0);
    a.arrastar(QPointF(400, 120), QPointF(450, 160));
    ASSERT_EQ(documento->desenhos.size(), 2);
    EXPECT_EQ(moldura(documento->desenhos[1]), QRectF(300, 40, 150, 120));
    // A picture placed by the image tool (the file through the question
    // seam), at its natural size, then cropped.
    j.canvas->setTool(5);
    {
        RoteiroInstalado r;
        r.roteiro.responderArquivo(arquivo);
        a.clicar(QPointF(40, 100));
    }
    ASSERT_EQ(documento->desenhos.size(), 3);
    CDesenho* foto = documento->desenhos[2];
    EXPECT_EQ(foto->texto, QStringLiteral("[avulsas]\\Imagens\\foto.png"));
    EXPECT_TRUE(pertoR(moldura(foto), QRectF(QPointF(40, 100), tamanhoNatural(arquivo)))) << texto(moldura(foto));
    EXPECT_TRUE(perto(j.em(QPointF(60, 120)), QColor(220, 0, 0)));
    j.canvas->setTool(0);
    QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(60, 120)));
    QApplication::processEvents();
    ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoImagem);
    a.arrastar(QPointF(40, 300), QPointF(140, 300));
    EXPECT_EQ(foto->corteX, 0) << "said again for the new frame";
    EXPECT_NEAR(foto->x, 140, 3);
    EXPECT_FALSE(perto(j.em(QPointF(60, 120)), QColor(220, 0, 0)));
    // Panned inside its frame: the picture slides left, and on release the
    // frame keeps its left edge and ends where the picture now ends.
    const QRectF cortada = moldura(foto);
    a.arrastar(QPointF(300, 300), QPointF(260, 300));
    EXPECT_GT(foto->panX, 0);
    EXPECT_DOUBLE_EQ(moldura(foto).left(), cortada.left());
    EXPECT_NEAR(moldura(foto).width(), cortada.width() - 40, 3);
    j.tecla(Qt::Key_Return);
    EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::Ocioso);
    // The page zoomed by the wheel and panned by a right drag.
    const QPointF centro(j.canvas->width() / 2.0, j.canvas->height() / 2.0);
    QWheelEvent roda(centro, j.canvas->mapToGlobal(centro.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(j.canvas, &roda);
    EXPECT_EQ(j.canvas->zoom(), 110);
    const QPointF pan = j.canvas->panOffset();
    a.pressionar(QPointF(500, 300), Qt::NoModifier, Qt::RightButton);
    const QPoint fim = j.naJanela(QPointF(500, 300)) + QPoint(-60, 30);
    QTest::mouseMove(j.qjanela(), fim);
    QTest::mouseRelease(j.qjanela(), Qt::RightButton, Qt::NoModifier, fim);
    EXPECT_EQ(j.canvas->panOffset() - pan, QPointF(-60, 30));
    j.salvarTela(QStringLiteral("end-to-end.png"));
    // A cancelled image dialog makes nothing; its step stays.
    j.canvas->setTool(5);
    const int passos = j.canvas->undoCount();
    {
        RoteiroInstalado r;
        a.clicar(QPointF(500, 300));
    }
    EXPECT_EQ(documento->desenhos.size(), 3);
    EXPECT_EQ(j.canvas->undoCount(), passos + 1);
    j.canvas->setReport(nullptr, QString());
}

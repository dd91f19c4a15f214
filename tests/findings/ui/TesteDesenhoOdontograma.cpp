// Drawing on the odontogram as a clinician does: real mouse, wheel and key
// events sent to the canvas in the findings view's odontogram dock (the
// view opened from the report editor), each result checked in the drawings
// and in the pixels; then the painting of each kind on the canvas alone, at
// exact scales.

#include "app/Traducao.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "stores/CDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaAtiva.h"

#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;
// Both the colour the canvas draws with and the colour the pixel checks look for, so the two
// cannot drift apart.
const QColor kVermelho(255, 0, 0);

/// A 1000 x 800 picture; `pontosPorMetro` 0 writes it with no resolution
/// at all (the PNG's pHYs chunk taken out).
QString gravarFiguraGrande(const QString& pasta, const char* nome, int pontosPorMetro) {
    // The fill is 195 away from red in the red channel, beyond even the widest tolerance used here
    // (100), so bare picture is never taken for ink.
    QImage figura(1000, 800, QImage::Format_RGB32);
    figura.fill(QColor(60, 60, 70));
    if (pontosPorMetro > 0) {
        figura.setDotsPerMeterX(pontosPorMetro);
        figura.setDotsPerMeterY(pontosPorMetro);
    }
    const QString caminho = pasta + QLatin1Char('/') + QLatin1String(nome);
    figura.save(caminho, "PNG");
    if (pontosPorMetro <= 0) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) return caminho;
        QByteArray d = f.readAll();
        f.close();
        const int i = d.indexOf("pHYs");
        // A PNG chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC. The search
        // finds the type, so the chunk begins 4 bytes earlier, and with pHYs's 9 data bytes 21
        // bytes go. When the chunk is absent the index is -1, the guard fails and the bytes are
        // written back unchanged.
        if (i >= 4) d.remove(i - 4, 4 + 4 + 9 + 4);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(d);
    }
    return caminho;
}

// Compares channel by channel, so one channel out of range is enough to refuse. Half-covered red
// over the picture's grey is about (158, 30, 35), 97 short in red, and fails at 60 as well as at
// 90: thinly antialiased edges do not count as ink.
bool parecido(const QColor& c, const QColor& alvo, int tolerancia = 60) {
    return std::abs(c.red() - alvo.red()) <= tolerancia && std::abs(c.green() - alvo.green()) <= tolerancia &&
           std::abs(c.blue() - alvo.blue()) <= tolerancia;
}

/// Whether a pixel within `raio` of `p` has about the colour `alvo`.
bool corPerto(const QImage& figura, const QPointF& p, const QColor& alvo, int raio = 1) {
    // A radius of 1 looks at the 3 x 3 block round the rounded point; 0 looks at that one pixel
    // alone.
    for (int dy = -raio; dy <= raio; ++dy)
        for (int dx = -raio; dx <= raio; ++dx) {
            const QPoint q(qRound(p.x()) + dx, qRound(p.y()) + dy);
            // The bounds come first because pixelColor needs a valid position. A point off the
            // image therefore answers "not painted".
            if (figura.rect().contains(q) && parecido(figura.pixelColor(q), alvo)) return true;
        }
    return false;
}

/// The box of the pixels of colour `alvo` inside `area`.
QRect tinta(const QImage& figura, const QRect& area, const QColor& alvo) {
    // A null rectangle united with another gives the other, so the first match starts the box.
    // With no match it stays null, which callers read as isValid() false or height 0.
    QRect r;
    // The area is clamped to the image, so callers may pass a rectangle that hangs over the edge.
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), figura.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), figura.width() - 1); ++x)
            if (parecido(figura.pixelColor(x, y), alvo, 90)) r = r.united(QRect(x, y, 1, 1));
    return r;
}

/// The ink height of `texto` drawn in the widget's font at `tamanho` pixels.
int alturaTinta(const QWidget* w, const QString& texto, int tamanho, bool negrito = false) {
    // Draws the text by itself and measures it with the same tinta and tolerance used on the
    // canvas, so antialiased rims are lost equally on both sides of a comparison.
    QImage figura(600, 200, QImage::Format_RGB32);
    figura.fill(Qt::black);
    QPainter p(&figura);
    QFont f = w->font();
    f.setPixelSize(tamanho);
    f.setBold(negrito);
    p.setFont(f);
    p.setPen(kVermelho);
    // The point is the baseline's start, not the top of the text; 150 rows above it leave room for
    // the largest size asked for here, 44.
    p.drawText(QPointF(10, 150), texto);
    p.end();
    return tinta(figura, figura.rect(), kVermelho).height();
}

// Leaving `global` at its default derives it from the local point. The default is recognised by a
// negative x, so an explicit global position must have x of 0 or more.
void mouse(QWidget* w, QEvent::Type tipo, const QPointF& local, Qt::MouseButton botao,
           Qt::MouseButtons botoes = Qt::NoButton, const QPointF& global = QPointF(-1, -1)) {
    QMouseEvent e(tipo, local, global.x() < 0 ? QPointF(w->mapToGlobal(local.toPoint())) : global, botao, botoes,
                  Qt::NoModifier);
    // sendEvent delivers at once, without the event queue: when it returns the handler has run and
    // the result can be checked.
    QApplication::sendEvent(w, &e);
}

/// A left drag in picture pixels: press, moves in steps, release.
void arrastar(Canvas* c, const QPointF& de, const QPointF& ate, int passos = 6) {
    // Points are given in picture pixels and mapped for each event, so the drawings can be
    // compared with the same numbers whatever the zoom or pan.
    mouse(c, QEvent::MouseButtonPress, c->imageToWidget(de), Qt::LeftButton, Qt::LeftButton);
    // The moves run from k = 1 to `passos`, so the last one lands exactly on `ate`: from x 300 to
    // 396 in six steps they stop at 316, 332 and so on up to 396. The moving button is none while
    // the held buttons still include the left one, as Qt reports a drag.
    for (int k = 1; k <= passos; ++k)
        mouse(c, QEvent::MouseMove, c->imageToWidget(de + (ate - de) * k / passos), Qt::NoButton, Qt::LeftButton);
    // The held buttons are those after the event, hence none on release.
    mouse(c, QEvent::MouseButtonRelease, c->imageToWidget(ate), Qt::LeftButton, Qt::NoButton);
}

void clicar(Canvas* c, const QPointF& p) {
    // With zero steps the move loop does not run: a press and a release on one point, with no
    // movement that could count as a drag.
    arrastar(c, p, p, 0);
}

// Turns the wheel at the widget's centre and tells whether the event was accepted. The angle is in
// eighths of a degree, so 120 is one notch of an ordinary wheel; the pixel delta is left empty.
bool girar(QWidget* w, const QPoint& angulo, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(centro, w->mapToGlobal(centro.toPoint()), QPoint(), angulo, Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

/// The findings view opened from the editor, its odontogram dock showing a
/// 1000 x 800 picture at 300 dpi with the region tree, at 100 %, drawn in
/// red.
struct Odontograma {
    // Held by value, so it lives as long as the fixture. The view and canvas pointers below are
    // borrowed from it and are not deleted here.
    EditorComVista comVista;
    ReportPivexView* vista = nullptr;
    Canvas* canvas = nullptr;
    QString figura, semResolucao;

    // A gtest fatal assertion cannot stop the test from inside a constructor, so a failed step
    // just returns with `canvas` still null. Each test using this fixture must therefore assert
    // the canvas before touching it.
    Odontograma() {
        vista = abrirVista(comVista.e, QSize(1500, 1000));
        if (!vista) return;
        canvas = vista->findChild<Canvas*>(QStringLiteral("pivexAnnotationCanvas"));
        if (!canvas) return;
        // 300 dpi is 300 / 0.0254 = 11811 dots per metre.
        figura = gravarFiguraGrande(comVista.e.paciente, "odonto300.png", 11811);
        semResolucao = gravarFiguraGrande(comVista.e.paciente, "odonto.png", 0);
        canvas->setRegions(arvoreTeste());
        // The second path is the annotation file; the deletion test finds its name in the save
        // message.
        canvas->loadImage(figura, comVista.e.paciente + QStringLiteral("/1adulto.pt"));
        // 100 % means the picture fitted to the canvas, not one widget pixel per picture pixel,
        // which is why the tests go through imageToWidget and do not compute positions themselves.
        canvas->setZoom(100);
        canvas->setColor(kVermelho);
        canvas->setThickness(6);
        canvas->setFocus();
        // Lets the event loop run so that pending layout and focus events are handled before any
        // coordinate is mapped; a later resize would shift the picture under the probes.
        QTest::qWait(50);
    }
    // Renders the widget anew on each call, so every check sees the present state without waiting
    // for a screen repaint.
    QImage tela() const { return canvas->grab().toImage(); }
    bool vermelhoEm(const QPointF& pontoImagem) const {
        return corPerto(tela(), canvas->imageToWidget(pontoImagem), kVermelho);
    }
};

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings");
    // mkpath also succeeds when the folder is already there, so tests may call this in any order.
    QDir().mkpath(pasta);
    return pasta;
}

}  // namespace

TEST(DesenhoOdontograma, AClickWithEachToolMakesItsDefaultShapeAndShowsIt) {
    struct Caso {
        const char* nome;
        // The tool number and the kind number of the drawing it makes are separate series: tool 12
        // makes kind 16 and tool 9 makes kind 11.
        int ferramenta;
        int tipo;  // 0: nothing left
        QPointF a, b;
        bool dobra;
    };
    // What a click at (100, 100) should leave. Arrows put their head on the click and their tail
    // 30 below, the line runs 40 to the right, and the cross reaches 20 to each side. A
    // measurement of no length is dropped.
    const Caso casos[] = {
        {"arrow", 4, 4, {100, 130}, {100, 100}, false},
        {"three-point arrow", 12, 16, {100, 130}, {100, 100}, true},
        {"line", 2, 2, {100, 100}, {140, 100}, false},
        {"cross", 9, 11, {80, 80}, {120, 120}, false},
        {"measure", 3, 0, {}, {}, false},
        {"pencil dot", 1, 1, {100, 100}, {100, 100}, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Odontograma o;
        ASSERT_TRUE(o.canvas);
        // No tooth outlined over the shape.
        o.canvas->setRegions({});
        o.canvas->setTool(k.ferramenta);
        // The spies are made after the setup calls, so only signals caused by the click are
        // counted.
        QSignalSpy mudou(o.canvas, &Canvas::changed), feito(o.canvas, &Canvas::drawingCommitted);
        clicar(o.canvas, {100, 100});
        EXPECT_GE(mudou.count(), 1);
        // A measurement that comes to nothing still emits `changed`, but it must not be committed,
        // stay selected or leave paint behind.
        if (k.tipo == 0) {
            EXPECT_TRUE(o.canvas->drawings().isEmpty());
            EXPECT_EQ(feito.count(), 0);
            EXPECT_EQ(o.canvas->selectedIndex(), -1);
            EXPECT_FALSE(o.vermelhoEm({100, 100}));
            continue;
        }
        ASSERT_EQ(o.canvas->drawings().size(), 1);
        EXPECT_EQ(feito.count(), 1);
        const CDesenho& d = *o.canvas->drawings()[0];
        EXPECT_EQ(d.tipo, k.tipo);
        EXPECT_DOUBLE_EQ(d.x, k.a.x());
        EXPECT_DOUBLE_EQ(d.y, k.a.y());
        EXPECT_DOUBLE_EQ(d.x2, k.b.x());
        EXPECT_DOUBLE_EQ(d.y2, k.b.y());
        if (k.dobra) {
            // The bend is a child placed halfway along the shaft: between (100, 130) and (100,
            // 100) that is (100, 115).
            ASSERT_EQ(d.filhos.size(), 1u);
            EXPECT_DOUBLE_EQ(d.filhos[0].x, 100);
            EXPECT_DOUBLE_EQ(d.filhos[0].y, 115);
        }
        if (k.tipo == 1) {
            // A dot is stored as one child segment whose start and end are the same point.
            ASSERT_EQ(d.filhos.size(), 1u);
            EXPECT_EQ(QPointF(d.filhos[0].x, d.filhos[0].y), QPointF(d.filhos[0].x2, d.filhos[0].y2));
        }
        // Painted about its corners (the handles may cover a short shaft).
        const QImage tela = o.tela();
        // The smallest whole-pixel rectangle holding the shape's corners:
        // rounding them instead moves the area a pixel off the paint.
        const QRect area = QRectF(o.canvas->imageToWidget(k.a), o.canvas->imageToWidget(k.b))
                               .normalized()
                               .toAlignedRect()
                               .adjusted(-8, -8, 8, 8);
        // This must be checked on its own, because the next check also passes when there is no red
        // at all: a null box united with the area is the area.
        EXPECT_TRUE(tinta(tela, area, kVermelho).isValid());
        // Uniting the box of all red on the canvas with the area leaves the area unchanged only
        // when no red lies outside it.
        EXPECT_FALSE(tinta(tela, tela.rect(), kVermelho).united(area) != area);
    }
}

TEST(DesenhoOdontograma, AMeasurementReadsMillimetresFromThePicturesOwnResolution) {
    struct Caso {
        bool comResolucao;
        const char* texto;
    };
    // The drag is 96 pixels long. At 300 dpi that is 96 / 300 x 25.4 = 8.128, shown as 8.1.
    // Without a resolution the expected 25.4 amounts to counting 96 pixels to the inch.
    for (const Caso& k : {Caso{true, "8.1"}, Caso{false, "25.4"}}) {
        SCOPED_TRACE(k.texto);
        Odontograma o;
        ASSERT_TRUE(o.canvas);
        if (!k.comResolucao) {
            // Replaces the picture loaded by the fixture. This has to come before the drag, since
            // the label is worked out from the picture being measured.
            ASSERT_TRUE(o.canvas->loadImage(o.semResolucao, QString()));
        }
        o.canvas->setTool(3);
        QSignalSpy feito(o.canvas, &Canvas::drawingCommitted);
        arrastar(o.canvas, {300, 400}, {396, 400});
        ASSERT_EQ(o.canvas->drawings().size(), 1);
        EXPECT_EQ(o.canvas->drawings()[0]->texto, QLatin1String(k.texto));
        EXPECT_EQ(feito.count(), 1);
        // The label above the line's middle, its ticks at both ends.
        const QImage tela = o.tela();
        const QPointF meio = o.canvas->imageToWidget({348, 400});
        // The box begins 40 rows above the line and ends 8 above it, so the line's own stroke
        // cannot pass for the label.
        EXPECT_TRUE(tinta(tela, QRect(meio.toPoint() + QPoint(6, -40), QSize(60, 33)), kVermelho).isValid());
        const QPointF ponta = o.canvas->imageToWidget({300, 400});
        EXPECT_TRUE(corPerto(tela, ponta + QPointF(0, -5), kVermelho));
        EXPECT_TRUE(corPerto(tela, ponta + QPointF(0, 5), kVermelho));
        // Bounds the tick from outside: with the radius of 1 this looks 9 to 11 pixels above the
        // end and must find nothing.
        EXPECT_FALSE(corPerto(tela, ponta + QPointF(0, -10), kVermelho));
    }
}

TEST(DesenhoOdontograma, TheLineToolGrabsADrawingUnderThePressWhileThePencilDrawsOnTop) {
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    o.canvas->setTool(5);
    arrastar(o.canvas, {400, 300}, {500, 380});
    ASSERT_EQ(o.canvas->drawings().size(), 1);
    // The line tool: pressed on the frame, the frame moves by the drag.
    o.canvas->setTool(2);
    // The press falls on the frame's top edge. The count staying at 1 shows that the tool moved
    // the frame instead of starting a line.
    arrastar(o.canvas, {450, 300}, {480, 320});
    ASSERT_EQ(o.canvas->drawings().size(), 1);
    // The list holds pointers, so this reference to the frame stays good when the pencil stroke is
    // appended below.
    const CDesenho& q = *o.canvas->drawings()[0];
    // The drag is (+30, +20), so both corners shift by that and the size stays 100 x 80. Qt
    // compares these floating-point rectangles with a small tolerance, so rounding in the mapping
    // does no harm.
    EXPECT_EQ(QRectF(QPointF(q.x, q.y), QPointF(q.x2, q.y2)), QRectF(QPointF(430, 320), QPointF(530, 400)));
    // The middle of the moved frame's right edge, then the middle of where its left edge used to
    // be.
    EXPECT_TRUE(o.vermelhoEm({530, 360}));
    EXPECT_FALSE(o.vermelhoEm({400, 340}));
    // The pencil: a new stroke over it.
    o.canvas->setTool(1);
    // Starts on the moved frame's top edge, the same kind of place where the line tool took hold
    // of it.
    arrastar(o.canvas, {450, 320}, {470, 360});
    ASSERT_EQ(o.canvas->drawings().size(), 2);
    EXPECT_EQ(o.canvas->drawings()[1]->tipo, 1);
    EXPECT_GE(o.canvas->drawings()[1]->filhos.size(), 2u);
    EXPECT_EQ(QPointF(q.x, q.y), QPointF(430, 320));
}

TEST(DesenhoOdontograma, AnArrowHeadDraggedOntoTooth21MovesItsFindingThere) {
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    // The description is set before the drawing is made, so that the arrow belongs to finding CX
    // and annotationCreated is sent for it.
    o.canvas->setDescription(QStringLiteral("CX"), QStringLiteral("Carie"), kVermelho);
    o.canvas->setTool(4);
    QSignalSpy criada(o.canvas, &Canvas::annotationCreated);
    clicar(o.canvas, {60, 80});
    ASSERT_EQ(o.canvas->drawings().size(), 1);
    CDesenho* seta = o.canvas->drawings()[0];
    // The click puts the head at (60, 80) and the tail at (60, 110); the drawing takes its region
    // from there.
    EXPECT_EQ(o.canvas->drawingRegionRef(seta), QStringLiteral("D11"));
    ASSERT_EQ(criada.count(), 1);

    // One list is shared by the three handlers because separate spies would give counts but not
    // the order between signals. They are connected after the first click, so its own signals are
    // not in the list.
    QList<QString> ordem;
    QObject::connect(o.canvas, &Canvas::annotationRelocated,
                     [&](const QString& r) { ordem << QStringLiteral("moved ") + r; });
    QObject::connect(o.canvas, &Canvas::drawingCommitted, [&] { ordem << QStringLiteral("committed"); });
    QObject::connect(o.canvas, &Canvas::annotationCreated,
                     [&](const QString& r, const QString&, const QColor&) { ordem << QStringLiteral("created ") + r; });
    o.canvas->setTool(0);
    // Grabs the arrow by its head: only x2 and y2 follow the mouse while the tail stays where it
    // was.
    arrastar(o.canvas, {60, 80}, {220, 80});
    EXPECT_EQ(QPointF(seta->x2, seta->y2), QPointF(220, 80));
    EXPECT_EQ(QPointF(seta->x, seta->y), QPointF(60, 110));
    EXPECT_EQ(o.canvas->drawingRegionRef(seta), QStringLiteral("D21"));
    EXPECT_EQ(o.canvas->drawingRegionLabel(seta), QStringLiteral("Dente 21"));
    // The order is part of the contract: the old finding is reported moved before the commit, and
    // the annotation is announced in its new place last.
    EXPECT_EQ(ordem,
              (QList<QString>{QStringLiteral("moved CX"), QStringLiteral("committed"), QStringLiteral("created CX")}));
    // The middle of the new shaft, between (60, 110) and (220, 80).
    EXPECT_TRUE(o.vermelhoEm({140, 95}));
    ASSERT_TRUE(o.canvas->grab().toImage().save(pastaTelas() + QStringLiteral("/odontogram-arrow-moved-to-21.png")));
}

TEST(DesenhoOdontograma, TheWheelZoomsAboutTheCentreAndWithCtrlPans) {
    struct Caso {
        int zoom;
        QPoint angulo;
        Qt::KeyboardModifiers mods;
        int zoomDepois;
        double panY;
    };
    // The step depends on the zoom: 10 at 100 %, 5 at 40 %. 2000 and 5 are the limits and hold. A
    // sideways notch, with y 0, steps down to 90. With Ctrl the zoom stays and a notch of 120 pans
    // by 60.
    const Caso casos[] = {
        {100, {0, 120}, Qt::NoModifier, 110, 0},   {40, {0, 120}, Qt::NoModifier, 45, 0},
        {2000, {0, 120}, Qt::NoModifier, 2000, 0}, {5, {0, -120}, Qt::NoModifier, 5, 0},
        {100, {120, 0}, Qt::NoModifier, 90, 0},    {100, {0, 120}, Qt::ControlModifier, 100, 60},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.zoom);
        // A new window for each case, so that pan and zoom left by one do not reach the next.
        Odontograma o;
        ASSERT_TRUE(o.canvas);
        o.canvas->setZoom(k.zoom);
        const QPointF centro(o.canvas->width() / 2.0, o.canvas->height() / 2.0);
        // The picture point under the centre is noted before the turn; zooming must leave it
        // there.
        const QPointF antes = o.canvas->widgetToImage(centro);
        EXPECT_TRUE(girar(o.canvas, k.angulo, k.mods));
        EXPECT_EQ(o.canvas->zoomPercent(), k.zoomDepois);
        EXPECT_NEAR(o.canvas->pan().y(), k.panY, 1e-9);
        // The Ctrl case is left out, since a pan moves the picture under the centre on purpose.
        if (k.panY == 0) {
            const QPointF depois = o.canvas->widgetToImage(centro);
            EXPECT_NEAR(depois.x(), antes.x(), 0.01);
            EXPECT_NEAR(depois.y(), antes.y(), 0.01);
        }
    }
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    // A turn of 3 is too small for a step: the event is not accepted and the zoom stays.
    EXPECT_FALSE(girar(o.canvas, {0, 3}));
    EXPECT_EQ(o.canvas->zoomPercent(), 100);
}

TEST(DesenhoOdontograma, ARightDragPansExactlyTheMousesMovement) {
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    o.canvas->setZoom(300);
    const QPointF inicio(200, 200);
    const QPointF antes = o.canvas->imageToWidget({500, 400});
    // Global positions are given explicitly and move by the same amounts as the local ones, so the
    // expected pan does not depend on where the window stands or on rounding.
    mouse(o.canvas, QEvent::MouseButtonPress, inicio, Qt::RightButton, Qt::RightButton, QPointF(1000, 500));
    EXPECT_EQ(o.canvas->cursor().shape(), Qt::ClosedHandCursor);
    mouse(o.canvas, QEvent::MouseMove, inicio + QPointF(20, 10), Qt::NoButton, Qt::RightButton, QPointF(1020, 510));
    // The pan must follow from the starting point, not add up the offsets of the moves: offsets of
    // (20, 10) and then (-17, 33) end at (-17, 33), not at (3, 43).
    mouse(o.canvas, QEvent::MouseMove, inicio + QPointF(-17, 33), Qt::NoButton, Qt::RightButton, QPointF(983, 533));
    mouse(o.canvas, QEvent::MouseButtonRelease, inicio + QPointF(-17, 33), Qt::RightButton, Qt::NoButton,
          QPointF(983, 533));
    EXPECT_EQ(o.canvas->pan(), QPointF(-17, 33));
    // Pan is in widget pixels: even at 300 % a picture point shifts by exactly the mouse's
    // movement.
    EXPECT_EQ(o.canvas->imageToWidget({500, 400}), antes + QPointF(-17, 33));
    EXPECT_NE(o.canvas->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_TRUE(o.canvas->drawings().isEmpty());
}

TEST(DesenhoOdontograma, ACurveIsBuiltPointByPointAndFinishedEachWay) {
    enum Fim { DuploClique, Escape, OutraFerramenta, OutroDesenho };
    for (Fim fim : {DuploClique, Escape, OutraFerramenta, OutroDesenho}) {
        SCOPED_TRACE(fim);
        Odontograma o;
        ASSERT_TRUE(o.canvas);
        o.canvas->setTool(5);
        // A frame away from the curve, at index 0, which the last way of finishing takes hold of.
        // It is drawn before the spy exists, so its commit is not counted.
        arrastar(o.canvas, {700, 500}, {800, 600});
        o.canvas->setTool(11);
        QSignalSpy feito(o.canvas, &Canvas::drawingCommitted);
        for (const QPointF& p : {QPointF(400, 300), QPointF(500, 350), QPointF(600, 300)}) clicar(o.canvas, p);
        ASSERT_EQ(o.canvas->drawings().size(), 2);
        const CDesenho* curva = o.canvas->drawings()[1];
        ASSERT_EQ(curva->filhos.size(), 3u);
        // The curve's own end is kept equal to its last point.
        EXPECT_EQ(QPointF(curva->x2, curva->y2), QPointF(600, 300));
        // Points alone commit nothing; the curve stays open until one of the ways below ends it.
        EXPECT_EQ(feito.count(), 0);
        // The rubber segment follows the mouse, without a button.
        mouse(o.canvas, QEvent::MouseMove, o.canvas->imageToWidget({600, 500}), Qt::NoButton, Qt::NoButton);
        // Halfway checks on the segment from the last point (600, 300): this probe lies on the way
        // to (600, 500), and (640, 260) further down lies on the way to (650, 250). The old
        // segment has to vanish in between.
        EXPECT_TRUE(o.vermelhoEm({600, 480}));
        mouse(o.canvas, QEvent::MouseMove, o.canvas->imageToWidget({650, 250}), Qt::NoButton, Qt::NoButton);
        EXPECT_FALSE(o.vermelhoEm({600, 480}));
        EXPECT_TRUE(o.vermelhoEm({640, 260}));
        // One of its points dragged.
        arrastar(o.canvas, {500, 350}, {500, 420});
        // A press on an existing point moves that point instead of adding a fourth, even while the
        // curve is still being built.
        EXPECT_EQ(QPointF(curva->filhos[1].x, curva->filhos[1].y), QPointF(500, 420));
        ASSERT_EQ(curva->filhos.size(), 3u);
        ASSERT_TRUE(o.canvas->grab().toImage().save(pastaTelas() + QStringLiteral("/odontogram-curve.png")));
        switch (fim) {
            case DuploClique:
                // Sent with no press before it. The double click must end the curve without adding
                // a point where it lands, which the count of 3 at the end checks.
                mouse(o.canvas, QEvent::MouseButtonDblClick, o.canvas->imageToWidget({650, 250}), Qt::LeftButton,
                      Qt::LeftButton);
                break;
            case Escape: QTest::keyClick(o.canvas, Qt::Key_Escape); break;
            case OutraFerramenta: o.canvas->setTool(2); break;
            case OutroDesenho:
                // Pressed on the frame's top edge and moved by (10, 10): the frame's x goes from
                // 700 to 710 and it becomes the selected drawing.
                arrastar(o.canvas, {750, 500}, {760, 510});
                EXPECT_EQ(o.canvas->selectedIndex(), 0);
                EXPECT_EQ(o.canvas->drawings()[0]->x, 710);
                break;
        }
        // Exactly one commit for each way of finishing, also for the last, where the same gesture
        // moves the frame.
        EXPECT_EQ(feito.count(), 1);
        EXPECT_EQ(o.canvas->currentDrawing(), nullptr);
        EXPECT_EQ(curva->filhos.size(), 3u);
    }
}

TEST(DesenhoOdontograma, DeleteTakesACurvePointByPointThenTheCurveAndEscapeWithoutOneReachesTheParent) {
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    o.canvas->setDescription(QStringLiteral("CV"), QStringLiteral("Curva"), kVermelho);
    o.canvas->setTool(11);
    for (const QPointF& p : {QPointF(400, 300), QPointF(500, 350), QPointF(600, 300)}) clicar(o.canvas, p);
    // Ends the curve but leaves it selected, which Delete needs in order to act on it.
    QTest::keyClick(o.canvas, Qt::Key_Escape);
    ASSERT_EQ(o.canvas->drawings().size(), 1);
    // Good only while the curve exists: after the third Delete the test must not read through it,
    // and looks at the list instead.
    const CDesenho* curva = o.canvas->drawings()[0];
    ASSERT_EQ(o.canvas->selectedIndex(), 0);
    QSignalSpy removida(o.canvas, &Canvas::annotationRemoved);
    QSignalSpy status(o.canvas, &Canvas::statusMessage);
    // Through the view's own key routing, the focus in the canvas (the view
    // sends Delete to the odontogram by the focus widget, which another
    // program taking the activation clears).
    ASSERT_TRUE(pressionarNoFoco(o.canvas, Qt::Key_Delete));
    ASSERT_EQ(curva->filhos.size(), 2u);
    // With the last point gone, the end falls back to the one before it.
    EXPECT_EQ(QPointF(curva->x2, curva->y2), QPointF(500, 350));
    // (590, 305) lies on the segment that went, between (500, 350) and (600, 300).
    EXPECT_FALSE(o.vermelhoEm({590, 305}));
    ASSERT_TRUE(pressionarNoFoco(o.canvas, Qt::Key_Delete));
    ASSERT_EQ(o.canvas->drawings().size(), 1);
    // One point left still counts as a drawing; the finding is reported removed only when the
    // curve itself goes.
    EXPECT_EQ(curva->filhos.size(), 1u);
    EXPECT_TRUE(removida.isEmpty());
    ASSERT_TRUE(pressionarNoFoco(o.canvas, Qt::Key_Delete));
    EXPECT_TRUE(o.canvas->drawings().isEmpty());
    EXPECT_EQ(o.canvas->selectedIndex(), -1);
    ASSERT_EQ(removida.count(), 1);
    EXPECT_EQ(removida[0][0].toString(), QStringLiteral("CV"));
    // The deletion says so; the view then saves, since the finding's last
    // drawing went.
    ASSERT_GE(status.size(), 2);
    EXPECT_EQ(status[status.size() - 2][0].toString(), QStringLiteral("Desenho removido de odonto300.png"));
    EXPECT_EQ(status.last()[0].toString(), QStringLiteral("Anotacoes salvas: 1adulto.pt"));

    // Escape with no curve: the parent sees it.
    struct Vigia : QObject {
        int escapes = 0;
        // Returns false so that the parent still handles the event; the filter only counts.
        // Testing for KeyPress makes a key click, which is a press and a release, count once.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++escapes;
            return false;
        }
    } vigia;
    ASSERT_TRUE(o.canvas->parentWidget());
    o.canvas->parentWidget()->installEventFilter(&vigia);
    // Qt passes a key event on to the parent widget only when the child ignores it, so one count
    // shows that the canvas did not swallow the key.
    QTest::keyClick(o.canvas, Qt::Key_Escape);
    EXPECT_EQ(vigia.escapes, 1);
}

TEST(DesenhoOdontograma, TheTextDialogIsAskedPrefilledAndACancelKeepsTheText) {
    struct Caso {
        bool aceito;
        const char* resposta;
        const char* texto;
    };
    // An accepted empty answer and a cancel are different: the first clears the text, the second
    // keeps the proposed "IID+" and ignores the answer given.
    for (const Caso& k : {Caso{true, "Lesao", "Lesao"}, Caso{true, "", ""}, Caso{false, "x", "IID+"}}) {
        SCOPED_TRACE(k.texto);
        Odontograma o;
        ASSERT_TRUE(o.canvas);
        // The answer must be in place before the drag, because the dialog is asked while the
        // gesture is being handled.
        o.comVista.e.roteiro.roteiro.responderTexto(k.aceito, QLatin1String(k.resposta));
        o.canvas->setTool(7);
        o.canvas->setFontSize(30);
        arrastar(o.canvas, {400, 300}, {700, 400});
        ASSERT_EQ(o.comVista.e.roteiro.roteiro.textosPedidos.size(), 1);
        const auto& pedido = o.comVista.e.roteiro.roteiro.textosPedidos[0];
        EXPECT_EQ(pedido.titulo, textoIdioma(QStringLiteral("Texto"), QStringLiteral("Text")));
        EXPECT_EQ(pedido.rotulo, textoIdioma(QStringLiteral("Conteudo:"), QStringLiteral("Content:")));
        EXPECT_EQ(pedido.proposto, QStringLiteral("IID+"));
        EXPECT_EQ(pedido.pai, o.canvas);
        EXPECT_FALSE(pedido.senha);
        ASSERT_EQ(o.canvas->drawings().size(), 1);
        EXPECT_EQ(o.canvas->drawings()[0]->texto, QLatin1String(k.texto));
        const QRect area = QRectF(o.canvas->imageToWidget({400, 300}), o.canvas->imageToWidget({700, 400})).toRect();
        // An empty text stays in the list but paints no red in its box; the other two cases must
        // paint some.
        EXPECT_EQ(tinta(o.tela(), area, kVermelho).isValid(), QByteArray(k.texto).size() > 0);
    }
}

TEST(DesenhoOdontograma, EachToolUsedOnceOnTheOdontogram) {
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    o.comVista.e.roteiro.roteiro.responderTexto(true, QStringLiteral("Nota"));
    struct Gesto {
        int ferramenta;
        QPointF de, ate;
    };
    // The gestures are kept apart so that no press lands on an earlier drawing, which a tool such
    // as the line would move instead of drawing. Tools 8 and 9 are given a single point.
    const Gesto gestos[] = {{1, {420, 420}, {480, 470}},  {2, {520, 420}, {600, 440}}, {3, {620, 420}, {716, 420}},
                            {4, {760, 470}, {800, 420}},  {5, {420, 520}, {480, 580}}, {6, {520, 520}, {580, 580}},
                            {7, {620, 520}, {760, 580}},  {8, {800, 550}, {800, 550}}, {9, {450, 660}, {450, 660}},
                            {10, {540, 640}, {580, 680}}, {12, {760, 700}, {700, 640}}};
    for (const Gesto& g : gestos) {
        o.canvas->setTool(g.ferramenta);
        arrastar(o.canvas, g.de, g.ate);
    }
    o.canvas->setTool(11);
    for (const QPointF& p : {QPointF(620, 650), QPointF(650, 700), QPointF(680, 650)}) clicar(o.canvas, p);
    // Changing the tool ends the open curve, so it is complete for the checks and the screenshot.
    o.canvas->setTool(0);
    ASSERT_EQ(o.canvas->drawings().size(), 12);
    // Kinds in the order drawn: tools 1 to 10, then 12, then 11 for the curve. From tool 8 on the
    // numbers part: 8 makes 9, 9 makes 11, 10 makes 8, 12 makes 16 and 11 makes 12.
    const int tipos[] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 8, 16, 12};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(o.canvas->drawings()[i]->tipo, tipos[i]) << i;
    // From x 620 to 716 is 96 pixels again, at 300 dpi.
    EXPECT_EQ(o.canvas->drawings()[2]->texto, QStringLiteral("8.1"));
    EXPECT_EQ(o.canvas->drawings()[6]->texto, QStringLiteral("Nota"));
    // The line's end, the middle of the frame's left edge, the arrow's tip and the leftmost point
    // of the circle.
    for (const QPointF& p : {QPointF(600, 440), QPointF(420, 550), QPointF(800, 420), QPointF(520, 550)})
        EXPECT_TRUE(o.vermelhoEm(p)) << p.x() << "," << p.y();
    ASSERT_TRUE(
        o.comVista.e.janela->grab().toImage().save(pastaTelas() + QStringLiteral("/odontogram-every-tool.png")));
}

// Painting on the canvas alone: 500 x 400 showing 1000 x 800, so that the
// zooms 100, 200 and 400 give exactly 0.5, 1 and 2 widget pixels per
// picture pixel.

namespace {

struct Pintura {
    // Members are built in this order and destroyed in reverse: the application must exist before
    // any widget, the folder before the picture written into it, and the canvas goes before both.
    QCoreApplication* app = aplicacao();
    QTemporaryDir tmp;
    QString figura = gravarFiguraGrande(tmp.path(), "odonto.png", 11811);
    std::unique_ptr<Canvas> c = std::make_unique<Canvas>();
    bool pronto = false;
    Pintura() {
        // resize cannot go below the minimum size, and the scales in these tests hold only at
        // exactly 500 x 400.
        c->setMinimumSize(100, 100);
        c->resize(500, 400);
        c->show();
        pronto = QTest::qWaitForWindowExposed(c.get());
    }
    bool carregar(int zoom) {
        if (!pronto || !c->loadImage(figura, QString())) return false;
        c->setZoom(zoom);
        return true;
    }
    // Takes over the objects passed in: they are deleted after being handed to the canvas, so
    // callers must not use their pointers after this call. The painting that follows relies on the
    // canvas keeping copies.
    void desenhos(std::initializer_list<CDesenho*> lista) {
        QList<CDesenho*> l;
        for (CDesenho* d : lista) l << d;
        c->setDrawings(l);
        qDeleteAll(l);
    }
    QImage tela() const { return c->grab().toImage(); }
};

CDesenho* vermelho(int tipo, double x, double y, double x2, double y2) {
    CDesenho* d = novoObjeto(tipo, x, y, x2, y2);
    // The colour is stored as a signed 32-bit ARGB value, so opaque red, 0xFFFF0000, becomes
    // -65536.
    d->cor = static_cast<std::int32_t>(kVermelho.rgba());
    d->espessura = 2;
    return d;
}

}  // namespace

TEST(PinturaOdontograma, WithNoPictureOnlyThePlaceholderShows) {
    Pintura t;
    // No picture has been loaded at this point; the drawings are there, and still none of them may
    // be painted.
    t.desenhos({vermelho(2, 0, 0, 400, 300), vermelho(5, 10, 10, 200, 200)});
    const QImage tela = t.tela();
    bool texto = false;
    for (int y = 0; y < tela.height(); ++y)
        for (int x = 0; x < tela.width(); ++x) {
            const QColor c = tela.pixelColor(x, y);
            ASSERT_FALSE(parecido(c, kVermelho, 100)) << x << "," << y;
            // The narrow tolerance asks for at least one pixel fully covered by the placeholder's
            // text colour.
            texto = texto || parecido(c, QColor(150, 160, 165), 10);
        }
    EXPECT_TRUE(texto);
}

TEST(PinturaOdontograma, LabelsAndTextsTakeTheirPixelSizeFromTheScale) {
    struct Caso {
        int zoom;
        int tipo;
        float tamanho;
        int pixels;
    };
    // s = 0.5: the measurement label's 7 is raised to 10; a text of 22 at
    // s = 2 is drawn at 44, at s = 1 at 22.
    for (const Caso& k : {Caso{100, 3, 22, 10}, Caso{400, 3, 22, 28}, Caso{400, 7, 22, 44}, Caso{200, 7, 22, 22}}) {
        // Zoom and kind in one number, 4003 or 4007 for example, since neither alone tells the
        // cases apart.
        SCOPED_TRACE(k.zoom * 10 + k.tipo);
        Pintura t;
        ASSERT_TRUE(t.carregar(k.zoom));
        t.c->setPan({0, 0});
        // Everything is placed round the picture point under the canvas centre, so that it is in
        // view at each zoom.
        const QPointF centro = t.c->widgetToImage({250, 200});
        CDesenho* d = k.tipo == 3 ? vermelho(3, centro.x() - 60, centro.y() + 40, centro.x() - 20, centro.y() + 40)
                                  : vermelho(7, centro.x() - 60, centro.y() - 60, centro.x() + 60, centro.y() + 60);
        d->texto = QStringLiteral("8");
        d->tamanhoFonte = k.tamanho;
        // With no font name of its own the text is expected in the widget's font, the one
        // alturaTinta measures with.
        d->fonte.clear();
        t.desenhos({d});
        const QImage tela = t.tela();
        const QPointF a = t.c->imageToWidget({centro.x() - 60, k.tipo == 3 ? centro.y() + 40 : centro.y() - 60});
        const QPointF b = t.c->imageToWidget({centro.x() - 20, centro.y() + 40});
        // For the measurement, a box right of the line's middle that ends 8 rows above it, so the
        // stroke is left out; for the text, one starting 3 pixels inside the corner.
        const QRect area = k.tipo == 3 ? QRect(QPoint(int((a.x() + b.x()) / 2) + 5, int(a.y()) - 80), QSize(80, 73))
                                       : QRect(a.toPoint() + QPoint(3, 3), QSize(200, 120));
        // Within one pixel: the label stands at a fractional position.
        EXPECT_NEAR(tinta(tela, area, kVermelho).height(), alturaTinta(t.c.get(), QStringLiteral("8"), k.pixels), 1);
    }
}

TEST(PinturaOdontograma, StampsDrawAtTheirSizeTimesTheScaleAndFallBackToTheirText) {
    for (int zoom : {100, 200, 400}) {
        SCOPED_TRACE(zoom);
        Pintura t;
        ASSERT_TRUE(t.carregar(zoom));
        const QString pasta = t.tmp.filePath(QStringLiteral("carimbos"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        QImage carimbo(40, 20, QImage::Format_ARGB32);
        carimbo.fill(QColor(0, 255, 0));
        ASSERT_TRUE(carimbo.save(pasta + QStringLiteral("/C1.png")));
        t.c->setStampFolder(pasta);
        const QPointF p = t.c->widgetToImage({250, 200});
        CDesenho* r = vermelho(9, p.x(), p.y(), p.x(), p.y());
        // The tag is the file's name in the stamp folder without ".png".
        r->tag = QStringLiteral("C1");
        r->texto = QStringLiteral("M");
        t.desenhos({r});
        // At zoom 200 the scale is 1, so the 40 x 20 stamp should measure 20 x 10, 40 x 20 and 80
        // x 40 in turn.
        const double s = zoom / 200.0;
        const QRect verde = tinta(t.tela(), t.c->rect(), QColor(0, 255, 0));
        EXPECT_NEAR(verde.width(), 40 * s, 1.5);
        EXPECT_NEAR(verde.height(), 20 * s, 1.5);
        EXPECT_NEAR(verde.center().x(), 250, 1.5);
        EXPECT_NEAR(verde.center().y(), 200, 1.5);

        // Replaced on disk: the new picture at the next repaint.
        QTest::qWait(1100);
        carimbo.fill(QColor(0, 0, 255));
        ASSERT_TRUE(carimbo.save(pasta + QStringLiteral("/C1.png")));
        EXPECT_TRUE(tinta(t.tela(), t.c->rect(), QColor(0, 0, 255)).isValid());
        EXPECT_FALSE(tinta(t.tela(), t.c->rect(), QColor(0, 255, 0)).isValid());

        // Missing, outside the folder, or refused by its header: the text,
        // centred on the point.
        QFile falso(pasta + QStringLiteral("/C3.png"));
        ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
        falso.write("not a picture");
        falso.close();
        // A real picture one level above the stamp folder: "../x" names a file that exists and can
        // be read, so only its place outside the folder can rule it out.
        ASSERT_TRUE(carimbo.save(t.tmp.filePath(QStringLiteral("x.png"))));
        for (const char* tag : {"C2", "../x", "C3"}) {
            SCOPED_TRACE(tag);
            CDesenho* m = vermelho(9, p.x(), p.y(), p.x(), p.y());
            m->tag = QLatin1String(tag);
            m->texto = QStringLiteral("MM");
            t.desenhos({m});
            const QImage tela = t.tela();
            // The stamp was last saved blue, so any blue here would mean that a picture was drawn
            // instead of the text.
            EXPECT_FALSE(tinta(tela, tela.rect(), QColor(0, 0, 255)).isValid());
            const QRect texto = tinta(tela, tela.rect(), kVermelho);
            ASSERT_TRUE(texto.isValid());
            EXPECT_NEAR(texto.center().x(), 250, 3);
            // The fallback text scales from 22 and is cut to whole pixels: 11, 22 and 44 at the
            // three zooms. The floor of 6 is not reached here.
            EXPECT_EQ(texto.height(), alturaTinta(t.c.get(), QStringLiteral("MM"), std::max(int(22 * s), 6)));
        }
    }
}

TEST(PinturaOdontograma, ShapesCurvesMasksHandlesAndTheRegionHighlight) {
    Pintura t;
    ASSERT_TRUE(t.carregar(200));  // s = 1, the picture's (250, 200) at the widget's (0, 0)
    const auto w = [&](double x, double y) { return t.c->imageToWidget({x, y}); };
    // A curve of two points is a straight segment.
    CDesenho* curva = vermelho(12, 300, 250, 400, 300);
    CDesenho n;
    n.x = n.x2 = 300;
    n.y = n.y2 = 250;
    // push_back copies the node, so it can be refilled for the second point.
    curva->filhos.push_back(n);
    n.x = n.x2 = 400;
    n.y = n.y2 = 300;
    curva->filhos.push_back(n);
    // An arrow to the right: its head lines at +-30 degrees.
    CDesenho* seta = vermelho(4, 300, 400, 400, 400);
    // A measurement: its ticks reach 6 to either side.
    CDesenho* medida = vermelho(3, 500, 300, 600, 300);
    // Two points of one mask at Y 10.4 and 10.6 (rows 10 and 11).
    CDesenho* p1 = vermelho(1, 300, 210.4, 300, 210.4);
    CDesenho* p2 = vermelho(1, 400, 210.6, 400, 210.6);
    // Sharing one group name is what makes the two points parts of the same mask.
    p1->grupoVisivel = p2->grupoVisivel = QStringLiteral("M1");
    t.desenhos({curva, seta, medida, p1, p2});
    QImage tela = t.tela();
    // (350, 275) is the middle of the straight segment; 10 pixels lower nothing may show, so the
    // curve does not sag.
    EXPECT_TRUE(corPerto(tela, w(350, 275), kVermelho));
    EXPECT_FALSE(corPerto(tela, w(350, 285), kVermelho, 2));
    const QPointF ponta = w(400, 400);
    // Ten pixels back from the tip along a line at 30 degrees is about 8.7 to the left and 5 up or
    // down.
    EXPECT_TRUE(corPerto(tela, ponta - 10 * QPointF(std::cos(M_PI / 6), std::sin(M_PI / 6)), kVermelho));
    EXPECT_TRUE(corPerto(tela, ponta - 10 * QPointF(std::cos(M_PI / 6), -std::sin(M_PI / 6)), kVermelho));
    // The 45 degree direction must be empty, which a head opened too wide would not leave.
    EXPECT_FALSE(corPerto(tela, ponta - QPointF(10, 10), kVermelho, 0));
    EXPECT_TRUE(corPerto(tela, w(500, 300) + QPointF(0, 5), kVermelho, 0));
    EXPECT_FALSE(corPerto(tela, w(500, 300) + QPointF(0, 9), kVermelho, 1));
    // Each point is rounded to a row of its own: 210.4 goes to 210 and 210.6 to 211.
    EXPECT_TRUE(corPerto(tela, w(300, 210), kVermelho));
    EXPECT_TRUE(corPerto(tela, w(400, 211), kVermelho));
    // Points of one mask are not joined by a line.
    EXPECT_FALSE(corPerto(tela, w(350, 210.5), kVermelho, 0));
    const QColor alca(0, 190, 210);
    // Nothing is selected yet, so no handle colour may show anywhere; that makes the checks below
    // meaningful.
    EXPECT_FALSE(tinta(tela, tela.rect(), alca).isValid());

    // Handles: on arrows, three-point arrows and curves, not on lines.
    struct Caso {
        int indice;
        bool alcas;
        QPointF canto;
    };
    for (const Caso& k : {Caso{0, true, {400, 300}}, Caso{1, true, {300, 400}}, Caso{2, false, {500, 300}}}) {
        SCOPED_TRACE(k.indice);
        t.c->setTool(0);
        // The measurement is pressed 20 pixels along its line, while the handle is still looked
        // for at its end.
        QMouseEvent e(QEvent::MouseButtonPress, w(k.canto.x(), k.canto.y()) + QPointF(k.indice == 2 ? 20 : 0, 0),
                      QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.c.get(), &e);
        QMouseEvent s(QEvent::MouseButtonRelease, e.localPos(), QPointF(), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(t.c.get(), &s);
        ASSERT_EQ(t.c->selectedIndex(), k.indice);
        tela = t.tela();
        EXPECT_EQ(corPerto(tela, w(k.canto.x(), k.canto.y()), alca, 2), k.alcas);
    }
    ASSERT_TRUE(tela.save(pastaTelas() + QStringLiteral("/odontogram-kinds.png")));

    // The region highlight reaches outside the picture.
    Pintura f;
    // At zoom 50 the scale is 0.25: the picture takes 250 x 200 in the middle of the canvas and
    // leaves a margin round it.
    ASSERT_TRUE(f.carregar(50));
    No dente;
    dente.abbr = QStringLiteral("D48");
    // Runs from x -200 to 60, across the picture's left edge; on the canvas that is from 75 to
    // 140, with the picture starting at 125.
    dente.box = QRectF(-200, 100, 260, 100);
    f.c->setRegions({dente});
    ASSERT_TRUE(f.c->selectRegion(QStringLiteral("D48"), QString()));
    const QImage fora = f.tela();
    const QPointF esquerda = f.c->imageToWidget({-190, 150});
    // Makes sure that the probe really stands outside the picture, or the check would prove
    // nothing.
    ASSERT_LT(esquerda.x(), f.c->imageRect().left());
    const QColor fundo = fora.pixelColor(esquerda.toPoint());
    EXPECT_GT(fundo.red(), 18 + 15);
    // The outline is looked for on the box's left edge, which also lies outside the picture.
    EXPECT_TRUE(corPerto(fora, f.c->imageToWidget({-200, 150}), QColor(255, 200, 0), 1));
}

TEST(DesenhoOdontograma, WithAnnotationsHiddenTheStrokeBeingDrawnShowsWhileTheButtonIsHeld) {
    Odontograma o;
    ASSERT_TRUE(o.canvas);
    o.canvas->setTool(5);
    arrastar(o.canvas, {600, 300}, {700, 400});
    o.canvas->setAnnotationsVisible(false);
    EXPECT_FALSE(o.vermelhoEm({600, 350}));
    o.canvas->setTool(1);
    // Press, moves and release are sent separately here, because arrastar would release before the
    // held state could be looked at.
    mouse(o.canvas, QEvent::MouseButtonPress, o.canvas->imageToWidget({300, 300}), Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 10; ++k)
        mouse(o.canvas, QEvent::MouseMove, o.canvas->imageToWidget({300.0 + 10 * k, 300}), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_TRUE(o.vermelhoEm({350, 300}));
    // Only the stroke in progress is shown; the frame drawn earlier stays hidden.
    EXPECT_FALSE(o.vermelhoEm({600, 350}));
    mouse(o.canvas, QEvent::MouseButtonRelease, o.canvas->imageToWidget({400, 300}), Qt::LeftButton, Qt::NoButton);
    // Once released the stroke is hidden like the rest, yet it is stored: the count is 2 and it
    // shows again when annotations are turned on.
    EXPECT_FALSE(o.vermelhoEm({350, 300}));
    ASSERT_EQ(o.canvas->drawings().size(), 2);
    o.canvas->setAnnotationsVisible(true);
    EXPECT_TRUE(o.vermelhoEm({350, 300}));
    EXPECT_TRUE(o.vermelhoEm({600, 350}));
}

TEST(DesenhoOdontograma, ScreenshotsOfEveryKindInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings");
    ASSERT_TRUE(QDir().mkpath(pasta));
    struct Tipo {
        const char* nome;
        int ferramenta;
        QPointF de, ate;
    };
    const Tipo tipos[] = {{"pencil", 1, {300, 300}, {420, 380}},      {"line", 2, {300, 300}, {420, 380}},
                          {"measure", 3, {300, 300}, {420, 380}},     {"arrow", 4, {300, 380}, {420, 300}},
                          {"frame", 5, {300, 300}, {420, 380}},       {"circle", 6, {300, 300}, {420, 380}},
                          {"text", 7, {300, 300}, {520, 380}},        {"reference", 8, {360, 340}, {360, 340}},
                          {"cross", 9, {360, 340}, {360, 340}},       {"caries", 10, {300, 300}, {420, 380}},
                          {"three-point", 12, {300, 380}, {420, 300}}};
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        // Set before any window of this round is made, so that the widgets and the text dialog
        // come up in that language.
        Idioma lingua{QString::fromLatin1(idioma)};
        for (const Tipo& t : tipos) {
            SCOPED_TRACE(t.nome);
            Odontograma o;
            ASSERT_TRUE(o.canvas);
            // Zoom first and then pan: the shapes lie up and left of the picture's centre, and the
            // pan brings them further into view.
            o.canvas->setZoom(200);
            o.canvas->setPan({200, 100});
            // Prepared for every kind, although only the text tool asks for it.
            o.comVista.e.roteiro.roteiro.responderTexto(true, QStringLiteral("Lesao periapical"));
            o.canvas->setTool(t.ferramenta);
            arrastar(o.canvas, t.de, t.ate);
            ASSERT_EQ(o.canvas->drawings().size(), 1);
            if (t.ferramenta == 7) {
                ASSERT_EQ(o.comVista.e.roteiro.roteiro.textosPedidos.size(), 1);
                // Compared with the literal words and not through textoIdioma, so the translation
                // itself is checked.
                EXPECT_EQ(
                    o.comVista.e.roteiro.roteiro.textosPedidos[0].titulo,
                    QLatin1String(idioma) == QLatin1String("pt") ? QStringLiteral("Texto") : QStringLiteral("Text"));
            }
            const QImage tela = o.tela();
            EXPECT_TRUE(tinta(tela, tela.rect(), kVermelho).isValid());
            ASSERT_TRUE(tela.save(
                pasta +
                QStringLiteral("/odontogram-kind-%1-%2.png").arg(QLatin1String(t.nome), QLatin1String(idioma))));
        }
        // The curve, finished by Escape.
        Odontograma o;
        ASSERT_TRUE(o.canvas);
        o.canvas->setZoom(200);
        o.canvas->setPan({200, 100});
        o.canvas->setTool(11);
        // The curve needs a click for each point, which the single drag in the table cannot give,
        // so it has its own window here.
        for (const QPointF& p : {QPointF(300, 380), QPointF(360, 300), QPointF(420, 380), QPointF(480, 320)})
            clicar(o.canvas, p);
        QTest::keyClick(o.canvas, Qt::Key_Escape);
        ASSERT_TRUE(o.tela().save(pasta + QStringLiteral("/odontogram-kind-curve-%1.png").arg(QLatin1String(idioma))));
    }
}

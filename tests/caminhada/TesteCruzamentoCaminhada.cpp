// The crossing of the slices moved or reset by each command that does it,
// from the real window on the phantom head: an Alt click in the 3D pane (the
// 3D cursor), the "k" and "l" keys (centre), the Angulations window opened
// with the angle tool and its "Set as natural position", Navigate pressed
// again in the search mode (reset). After each, once the window has handled
// its events, every main pane shows what a fresh render at the new position
// shows: one wheel notch on the pane and one back (what a user does when a
// pane looks stale) changes none of the three pictures, and each pane's
// scroll bar stands at its slice. Screenshots under the build folder's
// screenshots/caminhada-2/.
#include "ApoioCaminhada.h"

#include <QScrollBar>

#include <functional>

using namespace ozra::teste;
using namespace ozra::teste::caminhada;

namespace {

/// How many pixels of `a` and `b` differ by more than `limiar` in a
/// channel, over the slice itself: the rows between the pane's captions
/// (patient and doctor above, acquisition data below), which some renders
/// leave out whatever the slice.
int diferentes(const QImage& a, const QImage& b, int limiar = 24) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int n = 0;
    for (int y = a.height() * 15 / 100; y < a.height() * 75 / 100; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            n += std::abs(p.red() - q.red()) > limiar || std::abs(p.green() - q.green()) > limiar ||
                 std::abs(p.blue() - q.blue()) > limiar;
        }
    return n;
}

}  // namespace

TEST_F(Caminhada, EveryCommandThatMovesOrResetsTheCrossingRedrawsEveryPaneAtOnce) {
    fotos = QStringLiteral("caminhada-2");
    auto j = novaJanela(1366, 768);
    CVolumeCTR* e = abrirSerie(*j);
    ASSERT_TRUE(e);
    CCortesMPR* cortes = e->cortes;
    double dente[3];
    mundo(e, CabecaFantasma::denteSuperior(2), dente);
    ASSERT_TRUE(rodarAxialAte(*j, e, dente[2]));
    clicar(*j, "btnNavegar");
    QVTKOpenGLNativeWidget* pAxial = painel(*j, kLadoAxial);
    QVTKOpenGLNativeWidget* p3d = painel(*j, kLado3d);
    ASSERT_TRUE(p3d);

    // The crossing away from the centre first: an Alt click on a tooth.
    const auto foraDoCentro = [&] {
        const QPoint p = naAxial(*j, e, CabecaFantasma::denteSuperior(2));
        mover(pAxial, p, Qt::NoButton, Qt::AltModifier);
        QTest::mouseClick(pAxial, Qt::LeftButton, Qt::AltModifier, p);
        esperar(100);
    };

    // Each pane as the user sees it, against itself after a notch forward
    // and back on that pane; and its scroll bar at its slice.
    const auto conferir = [&](const char* comando) {
        SCOPED_TRACE(comando);
        esperar(100);
        const Ponto3d cruzamento = cortes->centroCortes();
        for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial}) {
            SCOPED_TRACE(lado);
            CCorte2d* v = lado == kLadoCoronal   ? cortes->coronal
                          : lado == kLadoSagital ? cortes->sagital
                                                 : cortes->axial;
            const double esperado = lado == kLadoCoronal   ? cruzamento.y
                                    : lado == kLadoSagital ? cruzamento.x
                                                           : cruzamento.z;
            EXPECT_DOUBLE_EQ(v->posicaoCorte(), esperado);
            CFormBuilder* b = j->builderDoLado(lado);
            ASSERT_TRUE(b && b->barraRolagem());
            const int barra = b->barraRolagem()->value();
            QImage antes[3];
            for (int k = 0; k < 3; ++k) antes[k] = quadroAssentado(*j, k + 1);
            QVTKOpenGLNativeWidget* w = painel(*j, lado);
            const QPoint meio(w->width() / 2, w->height() / 2);
            roda(w, meio, 1);
            roda(w, meio, -1);
            esperar(50);
            EXPECT_DOUBLE_EQ(v->posicaoCorte(), esperado) << "the notch forward and back did not come back";
            EXPECT_EQ(b->barraRolagem()->value(), barra) << "the scroll bar did not stand at the slice";
            for (int k = 0; k < 3; ++k)
                EXPECT_LT(diferentes(antes[k], quadro(*j, k + 1)), 20)
                    << "pane " << k + 1 << " was stale after " << comando << " (a fresh render differs)";
        }
        foto(*j, QStringLiteral("cruzamento-") + QString::fromLatin1(comando));
    };

    struct Comando {
        const char* nome;
        std::function<void()> fazer;
    };
    const Comando comandos[] = {
        {"3d-cursor",
         [&] {
             // An Alt click on the middle of the 3D pane, where the head is.
             const QPoint meio(p3d->width() / 2, p3d->height() / 2);
             mover(p3d, meio, Qt::NoButton, Qt::AltModifier);
             QTest::mouseClick(p3d, Qt::LeftButton, Qt::AltModifier, meio);
         }},
        {"key-k",
         [&] {
             mover(pAxial, QPoint(pAxial->width() / 3, pAxial->height() / 3), Qt::NoButton);
             QTest::keyClick(pAxial, Qt::Key_K);
         }},
        {"key-l",
         [&] {
             mover(pAxial, QPoint(pAxial->width() / 3, pAxial->height() / 3), Qt::NoButton);
             QTest::keyClick(pAxial, Qt::Key_L);
         }},
        {"angulations-window", [&] { escolherNoMenu(*j, "actionAngular_Plano"); }},
        {"natural-position",
         [&] {
             auto* finalizar = j->findChild<QPushButton*>(QStringLiteral("btnFinalizar"));
             ASSERT_TRUE(finalizar);
             ASSERT_TRUE(finalizar->isVisible()) << "the Angulations window is not shown";
             QTest::mouseClick(finalizar, Qt::LeftButton);
         }},
        {"angulations-turned",
         [&] {
             // A turn of the coronal angle in the window, then the natural
             // position: the volume is resliced turned.
             escolherNoMenu(*j, "actionAngular_Plano");
             auto* mais = j->findChild<QPushButton*>(QStringLiteral("btnMaisCoro"));
             auto* finalizar = j->findChild<QPushButton*>(QStringLiteral("btnFinalizar"));
             ASSERT_TRUE(mais && finalizar);
             ASSERT_TRUE(mais->isVisible()) << "the Angulations window is not shown";
             for (int i = 0; i < 3; ++i) QTest::mouseClick(mais, Qt::LeftButton);
             esperar();
             QTest::mouseClick(finalizar, Qt::LeftButton);
         }},
        {"search-mode-reset",
         [&] {
             clicar(*j, "btnMpr");
             foraDoCentro();
             clicar(*j, "btnNavegar");
         }},
    };
    for (const Comando& c : comandos) {
        // The natural position follows the Angulations window at once.
        if (std::string(c.nome) != "natural-position") foraDoCentro();
        c.fazer();
        conferir(c.nome);
    }
    e->alterado = false;
    j->close();
}

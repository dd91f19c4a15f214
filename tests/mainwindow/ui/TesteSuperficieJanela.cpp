// A surface from the volume, tried as a new user would: the study open in
// the shown window, "Salvar como STL" opens the "Gerar STL" panel, and
// dragging its threshold sliders makes a special geometry element whose
// surface lies over the bone block, drawn in the 3D pane and outlined on
// the three slice panes (pixel checks; the window is saved under the build
// folder's screenshots/superficie/ for review).

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"

#include "app/Lados.h"
#include "app/ui/CGUIGrid.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "support/ArrastarSlider.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>

using namespace ozra::teste;

namespace {

CGUIGrid* painelAberto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<CGUIGrid*>(w); g && g->isVisible()) return g;
    return nullptr;
}

/// Pixels of the pane's frame in the element's magenta (lit or not).
int magentas(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            n += qRed(p) > 100 && qGreen(p) < 70 && qBlue(p) > 100 && std::abs(qRed(p) - qBlue(p)) < 40;
        }
    return n;
}

TEST(SuperficieJanela, TheGerarStlSlidersBuildTheSurfaceShownIn3dAndOutlinedOnTheSlices) {
    prepararPaineis();
    RoteiroInstalado roteiro;
    const CGUIGrid::Despachante anterior = CGUIGrid::definirDespachante(&processarAcaoRotina);
    {
        QUZ3dView j;
        j.resize(1400, 900);
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        // The bone block over voxels x 40..55, y and z 8..23 (1 mm).
        Fantasma f(&j, 0, 1.0, 64);
        f.estudo->pastaEstudo = pastaPessoal() + QStringLiteral("/superficie");
        f.ligarMontado(j);
        CVolumeCTR& e = *f.estudo;
        const int antes = static_cast<int>(e.elementos->elementos.size());
        // The panes' own magenta (the slice guides) before the surface.
        const struct {
            int lado;
            const char* nome;
        } paineis[] = {{kLado3d, "3d"}, {kLadoCoronal, "coronal"}, {kLadoSagital, "sagital"}, {kLadoAxial, "axial"}};
        auto quadroDo = [&](int lado) {
            CFormBuilder* b = j.builderDoLado(lado);
            return b && b->janelaVTK() ? b->janelaVTK()->grabFramebuffer() : QImage();
        };
        int magentasAntes[4];
        for (int i = 0; i < 4; ++i) magentasAntes[i] = magentas(quadroDo(paineis[i].lado));

        auto* acao = j.findChild<QAction*>(QStringLiteral("actionSalvar_como_STL"));
        ASSERT_TRUE(acao);
        acao->trigger();
        QCoreApplication::processEvents();
        CGUIGrid* painel = painelAberto();
        ASSERT_TRUE(painel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(painel));
        QSlider* inicial = qobject_cast<QSlider*>(painel->controleNaCelula(0, 1));
        QSlider* final = qobject_cast<QSlider*>(painel->controleNaCelula(1, 1));
        ASSERT_TRUE(inicial && final);
        ASSERT_EQ(inicial->objectName(), QStringLiteral("setThreshold"));
        ASSERT_EQ(final->objectName(), QStringLiteral("setThreshold"));
        ASSERT_EQ(painel->findChildren<QSlider*>(QStringLiteral("setThreshold")).size(), 4);

        // The first drag makes the element, of the special geometry kind.
        arrastarSlider(inicial, 900);
        EXPECT_NEAR(inicial->value(), 900, 60);
        ASSERT_EQ(e.elementos->elementos.size(), antes + 1);
        CAtor* a = e.elementos->elementos.last();
        ASSERT_EQ(a->tipo, kTipoAtorGeometria);
        e.setCorElemento(antes, QColor(255, 0, 255));
        // The second rebuilds that element's surface: no element more.
        arrastarSlider(final, 1100);
        EXPECT_NEAR(final->value(), 1100, 60);
        ASSERT_EQ(e.elementos->elementos.size(), antes + 1);
        EXPECT_TRUE(e.alterado);

        auto* malha = vtkPolyData::SafeDownCast(a->ator->GetMapper()->GetInputDataObject(0, 0));
        ASSERT_TRUE(malha);
        ASSERT_GT(malha->GetNumberOfPolys(), 100);
        // Placed by the element's own turn, it lies over the block (the
        // panel's default compaction resamples to 2.5 mm).
        double b[6];
        a->ator->GetBounds(b);
        const double bloco[6] = {39.5, 55.5, 7.5, 23.5, 7.5, 23.5};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], bloco[i], 2.5) << i;
        EXPECT_GT(a->volumeCubico, 0.8 * 16 * 16 * 16);

        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/superficie");
        QDir().mkpath(pasta);
        for (int i = 0; i < 4; ++i) {
            const QImage q = quadroDo(paineis[i].lado);
            ASSERT_FALSE(q.isNull()) << paineis[i].nome;
            q.save(pasta + QStringLiteral("/%1.png").arg(QLatin1String(paineis[i].nome)));
            EXPECT_GT(magentas(q), magentasAntes[i] + 40) << paineis[i].nome;
        }
        j.grab().save(pasta + QStringLiteral("/janela.png"));
        painel->close();
        j.desligarPaineis();
        if (f.cortes) f.cortes->editorDesenhos = nullptr;
    }
    CGUIGrid::definirDespachante(anterior);
}

}  // namespace

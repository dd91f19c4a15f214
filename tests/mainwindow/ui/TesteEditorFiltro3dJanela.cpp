// The 3D transfer-function editor reached from the shown window: the menu
// entry opens it over the phantom study, a second use finds the same
// window, and a drag on its chart changes what the 3D pane shows.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CfrmHistograma.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>

#include <QVTKOpenGLNativeWidget.h>

using namespace ozra::teste;

namespace {

/// Bright pixels of the 3D pane.
int claros(CFormBuilder* b) {
    b->renderJan();
    const QImage q = b->janelaVTK()->grabFramebuffer();
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150) ++n;
        }
    return n;
}

void mouse(QWidget* grafico, QEvent::Type tipo, QPoint p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, p, grafico->mapToGlobal(p), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(grafico, &e);
}

}  // namespace

TEST(EditorFiltro3dJanela, TheMenuEntryOpensTheEditorOnceAndItsDragChangesThe3dPane) {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    RoteiroInstalado r;
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    // The bone filter as a library file of the window's data store.
    Filtro osso;
    ASSERT_TRUE(osso.carregarTexto(cfg->pastaDados + QStringLiteral("osso.flt")));
    ASSERT_TRUE(osso.salvar(cfg->pastaDados + QStringLiteral("Filtros/Osso.f3d")));
    f.estudo->dados = j.dados();
    f.estudo->dados->iniciarFiltros();
    f.vista->caminhoFiltro = cfg->pastaDados + QStringLiteral("Filtros/Osso.f3d");
    CFormBuilder* pane3d = j.builderDoLado(0);
    ASSERT_NE(pane3d, nullptr);
    const int antes = claros(pane3d);
    ASSERT_GT(antes, 100) << "the bone block shows";

    auto* acao = j.findChild<QAction*>(QStringLiteral("actionCadastro3D"));
    ASSERT_NE(acao, nullptr);
    acao->trigger();
    QApplication::processEvents();
    const QList<CfrmHistograma*> editores =
        j.findChildren<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(editores.size(), 1);
    CfrmHistograma* e = editores.front();
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->isWindow());
    EXPECT_EQ(e->ui.cmbFiltro->currentText(), QStringLiteral("Osso"));
    // Closed and asked for again: the same window comes back.
    e->close();
    acao->trigger();
    QApplication::processEvents();
    EXPECT_EQ(j.findChildren<CfrmHistograma*>(QStringLiteral("frmHistograma")).size(), 1);
    EXPECT_TRUE(e->isVisible());

    // Every opacity point of the filter dragged to the floor, one by one:
    // the block goes from the pane.
    Filtro* camada = f.vista->camadasFiltro.front();
    for (std::size_t i = 0; i < camada->scalarOpacity.size(); ++i) {
        const CFPoint p{camada->scalarOpacity[i].x, camada->scalarOpacity[i].y};
        const QPoint de = e->filterToPoint(&p);
        const QPoint para(de.x(), e->ui.widGrafico->height() + 20);
        mouse(e->ui.widGrafico, QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
        mouse(e->ui.widGrafico, QEvent::MouseMove, para, Qt::NoButton, Qt::LeftButton);
        mouse(e->ui.widGrafico, QEvent::MouseButtonRelease, para, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        EXPECT_EQ(camada->scalarOpacity[i].y, 0) << i;
    }
    EXPECT_LT(claros(pane3d), antes / 20);
    e->close();
    j.desligarPaineis();
    if (f.cortes) f.cortes->editorDesenhos = nullptr;
}

// A measurement as a new user works with it in the shown window: the
// measurement tool picked with its button, a drag on the axial pane, the
// pointer resting on it until the hover panel opens and recolouring it
// there, then the pane's context menu adjusting its legend.
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CfrmMedida.h"
#include "mainwindow/ui/FantasmaJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

QWidget* painelHover() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("editorMedidaHover") && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

TEST(MedidaJanela, MeasureRestRecolourAndAdjustTheLegendFromThePanesMenu) {
    prepararPaineis();
    RoteiroInstalado r;
    QUZ3dView j;
    j.resize(1400, 900);
    j.move(0, 0);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    CCortesMPR& cortes = *f.cortes;
    CEditorDesenhos* editor = cortes.editorDesenhos;
    ASSERT_TRUE(editor);
    QVTKOpenGLNativeWidget* pane = j.builderDoLado(kLadoAxial)->janelaVTK();
    ASSERT_TRUE(pane && pane->isVisible());
    vtkRenderWindowInteractor* i = cortes.axial->janela->GetInteractor();
    ASSERT_TRUE(i);

    // The measurement tool from its button, with the first profile.
    r.roteiro.responderDialogo([](QDialog* d) {
        auto* s = qobject_cast<CfrmSelMedida*>(d);
        if (!s || s->lista()->count() == 0) return 0;
        s->seleciona(s->lista()->item(0));
        return s->result();
    });
    j.ui->btnMedida->click();
    ASSERT_EQ(cortes.ferramentaAtual(), 1);

    // A drag across the pane draws the measurement.
    const int* tamanho = cortes.axial->janela->GetSize();
    const int x0 = tamanho[0] / 3, y0 = tamanho[1] / 3, x1 = tamanho[0] / 2, y1 = tamanho[1] / 2;
    i->SetEventInformation(x0, y0);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    for (int k = 1; k <= 5; ++k) {
        i->SetEventInformation(x0 + k * (x1 - x0) / 5, y0 + k * (y1 - y0) / 5);
        i->InvokeEvent(vtkCommand::MouseMoveEvent);
    }
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    ASSERT_EQ(editor->desenhos.size(), 1);
    CDesenho* d = editor->desenhos.first();
    ASSERT_EQ(d->tipo, 3);
    editor->desenhoAtual = nullptr;

    // The pointer rests on its first end: the panel opens beside it.
    const double razao = pane->devicePixelRatioF();
    const QPoint local(static_cast<int>(x0 / razao), static_cast<int>((tamanho[1] - 1 - y0) / razao));
    QCursor::setPos(pane->mapToGlobal(local));
    i->SetEventInformation(x0, y0);
    i->InvokeEvent(vtkCommand::MouseMoveEvent);
    ASSERT_TRUE(esperarAte([] { return painelHover() != nullptr; }, 2500));
    QWidget* painel = painelHover();
    EXPECT_EQ(editor->desenhoAtual, nullptr) << "resting on it selects nothing";
    r.roteiro.responderDialogo([](QDialog* dlg) {
        auto* cor = qobject_cast<QColorDialog*>(dlg);
        if (!cor) return 0;
        cor->setCurrentColor(QColor(0x20, 0xe0, 0x40));
        return static_cast<int>(QDialog::Accepted);
    });
    f.estudo->alterado = false;
    painel->findChild<QPushButton*>(QStringLiteral("btnCor"))->click();
    EXPECT_EQ(d->cor, 0x20e040);
    EXPECT_TRUE(f.estudo->alterado);
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/medida-hover";
    QDir().mkpath(pasta);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(pasta + "/painel-medida.png"));

    // A right click on the measurement: the pane's menu offers its legend,
    // and the size typed in the dialog becomes the measurement's.
    QStringList entradas;
    bool habilitada = false;
    r.roteiro.responderMenu([&](QMenu* m) -> QAction* {
        QAction* escolhida = nullptr;
        for (QAction* a : m->actions()) {
            entradas << a->text();
            if (a->objectName() == QLatin1String("mnuFonteLegendaMedida")) {
                escolhida = a;
                habilitada = a->isEnabled();
            }
        }
        return escolhida;
    });
    r.roteiro.responderDialogo([](QDialog* dlg) {
        auto* in = qobject_cast<QInputDialog*>(dlg);
        if (!in) return 0;
        in->setDoubleValue(31);
        return static_cast<int>(QDialog::Accepted);
    });
    const int menusAntes = r.roteiro.menusPedidos.size();
    i->SetEventInformation(x0, y0);
    i->InvokeEvent(vtkCommand::RightButtonPressEvent);
    EXPECT_EQ(painelHover(), nullptr) << "a press closes the panel";
    i->InvokeEvent(vtkCommand::RightButtonReleaseEvent);
    ASSERT_EQ(r.roteiro.menusPedidos.size(), menusAntes + 1);
    EXPECT_TRUE(entradas.contains(QStringLiteral("Ajustar Legenda da Medida Selecionada")) ||
                entradas.contains(QStringLiteral("Adjust Selected Measure Legend")))
        << entradas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(habilitada);
    EXPECT_FLOAT_EQ(d->tamanhoFonte, 31);

    // Nothing under the pointer and nothing selected: the entry is
    // disabled and choosing it asks nothing.
    editor->desenhoAtual = nullptr;
    const int dialogos = r.roteiro.dialogosExecutados;
    r.roteiro.responderMenu([&](QMenu* m) -> QAction* {
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String("mnuFonteLegendaMedida")) {
                habilitada = a->isEnabled();
                return a->isEnabled() ? a : nullptr;
            }
        return nullptr;
    });
    i->SetEventInformation(tamanho[0] - 5, 5);
    i->InvokeEvent(vtkCommand::RightButtonPressEvent);
    i->InvokeEvent(vtkCommand::RightButtonReleaseEvent);
    EXPECT_FALSE(habilitada);
    EXPECT_EQ(r.roteiro.dialogosExecutados, dialogos);
    j.desligarPaineis();
    cortes.editorDesenhos = nullptr;
}

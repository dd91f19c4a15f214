#pragma once
// The findings view reached as a user reaches it: installed as the report
// editor's findings page, the report opened, "Open in Pivex" clicked; and
// its odontogram type chosen in the top strip.

#include "findings/ui/ReportPivexView.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportFindingsPage.h"
#include "reports/ui/ReportRibbonWidget.h"

#include "RegioesTeste.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QtTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ozra::teste {

/// The findings view installed as the editor's findings page, as the main
/// window does, for the editor windows made while it lives.
struct VistaInstalada {
    FabricaPaginaAchados anterior =
        instalarPaginaAchados([](QWidget* pai) -> ReportFindingsPage* { return new ReportPivexView(pai); });
    ~VistaInstalada() { instalarPaginaAchados(std::move(anterior)); }
};

/// An editor whose window has the findings view.
struct EditorComVista {
    VistaInstalada instalada;
    EditorTeste e;
};

inline QAbstractButton* botaoPivex(ReportEditorWindow& w) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>(QStringLiteral("ribbonLargeButton")))
        if (b->property("ribbonCommand").toString() == QLatin1String("pivex")) return b;
    return nullptr;
}

/// The editor shown at `tamanho`, then "Open in Pivex" clicked; the view,
/// laid out, or null.
inline ReportPivexView* entrarNaVista(ReportEditorWindow& w, const QSize& tamanho) {
    w.resize(tamanho);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) || !botaoPivex(w)) return nullptr;
    QTest::mouseClick(botaoPivex(w), Qt::LeftButton);
    auto* vista = w.findChild<ReportPivexView*>(QStringLiteral("reportPivexView"));
    if (!vista || !vista->isVisible()) return nullptr;
    // The inner window lays its tab group out once shown.
    QTest::qWait(100);
    return vista;
}

/// An item of a box chosen as a user does: the box clicked, which opens
/// its list, and the item taken there.
inline bool escolherNaCaixa(QComboBox* caixa, const QString& texto) {
    if (!caixa || !caixa->isVisible()) return false;
    const int i = caixa->findText(texto);
    if (i < 0) return false;
    QTest::mouseClick(caixa, Qt::LeftButton);
    QAbstractItemView* lista = caixa->view();
    if (!QTest::qWaitFor([&] { return lista->isVisible(); }, 2000)) {
        ADD_FAILURE() << "the list of " << caixa->objectName().toStdString() << " did not open";
        return false;
    }
    // In the open list the arrow keys walk to the item and Return takes it
    // (a pointer click there is not delivered reliably to the list's own
    // window under the test's X server).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int passos = i - lista->currentIndex().row();
    for (int k = 0; k < std::abs(passos); ++k) QTest::keyClick(lista, passos > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(lista, Qt::Key_Return);
    const bool ok = QTest::qWaitFor([&] { return !lista->isVisible() && caixa->currentIndex() == i; }, 2000);
    if (!ok) ADD_FAILURE() << "chosen " << caixa->currentText().toStdString() << ", list open " << lista->isVisible();
    return ok;
}

/// The odontogram type chosen in the top strip's box, as a user does.
inline bool escolherTipoOdontograma(ReportPivexView* vista, const QString& tipo) {
    return escolherNaCaixa(vista->findChild<QComboBox*>(QStringLiteral("pivexOdontogramTypeBox")), tipo);
}

/// The editor's window of `e`, its report already open, into the view.
inline ReportPivexView* entrarNaVista(EditorTeste& e, const QSize& tamanho) {
    return entrarNaVista(*e.janela, tamanho);
}

/// The report in the patient folder opened and shown at `tamanho`, then
/// "Open in Pivex" clicked; the view, laid out, or null.
inline ReportPivexView* abrirVista(EditorTeste& e, const QSize& tamanho) {
    if (!e.abrirGravado(e.paciente + QStringLiteral("/laudo.rel.xml"))) return nullptr;
    return entrarNaVista(*e.janela, tamanho);
}

/// The odontogram as its loading shows it: the test picture (written into
/// `pasta` the first time, kept in `figura`), the attendance's annotations
/// and the test regions, whose findings the view reloads; the canvas.
inline ReportPivexAnnotationCanvas* mostrarOdontogramaTeste(ReportPivexView* vista, const QString& pasta,
                                                            QString& figura) {
    ReportPivexAnnotationCanvas* odonto = vista->odontogramCanvas();
    if (figura.isEmpty()) figura = gravarFigura(pasta);
    odonto->setRegions(arvoreTeste());
    odonto->loadImage(figura, vista->attendanceContext().odontogramAnnotationsFile);
    odonto->setZoom(100);
    vista->reloadFromContext();
    QTest::qWait(50);
    return odonto;
}

/// One mouse event sent to the widget at a local point.
inline void enviarMouse(QWidget* w, QEvent::Type tipo, const QPointF& local, Qt::MouseButton botao,
                        Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, local, QPointF(w->mapToGlobal(local.toPoint())), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

/// A left drag in widget pixels: press, moves in steps, release.
inline void arrastarWidget(QWidget* w, const QPointF& de, const QPointF& ate, int passos = 6) {
    enviarMouse(w, QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= passos; ++k)
        enviarMouse(w, QEvent::MouseMove, de + (ate - de) * k / passos, Qt::NoButton, Qt::LeftButton);
    enviarMouse(w, QEvent::MouseButtonRelease, ate, Qt::LeftButton, Qt::NoButton);
}

/// As a user: the menu's title in the bar, then the entry; false when the
/// menu or its entry is missing or the menu did not open.
inline bool clicarNoMenu(QMenuBar* barra, QMenu* menu, const char* texto) {
    if (!barra || !menu) return false;
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8(texto)) item = a;
    if (!item) return false;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

}  // namespace ozra::teste

#pragma once
// The findings view reached as a user reaches it: installed as the report
// editor's findings page, the report opened, "Open in Pivex" clicked.

#include "findings/ui/ReportPivexView.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportFindingsPage.h"
#include "reports/ui/ReportRibbonWidget.h"

#include <QAbstractButton>
#include <QtTest>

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

/// The editor's window, its report already open, shown at `tamanho`, then
/// "Open in Pivex" clicked; the view or null.
inline ReportPivexView* entrarNaVista(EditorTeste& e, const QSize& tamanho) {
    ReportEditorWindow& w = *e.janela;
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

/// The report in the patient folder opened and shown at `tamanho`, then
/// "Open in Pivex" clicked; the view, laid out, or null.
inline ReportPivexView* abrirVista(EditorTeste& e, const QSize& tamanho) {
    if (!e.abrirGravado(e.paciente + QStringLiteral("/laudo.rel.xml"))) return nullptr;
    return entrarNaVista(e, tamanho);
}

}  // namespace ozra::teste

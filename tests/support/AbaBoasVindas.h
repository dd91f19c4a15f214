#pragma once
// The welcome page's tabs reached as a user reaches them: the page shown,
// the tab clicked on its tab bar, then a button of that tab clicked.

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace ozra::teste {

/// The welcome page's tabs whose footer button opens a workstation page:
/// the tab, the button and the page's object name.
struct PaginaDaAba {
    int aba;
    const char* botao;
    const char* pagina;
};
inline constexpr PaginaDaAba kPaginasDasAbas[] = {{1, "btnJanelaPacientes", "frmPacientesWorkstation"},
                                                  {4, "btnJanelaCloud", "frmCloudWorkstation"},
                                                  {5, "btnJanelaPacs", "frmPacsWorkstation"}};

/// Shows the welcome page `pagina`, clicks its tab `aba` on the tab bar and
/// then the button `botao` of that tab; false when the tab did not become
/// current or the button is not on it.
inline bool clicarNaAbaBoasVindas(QWidget* pagina, int aba, const char* botao) {
    pagina->show();
    if (!QTest::qWaitForWindowExposed(pagina)) return false;
    auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    if (!abas || aba >= abas->count()) return false;
    QTabBar* barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(aba).center());
    if (abas->currentIndex() != aba) return false;
    auto* b = abas->widget(aba)->findChild<QPushButton*>(QLatin1String(botao));
    if (!b || !b->isVisible()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

}  // namespace ozra::teste

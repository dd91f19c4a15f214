/*
 * Three independent widget helpers that keep no state of their own: each one returns at once when
 * its widget is null, and otherwise works directly on the Qt objects it is handed.
 */
#include "mainwindow/ui/FuncoesBotoes.h"

#include "app/CConfiguracaoGlobal.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QStyle>

void marcarBotaoExclusivoSemSinal(QAbstractButton* botao, bool marcado) {
    if (!botao) return;
    // The earlier blocking state is remembered and put back at the end, so a caller that had
    // already blocked this button's signals still finds them blocked afterwards.
    const bool bloqueado = botao->blockSignals(true);
    // Only the unchecking of a checked, auto-exclusive button needs the detour in the other
    // branch; all other cases are plain setChecked calls.
    if (marcado || !botao->autoExclusive() || !botao->isChecked()) {
        botao->setChecked(marcado);
    } else {
        botao->setAutoExclusive(false);
        botao->setChecked(false);
        botao->setAutoExclusive(true);
    }
    botao->blockSignals(bloqueado);
}

void mostrarFilhosPorNome(QWidget* pai, const QString& nome, bool visivel) {
    if (!pai) return;
    for (QWidget* w : pai->findChildren<QWidget*>(nome, Qt::FindDirectChildrenOnly)) w->setVisible(visivel);
}

void aplicarEstiloAcordeao(QPushButton* botao, bool aberto) {
    // With the setting at another value the button keeps the look it has; a style applied earlier
    // is not taken off.
    if (!botao || configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) != QLatin1String("S")) return;
    botao->setCursor(Qt::PointingHandCursor);
    botao->setProperty("accordionHeader", true);
    botao->setStyleSheet(QStringLiteral(
        "QPushButton[accordionHeader=\"true\"] { min-height: 22px; padding: 4px 10px; text-align: left; "
        "color: #e8edf2; font-weight: 600; background-color: #30353a; border: 1px solid #50565c; "
        "border-left: 3px solid #3f8fca; border-radius: 3px; }\n"
        "QPushButton[accordionHeader=\"true\"]:hover { background-color: #39434b; border-color: #6a747d; "
        "border-left-color: #62b4ef; }\n"
        "QPushButton[accordionHeader=\"true\"]:pressed { background-color: #26323b; }\n"
        "QPushButton[accordionHeader=\"true\"][accordionOpen=\"true\"] { background-color: #344b5d; "
        "border-left-color: #79c7ff; }"));
    botao->setProperty("accordionOpen", aberto);
    // A dynamic property takes effect in the style sheet only after a re-polish.
    botao->style()->unpolish(botao);
    botao->style()->polish(botao);
}

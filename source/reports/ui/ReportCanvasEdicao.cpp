// How the report canvas turns the mouse, the wheel and the keyboard into
// edits of the shown page.
#include "reports/ui/ReportCanvas.h"

#include "drawings/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QKeyEvent>

namespace {

/// Ctrl+Y redoes as well: the platform's Redo is Ctrl+Shift+Z on X11, while
/// report users come from systems where Ctrl+Y is Redo.
bool ehRefazer(QKeyEvent* e) {
    return e->matches(QKeySequence::Redo) ||
           (e->key() == Qt::Key_Y && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

}  // namespace

void ReportCanvas::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (e->matches(QKeySequence::Undo)) {
        undo();
    } else if (ehRefazer(e)) {
        redo();
    } else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

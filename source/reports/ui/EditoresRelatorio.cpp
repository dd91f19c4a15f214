/*
 * Holds one process-wide list of guarded pointers, so a window destroyed elsewhere reads as null
 * instead of dangling.
 */
#include "reports/ui/EditoresRelatorio.h"

#include <QList>
#include <QPointer>

namespace {

QList<QPointer<QWidget>>& editores() {
    static QList<QPointer<QWidget>> lista;
    return lista;
}

}  // namespace

void registrarEditorRelatorio(QWidget* editor) {
    if (editor && !editores().contains(editor)) editores().append(editor);
}

bool fecharEditoresRelatorio() {
    QList<QPointer<QWidget>>& lista = editores();
    lista.removeAll(QPointer<QWidget>());
    // Iterates over a copy, since the body removes entries from the list itself.
    for (const QPointer<QWidget>& e : QList<QPointer<QWidget>>(lista)) {
        if (e && !e->close()) return false;
        lista.removeAll(e);
    }
    return true;
}

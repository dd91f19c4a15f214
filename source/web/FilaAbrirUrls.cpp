/*
 * Reads the URL list stored on the application object, appends one entry and stores it again,
 * because property() hands out a copy. An absent property starts an empty list.
 */
#include "web/FilaAbrirUrls.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

namespace ozra::web {

void filaAbrirUrls(const QUrl& url) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !url.isValid() || url.isEmpty()) return;
    static const char* const kPropriedade = "quz.loader.pendingOpenUrls";
    QStringList fila = app->property(kPropriedade).toStringList();
    fila << QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
    app->setProperty(kPropriedade, fila);
}

}  // namespace ozra::web

// The queue of URLs to open, kept on the application object so that the
// loader can take them once the main window is ready.
#include "app/ui/CAplicacao3d.h"

#include <QStringList>
#include <QVariant>

void CAplicacao3d::filaAbrirUrls(const QUrl& url) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !url.isValid() || url.isEmpty()) return;
    static const char* const kPropriedade = "quz.loader.pendingOpenUrls";
    QStringList fila = app->property(kPropriedade).toStringList();
    fila << QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
    app->setProperty(kPropriedade, fila);
}

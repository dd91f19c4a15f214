/*
 * Turns one progress report into two queued calls on the dialog; Qt copies the arguments into the
 * events, so `texto` may go once this returns.
 */
#include "segmentation/inferencia/ProgressoInferencia.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

void encaminharProgresso(QObject* dialogo, int percentual, const std::string& texto) {
    if (!dialogo) return;
    QMetaObject::invokeMethod(dialogo, "setValue", Qt::QueuedConnection, Q_ARG(int, percentual));
    QMetaObject::invokeMethod(dialogo, "setLabelText", Qt::QueuedConnection,
                              Q_ARG(QString, QString::fromUtf8(texto.data(), static_cast<int>(texto.size()))));
}

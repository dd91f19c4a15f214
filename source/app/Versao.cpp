/*
 * Prefers the version set at run time over the build's OZRA_VERSAO.
 */
#include "app/Versao.h"

#include <QCoreApplication>

QString versaoPrograma() {
    const QString definida = QCoreApplication::applicationVersion();
    return definida.isEmpty() ? QStringLiteral(OZRA_VERSAO) : definida;
}

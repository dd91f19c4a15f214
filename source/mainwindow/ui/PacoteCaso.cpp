/*
 * Maps an archive path to its folder by text alone: a/b.EZIP gives a/b_ozra.
 */
#include "mainwindow/ui/PacoteCaso.h"

QString pastaAlvoPacote(const QString& arquivo) {
    QString r = arquivo;
    r.replace(QLatin1String(".ezip"), QLatin1String("_ozra"), Qt::CaseInsensitive);
    r.replace(QLatin1String(".zip"), QLatin1String("_ozra"), Qt::CaseInsensitive);
    return r;
}

/*
 * Writes a crop box's two opposite corners as JSON, leaving its centre and its sizes out.
 */
#include "stores/CCrop.h"

QJsonObject CCrop::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("x1"), xmin);
    o.insert(QStringLiteral("y1"), ymin);
    o.insert(QStringLiteral("z1"), zmin);
    o.insert(QStringLiteral("x2"), xmax);
    o.insert(QStringLiteral("y2"), ymax);
    o.insert(QStringLiteral("z2"), zmax);
    return o;
}

#include "web/JsonOrdenado.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
/// One JSON value as Qt writes it, compact: the array of it without its
/// brackets.
QByteArray valorJson(const QJsonValue& v) {
    QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}
}  // namespace

QByteArray jsonOrdenado(const CamposJson& campos) {
    if (campos.isEmpty()) return QByteArrayLiteral("{\n}\n");
    QByteArray s = "{\n";
    for (int i = 0; i < campos.size(); ++i) {
        s += "    " + valorJson(campos[i].first) + ": " + valorJson(campos[i].second);
        s += i + 1 < campos.size() ? ",\n" : "\n";
    }
    s += "}\n";
    return s;
}

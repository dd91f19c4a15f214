#pragma once
// A JSON object written with its members in the caller's order. Qt's
// QJsonObject sorts its keys, while some bodies the servers read are given
// field by field in a fixed order (the work-order list filter); this writes
// them in that order, in the indented form `postJson` sends.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

using CamposJson = QList<QPair<QString, QJsonValue>>;

/// The object of `campos`, in their order, as indented UTF-8 JSON (each
/// key and value escaped by Qt's own writer). A repeated key is written
/// twice: callers give each once.
QByteArray jsonOrdenado(const CamposJson& campos);

#pragma once
// The JSON form of a drawing list (the project JSON's "desenhos").

#include <QJsonArray>
#include <QList>

struct CDesenho;

/// One object per drawing of the list, in list order (CDesenho::paraJson);
/// null entries are left out.
QJsonArray desenhosParaJson(const QList<CDesenho*>& desenhos);

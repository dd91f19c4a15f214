#pragma once
// The key that tells implants of a study apart.

#include "stores/CAtor.h"

#include <QString>

/// The element's phase number, its model path as stored in the plan (not
/// the absolute path it was read from) and its name (empty when it has
/// none) joined by "|", as "3|implantes/modelo.stl|Implante 36"; an empty
/// text for no element.
inline QString chaveImplante(const CAtor* elemento) {
    if (!elemento) return QString();
    return QStringLiteral("%1|%2|%3").arg(elemento->fase).arg(elemento->arquivoModelo, elemento->nome);
}

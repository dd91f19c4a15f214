#pragma once
// Landmark positions brought in from a markups JSON file ("*.mrk.json")
// and matched to the analysis point catalogue by label or id.

#include <QString>

class CPontosPST;

/// The name key: trimmed, lower case, only letters and digits kept. Names
/// that differ only by case, spaces and punctuation have the same key.
QString normalizarNomePonto(const QString& texto);
/// The catalogue id of the landmark whose abbreviation (first) or name
/// (then) matches `nome` ignoring case or by name key; 0 when none, without
/// catalogue or for an empty key.
int idPontoPorNome(const CPontosPST* catalogo, const QString& nome);

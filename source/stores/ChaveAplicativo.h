#pragma once
// The application key that the embedding requests of the web services send
// in their "x-app-key" header.
//
// The key is an installation setting, never a literal of the program: the
// installer writes it under "chaveAplicativo" in the settings group of the
// main INI file (configuracaoGlobal()->valor). It is a UUID in lower-case
// hexadecimal (8-4-4-4-12 digits), 36 ASCII characters. The program only
// reads it.

#include <QString>

namespace ozra::servicos {
/// The settings key that holds the application key.
inline const char* const kChaveConfiguracaoAplicativo = "chaveAplicativo";
/// True when `texto` has the key's form (36 characters, hexadecimal groups
/// of 8, 4, 4, 4 and 12 digits joined by hyphens, any letter case).
bool ehChaveAplicativoValida(const QString& texto);
}  // namespace ozra::servicos

/// The application key: an independent copy, the same text on every call of
/// a run (the setting is read on the first call). Surrounding spaces are
/// dropped and the letters lower-cased. An empty text when the installation
/// has no key or the stored value is not in the key's form (logged once,
/// without the value). No network access; never fails.
QString chaveAplicativo();

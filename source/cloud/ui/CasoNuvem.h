#pragma once
// Recognising an appointment's case on this computer by the uid its case
// file "paciente.cef" carries (the stamp written when the case was opened
// for that appointment).

#include <QString>

/// The uid stored in `pasta`'s "paciente.cef", trimmed; empty for an empty
/// folder, a missing or short file (under the header and the whole case
/// record), a read error, or a version before the uid field ("versao4" and
/// "versao5" only).
QString uidDoCaso(const QString& pasta);

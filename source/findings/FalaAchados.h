#pragma once
// What the findings view reads itself out of a spoken phrase ("cárie no
// dente 36"): the tooth it names, the region of the odontogram whose name
// it contains, and the finding words left for the descriptions search. The
// assistant's interpretation of the phrase comes separately, later; these
// run on every partial text, so they are plain text functions.

#include <QList>
#include <QPair>
#include <QString>

/// The tooth number a text names: after "dente"/"dentes" (optionally
/// "número"/"números"), else a bare two-digit number; both digits 1 to 8.
/// Empty when none.
QString toothNumberFromSpeech(const QString& texto);

/// Accents removed, lower case, every character that is neither a letter
/// nor a digit a space, runs of spaces collapsed, trimmed.
QString normalizeSpeechText(const QString& texto);

/// The finding part of a phrase: punctuation, the tooth words with their
/// numbers and bare tooth numbers removed, spaces collapsed.
QString speechSearchText(const QString& texto);

/// The region (abbreviation, name) among `entradas` (depth first, as the
/// odontogram canvas lists them) whose name's words all occur in the text,
/// singular or plural, "al" or "ais"; the one with most words wins. Tooth
/// entries ("D" and digits) and unnamed ones are passed over. Both empty
/// when none matches or two different regions match with as many words.
QPair<QString, QString> matchRegionByName(const QList<QPair<QString, QString>>& entradas, const QString& texto);

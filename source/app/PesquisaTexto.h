#pragma once
// Text helpers of the catalogue searches (regions, descriptions, findings).
//
// Folding Portuguese accents away, splitting a typed search text into terms
// without the common Portuguese and English stop words, and testing that
// every term occurs in a text. No state apart from the stop-word list, which
// is built once (thread-safe) and never changes; callable from any thread.

#include <QString>
#include <QStringList>

/// The text with á é í ó ú ç â ê î ô û ã õ (and their capitals) replaced by
/// the plain letter, character by character; every other character (à, ü,
/// ñ ...) stays. Same length as the input.
QString removerAcentos(const QString& texto);

/// The 47 lower-case stop words (37 Portuguese, then 10 English).
const QStringList& palavrasIgnoradas();

/// The search terms of a typed text. Empty for a blank text; with `inteiro`
/// the trimmed text alone. Otherwise "+" counts as a space, the text is split
/// at single spaces, each piece trimmed, and pieces holding a letter or digit
/// are candidates; the terms are the candidates whose folded lower-case form
/// is not a stop word, or all candidates when that leaves none.
QStringList termosPesquisa(const QString& texto, bool inteiro);

/// True when every term occurs, ignoring case, in the folded `texto` (the
/// term folded too) or, as given, in `texto2` (which is not folded). An empty
/// list of terms gives true.
bool contemTodosTermos(const QStringList& termos, const QString& texto, const QString& texto2);

#pragma once
// Text functions of the dictated-findings recognition: which catalogue
// descriptions a dictated Portuguese sentence names (a lexical ranking that
// picks the values offered to the chat-completions service when the
// catalogue is large), spelled-out tooth numbers rewritten as digits, and
// the small helpers under them (accents, the short words ignored, one
// plural ending), plus the split of a dictated text into sentences.
//
// They live in a namespace of their own: the catalogue searches of the shell
// (app/PesquisaTexto.h) have a larger stop-word list of the same name, and
// neither may shadow the other.
//
// Pure functions of their arguments; the stop-word set and the number
// patterns are built once (thread-safe) and never change, so every function
// may be called from any thread.

#include "stores/CDescricao.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ozra::achadosVoz {

/// The key by which the findings recognition names a description: its
/// `nome` when not empty, else its `referencia`.
QString chaveDescricao(const CDescricao& descricao);

/// The text in canonical decomposition (form D) without its non-spacing
/// marks (category Mn): accents go, letter case and everything else stay.
QString removerDiacriticos(const QString& texto);

/// One Portuguese plural folded: a word of more than 3 characters ending in
/// "oes" (compared with case) loses them and gains "ao" ("lesoes" ->
/// "lesao"); any other word as it is.
QString singularizar(const QString& palavra);

/// The 30 lower-case Portuguese words a dictated sentence and a catalogue
/// name are compared without ("de", "no", "dente", ...).
const QSet<QString>& palavrasIgnoradas();

/// The terms of a text: lower case, split at every run of characters that
/// are not letters, digits, combining marks or "_", empty parts dropped,
/// each part through removerDiacriticos.
QStringList termosTexto(const QString& texto);

/// The keys (chaveDescricao) of the descriptions whose names share terms
/// with `texto`, best first. A term matches a name term when both, through
/// singularizar, are equal or share their first 4 characters (both being at
/// least 4 long). A description all of whose counted name terms match is a
/// complete match; every complete match comes first, in catalogue order,
/// even beyond `limite`. Then the partial matches by score (each matched
/// name term adds 1 / the number of names holding its stem; equal scores in
/// catalogue order), each only when not yet in the result (ignoring case)
/// and while the result holds fewer than `limite` keys. Only descriptions
/// with a `nome` take part. Empty when the text has no term outside
/// palavrasIgnoradas.
QStringList ranquearDescricoesPorTermos(const QList<CDescricao>& descricoes, const QString& texto, int limite);

/// The text with spelled-out numbers as digits: a tens word from "vinte" to
/// "oitenta" joined by "e" to a unit word ("trinta e quatro" -> "34"), then
/// the words from "dez" to "dezenove" ("dezoito" -> "18"), in any letter
/// case, "tres" with or without its accent. A tens word alone, a unit word
/// alone, the nineties and hundreds keep their words.
QString normalizarNumerosPorExtenso(const QString& texto);

/// The sentences of a dictated text: cut after every ".", "!", "?" and line
/// feed (the mark stays with its sentence), each trimmed, blank ones
/// dropped.
QStringList dividirFrases(const QString& texto);

}  // namespace ozra::achadosVoz

#pragma once
// What every dictated phrase goes through before it reaches a document: a
// spoken command at its very end ("Pausar", "Parágrafo", "Novo Parágrafo")
// is obeyed and removed, short catalogue references dictated in any letter
// case are written as the catalogue writes them, and catalogue terms of two
// or more words that the recogniser split, joined or spelt without accents
// are written in the catalogue's spelling.
//
// Stateless: the editor dictation controller and the spoken-report session
// build the dictionary (montarDicionarioTermos) and the reference map
// (mapearReferenciasDescricoes of the open case's catalogue) when listening
// starts and hand them to every call. Without an open case both are empty
// and only the commands are processed.
//
// Unicode: accents are removed by canonical decomposition and dropping the
// three mark categories; letters are what Unicode calls letters, characters
// outside the Basic Multilingual Plane included (they are read as whole code
// points, never as halves of a surrogate pair). Words are split at runs of
// Unicode white space.
//
// Two guarantees the term dictionary keeps that a plain window walk would
// not: a word without a single letter (a tooth number, a lone dash) is never
// absorbed into a replaced term, so "carie oclusal 36" keeps its 36; and the
// characters before the first letter of a replaced run and after its last
// letter stay around the inserted term, so a dictated sentence keeps its
// full stop. Punctuation between the words of a replaced run goes with it.

#include <QMap>
#include <QString>
#include <QStringList>

/// The outcome of one dictated phrase.
struct ResultadoFrase {
    /// 0 no command, 1 pause (the caller stops listening), 2 paragraph break.
    int comando = 0;
    /// The cleaned phrase, without the command words.
    QString texto;
};

/// Cleans one phrase: a command at its end (the last word, or the last two
/// for "novo paragrafo", compared after normalizarPalavraComando) is removed
/// and reported, then the references and the term dictionary are applied.
/// `referencias`: upper-cased trimmed reference -> the reference as the
/// catalogue writes it. `dicionario`: what montarDicionarioTermos made.
/// Blank input gives (0, "").
ResultadoFrase processarFrase(const QString& texto, const QMap<QString, QString>& referencias,
                              const QMap<QString, QString>& dicionario);

/// The command words, to put in front of the catalogue's terms in the
/// recogniser's hints: "Pausar", "Parágrafo", "Novo Parágrafo".
QStringList termosComandoDitado();

/// The term dictionary: normalizarChaveTermo of each trimmed term of two or
/// more words -> the trimmed term; single words and terms without letters
/// are left out, and the first term of a key wins.
QMap<QString, QString> montarDicionarioTermos(const QStringList& termos);

/// Each word (split at white space) whose core, the part from its first to
/// its last letter or digit, is a key of `referencias` once upper-cased
/// becomes that reference with the word's leading and trailing punctuation
/// kept; the words are joined by single blanks. An empty map returns the
/// text as it is.
QString aplicarReferencias(const QString& texto, const QMap<QString, QString>& referencias);

/// Walks the words from the first; at each word the longest run of two to
/// six words, all of them with a letter, whose keys joined make a key of
/// `dicionario` is replaced by its term (with the run's leading and
/// trailing non-letters kept) and the walk goes on after it; otherwise the
/// word is kept. The output is joined by single blanks. An empty dictionary
/// or a text without words returns the text as it is.
QString aplicarDicionarioTermos(const QString& texto, const QMap<QString, QString>& dicionario);

/// Lower case, no accents, and no non-letters at either end (inner
/// characters stay): "Parágrafo." -> "paragrafo". Only digits or
/// punctuation -> "".
QString normalizarPalavraComando(const QString& palavra);

/// Lower case, no accents, letters only: "Cárie-Oclusal 36" ->
/// "carieoclusal".
QString normalizarChaveTermo(const QString& texto);

/// Canonical decomposition with every mark (non-spacing, spacing combining,
/// enclosing) dropped.
QString removerAcentosUnicode(const QString& texto);

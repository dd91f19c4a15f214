#pragma once
// Catalogue spelling for a phrase the recogniser got almost right: runs of
// one to four words are compared, by edit distance on a comparison key, with
// the catalogue's terms and references of as many words, and a run is
// replaced by the catalogue's spelling when the match is close and clearly
// better than any other entry.
//
// The comparison key of a text: trimmed, canonically decomposed, lower
// case, without non-spacing marks (its accents), white space simplified.
// Lengths, distances and offsets count UTF-16 code units, so a character
// outside the Basic Multilingual Plane counts two, and a replacement always
// covers exactly the characters of the words it replaces.
//
// Closeness, for a window key h and an entry key k with L the larger of their
// lengths and d their distance: the score is 1 when h == k, else 1 - d / L.
// The best entry is taken when its score is at least 0.86 with d <= 1 for
// L <= 5 (so short keys must match exactly), at least 0.78 with d <= 2 for
// L >= 6, and it beats the second best by 0.08 or the second best is 0. Two
// equally close entries therefore block each other.
//
// The phrase is walked from its last word to its first, longest window
// first, so earlier offsets stay valid. A window that would reach into a
// span already replaced is not tried (its words are no longer in the text);
// shorter windows at the same word still are.
//
// Stateless: the spoken-report session builds the index when capture starts
// and hands it to each call.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

/// One entry of the index.
struct EntradaTermo {
    QString textoCatalogo;  ///< the term or reference as the catalogue writes it, trimmed
    QString chave;          ///< its comparison key
    QStringList tokens;     ///< the key's words; never empty
};

/// One word of a phrase: a letter or number followed by letters, numbers
/// and marks. Offsets are UTF-16 code units into the phrase.
struct TokenTexto {
    int inicio = 0;  ///< first code unit
    int fim = 0;     ///< just past the last code unit
    QString texto;
};

/// Replaces `indice` with the entries of the terms and of the references'
/// values: one per comparison key (a reference replaces a term of the same
/// key, a later text an earlier one), blank ones left out, sorted by word
/// count and then key length, most first.
void montarIndiceTermos(QVector<EntradaTermo>& indice, const QStringList& termos,
                        const QMap<QString, QString>& referencias);

/// The phrase with its close catalogue terms in the catalogue's spelling;
/// the phrase itself when it is blank, the index is empty or nothing is
/// close enough. Entries of more than four words are never matched.
QString corrigirTermosAproximados(const QVector<EntradaTermo>& indice, const QString& texto);

/// The words of a text, in order.
QVector<TokenTexto> tokenizarPalavras(const QString& texto);

/// Levenshtein distance (unit costs) between the UTF-16 code units of `a`
/// and `b`, letter case counting.
int distanciaEdicao(const QString& a, const QString& b);

#pragma once
// The meaning vectors of the findings catalogue: for every description
// (CDescricao) with a name, one embedding vector per text (the name itself
// and each of its synonyms), kept in a JSON file beside the catalogue file,
// brought in step with the catalogue through the cloud's embedding endpoint
// (web/ClienteEmbeddings.h), and used to rank the descriptions by cosine
// similarity to a query vector (a dictated phrase's).
//
// Cache file: the catalogue's folder, its base name (up to the last
// suffix) and ".embeddings.json" ("descricoes.json" ->
// "descricoes.embeddings.json"). One indented JSON object: "modelo" (the
// embedding model, web/AcessoNuvem.h), "formato" 2, "dimensoes" 1536 and
// "itens": {name: {text: [numbers]}}. A file that is missing, unreadable,
// not JSON, of another "modelo" or another "formato" loads as empty, and
// the next save replaces it. A component that is not finite as a float
// (1e300, NaN) reads as 0, and a vector without components is dropped. The
// file is written whole through a temporary file and a rename; a failed
// write is only logged, and the old file stays.
//
// Keys are exact (case-sensitive, untrimmed names; texts as requested) and
// ordered by their UTF-16 code units. All ranking arithmetic is single
// precision.
//
// Threads: the object belongs to its owner's thread (the UI thread); the
// requests of `sincronizar` wait in a local event loop of that thread.

#include "stores/CDescricao.h"
#include "web/ClienteEmbeddings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CCacheEmbeddings {
public:
    using Textos = QMap<QString, VetorEmbedding>;

    /// The cache of the catalogue file `caminhoCatalogo`, loaded at once.
    explicit CCacheEmbeddings(const QString& caminhoCatalogo);

    /// The cache file of a catalogue file (see above).
    static QString caminhoCache(const QString& caminhoCatalogo);

    /// Replaces `itens` with the file's contents.
    void carregar();
    /// Writes `itens` to the file (its folder made when missing).
    void salvar();
    /// True when `itens` holds at least one name.
    bool temItens() const { return !itens.isEmpty(); }
    /// Brings the cache in step with `descricoes`: names no description has
    /// go, texts a description no longer has go, and only the missing texts
    /// are requested (in batches of 200); an unchanged catalogue sends
    /// nothing and writes nothing. A description's texts are its name as it
    /// stands and its synonyms trimmed, each once (a synonym equal to the
    /// name adds nothing); a description without a name is ignored; two
    /// descriptions of one name share its texts. Saves when anything
    /// changed. False, with `erro` from the request, when the missing
    /// vectors could not be had: the vectors held before stay (less the
    /// removals, which are saved), and the missing texts are asked again
    /// next time.
    bool sincronizar(const QList<CDescricao>& descricoes, QString& erro);
    /// The names of at most `n` descriptions, the most similar first: a
    /// name's score is the best cosine of its vectors with `consulta`, each
    /// over the components both have (the query's norm over all of its
    /// own). Vectors of norm 0 do not count, nor does a name without a
    /// usable vector. Empty for an empty cache, an empty or zero query, or
    /// `n` of 0 or less. Equal scores come in name order.
    QStringList maisSimilares(const VetorEmbedding& consulta, int n) const;

    /// The cache file.
    QString caminho;
    /// Name -> text -> vector.
    QMap<QString, Textos> itens;
};

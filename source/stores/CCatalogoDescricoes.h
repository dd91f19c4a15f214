#pragma once
// The description catalogue: every description (finding kind) of the
// findings catalogue, kept in a JSON file ("descricoes.json" in the data
// folder, or a file of the same form that the caller names).
//
// File: a UTF-8 JSON array of description objects (byte-order mark
// accepted), written indented with CR LF line ends through a temporary file
// and a rename. Reading never fails: missing keys and values of another
// type take their defaults, and a missing, unreadable or malformed file gives
// an empty catalogue (its state says which). The list is sorted by name,
// comparing UTF-8 bytes.
//
// Saving and removing work on the file's own array, so entries this program
// does not know stay as they are. A file that exists but cannot be read or
// does not parse is never replaced: saving into it is refused and reported.

#include "stores/CDescricao.h"
#include "stores/LeituraJson.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class CCatalogoDescricoes {
public:
    /// The data folder's "descricoes.json".
    CCatalogoDescricoes();
    explicit CCatalogoDescricoes(const QString& caminho);

    /// Empties the list, remembers the path (also when the file cannot be
    /// read, so a later save creates it), reads the file and sorts by name.
    void carregar(const QString& caminho);

    QList<CDescricao> lista;
    QString caminho;
    /// What the last carregar found at the path.
    ozra::json::EstadoArquivo estado = ozra::json::EstadoArquivo::Ausente;
};

/// A description read from one object of the file (textoPadrao derived:
/// the first tool row's texto2 or texto3 longer than one character, else
/// the name).
CDescricao descricaoDeJson(const QJsonObject& o);
/// The object written for a description, with its "id" as given.
QJsonObject descricaoParaJson(const CDescricao& d);

/// True when a's name comes before b's (unsigned UTF-8 bytes).
bool compararDescricoesPorNome(const CDescricao& a, const CDescricao& b);

/// A copy of the first description whose reference equals `texto` ignoring
/// case, or whose name equals it exactly; else a default description.
CDescricao buscarDescricaoPorNome(const QList<CDescricao>& lista, const QString& texto);

/// Writes `d` into the catalogue's file and list. The key is `chave`, or
/// d's reference when empty; the entry replaced is the first whose id equals
/// d's (when d has one) or whose reference equals the key ignoring case,
/// else the description is added (a new one numbered one above the largest
/// id of the file). Returns false with the reason in `erro` when the file
/// exists but cannot be read or parsed (nothing is changed) or cannot be
/// written (the list in memory is still updated, the file stays as it was).
bool salvarDescricaoCatalogo(CCatalogoDescricoes& catalogo, const CDescricao& d, const QString& chave,
                             QString* erro = nullptr);

/// Removes the first entry whose reference equals `chave` ignoring case from
/// the file and then from the list. False, with file and list unchanged,
/// when the file cannot be read or parsed, holds no such entry, or cannot
/// be written.
bool excluirDescricaoCatalogo(CCatalogoDescricoes& catalogo, const QString& chave, QString* erro = nullptr);

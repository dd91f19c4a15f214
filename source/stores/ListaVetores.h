#pragma once
// The curve preset library of one family, kept as one 216-byte file per
// preset (CVetor) in the data folder's "Vetores/" (found whatever its letter
// case) and its sub-folders.
//
// Families differ only by the file extension: "vec" (the main window's
// curve presets: the mandibular canal and the root-canal types) and "ven"
// (the vector panel's canal names, grouped by upper and lower teeth). When a
// family has no file yet, loading creates its built-in set and writes it.
//
// A preset's file is named after the preset (built-in "ven" presets after
// their order number); the name becomes a file name only after the
// characters a file name cannot hold (separators, "..", control characters)
// are replaced, so a preset never writes outside the folder.

#include "stores/CVetor.h"

#include <QJsonArray>
#include <QString>

#include <vector>

class ListaVetores {
public:
    /// The library of family `extensao`, loaded at once from the presets
    /// folder (carregarVetores).
    explicit ListaVetores(const QString& extensao = QStringLiteral("vec"));

    std::vector<CVetor> vetores;  ///< in list order
    QString extensao;             ///< "vec" or "ven"
};

/// The data folder's "Vetores/", with its trailing "/".
QString pastaVetores();

/// Appends every "*.<extensao>" file of `pasta` and its sub-folders (listing
/// order); a preset with order 0 is numbered from 1 on (in memory only).
/// When none is found, the family's built-in set is created and written
/// into `pasta`. Finally sorts by order (equal orders keep listing order).
void carregarVetores(ListaVetores& lista, const QString& pasta, const QString& extensao);

/// The preset in the file of that name (relative to the presets folder);
/// always a record: a missing file gives a new one, a short file fills only
/// the fields its bytes reach.
CVetor lerArquivoVetor(const QString& nomeArquivo);

/// Writes the preset's 216 bytes through a temporary file and a rename, to
/// `caminho` inside the presets folder (`relativo`) or as given, creating
/// the folder first. A relative path that leaves the presets folder is
/// refused. False when nothing was written.
bool gravarArquivoVetor(const QString& caminho, const CVetor& vetor, bool relativo);

/// Writes the preset as "<name>.<extension>" in the presets folder (an
/// existing file of that name is replaced) and appends it to the library,
/// also when the write failed. Returns whether the file was written.
bool salvarVetor(ListaVetores& lista, const CVetor& vetor);

/// The file name salvarVetor uses for a preset name.
QString nomeArquivoVetor(const QString& nome, const QString& extensao);

/// The presets' JSON objects in list order.
QJsonArray vetoresParaJson(const ListaVetores& lista);

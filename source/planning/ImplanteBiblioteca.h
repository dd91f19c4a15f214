#pragma once
// One implant of an implant library: an STL file found under the library
// folder, with what its path and file name tell (manufacturer, line,
// display name, nominal size) and the user's marks (favourite, recently
// used) from the "Implantes" settings group. A plain value record, filled
// by carregarBiblioteca (CatalogoImplantes.h); every text comes from a
// file or folder name, so it is shown as plain text.

#include <QDateTime>
#include <QString>

#include <vector>

struct ImplanteBiblioteca {
    /// Full path of the file as the folder walk gave it, with "/" separators.
    QString caminho;
    /// The path below the library folder, with "/" separators.
    QString caminhoRelativo;
    /// The first folder below the library folder, cleaned; "Geral" /
    /// "General" for a file directly in the library folder.
    QString fabricante;
    /// The folders between the manufacturer and the file, cleaned and joined
    /// with " / "; "Sem linha" / "No line" when there are none.
    QString linha;
    /// The file name up to its last ".", cleaned ("_" and "-" become spaces,
    /// runs of white space one space, none at the ends).
    QString nomeBase;
    /// `nomeBase`, or the whole file name when that is empty.
    QString nome;
    /// The two numbers of the "<d> x <c>" size in the file name, as written
    /// (a decimal comma stays a comma); empty when the name has no size.
    QString diametro;
    QString comprimento;
    qint64 tamanhoBytes = 0;
    QDateTime modificadoEm;
    /// The normalized path is in "Implantes/Favoritos".
    bool favorito = false;
    /// Position of the normalized path in "Implantes/Recentes" (0 the most
    /// recently used); -1 when it is not there.
    int indiceRecente = -1;
};

/// The catalogue of a library folder, in the order of the folder walk. Views
/// of it (the dialog's filtered and sorted rows) point into it and copy
/// nothing, so it is not changed while they are in use.
using CatalogoImplantes = std::vector<ImplanteBiblioteca>;

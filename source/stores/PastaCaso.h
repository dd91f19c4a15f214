#pragma once
// The one rule for where a case lives. A study opened from its DICOM folder
// "X" keeps its case (the case files, captures, reports, documents, findings,
// implants, guides, videos and exports) in "X_imagens"; one opened from its
// case folder or from a file in it ("X_imagens/Volume.dquz", the recent card
// of the case) keeps "X_imagens" too; one opened from any other file keeps
// it in the file's folder. The open sets the study's case folder from
// pastaCasoDaAbertura and every writer of case files takes that folder, so a
// case never spreads over two folders.
//
// Earlier versions wrote what a case opened from its own folder made (pane
// captures among it) into "X_imagens_imagens": such a folder is still read
// as part of its case (pastaCasoDividida), never written.
//
// Paths are whole paths with "/" separators; a case folder's name is
// matched without regard to case, as the files came from a file system that
// ignores it.

#include <QString>

namespace ozra::caso {

/// The case folder of a study opened from `caminho`: a folder, or a file
/// (then its folder is the study's). A case folder (its name ends in
/// "_imagens") is its own; any other folder's is the folder followed by
/// "_imagens", spelt as an existing entry of the disk spells it (created or
/// not); a file that is not in a case folder keeps its case in its folder.
/// Empty for an empty path.
QString pastaCasoDaAbertura(const QString& caminho);

/// Whether `pasta` is named as a case folder ("..._imagens", any case).
bool ehPastaCaso(const QString& pasta);

/// The folder that earlier versions split off the case folder `pastaCaso`
/// ("<pastaCaso>_imagens"), when it exists; empty otherwise.
QString pastaCasoDividida(const QString& pastaCaso);

}  // namespace ozra::caso

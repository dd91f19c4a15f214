#pragma once
// A DICOM folder into the program's own form: each DICOM file rewritten
// plain (uncompressed little endian, a usable gantry tilt) and, when asked,
// the rewritten folder read as one volume and saved as "Volume.dquz" and
// "VolumeComp.dquz" beside a DICOM summary "Dicom.xml", in the sibling
// folder named like the target followed by "_Imagens".
//
// Files from outside are parsed and rewritten only by the DICOM guard
// (platform/CGuardaDicom.h): a damaged or hostile file fails to rewrite and
// is named in the log; the import goes on without it.
//
// In place (target = source), the files as they were are kept in
// "<folder>/backup" under their own names. A file whose name backup already
// holds (any case: a folder converted before) is not moved there again, so
// a second conversion never overwrites the originals: it rewrites the file
// from itself instead.

#include <QString>

class CVolumeCTR;
class QProgressDialog;

/// Rewrites `origem` into `destino` through the guard; true when rewriting
/// failed (reading, changing or writing: `destino` is then as it was),
/// false on success.
bool corrigirArquivoDicom(const QString& origem, const QString& destino);

/// What the rewrite did to the files of the folder.
struct ContagemImportacao {
    int reescritos = 0;  ///< files rewritten plain into the target
    int falhas = 0;      ///< numbered files that could not be rewritten (each named in the log)
};

/// Rewrites every file of `origem` whose lower-case name, without any
/// ".dcm", ends with a digit into "<destino>/<that name>.dcm" (`destino`
/// empty: `origem`, in place). With `salvar` the target is then read as one
/// volume (VTK's DICOM reader, in the guard) and written to
/// "<destino>_Imagens": "Volume.dquz" at full resolution when `completo` or
/// `nivel` is 0, "VolumeComp.dquz" at level `nivel` when it is above 0, and
/// "Dicom.xml". `progresso` (may be null) goes from 0 to 99 over the files
/// (when there are at least 100 of them) and shows "Salvando DQUZ" while
/// the volume is saved. False, with the reason in `erro`, when a volume was asked for and
/// none could be read or written: then no volume file is written.
/// `contagem` (may be null) receives how many files were rewritten and how
/// many failed.
bool salvarVolumeInterno(const QString& origem, const QString& destino, int nivel, bool salvar, bool completo,
                         QProgressDialog* progresso, QString* erro = nullptr, ContagemImportacao* contagem = nullptr);

/// The case volume of a study read straight from DICOM: its case folder
/// (`CVolumeCTR::pastaCaso`, "<folder>_imagens") is made and the volume as
/// read (`imagem2`, else `imagemBruta`) is written there as "Volume.dquz" at
/// full resolution, with the DICOM summary "Dicom.xml" of the source folder
/// beside it (its headers read through the guard), as the import names
/// them; the source folder is not touched. Opening the folder again then
/// finds the case volume. The study then counts as converted
/// (`naoConvertido` false). False, with the reason in `erro`, when the
/// folder cannot be made or the volume not written: an older volume file
/// stays whole and the study stays unconverted. A summary that cannot be
/// written is logged and does not fail the save.
bool gravarVolumeCaso(CVolumeCTR& estudo, QString* erro = nullptr);

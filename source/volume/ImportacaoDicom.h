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

class QProgressDialog;

/// Rewrites `origem` into `destino` through the guard; true when rewriting
/// failed (reading, changing or writing: `destino` is then as it was),
/// false on success.
bool corrigirArquivoDicom(const QString& origem, const QString& destino);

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
bool salvarVolumeInterno(const QString& origem, const QString& destino, int nivel, bool salvar, bool completo,
                         QProgressDialog* progresso, QString* erro = nullptr);

#pragma once
// The series of a DICOM folder: the list of series, and the split of a mixed
// folder into one sub-folder per series.
//
// Headers come from the DICOM guard (platform/CGuardaDicom.h): a file that
// cannot be read is named in the log and skipped; it is never moved.

#include "platform/CabecalhoDicom.h"
#include "stores/ElementoDicom.h"

#include <QString>
#include <QStringList>
#include <QVector>

/// One entry each time the Series Instance UID changes along the folder's
/// DICOM files (listarArquivosDicom): `tag` the element's dictionary name,
/// `nome` the file name, `valor` the UID. With `amostrar` only every
/// (count / 10)-th file is read (at least every file when fewer than 20).
ResumoDicom listarSeriesDicom(const QString& pasta, bool amostrar);
/// The same of `arquivos`, the folder's DICOM files as listarArquivosDicom
/// lists them, with `tags` read as well from every header visited: the
/// first file's header (always visited) goes to `primeiro` when given, so
/// that a caller who needs it reads the folder in one call.
ResumoDicom listarSeriesDicom(const QString& pasta, const QStringList& arquivos, bool amostrar,
                              const QVector<ozra::plataforma::TagDicom>& tags,
                              ozra::plataforma::CabecalhoDicom* primeiro);

/// Moves the files of every series but the first (the first with a
/// non-empty Series Instance UID) into "<pasta>/f-<UID>", and files whose
/// names begin with "slx" or "sly" (any case) into "<pasta>/f-" plus the
/// name's first three characters. The UID becomes a folder name only with
/// every character outside letters, digits, ".", "-" and "_" replaced by
/// "_", and nothing is created or moved outside `pasta`. A file whose target
/// exists, or that cannot be moved, stays where it is.
void separarSeries(const QString& pasta);

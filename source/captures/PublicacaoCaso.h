#pragma once
// The files through which a case leaves the workstation, besides the
// volumes the publish window writes: the case archive ".ezip" (a tar of the
// whole study folder, packed off the UI thread), the publish set in the
// clinic's image folder and the ZIP of the study's DICOM folder. Archives
// are made in process by the platform's packer (platform/CompactacaoPacote.h:
// plain files and folders only, members "./…", a temporary name renamed).

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CVolumeCTR;

/// The end of a case archive: whether it was written whole, its path, and
/// the reason when not.
using FimEzip = std::function<void(bool ok, const QString& arquivo, const QString& erro)>;

/// Packs the open study's folder (pastaCaso) into "<folder>_<patient>.ezip"
/// beside it, in a worker thread owned by a child of `pai`; `fim` is called
/// on `pai`'s thread once the archive is whole or has failed. When `pai` is
/// destroyed first it waits for the worker and `fim` is not called. Returns
/// the archive's path.
QString gerarEzip(QObject* pai, const CVolumeCTR& estudo, FimEzip fim);
/// The same for the folder `pasta` and the patient name `paciente`.
QString gerarEzip(QObject* pai, const QString& pasta, const QString& paciente, FimEzip fim);

/// The publish base's files, in order: ".dquz", ".dfx" (the main volume at
/// `nivel` with the original and cut flags), then the copies ".cef",
/// ".plan", "pos.dat", "filtros.dat", "dicom.xml" of the study folder's
/// files. An existing copy whose source is missing is removed; the others
/// replace the earlier file only once whole. The files written go to
/// `escritos`, each failure (the file and why) to `falhas`; true when none
/// failed.
bool gravarConjuntoPublicacao(CVolumeCTR& estudo, const QString& base, int nivel, bool original, bool cortar,
                              QStringList* escritos, QStringList* falhas);

/// The study's DICOM folder (the folder a DICOM study was read from), empty
/// for a study that did not come from DICOM.
QString pastaDicomEstudo(const CVolumeCTR& estudo);

/// The study's own folder: pastaCaso, else pastaEstudo.
QString pastaCasoEstudo(const CVolumeCTR& estudo);

/// Copies the folder `origem` into the new folder `destino` (which must not
/// exist), recursively, hidden files included; a file is copied without
/// overwriting. Symbolic links, devices, FIFOs and sockets are left out and
/// logged, so a link cycle or a link to "/" copies nothing more. Stops at
/// the first failure.
bool copiarPasta(const QString& origem, const QString& destino);

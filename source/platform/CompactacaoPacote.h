#pragma once
// Archives the program writes, in this process with libarchive, in place of
// the system "tar" and "tar.exe -a": the case archive (tar), the ZIP of a
// study's DICOM folder and the presentation package (a ZIP whose member
// names the caller gives).
//
// The same rules hold for every form:
// - a folder is packed with plain files and folders only: symbolic links
//   (a link to "/etc/passwd", a link cycle), devices, FIFOs and sockets are
//   left out and each is logged, so nothing outside the folder gets in and
//   the walk always ends;
// - a folder's members are named "./<path relative to the folder>";
// - the archive is written under a temporary name in its own folder and
//   renamed over the target only when whole, so a failed write leaves any
//   earlier archive as it was and never a half archive;
// - a file that changes size while it is packed fails the write rather than
//   storing a member other than its header claims.
// Errors come back as false with the reason in `erro` (may be null).
// Thread-safe: nothing here touches shared state but the log, so a caller
// may pack off the UI thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ozra::plataforma {

enum class FormatoEscrita {
    Tar,  ///< uncompressed tar (POSIX pax, restricted)
    Zip,  ///< ZIP, every file deflated
};

/// One member of an archive: a folder, the bytes of `dados`, or the file
/// `origem` read while writing (so a large volume is never held whole).
struct MembroEscrito {
    QString nome;  ///< the member's name in the archive, "/"-separated
    QByteArray dados;
    QString origem;  ///< when not empty, the file whose bytes are the member's
    bool pasta = false;
};

/// Writes `membros`, in order, into `arquivo` in `formato`.
bool escreverPacote(const QString& arquivo, FormatoEscrita formato, const QList<MembroEscrito>& membros,
                    QString* erro = nullptr);

/// The members of every plain file and folder under `pasta` (the folder
/// itself excluded), named "./…", in a stable order (by path). The files of
/// `excluidos` (whole paths: the archive being written, its temporary) are
/// left out; so is every entry that is not a plain file or folder, each
/// noted in the log and in `deixados`.
QList<MembroEscrito> membrosDaPasta(const QString& pasta, const QStringList& excluidos = {},
                                    QStringList* deixados = nullptr);

/// The case archive: every plain file and folder under `pasta` as a tar.
bool compactarPacote(const QString& pasta, const QString& arquivo, QString* erro = nullptr);

/// The same content as a ZIP (the archive of a DICOM folder).
bool compactarPastaZip(const QString& pasta, const QString& arquivo, QString* erro = nullptr);

/// The case archive of a study: "<pasta>_<paciente>.ezip" beside the image
/// folder `pasta` (without its trailing "/"), with every blank of the
/// patient name made "_"; the name is made one safe path component first.
QString arquivoPacoteCaso(const QString& pasta, const QString& paciente);

}  // namespace ozra::plataforma

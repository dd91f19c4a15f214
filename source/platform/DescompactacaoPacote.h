#pragma once
// Archives from outside (case archives, the segmentation model package)
// unpacked in this process with libarchive, in place of the system "tar".
//
// Formats: tar (any of its variants) and zip; a tar may be compressed with
// gzip or xz. Every member is checked before a byte of it is written, so
// nothing outside the target folder is ever touched: a member with an
// absolute path or a drive letter, a ".." component, a symbolic or hard
// link, a device, a FIFO or a socket stops the unpack, and so does a member
// larger than the member limit or a running total of unpacked bytes above
// the total limit (counted from the bytes themselves, since a header may
// lie about its size). What was written before the refusal stays in the
// folder; the caller decides whether the folder goes.

#include <QString>
#include <QtGlobal>

namespace ozra::plataforma {

/// Unpacks `arquivo` into `pasta` (created when missing). False with the
/// reason in `erro` (may be null) when the archive cannot be read, is
/// damaged, holds a member refused as above, or a file cannot be written.
/// Files are written through a temporary name and renamed, so an existing
/// link in the folder is replaced, never followed.
bool descompactarPacote(const QString& arquivo, const QString& pasta, qint64 limiteMembro, qint64 limiteTotal,
                        QString* erro);

}  // namespace ozra::plataforma

#pragma once
// Case archives (".ezip", an uncompressed tar, or ".zip") unpacked in this
// process: every member is checked before a byte of it is written, so that
// nothing outside the target folder is ever touched.

#include <QString>

/// The folder a case archive unpacks into: the archive path with every
/// ".ezip", then every ".zip", replaced by "_ozra" (any case).
QString pastaAlvoPacote(const QString& arquivo);

/// The largest member unpacked by default (a study volume fits well in it).
constexpr qint64 kLimiteMembroPacote = qint64(8) * 1024 * 1024 * 1024;

/// Unpacks `arquivo` into `pasta` (created when missing). A member with an
/// absolute path, a ".." component, a link or device, or more than `limite`
/// bytes stops the unpack: false, with the reason in `erro`. Files are
/// written through a temporary name and renamed, so an existing link in the
/// folder is replaced, never followed.
bool descompactarPacote(const QString& arquivo, const QString& pasta, qint64 limite, QString* erro);

/// The case archive of a study: "<pasta>_<paciente>.ezip" beside the image
/// folder `pasta`, with every blank of the patient name made "_"; the name
/// is made one safe path component first.
QString arquivoPacoteCaso(const QString& pasta, const QString& paciente);

/// Writes every plain file and folder under `pasta` into the tar archive
/// `arquivo` (members named relative to `pasta`, as "./name"). Links and
/// devices are left out. The archive is written under a temporary name and
/// renamed at the end, so a failed write leaves any earlier archive whole;
/// false with the reason in `erro`.
bool compactarPacote(const QString& pasta, const QString& arquivo, QString* erro);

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

#pragma once
// Case archives (".ezip", a tar, or ".zip"): where one unpacks, its name
// beside the image folder. Writing and unpacking one are the platform's
// (platform/CompactacaoPacote.h, platform/DescompactacaoPacote.h), shared
// with the other archives the program writes and reads.

#include "platform/CompactacaoPacote.h"

#include <QString>

/// The folder a case archive unpacks into: the archive path with every
/// ".ezip", then every ".zip", replaced by "_ozra" (any case).
QString pastaAlvoPacote(const QString& arquivo);

/// The limits a case archive is unpacked under (descompactarPacote): its
/// largest member (a study volume fits well in it) and the most the whole
/// archive unpacks to.
constexpr qint64 kLimiteMembroPacote = qint64(8) * 1024 * 1024 * 1024;
constexpr qint64 kLimiteTotalPacote = qint64(64) * 1024 * 1024 * 1024;

/// The case archive's name beside its folder (platform/CompactacaoPacote.h).
using ozra::plataforma::arquivoPacoteCaso;

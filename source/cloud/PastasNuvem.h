#pragma once
// What the work-order list asks of the cloud workstation's folders: where
// the workstation keeps its DICOM cases by default, and whether a folder's
// files include a processed volume (the workstation uploads only those).

#include <QString>
#include <QStringList>

/// The cloud workstation's default DICOM folder: the old layout's
/// "C:/quz/DICOM" on this platform (under the settings' base folder).
QString pastaDicomPadrao();

/// Whether one of `arquivos` (names or paths) ends in ".dquz" or ".dfx",
/// in any case; false for an empty list.
bool contemVolumeProcessado(const QStringList& arquivos);

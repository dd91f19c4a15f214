#pragma once
// What opening a work order's case does with files, without a window: the
// series archives of an older-server attendance and the case files a DICOM
// import carries into the cloud case folder.

#include <QString>

/// Brings the series archive "dcm<serie>.zip" (serie empty, "01", "02") of
/// attendance `n` from the older clinic server `servidor` into the open
/// dialog's start folder (pastaInicialAbrir) as "<six-digit n>dcm<serie>.zip":
/// nothing when it is there; a copy of the images folder's local archive
/// when there is one; else a download. What is not a ZIP archive (the
/// server's error page) is deleted rather than kept as a series. True when
/// the archive is there afterwards.
bool baixarSerieZip(const QString& n, const QString& servidor, const QString& serie);

/// Copies the case files ("inicio.png", "dicom.xml", "paci.xml",
/// "paci.xml.new", "paciente.cef", "paciente.plan") from `origem` into
/// `destino`; a missing source or an existing target is passed over.
/// The number copied.
int copiarArquivosCaso(const QString& origem, const QString& destino);

#pragma once
// How DICOM value texts are shown in the summary.

#include <QByteArray>
#include <QString>

/// The display bytes of a value text as GDCM gave it: for the six dates
/// (Instance Creation, Study, Series, Acquisition and Content Date, Patient's
/// Birth Date) day, month and year of the YYYYMMDD text joined by "/"
/// (missing characters give empty parts); for Exposure Time the value as a
/// decimal integer (0 when it is not one) divided by 1000, truncated toward
/// zero; for every other element the bytes up to the first NUL.
QByteArray valorExibicaoDicom(quint16 grupo, quint16 elemento, const QByteArray& bruto);

/// Bytes of a DICOM text decoded as Windows-1252.
QString textoWindows1252(const QByteArray& bytes);

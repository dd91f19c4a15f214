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

/// A summary's display text back in DICOM form, the bytes of a value text
/// as GDCM's string conversion reads it: the six dates from day/month/year
/// (any other form, or "//" for an empty date, as it stands: a date that is
/// no YYYYMMDD then fails its VR); the exposure time in seconds back in
/// milliseconds (a text that is no integer as it stands); every text
/// encoded as Windows-1252.
QByteArray valorDicomDoResumo(quint16 grupo, quint16 elemento, const QString& exibido);

/// Bytes of a DICOM text decoded as Windows-1252.
QString textoDicomWindows1252(const QByteArray& bytes);

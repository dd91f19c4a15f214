#pragma once
// Bytes as XML element text, for the files other programs read (the DICOM
// summary "dicom.xml", the desktop's MIME description).

#include <QByteArray>

/// `bytes` in a single-byte encoding (each byte one character, Latin-1) as
/// ASCII XML text: printable ASCII (0x20 to 0x7F) as it is, the five
/// entities for '"', '&', '\'', '<' and '>', and every other byte as a
/// decimal character reference ("&#233;" for 0xE9, "&#9;" for a tab). The
/// control bytes that XML 1.0 forbids even as references (below 0x20 but
/// tab, line feed and carriage return) become "&#65533;", so the document
/// stays readable and a reader still sees that something was there.
QByteArray escaparXml(const QByteArray& bytes);

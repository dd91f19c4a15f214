#pragma once
// The findings view's own settings file, "C:/quz/Pivex.ini" of the old
// layout (under the installation's base folder here).
//
// The file was written by hand or by older tools in either UTF-8 or the
// Windows code page, so it is decoded as UTF-8 when that is valid and as
// Windows-1252 otherwise. This is the one reader of the file: the settings'
// stamp folder and the findings view both ask it.

#include <QByteArray>
#include <QString>

/// The value of the first line "key = value" of the whole file whose key
/// matches ignoring case (section headers are not considered), trimmed; empty
/// when the file is missing or no line matches.
QString readPivexIniValue(const QString& chave);

/// The same rule on the file's bytes, for callers (and tests) that hold them.
QString valorPivexIni(const QByteArray& bytes, const QString& chave);

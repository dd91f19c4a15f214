#pragma once
// An auto-text file brought in from outside: a JSON object whose array
// "AutoTextEntries" holds {"Name": ..., "Value": ...} pairs, or a file that
// is nearly that (raw line breaks inside the values), read entry by entry.
// The bytes may be UTF-8 (with or without a byte-order mark) or, failing
// that, Windows-1252. One command per distinct name, the last value of a
// name winning; an empty name is read and dropped.

#include "htmleditor/TextCommand.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

namespace htmleditor {

/// The entries met so far, by name (ordered), with their counts.
struct AutoTextEntries {
    QMap<QString, QString> values;
    int read = 0;        ///< every entry counted, empty names included
    int duplicates = 0;  ///< entries whose name came before
    /// Counts the entry read; an empty name goes no further, a repeated one
    /// replaces the earlier value and counts as a duplicate.
    void add(const QString& name, const QString& value);
    void clear() { *this = AutoTextEntries(); }
};

/// What an import file gave: the commands, or an error text (Portuguese,
/// shown as it stands) and no commands.
struct AutoTextImport {
    std::vector<TextCommand> commands;
    QString error;
    int entriesRead = 0;
    int duplicates = 0;
};

/// The whole file: the JSON form first, the pattern form when that fails.
AutoTextImport parseAutoTextImport(const QByteArray& bytes);
/// The JSON form on UTF-8 text: true when at least one entry was read.
bool parseAutoTextJson(const QByteArray& utf8, AutoTextEntries& entries);
/// The pattern form on decoded text: true only when every object opening
/// of the text is a whole entry (and there is one at least).
bool parseAutoTextPattern(const QString& text, AutoTextEntries& entries);
/// The command of one entry: id "atext:" and the SHA-1 of the name, the
/// name as shortcut, the value as text expansion, the tag "atext".
TextCommand commandFromImportEntry(const QString& name, const QString& value);

}  // namespace htmleditor

/*
 * Turns the bytes of an auto-text file into text expansion commands. The bytes are decoded once,
 * and the same text goes first to the strict JSON reader and, if that refuses it, to a pattern
 * matcher. Both readers feed one AutoTextEntries, whose counts decide whether the reading is
 * accepted. Commands are built only after a reader succeeds, so a refused file yields an error and
 * no partial list.
 */
#include "htmleditor/AutoTextImport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextCodec>

namespace htmleditor {

namespace {

/// UTF-8 when every sequence is valid, else Windows-1252 (Latin-1 when the
/// codec is missing).
QString decode(const QByteArray& bytes) {
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars catches a multi-byte sequence cut off at the end of the data, which
    // invalidChars alone would not report.
    if (state.invalidChars == 0 && state.remainingChars == 0) return text;
    if (QTextCodec* legacy = QTextCodec::codecForName("Windows-1252")) return legacy->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

/// Whether a string literal of the text holds a raw control character (a
/// line break typed into a value): not JSON, though Qt's reader takes it.
bool rawControlInString(const QByteArray& utf8) {
    bool inString = false;
    for (int i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!inString) {
            inString = c == '"';
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inString = false;
        } else if (c < 0x20) {
            return true;
        }
    }
    return false;
}

}  // namespace

void AutoTextEntries::add(const QString& name, const QString& value) {
    ++read;
    if (name.isEmpty()) return;
    // Must be tested before the insert, or every name would count as its own duplicate.
    if (values.contains(name)) ++duplicates;
    values.insert(name, value);
}

bool parseAutoTextJson(const QByteArray& utf8, AutoTextEntries& entries) {
    if (rawControlInString(utf8)) return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    const QJsonValue list = document.object().value(QStringLiteral("AutoTextEntries"));
    if (!list.isArray() || list.toArray().isEmpty()) return false;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject()) continue;
        const QJsonObject entry = element.toObject();
        if (!entry.contains(QStringLiteral("Name")) || !entry.contains(QStringLiteral("Value"))) continue;
        entries.add(entry.value(QStringLiteral("Name")).toString(), entry.value(QStringLiteral("Value")).toString());
    }
    // Elements skipped above are not counted, while entries with an empty name are, so a list of
    // unnamed entries succeeds with no values.
    return entries.read > 0;
}

bool parseAutoTextPattern(const QString& text, AutoTextEntries& entries) {
    // The lookahead accepts a closing brace only before another object or the end of the list, so
    // a value such as `a "b"} c` is captured whole despite its inner quotes and brace.
    static const char* const entry =
        R"re(\{\s*"Name"\s*:\s*"(.*?)"\s*,\s*"Value"\s*:\s*"(.*?)"\s*\}(?=\s*,\s*\{|\s*,?\s*\]\s*\}\s*$))re";
    static const QRegularExpression whole(QString::fromLatin1(entry), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression opening(QString::fromLatin1(R"re(\{\s*"Name"\s*:)re"));
    QRegularExpressionMatchIterator it = whole.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        entries.add(m.captured(1), m.captured(2));
    }
    // A broken entry can make the lazy value run on into the next one: two openings but one match,
    // so the counts differ.
    int openings = 0;
    for (QRegularExpressionMatchIterator o = opening.globalMatch(text); o.hasNext(); o.next()) ++openings;
    // One entry that the whole pattern misses would be lost silently: the
    // file is refused instead.
    return entries.read > 0 && entries.read == openings;
}

TextCommand commandFromImportEntry(const QString& name, const QString& value) {
    TextCommand c;
    const QByteArray key = name.toUtf8();
    c.id = "atext:" + QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().toStdString();
    c.name = key.toStdString();
    c.shortcut = c.name;
    c.type = TextCommandType::TextExpansion;
    c.outputText = value.toUtf8().toStdString();
    c.tags = {"atext"};
    c.enabled = true;
    return c;
}

AutoTextImport parseAutoTextImport(const QByteArray& bytes) {
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QString text = decode(body);
    AutoTextEntries entries;
    if (!parseAutoTextJson(text.toUtf8(), entries)) {
        // The pattern reader compares the read count with the openings, so it must start from
        // zero.
        entries.clear();
        if (!parseAutoTextPattern(text, entries)) {
            AutoTextImport failed;
            failed.error = QStringLiteral("O arquivo selecionado nao esta no formato AutoTextEntries esperado.");
            return failed;
        }
    }
    AutoTextImport r;
    r.entriesRead = entries.read;
    r.duplicates = entries.duplicates;
    // The map yields commands in name order, not file order: names b, a, b and an empty one give
    // four read, one duplicate and commands a, b.
    for (auto it = entries.values.cbegin(); it != entries.values.cend(); ++it)
        r.commands.push_back(commandFromImportEntry(it.key(), it.value()));
    return r;
}

}  // namespace htmleditor

#include "htmleditor/EditorDocument.h"

#include "app/Traducao.h"

#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <utility>
#include <vector>

namespace htmleditor {

EditorDocument::EditorDocument(QObject* parent) : QObject(parent) {}

void EditorDocument::setHtml(const QString& html) {
    if (html == m_html) return;
    m_html = html;
    emit htmlChanged(m_html);
}

void EditorDocument::setModified(bool modified) {
    if (modified == m_modified) return;
    m_modified = modified;
    emit modifiedChanged(m_modified);
}

namespace {

// The markers, compared case-sensitively. The older form (version 2, one
// body block) is only read.
const QString kV3 = QStringLiteral("<!--OZ_HTML_EDITOR_V3-->");
const QString kV2 = QStringLiteral("<!--OZ_HTML_EDITOR_V2-->");
const QString kHeaderStart = QStringLiteral("<!--OZ_HEADER_START-->");
const QString kHeaderEnd = QStringLiteral("<!--OZ_HEADER_END-->");
const QString kBodyStart = QStringLiteral("<!--OZ_BODY_START-->");
const QString kBodyEnd = QStringLiteral("<!--OZ_BODY_END-->");
const QString kPageStart = QStringLiteral("<!--OZ_BODY_PAGE_START:");
const QString kPageEnd = QStringLiteral("<!--OZ_BODY_PAGE_END:");
const QString kFooterStart = QStringLiteral("<!--OZ_FOOTER_START-->");
const QString kFooterEnd = QStringLiteral("<!--OZ_FOOTER_END-->");
const QString kMarkerClose = QStringLiteral("-->");

/// The first block between two fixed markers, trimmed; `found` says whether
/// there was one. The end is the first end marker after the start, as the
/// shortest match would take it.
QString block(const QString& text, const QString& start, const QString& end, bool* found) {
    const int s = text.indexOf(start);
    const int e = s < 0 ? -1 : text.indexOf(end, s + start.size());
    *found = e >= 0;
    return *found ? text.mid(s + start.size(), e - s - start.size()).trimmed() : QString();
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/// The page blocks of a version-3 text in file order, with their numbers;
/// false when any page start marker opens no complete block of a positive
/// number, whose text a frame would otherwise drop. Each block ends at the
/// first end marker of its own number, so a block whose end comes late
/// holds the blocks before it; the search goes on after that end. Every
/// start is looked at once and every end searched once from its start:
/// the time grows with the text, however the markers are damaged.
bool pageBlocks(const QString& text, std::vector<std::pair<int, QString>>* blocks) {
    int from = 0;
    while (true) {
        const int s = text.indexOf(kPageStart, from);
        if (s < 0) return true;
        int d = s + kPageStart.size();
        const int digits = d;
        while (d < text.size() && isDigit(text.at(d))) ++d;
        if (d == digits || !text.midRef(d).startsWith(kMarkerClose)) return false;
        const QString number = text.mid(digits, d - digits);
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok || n <= 0) return false;
        const int contentStart = d + kMarkerClose.size();
        const QString end = kPageEnd + number + kMarkerClose;
        const int e = text.indexOf(end, contentStart);
        if (e < 0) return false;
        blocks->emplace_back(n, text.mid(contentStart, e - contentStart).trimmed());
        from = e + end.size();
    }
}

/// Whether `bytes` hold at least one well-formed UTF-8 sequence of more
/// than one byte.
bool holdsUtf8Sequence(const QByteArray& bytes) {
    for (int i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        const int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (more == 0 || i + more >= bytes.size()) continue;
        bool whole = true;
        for (int k = 1; k <= more && whole; ++k) whole = (static_cast<unsigned char>(bytes.at(i + k)) & 0xC0) == 0x80;
        if (whole) return true;
    }
    return false;
}

}  // namespace

QString emptySectionHtml() {
    return QStringLiteral("<p></p>");
}

QString frameDocument(const QString& header, const QStringList& pages, const QString& footer) {
    const QStringList written = pages.isEmpty() ? QStringList{emptySectionHtml()} : pages;
    QString out;
    out.reserve(header.size() + footer.size() + 256);
    const QChar lf = QLatin1Char('\n');
    out += kV3 + lf + kHeaderStart + lf + header + lf + kHeaderEnd + lf;
    for (int n = 1; n <= written.size(); ++n) {
        out.reserve(out.size() + written[n - 1].size() + 96);
        const QString number = QString::number(n);
        out += kPageStart + number + kMarkerClose + lf + written[n - 1] + lf + kPageEnd + number + kMarkerClose + lf;
    }
    out += kFooterStart + lf + footer + lf + kFooterEnd;
    return out;
}

ParsedDocument parseDocumentText(const QString& text) {
    ParsedDocument plain;
    plain.body = text;
    plain.pages = QStringList{text};
    if (!text.contains(kV2) && !text.contains(kV3)) return plain;

    ParsedDocument d;
    bool headerFound = false;
    bool footerFound = false;
    d.header = block(text, kHeaderStart, kHeaderEnd, &headerFound);
    d.footer = block(text, kFooterStart, kFooterEnd, &footerFound);
    if (!headerFound || !footerFound) return plain;
    if (!text.contains(kV3)) {
        bool bodyFound = false;
        d.body = block(text, kBodyStart, kBodyEnd, &bodyFound);
        if (!bodyFound) return plain;
        // The older form has no pages: a page start outside its three
        // blocks is text the next save would drop, so the frame is not
        // trusted, as for the paged form.
        if (text.count(kPageStart) > d.header.count(kPageStart) + d.body.count(kPageStart) + d.footer.count(kPageStart))
            return plain;
        d.pages = QStringList{d.body};
        d.structured = true;
        return d;
    }
    std::vector<std::pair<int, QString>> blocks;
    if (!pageBlocks(text, &blocks) || blocks.empty()) return plain;
    // Equal numbers keep both, in file order: a duplicated block loses no
    // text, and the next save numbers them apart.
    std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& b : blocks) d.pages << b.second;
    d.body = d.pages.first();
    d.structured = true;
    return d;
}

bool readDocumentFile(const QString& path, QString& text, QString* damage) {
    if (damage) damage->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64LL * 1024 * 1024) return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    const bool mixed = state.invalidChars > 0 && holdsUtf8Sequence(bytes);
    // The whole text, past any NUL byte: a reader that stopped there would
    // lose what follows it.
    text = state.invalidChars == 0 || mixed ? utf8 : QTextCodec::codecForName("Windows-1252")->toUnicode(bytes);
    if (!damage) return true;
    if (bytes.contains('\0'))
        *damage = textoIdioma(QStringLiteral("contém bytes nulos"), QStringLiteral("it holds NUL bytes"));
    else if (mixed)
        *damage = textoIdioma(QStringLiteral("há bytes que não são UTF-8 no meio do texto UTF-8"),
                              QStringLiteral("there are bytes that are not UTF-8 inside its UTF-8 text"));
    else if ((text.contains(kV3) || text.contains(kV2)) && !parseDocumentText(text).structured)
        *damage = textoIdioma(QStringLiteral("o cabeçalho, as páginas e o rodapé não estão completos"),
                              QStringLiteral("its header, pages and footer are not complete"));
    return true;
}

}  // namespace htmleditor

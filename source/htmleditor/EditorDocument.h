#pragma once
// A section's text as its controller last stored it, and whether it changed
// since the last load or save. Only the controller writes it.
//
// Beside it, the text form of a whole document, as ".docy" files, the
// editor's change signal and its source view hold it: the header, each body
// page and the footer, each framed by comment markers. Reading never trusts
// a damaged frame in part: a frame that would leave any page's text behind
// is no frame, and the whole text is then the one body page.

#include <QObject>
#include <QString>
#include <QStringList>

namespace htmleditor {

class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(QObject* parent = nullptr);

    QString html() const { return m_html; }
    /// Stores the text and emits htmlChanged; nothing when it is the stored one.
    void setHtml(const QString& html);
    bool isModified() const { return m_modified; }
    /// Stores the flag and emits modifiedChanged; nothing when unchanged.
    void setModified(bool modified);

signals:
    void htmlChanged(QString html);
    void modifiedChanged(bool modified);

private:
    QString m_html;
    bool m_modified = false;
};

/// A document text split into its sections. `structured`: the text had a
/// complete, recognised frame; else header and footer are empty and the
/// whole text, markers included, is the body and the one page.
struct ParsedDocument {
    QString header;
    QString body;
    QStringList pages;
    QString footer;
    bool structured = false;
};

/// The HTML of an empty page or section.
QString emptySectionHtml();

/// The document in the form this program writes: the version line, the
/// header, pages 1 .. N (one empty page when `pages` is empty) and the
/// footer, each between its markers on lines of their own, separated by
/// line feeds, with none after the last marker.
QString frameDocument(const QString& header, const QStringList& pages, const QString& footer);

/// Splits a document text. Without a version marker the text is a plain
/// HTML page. A frame is recognised only when its header and footer blocks
/// (and for the older form its single body block) are complete and every
/// page start marker opens a block closed by the end marker of the same
/// positive number; pages then come in ascending number order, equal
/// numbers in file order, gaps closed up; text between blocks is ignored.
/// Pure: the same text always gives the same result.
ParsedDocument parseDocumentText(const QString& text);

/// A document file as the editor opens one: UTF-8 (a byte-order mark
/// dropped), else Windows-1252, the encoding of older versions' files.
/// False when it cannot be read or is beyond 64 MiB (no document of this
/// program is that large). `damage` receives why the file does not read
/// whole, or is emptied when it does: a text marked as this program's
/// document whose frame is incomplete (cut short, or garbage through a
/// marker; parseDocumentText would give it as one page), bytes that are no
/// UTF-8 among UTF-8 text (garbage inside; such a text is read as UTF-8 with
/// the bad bytes replaced, since read as Windows-1252 every accent would
/// change), or NUL bytes. A damaged file is never saved over.
bool readDocumentFile(const QString& path, QString& text, QString* damage = nullptr);

}  // namespace htmleditor

#pragma once
// Document models turned into the HTML the generated-document editor opens.
//
// HTML and ".docy" models are read as text (UTF-8, else Windows-1252; a
// ".docy" gives its body pages without header and footer). A DOCX model is
// unpacked in this process (platform/DescompactacaoPacote.h) into a private
// temporary folder, removed when the call ends, within the limits below,
// and its "word/document.xml" becomes simple HTML: paragraphs with their
// alignment, runs with bold, italic, underline, font, size and colour,
// tabs, breaks, embedded pictures and tables (nested ones too). Elements
// and attributes are found by their namespace, whatever prefix a writer
// bound it to. A picture is embedded only when its relationship is internal
// and its target lies inside the unpacked package, so a model can never
// pull a file of this machine into the document.
//
// The merge puts each placeholder value in as text (escaped once, a line
// feed as "<br>") and the report content, which is HTML, as it stands.
// Error texts are Portuguese, as the callers show them.

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <memory>

class QTemporaryDir;
class QXmlStreamReader;

namespace htmleditor {

/// The unpack limits of a DOCX model: what a member and the whole package
/// may unpack to (a zip bomb stops at them with the reason).
inline constexpr qint64 kLimiteMembroDocx = 64LL * 1024 * 1024;
inline constexpr qint64 kLimiteTotalDocx = 256LL * 1024 * 1024;

/// A DOCX relationship id -> the absolute path of its target file.
using DocxRelationships = QMap<QString, QString>;

/// The merged HTML of the model at `path` (".html", ".htm", ".docy" or
/// ".docx", any letter case), or empty with `error` set.
QString convertTemplateToHtml(const QString& path, const QString& reportContent,
                              const QMap<QString, QString>& placeholders, QString* error = nullptr);

/// Each "[key]" replaced by its escaped value (keys in ascending order, so
/// later keys see earlier values), the phrase of a key whose value is blank
/// left out first (stores/DadosPaciente.h); then every "[ConteudoRelatorio]" by the
/// content, or without that mark the content after a page break when it
/// is not blank.
QString mergeTemplateFields(const QString& templateHtml, const QString& reportContent,
                            const QMap<QString, QString>& placeholders);

/// The template text of an HTML or ".docy" file.
QString readHtmlTemplate(const QString& path, QString* error = nullptr);

/// A ".docy" text's body pages joined by page-break divisions; any other
/// text, or a frame that is not whole, unchanged.
QString extractDocyBodyPages(const QString& text);

QString convertDocxTemplate(const QString& path, const QString& reportContent,
                            const QMap<QString, QString>& placeholders, QString* error = nullptr);

/// Unpacks the DOCX at `path` into a new temporary folder, handed to the
/// caller in `temporario` (who owns it; the folder goes with it), and gives
/// the package folder in `pasta`. False with `error` set when the file is
/// missing, cannot be unpacked or has no DOCX structure (the temporary
/// folder is then already gone).
bool extractDocxPackage(const QString& path, QString& pasta, std::unique_ptr<QTemporaryDir>& temporario,
                        QString* error = nullptr);

/// The HTML of the package's "word/document.xml".
QString docxDocumentToHtml(const QString& pasta, QString* error = nullptr);
/// The HTML of a document part's text: paragraphs and tables at any depth
/// outside the ones already read; on malformed XML what came before it,
/// with the reader's message in `error`. Tables nested deeper than 32
/// levels are left out.
QString docxXmlToHtml(const QString& texto, const DocxRelationships& relacoes, QString* error = nullptr);
DocxRelationships readDocxRelationships(const QString& pasta);

/// Each reads from the element's start up to and including its end.
QString docxParagraphToHtml(QXmlStreamReader& xml, const DocxRelationships& relacoes);
QString docxRunToHtml(QXmlStreamReader& xml, const DocxRelationships& relacoes);
QString docxTableToHtml(QXmlStreamReader& xml, const DocxRelationships& relacoes);

/// The current element's name without its prefix.
QString xmlLocalName(const QXmlStreamReader& xml);

/// "data:<type>;base64,<bytes>" of a picture file; empty when unreadable.
QString imageFileToDataUri(const QString& path);

/// The plain text of a rules file: a ".docx" converted and laid out as
/// rich text, any other file read whole as UTF-8.
QString readRulesFileText(const QString& path, QString* error = nullptr);

}  // namespace htmleditor

// What leaves the editor and what arrives from outside the keyboard: the
// PDF export, dictated text with its corrections, a section's HTML from the
// assistant and images from the image panel.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/IEditorHost.h"
#include "htmleditor/IResourcePicker.h"
#include "htmleditor/QtHtmlSerializer.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlEditorToolBar.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "platform/GravacaoSegura.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace htmleditor {

namespace {

// The sheet in units of 1/96 inch.
constexpr double kSheetWidth = 793.70;
constexpr double kSheetHeight = 1122.52;
constexpr double kSideMargin = 96;
constexpr double kMinimumBand = 75.59;
constexpr int kPdfResolution = 300;

QString emptyOr(const QString& html) {
    return html.trimmed().isEmpty() ? QStringLiteral("<p></p>") : html;
}

/// While alive, text layout takes the screen for a 96 dpi one. A document
/// measures the lengths of its style sheets (paragraph margins) against the
/// screen's resolution even when it is laid out for a device of its own, so
/// on a denser screen the paragraphs would come out closer together.
class LayoutAt96Dpi {
public:
    LayoutAt96Dpi() : m_before(QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    }
    ~LayoutAt96Dpi() { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, m_before); }
    LayoutAt96Dpi(const LayoutAt96Dpi&) = delete;
    LayoutAt96Dpi& operator=(const LayoutAt96Dpi&) = delete;

private:
    bool m_before;
};

/// A text document laid out as on a 96 dpi device: a document without a
/// device of its own measures its points at the screen's resolution, which
/// would make the same file come out larger on a denser screen.
struct SheetDocument {
    QImage device;
    QTextDocument document;
    SheetDocument(const QString& html, const QFont& font, const QString& color) : device(1, 1, QImage::Format_RGB32) {
        // 3780 dots per metre is what QImage reports as 96 dpi.
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        document.documentLayout()->setPaintDevice(&device);
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(HtmlEditorWidget::sectionStyleSheet(color));
        document.setDocumentMargin(0);
        document.setHtml(emptyOr(html));
    }
    double heightAt(double width) {
        document.setPageSize(QSizeF(width, 1000000));
        const QTextBlock last = document.lastBlock();
        return last.isValid() ? document.documentLayout()->blockBoundingRect(last).bottom() : 0;
    }
    void draw(QPainter& p, const QRectF& area) {
        document.setPageSize(area.size());
        p.save();
        p.translate(area.topLeft());
        document.drawContents(&p, QRectF(QPointF(0, 0), area.size()));
        p.restore();
    }
};

/// The end of the paragraph before the cursor's start asks for a space in
/// front of what comes next: a word, not a space or the paragraph's start.
bool wantsSpaceBefore(const QTextCursor& c) {
    QTextCursor at(c);
    at.setPosition(c.selectionStart());
    const QString before = at.block().text().left(at.positionInBlock());
    return !before.isEmpty() && !before.back().isSpace();
}

}  // namespace

// ---- PDF ----

void HtmlEditorWidget::savePdf() {
    if (!m_host || !m_host->resourcePicker()) return;
    QString path = m_host->resourcePicker()->choosePdfSavePath();
    if (path.trimmed().isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QLatin1String(".pdf");
    if (exportPdf(path)) return;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Aviso;
    m.titulo = textoIdioma(QStringLiteral("Salvar PDF"), QStringLiteral("Save PDF"));
    m.texto = textoIdioma(QStringLiteral("Nao foi possivel salvar o PDF."), QStringLiteral("Could not save the PDF."));
    m.botoes = CInteracaoUsuario::Ok;
    m.padrao = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}

bool HtmlEditorWidget::exportPdf(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    if (m_sourceMode)
        loadDocument(m_sourceView->toPlainText());
    else
        storeCurrentPage();

    // Painted into memory and written through a temporary file and a
    // rename, so a write cut short leaves an older PDF of that name whole.
    QByteArray bytes;
    {
        const LayoutAt96Dpi at96;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));

        const double w = std::max(1.0, kSheetWidth - 2 * kSideMargin);
        const double maximumBand = std::max(1.0, (kSheetHeight - 192) / 3);
        const bool headerInUse = m_headerFooterShown;
        const bool footerInUse = m_headerFooterShown && sectionHasContent(m_footerController);
        SheetDocument header(m_headerController->html(), m_headerEdit->font(), QStringLiteral("#5F5A52"));
        SheetDocument footer(m_footerController->html(), m_footerEdit->font(), QStringLiteral("#5F5A52"));
        const double hh = headerInUse ? header.heightAt(w) : 0;
        const double fh = footerInUse ? footer.heightAt(w) : 0;
        const double n = headerInUse ? std::min(std::max(hh, kMinimumBand), maximumBand) : 0;
        const double f = footerInUse ? std::min(std::max(fh, kMinimumBand), maximumBand) : 0;
        const double top = headerInUse ? n : 96;
        const QRectF headerArea(kSideMargin, 0, w, std::max(n, 1.0));
        const QRectF bodyArea(kSideMargin, top, w,
                              std::max(1.0, (footerInUse ? kSheetHeight - f : kSheetHeight) - top - 96));
        const QRectF footerArea(kSideMargin, kSheetHeight - f, w, std::max(f, 1.0));

        QStringList pages = m_pages;
        if (pages.isEmpty()) pages << QStringLiteral("<p></p>");
        QPainter p;
        if (!p.begin(&writer)) return false;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) writer.newPage();
            p.save();
            p.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);
            p.fillRect(QRectF(0, 0, kSheetWidth, kSheetHeight), Qt::white);
            if (headerInUse) header.draw(p, headerArea);
            SheetDocument body(pages[i], m_bodyEdit->font(), QStringLiteral("#1B1915"));
            body.draw(p, bodyArea);
            if (footerInUse) footer.draw(p, footerArea);
            if (m_headerFooterShown) {
                p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
                const double line = QRectF(0, 0, kSheetWidth, std::max(n, 1.0)).bottom();
                p.drawLine(QLineF(0, line, kSheetWidth, line));
                if (footerInUse) p.drawLine(QLineF(0, kSheetHeight - f, kSheetWidth, kSheetHeight - f));
            }
            p.restore();
        }
        if (!p.end()) return false;
    }
    if (bytes.isEmpty() || !ozra::plataforma::gravarArquivoSeguro(path, bytes)) return false;
    const QFileInfo written(path);
    return written.exists() && written.size() > 0;
}

// ---- Dictation ----

bool HtmlEditorWidget::partialTextShownIn(HtmlTextEdit* editor) const {
    if (!editor || m_partialEditor != editor || m_partialStart.isNull() ||
        m_partialStart.document() != editor->document())
        return false;
    // A hypothesis the clinician edited, or that a page change replaced, is
    // no longer ours to take back.
    QTextCursor range(m_partialStart);
    range.setPosition(m_partialEnd.position(), QTextCursor::KeepAnchor);
    return range.selectedText() == m_partialText;
}

void HtmlEditorWidget::forgetPartialText() {
    m_partialStart = QTextCursor();
    m_partialEnd = QTextCursor();
    m_partialText.clear();
    m_partialEditor = nullptr;
}

void HtmlEditorWidget::insertText(const QString& text) {
    const bool fromSource = m_sourceMode;
    if (fromSource) toggleSourceMode(false);
    HtmlTextEdit* e = activeEditor();
    if (!e) return;
    // The page was just reloaded from the source text, its caret at the
    // start: the phrase follows the text instead of sticking to its front.
    if (fromSource) e->moveCursor(QTextCursor::End);
    if (partialTextShownIn(e)) {
        QTextCursor range(m_partialStart);
        range.setPosition(m_partialEnd.position(), QTextCursor::KeepAnchor);
        range.removeSelectedText();
    }
    forgetPartialText();
    if (text.isEmpty()) return;
    QTextCursor c = e->textCursor();
    if (wantsSpaceBefore(c)) c.insertText(QStringLiteral(" "));
    const int from = c.selectionStart();
    c.insertText(text);
    e->setTextCursor(c);
    DictationSegment segment{QTextCursor(e->document()), text};
    segment.range.setPosition(from);
    segment.range.setPosition(c.position(), QTextCursor::KeepAnchor);
    // Text typed or dictated right after the phrase is not part of it.
    segment.range.setKeepPositionOnInsert(true);
    m_dictationSegments.append(segment);
}

void HtmlEditorWidget::updatePartialText(const QString& text) {
    if (m_sourceMode) return;
    HtmlTextEdit* e = activeEditor();
    if (!e) return;
    if (!partialTextShownIn(e)) {
        forgetPartialText();
        QTextCursor c = e->textCursor();
        c.clearSelection();
        if (wantsSpaceBefore(c)) {
            c.insertText(QStringLiteral(" "));
            e->setTextCursor(c);
        }
        m_partialStart = QTextCursor(e->document());
        m_partialStart.setPosition(c.position());
        m_partialEnd = m_partialStart;
        m_partialEnd.setKeepPositionOnInsert(true);
        m_partialEditor = e;
    }
    const int from = m_partialStart.position();
    QTextCursor range(m_partialStart);
    range.setPosition(m_partialEnd.position(), QTextCursor::KeepAnchor);
    range.insertText(text);
    m_partialStart.setPosition(from);
    m_partialEnd.setPosition(from + int(text.size()));
    m_partialText = text;
    e->setTextCursor(range);
}

void HtmlEditorWidget::insertParagraphBreak() {
    if (m_sourceMode) toggleSourceMode(false);
    HtmlTextEdit* e = activeEditor();
    if (!e || e->document()->toPlainText().isEmpty()) return;
    QTextCursor c(e->document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertBlock();
    e->setTextCursor(c);
}

void HtmlEditorWidget::setVoiceDictationListening(bool listening) {
    m_toolbar->setVoiceDictationListening(listening);
}

void HtmlEditorWidget::applyDictationCorrection(const QString& textoOriginal, const QString& textoCorrigido) {
    const auto it = std::find_if(m_dictationSegments.begin(), m_dictationSegments.end(),
                                 [&](const DictationSegment& s) { return s.text == textoOriginal; });
    if (it == m_dictationSegments.end()) return;
    QTextCursor range = it->range;
    m_dictationSegments.erase(it);
    if (range.selectedText() == textoOriginal && textoCorrigido != textoOriginal) range.insertText(textoCorrigido);
}

// ---- A section's HTML and images ----

QString HtmlEditorWidget::activeSectionHtml() {
    HtmlTextEdit* e = activeEditor();
    return e ? e->toHtml() : QString();
}

void HtmlEditorWidget::setActiveSectionHtml(const QString& html) {
    if (m_sourceMode) toggleSourceMode(false);
    HtmlTextEdit* e = activeEditor();
    if (!e) return;
    // An assistant's answer is outside HTML like any other: it passes the
    // filter every section's HTML passes on its way in.
    e->setHtml(QtHtmlSerializer().sanitize(html));
}

void HtmlEditorWidget::insertImageFromPath(const QString& path) {
    if (m_sourceMode) toggleSourceMode(false);
    if (HtmlEditorController* c = controllerOf(activeEditor())) c->execute(QStringLiteral("image"), path);
}

}  // namespace htmleditor

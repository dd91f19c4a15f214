/*
 * Turns QTextEdit into a text area that reports its formatting and HTML by signal and lets the
 * mouse select and resize inline images. Document changes restart one timer whose timeout sends
 * the HTML, while caret and selection changes send a freshly computed state at once. Image work
 * turns on a single stored document position: a press sets it, moves resize the image there, and
 * painting draws the outline and handles over it. That position is a plain number that does not
 * follow edits, so loads, drops and key presses outside a drag clear it. Rectangles are recomputed
 * from the document on demand, which keeps them right after scrolling.
 */
#include "htmleditor/ui/HtmlTextEdit.h"

#include "htmleditor/ui/FormatoCaractere.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace htmleditor {

namespace {

// Smallest side of a resized image, in pixels. It is also the floor of availableImageWidth, so the
// upper bound of a resize cannot fall below the lower one.
constexpr int kMinimoImagem = 16;
constexpr int kLadoAlca = 8;

/// The text area's own pointer off the handles: the I-beam the rich-text
/// control sets on its viewport. Unsetting the cursor instead would show
/// the parent's arrow over the text after the first move.
void cursorDeTexto(QWidget* viewport) {
    if (viewport->cursor().shape() != Qt::IBeamCursor) viewport->setCursor(Qt::IBeamCursor);
}

}  // namespace

HtmlTextEdit::HtmlTextEdit(QWidget* parent) : QTextEdit(parent) {
    // Queued connections copy signal arguments by registered type name, so the name here has to
    // match the one spelled in the signal's signature.
    qRegisterMetaType<htmleditor::SelectionState>("htmleditor::SelectionState");
    setAcceptDrops(true);
    m_changeTimer.setSingleShot(true);
    // Starting a running timer restarts it: changes at 0, 200 and 400 ms give a single notice, at
    // 700 ms.
    m_changeTimer.setInterval(300);
    connect(this, &QTextEdit::cursorPositionChanged, this, &HtmlTextEdit::emitSelectionState);
    connect(this, &QTextEdit::selectionChanged, this, &HtmlTextEdit::emitSelectionState);
    connect(&m_changeTimer, &QTimer::timeout, this, &HtmlTextEdit::emitHtmlChanged);
    // Bound to the document object that exists now. QTextEdit::setHtml refills that same object,
    // so the connection outlives each load.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_changeTimer.start(); });
    applyDefaultFormat(true);
    // Setting the default paragraph format is no edit of the user's: no
    // change notice, and nothing for Ctrl+Z to take back.
    m_changeTimer.stop();
    document()->clearUndoRedoStacks();
}

QString HtmlTextEdit::toHtml() const {
    return QTextEdit::toHtml();
}

void HtmlTextEdit::setHtml(const QString& html) {
    // The stored position belongs to the text about to be replaced, so it has to go before the
    // load.
    clearImageSelection();
    QTextEdit::setHtml(html);
    // Spaces alone count as blank. A text with content keeps the line heights and margins it was
    // loaded with; only a blank one gets the default paragraph.
    const bool vazio = toPlainText().trimmed().isEmpty() && !html.contains(QLatin1String("<img"), Qt::CaseInsensitive);
    applyDefaultFormat(vazio);
    // The load is announced now, below; the debounced notice it started would
    // report the same text again later, as if the user had changed it. The
    // load left nothing to undo, and the default format adds nothing either.
    m_changeTimer.stop();
    document()->clearUndoRedoStacks();
    emit selectionStateChanged(selectionState());
    emit htmlChanged(QTextEdit::toHtml());
}

void HtmlTextEdit::setReadOnly(bool readOnly) {
    QTextEdit::setReadOnly(readOnly);
}

bool HtmlTextEdit::isReadOnly() const {
    return QTextEdit::isReadOnly();
}

QString HtmlTextEdit::defaultFontFamily() {
    return QFontDatabase().families().contains(QStringLiteral("Calibri"), Qt::CaseSensitive) ? QStringLiteral("Calibri")
                                                                                             : QStringLiteral("Arial");
}

void HtmlTextEdit::applyDefaultFormat(bool withParagraph) {
    QFont fonte(defaultFontFamily());
    fonte.setPointSizeF(11.0);
    // setFont sets the fallback for text that names no font. The merge below also writes family
    // and size into the caret's own format, so newly typed text carries them explicitly.
    setFont(fonte);
    QTextCharFormat caractere;
    caractere.setFontFamily(fonte.family());
    caractere.setFontPointSize(11);
    mergeCurrentCharFormat(caractere);
    if (!withParagraph) return;
    QTextCursor c = textCursor();
    // Starts from the existing block format because setBlockFormat replaces it whole; a fresh one
    // would lose alignment, indent and list membership.
    QTextBlockFormat paragrafo = c.blockFormat();
    paragrafo.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    paragrafo.setBottomMargin(10);
    c.setBlockFormat(paragrafo);
    setTextCursor(c);
}

// Describes the caret or selection through one character: the first selected one, else the one
// left of the caret, else the cursor's own format at the start of a paragraph. Paragraph values
// come from the cursor's block, and the text counts cover the whole document.
SelectionState HtmlTextEdit::selectionState() const {
    SelectionState s;
    const QTextCursor cursor = textCursor();
    QTextCharFormat f;
    if (cursor.hasSelection()) {
        QTextCursor c(cursor);
        // charFormat describes the character before a cursor, hence the extra step: for a
        // selection from 5 to 9 a cursor at 6 reads character 5.
        c.setPosition(cursor.selectionStart() + 1);
        f = c.charFormat();
    } else if (cursor.positionInBlock() > 0) {
        // A fresh cursor at the caret reads the character left of it, not
        // the typing format; one moved a further position left would read
        // the character before that one.
        QTextCursor c(document());
        c.setPosition(cursor.position());
        f = c.charFormat();
    } else {
        f = cursor.charFormat();
    }
    const QTextBlockFormat b = cursor.blockFormat();

    s.hasSelection = cursor.hasSelection();
    // Text without a weight of its own counts as normal, 50; bold starts at 75.
    s.fontWeight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : 50;
    s.bold = s.fontWeight > 74;
    s.fontSize = f.fontPointSize();
    // An unset size reads as 0 and a font sized in pixels reports -1 points, so both steps test
    // for zero or less before falling back.
    if (s.fontSize <= 0) s.fontSize = f.font().pointSizeF();
    if (s.fontSize <= 0) s.fontSize = currentFont().pointSizeF();
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strikeOut = f.fontStrikeOut();
    s.subscript = f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    s.superscript = f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    s.alignment = static_cast<int32_t>(b.alignment());
    s.linkHref = f.anchorHref();
    s.isLink = !s.linkHref.isEmpty();
    s.fontFamily = f.font().family();
    if (s.fontFamily.isEmpty()) s.fontFamily = currentFont().family();
    // A format without a brush of its own answers an empty brush (black,
    // no style): that is the default colour, not black.
    const QBrush frente = f.foreground();
    s.textColor = frente.style() != Qt::NoBrush && frente.color().isValid() ? frente.color() : QColor(0x1B, 0x19, 0x15);
    const QBrush fundo = f.background();
    s.backgroundColor =
        fundo.style() != Qt::NoBrush && fundo.color().isValid() ? fundo.color() : QColor(Qt::transparent);
    s.indentLevel = b.indent();
    s.paragraphSpacing = b.bottomMargin();
    // A proportional height of 115 becomes 1.15. Zero tells the receiver that the paragraph uses
    // some other kind of line height, including the default one.
    s.lineHeight = b.lineHeightType() == QTextBlockFormat::ProportionalHeight ? b.lineHeight() / 100.0 : 0.0;
    // The list pointer is null outside a list. Styles not named here set neither flag.
    if (const QTextList* lista = cursor.currentList()) {
        switch (lista->format().style()) {
            case QTextListFormat::ListDisc:
            case QTextListFormat::ListCircle:
            case QTextListFormat::ListSquare: s.bulletList = true; break;
            case QTextListFormat::ListDecimal:
            case QTextListFormat::ListLowerAlpha:
            case QTextListFormat::ListUpperAlpha:
            case QTextListFormat::ListLowerRoman:
            case QTextListFormat::ListUpperRoman: s.numberedList = true; break;
            default: break;
        }
    }
    // A paragraph without the property yields an invalid variant, which converts to 0: no heading.
    s.headingLevel = b.property(HeadingLevelProperty).toInt();
    const QString texto = document()->toPlainText();
    s.characterCount = texto.size();
    const QString aparado = texto.trimmed();
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    // Runs of white space separate words once: " um  dois " counts 10 characters but 2 words.
    // Blank text is handled apart and gives 0.
    s.wordCount = aparado.isEmpty() ? 0 : aparado.split(espacos, Qt::SkipEmptyParts).size();
    return s;
}

double HtmlTextEdit::availableImageWidth() const {
    const double margem = document() ? document()->documentMargin() : 0.0;
    return std::max(static_cast<double>(kMinimoImagem), viewport()->width() - 2.0 * margem);
}

void HtmlTextEdit::emitSelectionState() {
    emit selectionStateChanged(selectionState());
}

void HtmlTextEdit::emitHtmlChanged() {
    emit htmlChanged(QTextEdit::toHtml());
}

bool HtmlTextEdit::imageAt(int position, QTextImageFormat* format) const {
    // The count includes the final paragraph separator, so an empty document still has position 0.
    // Callers rely on the check, since mousePressEvent may pass -1.
    if (position < 0 || position > document()->characterCount() - 1) return false;
    const QTextCharFormat f = formatoDoCaractere(document(), position);
    if (!f.isImageFormat()) return false;
    if (format) *format = f.toImageFormat();
    return true;
}

QSizeF HtmlTextEdit::imageDisplaySize(const QTextImageFormat& format) const {
    if (format.width() > 0 && format.height() > 0) return QSizeF(format.width(), format.height());
    const QVariant recurso = document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
    // A default QSizeF is -1 by -1, so the tests for zero or less below also catch a name with no
    // usable resource.
    QSizeF tamanho;
    if (recurso.canConvert<QPixmap>() && !recurso.value<QPixmap>().isNull())
        tamanho = recurso.value<QPixmap>().size();
    else if (recurso.canConvert<QImage>())
        tamanho = recurso.value<QImage>().size();
    // Last attempt before the fixed size: the image name is taken as a file path, and the reader
    // is asked only for the dimensions.
    if ((tamanho.width() <= 0 || tamanho.height() <= 0) && QFileInfo::exists(format.name()))
        tamanho = QImageReader(format.name()).size();
    if (tamanho.width() <= 0 || tamanho.height() <= 0) return QSizeF(64, 64);
    return tamanho;
}

QRect HtmlTextEdit::imageRect(int position) const {
    QTextImageFormat f;
    if (!imageAt(position, &f)) return QRect();
    QTextCursor c(document());
    c.setPosition(position);
    // The caret rectangle in front of the image gives the corner, already in viewport pixels and
    // shifted by scrolling. Only its size is replaced, by the image's.
    QRect r = cursorRect(c);
    const QSizeF tamanho = imageDisplaySize(f);
    r.setSize(QSize(qRound(tamanho.width()), qRound(tamanho.height())));
    return r;
}

QRect HtmlTextEdit::handleRect(const QRect& rect, int handle) {
    QPoint canto;
    switch (handle) {
        case 1: canto = rect.topLeft(); break;
        case 2: canto = rect.topRight(); break;
        case 3: canto = rect.bottomLeft(); break;
        default: canto = rect.bottomRight(); break;
    }
    // Centres the square on the corner pixel. A 100 x 50 rectangle at 0,0 has its bottom right at
    // 99,49, so handle 4 starts at 95,45 and spans 95 to 102 across; half of it lies outside the
    // image.
    return QRect(canto - QPoint(kLadoAlca / 2, kLadoAlca / 2), QSize(kLadoAlca, kLadoAlca));
}

int HtmlTextEdit::handleAt(const QPoint& point) const {
    if (m_selectedImage < 0) return 0;
    const QRect r = imageRect(m_selectedImage);
    // The rectangle is invalid once the stored position no longer holds an image, and then no
    // handle can be hit.
    if (!r.isValid()) return 0;
    for (int h = 1; h <= 4; ++h)
        if (handleRect(r, h).contains(point)) return h;
    return 0;
}

void HtmlTextEdit::updateHandleCursor(const QPoint& point) {
    switch (handleAt(point)) {
        case 1:
        case 4: viewport()->setCursor(Qt::SizeFDiagCursor); break;
        case 2:
        case 3: viewport()->setCursor(Qt::SizeBDiagCursor); break;
        default: cursorDeTexto(viewport()); break;
    }
}

void HtmlTextEdit::clearImageSelection() {
    // Runs on ordinary presses too, so it returns early when nothing is selected and spares a
    // repaint. The drag flag is cleared along with the position, or the next move would go on
    // resizing.
    if (m_selectedImage < 0 && !m_resizing) return;
    m_selectedImage = -1;
    m_resizing = false;
    m_activeHandle = 0;
    cursorDeTexto(viewport());
    viewport()->update();
}

void HtmlTextEdit::keyPressEvent(QKeyEvent* event) {
    if (m_selectedImage >= 0 && !m_resizing) clearImageSelection();
    // Key events arrive accepted. Ignoring first makes it possible to tell whether a receiver of
    // keyPressed claimed the key; accepting again afterwards restores the usual state for the
    // handling below.
    event->ignore();
    emit keyPressed(event);
    if (event->isAccepted()) return;
    event->accept();
    if (!isReadOnly()) {
        QTextCursor c = textCursor();
        if (event->key() == Qt::Key_Tab && c.currentList()) {
            QTextBlockFormat b = c.blockFormat();
            b.setIndent(b.indent() + 1);
            c.setBlockFormat(b);
            return;
        }
        if (event->key() == Qt::Key_Backtab && c.currentList()) {
            QTextBlockFormat b = c.blockFormat();
            // The indent stops at zero: 3 becomes 2, while 1 and 0 both become 0.
            b.setIndent(b.indent() < 2 ? 0 : b.indent() - 1);
            c.setBlockFormat(b);
            return;
        }
        const Qt::KeyboardModifiers m = event->modifiers();
        if (event->key() == Qt::Key_V && (m & Qt::ControlModifier) && (m & Qt::ShiftModifier)) {
            const QMimeData* area = QApplication::clipboard()->mimeData();
            // A clipboard without text falls through to QTextEdit's own key handling.
            if (area && area->hasText()) {
                insertPlainText(area->text());
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

void HtmlTextEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Handles are tested before images because they reach past the image's edge; a press on
        // that outer part would otherwise count as a press beside the image and clear the
        // selection.
        if (!isReadOnly() && m_selectedImage >= 0) {
            const int alca = handleAt(event->pos());
            if (alca != 0) {
                m_resizing = true;
                m_activeHandle = alca;
                m_pressX = event->pos().x();
                m_pressY = event->pos().y();
                QTextImageFormat f;
                m_startSize = imageAt(m_selectedImage, &f) ? imageDisplaySize(f) : QSizeF();
                if (m_startSize.width() <= 0 || m_startSize.height() <= 0)
                    m_startSize = QSizeF(imageRect(m_selectedImage).size());
                // The whole drag is measured from the size, ratio and point stored at the press,
                // so rounding does not build up from move to move. The fallback ratio of 1 avoids
                // a division by zero height.
                m_aspectRatio = m_startSize.height() > 0 ? m_startSize.width() / m_startSize.height() : 1.0;
                event->accept();
                return;
            }
        }
        const int posicao = cursorForPosition(event->pos()).position();
        // cursorForPosition returns the nearest gap between characters: in front of the image for
        // a press on its left half, behind it for one on the right. Both candidates are therefore
        // tried; a gap at 7 also tests character 6.
        for (int p : {posicao, posicao - 1}) {
            if (!imageAt(p)) continue;
            // The nearest gap is returned even for a press far beyond the line's end, so the point
            // must also lie within 3 pixels of the image.
            if (!imageRect(p).adjusted(-3, -3, 3, 3).contains(event->pos())) continue;
            QTextCursor c(document());
            c.setPosition(p);
            c.setPosition(p + 1, QTextCursor::KeepAnchor);
            setTextCursor(c);
            m_selectedImage = p;
            viewport()->update();
            emitSelectionState();
            event->accept();
            return;
        }
    }
    clearImageSelection();
    QTextEdit::mousePressEvent(event);
}

void HtmlTextEdit::resizeSelectedImage(const QPoint& point) {
    const double dx = point.x() - m_pressX;
    const double dy = point.y() - m_pressY;
    // Growth in width and height, positive when dragged outwards. Handles on the left or top edge
    // therefore flip the sign of the mouse movement.
    double dl = dx, da = dy;
    switch (m_activeHandle) {
        case 1:
            dl = -dx;
            da = -dy;
            break;
        case 2:
            dl = dx;
            da = -dy;
            break;
        case 3:
            dl = -dx;
            da = dy;
            break;
        default: break;
    }
    const double limite = std::max(m_startSize.width(), availableImageWidth());
    const double a = m_startSize.width() + dl;
    const double b = (m_startSize.height() + da) * m_aspectRatio;
    // The axis that changes the width more wins. From 200 x 100, ratio 2, handle 4 moved by 20,30
    // gives a = 220 and b = 130 * 2 = 260, so the image becomes 260 x 130; with a limit of 240 it
    // becomes 240 x 120.
    double largura = std::abs(a - m_startSize.width()) >= std::abs(b - m_startSize.width()) ? a : b;
    largura = std::max(static_cast<double>(kMinimoImagem), std::min(largura, limite));
    // For very flat images the minimum height overrides the ratio: 400 x 20 narrowed to 100 would
    // be 5 high and is set to 16.
    const double altura = std::max(static_cast<double>(kMinimoImagem), largura / m_aspectRatio);

    QTextImageFormat f;
    if (!imageAt(m_selectedImage, &f)) {
        clearImageSelection();
        return;
    }
    f.setWidth(largura);
    f.setHeight(altura);
    QTextCursor c(document());
    c.setPosition(m_selectedImage);
    c.setPosition(m_selectedImage + 1, QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
    setTextCursor(c);
    document()->markContentsDirty(m_selectedImage, 1);
    viewport()->update();
}

void HtmlTextEdit::mouseMoveEvent(QMouseEvent* event) {
    // QTextEdit does not see these moves, so a drag on a handle does not start a text selection.
    if (m_resizing && m_selectedImage >= 0) {
        resizeSelectedImage(event->pos());
        event->accept();
        return;
    }
    updateHandleCursor(event->pos());
    QTextEdit::mouseMoveEvent(event);
}

void HtmlTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The size stays as the last move left it; the release only ends the drag and refreshes the
    // pointer.
    if (m_resizing && event->button() == Qt::LeftButton) {
        m_resizing = false;
        m_activeHandle = 0;
        updateHandleCursor(event->pos());
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void HtmlTextEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    if (m_selectedImage < 0) return;
    const QRect r = imageRect(m_selectedImage);
    if (!r.isValid()) return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(QStringLiteral("#3366FF")), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given width and height, hence the reduction by 1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(QStringLiteral("#1B1915")), 1, Qt::SolidLine));
    p.setBrush(QColor(QStringLiteral("#FFFFFF")));
    // Each handle covers exactly its 8 x 8 hit square, outline included.
    for (int h = 1; h <= 4; ++h) p.drawRect(handleRect(r, h).adjusted(0, 0, -1, -1));
}

QString HtmlTextEdit::imagePathFromMime(const QMimeData* mime) {
    if (!mime) return QString();
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const QString caminho = url.toLocalFile();
        if (QImageReader(caminho).canRead()) return caminho;
    }
    return QString();
}

// Serves both enter and move events, since QDragEnterEvent derives from QDragMoveEvent. Dragged
// text is refused as well, because only an image file is accepted.
void HtmlTextEdit::acceptImageDrag(QDragMoveEvent* event) {
    if (!isReadOnly() && !imagePathFromMime(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void HtmlTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    acceptImageDrag(event);
}

void HtmlTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    acceptImageDrag(event);
}

void HtmlTextEdit::dropEvent(QDropEvent* event) {
    const QString caminho = isReadOnly() ? QString() : imagePathFromMime(event->mimeData());
    if (caminho.isEmpty()) {
        event->ignore();
        return;
    }
    clearImageSelection();
    // The caret goes to the drop point before the signal, so a directly connected receiver can
    // insert at the current cursor.
    setTextCursor(cursorForPosition(event->pos()));
    emit imageDropped(caminho);
    event->acceptProposedAction();
}

}  // namespace htmleditor

#include "htmleditor/ui/TextCommandAdapter.h"

#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/HtmlTextEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace htmleditor {

TextCommandAdapter::TextCommandAdapter(QObject* target, std::shared_ptr<TextCommandEngine> engine, QObject* parent)
    : QObject(parent),
      m_target(target),
      m_textEdit(qobject_cast<QTextEdit*>(target)),
      m_plainTextEdit(qobject_cast<QPlainTextEdit*>(target)),
      m_htmlTextEdit(qobject_cast<HtmlTextEdit*>(target)),
      m_engine(std::move(engine)) {
    qRegisterMetaType<htmleditor::CommandResult>("htmleditor::CommandResult");
    qRegisterMetaType<std::vector<htmleditor::TextCommand>>("std::vector<htmleditor::TextCommand>");
    if (m_htmlTextEdit)
        connect(m_htmlTextEdit, &HtmlTextEdit::keyPressed, this, &TextCommandAdapter::handleKeyPressEvent,
                Qt::DirectConnection);
    else if (target)
        target->installEventFilter(this);
}

void TextCommandAdapter::handleKeyPressEvent(QKeyEvent* keyEvent) {
    if (processKey(keyEvent)) keyEvent->accept();
}

bool TextCommandAdapter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target && event->type() == QEvent::KeyPress && processKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool TextCommandAdapter::isTrigger(const QKeyEvent* keyEvent) const {
    switch (m_triggerMode) {
        case 0: return keyEvent->key() == Qt::Key_F3;
        case 1: return keyEvent->key() == Qt::Key_Tab;
        case 2: return keyEvent->key() == Qt::Key_Space && (keyEvent->modifiers() & Qt::ControlModifier);
        default: return false;
    }
}

bool TextCommandAdapter::processKey(QKeyEvent* keyEvent) {
    // A share of our own: a tool action's handler runs inside the
    // expansion, and a host may give the editor a new engine from there,
    // which deletes this adapter and drops its share.
    const std::shared_ptr<TextCommandEngine> motor = m_engine;
    if (!motor) return false;
    // A read-only text is never changed by a key, an expansion included.
    const bool editavel = m_textEdit ? !m_textEdit->isReadOnly() : m_plainTextEdit && !m_plainTextEdit->isReadOnly();
    if (editavel && isTrigger(keyEvent)) {
        const QPointer<TextCommandAdapter> vivo(this);
        const QPointer<QTextEdit> rico = m_textEdit;
        const QPointer<QPlainTextEdit> simples = m_plainTextEdit;
        // The shortcut's place, moved along by the document through
        // whatever the handler does to the text or the caret.
        QTextCursor lugar = rico ? rico->textCursor() : simples ? simples->textCursor() : QTextCursor();
        const QTextCharFormat formato = lugar.charFormat();
        lugar.clearSelection();
        const CommandResult r = motor->process(buildRequest());
        if (r.handled) {
            aplicar(rico, simples, lugar, formato, r);
            if (vivo) emit commandExecuted(r);
            return true;
        }
        if (!vivo) return false;
    }
    // After the editor has handled the key, the word left of the caret is
    // the one the suggestions are for.
    QTimer::singleShot(0, this, [this] {
        if (m_engine) emit suggestionsUpdated(m_engine->suggestions(buildRequest()));
    });
    return false;
}

CommandRequest TextCommandAdapter::buildRequest() const {
    CommandRequest r;
    QString texto;
    int caret = 0;
    if (m_textEdit) {
        texto = m_textEdit->toPlainText();
        caret = m_textEdit->textCursor().position();
    } else if (m_plainTextEdit) {
        texto = m_plainTextEdit->toPlainText();
        caret = m_plainTextEdit->textCursor().position();
    } else {
        return r;
    }
    // The byte length of the whole prefix, not a count of characters: a
    // surrogate pair is two units and four bytes.
    r.text = texto.toStdString();
    r.cursorPosition = texto.left(caret).toUtf8().size();
    return r;
}

void TextCommandAdapter::applyResult(const CommandResult& result) {
    const QTextCursor caret = m_textEdit        ? m_textEdit->textCursor()
                              : m_plainTextEdit ? m_plainTextEdit->textCursor()
                                                : QTextCursor();
    aplicar(m_textEdit, m_plainTextEdit, caret, caret.charFormat(), result);
}

void TextCommandAdapter::aplicar(QTextEdit* rico, QPlainTextEdit* simples, const QTextCursor& lugar,
                                 const QTextCharFormat& formato, const CommandResult& result) {
    if (!result.handled || (!rico && !simples) || lugar.isNull()) return;
    QTextDocument* doc = rico ? rico->document() : simples->document();
    if (lugar.document() != doc) return;
    QTextCursor c(doc);
    const int caret = lugar.position();
    c.setPosition(caret);
    const QString atalho = QString::fromStdString(result.command.shortcut);
    const int inicio = caret - atalho.size();
    // Only the shortcut itself is replaced: a handler that took it out of
    // the text leaves the inserted text beside what is there instead.
    if (inicio >= 0 && doc->toPlainText().mid(inicio, atalho.size()) == atalho) {
        c.setPosition(inicio);
        c.setPosition(caret, QTextCursor::KeepAnchor);
    }
    QTextCharFormat texto = formato;
    texto.clearProperty(QTextFormat::ObjectType);
    c.beginEditBlock();
    c.insertText(QString::fromStdString(result.insertedText), texto);
    c.endEditBlock();
    if (rico)
        rico->setTextCursor(c);
    else
        simples->setTextCursor(c);
}

}  // namespace htmleditor

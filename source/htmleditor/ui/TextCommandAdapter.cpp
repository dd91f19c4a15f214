#include "htmleditor/ui/TextCommandAdapter.h"

#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/HtmlTextEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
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
    if (!m_engine) return false;
    if (isTrigger(keyEvent)) {
        const CommandResult r = m_engine->process(buildRequest());
        if (r.handled) {
            applyResult(r);
            emit commandExecuted(r);
            return true;
        }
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
    if (!result.handled || (!m_textEdit && !m_plainTextEdit)) return;
    QTextCursor c = m_textEdit ? m_textEdit->textCursor() : m_plainTextEdit->textCursor();
    const int caret = c.position();
    const int unidades = QString::fromStdString(result.command.shortcut).size();
    c.beginEditBlock();
    c.setPosition(caret);
    c.setPosition(std::max(0, caret - unidades), QTextCursor::KeepAnchor);
    c.insertText(QString::fromStdString(result.insertedText));
    c.endEditBlock();
    if (m_textEdit)
        m_textEdit->setTextCursor(c);
    else
        m_plainTextEdit->setTextCursor(c);
}

}  // namespace htmleditor

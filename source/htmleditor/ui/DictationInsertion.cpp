/*
 * Puts dictated text into an editor in two stages: a hypothesis that is overwritten in place as it
 * changes, then the final phrase that takes its spot. The partial fields say where the hypothesis
 * stands and are reset when the final phrase arrives. Each final phrase is remembered with a
 * cursor, which is how a later correction finds it after other edits.
 */
#include "htmleditor/ui/DictationInsertion.h"

#include <QTextBlock>
#include <QTextEdit>

namespace htmleditor {

void DictationInsertion::spaceBefore(QTextCursor& cursor) {
    // Only the caret's own paragraph is looked at, so a phrase at the start of a paragraph gets no
    // space.
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    if (!before.isEmpty() && !before.back().isSpace()) cursor.insertText(QStringLiteral(" "));
}

void DictationInsertion::insertText(QTextEdit* editor, const QString& text) {
    if (!editor) return;
    if (m_partialEditor == editor && m_partialStart >= 0) {
        QTextCursor shown(editor->document());
        shown.setPosition(m_partialStart);
        shown.setPosition(m_partialStart + m_partialLength, QTextCursor::KeepAnchor);
        shown.removeSelectedText();
        // The caret goes back to where the hypothesis began, since the final phrase is inserted at
        // the editor's caret. A space put before the hypothesis is still there, so spaceBefore
        // adds no second one.
        editor->setTextCursor(shown);
    }
    m_partialStart = -1;
    m_partialLength = 0;
    m_partialEditor = nullptr;
    if (text.isEmpty()) return;
    QTextCursor cursor = editor->textCursor();
    spaceBefore(cursor);
    // Read after the space is added, which keeps the space out of the remembered phrase: "def"
    // dictated after "abc" is remembered from 4 to 7, not from 3.
    const int start = cursor.position();
    cursor.insertText(text);
    editor->setTextCursor(cursor);
    QTextCursor range(editor->document());
    range.setPosition(start);
    range.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    m_segments.push_back({range, text});
}

void DictationInsertion::updatePartialText(QTextEdit* editor, const QString& text) {
    if (!editor) return;
    if (m_partialEditor != editor || m_partialStart < 0) {
        QTextCursor cursor = editor->textCursor();
        spaceBefore(cursor);
        editor->setTextCursor(cursor);
        m_partialStart = cursor.position();
        m_partialLength = 0;
        m_partialEditor = editor;
    }
    QTextCursor shown(editor->document());
    // characterCount includes the final paragraph mark, so the last valid position is one less:
    // "abc" counts 4 and ends at 3. The limit matters when text was deleted while the hypothesis
    // was shown.
    shown.setPosition(qMin(m_partialStart, editor->document()->characterCount() - 1));
    m_partialStart = shown.position();
    shown.setPosition(qMin(m_partialStart + m_partialLength, editor->document()->characterCount() - 1),
                      QTextCursor::KeepAnchor);
    shown.insertText(text);
    m_partialLength = shown.position() - m_partialStart;
    editor->setTextCursor(shown);
}

void DictationInsertion::insertParagraphBreak(QTextEdit* editor) {
    if (!editor || editor->document()->isEmpty()) return;
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertBlock();
    editor->setTextCursor(cursor);
}

void DictationInsertion::applyCorrection(const QString& original, const QString& corrected) {
    for (auto it = m_segments.begin(); it != m_segments.end(); ++it) {
        if (it->text != original) continue;
        // The range's end moves on with text typed or dictated right after
        // it: the phrase is read from its start over its own length.
        const int start = it->range.selectionStart();
        // The cursor is copied and the start read before the erase, which destroys the segment.
        QTextCursor phrase = it->range;
        m_segments.erase(it);
        phrase.setPosition(start);
        phrase.setPosition(qMin(start + int(original.size()), phrase.document()->characterCount() - 1),
                           QTextCursor::KeepAnchor);
        // A phrase edited since then is left alone, though its segment is already gone: each
        // segment serves one correction at most.
        if (phrase.selectedText() == original && corrected != original) phrase.insertText(corrected);
        return;
    }
}

}  // namespace htmleditor

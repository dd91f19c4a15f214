#pragma once
// Spoken text going into a section editor: the recogniser's running
// hypothesis shown in place and replaced by each newer one, the final
// phrase inserted with a space before it when the paragraph needs one, a
// paragraph break at the section's end, and a later correction of a phrase
// applied only while the phrase still stands as it was inserted.

#include <QPointer>
#include <QString>
#include <QTextCursor>

#include <vector>

class QTextEdit;

namespace htmleditor {

class DictationInsertion {
public:
    /// The final phrase at the caret of `editor`; a hypothesis shown there
    /// goes first. Empty text only clears the hypothesis.
    void insertText(QTextEdit* editor, const QString& text);
    /// Shows `text` as the current hypothesis in `editor`.
    void updatePartialText(QTextEdit* editor, const QString& text);
    /// Two paragraph breaks at the end of a section that holds text.
    void insertParagraphBreak(QTextEdit* editor);
    /// Replaces the oldest inserted phrase equal to `original` by
    /// `corrected`, when that phrase is still where it was put.
    void applyCorrection(const QString& original, const QString& corrected);

private:
    struct Segment {
        QTextCursor range;  ///< follows later edits of its document
        QString text;
    };
    /// A space before the caret unless the paragraph is empty there or
    /// already ends in one.
    static void spaceBefore(QTextCursor& cursor);

    int m_partialStart = -1;
    int m_partialLength = 0;
    QPointer<QTextEdit> m_partialEditor;
    std::vector<Segment> m_segments;
};

}  // namespace htmleditor

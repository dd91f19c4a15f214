#pragma once
// The format of the character at a document position itself. A cursor's
// charFormat() reads the character before its position (and the typing
// format), so the text areas and their controllers look the fragment up.

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace htmleditor {

/// The format of the character at `position`; a paragraph end answers its
/// paragraph's character format.
inline QTextCharFormat formatoDoCaractere(const QTextDocument* doc, int position) {
    const QTextBlock bloco = doc->findBlock(position);
    for (auto it = bloco.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid() && position >= f.position() && position < f.position() + f.length()) return f.charFormat();
    }
    return bloco.charFormat();
}

}  // namespace htmleditor

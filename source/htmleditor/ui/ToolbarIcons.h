#pragma once
// The document editor toolbar's icons, painted in code (no image files):
// one line style in one colour (white on the dark toolbar), on 20 x 20
// transparent pixmaps, or 16 x 16 for the two colour buttons.
//
// Line-icon keys: "new" "open" "save" "import" "header" "bold" "italic"
// "underline" "strike" "subscript" "superscript" "font_smaller"
// "font_larger" "unordered_list" "ordered_list" "indent_decrease"
// "indent_increase" "align_left" "align_center" "align_right" "link"
// "unlink" "image" "clear" "mic" "chat" "pdf"; any other key paints
// nothing. Texts use "Segoe UI", which the font database substitutes where
// it is not installed.

#include <QColor>
#include <QIcon>
#include <QString>

class QAction;

namespace htmleditor {

QIcon paintToolbarIcon(const QString& key, const QColor& color);
/// The curved undo arrow, or its mirror image about x = 10 for redo.
QIcon paintUndoRedoIcon(bool undo, const QColor& color);
/// A bold text (11 px for up to two characters, else 9 px) centred on an
/// optional rounded background (none when `backgroundColor` is invalid).
QIcon paintLetterIcon(const QString& text, const QColor& textColor, const QColor& backgroundColor);
/// Sets the text-colour icon ("A" over a bar of `color`, white when the
/// colour is invalid) or the highlight icon ("A" on a rounded square of
/// `color`, or a dashed outline when it is invalid or transparent) on
/// `action`. The letter is white, and dark on a light highlight (luminance
/// of 128 or more), where white would not show. Nothing for a null action.
void paintColorActionIcon(QAction* action, const QColor& color, bool highlight);

}  // namespace htmleditor

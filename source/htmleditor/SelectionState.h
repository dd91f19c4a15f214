#pragma once
// The format at the caret (or at the first selected character) of one text
// area, as the toolbar shows it. A plain value carried by signals; each
// field's comment gives what it holds when nothing else applies.

#include <QColor>
#include <QMetaType>
#include <QString>

#include <cstdint>

namespace htmleditor {

struct SelectionState {
    bool hasSelection = false;
    bool bold = false;  ///< fontWeight > 74
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool subscript = false;
    bool superscript = false;
    bool numberedList = false;  ///< decimal, lower or upper alpha, lower or upper roman
    bool bulletList = false;    ///< disc, circle or square
    bool isLink = false;        ///< linkHref not empty
    int32_t headingLevel = 0;   ///< the paragraph's heading property (1 or 2); 0 when absent
    int32_t fontWeight = 50;    ///< the weight property; 50 when absent
    int32_t indentLevel = 0;
    int32_t wordCount = 0;        ///< words of the whole area
    int32_t characterCount = 0;   ///< length of the whole area's plain text, spaces included
    double fontSize = 0;          ///< points
    double lineHeight = 0;        ///< proportional height / 100 (1.15 for 115 %); 0 when not proportional
    double paragraphSpacing = 0;  ///< the paragraph's bottom margin, points
    int32_t alignment = 0x0001;   ///< Qt alignment flags; AlignLeft
    QString linkHref;
    QString fontFamily;
    QColor textColor;        ///< "#1B1915" when the format has no colour of its own
    QColor backgroundColor;  ///< transparent when the format has no background of its own
};

}  // namespace htmleditor

Q_DECLARE_METATYPE(htmleditor::SelectionState)

#pragma once
// What the auto-text engine answers, and what the key adapter reports after
// an expansion. A result that is not handled has every string empty, the
// caret -1, no action and a default command.

#include "htmleditor/TextCommand.h"

#include <QMetaType>

#include <string>

namespace htmleditor {

struct CommandResult {
    bool handled = false;          ///< a command was expanded
    std::string text;              ///< the request text with the shortcut replaced
    std::string insertedText;      ///< what replaced the shortcut
    int cursorPosition = -1;       ///< byte offset after the inserted text; -1 when not handled
    bool actionTriggered = false;  ///< a ToolAction was expanded
    std::string action;            ///< its action name
    TextCommand command;           ///< the expanded command
};

}  // namespace htmleditor

Q_DECLARE_METATYPE(htmleditor::CommandResult)

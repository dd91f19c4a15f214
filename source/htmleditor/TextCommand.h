#pragma once
// One auto-text: a shortcut the user types and what replaces it.
//
// Text is UTF-8 in standard strings and is compared byte for byte, so case
// and accents count ("pé" is not "pe").

#include <QMetaType>

#include <string>
#include <vector>

namespace htmleditor {

/// How an auto-text expands. The numbers are the stored ones; a store names
/// them "text_expansion", "region_expansion", "tool_action" and "macro".
enum class TextCommandType {
    TextExpansion = 0,    ///< the output text as it stands
    RegionExpansion = 1,  ///< expanded exactly as TextExpansion (braces stay)
    ToolAction = 2,       ///< the output text, and the action handed to the host
    Macro = 3,            ///< the output text with its "{name}" placeholders filled
};

struct TextCommand {
    std::string id;        ///< unique key in the store
    std::string name;      ///< display name; never used for matching
    std::string shortcut;  ///< the text typed; matched exactly
    TextCommandType type = TextCommandType::TextExpansion;
    std::string outputText;         ///< what replaces the shortcut (a template for Macro)
    std::string action;             ///< the host's action name for ToolAction
    std::vector<std::string> tags;  ///< kept and compared; the engine ignores them
    bool enabled = true;            ///< a disabled command is never matched nor suggested
};

}  // namespace htmleditor

Q_DECLARE_METATYPE(htmleditor::TextCommand)
Q_DECLARE_METATYPE(std::vector<htmleditor::TextCommand>)

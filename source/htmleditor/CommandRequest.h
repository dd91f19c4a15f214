#pragma once
// What the auto-text engine is asked to expand: the area's whole plain text
// (UTF-8) and the caret as a byte offset into it.

#include <map>
#include <string>

namespace htmleditor {

struct CommandRequest {
    std::string text;
    int cursorPosition = 0;  ///< byte offset of the caret into `text`
    /// Placeholder values of the caller; the context provider's win over them.
    std::map<std::string, std::string> context;
};

}  // namespace htmleditor

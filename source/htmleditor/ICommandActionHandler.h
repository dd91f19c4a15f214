#pragma once
// What a tool-action auto-text does besides inserting its text. The engine
// calls it during the expansion and ignores what it does: the expansion
// stands.

#include "htmleditor/TextCommand.h"

namespace htmleditor {

class ICommandActionHandler {
public:
    virtual ~ICommandActionHandler() = default;
    virtual void execute(const TextCommand& command) = 0;
};

}  // namespace htmleditor

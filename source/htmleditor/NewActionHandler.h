#pragma once
// The tool-action handler of generated documents: it tells the user which
// action the shortcut triggered ("Acao externa"), through the question
// seam, the same for every action. The engine inserts the command's text
// itself.

#include "htmleditor/ICommandActionHandler.h"

namespace htmleditor {

class NewActionHandler : public ICommandActionHandler {
public:
    void execute(const TextCommand& command) override;
};

}  // namespace htmleditor

#pragma once
// Matches and expands auto-texts: the shortcut that ends at the caret,
// preceded by the text start or by a space, tab, line feed or carriage
// return, is replaced by the command's text. Of the enabled commands that
// match, the longest shortcut wins, and between equal lengths the first in
// the repository's order.
//
// Text is UTF-8 and every offset a byte offset; comparisons are byte for
// byte. The repository is read anew on every call (no cache). Any of the
// three parts may be null: without a repository nothing expands; without
// an action handler a tool action only inserts its text; without a context
// provider a macro fills its placeholders from the request alone.

#include "htmleditor/CommandRequest.h"
#include "htmleditor/CommandResult.h"
#include "htmleditor/ICommandActionHandler.h"
#include "htmleditor/ICommandRepository.h"
#include "htmleditor/IContextProvider.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace htmleditor {

class TextCommandEngine {
public:
    struct CommandMatch {
        TextCommand command;
        int start = -1;  ///< byte offset where the shortcut begins; -1 when none
        int end = -1;    ///< byte offset where it ends (the caret)
        bool found = false;
    };

    TextCommandEngine(std::shared_ptr<ICommandRepository> repository,
                      std::shared_ptr<ICommandActionHandler> actionHandler,
                      std::shared_ptr<IContextProvider> contextProvider);

    /// The expansion at the request's caret; not handled when nothing
    /// matches. A tool action's handler runs here, before the result returns.
    CommandResult process(const CommandRequest& request) const;
    /// The enabled commands whose shortcut begins with the word left of the
    /// caret, in the repository's order; empty after a separator.
    std::vector<TextCommand> suggestions(const CommandRequest& request) const;
    CommandMatch findMatch(const std::string& text, int caret, const std::vector<TextCommand>& commands) const;
    /// Each "{key}" with a value replaced by it; the provider's values win
    /// over the request's. A key without a value stays as written, an
    /// inserted value is not scanned again, and a "{" without a later "}"
    /// ends the scan.
    std::string fillPlaceholders(const std::string& templateText,
                                 const std::map<std::string, std::string>& requestValues) const;

    /// The store the engine reads (the import writes into it).
    std::shared_ptr<ICommandRepository> repository() const { return m_repository; }

private:
    std::shared_ptr<ICommandRepository> m_repository;
    std::shared_ptr<ICommandActionHandler> m_actionHandler;
    std::shared_ptr<IContextProvider> m_contextProvider;
};

}  // namespace htmleditor

#pragma once
// The auto-text repository held in memory: the editor's default store until
// a persistent one is given. It reads no file.

#include "htmleditor/ICommandRepository.h"

#include <vector>

namespace htmleditor {

class JsonCommandRepository : public ICommandRepository {
public:
    explicit JsonCommandRepository(std::vector<TextCommand> commands = {});
    /// A copy of the list, in its order.
    std::vector<TextCommand> loadAll() override;
    std::optional<TextCommand> findByShortcut(const std::string& shortcut) override;

private:
    std::vector<TextCommand> m_commands;
};

}  // namespace htmleditor

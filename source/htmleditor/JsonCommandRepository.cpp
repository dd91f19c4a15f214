#include "htmleditor/JsonCommandRepository.h"

#include <utility>

namespace htmleditor {

JsonCommandRepository::JsonCommandRepository(std::vector<TextCommand> commands) : m_commands(std::move(commands)) {}

std::vector<TextCommand> JsonCommandRepository::loadAll() {
    return m_commands;
}

std::optional<TextCommand> JsonCommandRepository::findByShortcut(const std::string& shortcut) {
    for (const TextCommand& c : m_commands)
        if (c.shortcut == shortcut) return c;
    return std::nullopt;
}

}  // namespace htmleditor

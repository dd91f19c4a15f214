#pragma once
// Where the auto-text engine reads its commands. It reads the whole list on
// every expansion and every suggestion pass, so a store needs no cache
// invalidation; a store that cannot read answers an empty list.

#include "htmleditor/TextCommand.h"

#include <optional>
#include <string>
#include <vector>

namespace htmleditor {

class ICommandRepository {
public:
    virtual ~ICommandRepository() = default;
    /// Every command, in the store's order (the order decides between equal shortcuts).
    virtual std::vector<TextCommand> loadAll() = 0;
    /// The first command whose shortcut equals `shortcut` byte for byte.
    virtual std::optional<TextCommand> findByShortcut(const std::string& shortcut) = 0;
};

}  // namespace htmleditor

#pragma once
// The placeholder values an auto-text macro fills ("{regiao}" from
// "regiao"), UTF-8, built afresh on every call.

#include <map>
#include <string>

namespace htmleditor {

class IContextProvider {
public:
    virtual ~IContextProvider() = default;
    virtual std::map<std::string, std::string> values() = 0;
};

}  // namespace htmleditor

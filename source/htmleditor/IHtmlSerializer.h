#pragma once
// The filter every HTML passes on its way into a text area (sanitize) and
// out of it (serialize).

#include <QString>

namespace htmleditor {

class IHtmlSerializer {
public:
    virtual ~IHtmlSerializer() = default;
    virtual QString sanitize(const QString& html) const = 0;
    virtual QString serialize(const QString& html) const = 0;
};

}  // namespace htmleditor

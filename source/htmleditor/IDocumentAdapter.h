#pragma once
// How a section's command controller loads and reads its text area.

#include <QString>

namespace htmleditor {

class IDocumentAdapter {
public:
    virtual ~IDocumentAdapter() = default;
    /// The whole HTML document the area exports.
    virtual QString toHtml() const = 0;
    virtual void setHtml(const QString& html) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isReadOnly() const = 0;
};

}  // namespace htmleditor

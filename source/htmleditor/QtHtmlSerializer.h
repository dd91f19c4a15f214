#pragma once
// The section HTML filter. On the way in it removes script elements (any
// letter case, with their content) and double-quoted inline event handlers
// (onclick="..."), leaving the space before a handler where it stood; a text
// left blank becomes the empty paragraph "<p></p>". Single-quoted and
// unquoted handlers pass: the rich-text control runs no script, so they
// are inert. On the way out the HTML is returned unchanged. No state.

#include "htmleditor/IHtmlSerializer.h"

namespace htmleditor {

class QtHtmlSerializer : public IHtmlSerializer {
public:
    QString sanitize(const QString& html) const override;
    QString serialize(const QString& html) const override;
};

}  // namespace htmleditor

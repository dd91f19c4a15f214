#include "htmleditor/HtmlEscape.h"

namespace htmleditor {

QString escapeHtmlValue(const QString& value) {
    QString r;
    r.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case '&': r += QLatin1String("&amp;"); break;
            case '<': r += QLatin1String("&lt;"); break;
            case '>': r += QLatin1String("&gt;"); break;
            case '"': r += QLatin1String("&quot;"); break;
            case '\n': r += QLatin1String("<br>"); break;
            default: r += c;
        }
    }
    return r;
}

}  // namespace htmleditor

#include "htmleditor/QtHtmlSerializer.h"

#include <QRegularExpression>

namespace htmleditor {

QString QtHtmlSerializer::sanitize(const QString& html) const {
    // The script expression is the unrolled form (no nested quantifier over
    // the same characters), so a long hostile text costs linear time.
    static const QRegularExpression script(QStringLiteral("<script\\b[^<]*(?:(?!</script>)<[^<]*)*</script>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression manipulador(QStringLiteral("\\bon[a-z]+\\s*=\\s*\"[^\"]*\""),
                                                QRegularExpression::CaseInsensitiveOption);
    QString limpo = html;
    limpo.remove(script);
    limpo.remove(manipulador);
    if (limpo.trimmed().isEmpty()) return QStringLiteral("<p></p>");
    return limpo;
}

QString QtHtmlSerializer::serialize(const QString& html) const {
    return html;
}

}  // namespace htmleditor

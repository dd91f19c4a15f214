// A placeholder's value put into markup reads back as the same text.
#include "htmleditor/HtmlEscape.h"

#include <gtest/gtest.h>

#include <QTextDocument>

using htmleditor::escapeHtmlValue;

// Each value is checked twice: against the exact escaped text, then through Qt's own HTML reader.
TEST(EscapeHtml, AValueReadsBackAsTypedWhateverItHolds) {
    struct Caso {
        QString valor;
        QString escapado;
    };
    // The typed text "&amp;" has its ampersand escaped again, giving "&amp;amp;"; left as it
    // stood, it would read back as a bare "&".
    const Caso casos[] = {
        {QStringLiteral("Ana <b> & Cia"), QStringLiteral("Ana &lt;b&gt; &amp; Cia")},
        {QStringLiteral("Dr. \"Zé\""), QStringLiteral("Dr. &quot;Zé&quot;")},
        {QStringLiteral("linha 1\nlinha 2"), QStringLiteral("linha 1<br>linha 2")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
        {QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        EXPECT_EQ(escapeHtmlValue(c.valor), c.escapado);
        QTextDocument d;
        d.setHtml(QStringLiteral("<p>") + escapeHtmlValue(c.valor) + QStringLiteral("</p>"));
        // Qt holds a <br> as a line separator inside the paragraph, while the typed value has a
        // line feed.
        EXPECT_EQ(d.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')), c.valor);
    }
}

/*
 * Writes and reads numbers as XML text and escapes strings for it. The readers trim blanks and
 * give 0 for text they cannot convert, so a caller cannot tell a bad value from a real zero. Of
 * the two escapers, escaparTexto drops characters XML does not allow, while escaparTextoExato
 * replaces them and also escapes quotes, tabs and line feeds.
 */
#include "stores/ValoresXml.h"

#include <cmath>
#include <limits>

namespace ozra::xml {

// The sign of a NaN is lost, while that of an infinity is kept; lerReal reads all three words
// back.
QString formatarReal(double v, int digitos) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // QString::number uses the C locale: "." and no grouping, exponent with
    // a sign and at least two digits, as %g does.
    return QString::number(v, 'g', digitos);
}

QString formatarFixo(double v, int casas) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(v, 'f', casas);
}

// Text such as "12.5", or a number too large for int such as "3000000000", gives 0.
int lerInteiro(QStringView texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

double lerReal(QStringView texto) {
    const QStringView t = texto.trimmed();
    if (t.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0) return std::numeric_limits<double>::quiet_NaN();
    if (t.compare(QLatin1String("inf"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("+inf"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::infinity();
    if (t.compare(QLatin1String("-inf"), Qt::CaseInsensitive) == 0) return -std::numeric_limits<double>::infinity();
    bool ok = false;
    // A number beyond the range of double, such as "1e999", clears ok and so gives 0, not
    // infinity.
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {
bool permitidoXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
}  // namespace

QString escaparTexto(const QString& texto) {
    QString r;
    r.reserve(texto.size() + 8);
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Pairs are copied whole before the test below, which rejects surrogate halves and would
        // otherwise drop every character above U+FFFF.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            r += c;
            r += texto.at(++i);
            continue;
        }
        if (c.isSurrogate() || !permitidoXml(c.unicode())) continue;
        switch (c.unicode()) {
            case '&': r += QLatin1String("&amp;"); break;
            case '<': r += QLatin1String("&lt;"); break;
            case '>': r += QLatin1String("&gt;"); break;
            // An XML parser turns a literal carriage return into a line feed; the reference
            // preserves it.
            case '\r': r += QLatin1String("&#13;"); break;
            default: r += c;
        }
    }
    return r;
}

QString escaparTextoExato(const QString& s) {
    QString r;
    r.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        // Each continue moves on to the next character of the loop. Tab and line feed are written
        // as references because a parser turns literal ones in an attribute value into spaces.
        switch (u) {
            case '&': r += QLatin1String("&amp;"); continue;
            case '<': r += QLatin1String("&lt;"); continue;
            case '>': r += QLatin1String("&gt;"); continue;
            case '"': r += QLatin1String("&quot;"); continue;
            case '\'': r += QLatin1String("&apos;"); continue;
            case '\t': r += QLatin1String("&#9;"); continue;
            case '\n': r += QLatin1String("&#10;"); continue;
            case '\r': r += QLatin1String("&#13;"); continue;
            default: break;
        }
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
        } else if (u < 0x20 || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            // One U+FFFD stands in for each forbidden unit or lone surrogate, so the loss stays
            // visible at its place.
            r += QChar(0xFFFD);
        } else {
            r += c;
        }
    }
    return r;
}

}  // namespace ozra::xml

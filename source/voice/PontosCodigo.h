#pragma once
// Reading a QString by Unicode code points, for the dictation clean-up and
// the catalogue spelling: a character outside the Basic Multilingual Plane
// is two UTF-16 code units, and its category is that of the whole code
// point, not of its halves. A lone surrogate is read as itself (category
// Other_Surrogate: no letter, digit, mark or blank).

#include <QChar>
#include <QString>

namespace ozra::voz {

/// The code point at `i` (a valid index) and its width in code units (1 or 2).
inline char32_t pontoEm(const QChar* d, int n, int i, int& largura) {
    const ushort c = d[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
        largura = 2;
        return QChar::surrogateToUcs4(c, d[i + 1].unicode());
    }
    largura = 1;
    return c;
}

/// Non-spacing, spacing combining or enclosing mark.
inline bool ehMarca(char32_t c) {
    const QChar::Category k = QChar::category(uint(c));
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

inline bool ehLetra(char32_t c) {
    return c < 0x80 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : QChar::isLetter(uint(c));
}

/// A letter or a decimal digit.
inline bool ehLetraOuDigito(char32_t c) {
    return c < 0x80 ? ehLetra(c) || (c >= '0' && c <= '9') : QChar::isLetter(uint(c)) || QChar::isDigit(uint(c));
}

/// A letter or any number (decimal, letter-like, other).
inline bool ehLetraOuNumero(char32_t c) {
    return c < 0x80 ? ehLetraOuDigito(c) : QChar::isLetterOrNumber(uint(c));
}

/// True when every code unit is ASCII: such a text has no marks and its
/// decomposition is itself.
inline bool soAscii(const QChar* d, int n) {
    for (int i = 0; i < n; ++i)
        if (d[i].unicode() >= 0x80) return false;
    return true;
}

}  // namespace ozra::voz

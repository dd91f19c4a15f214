#pragma once
// Value forms shared by the program's XML documents (the treatment plan,
// drawing sheets, print layouts).
//
// Numbers are written and read with "." as the decimal point and no digit
// grouping whatever the user's locale. Readers never fail: text that is not
// a number gives 0.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ozra::xml {

/// General floating-point form with `digitos` significant digits (the %g
/// conversion): trailing zeros and point dropped, exponent notation with a
/// sign and at least two digits when the decimal exponent is below -4 or at
/// least `digitos`. Not-a-number is "nan", infinities "inf" and "-inf".
QString formatarReal(double v, int digitos = 6);
/// %.17g: enough digits for a double to read back exactly.
inline QString formatarReal17(double v) {
    return formatarReal(v, 17);
}
/// Fixed notation with exactly `casas` digits after the point.
QString formatarFixo(double v, int casas);
/// Decimal with "-" when negative.
inline QString formatarInteiro(qint64 v) {
    return QString::number(v);
}
/// "1" or "0".
inline QString formatarFlag(bool v) {
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

/// Base-10 integer with white space allowed around it; 0 when the text is
/// not one (or does not fit an int32).
int lerInteiro(QStringView texto);
/// Base-10 real with white space allowed around it and an optional
/// exponent; "nan" and "inf" (any letter case, "inf" with an optional sign)
/// read as not-a-number and infinity; 0 when the text is not a number.
double lerReal(QStringView texto);
/// Flag of the plan file: any non-zero number is true.
inline bool lerFlag(QStringView texto) {
    return lerInteiro(texto) != 0;
}
/// Flag that is true only for the number 1.
inline bool lerFlagUm(QStringView texto) {
    return lerInteiro(texto) == 1;
}

/// Text as XML character data: "&", "<" and ">" escaped, a carriage return
/// written as a character reference (so it survives the reader's line-end
/// normalisation), and characters XML 1.0 does not allow (other control
/// characters, lone surrogates, U+FFFE, U+FFFF) left out, so a document
/// never becomes unreadable because of one text.
QString escaparTexto(const QString& texto);
/// Text for a document whose values must read back exactly (the DICOM
/// summary): the five entities; tab, line feed and carriage return as
/// character references (so they survive a read); characters XML does not
/// allow as U+FFFD (so the reader sees that something was there).
QString escaparTextoExato(const QString& texto);

}  // namespace ozra::xml

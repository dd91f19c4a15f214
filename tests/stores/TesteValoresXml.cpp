/*
 * Fixes the text forms of numbers, flags and strings in the XML files and the exact bytes
 * CEscritorXmlNet puts around them. The readers are lenient and turn unusable text into 0 or
 * false, while the formatters must give the same text under any user locale. Escaped text is read
 * back with QXmlStreamReader, which shows that the document is well formed as well as complete.
 */
#include "stores/CEscritorXmlNet.h"
#include "stores/ValoresXml.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QXmlStreamReader>

#include <clocale>
#include <cmath>
#include <limits>

using namespace ozra::xml;

TEST(ValoresXml, RealsTakeTheGeneralFormWithSixOrSeventeenDigits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // digitos counts significant digits, as in printf's %g. With 6, an exponent of 6 or more, or
    // below -4, switches to scientific form: 100000 (exponent 5) stays plain, 1234567.891 does
    // not. With 17 the switch comes at 1e17, and a double reads back exactly.
    const struct {
        double v;
        int digitos;
        const char* esperado;
    } casos[] = {
        {0.5, 6, "0.5"},
        {12.345678, 6, "12.3457"},
        {100000, 6, "100000"},
        {1234567.891, 6, "1.23457e+06"},
        {1e-7, 6, "1e-07"},
        {0.0001, 6, "0.0001"},
        {0.00001234, 6, "1.234e-05"},
        {-2.5, 6, "-2.5"},
        {0, 6, "0"},
        {6, 6, "6"},
        {nan, 6, "nan"},
        {inf, 6, "inf"},
        {-inf, 6, "-inf"},
        {0.1, 17, "0.10000000000000001"},
        {1, 17, "1"},
        {1e17, 17, "1e+17"},
        {1e16, 17, "10000000000000000"},
    };
    for (const auto& c : casos) EXPECT_EQ(formatarReal(c.v, c.digitos), QString(c.esperado)) << c.esperado;
    // Here the second argument counts decimals, and trailing zeros are kept.
    EXPECT_EQ(formatarFixo(12.5, 14), QString("12.50000000000000"));
    EXPECT_EQ(formatarFixo(6, 4), QString("6.0000"));
    EXPECT_EQ(formatarFixo(-6, 4), QString("-6.0000"));
}

TEST(ValoresXml, NumbersIgnoreTheUserLocale) {
    // A user with a decimal comma (Qt's default locale, and the C library's
    // where such a locale is installed) must still get "." in the files.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* c = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the buffer c points to.
    const std::string guardado = c ? c : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // EXPECT and not ASSERT from here on: an early return would leave the German settings in place
    // for later tests.
    EXPECT_EQ(formatarReal(1234.5), QString("1234.5"));
    EXPECT_EQ(formatarFixo(1234.5, 4), QString("1234.5000"));
    EXPECT_DOUBLE_EQ(lerReal(u"1.5"), 1.5);
    EXPECT_DOUBLE_EQ(lerReal(u"1,5"), 0.0);
    std::setlocale(LC_NUMERIC, guardado.c_str());
    QLocale::setDefault(antes);
}

TEST(ValoresXml, ReadersNeverFailAndAllowWhiteSpace) {
    // Anything left over after trimming makes the result 0, so 12abc does not give 12. 99999999999
    // is above the int limit of 2147483647 and gives 0 as an integer, while the real reader takes
    // it.
    const struct {
        const char16_t* texto;
        int inteiro;
        double real;
    } casos[] = {
        {u"12", 12, 12},  {u" 12 ", 12, 12}, {u"-3", -3, -3}, {u"\t7\n", 7, 7},  {u"1.5", 0, 1.5},
        {u"1,5", 0, 0},   {u"abc", 0, 0},    {u"", 0, 0},     {u"1e3", 0, 1000}, {u"99999999999", 0, 99999999999.0},
        {u"12abc", 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(lerInteiro(c.texto), c.inteiro) << QString::fromUtf16(c.texto).toStdString();
        EXPECT_DOUBLE_EQ(lerReal(c.texto), c.real) << QString::fromUtf16(c.texto).toStdString();
    }
    // NaN differs from itself, so an equality check would fail here.
    EXPECT_TRUE(std::isnan(lerReal(u"nan")));
    EXPECT_TRUE(std::isnan(lerReal(u" NaN ")));
    EXPECT_EQ(lerReal(u"inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(lerReal(u"-inf"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(lerFlag(u"2"));
    EXPECT_FALSE(lerFlag(u"true"));
    EXPECT_FALSE(lerFlagUm(u"2"));
    EXPECT_TRUE(lerFlagUm(u" 1"));
}

TEST(ValoresXml, EscapedTextReadsBackAndNeverBreaksTheDocument) {
    // The literal is split after \x1f because the e that follows is a hex digit and would join the
    // escape. A lone surrogate has no valid UTF-8 form, so it is added as a QChar.
    const QString hostil = QString::fromUtf8(
                               "a<b>&\"c'\r\nd\x01\x1f"
                               "e\xc3\xa7\xf0\x9f\x98\x80") +
                           QChar(0xD800) + QChar(0xFFFE) + QStringLiteral("]]>");
    CEscritorXmlNet w(QStringLiteral("R"));
    w.texto(QStringLiteral("T"), hostil);
    const QByteArray doc = w.documento();
    QXmlStreamReader r(doc);
    QString lido;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("T")) lido = r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // Control characters, the lone surrogate and U+FFFE are left out; the
    // rest, the carriage return included, comes back.
    EXPECT_EQ(lido, QString::fromUtf8("a<b>&\"c'\r\nde\xc3\xa7\xf0\x9f\x98\x80]]>"));
}

TEST(EscritorXmlNet, WritesTheDocumentFrameExactly) {
    CEscritorXmlNet w(QStringLiteral("ArrayOfX"));
    w.abrir(QStringLiteral("X"));
    w.inteiro(QStringLiteral("Id"), -4);
    // A lone \n in a text goes out as \r\n, like the document's own line ends.
    w.texto(QStringLiteral("Nome"), QStringLiteral("a\nb"));
    w.vazio(QStringLiteral("Vazio"));
    w.abrir(QStringLiteral("Lista"));
    // Closed with nothing inside, the element shrinks to the short form that vazio writes.
    w.fechar();
    w.abrir(QStringLiteral("Itens"));
    w.real(QStringLiteral("v"), 0.5);
    w.fechar();
    // Closes X; the root has no fechar here and is completed by documento().
    w.fechar();
    const QByteArray esperado =
        "<?xml version=\"1.0\"?>\r\n"
        "<ArrayOfX xmlns:xsi=\"?\" xmlns:xsd=\"?\">\r\n"
        "    <X>\r\n"
        "        <Id>-4</Id>\r\n"
        "        <Nome>a\r\nb</Nome>\r\n"
        "        <Vazio/>\r\n"
        "        <Lista/>\r\n"
        "        <Itens>\r\n"
        "            <v>0.5</v>\r\n"
        "        </Itens>\r\n"
        "    </X>\r\n"
        "</ArrayOfX>\r\n";
    EXPECT_EQ(w.documento(), esperado);
    CEscritorXmlNet vazio(QStringLiteral("Raiz"), false);
    EXPECT_EQ(vazio.documento(), QByteArray("<?xml version=\"1.0\"?>\r\n<Raiz/>\r\n"));
}

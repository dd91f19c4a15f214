/*
 * Checks how text of uncertain encoding is turned into a QString. The same function must recognise
 * UTF-8, single-byte Windows-1252 and UTF-8 that was encoded twice, and must cope with fixed-width
 * fields that may lack a NUL.
 */
#include "app/TextoWindows1252.h"

#include <gtest/gtest.h>

#include <QByteArray>

TEST(TextoWindows1252, ReadsUtf8LegacyBytesAndTwiceEncodedText) {
    const QString analise = QString::fromUtf8("Análise");
    // In the row encoded twice, "á" is C3 A1, read as two Latin-1 characters and encoded again as
    // C3 83 C2 A1; one layer has to be undone. Byte 80 is "€" in Windows-1252 but a control
    // character in Latin-1.
    const struct {
        const char* nome;
        QByteArray bytes;
        QString esperado;
    } casos[] = {
        {"UTF-8", analise.toUtf8(), analise},
        {"Windows-1252 (a single 0xE1)", QByteArray("An\xe1lise"), analise},
        {"UTF-8 encoded twice", QString::fromLatin1(analise.toUtf8()).toUtf8(), analise},
        {"Windows-1252 beyond Latin-1", QByteArray("\x80 10"), QString::fromUtf8("€ 10")},
        // A real "Â" whose Latin-1 bytes are not UTF-8 stays as it is.
        {"UTF-8 holding a real A circumflex", QString::fromUtf8("Âmbar").toUtf8(), QString::fromUtf8("Âmbar")},
        {"plain ASCII", QByteArray("Sela <S>"), QStringLiteral("Sela <S>")},
        {"empty", QByteArray(""), QString()},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(textoWindows1252(c.bytes.constData()), c.esperado) << c.nome;
        EXPECT_EQ(textoWindows1252(c.bytes.constData(), static_cast<std::size_t>(c.bytes.size())), c.esperado)
            << c.nome;
    }
    EXPECT_TRUE(textoWindows1252(nullptr).isEmpty());
    // A null pointer gives an empty text even when a length is claimed.
    EXPECT_TRUE(textoWindows1252(nullptr, 10).isEmpty());
}

TEST(TextoWindows1252, AFieldEndsAtItsNulOrAtItsWidth) {
    const char campo[6] = {'S', 'e', 'l', 'a', 'X', 'Y'};  // no NUL: the whole width
    EXPECT_EQ(textoWindows1252(campo, 4), QStringLiteral("Sela"));
    EXPECT_EQ(textoWindows1252(campo, sizeof campo), QStringLiteral("SelaXY"));
    // The first NUL ends the text although the width is 8, so the leftover "CD" is ignored.
    const char comNul[8] = {'A', 'B', '\0', 'C', 'D', '\0', '\0', '\0'};
    EXPECT_EQ(textoWindows1252(comNul, sizeof comNul), QStringLiteral("AB"));
}

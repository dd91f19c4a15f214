// The 96-byte point record of the case file, its old 88-byte form and its
// Latin-1 name.
#include "app/RegistroPonto.h"

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
QString dado(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}
}  // namespace

TEST(RegistroPonto, NewRecordIsZeroBytesAndRoundTripsByteForByte) {
    RegistroPonto r;
    // The comparison covers all 96 bytes, so a gap between fields that is left unset would fail
    // here as well.
    EXPECT_EQ(r.paraBytes(), QByteArray(96, '\0'));
    definirPonto(&r, 1, 2, 3);
    r.definir(4, 5, 6, 5);
    r.id = 9;
    r.lado = 8;
    r.setNome(QString::fromUtf8("Cefalom\xc3\xa9trico"));
    const QByteArray b = r.paraBytes();
    ASSERT_EQ(b.size(), 96);
    RegistroPonto lido;
    lido.deBytes(b.constData());
    EXPECT_EQ(lido.paraBytes(), b);
    EXPECT_EQ(lido.textoNome(), QString::fromUtf8("Cefalom\xc3\xa9trico"));
    // The name starts at offset 64 and "é" is its character 7 counted from 0, so byte 71 holds one
    // Latin-1 byte, not the two of UTF-8.
    EXPECT_EQ(static_cast<unsigned char>(b.at(64 + 7)), 0xe9);  // Latin-1 "é"
}

TEST(RegistroPonto, FixtureReadsIntoTheRightFields) {
    const QByteArray dados = ozra::teste::lerArquivo(dado("registro_ponto.bin"));
    ASSERT_EQ(dados.size(), 2 * 96);
    RegistroPonto r;
    r.deBytes(dados.constData());
    EXPECT_DOUBLE_EQ(r.x, 1.5);
    EXPECT_DOUBLE_EQ(r.y, -2.25);
    EXPECT_DOUBLE_EQ(r.z, 3.125);
    EXPECT_DOUBLE_EQ(r.x2, 4.5);
    EXPECT_DOUBLE_EQ(r.y2, 5.75);
    EXPECT_DOUBLE_EQ(r.z2, -6.0);
    EXPECT_EQ(r.tipo, 5);
    EXPECT_EQ(r.id, 77);
    // The literal is split because a hex escape swallows every hex digit after it: "\x87a" would
    // be one escape. The text is "Corte Ça".
    EXPECT_EQ(r.textoNome(), QString::fromUtf8("Corte \xc3\x87"
                                               "a"));
    EXPECT_EQ(r.lado, 8);
    EXPECT_EQ(r.paraBytes(), dados.left(96));

    RegistroPonto s;
    // The two records lie back to back, so the second begins at byte 96.
    s.deBytes(dados.constData() + 96);
    EXPECT_EQ(s.tipo, 12);
    EXPECT_EQ(s.textoNome(), QStringLiteral("ponto"));
    EXPECT_DOUBLE_EQ(s.x, s.x2);
}

TEST(RegistroPonto, OldEightyEightByteRecordKeepsTheTrailingZeros) {
    const QByteArray antigo = ozra::teste::lerArquivo(dado("registro_ponto_antigo.bin"));
    ASSERT_EQ(antigo.size(), static_cast<int>(RegistroPonto::TAMANHO_ANTIGO));
    RegistroPonto r;
    r.lerBytes(antigo.constData(), static_cast<std::size_t>(antigo.size()));
    EXPECT_EQ(r.id, 77);
    EXPECT_EQ(r.lado, 8);
    const QByteArray b = r.paraBytes();
    // Bytes 0 to 47 are the six coordinates and must come back unchanged. Bytes 48 to 55 are
    // written as zeros whatever the old file held there, and 56 to 87 keep their place: 48 + 8 +
    // 32 = 88. The 8 bytes that the old form lacks follow as zeros.
    EXPECT_EQ(b.left(88), antigo.left(48) + QByteArray(8, '\0') + antigo.mid(56, 32));
    EXPECT_EQ(b.mid(88), QByteArray(8, '\0'));
}

TEST(RegistroPonto, LongNamesAreCutAtNineteenLatin1Characters) {
    const struct {
        const char* nome;  // UTF-8
        const char* guardado;
    } casos[] = {
        {"Espinha nasal anterior", "Espinha nasal anter"},
        {"\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81"
         "\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81",
         "\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81"
         "\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81\xc3\x81"},
        {"", ""},
    };
    for (const auto& c : casos) {
        RegistroPonto r;
        // Filling the field with 'x' first means that setNome must write the terminator itself;
        // for the empty name, leftovers would otherwise show up in textoNome. The limit counts
        // characters after conversion: 20 "Á" take 40 bytes in UTF-8, yet 19 of them are kept.
        std::memset(r.nome, 'x', sizeof r.nome);
        r.setNome(QString::fromUtf8(c.nome));
        EXPECT_EQ(r.nome[19], '\0');
        EXPECT_EQ(r.textoNome(), QString::fromUtf8(c.guardado));
    }
}

/*
 * Checks the binary field helpers by writing numbers and texts into small char buffers, then
 * comparing both the raw bytes and the values read back. Checking the bytes as well catches a
 * writer and a reader that share the same mistake and would still agree with each other. The last
 * case checks how many whole records a given number of bytes can hold.
 */
#include "app/CamposBinarios.h"

#include <gtest/gtest.h>

using namespace ozra::binario;

TEST(CamposBinarios, NumbersAreLittleEndianAtTheirOffsets) {
    char b[16] = {};
    gravarI32(b, 1, 0x01020304);
    EXPECT_EQ(b[1], 0x04);
    EXPECT_EQ(b[4], 0x01);
    EXPECT_EQ(lerI32(b, 1), 0x01020304);
    // 1.0 is 0x3FF0000000000000 as an IEEE double, so in little-endian order its top byte 0x3f
    // lands at 8 + 7 = 15 and 0xf0 at 14.
    gravarF64(b, 8, 1.0);
    EXPECT_EQ(static_cast<unsigned char>(b[15]), 0x3f);
    EXPECT_EQ(static_cast<unsigned char>(b[14]), 0xf0);
    EXPECT_DOUBLE_EQ(lerF64(b, 8), 1.0);
}

TEST(CamposBinarios, TextsAreCutOnCharacterBoundariesAndKeepTheirEncoding) {
    const QString nome = QString::fromUtf8("Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o");  // 14 characters
    const struct {
        Codificacao c;
        std::size_t largura;
        const char* esperado;  // UTF-8 of what reads back
    } casos[] = {
        {Codificacao::Latin1, 32, "Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o"},
        {Codificacao::Windows1252, 32, "Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o"},
        {Codificacao::Utf8, 32, "Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o"},
        {Codificacao::Latin1, 5, "Jo\xc3\xa3o"},
        // "Jo" + "ã" (2 bytes) = 4 bytes; a 4-byte field holds 3: "ã" does not fit whole.
        {Codificacao::Utf8, 4, "Jo"},
        {Codificacao::Utf8, 5, "Jo\xc3\xa3"},
        {Codificacao::Utf8, 1, ""},
    };
    for (const auto& c : casos) {
        char campo[40];
        // The 0x55 fill tells untouched bytes from the zero padding. The field starts at 2, and
        // the widest one (32) puts its guard byte at 34, still inside the 40.
        std::memset(campo, 0x55, sizeof campo);
        gravarTexto(campo, 2, c.largura, nome, c.c);
        ASSERT_LT(std::strlen(campo + 2), c.largura) << "not NUL-terminated inside the field";
        for (std::size_t i = 2 + std::strlen(campo + 2); i < 2 + c.largura; ++i) EXPECT_EQ(campo[i], '\0');
        EXPECT_EQ(campo[2 + c.largura], 0x55) << "wrote past the field";
        EXPECT_EQ(lerTexto(campo, 2, c.largura, c.c), QString::fromUtf8(c.esperado)) << c.largura;
    }
    // Windows-1252 holds characters Latin-1 lacks.
    char campo[8] = {};
    // The literal is split because a hex escape takes every hex digit after it: joined, "\xac5"
    // would be one escape.
    gravarTexto(campo, 0, 8,
                QString::fromUtf8("\xe2\x82\xac"
                                  "5"),
                Codificacao::Windows1252);
    EXPECT_EQ(static_cast<unsigned char>(campo[0]), 0x80);
    EXPECT_EQ(lerTexto(campo, 0, 8, Codificacao::Windows1252), QString::fromUtf8("\xe2\x82\xac"
                                                                                 "5"));
}

TEST(CamposBinarios, UnterminatedFieldReadsToItsWidth) {
    const char campo[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(lerTexto(campo, 0, 4, Codificacao::Latin1), QString("abcd"));
}

TEST(CamposBinarios, RecordCountIsBoundedByTheBytesPresent) {
    const struct {
        std::int64_t contagem, bytes;
        std::size_t tamanho, esperado;
    } casos[] = {
        {3, 300, 100, 3},          {5, 300, 100, 3}, {5, 299, 100, 2}, {-1, 300, 100, 0},
        {0x7fffffff, 100, 100, 1}, {2, 0, 100, 0},   {2, 200, 0, 0},
    };
    // 299 bytes hold two whole records of 100, so a count of 5 gives 2. A negative count or a
    // record size of 0 gives 0.
    for (const auto& c : casos)
        EXPECT_EQ(registrosPresentes(c.contagem, c.bytes, c.tamanho), c.esperado) << c.contagem << " " << c.bytes;
}

// The oblique curve entry: defaults, side labels and the ordered selection.
#include "stores/CListaCortes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ListaCortes, NewEntryDefaults) {
    // The entry is const, so this also shows that nomeCurva can read a name without write access
    // to the curve.
    const CListaCortes c;
    EXPECT_STREQ(c.legenda1, "V");
    EXPECT_STREQ(c.legenda2, "D");
    EXPECT_STREQ(c.legenda3, "E");
    EXPECT_STREQ(c.legenda4, "V");
    EXPECT_TRUE(c.espelharAntes);
    EXPECT_FALSE(c.espelharDepois);
    EXPECT_TRUE(c.selecao.isEmpty());
    EXPECT_TRUE(c.pontos.lista1.isEmpty());
    EXPECT_EQ(c.pontos.quantidadePosicoes, 0);
    EXPECT_TRUE(nomeCurva(&c).isEmpty());
}

TEST(ListaCortes, OrientationLetters) {
    // posicao counts the labels from 1, and only the first letter of the text is taken: position 1
    // with "Lingual" turns legenda1 into "L". Positions 0 and 5 lie outside 1 to 4 and leave the
    // defaults. An empty text at position 2 empties that label and does not restore its "D".
    const struct {
        int posicao;
        const char* texto;
        const char* esperados[4];
    } casos[] = {
        {1, "Lingual", {"L", "D", "E", "V"}}, {4, "M", {"V", "D", "E", "M"}}, {5, "X", {"V", "D", "E", "V"}},
        {0, "X", {"V", "D", "E", "V"}},       {2, "", {"V", "", "E", "V"}},
    };
    for (const auto& c : casos) {
        CListaCortes e;
        definirLetraOrientacao(&e, c.posicao, QString::fromUtf8(c.texto));
        const char* obtidos[4] = {e.legenda1, e.legenda2, e.legenda3, e.legenda4};
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(obtidos[i], c.esperados[i]) << c.posicao << " " << c.texto;
    }
}

TEST(ListaCortes, SelectionStaysOrderedWithoutRepeats) {
    // Each row starts from a sorted selection, applies one operation with x and gives the expected
    // result. Adding 15 to {10, 15} changes nothing, while toggling 15 there takes it out.
    const struct {
        std::vector<double> inicial;
        const char* operacao;
        double x;
        std::vector<double> esperado;
    } casos[] = {
        {{}, "alternar2", 12.5, {}},
        {{10, 15}, "alternar", 12.5, {10, 12.5, 15}},
        {{10, 15}, "adicionar", 15, {10, 15}},
        {{10, 15}, "adicionar", 20, {10, 15, 20}},
        {{10, 15}, "adicionar", 1, {1, 10, 15}},
        {{10, 15}, "remover", 11, {10, 15}},
        {{10, 15}, "remover", 10, {15}},
        {{10, 15}, "alternar", 15, {10}},
        {{10, 15}, "limpar", 0, {}},
        {{10, 15}, "adicionar", std::nan(""), {10, 15, std::nan("")}},
    };
    for (const auto& c : casos) {
        CListaCortes e;
        for (double v : c.inicial) e.selecao.append(v);
        const std::string op = c.operacao;
        if (op == "alternar") e.alternarPosicao(c.x);
        // The first toggle inserts 12.5 and the second finds and removes it, so the selection ends
        // as empty as it began.
        if (op == "alternar2") {
            e.alternarPosicao(c.x);
            e.alternarPosicao(c.x);
        }
        if (op == "adicionar") e.adicionarPosicao(c.x);
        if (op == "remover") e.removerPosicao(c.x);
        if (op == "limpar") e.limparPosicoes();
        ASSERT_EQ(e.selecao.size(), static_cast<int>(c.esperado.size())) << op << " " << c.x;
        for (std::size_t i = 0; i < c.esperado.size(); ++i) {
            // NaN is unequal to itself, so an equality check would fail even on the right result.
            if (std::isnan(c.esperado[i])) {
                EXPECT_TRUE(std::isnan(e.selecao.at(static_cast<int>(i))));
            } else {
                EXPECT_DOUBLE_EQ(e.selecao.at(static_cast<int>(i)), c.esperado[i]) << op << " " << c.x;
            }
        }
    }
    CListaCortes e;
    e.selecao = {10, 15};
    EXPECT_EQ(e.indicePosicao(15), 1);
    // A NaN can be added at the end of the selection, but a search for one finds nothing.
    EXPECT_EQ(e.indicePosicao(std::nan("")), -1);
    QList<double> vazia;
    // Removing from an empty list reports false.
    EXPECT_FALSE(removerValor(&vazia, 1));
}

TEST(ListaCortes, NameIsLatin1) {
    CListaCortes e;
    e.nome[0] = 'A';
    // 0xe7 is the Latin-1 code of the letter whose UTF-8 form is the two bytes 0xc3 0xa7 below.
    // Read as UTF-8, this single byte would not give that letter.
    e.nome[1] = static_cast<char>(0xe7);
    EXPECT_EQ(nomeCurva(&e), QString::fromUtf8("A\xc3\xa7"));
}

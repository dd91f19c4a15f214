// Catalogue spelling of the terms a recogniser got almost right: the index
// of terms and references, the phrase's words, the edit distance, and which
// windows are replaced.
#include "voice/CorrecaoTermosAproximados.h"

#include "ImpressaoTexto.h"

#include <gtest/gtest.h>

namespace {

QVector<EntradaTermo> indiceDe(const QStringList& termos, const QMap<QString, QString>& refs = {}) {
    QVector<EntradaTermo> indice;
    montarIndiceTermos(indice, termos, refs);
    return indice;
}

struct CasoCorrecao {
    const char* nome;
    QStringList termos;
    QString texto;
    QString esperado;
};

}  // namespace

TEST(CorrecaoTermosAproximados, CloseTermsTakeTheCatalogueSpellingOnlyWhenTheMatchIsClear) {
    const QStringList lesao = {QStringLiteral("Lesão Periapical"), QStringLiteral("Reabsorção")};
    const QList<CasoCorrecao> casos = {
        {"blank phrase", lesao, QStringLiteral("  \t "), QStringLiteral("  \t ")},
        {"empty phrase", lesao, QString(), QString()},
        {"without accents", lesao, QStringLiteral("há lesao periapical no 36."),
         QStringLiteral("há Lesão Periapical no 36.")},
        {"in capitals", lesao, QStringLiteral("LESÃO PERIAPICAL extensa"), QStringLiteral("Lesão Periapical extensa")},
        {"one word without its accents", lesao, QStringLiteral("reabsorcao"), QStringLiteral("Reabsorção")},
        {"two letters wrong in a ten-letter key", lesao, QStringLiteral("reabsorsam"), QStringLiteral("Reabsorção")},
        {"three letters wrong in a ten-letter key", lesao, QStringLiteral("reabzorsam"), QStringLiteral("reabzorsam")},
        {"one letter wrong in a five-letter key",
         {QStringLiteral("Canal")},
         QStringLiteral("canel"),
         QStringLiteral("canel")},
        {"a five-letter key in another case",
         {QStringLiteral("Canal")},
         QStringLiteral("CANAL"),
         QStringLiteral("Canal")},
        {"one letter wrong in a seven-letter key",
         {QStringLiteral("Fratura"), QStringLiteral("Canal")},
         QStringLiteral("uma fratira vertical"),
         QStringLiteral("uma Fratura vertical")},
        {"two letters wrong in a seven-letter key",
         {QStringLiteral("Fratura")},
         QStringLiteral("fritira"),
         QStringLiteral("fritira")},
        {"a window equal to the catalogue is left, a shorter one is still tried",
         {QStringLiteral("Lesão Periapical"), QStringLiteral("lesão")},
         QStringLiteral("Lesão Periapical"),
         QStringLiteral("lesão Periapical")},
        {"a hyphen for the blank, spelt as in the catalogue", lesao, QStringLiteral("Lesão-Periapical"),
         QStringLiteral("Lesão-Periapical")},
        {"a hyphen for the blank, spelt otherwise", lesao, QStringLiteral("a Lesao-Periapical!"),
         QStringLiteral("a Lesão Periapical!")},
        {"entries of five words never match",
         {QStringLiteral("Reabsorção Radicular Externa Do Canino")},
         QStringLiteral("reabsorcao radicular externa do canino"),
         QStringLiteral("reabsorcao radicular externa do canino")},
        {"entries of four words do",
         {QStringLiteral("Reabsorção Radicular Externa Canino")},
         QStringLiteral("reabsorcao radicular externa canino"),
         QStringLiteral("Reabsorção Radicular Externa Canino")},
        {"two equally close entries block each other",
         {QStringLiteral("Fratura"), QStringLiteral("Fraturas")},
         QStringLiteral("fraturaz"),
         QStringLiteral("fraturaz")},
        {"alone, either is taken", {QStringLiteral("Fratura")}, QStringLiteral("fraturaz"), QStringLiteral("Fratura")},
        // Scores 0.8 against 0.75: closer than 0.08 blocks.
        {"a near second blocks",
         {QStringLiteral("aaaaaaaabb"), QStringLiteral("aaaaaaaaabbb")},
         QStringLiteral("aaaaaaaaaa"),
         QStringLiteral("aaaaaaaaaa")},
        // Scores 0.8 against 0.7.
        {"a far second does not",
         {QStringLiteral("aaaaaaaabb"), QStringLiteral("aaaaaaabbb")},
         QStringLiteral("aaaaaaaaaa"),
         QStringLiteral("aaaaaaaabb")},
        // Scores 1 against 0.92 (two edits in 25): a gap of exactly 0.08 is enough.
        {"a gap of exactly the margin",
         {QStringLiteral("Abcdefghijklmnopqrstuvwxy"), QStringLiteral("abcdefghijklmnopqrstuvwzz")},
         QStringLiteral("abcdefghijklmnopqrstuvwxy"),
         QStringLiteral("Abcdefghijklmnopqrstuvwxy")},
        // The last word is corrected first; the two-word window would reach
        // into it, so only the first word alone is tried after it.
        {"a window never reaches into a corrected span",
         {QStringLiteral("Lesão Periapical"), QStringLiteral("Periapical")},
         QStringLiteral("lesao periapicall extensa"),
         QStringLiteral("lesao Periapical extensa")},
        {"corrections side by side",
         {QStringLiteral("Fratura"), QStringLiteral("Reabsorção")},
         QStringLiteral("fratira, reabsorcao; fratira"),
         QStringLiteral("Fratura, Reabsorção; Fratura")},
        {"characters beyond the basic plane before the term", lesao, QStringLiteral("😀 lesao periapical 😀 fim"),
         QStringLiteral("😀 Lesão Periapical 😀 fim")},
        {"a term with a letter beyond the basic plane",
         {QStringLiteral("𝐀nomalia Dentária")},
         QStringLiteral("😀 𝐀nomalia dentaria."),
         QStringLiteral("😀 𝐀nomalia Dentária.")},
        {"a phrase already decomposed", lesao, QStringLiteral("lesa\u0303o periapical"),
         QStringLiteral("Lesão Periapical")},
        {"punctuation only", lesao, QStringLiteral("... !"), QStringLiteral("... !")},
    };
    for (const CasoCorrecao& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(corrigirTermosAproximados(indiceDe(c.termos), c.texto), c.esperado);
    }
    EXPECT_EQ(corrigirTermosAproximados({}, QStringLiteral("lesao periapical")), QStringLiteral("lesao periapical"));
}

TEST(CorrecaoTermosAproximados, TheIndexHoldsOneEntryPerKeySortedByWordsThenLength) {
    const QMap<QString, QString> refs = {{QStringLiteral("CARI"), QStringLiteral(" CARI ")},
                                         {QStringLiteral("LP"), QStringLiteral("Lp")}};
    const QVector<EntradaTermo> indice =
        indiceDe({QStringLiteral("Cari"), QStringLiteral("  Lesão   Periapical "), QStringLiteral("Lesao periapical"),
                  QStringLiteral("   "), QStringLiteral("Reabsorção Radicular Externa"), QStringLiteral("Fratura"),
                  QStringLiteral("Cárie Oclusal")},
                 refs);
    struct Esperada {
        QString texto, chave;
        QStringList tokens;
    };
    const QList<Esperada> esperadas = {
        {QStringLiteral("Reabsorção Radicular Externa"),
         QStringLiteral("reabsorcao radicular externa"),
         {QStringLiteral("reabsorcao"), QStringLiteral("radicular"), QStringLiteral("externa")}},
        // A later text of a key replaces an earlier one.
        {QStringLiteral("Lesao periapical"),
         QStringLiteral("lesao periapical"),
         {QStringLiteral("lesao"), QStringLiteral("periapical")}},
        {QStringLiteral("Cárie Oclusal"),
         QStringLiteral("carie oclusal"),
         {QStringLiteral("carie"), QStringLiteral("oclusal")}},
        {QStringLiteral("Fratura"), QStringLiteral("fratura"), {QStringLiteral("fratura")}},
        // The reference replaces the term of its key.
        {QStringLiteral("CARI"), QStringLiteral("cari"), {QStringLiteral("cari")}},
        {QStringLiteral("Lp"), QStringLiteral("lp"), {QStringLiteral("lp")}},
    };
    ASSERT_EQ(indice.size(), esperadas.size());
    for (int i = 0; i < indice.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indice[i].textoCatalogo, esperadas[i].texto);
        EXPECT_EQ(indice[i].chave, esperadas[i].chave);
        EXPECT_EQ(indice[i].tokens, esperadas[i].tokens);
    }

    // Building again replaces the content.
    QVector<EntradaTermo> outro = indice;
    montarIndiceTermos(outro, {}, {});
    EXPECT_TRUE(outro.isEmpty());
}

TEST(CorrecaoTermosAproximados, WordsAreRunsOfLettersAndNumbersWithOffsetsInCodeUnits) {
    const struct {
        QString texto;
        QList<TokenTexto> tokens;
    } casos[] = {
        {QStringLiteral("Cárie-oclusal, 36!"),
         {{0, 5, QStringLiteral("Cárie")}, {6, 13, QStringLiteral("oclusal")}, {15, 17, QStringLiteral("36")}}},
        {QStringLiteral("😀ab 𝐀c½"), {{2, 4, QStringLiteral("ab")}, {5, 9, QStringLiteral("𝐀c½")}}},
        {QStringLiteral("ca\u0301rie"), {{0, 6, QStringLiteral("ca\u0301rie")}}},
        {QStringLiteral(" \u0301x"), {{2, 3, QStringLiteral("x")}}},
        {QStringLiteral(" .,; "), {}},
        {QString(), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QVector<TokenTexto> t = tokenizarPalavras(c.texto);
        ASSERT_EQ(t.size(), c.tokens.size());
        for (int i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].inicio, c.tokens[i].inicio) << i;
            EXPECT_EQ(t[i].fim, c.tokens[i].fim) << i;
            EXPECT_EQ(t[i].texto, c.tokens[i].texto) << i;
        }
    }
}

TEST(CorrecaoTermosAproximados, TheEditDistanceCountsCodeUnitsExactly) {
    const struct {
        QString a, b;
        int distancia;
    } casos[] = {
        {QString(), QString(), 0},
        {QString(), QStringLiteral("abc"), 3},
        {QStringLiteral("abc"), QString(), 3},
        {QStringLiteral("kitten"), QStringLiteral("sitting"), 3},
        {QStringLiteral("flaw"), QStringLiteral("lawn"), 2},
        {QStringLiteral("a"), QStringLiteral("A"), 1},
        {QStringLiteral("Cárie"), QStringLiteral("carie"), 2},
        {QStringLiteral("fratura"), QStringLiteral("fratura"), 0},
        // U+1F600 and U+1F601 share their high surrogate; U+1F600 and "a"
        // share nothing.
        {QStringLiteral("😀"), QStringLiteral("😁"), 1},
        {QStringLiteral("😀"), QStringLiteral("a"), 2},
        {QStringLiteral("x😀y"), QStringLiteral("xy"), 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.a + QLatin1Char('|') + c.b).toStdString());
        EXPECT_EQ(distanciaEdicao(c.a, c.b), c.distancia);
        EXPECT_EQ(distanciaEdicao(c.b, c.a), c.distancia);
    }
}

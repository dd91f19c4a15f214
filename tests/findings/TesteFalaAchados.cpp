// What the findings view reads out of a spoken phrase by itself: the tooth,
// the finding words for the search, the normalised text and the region
// named in it, each as a table of phrases.
#include "findings/FalaAchados.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

}  // namespace

TEST(FalaAchados, TheToothOfAPhraseIsTwoDigitsOneToEight) {
    const std::pair<const char*, const char*> casos[] = {
        {"cárie no dente 36", "36"},
        {"dentes número 11", "11"},
        {"Dentes Números 24 e 25", "24"},
        {"DENTE 48", "48"},
        {"dente nº 26", "26"},  // "nº" is no "número": the bare number counts
        {"lesão no 47", "47"},
        {"47", "47"},
        {"dente 19", ""},
        {"cárie 90", ""},
        {"dente 9", ""},
        {"dente 136", ""},
        {"36a", ""},
        {"fratura no dente 19 e no 21", "21"},
        {"", ""},
        {"cárie oclusal", ""},
    };
    for (const auto& [frase, dente] : casos) {
        SCOPED_TRACE(frase);
        EXPECT_EQ(toothNumberFromSpeech(u(frase)), u(dente));
    }
}

TEST(FalaAchados, TheSearchTextIsWhatIsLeftWithoutToothWordsNumbersAndPunctuation) {
    const std::pair<const char*, const char*> casos[] = {
        {"cárie oclusal no dente 36.", "cárie oclusal"},
        {"cárie no dente 36", "cárie"},
        {"Lesão periapical nos dentes 11", "Lesão periapical"},
        {"fratura, dente número 21!", "fratura"},
        {"restauração em dente 47?", "restauração"},
        {"nódulo do dente", "nódulo"},
        {"cárie 36", "cárie"},
        {"canal 19", "canal 19"},  // 19 is no tooth
        {"  reabsorção   radicular ;", "reabsorção radicular"},
        {"dente 36", ""},
        {"", ""},
    };
    for (const auto& [frase, texto] : casos) {
        SCOPED_TRACE(frase);
        EXPECT_EQ(speechSearchText(u(frase)), u(texto));
    }
}

TEST(FalaAchados, NormalisingDropsAccentsCaseAndEverythingButLettersAndDigits) {
    const std::pair<const char*, const char*> casos[] = {
        {"Cárie  OCLUSAL, no dente-36.", "carie oclusal no dente 36"},
        {"  Região\tPeriapical\n", "regiao periapical"},
        {"Seio maxilar (direito)", "seio maxilar direito"},
        {"...", ""},
        {"", ""},
        {"Ação", "acao"},
    };
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(normalizeSpeechText(u(texto)), u(esperado));
    }
}

TEST(FalaAchados, ARegionIsFoundByItsNameInEitherNumberAndTwoEqualMatchesGiveNone) {
    using Entradas = QList<QPair<QString, QString>>;
    const Entradas arvore{
        {QStringLiteral("D36"), QStringLiteral("Dente 36")},
        {QStringLiteral("SM"), u("Seios maxilares")},
        {QStringLiteral("RR"), u("Reabsorção radicular")},
        {QStringLiteral("FR"), u("Faces radiculares")},
        {QStringLiteral("OC"), u("Face oclusal")},
        {QStringLiteral("SO"), u("Sulcos oclusais")},
        {QStringLiteral("ATM"), u("Articulação")},
        {QStringLiteral("PAL"), QString()},
        {QStringLiteral("d11"), u("Incisivo")},
    };
    struct Caso {
        const char* frase;
        const char* ref;
        const char* rotulo;
    };
    const Caso casos[] = {
        // A plural name found from the singular and a singular from the plural.
        {"velamento no seio maxilar", "SM", "Seios maxilares"},
        {"reabsorções radiculares", "", ""},  // "reabsorções" is not "reabsorção"
        {"reabsorção radiculares", "RR", "Reabsorção radicular"},
        {"REABSORCAO RADICULAR", "RR", "Reabsorção radicular"},
        {"fratura na face radicular", "FR", "Faces radiculares"},
        // "al" and "ais" both ways.
        {"cárie nas faces oclusais", "OC", "Face oclusal"},
        {"cárie no sulco oclusal", "SO", "Sulcos oclusais"},
        // The name's every word must occur as a word; "ão" makes no plural
        // of its own.
        {"articulação", "ATM", "Articulação"},
        {"articulações", "", ""},
        {"seio", "", ""},
        {"oclusalmente", "", ""},
        // Tooth entries ("D" and digits) and unnamed ones are passed over.
        {"dente 36", "", ""},
        {"incisivo", "", ""},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.frase);
        const QPair<QString, QString> r = matchRegionByName(arvore, u(c.frase));
        EXPECT_EQ(r.first, u(c.ref));
        EXPECT_EQ(r.second, u(c.rotulo));
    }
}

TEST(FalaAchados, RegionsMatchingWithAsManyWordsAreAmbiguousUnlessTheyAreTheSameRegion) {
    using Entradas = QList<QPair<QString, QString>>;
    const Entradas duas{{QStringLiteral("MXD"), u("Maxila direita")}, {QStringLiteral("RD"), u("Região direita")}};
    EXPECT_EQ(matchRegionByName(duas, u("lesão na maxila direita região direita")), qMakePair(QString(), QString()));
    // More words win over fewer, whichever comes first.
    const Entradas mais{{QStringLiteral("MX"), u("Maxila")},
                        {QStringLiteral("MXD"), u("Maxila direita")},
                        {QStringLiteral("DI"), u("Direita")}};
    EXPECT_EQ(matchRegionByName(mais, u("na maxila direita")), qMakePair(u("MXD"), u("Maxila direita")));
    // A longer match after an ambiguity clears it.
    const Entradas depois{{QStringLiteral("MX"), u("Maxila")},
                          {QStringLiteral("DI"), u("Direita")},
                          {QStringLiteral("MXD"), u("Maxila direita")}};
    EXPECT_EQ(matchRegionByName(depois, u("na maxila direita")), qMakePair(u("MXD"), u("Maxila direita")));
    // The same region twice: by its reference in another case, or by its
    // name without accents.
    const Entradas mesma{{QStringLiteral("ATM"), u("Articulação")},
                         {QStringLiteral("atm"), u("Dor")},
                         {QString(), u("articulacao")},
                         {QStringLiteral("X"), u(" ARTICULAÇÃO ")}};
    EXPECT_EQ(matchRegionByName(mesma, u("dor na articulação")), qMakePair(u("ATM"), u("Articulação")));
    // Stop words of the name are not asked for.
    const Entradas comPalavraVazia{{QStringLiteral("SMD"), u("Seio do maxilar")}};
    EXPECT_EQ(matchRegionByName(comPalavraVazia, u("seio maxilar")), qMakePair(u("SMD"), u("Seio do maxilar")));
}

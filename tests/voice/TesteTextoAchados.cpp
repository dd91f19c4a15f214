// The text functions of the dictated-findings recognition: the lexical
// ranking of the description catalogue against a sentence, spelled-out
// numbers as digits, the accents, the plural ending, the ignored words and
// the split into sentences.
#include "voice/TextoAchados.h"

#include "app/PesquisaTexto.h"

#include "ImpressaoTexto.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using ozra::achadosVoz::chaveDescricao;
using ozra::achadosVoz::dividirFrases;
using ozra::achadosVoz::normalizarNumerosPorExtenso;
using ozra::achadosVoz::ranquearDescricoesPorTermos;
using ozra::achadosVoz::removerDiacriticos;
using ozra::achadosVoz::singularizar;
using ozra::achadosVoz::termosTexto;

CDescricao descricao(const QString& nome, const QString& referencia = {}) {
    CDescricao d;
    d.nome = nome;
    d.referencia = referencia;
    return d;
}

QList<CDescricao> catalogo(const QStringList& nomes) {
    QList<CDescricao> lista;
    for (const QString& n : nomes) lista << descricao(n);
    return lista;
}

// --- The small helpers -----------------------------------------------------

TEST(AchadosTexto, RemovesNonSpacingMarksOnly) {
    struct Caso {
        QString texto, esperado;
    } casos[] = {
        {QStringLiteral("Lesão Cárie Reabsorção"), QStringLiteral("Lesao Carie Reabsorcao")},
        {QStringLiteral("ÂNGULO ÓSSEO"), QStringLiteral("ANGULO OSSEO")},  // case stays
        {QStringLiteral("e\u0301"), QStringLiteral("e")},                  // a combining accent
        {QStringLiteral("ø æ ß"), QStringLiteral("ø æ ß")},                // no decomposition
        {QStringLiteral("\uFB01"), QStringLiteral("\uFB01")},              // compatibility only
        {QStringLiteral("\u0915\u0903"), QStringLiteral("\u0915\u0903")},  // a spacing mark stays
        {QStringLiteral("plain 34, _x_"), QStringLiteral("plain 34, _x_")},
        {QString(), QString()},
    };
    for (const Caso& c : casos) EXPECT_EQ(removerDiacriticos(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(AchadosTexto, FoldsThePluralEndingOes) {
    struct Caso {
        const char* palavra;
        const char* esperado;
    } casos[] = {
        {"lesoes", "lesao"},  {"reabsorcoes", "reabsorcao"}, {"loes", "lao"},    {"oes", "oes"},
        {"LESOES", "LESOES"}, {"fraturas", "fraturas"},      {"lesao", "lesao"}, {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(singularizar(QString::fromUtf8(c.palavra)), QString::fromUtf8(c.esperado)) << c.palavra;
}

TEST(AchadosTexto, IgnoredWordsAreTheThirtyOfTheFindingsMatching) {
    const QSet<QString>& s = ozra::achadosVoz::palavrasIgnoradas();
    EXPECT_EQ(s.size(), 30);
    for (const char* w :
         {"a",   "ao", "aos", "as", "com", "da", "das",  "de",  "dente", "dentes", "do",  "dos", "e",   "em",   "na",
          "nas", "no", "nos", "o",  "os",  "ou", "para", "por", "que",   "se",     "sem", "um",  "uma", "umas", "uns"})
        EXPECT_TRUE(s.contains(QString::fromLatin1(w))) << w;
    EXPECT_FALSE(s.contains(QStringLiteral("lesao")));
    // The catalogue searches keep their own, larger list under the same name.
    EXPECT_EQ(::palavrasIgnoradas().size(), 47);
    EXPECT_EQ(&ozra::achadosVoz::palavrasIgnoradas(), &s);  // built once
}

TEST(AchadosTexto, TermsAreLowerCaseFoldedWords) {
    EXPECT_EQ(termosTexto(QStringLiteral("Lesão, no DENTE_34!  Cárie--oclusal")),
              (QStringList{"lesao", "no", "dente_34", "carie", "oclusal"}));
    // Combining marks are word characters: the accent does not split.
    EXPECT_EQ(termosTexto(QStringLiteral("le\u0301sao")), QStringList{"lesao"});
    EXPECT_EQ(termosTexto(QStringLiteral(" ,.; ")), QStringList{});
    EXPECT_EQ(termosTexto(QStringLiteral("Ωμέγα 12")), (QStringList{"ωμεγα", "12"}));
}

TEST(AchadosTexto, DescriptionKeyIsTheNameElseTheReference) {
    EXPECT_EQ(chaveDescricao(descricao("Carie", "CAR")), QStringLiteral("Carie"));
    EXPECT_EQ(chaveDescricao(descricao("", "CAR")), QStringLiteral("CAR"));
    EXPECT_EQ(chaveDescricao(descricao("", "")), QString());
}

// --- The ranking -------------------------------------------------------------

TEST(AchadosRanking, OnlyIgnoredWordsRankNothing) {
    const QList<CDescricao> c = catalogo({"Dente incluso", "Lesao no dente", "de no"});
    EXPECT_TRUE(ranquearDescricoesPorTermos(c, QStringLiteral("de no dente"), 15).isEmpty());
    EXPECT_TRUE(ranquearDescricoesPorTermos(c, QStringLiteral("  , . "), 15).isEmpty());
    EXPECT_TRUE(ranquearDescricoesPorTermos(c, QString(), 15).isEmpty());
}

TEST(AchadosRanking, PluralsAndSharedBeginningsMatch) {
    const QList<CDescricao> c = catalogo({"Fratura radicular", "Lesao periapical", "Carie oclusal"});
    // fraturas/fratura share their first four characters; lesoes folds to lesao.
    EXPECT_EQ(ranquearDescricoesPorTermos(c, QStringLiteral("fraturas radiculares"), 15),
              QStringList{"Fratura radicular"});
    EXPECT_EQ(ranquearDescricoesPorTermos(c, QStringLiteral("lesões periapicais"), 15),
              QStringList{"Lesao periapical"});
    // Short terms must be equal: "car" is not "carie".
    EXPECT_TRUE(ranquearDescricoesPorTermos(c, QStringLiteral("car"), 15).isEmpty());
    // Accents and case of the name do not matter.
    EXPECT_EQ(ranquearDescricoesPorTermos(catalogo({"LESÃO Periapical"}), QStringLiteral("lesao periapical"), 15),
              QStringList{"LESÃO Periapical"});
}

TEST(AchadosRanking, CompleteMatchesComeFirstAndAreNeverCut) {
    QStringList nomes;
    nomes << "Carie distal extensa";  // partial: one term of three
    for (int i = 0; i < 20; ++i) nomes << QStringLiteral("Carie");
    nomes << "Carie oclusal";  // complete: both terms said
    const QList<CDescricao> c = catalogo(nomes);
    const QStringList r = ranquearDescricoesPorTermos(c, QStringLiteral("carie oclusal"), 5);
    ASSERT_EQ(r.size(), 21);  // repeats kept, the limit already passed
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r[i], QStringLiteral("Carie"));
    EXPECT_EQ(r[20], QStringLiteral("Carie oclusal"));
    // With room left the partial one follows.
    const QStringList amplo = ranquearDescricoesPorTermos(c, QStringLiteral("carie oclusal"), 30);
    ASSERT_EQ(amplo.size(), 22);
    EXPECT_EQ(amplo.last(), QStringLiteral("Carie distal extensa"));
}

TEST(AchadosRanking, RareTermsScoreMoreThanCommonOnes) {
    // "cortical" is in 10 names, "fenestracao" in one. A name counts its
    // stems once for the frequency but scores every term it holds: eleven
    // times "cortical" scores 1.1, nine times 0.9, once 0.1; the rare term
    // scores 1.
    auto repetido = [](int n, const QString& resto) {
        QStringList t;
        for (int i = 0; i < n; ++i) t << QStringLiteral("cortical");
        return t.join(' ') + ' ' + resto;
    };
    QStringList nomes;
    nomes << repetido(1, "alfa") << repetido(9, "beta") << repetido(1, "gama") << repetido(11, "delta")
          << "Fenestracao mesial";
    for (const char* w : {"zeta", "teta", "kapa", "lambda", "sigma", "omega"})
        nomes << repetido(1, QString::fromLatin1(w));
    const QList<CDescricao> c = catalogo(nomes);
    const QStringList r = ranquearDescricoesPorTermos(c, QStringLiteral("fenestracao cortical"), 20);
    ASSERT_EQ(r.size(), 11);
    EXPECT_EQ(r[0], nomes[3]);  // 1.1
    EXPECT_EQ(r[1], nomes[4]);  // 1
    EXPECT_EQ(r[2], nomes[1]);  // 0.9
    // The eight names of 0.1 follow, in an order the ranking does not fix.
    QSet<QString> resto(r.begin() + 3, r.end());
    QSet<QString> esperado = {nomes[0], nomes[2]};
    for (int i = 5; i < nomes.size(); ++i) esperado.insert(nomes[i]);
    EXPECT_EQ(resto, esperado);
}

TEST(AchadosRanking, PartialMatchesStopAtTheLimit) {
    QStringList nomes;
    for (int i = 0; i < 40; ++i)
        nomes << QStringLiteral("Reabsorcao externa tipo %1").arg(QChar('a' + i % 26)) + QString::number(i);
    const QList<CDescricao> c = catalogo(nomes);
    const QStringList r = ranquearDescricoesPorTermos(c, QStringLiteral("reabsorcao"), 15);
    EXPECT_EQ(r.size(), 15);
    for (const QString& k : r) EXPECT_TRUE(nomes.contains(k)) << k.toStdString();
    EXPECT_EQ(QSet<QString>(r.begin(), r.end()).size(), 15);
    EXPECT_TRUE(ranquearDescricoesPorTermos(c, QStringLiteral("reabsorcao"), 0).isEmpty());
}

TEST(AchadosRanking, PartialKeysAreNotRepeatedIgnoringCase) {
    const QList<CDescricao> c =
        catalogo({"Nodulo pulpar", "NODULO PULPAR calcificado", "nodulo pulpar calcificado", "Pulpite aguda"});
    // "Nodulo pulpar" is complete. "Pulpite aguda" shares "pulp" with the
    // sentence, a stem of one name: 1. The two spellings of the longer name
    // score 1/3 + 1/3 each, and only the first met of them is added.
    const QStringList r = ranquearDescricoesPorTermos(c, QStringLiteral("nodulo pulpar"), 15);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0], QStringLiteral("Nodulo pulpar"));
    EXPECT_EQ(r[1], QStringLiteral("Pulpite aguda"));
    EXPECT_EQ(r[2].toLower(), QStringLiteral("nodulo pulpar calcificado"));
}

TEST(AchadosRanking, NamesOfIgnoredWordsOnlyAndDescriptionsWithoutNameAreLeftOut) {
    QList<CDescricao> c = catalogo({"de do", "Implante"});
    c << descricao("", "Implante");  // a reference alone takes no part
    EXPECT_EQ(ranquearDescricoesPorTermos(c, QStringLiteral("de do implante"), 15), QStringList{"Implante"});
}

// --- Numbers -----------------------------------------------------------------

TEST(AchadosNumeros, SpelledOutNumbersBecomeDigits) {
    struct Caso {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"lesao nos dentes trinta e quatro e trinta e cinco", "lesao nos dentes 34 e 35"},
        {"Trinta E Tres", "33"},
        {"trinta e três", "33"},
        {"VINTE E UM", "21"},
        {"oitenta  e\tnove", "89"},
        {"cinquenta e seis e sessenta e sete", "56 e 67"},
        {"dezesseis", "16"},
        {"catorze e quatorze", "14 e 14"},
        {"dez onze doze treze quinze dezessete dezoito dezenove", "10 11 12 13 15 17 18 19"},
        {"Dezoito.", "18."},
        {"vinte", "vinte"},
        {"dois", "dois"},
        {"noventa e dois", "noventa e dois"},
        {"cem", "cem"},
        {"trintae quatro", "trintae quatro"},
        {"dezenas", "dezenas"},
        {"vinte e umas", "vinte e umas"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(normalizarNumerosPorExtenso(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

// --- Sentences ---------------------------------------------------------------

TEST(AchadosFrases, SplitAtMarksAndLineFeeds) {
    EXPECT_EQ(dividirFrases(QStringLiteral("Carie no 34. Lesao no 35!")),
              (QStringList{"Carie no 34.", "Lesao no 35!"}));
    EXPECT_EQ(dividirFrases(QStringLiteral("a?b\nc")), (QStringList{"a?", "b", "c"}));
    EXPECT_EQ(dividirFrases(QStringLiteral("  ...  \n\n ! ")), (QStringList{".", ".", ".", "!"}));
    EXPECT_TRUE(dividirFrases(QStringLiteral(" \t\n ")).isEmpty());
    EXPECT_EQ(dividirFrases(QStringLiteral("  sem ponto final  ")), QStringList{"sem ponto final"});
}

}  // namespace

// Catalogue spelling of the terms a recogniser got almost right: the index
// of terms and references, the phrase's words, the edit distance, and which
// windows are replaced.
#include "voice/CorrecaoTermosAproximados.h"

#include "ImpressaoTexto.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds a fresh index for a test; without references the index holds the terms alone.
QVector<EntradaTermo> indiceDe(const QStringList& termos, const QMap<QString, QString>& refs = {}) {
    QVector<EntradaTermo> indice;
    montarIndiceTermos(indice, termos, refs);
    return indice;
}

// One phrase corrected against a catalogue of its own; where nothing may be replaced, esperado
// repeats texto exactly.
struct CasoCorrecao {
    const char* nome;
    QStringList termos;
    QString texto;
    QString esperado;
};

/// The comparison key as the correction defines it, written plainly.
QString chaveSimples(const QString& texto) {
    // Decomposing splits "ã" into "a" and a combining mark, which the loop can then drop. "  Lesão
    // Periapical " ends up as "lesao periapical".
    const QString d = texto.trimmed().normalized(QString::NormalizationForm_D).toLower();
    QString r;
    for (int i = 0; i < d.size(); ++i) {
        // A character beyond the basic plane takes two code units. Its category has to be asked
        // for the whole code point, as half a pair has none of its own letter's properties; both
        // halves are then copied and the second is skipped.
        const bool par = d[i].isHighSurrogate() && i + 1 < d.size() && d[i + 1].isLowSurrogate();
        const uint c = par ? QChar::surrogateToUcs4(d[i], d[i + 1]) : d[i].unicode();
        if (QChar::category(c) != QChar::Mark_NonSpacing) r += d.mid(i, par ? 2 : 1);
        if (par) ++i;
    }
    // Collapses inner runs of blanks and trims the ends, so spacing does not count as a
    // difference.
    return r.simplified();
}

/// The correction with none of its shortcuts: every entry of the window's
/// word count scored with a full edit distance.
QString corrigirPorExtenso(const QVector<EntradaTermo>& indice, const QString& texto) {
    if (indice.isEmpty() || texto.trimmed().isEmpty()) return texto;
    // Uses the real tokenizer and edit distance, which have their own tests below; what is worked
    // out independently here is the choice of window and entry.
    const QVector<TokenTexto> tokens = tokenizarPalavras(texto);
    QString resultado = texto;
    // The index of the first word already taken by a correction; windows must end before it. At
    // the start no word is taken.
    int limite = tokens.size();
    // Works from the last word to the first. The token offsets belong to the original text, and
    // replacing from the right leaves the offsets of the words further left valid.
    for (int n = tokens.size() - 1; n >= 0; --n) {
        // Tries the longest window first, four words at most. With three words and the last one
        // corrected, limite is 2, so at n = 1 the size is min(4, 1) = 1 and the window cannot
        // reach into the corrected word.
        for (int i = std::min(4, limite - n); i >= 1; --i) {
            QStringList partes;
            for (int k = 0; k < i; ++k) partes << tokens[n + k].texto;
            // Words are joined by one blank whatever stood between them, so "Lesao-Periapical" is
            // compared as "Lesao Periapical".
            const QString f = partes.join(QLatin1Char(' '));
            const QString h = chaveSimples(f);
            // Besides the best score the runner-up is kept, to tell a clear match from an
            // ambiguous one.
            double melhor = 0, segundo = 0;
            int qual = -1;
            for (int e = 0; e < indice.size(); ++e) {
                // Entries with another number of words are no rivals, so they do not count as
                // runner-up either.
                if (indice[e].tokens.size() != i) continue;
                const int L = std::max(h.size(), indice[e].chave.size());
                // The score is the share of the longer key left unedited: "reabsorsam" against
                // "reabsorcao" has 2 edits in 10, giving 0.8. The test for L == 0 avoids dividing
                // by zero.
                const double nota =
                    h == indice[e].chave || L == 0 ? 1.0 : 1.0 - double(distanciaEdicao(h, indice[e].chave)) / L;
                // The comparison is strict, so an equal score goes to the runner-up and a tie
                // leaves a gap of 0, which blocks the replacement.
                if (nota > melhor) {
                    segundo = melhor;
                    melhor = nota;
                    qual = e;
                } else if (nota > segundo) {
                    segundo = nota;
                }
            }
            // Text already spelt as in the catalogue needs no change, but the loop goes on to
            // shorter windows instead of leaving the position.
            if (qual < 0 || f == indice[qual].textoCatalogo) continue;
            const int L = std::max(h.size(), indice[qual].chave.size());
            const int d = distanciaEdicao(h, indice[qual].chave);
            // With up to five letters one edit gives at most 1 - 1/5 = 0.8, under 0.86, so short
            // keys must match exactly: "canel" stays. Longer ones need 0.78 and at most two edits:
            // "fratira" scores 1 - 1/7, about 0.86, and passes, while "fritira" scores 1 - 2/7,
            // about 0.71, and does not.
            const bool curta = L <= 5;
            // The 1e-9 absorbs rounding, so a score exactly on the threshold is accepted.
            if (melhor < (curta ? 0.86 : 0.78) - 1e-9 || d > (curta ? 1 : 2)) continue;
            // A runner-up of 0 means no rival, so no margin is asked for. The tolerance lets a gap
            // of exactly 0.08, such as 1 against 0.92, pass despite rounding.
            if (segundo != 0.0 && melhor - segundo < 0.08 - 1e-9) continue;
            // Replaces everything from the start of the first word to the end of the last,
            // including what stood between them; punctuation outside the window stays.
            resultado.replace(tokens[n].inicio, tokens[n + i - 1].fim - tokens[n].inicio, indice[qual].textoCatalogo);
            // The words from n on are now taken, and the search moves on to the word before.
            limite = n;
            break;
        }
    }
    return resultado;
}

}  // namespace

TEST(CorrecaoTermosAproximados, CloseTermsTakeTheCatalogueSpellingOnlyWhenTheMatchIsClear) {
    const QStringList lesao = {QStringLiteral("Lesão Periapical"), QStringLiteral("Reabsorção")};
    // Most cases come in pairs on either side of a rule. In "two equally close entries",
    // "fraturaz" is one edit in eight from both "fratura" and "fraturas", so both score 0.875 and
    // the phrase stays; with one of them removed the same word is corrected.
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
    // With an empty index the phrase comes back as it was.
    EXPECT_EQ(corrigirTermosAproximados({}, QStringLiteral("lesao periapical")), QStringLiteral("lesao periapical"));
}

TEST(CorrecaoTermosAproximados, TheIndexHoldsOneEntryPerKeySortedByWordsThenLength) {
    // The values of the map enter the index, here with blanks to trim and in a case of their own:
    // " CARI " is stored as "CARI".
    const QMap<QString, QString> refs = {{QStringLiteral("CARI"), QStringLiteral(" CARI ")},
                                         {QStringLiteral("LP"), QStringLiteral("Lp")}};
    // Seven terms and two references give six entries: the blank term is dropped, the two
    // spellings of "lesao periapical" share one key, and "Cari" gives way to the reference "CARI".
    const QVector<EntradaTermo> indice =
        indiceDe({QStringLiteral("Cari"), QStringLiteral("  Lesão   Periapical "), QStringLiteral("Lesao periapical"),
                  QStringLiteral("   "), QStringLiteral("Reabsorção Radicular Externa"), QStringLiteral("Fratura"),
                  QStringLiteral("Cárie Oclusal")},
                 refs);
    struct Esperada {
        QString texto, chave;
        QStringList tokens;
    };
    // More words come first, then the longer key: "lesao periapical" has 16 characters and
    // precedes "carie oclusal" with 13, and the single words follow with 7, 4 and 2.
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
    // The sizes must agree before the loop reads both lists with one index.
    ASSERT_EQ(indice.size(), esperadas.size());
    for (int i = 0; i < indice.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indice[i].textoCatalogo, esperadas[i].texto);
        EXPECT_EQ(indice[i].chave, esperadas[i].chave);
        EXPECT_EQ(indice[i].tokens, esperadas[i].tokens);
    }

    // Building again replaces the content.
    QVector<EntradaTermo> outro = indice;
    // Starts from a filled copy, so entries left over from it would show.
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
    // Nothing is folded here: case and accents count as edits, so "Cárie" and "carie" are 2 apart.
    // Folding is left to the keys.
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
        // Checked in both directions, as the distance must not depend on which text comes first.
        EXPECT_EQ(distanciaEdicao(c.a, c.b), c.distancia);
        EXPECT_EQ(distanciaEdicao(c.b, c.a), c.distancia);
    }
}

// Words made of a few syllables give many entries a letter or two apart, so
// the phrases meet every threshold, near seconds and ties.
TEST(CorrecaoTermosAproximados, TheCorrectionGivesWhatScoringEveryEntryInFullGives) {
    const QStringList silabas = {"ca",  "ri",  "e",   "o",  "clu", "sal", "le", "são", "pe", "ria", "pi",  "cal", "ab",
                                 "sor", "ção", "fra", "tu", "ra",  "den", "ti", "na",  "ma", "xi",  "lar", "ós",  "mé"};
    // The fixed seed, with plain remainders in place of the library's distributions, whose results
    // differ between implementations, gives the same draws from this generator on every run, so a
    // failing phrase can be reproduced by its number.
    std::mt19937 g(138);
    // Two to four syllables, so that entries of similar length and spelling are frequent.
    const auto palavra = [&] {
        QString w;
        for (int i = 0, n = 2 + int(g() % 3); i < n; ++i) w += silabas[int(g() % silabas.size())];
        return w;
    };
    QStringList termos;
    for (int t = 0; t < 250; ++t) {
        QStringList p;
        // One to four words, the sizes a window can have, each in capitals about half the time so
        // that a match by key still differs in spelling.
        for (int i = 0, n = 1 + int(g() % 4); i < n; ++i) p << (g() % 2 ? palavra() : palavra().toUpper());
        termos << p.join(QLatin1Char(' '));
    }
    QMap<QString, QString> refs;
    for (int r = 0; r < 30; ++r) refs.insert(palavra().toUpper(), palavra());
    QVector<EntradaTermo> indice;
    montarIndiceTermos(indice, termos, refs);

    // Takes the word by value and damages it up to three times, which lies on both sides of the
    // limit of two edits. The last kind of damage decomposes and lowercases the word, which
    // changes the text but not its key.
    const auto estragar = [&](QString w) {
        for (int k = 0, n = int(g() % 4); k < n && !w.isEmpty(); ++k) {
            const int pos = int(g() % w.size());
            switch (g() % 4) {
                case 0: w[pos] = QLatin1Char("aeiorsl"[g() % 7]); break;
                case 1: w.remove(pos, 1); break;
                case 2: w.insert(pos, QLatin1Char("aeiorsl"[g() % 7])); break;
                default: w = w.normalized(QString::NormalizationForm_D).toLower(); break;
            }
        }
        return w;
    };
    // Plain blanks are repeated to make them likelier. The others put punctuation inside a window,
    // and the emoji shifts the offsets by two code units.
    const QStringList separadores = {" ", " ", " ", ", ", "-", " 😀 ", ". "};
    int alteradas = 0;
    for (int f = 0; f < 150; ++f) {
        QString frase;
        for (int i = 0, n = 4 + int(g() % 10); i < n; ++i) {
            if (i > 0) frase += separadores[int(g() % separadores.size())];
            // Three draws in five give a damaged catalogue term, one a random word that may lie
            // near an entry by chance, and one a number from 0 to 47.
            const int k = int(g() % 5);
            frase += k < 3 ? estragar(termos[int(g() % termos.size())]) : k < 4 ? palavra() : QString::number(g() % 48);
        }
        // The plain version decides what is right, and the real correction must give the identical
        // string; the first difference stops the test and prints the phrase's number.
        const QString esperada = corrigirPorExtenso(indice, frase);
        ASSERT_EQ(corrigirTermosAproximados(indice, frase), esperada) << f;
        if (esperada != frase) ++alteradas;
    }
    // Agreement would prove little if no phrase changed or all of them did, so the count of
    // changed phrases has to lie between the two.
    EXPECT_GT(alteradas, 50) << "the phrases should need corrections";
    EXPECT_LT(alteradas, 150) << "and some should be left as they are";
}

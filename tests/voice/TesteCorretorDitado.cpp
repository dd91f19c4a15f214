// What every dictated phrase goes through: commands at its end, catalogue
// references in the catalogue's letter case, split or accent-free catalogue
// terms in the catalogue's spelling.
#include "voice/CorretorDitado.h"

#include "ImpressaoTexto.h"

#include <gtest/gtest.h>

namespace {

/// A little catalogue of terms of two or more words, in catalogue order.
const QStringList& termosCatalogo() {
    // The order of this list is part of the tests. "Canal Mandibular" and "Canal mandibular"
    // reduce to the same key, canalmandibular, so only the one listed first can be the spelling
    // given back. "Lesão Cariosa" and "Cariosa Profunda" share a word so that their windows
    // overlap in one phrase, and the two longest terms have seven and six words, one on each side
    // of the window limit.
    static const QStringList t = {
        QStringLiteral("Cárie Oclusal"),
        QStringLiteral("Cárie Oclusal Profunda"),
        QStringLiteral("Lesão Periapical"),
        QStringLiteral("Lesão Cariosa"),
        QStringLiteral("Cariosa Profunda"),
        QStringLiteral("Espessamento Do Ligamento Periodontal Na Região Apical"),
        QStringLiteral("Reabsorção Radicular Externa Do Dente Incluso"),
        QStringLiteral("Canal Mandibular"),
        QStringLiteral("Canal mandibular"),
        QStringLiteral("𝐀nomalia Dentária"),
    };
    return t;
}

// Keys are in upper case and values carry the spelling to put into the text. LPA gives LPa, which
// shows that the value is written and not the key: a lookup that merely upper-cased the word would
// pass with CARI alone.
QMap<QString, QString> referenciasCatalogo() {
    return {{QStringLiteral("CARI"), QStringLiteral("CARI")}, {QStringLiteral("LPA"), QStringLiteral("LPa")}};
}

struct CasoFrase {
    // Used only for the trace, so a failed expectation names its row.
    const char* nome;
    QString texto;
    // False passes two empty maps to processarFrase, and the blanks between words are then kept;
    // true passes the catalogue maps, and runs of blanks fold into one.
    bool comCatalogo;
    // 0 is no command, 1 a pause and 2 a paragraph. "Parágrafo" and "novo parágrafo" both give 2.
    int comando;
    // The text left once the command words are cut off. A null QString equals an empty one, so
    // rows expecting QString() don't tell the two apart.
    QString esperado;
};

}  // namespace

TEST(CorretorDitado, EachPhraseGivesItsCommandAndItsCleanedText) {
    const QMap<QString, QString> dicionario = montarDicionarioTermos(termosCatalogo());
    const QMap<QString, QString> referencias = referenciasCatalogo();
    // Terms are found by joining the words of a window into a key without accents, blanks, digits
    // or punctuation: "lesao peri apical" becomes lesaoperiapical and is replaced as a whole.
    // Digits vanish from the key, so "carie oclusal 36" has the same key with or without its last
    // word, and its row checks that the 36 isn't swallowed. In "lesao cariosa profunda" the window
    // starting at "lesao" takes "cariosa" with it, so "Cariosa Profunda" no longer matches and
    // "profunda" stays in lower case.
    const QList<CasoFrase> casos = {
        {"paragraph with a full stop", QStringLiteral("Dente 36 hígido. Parágrafo."), false, 2,
         QStringLiteral("Dente 36 hígido.")},
        {"paragraph in capitals", QStringLiteral("PARÁGRAFO"), false, 2, QString()},
        {"paragraph in mixed case", QStringLiteral("fim pArAgRaFo"), false, 2, QStringLiteral("fim")},
        {"pause alone", QStringLiteral("Pausa"), false, 1, QString()},
        {"pause as a verb", QStringLiteral("texto pausar!"), false, 1, QStringLiteral("texto")},
        {"pause in mid-phrase is a word", QStringLiteral("a pausa foi longa"), false, 0,
         QStringLiteral("a pausa foi longa")},
        {"paragraph in mid-phrase is a word", QStringLiteral("parágrafo único do laudo"), false, 0,
         QStringLiteral("parágrafo único do laudo")},
        {"new alone is no command", QStringLiteral("novo"), false, 0, QStringLiteral("novo")},
        {"new paragraph with a comma", QStringLiteral("Novo Paragrafo,"), false, 2, QString()},
        {"new paragraph after text", QStringLiteral("  lesão extensa   novo parágrafo  "), false, 2,
         QStringLiteral("lesão extensa")},
        {"a command with an emoji glued on", QStringLiteral("pausa😀"), false, 1, QString()},
        {"an emoji as last word is no command", QStringLiteral("pausa 😀"), false, 0, QStringLiteral("pausa 😀")},
        {"empty maps only trim", QStringLiteral("  dente   com \t cárie  "), false, 0,
         QStringLiteral("dente   com \t cárie")},
        {"white space only", QStringLiteral(" \t\n "), true, 0, QString()},
        {"empty", QString(), true, 0, QString()},
        {"a reference in brackets", QStringLiteral("ver (cari), e lpa."), true, 0,
         QStringLiteral("ver (CARI), e LPa.")},
        {"a non-empty map folds blanks", QStringLiteral("  dente   36  "), true, 0, QStringLiteral("dente 36")},
        {"a term dictated split in three", QStringLiteral("lesao peri apical"), true, 0,
         QStringLiteral("Lesão Periapical")},
        {"a term with the command after it", QStringLiteral("carie oclusal parágrafo"), true, 2,
         QStringLiteral("Cárie Oclusal")},
        {"the tooth number stays", QStringLiteral("carie oclusal 36"), true, 0, QStringLiteral("Cárie Oclusal 36")},
        {"the tooth number with punctuation stays", QStringLiteral("carie oclusal (36),"), true, 0,
         QStringLiteral("Cárie Oclusal (36),")},
        {"the full stop stays", QStringLiteral("Presença de lesao periapical."), true, 0,
         QStringLiteral("Presença de Lesão Periapical.")},
        {"the brackets around a term stay", QStringLiteral("(lesao periapical)!"), true, 0,
         QStringLiteral("(Lesão Periapical)!")},
        {"punctuation inside the window goes", QStringLiteral("lesão, periapical;"), true, 0,
         QStringLiteral("Lesão Periapical;")},
        {"a lone dash is never absorbed", QStringLiteral("carie - oclusal"), true, 0,
         QStringLiteral("carie - oclusal")},
        {"a seven-word window is never matched",
         QStringLiteral("espessamento do ligamento periodontal na regiao apical"), true, 0,
         QStringLiteral("espessamento do ligamento periodontal na regiao apical")},
        {"a six-word window is matched", QStringLiteral("reabsorcao radicular externa do dente incluso"), true, 0,
         QStringLiteral("Reabsorção Radicular Externa Do Dente Incluso")},
        {"the longest window wins", QStringLiteral("carie oclusal profunda"), true, 0,
         QStringLiteral("Cárie Oclusal Profunda")},
        {"the earliest window wins", QStringLiteral("lesao cariosa profunda"), true, 0,
         QStringLiteral("Lesão Cariosa profunda")},
        {"the first term of a key wins", QStringLiteral("CANAL MANDIBULAR"), true, 0,
         QStringLiteral("Canal Mandibular")},
        {"a letter outside the basic plane", QStringLiteral("𝐀nomalia dentaria"), true, 0,
         QStringLiteral("𝐀nomalia Dentária")},
        {"single words are never replaced", QStringLiteral("carie"), true, 0, QStringLiteral("carie")},
    };
    for (const CasoFrase& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both maps are filled or both are empty; no row of this table mixes them.
        const ResultadoFrase r =
            c.comCatalogo ? processarFrase(c.texto, referencias, dicionario) : processarFrase(c.texto, {}, {});
        EXPECT_EQ(r.comando, c.comando);
        EXPECT_EQ(r.texto, c.esperado);
    }
}

// The list is compared whole, so a word added, removed or moved fails here, and the codes below
// must then be changed at the same positions.
TEST(CorretorDitado, TheCommandWordsComeInTheirOrder) {
    EXPECT_EQ(termosComandoDitado(),
              (QStringList{QStringLiteral("Pausar"), QStringLiteral("Parágrafo"), QStringLiteral("Novo Parágrafo")}));
    // Each of them, dictated alone, is obeyed.
    const QList<int> comandos = {1, 2, 2};
    // The words go back through processarFrase exactly as they are listed, capitals and accents
    // included, so the list can't offer a word that the parser doesn't obey.
    for (int i = 0; i < comandos.size(); ++i)
        EXPECT_EQ(processarFrase(termosComandoDitado()[i], {}, {}).comando, comandos[i]) << i;
}

TEST(CorretorDitado, TheDictionaryHoldsTermsOfTwoWordsOrMoreAndTheFirstOfAKey) {
    // The first, second and sixth entries all reduce to carieoclusal, and only the first may
    // remain. "Cárie" is a single word, and the blank entry and "12 - 36" have no letters from
    // which to make a key.
    const QMap<QString, QString> d =
        montarDicionarioTermos({QStringLiteral("  Cárie   Oclusal "), QStringLiteral("Carie-Oclusal"),
                                QStringLiteral("Cárie"), QStringLiteral("   "), QStringLiteral("12 - 36"),
                                QStringLiteral("carie oclusal"), QStringLiteral("Lesão Periapical")});
    // The value loses its outer blanks but keeps the three between its words: only the key is
    // normalised, and the catalogue's spelling is otherwise left alone.
    const QMap<QString, QString> esperado = {
        {QStringLiteral("carieoclusal"), QStringLiteral("Cárie   Oclusal")},
        {QStringLiteral("lesaoperiapical"), QStringLiteral("Lesão Periapical")},
    };
    EXPECT_EQ(d, esperado);
}

TEST(CorretorDitado, ReferencesKeepThePunctuationAroundTheirCore) {
    // Digits belong to the core of a reference, unlike that of a command word: "12A." is looked up
    // as 12A and comes back as "12a.", with the full stop put back after it.
    const QMap<QString, QString> refs = {{QStringLiteral("CARI"), QStringLiteral("CARI")},
                                         {QStringLiteral("12A"), QStringLiteral("12a")}};
    // The core has to match a key as a whole, so "caries" and "cari36" stay although both begin
    // with CARI, and "..." and "-" have no core to look up. The two blanks after «Cari» come back
    // as one.
    const struct {
        QString texto, esperado;
    } casos[] = {
        {QStringLiteral("(cari),"), QStringLiteral("(CARI),")},
        {QStringLiteral("«Cari»  12A."), QStringLiteral("«CARI» 12a.")},
        {QStringLiteral("caries cari36 ... -"), QStringLiteral("caries cari36 ... -")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& c : casos) EXPECT_EQ(aplicarReferencias(c.texto, refs), c.esperado) << c.texto.toStdString();
    // With no references the text comes back untouched, outer blanks included. The trimming that
    // processarFrase does with empty maps is therefore a step of its own and not an effect of this
    // call.
    EXPECT_EQ(aplicarReferencias(QStringLiteral(" a  (cari) "), {}), QStringLiteral(" a  (cari) "));
}

// Three ways through the function: no words to look up, no dictionary to look in, and a real
// match. Only the last one rebuilds the text, which is why the outer and doubled blanks disappear
// there and survive in the other two.
TEST(CorretorDitado, TheDictionaryLeavesTextWithoutWordsAsItIs) {
    const QMap<QString, QString> d = montarDicionarioTermos(termosCatalogo());
    EXPECT_EQ(aplicarDicionarioTermos(QStringLiteral(" \t "), d), QStringLiteral(" \t "));
    EXPECT_EQ(aplicarDicionarioTermos(QStringLiteral(" lesao  periapical "), {}),
              QStringLiteral(" lesao  periapical "));
    EXPECT_EQ(aplicarDicionarioTermos(QStringLiteral(" lesao  periapical "), d), QStringLiteral("Lesão Periapical"));
}

TEST(CorretorDitado, NormalisationsWorkOnWholeCodePoints) {
    // In UTF-16 this mark takes two code units, neither of which is a mark when looked at alone,
    // so a loop over single QChars would leave it in. The \U escape takes exactly eight digits,
    // which keeps the b after it a letter of its own.
    const QString marcaForaDoPlano = QString::fromUcs4(U"a\U0001D167b");  // a combining mark beyond the BMP
    // The three results strip more and more. From "Cárie-Oclusal 36" the first drops only the
    // accent, the second also lowers the case and cuts the non-letters at the ends but keeps the
    // inner hyphen, and the third keeps letters alone. "36," has no letter, so its last two
    // results are empty. The 𝐀 must survive in all three: a compatibility decomposition would turn
    // it into a plain A.
    const struct {
        QString entrada, semAcentos, comando, chave;
    } casos[] = {
        {QStringLiteral("Parágrafo."), QStringLiteral("Paragrafo."), QStringLiteral("paragrafo"),
         QStringLiteral("paragrafo")},
        {QStringLiteral("«Reabsorção»,"), QStringLiteral("«Reabsorcao»,"), QStringLiteral("reabsorcao"),
         QStringLiteral("reabsorcao")},
        {QStringLiteral("...a-b..."), QStringLiteral("...a-b..."), QStringLiteral("a-b"), QStringLiteral("ab")},
        {QStringLiteral("36,"), QStringLiteral("36,"), QString(), QString()},
        {QStringLiteral("Cárie-Oclusal 36"), QStringLiteral("Carie-Oclusal 36"), QStringLiteral("carie-oclusal"),
         QStringLiteral("carieoclusal")},
        // Already decomposed, and an enclosing mark.
        {QStringLiteral("ca\u0301rie\u20DD"), QStringLiteral("carie"), QStringLiteral("carie"),
         QStringLiteral("carie")},
        {marcaForaDoPlano, QStringLiteral("ab"), QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("😀𝐀brasão😀"), QStringLiteral("😀𝐀brasao😀"), QStringLiteral("𝐀brasao"),
         QStringLiteral("𝐀brasao")},
        {QString(), QString(), QString(), QString()},
    };
    // Each function gets the raw input and not the result of the one before, so a failure points
    // at the function itself.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        EXPECT_EQ(removerAcentosUnicode(c.entrada), c.semAcentos);
        EXPECT_EQ(normalizarPalavraComando(c.entrada), c.comando);
        EXPECT_EQ(normalizarChaveTermo(c.entrada), c.chave);
    }
}

/*
 * Checks the defaults of a description and its tools, the choice of drawing parameters for the
 * default tool, and the two lists derived from many descriptions: references by key and terms for
 * recognition. All of it works on records built in memory.
 */
#include "stores/CDescricao.h"

#include <gtest/gtest.h>

namespace {
CDescricao descricao(const char* nome, const char* referencia = "", QStringList sinonimos = {}) {
    CDescricao d;
    d.nome = QString::fromUtf8(nome);
    d.referencia = QString::fromUtf8(referencia);
    d.sinonimos = sinonimos;
    return d;
}
}  // namespace

TEST(Descricao, NewRecordDefaults) {
    const CDescricao d;
    EXPECT_TRUE(d.inicioSeta);
    EXPECT_FALSE(d.naoDetalhaRegiao || d.naoVinculaDente || d.autoInverter || d.addNumeroDente || d.sombra);
    EXPECT_EQ(d.id, 0);
    EXPECT_FALSE(d.grupoWord.preenchido());
    const CFerramentaDescricao f;
    EXPECT_EQ(f.espessura, 1);
    EXPECT_EQ(f.tamanhoFonte, 8);
}

TEST(Descricao, DefaultToolParameters) {
    const auto linha = [](const char* nome, int esp, int fonte, const char* estilo) {
        // A row not filled by hand would start with thickness 1 and font size 8, which differ from
        // the fallbacks 3 and 0 used when no row matches.
        CFerramentaDescricao f;
        f.ferramenta = nome;
        f.espessura = esp;
        f.tamanhoFonte = fonte;
        f.estilo = estilo;
        return f;
    };
    // The tool name is matched with case, and the first match ends the search, so "Seta" is passed
    // over and the row with 5 wins over the one with 7. A thickness of 0 means not set and gives
    // 3, while the font size is taken as it stands.
    const struct {
        const char* nome;
        QList<CFerramentaDescricao> linhas;
        const char* padrao;
        int espessura, fonte;
        const char* estilo;
    } casos[] = {
        {"no rows", {}, "seta", 3, 0, ""},
        {"row with zeros keeps the fallbacks", {linha("seta", 0, 12, "")}, "seta", 3, 12, ""},
        {"first exact match wins",
         {linha("Seta", 9, 9, "x"), linha("seta", 5, 0, "y"), linha("seta", 7, 7, "z")},
         "seta",
         5,
         0,
         "y"},
        {"no match", {linha("seta", 5, 5, "y")}, "SETA", 3, 0, ""},
    };
    for (const auto& c : casos) {
        CDescricao d;
        d.ferramentas = c.linhas;
        d.ferramentaPadrao = c.padrao;
        // The outputs start with values no case expects, so one left unwritten when no row matches
        // would show.
        int esp = -1, fonte = -1;
        QString estilo = "sujo";
        d.parametrosFerramentaPadrao(esp, fonte, estilo);
        EXPECT_EQ(esp, c.espessura) << c.nome;
        EXPECT_EQ(fonte, c.fonte) << c.nome;
        EXPECT_EQ(estilo, QString(c.estilo)) << c.nome;
    }
}

TEST(Descricao, ReferenceMapKeepsTheLaterOfEqualKeys) {
    // Keys are trimmed and put in capitals, so A and B share one. The value is trimmed but keeps
    // its case, which shows that B replaced A. The blank reference of C gets no entry, leaving
    // two.
    const QMap<QString, QString> m = mapearReferenciasDescricoes(
        {descricao("A", "cárie"), descricao("B", "  CÁRIE "), descricao("C", "   "), descricao("D", "Rx")});
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m.value(QString::fromUtf8("CÁRIE")), QString::fromUtf8("CÁRIE"));
    EXPECT_EQ(m.value("RX"), QString("Rx"));
}

TEST(Descricao, RecognitionTerms) {
    // A leading number such as "12A - " or "10-" is removed before terms are compared without
    // regard to case, and the first spelling stays. A description with no name left, or named
    // "teste" in any case, is dropped along with its synonyms.
    const QStringList termos = listarTermosDescricoes({
        descricao(" 12A - Lesão periapical ", "", {" 3 - lesão PERIAPICAL", "  abscesso ", "", "Abscesso"}),
        descricao("lesão periapical"),
        descricao("teste", "", {"nunca"}),
        descricao("5 - TESTE", "", {"jamais"}),
        descricao("", "", {"sem nome"}),
        descricao("7 -  ", "", {"vazio"}),
        descricao("Cárie"),
        descricao("10-Cisto"),
    });
    EXPECT_EQ(termos,
              (QStringList{QString::fromUtf8("Lesão periapical"), "abscesso", QString::fromUtf8("Cárie"), "Cisto"}));
}

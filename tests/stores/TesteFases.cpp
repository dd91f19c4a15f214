// Phases and the plan object: annotation look-up, list look-ups, the shown
// flag over a subtree (with loops), the name repair of protocol positions
// and the JSON form.
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"
#include "stores/Ponto.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"
#include "stores/CAtor.h"

#include <QJsonArray>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Decodes as UTF-8, so the byte pair c3 ad in a literal becomes the single character í. Plain
// string literals passed straight to a QString would depend on the caller's encoding choice.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Phases owned by the test, linked by (numero, parent numero) pairs; the
// parent is the first phase with that number.
struct Arvore {
    // Owns the phases; lista holds plain pointers to them in the same order. Each phase sits in
    // its own allocation, so growth of this vector moves the owners but not the phases, and the
    // pointers in lista and pai stay good.
    std::vector<std::unique_ptr<CFases>> donos;
    QList<CFases*> lista;

    // Needs two passes over the pairs: a parent may stand later in the list than its child, so
    // every phase must exist before any parent is looked up. A parent number of 0 means no parent.
    Arvore(std::initializer_list<std::pair<int, int>> nos) {
        for (const auto& n : nos) {
            donos.push_back(std::make_unique<CFases>());
            donos.back()->numero = n.first;
            lista.append(donos.back().get());
        }
        int i = 0;
        for (const auto& n : nos) lista.at(i++)->pai = n.second ? buscarPorIdLista(lista, n.second) : nullptr;
    }
    // Takes the position in the list, not the numero: in a tree that starts at 1 the phase
    // numbered 3 is index 2.
    bool mostrado(int indice) const { return lista.at(indice)->mostrar; }
};
}  // namespace

// A name matches at the start of a line, after optional blanks and in any case, and "=" must
// follow it directly, so Legenda10 does not answer for Legenda1. The first match wins. The value
// runs up to the line feed and is not trimmed, which is why a carriage return or a trailing tab
// stays in it.
TEST(Fases, AnnotationLookUp) {
    const struct {
        const char* anotacao;
        const char* nome;
        const char* esperado;
    } casos[] = {
        {"ponto=1;2", "Ponto", "1;2"},
        {"x=0\n  Legenda1=L", "Legenda1", "L"},
        {"Legenda1=L\r\nLegenda2=D", "Legenda1", "L\r"},
        {"Legenda1=A\nLegenda1=B", "Legenda1", "A"},
        {"Legenda10=X\nLegenda1=Y", "Legenda1", "Y"},
        {"espelharantes=S", "ESPELHARANTES", "S"},
        {"\n\nPonto = 4", "Ponto", "padrao"},  // the name must be followed by "=" itself
        {"", "Ponto", "padrao"},
        {"Ponto=", "Ponto", ""},
        {"Legenda3=Vestibular \t", "Legenda3", "Vestibular \t"},
        {"a=\xc3\xa7\xc3\xa3o", "a", "\xc3\xa7\xc3\xa3o"},
    };
    for (const auto& c : casos) {
        CFases f;
        textoParaStd(&f, u(c.anotacao));
        // The default tells an absent name from an empty value: "Ponto=" gives an empty text,
        // while an empty annotation gives "padrao".
        EXPECT_EQ(f.valorAnotacao(u(c.nome), QStringLiteral("padrao")), u(c.esperado)) << c.anotacao;
    }
}

TEST(Fases, LookUpByIdAndLargestId) {
    // The largest number stands in the middle, so taking the first or the last entry would not
    // give 8999.
    Arvore a({{8998, 0}, {8999, 0}, {12, 0}});
    EXPECT_EQ(maiorId(a.lista), 8999);
    EXPECT_EQ(buscarPorIdLista(a.lista, 12), a.lista.at(2));
    EXPECT_EQ(buscarPorIdLista(a.lista, 13), nullptr);
    EXPECT_EQ(maiorId(QList<CFases*>()), 0);
    Arvore negativos({{-5, 0}, {0, 0}});
    EXPECT_EQ(maiorId(negativos.lista), 0);

    // Any id-first record.
    Ponto p1, p2;
    p1.id = 3;
    p2.id = 40;
    // The null entry lies between the two records, so both helpers must step over it to reach p2
    // with id 40.
    const QList<Ponto*> pontos{&p1, nullptr, &p2};
    EXPECT_EQ(maiorId(pontos), 40);
    EXPECT_EQ(buscarPorIdLista(pontos, 40), &p2);
}

TEST(Fases, ShownFlagCoversTheWholeSubtreeAndNothingElse) {
    // 1 -> 2 -> 3 -> 4 (deep), 1 -> 5; 6 -> 7 outside.
    Arvore a({{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 1}, {6, 0}, {7, 6}});
    // Hiding 1 has to reach indices 0 to 4: the chain 2, 3, 4 and the sibling branch 5. Phases 6
    // and 7 hang from another root and keep the flag they were created with.
    definirMostrarFase(a.lista, 1, false);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(a.mostrado(i)) << i;
    EXPECT_TRUE(a.mostrado(5));
    EXPECT_TRUE(a.mostrado(6));
    // The flag travels downwards only: 3 and its child 4 come back, while their ancestor 2 stays
    // hidden.
    definirMostrarFase(a.lista, 3, true);
    EXPECT_TRUE(a.mostrado(2));
    EXPECT_TRUE(a.mostrado(3));
    EXPECT_FALSE(a.mostrado(1));
    // A number no phase has changes nothing.
    definirMostrarFase(a.lista, 99, true);
    EXPECT_FALSE(a.mostrado(0));
}

// Following children without remembering visited phases would not end on the looped cases, so
// returning at all is part of what is checked. With duplicate numbers, 3 hangs from the first
// phase numbered 2 and is hidden with it, while the second phase numbered 2 keeps its flag.
TEST(Fases, ShownFlagEndsOnLoopsAndDuplicates) {
    const struct {
        const char* caso;
        std::vector<std::pair<int, int>> nos;  // numero, parent
        int inicio;
        // One entry per list position, not per numero, which matters where two phases share a
        // number.
        std::vector<bool> esperado;  // after hiding
    } casos[] = {
        {"self parent", {{1, 1}}, 1, {false}},
        {"two-phase loop", {{1, 2}, {2, 1}, {3, 0}}, 1, {false, false, true}},
        {"loop below the start", {{1, 0}, {2, 4}, {3, 2}, {4, 3}}, 2, {true, false, false, false}},
        {"duplicate numbers", {{1, 0}, {2, 1}, {2, 1}, {3, 2}}, 1, {false, false, true, false}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<std::unique_ptr<CFases>> donos;
        QList<CFases*> lista;
        for (const auto& n : c.nos) {
            donos.push_back(std::make_unique<CFases>());
            donos.back()->numero = n.first;
            lista.append(donos.back().get());
        }
        // Linked after the whole list is filled, because a pair such as {2, 4} names a parent that
        // comes later.
        for (std::size_t i = 0; i < c.nos.size(); ++i)
            lista.at(static_cast<int>(i))->pai = c.nos[i].second ? buscarPorIdLista(lista, c.nos[i].second) : nullptr;
        definirMostrarFase(lista, c.inicio, false);
        for (std::size_t i = 0; i < c.esperado.size(); ++i)
            EXPECT_EQ(lista.at(static_cast<int>(i))->mostrar, c.esperado[i]) << i;
    }
}

// A "?" in the name is repaired in any of the tried languages; another wrong letter, as in
// "Mandxbula", is repaired under pt-BR but left alone under en. The elemento must also fit the
// name: 2 for mandibula, 0 for natural.
TEST(Fases, ProtocolPositionNamesAreRepaired) {
    // The literal is split because a hex escape takes in every hex digit after it, and the "b" of
    // "bula" is one.
    const QString mandibula =
        u("Mand\xc3\xad"
          "bula");
    const QString natural = u("Posi\xc3\xa7\xc3\xa3o Natural");
    const struct {
        const char* idioma;
        int elemento;
        const char* nome;
        QString esperado;
    } casos[] = {
        {"en", 2, "Mand?bula", mandibula},
        {"en", 0, "Posi??o Natural", natural},
        {"en", 2, "Mandxbula", "Mandxbula"},
        {"pt-BR", 2, "Mandxbula", mandibula},
        {"PT", 2,
         "Mand\xc3\xad"
         "bula",
         mandibula},
        {"pt-BR", 0, "posicao Natural", "posicao Natural"},  // case-sensitive start
        {"pt-BR", 0, "PosiXX Natural", natural},
        {"pt-BR", 1, "Mandxbula", "Mandxbula"},  // only elemento 2
        {"es", 0, "Posi??o Natural", natural},
    };
    for (const auto& c : casos) {
        // Must be set before the phase is added, since the repair reads the language at that
        // moment. The setting is global and carries over to the code that follows.
        configuracaoGlobal()->idioma = u(c.idioma);
        CPlanoTratamento plano;
        CFases f;
        // This kind is what lets the repair run; the block after the loop leaves it at its default
        // and the same damaged name stays.
        f.tipoElemento = 6;
        f.elemento = c.elemento;
        f.setDescricao(u(c.nome));
        CAtor ator;
        // The old name is overwritten even where the phase's name needs no repair, so the element
        // ends up with the phase's final name in each of these cases.
        ator.nome = "antes";
        f.atores.append(&ator);
        adicionarFasePlano(&plano, &f);
        EXPECT_EQ(f.textoDescricao(), c.esperado) << c.idioma << " " << c.nome;
        EXPECT_EQ(ator.nome, c.esperado);
    }
    // Other kinds keep their names and their elements' names.
    configuracaoGlobal()->idioma = "pt-BR";
    CPlanoTratamento plano;
    CFases f;
    f.setDescricao("Mand?bula");
    CAtor ator;
    ator.nome = "antes";
    f.atores.append(&ator);
    adicionarFasePlano(&plano, &f);
    EXPECT_EQ(f.textoDescricao(), QStringLiteral("Mand?bula"));
    EXPECT_EQ(ator.nome, QStringLiteral("antes"));
}

// Every added phase goes into fases in the order of adding, and one with a file name also goes
// into fasesArquivo. Both lists hold pointers to the caller's objects, here on the stack, so the
// plan must not free them.
TEST(Fases, PlanKeepsFilePhasesApart) {
    CPlanoTratamento plano;
    EXPECT_EQ(plano.idFaseRaiz, 248);
    CFases comArquivo, semArquivo;
    comArquivo.setArquivo(u("modelos/guia \xc3\xa7.stl"));
    adicionarFasePlano(&plano, &semArquivo);
    adicionarFasePlano(&plano, &comArquivo);
    EXPECT_EQ(plano.fases, (QList<CFases*>{&semArquivo, &comArquivo}));
    EXPECT_EQ(plano.fasesArquivo, QList<CFases*>{&comArquivo});
    EXPECT_EQ(comArquivo.textoArquivo(), u("modelos/guia \xc3\xa7.stl"));
}

// The parent is written as its number, 248, and not as a nested object, whereas the elements and
// the view position are nested in full. Elements keep their list order.
TEST(Fases, JsonCarriesFieldsElementsAndViewState) {
    CFases pai;
    pai.numero = 248;
    CFases f;
    f.numero = 12;
    f.pai = &pai;
    f.setDescricao(
        u("Mand\xc3\xad"
          "bula"));
    f.setAjuda(u("Ajuda \xe2\x82\xac"));
    f.setIcone("laudo.png");
    textoParaStd(&f, "Ponto=1;2");
    f.tipoElemento = 6;
    f.elemento = 2;
    f.indexPosicao = 0;
    CAtor a1, a2;
    a1.nome = "um";
    a2.nome = "dois";
    f.atores = {&a1, &a2};
    CPosicao posicao;
    posicao.zoomAxi = 2.5;
    f.posicao = &posicao;
    f.achado = "A1";
    f.regiao = "36";
    const QJsonObject o = f.paraJson();
    EXPECT_EQ(o.value("descricao").toString(), u("Mand\xc3\xad"
                                                 "bula"));
    EXPECT_EQ(o.value("ajuda").toString(), u("Ajuda \xe2\x82\xac"));
    EXPECT_EQ(o.value("icone").toString(), QStringLiteral("laudo.png"));
    EXPECT_EQ(o.value("anotacao").toString(), QStringLiteral("Ponto=1;2"));
    EXPECT_EQ(o.value("pai").toInt(), 248);
    EXPECT_EQ(o.value("tipoElemento").toInt(), 6);
    EXPECT_EQ(o.value("indexPosicao").toInt(), 0);
    const QJsonArray atores = o.value("atores").toArray();
    ASSERT_EQ(atores.size(), 2);
    EXPECT_EQ(atores.at(1).toObject().value("nome").toString(), QStringLiteral("dois"));
    EXPECT_DOUBLE_EQ(o.value("posicao").toObject().value("zoomAxi").toDouble(), 2.5);
    EXPECT_EQ(o.value("achado").toString(), QStringLiteral("A1"));
    EXPECT_EQ(o.value("regiao").toString(), QStringLiteral("36"));

    // The list form writes one object per phase in the given order; the parent is not moved or
    // merged.
    const QJsonArray todas = fasesParaJson({&pai, &f});
    ASSERT_EQ(todas.size(), 2);
    EXPECT_EQ(todas.at(0).toObject().value("numero").toInt(), 248);
    EXPECT_EQ(todas.at(1).toObject().value("numero").toInt(), 12);
}

// The limits differ by field: 302 of 400 characters survive in the description, 499 of 600 in the
// annotation and 49 of 80 in the icon. The file name shows that the cut counts encoded bytes
// rather than characters.
TEST(Fases, FixedFieldsAreCutToTheirWidths) {
    CFases f;
    f.setDescricao(QString(400, QLatin1Char('d')));
    EXPECT_EQ(f.textoDescricao().size(), 302);
    f.setArquivo(QString(400, QChar(0x00e7)));  // 2 UTF-8 bytes each: 150 fit in 300
    EXPECT_EQ(f.textoArquivo(), QString(150, QChar(0x00e7)));
    textoParaStd(&f, QString(600, QLatin1Char('a')));
    EXPECT_EQ(f.textoAnotacao().size(), 499);
    f.setIcone(QString(80, QLatin1Char('i')));
    EXPECT_EQ(f.textoIcone().size(), 49);
}

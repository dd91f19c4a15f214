// The protocol list read into phases.
#include "stores/CFases.h"
#include "stores/ItemProcesso.h"
#include "stores/Protocolos.h"

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

namespace {
// OZRA_TEST_DATA_DIR is a string literal set by the build, joined to the slash by the compiler.
QString dado(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// Owns every phase in its list, both the four made here and those lerProtocolos appends, and
// deletes them at the end of the test. It must not be copied, as two holders would then delete the
// same phases.
struct Fases {
    QList<CFases*> lista;
    Fases() {
        // The fixed groups the protocol groups map to.
        for (int n : {251, 252, 253, 254}) {
            auto* f = new CFases();
            f->numero = n;
            lista.append(f);
        }
    }
    ~Fases() { qDeleteAll(lista); }
};
}  // namespace

TEST(Protocolos, EachProtocolBecomesAPhase) {
    Fases f;
    // The counter is passed by address and moves on once for each protocol read: three protocols
    // take it from 7000 to 7003.
    std::int32_t proximo = primeiroIdProtocolo();
    EXPECT_EQ(proximo, 7000);
    lerProtocolos(&proximo, dado("protocolos.xml"), &f.lista);
    ASSERT_EQ(f.lista.size(), 4 + 3);
    EXPECT_EQ(proximo, 7003);

    // The fixed groups hold indexes 0 to 3, so the first protocol read is at index 4.
    const CFases* p = f.lista.at(4);
    EXPECT_EQ(p->numero, 7000);
    EXPECT_EQ(p->tipoElemento, 10);
    EXPECT_EQ(p->textoDescricao(), QString::fromUtf8("Posi\xc3\xa7\xc3\xa3o Natural"));
    EXPECT_FALSE(p->mostrar);
    EXPECT_EQ(p->ordem, 3);
    EXPECT_EQ(p->ferramentaPadrao, 4);
    EXPECT_EQ(p->cor, 16711680);
    EXPECT_EQ(p->textoAjuda(), QString::fromUtf8("Ajuda <1> \xc3\xa7\xc3\xa3"));
    EXPECT_EQ(p->valorAnotacao("Legenda1", ""), QStringLiteral("L"));
    EXPECT_EQ(p->elemento, 2);
    // Stops the test here when no group was found, since the next line reads through the pointer.
    ASSERT_NE(p->pai, nullptr);
    EXPECT_EQ(p->pai->numero, 254);
    EXPECT_TRUE(p->destacar);
    EXPECT_EQ(p->textoIcone(), QStringLiteral("laudo.png"));
    EXPECT_EQ(p->textoArquivo(), QStringLiteral("modelo.stl"));
    EXPECT_EQ(p->tipoImagem, 6);
    EXPECT_EQ(p->relatorio, 8);
    EXPECT_TRUE(p->atores.isEmpty());
    EXPECT_EQ(p->posicao, nullptr);

    // "Id" replaces the number without moving the counter; "IdGrupo" 3 is
    // group 252 like 7; "TipoElemento" replaces the kind.
    EXPECT_EQ(f.lista.at(5)->numero, 15);
    EXPECT_EQ(f.lista.at(5)->pai->numero, 252);
    // The second protocol still used up 7001 although its own "Id" made it 15, so the third gets
    // 7002.
    EXPECT_EQ(f.lista.at(6)->numero, 7002);
    EXPECT_EQ(f.lista.at(6)->tipoElemento, 6);
    EXPECT_EQ(f.lista.at(6)->pai->numero, 252);
}

TEST(Protocolos, GroupCodesMapToFixedGroups) {
    // Codes 9, 7, 8 and 0 have a group each. The other codes tried, 3 and the negative -1, fall to
    // group 252.
    const struct { int codigo, grupo; } casos[] = {{9, 254}, {7, 252}, {8, 253}, {0, 251}, {3, 252}, {-1, 252}};
    for (const auto& c : casos) {
        // A new holder for every row keeps the appended protocol in the last place of a list of
        // five.
        Fases f;
        const QString caminho = ozra::teste::pastaPessoal() + "/p.xml";
        ozra::teste::gravarArquivo(caminho, QStringLiteral("<ArrayOfProtocolo><Protocolo><IdGrupo>%1</IdGrupo>"
                                                           "</Protocolo></ArrayOfProtocolo>")
                                                .arg(c.codigo)
                                                .toUtf8());
        std::int32_t proximo = 7000;
        lerProtocolos(&proximo, caminho, &f.lista);
        ASSERT_EQ(f.lista.size(), 5);
        ASSERT_NE(f.lista.last()->pai, nullptr) << c.codigo;
        EXPECT_EQ(f.lista.last()->pai->numero, c.grupo) << c.codigo;
    }
    // Without the group phase in the list: no parent.
    QList<CFases*> vazia;
    const QString caminho = ozra::teste::pastaPessoal() + "/p.xml";
    ozra::teste::gravarArquivo(caminho,
                               "<ArrayOfProtocolo><Protocolo><IdGrupo>9</IdGrupo></Protocolo></ArrayOfProtocolo>");
    std::int32_t proximo = 7000;
    lerProtocolos(&proximo, caminho, &vazia);
    // The protocol is still appended when its group is absent; only its parent stays null.
    ASSERT_EQ(vazia.size(), 1);
    EXPECT_EQ(vazia.first()->pai, nullptr);
    qDeleteAll(vazia);
}

TEST(Protocolos, BrokenFileKeepsWhatWasReadAndMissingFileAddsNothing) {
    Fases f;
    std::int32_t proximo = 7000;
    lerProtocolos(&proximo, dado("protocolos_cortado.xml"), &f.lista);
    // The two whole protocols, and the one the break cut short (appended at
    // once when its element starts).
    ASSERT_GE(f.lista.size(), 4 + 2);
    EXPECT_EQ(f.lista.at(4)->numero, 7000);
    EXPECT_EQ(f.lista.at(5)->numero, 15);

    Fases g;
    // The broken file moved the counter, so it is set back before checking that a missing file
    // leaves it alone.
    proximo = 7000;
    lerProtocolos(&proximo, ozra::teste::pastaPessoal() + "/nao_existe.xml", &g.lista);
    EXPECT_EQ(g.lista.size(), 4);
    EXPECT_EQ(proximo, 7000);
}

TEST(Protocolos, ProcessEntriesKeepTheirSelectionCode) {
    QList<ItemProcesso> lista;
    EXPECT_EQ(ItemProcesso().id, 0);
    EXPECT_TRUE(ItemProcesso().nome.isEmpty());
    // Both entries carry the code 17 and differ in id: a repeated code does not replace the
    // earlier entry.
    adicionarItemProcesso(&lista, 4, QString::fromUtf8("Moldagem \xc3\xa7"), 17);
    adicionarItemProcesso(&lista, 5, "Guia", 17);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0).id, 4);
    EXPECT_EQ(lista.at(0).nome, QString::fromUtf8("Moldagem \xc3\xa7"));
    EXPECT_EQ(lista.at(1).codigo, 17);
}

/*
 * Fills Qt tables and a combo box from small catalogues held in memory and reads the widgets back
 * as plain strings to compare them. Each test starts the application first, since widgets cannot
 * exist without it, then passes a list and usually a search text to the filling function. The
 * tables always keep a leading row for "none", so a search without matches still leaves one
 * selected row. Headings depend on the language in the global configuration, which the description
 * test sets itself.
 */
#include "app/CConfiguracaoGlobal.h"
#include "stores/ui/ComboVetores.h"
#include "stores/ui/TabelasCatalogo.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>

using namespace ozra::teste;

namespace {

CDescricao descricao(const char* nome, const char* ref, const char* ferramenta = "seta") {
    CDescricao d;
    d.nome = QString::fromUtf8(nome);
    d.referencia = QString::fromUtf8(ref);
    d.ferramentaPadrao = QString::fromUtf8(ferramenta);
    return d;
}

/// The widgets' application. Qt warns when the session has no runtime
/// folder; give this test process one of its own.
void iniciarAplicacao() {
    // The variable must be set before aplicacao() creates the application, which reads it while
    // starting. Qt also expects the folder to be accessible to its owner alone, hence the
    // permissions.
    const QString run = pastaPessoal() + "/run";
    QDir().mkpath(run);
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    aplicacao();
}

// Every row needs an item in column c, since the pointer is used unchecked.
QStringList coluna(const QTableWidget& t, int c) {
    QStringList r;
    for (int i = 0; i < t.rowCount(); ++i) r << t.item(i, c)->text();
    return r;
}

}  // namespace

TEST(TabelasCatalogo, DescriptionRowsFollowTheSearch) {
    iniciarAplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    const QList<CDescricao> l = {descricao("Lesão periapical", "LP"), descricao("Cárie oclusal", "CO", "lapis"),
                                 descricao("Canal <b>tratado</b>", "CT")};
    // Without inteiro, words match separately, ignoring case and accents, in the name or the
    // abbreviation: "ct" finds CT, and "lesao de" succeeds although "de" occurs in neither. "carie
    // periapical" fails because no single row has both words. With inteiro the text must match as
    // one phrase, so reversing the words finds nothing.
    const struct {
        const char* pesquisa;
        bool inteiro;
        QStringList nomes;
    } casos[] = {
        {"",
         false,
         {"Nenhum", QString::fromUtf8("Lesão periapical"), QString::fromUtf8("Cárie oclusal"), "Canal <b>tratado</b>"}},
        {"lesao de", false, {"Nenhum", QString::fromUtf8("Lesão periapical")}},
        {"CARIE", false, {"Nenhum", QString::fromUtf8("Cárie oclusal")}},
        {"ct", false, {"Nenhum", "Canal <b>tratado</b>"}},
        {"carie periapical", false, {"Nenhum"}},
        {"lesão periapical", true, {"Nenhum", QString::fromUtf8("Lesão periapical")}},
        {"periapical lesão", true, {"Nenhum"}},
    };
    QTableWidget t;
    for (const auto& c : casos) {
        // The same table is reused, so each fill must replace the previous rows and put the
        // current cell back at the top left.
        preencherTabelaDescricoes(l, &t, QString::fromUtf8(c.pesquisa), c.inteiro);
        EXPECT_EQ(coluna(t, 0), c.nomes) << c.pesquisa;
        EXPECT_EQ(t.currentRow(), 0) << c.pesquisa;
        EXPECT_EQ(t.currentColumn(), 0) << c.pesquisa;
    }
    preencherTabelaDescricoes(l, &t, "oclusal", false);
    ASSERT_EQ(t.columnCount(), 3);
    EXPECT_EQ(t.horizontalHeaderItem(0)->text(), QString("Nome"));
    EXPECT_EQ(t.horizontalHeaderItem(1)->text(), QString("Abreviado"));
    EXPECT_EQ(t.horizontalHeaderItem(2)->text(), QString("ferramenta"));
    EXPECT_EQ(coluna(t, 1), (QStringList{"", "CO"}));
    EXPECT_EQ(coluna(t, 2), (QStringList{"none", "lapis"}));
    // The abbreviation is repeated as the status tip of the first two columns, but not of the tool
    // column.
    EXPECT_EQ(t.item(1, 0)->statusTip(), QString("CO"));
    EXPECT_EQ(t.item(1, 1)->statusTip(), QString("CO"));
    EXPECT_TRUE(t.item(1, 2)->statusTip().isEmpty());

    configuracaoGlobal()->idioma = "en-US";
    // The headings are rewritten on every fill, so a language change shows without a new table. An
    // empty list still gives the leading row.
    preencherTabelaDescricoes({}, &t, "x", false);
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.horizontalHeaderItem(0)->text(), QString("Name"));
    EXPECT_EQ(t.horizontalHeaderItem(2)->text(), QString("tool"));
}

TEST(ComboVetores, ItemsCarryTheLibraryIndex) {
    iniciarAplicacao();
    ListaVetores l("ven");
    l.vetores.resize(3);
    l.vetores[0].nome = "um";
    l.vetores[1].nome = "dois";
    l.vetores[2].nome = "tres";
    QComboBox combo;
    // An old entry that must disappear: the count of 3 below leaves no room for it.
    combo.addItem("velho");
    int sinais = 0;
    QObject::connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), [&sinais](int) { ++sinais; });
    preencherComboVetores(l, &combo, true);
    // With the last argument true, clearing and refilling stay silent, so connected slots do not
    // run on a half-filled list. Blocking must also end with the call, as signalsBlocked checks.
    EXPECT_EQ(sinais, 0);
    ASSERT_EQ(combo.count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(combo.itemData(i).toInt(), i);
    EXPECT_EQ(combo.itemText(1), QString("dois"));
    EXPECT_FALSE(combo.signalsBlocked());

    preencherComboVetores(l, &combo, false);
    EXPECT_GT(sinais, 0);
}

TEST(TabelasCatalogo, RegionRowsFollowTheSearch) {
    iniciarAplicacao();
    QList<CRegiao> l;
    // The first element spells out its type so that the loop can deduce the list's; the others
    // then convert to it.
    for (const auto& p :
         {std::pair<const char*, const char*>{"Mandíbula direita", "MD"}, {"Maxila", "MX"}, {"Dente 11", "11"}}) {
        CRegiao r;
        r.nome = QString::fromUtf8(p.first);
        r.abreviado = p.second;
        l << r;
    }
    QTableWidget t;
    preencherTabelaRegioes(l, &t, "mandibula", false);
    EXPECT_EQ(coluna(t, 0), (QStringList{"Nenhum", QString::fromUtf8("Mandíbula direita")}));
    EXPECT_EQ(coluna(t, 1), (QStringList{"", "MD"}));
    // Regions have nothing to show in the third column, but its cells must still hold items for
    // coluna to read.
    EXPECT_EQ(coluna(t, 2), (QStringList{"", ""}));
    EXPECT_EQ(t.item(1, 0)->statusTip(), QString("MD"));
    EXPECT_EQ(t.currentRow(), 0);
    preencherTabelaRegioes(l, &t, "11", false);
    EXPECT_EQ(coluna(t, 1), (QStringList{"", "11"}));
    preencherTabelaRegioes(l, &t, "nada", false);
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.currentRow(), 0);
    // Filtering affects the table alone; the caller's list keeps all its regions.
    EXPECT_EQ(l.size(), 3);
}

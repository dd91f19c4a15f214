// The report list of the templates tree, on a data folder and a case folder
// the test writes: the three groups, the sub-groups of the layouts' folders,
// the loose pages of a layout, and the two context-menu commands that copy
// reports (duplicate, copy a group into the case).
#include "JanelaRelatorios.h"

#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"

#include <algorithm>

using namespace ozra::teste;

namespace {

/// The data folder's templates and the case's own report.
struct ListaRelatorios : JanelaRelatorios {
    ListaRelatorios() {
        gravarLayout(impressao("A/r1.rel"));
        gravarLayout(impressao("A/r2.rel"));
        gravarLayout(impressao("A/X/r3.rel"));
        gravarLayout(impressao("A/Y/r4.rel"));
        // Two loose pages, the marker in capitals, and a text without it.
        gravarLayout(impressao("B/r5.rel"), {"[AVULSAS]/12.jpg", "[Avulsas]\\13.jpg", "Nome do paciente"});
        gravarLayout(impressao("Ortho/Laudo.rel"), {"titulo"});
        gravarLayout(impressao("Ortho/Laudo.rel.xml"), {"titulo"});
        // A folder that holds only a sub-folder of layouts.
        gravarLayout(impressao("Perio/Z/p1.rel"));
        gravarLayout(pastaCaso + "/Caso.rel");
        j.carregarFases();
    }
    QTreeWidgetItem* grupo(const QString& nome, QTreeWidgetItem* pai) { return itemTexto(templates(), nome, pai); }
};

std::int32_t idItem(const QTreeWidgetItem* i) {
    return i ? i->data(0, kPapelRelatorio).toInt() : -1;
}

}  // namespace

TEST(ListaRelatorios, TheThreeGroupsWithTheLayoutsSubGroupedByTheirFolders) {
    ListaRelatorios t;
    QTreeWidget* a = t.templates();
    ASSERT_EQ(topo(a), (QStringList{"Relatorio Template", "Relatorio Paciente", "Imagens Capturadas"}));
    QTreeWidgetItem* modelos = a->topLevelItem(0);
    QTreeWidgetItem* caso = a->topLevelItem(1);
    QTreeWidgetItem* capturas = a->topLevelItem(2);
    EXPECT_EQ(idItem(modelos), 9000);
    EXPECT_EQ(idItem(caso), 9001);
    EXPECT_EQ(idItem(capturas), 9002);
    // The captured pictures' group is listed empty.
    EXPECT_EQ(capturas->childCount(), 0);

    EXPECT_EQ(filhos(modelos), (QStringList{"Grupo: A", "Grupo: B", "Grupo: Ortho", "Grupo: Perio"}));
    QTreeWidgetItem* a1 = t.grupo("Grupo: A", modelos);
    EXPECT_EQ(filhos(a1), (QStringList{"r1", "r2", "Grupo: X", "Grupo: Y"}));
    EXPECT_EQ(filhos(t.grupo("Grupo: X", a1)), QStringList{"r3"});
    EXPECT_EQ(filhos(t.grupo("Grupo: Y", a1)), QStringList{"r4"});
    // A folder without layouts of its own still holds its sub-folder's
    // group (not the group met before it).
    QTreeWidgetItem* perio = t.grupo("Grupo: Perio", modelos);
    EXPECT_EQ(filhos(perio), QStringList{"Grupo: Z"});
    EXPECT_EQ(filhos(t.grupo("Grupo: Z", perio)), QStringList{"p1"});
    EXPECT_EQ(filhos(t.grupo("Grupo: Ortho", modelos)), QStringList{"Laudo"});
    // The loose pages of r5, whatever the marker's case.
    QTreeWidgetItem* r5 = t.grupo("r5", modelos);
    EXPECT_EQ(filhos(r5), (QStringList{"12", "13"}));

    // The layout items carry their file; the group items none.
    QTreeWidgetItem* r1 = t.grupo("r1", modelos);
    EXPECT_EQ(r1->data(1, kPapelRelatorio).toString(), t.impressao("A/r1.rel"));
    EXPECT_TRUE(a1->data(1, kPapelRelatorio).toString().isEmpty());
    // The case's report is in its own group.
    EXPECT_EQ(filhos(caso), QStringList{"Caso"});
    EXPECT_EQ(caso->child(0)->data(1, kPapelRelatorio).toString(), t.pastaCaso + "/Caso.rel");

    // Ids below a group count up from one more than the plan's largest id,
    // again for each group; the plan itself gains no phase.
    const QList<CFases*>& plano = t.j.dados()->fases()->fases;
    std::int32_t maior = 0;
    for (const CFases* f : plano) maior = std::max(maior, f->numero);
    EXPECT_EQ(idItem(a1), maior + 1);
    EXPECT_EQ(idItem(caso->child(0)), maior + 1);

    // Loading again gives the same tree, the counter starting over, and
    // the plan gains no phase.
    const int fases = plano.size();
    t.j.carregarFases();
    EXPECT_EQ(plano.size(), fases);
    EXPECT_EQ(topo(a), (QStringList{"Relatorio Template", "Relatorio Paciente", "Imagens Capturadas"}));
    EXPECT_EQ(idItem(a->topLevelItem(0)), 9000);
}

TEST(ListaRelatorios, DuplicatingCopiesBothFilesAndOverwritesNothing) {
    ListaRelatorios t;
    gravarArquivo(t.impressao("Ortho/Laudo.rel"), "documento rel");
    gravarArquivo(t.impressao("Ortho/Laudo.rel.xml"), "documento xml");
    t.j.carregarFases();
    t.clicar(itemTexto(t.templates(), "Laudo"));
    const QString novo = t.impressao("Novo.rel");
    t.r.roteiro.responderArquivo(novo);
    t.j.duplicaRelatorio();
    ASSERT_FALSE(t.r.roteiro.arquivosSalvarPedidos.isEmpty());
    const CInteracaoUsuario::PedidoArquivo& pedido = t.r.roteiro.arquivosSalvarPedidos.last();
    EXPECT_EQ(pedido.titulo, QStringLiteral("Save File"));
    EXPECT_EQ(pedido.filtros, QStringList{"Relatorio (*.rel)"});
    EXPECT_EQ(QDir::cleanPath(pedido.pasta), QDir::cleanPath(caminhoDados(QStringLiteral("Impressao"))));
    EXPECT_EQ(lerArquivo(novo), QByteArray("documento rel"));
    EXPECT_EQ(lerArquivo(novo + ".xml"), QByteArray("documento xml"));
    // The trees were read again: the copy is listed.
    EXPECT_TRUE(itemTexto(t.templates(), "Novo", t.templates()->topLevelItem(0)));

    // Onto an existing report: nothing is overwritten.
    gravarArquivo(t.impressao("Ortho/Laudo.rel"), "outro");
    t.clicar(itemTexto(t.templates(), "Laudo"));
    t.r.roteiro.responderArquivo(novo);
    t.j.duplicaRelatorio();
    EXPECT_EQ(lerArquivo(novo), QByteArray("documento rel"));

    // Cancelled: nothing copied, the trees read again.
    t.clicar(itemTexto(t.templates(), "Laudo"));
    t.r.roteiro.responderArquivo(QString());
    t.j.duplicaRelatorio();
    EXPECT_EQ(QDir(t.impressao("")).entryList({"*.rel*"}, QDir::Files), (QStringList{"Novo.rel", "Novo.rel.xml"}));
    EXPECT_EQ(t.templates()->currentItem(), nullptr);

    // No current item: the dialog is shown and nothing else happens.
    const int pedidos = t.r.roteiro.arquivosSalvarPedidos.size();
    t.r.roteiro.responderArquivo(t.impressao("Outro.rel"));
    t.j.duplicaRelatorio();
    EXPECT_EQ(t.r.roteiro.arquivosSalvarPedidos.size(), pedidos + 1);
    EXPECT_FALSE(QFileInfo::exists(t.impressao("Outro.rel")));
}

TEST(ListaRelatorios, AGroupCopiedIntoTheCaseFindsItsFilesWhateverTheirCase) {
    ListaRelatorios t;
    // The Ortho group: its report named by its document, whose ".rel"
    // companion comes along.
    QTreeWidgetItem* ortho = itemTexto(t.templates(), "Grupo: Ortho");
    ASSERT_TRUE(ortho && ortho->childCount() == 1);
    ortho->child(0)->setData(1, kPapelRelatorio, t.impressao("Ortho/Laudo.rel.xml"));
    t.clicar(ortho);
    t.j.grupoRelPaciente();
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/Laudo.rel.xml"), lerArquivo(t.impressao("Ortho/Laudo.rel.xml")));
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/Laudo.rel"), lerArquivo(t.impressao("Ortho/Laudo.rel")));
    // The trees were read again: the case lists the copy.
    QTreeWidgetItem* caso = t.templates()->topLevelItem(1);
    EXPECT_EQ(filhos(caso), (QStringList{"Caso", "Laudo"}));

    // Group A into a case that already has an r1: the case's stays.
    gravarArquivo(t.pastaCaso + "/r1.rel", "do caso");
    t.clicar(itemTexto(t.templates(), "Grupo: A"));
    t.j.grupoRelPaciente();
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/r1.rel"), QByteArray("do caso"));
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/r2.rel"), lerArquivo(t.impressao("A/r2.rel")));
    // Its sub-groups name no file: nothing of them is copied.
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/r3.rel"));

    // No current item: nothing.
    t.templates()->setCurrentItem(nullptr);
    const QStringList antes = QDir(t.pastaCaso).entryList(QDir::Files);
    t.j.grupoRelPaciente();
    EXPECT_EQ(QDir(t.pastaCaso).entryList(QDir::Files), antes);
}

// Tried as a new user would, through the main window over an open study:
// a race added from the records menu, the proportion window opened and
// closed from the view menu, and "Dicom Info" read on the open study.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "JanelaRelatorios.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CFrmRaca.h"
#include "analysis/CfrmDicomInfo.h"
#include "analysis/CfrmProporcao.h"
#include "stores/CBuildPST.h"
#include "stores/ResumoDicom.h"
#include "ui_QUZ3dView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace ozra::teste;

// The steps share one window and one data folder, so their order counts: the records menu is made
// usable first, the race folder is emptied before its editor opens, and the header summary is
// written before its window is asked for.
TEST(CaminhadaRaca, ANewUserAddsARaceOpensTheProportionWindowAndReadsTheStudysHeader) {
    JanelaRelatorios t;
    ASSERT_NO_FATAL_FAILURE(liberarMenuCadastros(t.j, t.r));
    // With records left in the folder, neither the id "1" nor the single list row below would be
    // certain. Its absence also lets the later folder check show that opening the editor creates
    // it.
    QDir(caminhoDados(QStringLiteral("Raca"))).removeRecursively();

    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuCadastros"), QStringLiteral("actionNova_Raca")));
    QList<CFrmRaca*> racas = t.j.findChildren<CFrmRaca*>();
    ASSERT_EQ(racas.size(), 1);
    CFrmRaca* ed = racas[0];
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Raca"))).isDir());
    EXPECT_EQ(ed->txtId->text(), QStringLiteral("1"));
    ed->txtNome->setText(QString::fromUtf8("Leucoderma"));
    // Counted before the press, so the check is on exactly one new message, whatever was shown
    // earlier.
    const int mensagens = t.r.roteiro.mostradas.size();
    pressionar(ed->btnSalvar);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), mensagens + 1);
    EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QStringLiteral("Registro salvo com sucesso!"));
    EXPECT_EQ(t.r.roteiro.mostradas.last().titulo, QStringLiteral("Protocolo VOK"));
    // The file takes its name from the id, 1 giving "1.rca". The exact size makes a change in the
    // written layout fail here even if the list still reads the record back.
    EXPECT_EQ(lerBytes(caminhoDados(QStringLiteral("Raca/1.rca"))).size(), 56);
    ed->tabWidget->setCurrentWidget(ed->tab_2);
    ASSERT_EQ(ed->tableView->model()->rowCount(), 1);
    EXPECT_EQ(ed->tableView->model()->data(ed->tableView->model()->index(0, 1)).toString(),
              QStringLiteral("Leucoderma"));
    salvarTela(ed, QStringLiteral("raca-lista.png"));
    pressionar(ed->btnCancelar);
    EXPECT_FALSE(ed->isVisible());

    // The view menu: the proportion window, then closed.
    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuExibir"), QStringLiteral("actionCadastro_Prop")));
    QList<CfrmProporcao*> props = t.j.findChildren<CfrmProporcao*>();
    ASSERT_EQ(props.size(), 1);
    EXPECT_EQ(props[0]->parentWidget(), &t.j);
    EXPECT_TRUE(props[0]->isVisible());
    pressionar(props[0]->btnCancelar);
    EXPECT_FALSE(props[0]->isVisible());
    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuExibir"), QStringLiteral("actionCadastro_Prop")));
    // Cancelling hid the first window but left it a child of the main window, so the search finds
    // both it and the new one.
    EXPECT_EQ(t.j.findChildren<CfrmProporcao*>().size(), 2) << "a new window per request";

    // "Dicom Info" on the open study: its case folder's summary.
    ASSERT_TRUE(salvarResumoDicom({{"0010,0010", "Patient's Name", QStringLiteral("Maria <Silva>")},
                                   {"0008,0060", "Modality", QStringLiteral("CT")}},
                                  t.pastaCaso + QStringLiteral("/dicom.xml")));
    // The summary was written with the study already open, so a remembered one is dropped first
    // and the menu action has to read the new file.
    t.j.dados()->esquecerResumoDicom();
    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuExibir"), QStringLiteral("actionDicom_Info")));
    QList<CfrmDicomInfo*> infos = t.j.findChildren<CfrmDicomInfo*>();
    ASSERT_EQ(infos.size(), 1);
    QTableWidget* grade = infos[0]->grdInfo;
    // One row for each entry written above, in the same order: the name in row 0, the modality in
    // row 1.
    ASSERT_EQ(grade->rowCount(), 2);
    // The angle brackets are markup characters in XML, so this name comes back whole only if
    // writing and reading escape it alike.
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("Maria <Silva>"));
    EXPECT_EQ(grade->item(1, 0)->text(), QStringLiteral("0008,0060"));
    salvarTela(infos[0], QStringLiteral("dicom-info-caminhada.png"));
}

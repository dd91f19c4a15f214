// The welcome page's built tabs through their real controls, found by
// object name: the patients tab over its hidden back end (the folder combo,
// the grid and the preview), the example and course cards, the downloads
// against a data service of our own on 127.0.0.1, the cloud sign-in card,
// and screenshots of the five tabs in both languages.
#include "JanelaInicioFalsa.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/ListasPontos.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/RoteiroInstalado.h"
#include "support/ServicoDadosFalso.h"
#include "support/dicom/FabricaDicom.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ozra::teste;

namespace {

// Writes a minimal case file into `pasta`, creating the folder if needed. qstrncpy cuts a long
// text to the record's fixed array and still terminates it. The doctor's name goes into the
// `indicacao` field, which is why the preview shows it under that label. A failed ASSERT leaves
// only this helper; the calling test runs on.
void gravarCasoEm(const QString& pasta, const char* nome, const char* data, const char* doutor) {
    QDir().mkpath(pasta);
    RegistroCaso caso;
    qstrncpy(caso.paciente, nome, sizeof caso.paciente);
    qstrncpy(caso.dataAtend, data, sizeof caso.dataAtend);
    qstrncpy(caso.indicacao, doutor, sizeof caso.indicacao);
    ListasPontos listas;
    ASSERT_TRUE(salvarCaso(pasta + QStringLiteral("/paciente.cef"), listas, caso));
}

// The file name's extension picks the image format. The size matters to the preview test, which
// samples the middle pixel of a 236 x 184 picture.
void gravarImagemEm(const QString& arquivo, QColor cor) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QImage img(236, 184, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(arquivo));
}

// Gives each test its own folder tree and a fresh welcome page. The configuration object is shared
// by the whole process, so SetUp rewrites the values these tests depend on. A test that needs the
// page to start from other files or settings prepares them and calls criar() again.
struct AbasBoasVindas : ::testing::Test {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaInicioFalsa janela;
    QString raiz;
    std::unique_ptr<CfrmWelcomeWorkstation> p;

    // The settings are written before criar(), because the page may read them while it is built. A
    // derived fixture has to call this first: it empties the tree, so files written earlier would
    // be lost.
    void SetUp() override {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QStringLiteral("pt-BR");
        c->tabelaTraducao = nullptr;
        c->formatoData = QStringLiteral("dd/MM/yyyy");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests do not see one another's cases, and the
        // removal drops what an earlier run left behind.
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("abasboasvindas/%1").arg(QLatin1String(info->name())));
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        // This path ends with a slash while the DICOM and base folders do not. Code that appends
        // to them must follow suit: pastaDados + "exemplos", but caminhoDicom + "/Clinica".
        c->pastaDados = raiz + QStringLiteral("/dados/");
        c->caminhoDicom = raiz + QStringLiteral("/DICOM");
        c->pastaBase = raiz + QStringLiteral("/base");
        QDir().mkpath(c->caminhoDicom);
        // Empties values that a previous test may have stored. A remembered patients folder, for
        // one, would decide which combo entry is selected and searched first.
        for (const char* k : {"EnderecoServicoDados", "EnderecoServicoDownload", "servicoDados", "nomeCurso",
                              "welcomePacientesPastaAtual"})
            c->gravarValor(QLatin1String(k), QString(), false);
        criar();
    }
    void TearDown() override {
        // The page goes first. The workstation is reached through workstationAtual() and is not
        // removed along with the page, so it is deleted here; otherwise the next test would start
        // with one already open.
        p.reset();
        if (CfrmProcessosWorkstation* w = workstationAtual()) delete w;
    }
    // The old page is destroyed before the new one is built. Assigning the result of make_unique
    // alone would keep both alive for a moment. The port is set after construction, so the page's
    // constructor cannot use it.
    void criar() {
        p.reset();
        p = std::make_unique<CfrmWelcomeWorkstation>();
        p->janela = &janela;
    }
    template <class T>
    T* w(const char* nome) {
        auto* x = p->findChild<T*>(QLatin1String(nome));
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. A
        // missing widget is reported by name and null is returned.
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    QTabWidget* abas() { return w<QTabWidget>("tabWidget"); }
    QString texto(const char* rotulo) { return w<QLabel>(rotulo)->text(); }
    /// The widgets of `l`'s items in order, nested layouts walked through.
    static QStringList ordem(QLayout* l) {
        // Spacers are neither widget nor layout and add nothing, and a null layout gives an empty
        // list. The walk does not enter a widget's own layout, so a container counts as one name.
        QStringList nomes;
        for (int i = 0; l && i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            if (item->widget()) nomes << item->widget()->objectName();
            if (item->layout()) nomes << ordem(item->layout());
        }
        return nomes;
    }
};

TEST_F(AbasBoasVindas, EachTabHoldsItsControlsInOrderOneFooterAndTheBackEndsNeverShow) {
    // Some Qt platform plugins print that they do not support propagateSizeHints when a window is
    // shown, so the message is announced before show().
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    // The patients, cloud and PACS tabs, the first and the last over a
    // hidden back end, come on their first visit: the page shown holds
    // neither back end nor their controls.
    EXPECT_TRUE(p->findChildren<CfrmInicio*>().isEmpty());
    // findChild searches the whole tree under the page, hidden widgets included, so null means the
    // control does not exist yet, not merely that it is out of sight.
    for (const char* nome : {"cmbPasta", "grdPacientes", "txtPACSID", "lvwStudies", "framePacs", "btnJanelaCloud"})
        EXPECT_EQ(p->findChild<QWidget*>(QLatin1String(nome)), nullptr) << nome;
    EXPECT_NE(p->findChild<QListWidget*>("listaExemplos"), nullptr);
    // Each tab visited through its tab: the tab bar's click.
    QTabBar* barra = abas()->tabBar();
    // Starts at 1: the tab at index 0 is not one of the five built ones. The click goes to the
    // tab's own rectangle, so the page reacts as it would to a user.
    for (int i = 1; i <= 5; ++i) {
        QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(i).center());
        EXPECT_EQ(abas()->currentIndex(), i);
    }
    EXPECT_EQ(p->findChildren<CfrmInicio*>().size(), 2);
    // Each of the five built tabs ends with one footer whose close button
    // closes the page.
    for (int i = 1; i <= 5; ++i) {
        QWidget* aba = abas()->widget(i);
        auto* v = qobject_cast<QVBoxLayout*>(aba->layout());
        ASSERT_NE(v, nullptr);
        // Two items, the content and then the footer, so index 1 is also the last one. A second
        // footer would raise the count.
        ASSERT_EQ(v->count(), 2) << i;
        EXPECT_EQ(v->itemAt(1)->widget()->objectName(), "footerFrame") << i;
        EXPECT_NE(v->itemAt(1)->widget()->findChild<QPushButton*>("btnFechar"), nullptr) << i;
    }
    // The patients toolbar: the new label, the borrowed combo, caption and
    // field, the search button; the back end's own folder label hidden.
    EXPECT_EQ(ordem(w<QFrame>("barraPacientes")->layout()),
              (QStringList{"lblPastaPacientes", "cmbPasta", "lblCodigoNome", "txtNome", "btnPesquisarPacientes"}));
    // isHidden() tells that the label itself was hidden. isVisible() would be false anyway,
    // because the back end around it is not shown.
    EXPECT_TRUE(p->retaguardaPacientes()->findChild<QLabel*>("lblPasta")->isHidden());
    EXPECT_TRUE(w<QComboBox>("cmbPasta")->styleSheet().startsWith("QComboBox { color: #d8e8f6; background: #2d2927;"));
    EXPECT_EQ(w<QFrame>("barraPacientes")->styleSheet(),
              "QFrame { background-color: #2d2927; border: 1px solid #1d3f56; border-radius: 12px; }");
    auto* grade = w<QTableWidget>("grdPacientes");
    EXPECT_EQ(grade->parentWidget()->objectName(), "molduraInternaPacientes");
    EXPECT_EQ(grade->horizontalHeader()->height() >= 0, true);
    EXPECT_FALSE(grade->showGrid());
    EXPECT_EQ(grade->verticalHeader()->defaultSectionSize(), 38);
    EXPECT_EQ(ordem(w<QFrame>("painelPreviewPaciente")->layout()),
              (QStringList{"previewImagem", "previewNome", "previewData", "previewIndicacao", "previewPasta"}));
    // Examples and courses: the list, then the side panel.
    QStringList lateral;
    // findChildren follows the order in which children were added to their parents, so this
    // compares the buttons' creation order, not their place on the screen.
    for (QPushButton* b : w<QFrame>("painelExemplos")->findChildren<QPushButton*>()) lateral << b->text();
    EXPECT_EQ(lateral, (QStringList{"Exemplos", "Padrao", "Procurar...", "Download"}));
    EXPECT_EQ(ordem(w<QFrame>("painelCursos")->layout()),
              (QStringList{"lblPastaCurso", "cmbPastaCurso", "lblNomeCurso", "txtCurso", "btnBaixarCurso"}));
    EXPECT_EQ(w<QListWidget>("listaExemplos")->gridSize(), QSize(256, 280));
    // The PACS rows with the back end's seven pairs, "Ok" ending the first.
    EXPECT_EQ(ordem(w<QFrame>("framePacs")->layout()),
              (QStringList{"lblApp_2", "txtPACSID", "lblPesquisa_2", "txtNomePacPacs", "btnConsultarPacs", "lblApp_4",
                           "txtServidorPacs", "lblApp_5", "txtPortaPacs", "lblApp_6", "txtAETitle", "lblApp_8",
                           "txtCallAPP", "lblApp_7", "txtPortaSCP", "lvwPacientesPacs", "lblApp_3", "lvwStudies",
                           "btnBaixarPacsBoasVindas"}));
    // The back ends: children of the page, marked, never on the screen.
    for (CfrmInicio* b : {p->retaguardaPacientes(), p->retaguardaPacs()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), p.get());
        EXPECT_FALSE(b->isWindow());
        EXPECT_TRUE(b->property("hiddenWelcomeBackend").toBool());
        // The page is on screen at this point, so an ordinary child would become visible with
        // show(). That isVisible() stays false afterwards shows that the back end withstands an
        // explicit request.
        b->show();
        EXPECT_FALSE(b->isVisible());
        // criar() set the port on the page before these tabs were visited, so the page has to pass
        // it on to a back end built later.
        EXPECT_EQ(b->janela, &janela);
    }
}

// Two cases cover both sides of the preview: Ana has a doctor and a thumbnail, Bia has neither.
// The files are written after the base SetUp has emptied the tree, and the page is then made anew
// with the folder in place, so that the combo can offer "Clinica".
struct PacientesBoasVindas : AbasBoasVindas {
    QString pasta;
    void SetUp() override {
        AbasBoasVindas::SetUp();
        pasta = configuracaoGlobal()->caminhoDicom + QStringLiteral("/Clinica");
        gravarCasoEm(pasta + "/Ana", "Ana Souza", "05/03/2024", "Dr. Lima");
        gravarImagemEm(pasta + "/Ana/inicio.png", QColor(200, 180, 120));
        gravarCasoEm(pasta + "/Bia", "Bia Reis", "01/02/2023", "");
        criar();
        abas()->setCurrentIndex(1);
        auto* combo = w<QComboBox>("cmbPasta");
        // findText gives -1 for a missing entry, which would leave the combo with nothing selected
        // and show up in the tests as a wrong row count.
        combo->setCurrentIndex(combo->findText("Clinica"));
    }
    // Looks a row up by the name in column 1, so the tests do not rely on the order in which
    // folders were scanned. Gives -1 when no row has that name.
    int linha(const QString& nome) {
        auto* g = w<QTableWidget>("grdPacientes");
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 1) && g->item(i, 1)->text() == nome) return i;
        return -1;
    }
    // visualRect is in the viewport's coordinates, so the click must go to the viewport. Sent to
    // the table itself it would land off by the headers.
    void clicar(int linhaGrade) {
        auto* g = w<QTableWidget>("grdPacientes");
        const QRect r = g->visualRect(g->model()->index(linhaGrade, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(PacientesBoasVindas, ARowClickFillsThePreviewAndNoCurrentRowEmptiesIt) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    ASSERT_EQ(w<QTableWidget>("grdPacientes")->rowCount(), 2);
    const struct {
        const char* paciente;
        const char* data;
        const char* doutor;
        const char* caso;
    } casos[] = {{"Ana Souza", "05/03/2024", "Dr. Lima", "/Ana"}, {"Bia Reis", "01/02/2023", "-", "/Bia"}};
    // Both rows are visited in turn, so each pass must replace the texts of the one before. Bia's
    // empty doctor has to become "-"; a leftover "Dr. Lima" would fail here.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.paciente);
        const int l = linha(QLatin1String(k.paciente));
        ASSERT_GE(l, 0);
        clicar(l);
        EXPECT_EQ(w<QTableWidget>("grdPacientes")->currentRow(), l);
        EXPECT_EQ(texto("previewNome"), k.paciente);
        EXPECT_EQ(texto("previewData"), k.data);
        EXPECT_EQ(texto("previewIndicacao"), k.doutor);
        EXPECT_EQ(texto("previewPasta"), pasta + QLatin1String(k.caso));
        // Holds for Bia as well, whose folder has no picture: the preview label then still carries
        // some pixmap.
        ASSERT_NE(w<QLabel>("previewImagem")->pixmap(), nullptr);
    }
    // Ana's own thumbnail is in her preview.
    clicar(linha("Ana Souza"));
    // (118, 92) is half of 236 x 184, the middle of the thumbnail, far from whatever the preview
    // draws at its edges.
    const QImage previa = w<QLabel>("previewImagem")->pixmap()->toImage();
    EXPECT_EQ(previa.pixelColor(118, 92), QColor(200, 180, 120));
    // No current row: the empty preview's texts.
    w<QTableWidget>("grdPacientes")->setCurrentCell(-1, -1);
    EXPECT_EQ(texto("previewNome"), "Nenhum paciente selecionado");
    // The indication label doubles as the place for the hint, while the date and folder labels
    // below are simply emptied.
    EXPECT_EQ(texto("previewIndicacao"), "Selecione um item da lista para ver o preview e os dados do paciente.");
    EXPECT_TRUE(texto("previewData").isEmpty());
    EXPECT_TRUE(texto("previewPasta").isEmpty());
}

TEST_F(PacientesBoasVindas, ADoubleClickOpensThatPatientOnceAndThePageStays) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    auto* g = w<QTableWidget>("grdPacientes");
    const int l = linha("Bia Reis");
    ASSERT_GE(l, 0);
    const QPoint ponto = g->visualRect(g->model()->index(l, 1)).center();
    // A plain click comes first, as it does when a user double-clicks. If the page also opened a
    // patient on a single click, the list of opened paths would hold more than one entry.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(janela.abertos, QStringList{pasta + "/Bia"});
    EXPECT_TRUE(p->isVisible());
}

TEST_F(PacientesBoasVindas, OneFolderChangeRunsOneSearchAndTheCloudEntryListsNoFolder) {
    auto* combo = w<QComboBox>("cmbPasta");
    // SetUp has already caused searches by visiting the tab and choosing "Clinica", so the test
    // counts from here instead of from zero.
    const int antes = p->pesquisasPacientes;
    combo->setCurrentIndex(combo->findText("/"));
    // Exactly one more: a page that reacted to two signals of the same combo change would add two.
    EXPECT_EQ(p->pesquisasPacientes, antes + 1);
    // "/" is the DICOM folder's top: both cases are below it.
    EXPECT_EQ(w<QTableWidget>("grdPacientes")->rowCount(), 2);
    combo->setCurrentIndex(combo->findText("Clinica"));
    EXPECT_EQ(p->pesquisasPacientes, antes + 2);
    // The search button searches with the name filter.
    w<QLineEdit>("txtNome")->setText("bia");
    QTest::mouseClick(w<QPushButton>("btnPesquisarPacientes"), Qt::LeftButton);
    // Typing the name and pressing the button add one search between them, so the typing alone
    // starts none.
    EXPECT_EQ(p->pesquisasPacientes, antes + 3);
    ASSERT_EQ(w<QTableWidget>("grdPacientes")->rowCount(), 1);
    EXPECT_EQ(w<QTableWidget>("grdPacientes")->item(0, 1)->text(), "Bia Reis");
    // The cloud entry: no folder listed, no request of the legacy page's
    // reaction, the cloud tab shown.
    combo->setCurrentIndex(combo->findText("Ozra Cloud"));
    // Choosing the cloud entry is counted as a search too, although it leaves the table empty.
    EXPECT_EQ(p->pesquisasPacientes, antes + 4);
    EXPECT_EQ(w<QTableWidget>("grdPacientes")->rowCount(), 0);
    EXPECT_EQ(abas()->currentIndex(), 4);
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
}

TEST_F(AbasBoasVindas, TheFolderComboOffersBrowseTheFixedEntriesAndTheSubFoldersAndSearchesDicomDByDefault) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    QDir().mkpath(c->caminhoDicom + "/beta");
    QDir().mkpath(c->caminhoDicom + "/Alfa");
    // "d:/dicom/" is the base folder's "d/dicom".
    gravarCasoEm(c->pastaBase + "/d/dicom/Caso D", "Paciente D", "02/01/2020", "");
    // The page from SetUp was made before these folders existed, so it is replaced before the
    // combo is read.
    criar();
    abas()->setCurrentIndex(1);
    auto* combo = w<QComboBox>("cmbPasta");
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i) itens << combo->itemText(i);
    // "beta" was created before "Alfa" but comes after it, so the subfolders are ordered by name
    // and follow the fixed entries.
    EXPECT_EQ(itens, (QStringList{"Procurar...", "/", "d:/dicom/", "Ozra Cloud", "c:/dicom/", "Alfa", "beta"}));
    EXPECT_EQ(combo->itemData(0).toString(), "__browse__");
    EXPECT_EQ(combo->currentText(), "d:/dicom/");
    auto* g = w<QTableWidget>("grdPacientes");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "Paciente D");
    // Column 4 holds the real folder, which makes the mapping visible: with the entry "d:/dicom/"
    // the case is found under pastaBase + "/d/dicom".
    EXPECT_EQ(g->item(0, 4)->text(), c->pastaBase + "/d/dicom/Caso D");
    // The first row is current and previewed.
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(texto("previewNome"), "Paciente D");
    // SetUp left this value empty, so the default choice is remembered even though nobody picked
    // it.
    EXPECT_EQ(c->valor("welcomePacientesPastaAtual"), "d:/dicom/");
    // The tab as the user sees it, with the preview of its first row.
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    // The checks above run on a page that was not shown; only the picture needs it on the screen.
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(capturas);
    EXPECT_TRUE(p->grab().save(capturas + QStringLiteral("/boas-vindas-pacientes-pt.png")));
}

TEST_F(AbasBoasVindas, ARememberedAbsoluteFolderSitsAtPositionOneAndBrowsingSelectsTheChosenFolder) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // Lies beside the DICOM folder and not below it, so the combo could not offer it as a
    // subfolder. It gets in only because it was remembered.
    const QString fora = raiz + "/fora";
    gravarCasoEm(fora + "/Rui", "Rui Lima", "03/03/2021", "Dr. Sa");
    c->gravarValor("welcomePacientesPastaAtual", fora, false);
    criar();
    abas()->setCurrentIndex(1);
    auto* combo = w<QComboBox>("cmbPasta");
    EXPECT_EQ(combo->itemText(1), fora);
    EXPECT_EQ(combo->currentIndex(), 1);
    auto* g = w<QTableWidget>("grdPacientes");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 4)->text(), fora + "/Rui");

    // Browse: a cancelled chooser falls back to position 2 without a search.
    const int antes = p->pesquisasPacientes;
    // No folder has been scripted, so the chooser counts as cancelled. The counter rises by one
    // over the whole step, the fall back to position 2 included.
    combo->setCurrentIndex(0);
    EXPECT_EQ(p->pesquisasPacientes, antes + 1);
    EXPECT_EQ(combo->currentIndex(), 2);
    ASSERT_EQ(r.roteiro.pastasPedidas.size(), 1);
    EXPECT_EQ(r.roteiro.pastasPedidas.last().titulo, "Open Directory");
    // A chosen folder is remembered, inserted at position 1 and searched.
    const QString outra = raiz + "/outra";
    gravarCasoEm(outra + "/Eva", "Eva Melo", "04/04/2022", "");
    // The answer must be queued before the index changes, because the chooser runs inside
    // setCurrentIndex.
    r.roteiro.responderPasta(outra);
    combo->setCurrentIndex(0);
    EXPECT_EQ(combo->itemText(1), outra);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(c->valor("welcomePacientesPastaAtual"), outra);
    // The choice goes into pastaDicom as well as into the remembered value, so two settings must
    // agree after browsing.
    EXPECT_EQ(c->pastaDicom, outra);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "Eva Melo");
}

TEST_F(AbasBoasVindas, TheScanSkipsBkDropsRowsBelowBKReadsCapitalDicomAndFollowsNoLinks) {
    // Set before any scan, as Zeca's row has to be read from a DICOM image and not from a case
    // file.
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString d = c->caminhoDicom + "/Arvore";
    gravarCasoEm(d + "/Ana", "ANA SOUZA", "05/03/2024", "Dr. Lima");
    // The two spellings differ in effect. Lower-case "bk" is skipped with its contents, while "BK"
    // may be a case of its own and loses only the rows beneath it. Both folders sit side by side
    // here, which takes a file system that tells upper from lower case.
    gravarCasoEm(d + "/bk/Oculto", "Oculto", "", "");
    gravarCasoEm(d + "/BK", "Backup Proprio", "", "");
    gravarCasoEm(d + "/BK/Abaixo", "Abaixo", "", "");
    QDir().mkpath(d + "/Zeca");
    // Tag (0010,0010) is the patient's name and (0010,0020) the patient's ID, so this row must
    // read "77" and "DICOM^ZECA". The capital extension is part of the test.
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.9", 1)
                    .campo(0x0010, 0x0010, "PN", "DICOM^ZECA")
                    .campo(0x0010, 0x0020, "LO", "77")
                    .gravar(d + "/Zeca/IMAGEM.DCM"));
    // Ten bytes of "x" are no readable case, yet the folder still gets a row: its path stands in
    // for the name and the number is 0.
    gravarArquivo(d + "/Outro/antigo.cef", QByteArray(10, 'x'));
    // A link to the tree's own top would never end; one out of it lists
    // what is not in the tree.
    ASSERT_TRUE(QFile::link(d, d + "/Ana/laco"));
    gravarCasoEm(raiz + "/alheio/Caso", "Alheio", "", "");
    ASSERT_TRUE(QFile::link(raiz + "/alheio", d + "/atalho"));
    criar();
    abas()->setCurrentIndex(1);
    auto* combo = w<QComboBox>("cmbPasta");
    combo->setCurrentIndex(combo->findText("Arvore"));
    auto* g = w<QTableWidget>("grdPacientes");
    QStringList linhas;
    for (int i = 0; i < g->rowCount(); ++i)
        linhas << g->item(i, 0)->text() + "|" + g->item(i, 1)->text() + "|" + g->item(i, 4)->text();
    // Sorting makes the check independent of the scan's order. "/" sorts before the letters, so
    // the row named after its path comes first among those starting with "0|".
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"0|" + d + "/Outro|" + d + "/Outro", "0|ANA SOUZA|" + d + "/Ana",
                                   "0|Backup Proprio|" + d + "/BK", "77|DICOM^ZECA|" + d + "/Zeca"}));
    // The filter ignores case; an empty one keeps every row.
    w<QLineEdit>("txtNome")->setText("ana sou");
    QTest::mouseClick(w<QPushButton>("btnPesquisarPacientes"), Qt::LeftButton);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "ANA SOUZA");
    // The doctor's name travels with the row as data under UserRole + 3 of its first cell.
    EXPECT_EQ(g->item(0, 0)->data(Qt::UserRole + 3).toString(), "Dr. Lima");
    // A folder that does not exist: an empty table and the empty preview.
    QDir(d).removeRecursively();
    // The combo still points at the removed folder, and choosing the same entry again would signal
    // no change, so the button starts the new search.
    QTest::mouseClick(w<QPushButton>("btnPesquisarPacientes"), Qt::LeftButton);
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(texto("previewNome"), "Nenhum paciente selecionado");
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
}

TEST_F(AbasBoasVindas, AnExampleCardClickMovesTheHighlightACourseCardClickDoesNot) {
    // These cases are written after SetUp has made the page, and no criar() follows, so the counts
    // below also show that both lists are read later than at construction.
    for (const char* c : {"exemplos/Caso 1", "exemplos/Caso 2", "cursos/Implante/Aula 1", "cursos/Implante/Aula 2"})
        gravarCasoEm(configuracaoGlobal()->pastaDados + QLatin1String(c), c, "", "");
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    abas()->setCurrentIndex(2);
    QListWidget* l = p->listaExemplos();
    ASSERT_EQ(l->count(), 2);
    const auto marcados = [](QListWidget* lista) {
        // This `r` is the lambda's own list and hides the fixture's script object of the same
        // name. An item without a card widget counts as not highlighted.
        QList<bool> r;
        for (int i = 0; i < lista->count(); ++i) {
            QWidget* c = lista->itemWidget(lista->item(i));
            r << (c && c->property("selectedCard").toBool());
        }
        return r;
    };
    // Goes to the second card and then back to the first, so the highlight has to move in both
    // directions: {false, true} after the first click, {true, false} after the second. A card that
    // kept its mark would give two trues.
    for (int alvo : {1, 0}) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(alvo)).center());
        EXPECT_EQ(marcados(l), (QList<bool>{alvo == 0, alvo == 1})) << alvo;
    }
    abas()->setCurrentIndex(3);
    QListWidget* c = p->listaCursos();
    ASSERT_EQ(c->count(), 2);
    for (int i = 0; i < c->count(); ++i) c->item(i)->setData(Qt::UserRole + 9, i);
    QTest::mouseClick(c->viewport(), Qt::LeftButton, {}, c->visualItemRect(c->item(1)).center());
    EXPECT_EQ(marcados(c), (QList<bool>{false, false}));
    // "Padrao" lists the DICOM folder's cases instead.
    gravarCasoEm(configuracaoGlobal()->caminhoDicom + "/Dx/Caso", "Dx", "", "");
    abas()->setCurrentIndex(2);
    QTest::mouseClick(w<QPushButton>("btnExemplosDicom"), Qt::LeftButton);
    ASSERT_EQ(l->count(), 1);
    // The card's tooltip holds the case's folder. The case lies two levels below the DICOM folder,
    // so the listing goes deeper than the direct subfolders.
    EXPECT_EQ(l->item(0)->toolTip(), configuracaoGlobal()->caminhoDicom + "/Dx/Caso");
    QTest::mouseClick(w<QPushButton>("btnExemplos"), Qt::LeftButton);
    EXPECT_EQ(l->count(), 2);
}

// --- downloads ----------------------------------------------------------------------------

struct DownloadsBoasVindas : AbasBoasVindas {
    // The service runs in each test of this fixture, but the page does not know its address until
    // configurar() is called. Until then the values emptied in SetUp stand.
    ServicoDadosFalso servico;
    QString exemplos() const { return configuracaoGlobal()->pastaDados + QStringLiteral("exemplos"); }
    QByteArray ler(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString ultimoAviso() const { return r.roteiro.mostradas.isEmpty() ? QString() : r.roteiro.mostradas.last().texto; }
};

TEST_F(DownloadsBoasVindas, WithoutADataServiceNothingIsAskedAndTheUserIsTold) {
    // The button is found although its tab was never opened: the examples tab, unlike the patients
    // one, is built with the page.
    QTest::mouseClick(w<QPushButton>("btnBaixarExemplos"), Qt::LeftButton);
    EXPECT_TRUE(servico.pedidosManifesto().isEmpty());
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].titulo, "Download");
    EXPECT_EQ(ultimoAviso(), QString::fromUtf8("O serviço de dados não está configurado."));
}

TEST_F(DownloadsBoasVindas, TheExamplesRefreshTheManifestEachTimeButFetchOnlyMissingOrChangedFiles) {
    servico.configurar(configuracaoGlobal());
    // The number after each name is the file's size and matches the content served below: 4 for
    // "abcd", 3 for "xyz".
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"Caso 1/paciente.cef", 4, {}}, {"Caso 1/fs.jpg", 3, {}}}));
    servico.arquivo("Caso 1/paciente.cef", "abcd");
    servico.arquivo("Caso 1/fs.jpg", "xyz");
    // The download finishes within the click. The checks follow at once, without waiting for
    // events.
    QTest::mouseClick(w<QPushButton>("btnBaixarExemplos"), Qt::LeftButton);
    EXPECT_EQ(servico.pedidosManifesto().size(), 1);
    EXPECT_EQ(servico.arquivosPedidos(), (QStringList{"Caso 1/paciente.cef", "Caso 1/fs.jpg"}));
    EXPECT_EQ(ler(exemplos() + "/Caso 1/fs.jpg"), "xyz");
    EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Download Concluído!"));
    // The second press asks the manifest again and only the changed file.
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"Caso 1/paciente.cef", 4, {}}, {"Caso 1/fs.jpg", 5, {}}}));
    servico.arquivo("Caso 1/fs.jpg", "xyzzy");
    QTest::mouseClick(w<QPushButton>("btnBaixarExemplos"), Qt::LeftButton);
    EXPECT_EQ(servico.pedidosManifesto().size(), 2);
    // The list adds up over both presses: two files from the first, one from the second. Only
    // fs.jpg changed its size, from 3 to 5, while paciente.cef stays at 4 and is not asked for
    // again.
    EXPECT_EQ(servico.arquivosPedidos(), (QStringList{"Caso 1/paciente.cef", "Caso 1/fs.jpg", "Caso 1/fs.jpg"}));
    EXPECT_EQ(ler(exemplos() + "/Caso 1/fs.jpg"), "xyzzy");
    EXPECT_EQ(r.roteiro.mostradas.size(), 2);
    EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Download Concluído!"));
}

TEST_F(DownloadsBoasVindas, AFailingServiceShowsTheFailureNeverDone) {
    servico.configurar(configuracaoGlobal());
    // Each case breaks one stage and leaves the other optional empty, which means "answer
    // properly". The second case comes with status 200, so a good status alone must not pass for
    // success: its XML ends before the elements are closed.
    const struct {
        const char* caso;
        std::optional<RespostaRoteiro> manifesto;
        std::optional<RespostaRoteiro> arquivo;
    } casos[] = {
        {"manifest 500", RespostaRoteiro::texto(500, "erro"), std::nullopt},
        {"broken manifest", RespostaRoteiro::texto(200, "<arqs><file><name>x</name>", "text/xml"), std::nullopt},
        {"file 500", std::nullopt, RespostaRoteiro::texto(500, "erro")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Removes what an earlier pass may have left, both the files and the stored manifest, so
        // that a file already present cannot make a pass look complete without a download.
        QDir(exemplos()).removeRecursively();
        QFile::remove(configuracaoGlobal()->pastaDados + "atualizar-exemplos-3.xml");
        servico.manifesto(ServicoDadosFalso::montarManifesto({{"Caso/a.bin", 2, {}}}));
        // The good manifest is scripted first and replaced only in the cases that name a bad one.
        // The file's answer is set on each pass, or the previous case's would remain.
        if (k.manifesto) servico.respostaManifesto(*k.manifesto);
        servico.resposta("Caso/a.bin", k.arquivo ? *k.arquivo : RespostaRoteiro::texto(200, "ab"));
        const int antes = r.roteiro.mostradas.size();
        QTest::mouseClick(w<QPushButton>("btnBaixarExemplos"), Qt::LeftButton);
        ASSERT_EQ(r.roteiro.mostradas.size(), antes + 1);
        EXPECT_EQ(ultimoAviso(), QStringLiteral("O download falhou. Verifique a conexão e tente novamente."));
        // A failure must leave no file under the final name; a later run could otherwise take it
        // for a finished download.
        EXPECT_FALSE(QFileInfo::exists(exemplos() + "/Caso/a.bin"));
    }
}

TEST_F(DownloadsBoasVindas, AnAccentedCourseReachesTheManifestFolderAndFileNamesUnchangedAndAnEmptyOneDoesNothing) {
    servico.configurar(configuracaoGlobal());
    abas()->setCurrentIndex(3);
    // Empty: nothing asked, nothing said, nothing saved.
    QTest::mouseClick(w<QPushButton>("btnBaixarCurso"), Qt::LeftButton);
    EXPECT_TRUE(servico.pedidosManifesto().isEmpty());
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    EXPECT_TRUE(configuracaoGlobal()->valor("nomeCurso").isEmpty());
    const QString curso = QString::fromUtf8("Implantodontia Avançada");
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"Aula 1/paciente.cef", 3, {}}}));
    // Course files are requested with a leading slash and the course name in front, whereas the
    // example files above are requested by their bare manifest names.
    servico.arquivo(QStringLiteral("/") + curso + "/Aula 1/paciente.cef", "cef");
    w<QLineEdit>("txtCurso")->setText(curso);
    QTest::mouseClick(w<QPushButton>("btnBaixarCurso"), Qt::LeftButton);
    ASSERT_EQ(servico.pedidosManifesto().size(), 1);
    // The parameter must equal the original text, accent included, so the name has to survive
    // being encoded into the request and decoded again.
    EXPECT_EQ(ServicoDadosFalso::parametro(servico.pedidosManifesto()[0], "subpasta"), curso);
    EXPECT_EQ(ServicoDadosFalso::parametro(servico.pedidosManifesto()[0], "app"), "cursos");
    EXPECT_EQ(servico.arquivosPedidos(), QStringList{QStringLiteral("/") + curso + "/Aula 1/paciente.cef"});
    EXPECT_EQ(ler(configuracaoGlobal()->pastaDados + "cursos/" + curso + "/Aula 1/paciente.cef"), "cef");
    EXPECT_EQ(configuracaoGlobal()->valor("nomeCurso"), curso);
    EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Download Concluído!"));
    // The course's folder joins the combo.
    EXPECT_GE(w<QComboBox>("cmbPastaCurso")->findText(curso), 1);
}

// The legacy start page's two "Download" buttons do the same.
TEST_F(DownloadsBoasVindas, TheLegacyPagesTwoDownloadButtonsFetchTheExamplesAndANamedCourse) {
    // Built by itself, without a welcome page and without a port, so the two buttons must work
    // without either.
    CfrmInicio inicio;
    auto* exemplosBotao = inicio.findChild<QPushButton*>(QStringLiteral("btnDownloadExemplos"));
    auto* cursoBotao = inicio.findChild<QPushButton*>(QStringLiteral("btnDownloadCurso"));
    ASSERT_TRUE(exemplosBotao && cursoBotao);
    // Without the service: told so, nothing asked.
    emit exemplosBotao->pressed();
    EXPECT_TRUE(servico.pedidosManifesto().isEmpty());
    EXPECT_EQ(ultimoAviso(), QString::fromUtf8("O serviço de dados não está configurado."));
    servico.configurar(configuracaoGlobal());
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"Caso 1/paciente.cef", 4, {}}}));
    servico.arquivo("Caso 1/paciente.cef", "abcd");
    // Emitting pressed() runs the connected code directly, so the page need not be shown and the
    // download is over when the next line runs.
    emit exemplosBotao->pressed();
    EXPECT_EQ(servico.arquivosPedidos(), QStringList{"Caso 1/paciente.cef"});
    EXPECT_EQ(ler(exemplos() + "/Caso 1/paciente.cef"), "abcd");
    EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Download Concluído!"));
    // An empty course name: nothing at all.
    const int avisos = r.roteiro.mostradas.size();
    // Cleared explicitly, so that the test does not depend on what the field starts with.
    inicio.findChild<QLineEdit*>(QStringLiteral("txtNomeCurso"))->clear();
    emit cursoBotao->pressed();
    EXPECT_EQ(servico.pedidosManifesto().size(), 1);
    EXPECT_EQ(r.roteiro.mostradas.size(), avisos);
    // A course whose file fails: the failure, never "done"; the name saved.
    const QString curso = QString::fromUtf8("Ortodontia São Paulo");
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"a.bin", 2, {}}}));
    servico.resposta(QStringLiteral("/") + curso + "/a.bin", RespostaRoteiro::texto(500, "erro"));
    inicio.findChild<QLineEdit*>(QStringLiteral("txtNomeCurso"))->setText(curso);
    emit cursoBotao->pressed();
    // The list still holds the examples' request at index 0, so the course's is at index 1.
    ASSERT_EQ(servico.pedidosManifesto().size(), 2);
    EXPECT_EQ(ServicoDadosFalso::parametro(servico.pedidosManifesto()[1], "subpasta"), curso);
    EXPECT_TRUE(servico.arquivosPedidos().contains(QStringLiteral("/") + curso + "/a.bin"));
    EXPECT_EQ(ultimoAviso(), QStringLiteral("O download falhou. Verifique a conexão e tente novamente."));
    // The name is kept although the download failed, so the setting tells which course was asked
    // for and not which one arrived.
    EXPECT_EQ(configuracaoGlobal()->valor("nomeCurso"), curso);
}

// --- cloud sign-in ---------------------------------------------------------------------------

struct LoginBoasVindas : AbasBoasVindas {
    // The page is made a second time, after the back-end factory is installed and the saved
    // sign-in removed, so it starts with both in their new state.
    void SetUp() override {
        AbasBoasVindas::SetUp();
        // The workstation's hidden form, as the main window installs it.
        instalarRetaguardaNuvem(fabricaRetaguardaFalsa(std::make_shared<ContagemRetaguarda>()));
        // Without this, the e-mail saved by one test would be there when the next one starts.
        QFile::remove(caminhoLoginNuvem());
        criar();
    }
    void TearDown() override {
        // The base deletes the workstation first; only then is the factory taken away, so no
        // workstation is left alive when that happens.
        AbasBoasVindas::TearDown();
        instalarRetaguardaNuvem({});
    }
};

TEST_F(LoginBoasVindas, ReturnInEitherFieldSignsInAnEmptyFieldShowsTheErrorAndRememberOffKeepsNoPassword) {
    enum Gatilho { Botao, EnterEmail, EnterSenha };
    // Three blanks count as no e-mail, because the text is trimmed before the check. The failing
    // cases come first, so the first successful one must also make the error label disappear.
    const struct {
        const char* caso;
        const char* email;
        const char* senha;
        Gatilho gatilho;
        bool entra;
    } casos[] = {
        {"no e-mail", "   ", "segredo", Botao, false},
        {"no password", "ana@exemplo.com", "", EnterSenha, false},
        {"Return in the e-mail", " ana@exemplo.com ", "Segredo-1", EnterEmail, true},
        {"Return in the password", "bia@exemplo.com", "Segredo-2", EnterSenha, true},
        {"the button", "caio@exemplo.com", "Segredo-3", Botao, true},
    };
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    abas()->setCurrentIndex(4);
    auto* email = w<QLineEdit>("txtEmailNuvem");
    auto* senha = w<QLineEdit>("txtSenhaNuvem");
    auto* erro = w<QLabel>("lblErroNuvem");
    // Set once before the loop, so it holds for the five cases: a successful sign-in must not turn
    // it back on.
    w<QCheckBox>("chkLembrarNuvem")->setChecked(false);
    EXPECT_FALSE(email->placeholderText().isEmpty());
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // An open workstation would turn the next sign-in into a mere raise, so each case starts
        // without one.
        if (CfrmProcessosWorkstation* aberta = workstationAtual()) delete aberta;
        email->setText(QString::fromUtf8(k.email));
        senha->setText(QString::fromUtf8(k.senha));
        switch (k.gatilho) {
            case Botao: QTest::mouseClick(w<QPushButton>("btnEntrarNuvem"), Qt::LeftButton); break;
            case EnterEmail: QTest::keyClick(email, Qt::Key_Return); break;
            case EnterSenha: QTest::keyClick(senha, Qt::Key_Return); break;
        }
        // isVisible() also depends on the page and the tab being shown, which is why the page is
        // exposed and tab 4 selected before the loop.
        EXPECT_EQ(erro->isVisible(), !k.entra);
        if (!k.entra) {
            EXPECT_EQ(erro->text(), "Informe e-mail e senha.");
            EXPECT_EQ(workstationAtual(), nullptr);
            continue;
        }
        // Saved: the trimmed e-mail, remember off, no password kept; the
        // field emptied, the workstation of this run holding it in memory.
        const CLoginNuvem salvo(QStringLiteral("Config"));
        EXPECT_EQ(salvo.usuario, QString::fromUtf8(k.email).trimmed());
        EXPECT_FALSE(salvo.lembrar);
        EXPECT_TRUE(salvo.senha.isEmpty());
        EXPECT_TRUE(senha->text().isEmpty());
        CfrmProcessosWorkstation* ws = workstationAtual();
        ASSERT_NE(ws, nullptr);
        auto* campo = ws->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo->text(), QString::fromUtf8(k.senha));
        QFile ini(caminhoLoginNuvem());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the file, so the password would be found in plain text under
        // whatever key it was written.
        EXPECT_FALSE(ini.readAll().contains(k.senha));
    }
    // While the workstation exists, "Entrar" only brings it up, saving nothing.
    ASSERT_NE(workstationAtual(), nullptr);
    email->setText("outra@exemplo.com");
    senha->setText("Outra-4");
    AvisoEsperado frente(QStringLiteral("does not support raise()"));
    QTest::mouseClick(w<QPushButton>("btnEntrarNuvem"), Qt::LeftButton);
    EXPECT_EQ(CLoginNuvem(QStringLiteral("Config")).usuario, "caio@exemplo.com");
    // A sign-in empties this field, so the text still being there is a second sign that none took
    // place.
    EXPECT_EQ(senha->text(), "Outra-4");
}

TEST_F(LoginBoasVindas, ForgotAndSignUpOpenTheWorkstationOnItsOwnDialogs) {
    const struct { const char* botao; } casos[] = {{"btnEsqueciSenhaNuvem"}, {"btnCadastroNuvem"}};
    abas()->setCurrentIndex(4);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.botao);
        if (CfrmProcessosWorkstation* aberta = workstationAtual()) delete aberta;
        // The count is taken before the click, so a dialog run too early, inside the click itself,
        // is included in the difference checked below.
        const int antes = r.roteiro.dialogosExecutados;
        QTest::mouseClick(w<QPushButton>(k.botao), Qt::LeftButton);
        ASSERT_NE(workstationAtual(), nullptr);
        // The window must be up before its dialog starts, so this is checked before the event loop
        // gets its turn.
        EXPECT_TRUE(workstationAtual()->isVisible());
        // Its dialog comes on the next turn of the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(r.roteiro.dialogosExecutados, antes + 1);
        // Nothing was signed in or saved.
        EXPECT_FALSE(QFileInfo::exists(caminhoLoginNuvem()) && !CLoginNuvem(QStringLiteral("Config")).senha.isEmpty());
    }
}

// --- screenshots ------------------------------------------------------------------------------

TEST_F(AbasBoasVindas, ScreenshotsOfTheFiveTabsInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(pasta);
    CConfiguracaoGlobal* c = configuracaoGlobal();
    gravarCasoEm(c->caminhoDicom + "/Clinica/Ana", "Ana Souza", "05/03/2024", "Dr. Lima");
    gravarImagemEm(c->caminhoDicom + "/Clinica/Ana/inicio.png", QColor(200, 180, 120));
    gravarCasoEm(c->pastaDados + "exemplos/Caso 1", "Caso 1", "01/02/2020", "Dr. X");
    gravarImagemEm(c->pastaDados + "exemplos/Caso 1/inicio.png", QColor(40, 90, 160));
    gravarCasoEm(c->pastaDados + "cursos/Implante/Aula 1", "Aula 1", "01/02/2021", "Dr. Y");
    // Indexed by tab number, so the entry for tab 0, which is not captured, is an empty
    // placeholder.
    const char* const nomes[] = {"", "patients", "examples", "courses", "cloud", "pacs"};
    for (const char* idioma : {"pt-BR", "en-US"}) {
        // The language is changed before criar(), so the new page is built with its texts in that
        // language.
        c->idioma = QLatin1String(idioma);
        criar();
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        p->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        for (int i = 1; i <= 5; ++i) {
            abas()->setCurrentIndex(i);
            if (i == 1) {
                auto* combo = w<QComboBox>("cmbPasta");
                // On the second pass the folder may already be selected, as the page remembers it.
                // The index then does not change, and the row is there from the first search.
                combo->setCurrentIndex(combo->findText("Clinica"));
                auto* g = w<QTableWidget>("grdPacientes");
                ASSERT_EQ(g->rowCount(), 1);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
            }
            QImage img;
            // The patient's preview and the example's card are drawn.
            const auto desenhado = [&] {
                // Takes a new picture on each try and keeps it outside the lambda, so the image
                // saved afterwards is the very one that passed the check.
                img = p->grab().toImage();
                // Tabs 3 to 5 have no coloured picture to look for, so their first grab is
                // accepted.
                if (i != 1 && i != 2) return true;
                const QColor cor = i == 1 ? QColor(200, 180, 120) : QColor(40, 90, 160);
                int n = 0;
                // Looks at every second pixel in both directions, a quarter of them. The 236 x 184
                // picture drawn at full size would give 118 x 92 = 10856 hits, so the limit of
                // 1000 leaves room for scaling and cropping, yet a few stray pixels of that colour
                // are not enough.
                for (int y = 0; y < img.height(); y += 2)
                    for (int x = 0; x < img.width(); x += 2) n += img.pixelColor(x, y) == cor;
                return n > 1000;
            };
            EXPECT_TRUE(esperarAte(desenhado)) << idioma << " " << i;
            // left(2) shortens "pt-BR" to "pt", giving names such as welcome-patients-pt.png. They
            // differ from the picture taken by the folder combo's test, so neither overwrites the
            // other.
            EXPECT_TRUE(img.save(
                pasta +
                QStringLiteral("/welcome-%1-%2.png").arg(QLatin1String(nomes[i]), QLatin1String(idioma).left(2))));
        }
        EXPECT_EQ(w<QPushButton>("btnEntrarNuvem")->text(),
                  QLatin1String(idioma) == QLatin1String("pt-BR") ? "Entrar" : "Sign in");
    }
    // The configuration outlives this test, so the language is put back for tests that do not set
    // it themselves.
    c->idioma = QStringLiteral("pt-BR");
}

}  // namespace

// The legacy start page on trees built in code, with a fake main window
// recording what it is asked to open: the tab settings and their canonical
// places, the list the context menu acts on, the recent cases (names,
// previews, what a double-click opens), the course copy, the removal, the
// patients scan ("bk"/"BK", sort, name filter, DICOM headers through the
// guard's child, hostile files), the case cards' order, and the contract of
// object names and slot signatures the other pages rely on.
#include "AmbienteProcessos.h"
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/ListasPontos.h"
#include "app/Traducao.h"
#include "platform/CGuardaDicom.h"
#include "portas/IJanelaInicio.h"
#include "stores/ArquivoCaso.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "stores/Paciente.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/LacoEventos.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "web/CaminhosServidorClinica.h"
#include "workstation/PacienteDicom.h"
#include "workstation/ui/CfrmInicio.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <cstdlib>
#include <memory>

using namespace ozra::teste;

namespace {

// Fake main window given to the page through its `janela` pointer. Its overrides append a tagged
// string or a message key to lists, so one comparison with a QStringList checks both what the page
// asked for and in which order. Answers the page needs back, such as the unpacked case or the main
// window interface, are set by the test beforehand.
struct JanelaFalsa : IJanelaInicio {
    QStringList abertos;  ///< "abrirG:<path>", "abrirG3:<path>", "abrirPasta:<ch>", "abrirPastaBln:<ch>"
    QStringList avisos;   ///< the warnings' keys
    QWidget* fechar = nullptr;
    void abrirG(QString arq) override {
        abertos << QStringLiteral("abrirG:") + arq;
        // Forwards only when the flag is set and `principal` is not null. The cloud download tests
        // need this: the page writes the cloud's identifiers into the case held by `principal`, so
        // the opening has to reach it.
        if (abrirPrincipal && principal) principal->abrirG(arq);
    }
    // The type number becomes part of the tag: opening "X" with 3 gives "abrirG3:X", which cannot
    // be mistaken for the one-argument form "abrirG:X".
    void abrirG(QString arq, int tp) override { abertos << QStringLiteral("abrirG%1:").arg(tp) + arq; }
    void abrirPasta(QString ch) override { abertos << QStringLiteral("abrirPasta:") + ch; }
    void abrirPastaBln(QString ch, QWidget* f) override {
        abertos << QStringLiteral("abrirPastaBln:") + ch;
        // Kept so that a test can check that the page passed itself along with the request.
        fechar = f;
    }
    // Only the key is kept, so the expectations do not depend on the language of the text shown.
    // Tray messages go to the same list, which means an empty `avisos` rules out both kinds.
    void showMessage(QString, QString chave, QString) override { avisos << chave; }
    void mensagemTrayIcon(QString, QString, QString chave) override { avisos << chave; }
    void salvarComoDicomMultiArquivos() override { abertos << QStringLiteral("salvarDicomMF"); }
    QStringList galeria;
    QString casoDoPacote;  ///< what the unpacking gives
    QString descompactaEzip(QString arquivo) override {
        abertos << QStringLiteral("descompactaEzip:") + arquivo;
        return casoDoPacote;
    }
    void addGaleria(QString arquivo) override { galeria << arquivo; }
    IJanelaPrincipal* principal = nullptr;
    IJanelaPrincipal* janelaPrincipal() override { return principal; }
    /// abrirG opens the case in `principal` too.
    bool abrirPrincipal = false;
    QList<int> encerramentos;  ///< the exit codes asked for
    bool encerrarPrograma(int codigo) override {
        encerramentos << codigo;
        // The base class still gets the request after it is recorded. The language test uses both
        // sides: the codes counted here and the exit code of the loop it runs the click in.
        return IJanelaInicio::encerrarPrograma(codigo);
    }
    void abrirOzraCloud(bool) override { avisos << QStringLiteral("abrirOzraCloud"); }
};

/// A case file whose patient is `nome` (and referral `indicacao`).
void gravarCaso(const QString& arquivo, const QString& nome, const QString& indicacao = QString(),
                const char* data = "", int seq = 0) {
    // Creates the missing parent folders too, so a test can write a case several levels deep
    // without preparing the tree first.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    RegistroCaso c;
    c.setNome(nome);
    // The text fields of a case are written through definirTexto and read back through
    // RegistroCaso::texto, as the cloud tests do; `seqAtend` is a plain number.
    RegistroCaso::definirTexto(c.indicacao, indicacao);
    RegistroCaso::definirTexto(c.dataAtend, QString::fromLatin1(data));
    c.seqAtend = seq;
    ListasPontos listas;
    // A fatal assertion can only stand in a function returning void, and it leaves this helper,
    // not the test that called it: the test goes on with the failure recorded.
    ASSERT_TRUE(salvarCaso(arquivo, listas, c));
}

void gravarImagem(const QString& arquivo, QColor cor, int lado = 16) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(cor);
    // QImage picks the format from the suffix. A .jpg keeps a flat colour only approximately,
    // which is why corIcone compares with a tolerance, while a .png keeps it exactly.
    ASSERT_TRUE(img.save(arquivo));
}

/// The colour in the middle of the item's icon, within what JPEG keeps of
/// a flat colour.
::testing::AssertionResult corIcone(const QListWidgetItem* item, QColor esperada) {
    const QImage img = item->icon().pixmap(16, 16).toImage();
    // An item without an icon gives a null image, so this is reported as its own failure before a
    // pixel is read from it.
    if (img.isNull()) return ::testing::AssertionFailure() << "no icon";
    const QColor c = img.pixelColor(8, 8);
    // The three channel differences are added and may reach 12. Red read back as (254, 0, 0)
    // against (255, 0, 0) gives 1 and passes; blue against green gives 510 and fails, so the test
    // colours cannot be confused.
    if (std::abs(c.red() - esperada.red()) + std::abs(c.green() - esperada.green()) +
            std::abs(c.blue() - esperada.blue()) <=
        12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << c.name().toStdString();
}

// Fixture with one page over its own folder tree and a fake main window. GoogleTest builds a new
// object for each test, but the global configuration outlives it, so SetUp writes the settings the
// page depends on again.
struct Pagina : ::testing::Test {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaFalsa janela;
    CBuildPST build;
    QString raiz;
    std::unique_ptr<CfrmInicio> p;
    QList<QUrl> desktop;
    // The desktop opener that was installed before the test, put back by TearDown.
    AbridorDesktop anterior;

    // The order matters: language, folders and settings come first, because the page reads them
    // while it is constructed, and criar() comes last.
    void SetUp() override {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QStringLiteral("pt-BR");
        c->tabelaTraducao = nullptr;
        c->formatoData = QStringLiteral("dd/MM/yyyy");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests do not see each other's files. It is
        // removed before it is made, as an earlier run may have left files that would appear in
        // the lists.
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("inicio/%1").arg(QLatin1String(info->name())));
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        // This path ends in a slash and the two after it do not, so file names are appended
        // directly here but need a leading slash there.
        c->pastaDados = raiz + QStringLiteral("/dados/");
        c->caminhoDicom = raiz + QStringLiteral("/DICOM");
        c->pastaBase = raiz + QStringLiteral("/base");
        QDir().mkpath(c->caminhoDicom);
        // The two default previews get plain colours the tests can recognise: blue marks an entry
        // without a picture of its own, green an STL model.
        gravarImagem(caminhoDados(QStringLiteral("img/ffr.jpg")), QColor(0, 0, 255));
        gravarImagem(caminhoDados(QStringLiteral("img/MF.jpg")), QColor(0, 255, 0));
        // Blanks the tab settings and the advanced-open flag an earlier test may have written. A
        // tab is hidden only by the exact value "N", so the page starts with its six tabs.
        for (const char* k : {"Inicio/Recentes", "Inicio/Exemplos", "Inicio/Cursos", "Inicio/OzraCloud", "Inicio/Pacs",
                              "Inicio/AbrirPastaDicom", "abrirAvancado"})
            c->gravarValor(QLatin1String(k), QString(), false);
        build.recentes()->clear();
        // Records the address instead of starting a desktop program, and reports success. The
        // lambda captures the fixture, so it must not stay installed after the test ends.
        anterior = instalarAbridorDesktop([this](const QUrl& u) {
            desktop << u;
            return true;
        });
        criar();
    }
    void TearDown() override {
        // The page goes first, while the fake window, the close counter and the opener it may use
        // still exist. The counter is declared after `p`, so leaving this to the members'
        // destructors would end it before the page.
        p.reset();
        instalarAbridorDesktop(anterior);
    }
    /// How many times the page was closed (the offscreen platform shows no
    /// window, so closing is counted rather than seen).
    struct ContaFechar : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Adds one for a close event and nothing for the rest; returning false lets the page
            // handle the event as usual. The count runs on when criar() replaces the page.
            n += e->type() == QEvent::Close;
            return false;
        }
    } fechamentos;
    void criar() {
        // The old page is destroyed before the new one is built. With the assignment alone, both
        // would exist while the constructor runs.
        p.reset();
        p = std::make_unique<CfrmInicio>();
        // Set after construction, so the constructor has to work without a main window. Tests call
        // criar() again after changing something read only there, such as the language or the
        // login profile.
        p->janela = &janela;
        p->installEventFilter(&fechamentos);
    }
    template <class T>
    T* w(const char* nome) {
        // Finds a control by type and name together, so a control of the right name but another
        // class also counts as missing. The check is an EXPECT because the function returns a
        // value, which rules out an ASSERT.
        T* o = p->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(o, nullptr) << nome;
        return o;
    }
    QStringList abas() {
        auto* t = w<QTabWidget>("tabInicio");
        QStringList nomes;
        // Gives the tabs now in the widget, from left to right, as "tabRec=Recentes". A hidden
        // page is taken out of the tab widget, so it does not appear here.
        for (int i = 0; i < t->count(); ++i) nomes << t->widget(i)->objectName() + QLatin1Char('=') + t->tabText(i);
        return nomes;
    }
};

// Pins the names and signatures other code looks up as strings. Renaming a control or changing a
// slot's parameter still compiles, and this test is what shows it.
TEST_F(Pagina, EveryObjectNameIsFoundAndEverySlotConnectsBySignature) {
    EXPECT_EQ(p->objectName(), QStringLiteral("frmInicio"));
    EXPECT_EQ(p->size(), QSize(1006, 633));
    for (const char* n : {"tabInicio",      "tabRec",
                          "tabPaciente",    "tabExemplos",
                          "tabCursos",      "tab_2",
                          "tab_3",          "label_2",
                          "lblVersao",      "btnFechar",
                          "btnEnglish",     "groupBox",
                          "btnNovo1",       "btnNovo2",
                          "label_10",       "label_11",
                          "label_12",       "label_13",
                          "chkAvancado",    "grpServico",
                          "lstRecentes",    "lblPasta",
                          "cmbPasta",       "lblCodigoNome",
                          "txtNome",        "btnPesquisar",
                          "grdPacientes",   "lstExemplos",
                          "btnExemplos",    "btnDICOM",
                          "btnUltima",      "btnDownloadExemplos",
                          "lstCursos",      "lblNomeCurso",
                          "txtNomeCurso",   "btnDownloadCurso",
                          "lblPasta_2",     "cmbPastaCursos",
                          "lblApp",         "txtApp",
                          "lblUsuario",     "txtUsuario",
                          "lblSenha",       "txtSenha",
                          "btnLogin",       "lblClinica",
                          "cmbClinica",     "lblPesquisa_3",
                          "cmbProcessos",   "lblPesquisa_4",
                          "cmbSituacao",    "lblPesquisa",
                          "txtNomePac",     "lstWeb",
                          "btnBaixarAbrir", "btnConverter",
                          "btnProcessos",   "chkSistemaExterno",
                          "lblPesquisa_2",  "txtNomePacPacs",
                          "lblApp_2",       "txtPACSID",
                          "lblApp_4",       "txtServidorPacs",
                          "lblApp_5",       "txtPortaPacs",
                          "lblApp_6",       "txtAETitle",
                          "lblApp_8",       "txtCallAPP",
                          "lblApp_7",       "txtPortaSCP",
                          "btnQuery",       "lvwPacientesPacs",
                          "lblApp_3",       "lvwStudies",
                          "btnBaixarPacs"})
        EXPECT_NE(p->findChild<QWidget*>(QLatin1String(n)), nullptr) << n;
    // indexOfSlot compares the text of the signature and gives -1 when there is none, so the
    // strings must be in Qt's normalised form, for example "popularGrid(QString,bool)" without a
    // space.
    const QMetaObject* m = p->metaObject();
    for (const char* s : {"fechar()",
                          "abrirFb()",
                          "abrirQUZ()",
                          "abrirYtube()",
                          "abrirArquivo()",
                          "abrirDicom()",
                          "abrirForm()",
                          "abrirPastaImagens()",
                          "removerItem()",
                          "abrirEspecial()",
                          "selecionaRecente(QListWidgetItem*)",
                          "lstExamplesDoubleClick(QListWidgetItem*)",
                          "selecionaWeb(QListWidgetItem*)",
                          "contextMenuRecentes(QPoint)",
                          "btnLoginClick()",
                          "btnProcessosClick()",
                          "btnPesquisarClick()",
                          "abrirWeb(QString*)",
                          "abrirCloud(bool)",
                          "changeToEnglish()",
                          "popularGrid(QString,bool)",
                          "baixarPaciente(QString*)",
                          "baixarPacienteCloud(QString,int,int,QString)",
                          "parseServidorSO()",
                          "parseProcessos()",
                          "trocouTab(int)",
                          "btnExemplosClick()",
                          "btnDICOMClick()",
                          "btnUltimaClick()",
                          "btnDownloadExemplosClick()",
                          "btnBaixarAbrirClick()",
                          "btnConverterClick()",
                          "btnQuery_Click()",
                          "lvwPacientesPacs_Click(QListWidgetItem*)",
                          "lvwStudies_DblClick(QListWidgetItem*)",
                          "btnBaixarPacs_Click()",
                          "pastaClick(int)",
                          "grdPacientesDblClick(QModelIndex)",
                          "setRecentes(CBuildPST*)",
                          "escondeServicos()",
                          "popularExemplos(int)",
                          "popularPastas(QString*,QListWidget*)",
                          "listarPastas()",
                          "listarPastasCursos()",
                          "listarPacientesDicom()",
                          "parseListaClinicas()"})
        EXPECT_GE(m->indexOfSlot(s), 0) << s;
    // A page that borrows the controls connects its own button by signature.
    QPushButton emprestado;
    // The SIGNAL and SLOT macros are resolved at run time, so a wrong signature shows only in the
    // connection returned, which converts to false.
    EXPECT_TRUE(QObject::connect(&emprestado, SIGNAL(clicked()), p.get(), SLOT(btnPesquisarClick())));
    // The construction's state.
    EXPECT_EQ(w<QTabWidget>("tabInicio")->currentWidget()->objectName(), QStringLiteral("tabRec"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstRecentes"));
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for the
    // whole page here, since the window is not shown.
    EXPECT_TRUE(w<QPushButton>("btnConverter")->isHidden());
    EXPECT_TRUE(w<QLabel>("lblClinica")->isHidden());
    EXPECT_TRUE(w<QComboBox>("cmbClinica")->isHidden());
    EXPECT_TRUE(w<QGroupBox>("grpServico")->isHidden());
    EXPECT_TRUE(w<QCheckBox>("chkSistemaExterno")->isChecked());
    EXPECT_EQ(w<QPushButton>("btnDICOM")->text(), configuracaoGlobal()->caminhoDicom);
    EXPECT_EQ(w<QLineEdit>("txtSenha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w<QLineEdit>("txtPortaPacs")->text(), QStringLiteral("5678"));
    EXPECT_EQ(w<QGroupBox>("groupBox")->title(), QStringLiteral("Importar Dataset : "));
    EXPECT_FALSE(w<QPushButton>("btnNovo1")->icon().isNull());
    EXPECT_FALSE(w<QPushButton>("btnNovo2")->icon().isNull());
    EXPECT_EQ(abas(), QStringList({"tabRec=Recentes", "tabPaciente=Pacientes", "tabExemplos=Exemplos",
                                   "tabCursos=Cursos", "tab_2=Ozra Cloud", "tab_3=PACS"}));
}

// The cases run on one page in sequence, so each starts from the tabs the one before left. The
// first leaves only the patients tab; the second must then bring back three others at their
// places, not merely keep them.
TEST_F(Pagina, TheTabSettingsHideAndBringBackEachPageAtItsPlace) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // The settings to write for the case, and the object names expected afterwards from left to
    // right.
    struct Caso {
        std::vector<std::pair<const char*, const char*>> valores;
        QStringList abas;
    } casos[] = {
        {{{"Inicio/Recentes", "N"},
          {"Inicio/Exemplos", "N"},
          {"Inicio/Cursos", "N"},
          {"Inicio/OzraCloud", "N"},
          {"Inicio/Pacs", "N"}},
         {"tabPaciente"}},
        {{{"Inicio/Exemplos", "N"}, {"Inicio/Cursos", "N"}}, {"tabRec", "tabPaciente", "tab_2", "tab_3"}},
        // Shown again: back at indexes 2 and 3, with their titles.
        {{{"Inicio/Exemplos", "S"}}, {"tabRec", "tabPaciente", "tabExemplos", "tabCursos", "tab_2", "tab_3"}},
        {{{"Inicio/Recentes", "N"}, {"Inicio/Exemplos", "N"}, {"Inicio/Cursos", "N"}},
         {"tabPaciente", "tab_2", "tab_3"}},
        // With the recents hidden they come back at 1 and 2.
        {{{"Inicio/Recentes", "N"}, {"Inicio/Exemplos", "x"}, {"Inicio/Cursos", "y"}},
         {"tabPaciente", "tabExemplos", "tabCursos", "tab_2", "tab_3"}},
        // The test is exact: lower case and "No" show.
        {{{"Inicio/Recentes", "n"}, {"Inicio/Pacs", "No"}},
         {"tabRec", "tabPaciente", "tabExemplos", "tabCursos", "tab_2", "tab_3"}},
    };
    for (const Caso& caso : casos) {
        // Blanks the five settings first, so a case is defined by its own values alone and a
        // setting it does not name counts as shown.
        for (const char* k : {"Inicio/Recentes", "Inicio/Exemplos", "Inicio/Cursos", "Inicio/OzraCloud", "Inicio/Pacs"})
            c->gravarValor(QLatin1String(k), QString(), false);
        for (const auto& [k, v] : caso.valores) c->gravarValor(QLatin1String(k), QLatin1String(v), false);
        p->aplicarAbasVisiveis();
        QStringList nomes;
        // Cuts the title off: "tab_2=..." becomes "tab_2". The table is about which pages are
        // there and where.
        for (const QString& a : abas()) nomes << a.section(QLatin1Char('='), 0, 0);
        EXPECT_EQ(nomes, caso.abas);
    }
    // QTabWidget forgets a title when a tab is removed, so the page has to supply it again on
    // return. The last case shows these two after they were hidden in earlier ones.
    EXPECT_TRUE(abas().contains("tabExemplos=Exemplos"));
    EXPECT_TRUE(abas().contains("tabCursos=Cursos"));

    // The DICOM folder button, its captions and the options box go together.
    auto* grupo = w<QGroupBox>("groupBox");
    const int comPasta = grupo->height();
    // The box ends 15 pixels below the last control in it: the options box here, and the first
    // button once the lower controls are hidden.
    EXPECT_EQ(comPasta, w<QCheckBox>("chkAvancado")->geometry().bottom() + 15);
    // As with the tabs, only the exact "N" hides the button; "n" and "No" leave it.
    for (const char* v : {"n", "No"}) {
        c->gravarValor("Inicio/AbrirPastaDicom", QLatin1String(v), false);
        p->aplicarAbasVisiveis();
        EXPECT_FALSE(w<QPushButton>("btnNovo2")->isHidden()) << v;
    }
    c->gravarValor("Inicio/AbrirPastaDicom", "N", false);
    p->aplicarAbasVisiveis();
    for (const char* n : {"btnNovo2", "label_10", "label_11", "chkAvancado"})
        EXPECT_TRUE(p->findChild<QWidget*>(QLatin1String(n))->isHidden()) << n;
    // The height is computed anew from the first button, so the box closes up instead of keeping
    // an empty lower half.
    EXPECT_EQ(grupo->height(), w<QPushButton>("btnNovo1")->geometry().bottom() + 15);
    EXPECT_LT(grupo->height(), comPasta);
}

// `listaAtual` is shared state: a tab change sets it, and the context menu and its actions work on
// whatever it points to.
TEST_F(Pagina, ATabChangeSetsTheListTheMenuActsOnAndTheCloudTabAsksNothing) {
    auto* t = w<QTabWidget>("tabInicio");
    t->setCurrentWidget(w<QWidget>("tabExemplos"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstExemplos"));
    t->setCurrentWidget(w<QWidget>("tabCursos"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstCursos"));
    t->setCurrentWidget(w<QWidget>("tabRec"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstRecentes"));
    t->setCurrentWidget(w<QWidget>("tab_2"));
    // The cloud tab leaves the pointer on the list chosen before it, here the recents.
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstRecentes"));
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    // Showing the patients tab twice leaves one copy of each folder entry.
    QDir().mkpath(configuracaoGlobal()->caminhoDicom + "/Clinica");
    // The detour through the recents is needed: choosing the tab that is already current emits no
    // change, and the folder list would be filled just once.
    t->setCurrentWidget(w<QWidget>("tabPaciente"));
    t->setCurrentWidget(w<QWidget>("tabRec"));
    t->setCurrentWidget(w<QWidget>("tabPaciente"));
    auto* cmb = w<QComboBox>("cmbPasta");
    QStringList itens;
    for (int i = 0; i < cmb->count(); ++i) itens << cmb->itemText(i);
    // Four fixed entries come first, then the subfolders found under the DICOM folder. A list
    // filled twice without clearing would hold ten entries instead of five.
    EXPECT_EQ(itens, QStringList({"/", "d:/dicom/", "Ozra Cloud", "c:/dicom/", "Clinica"}));
    EXPECT_EQ(cmb->currentIndex(), 1);
}

// Four kinds of entry go through the same list: an image file, a case folder, an empty folder and
// an STL model. Text and icon are checked by the rule for their kind.
TEST_F(Pagina, RecentCasesShowTheirNamesAndPreviews) {
    const QString jpgPasta = raiz + "/fotos";
    const QString jpg = jpgPasta + "/foto.jpg";
    gravarImagem(jpg, QColor(255, 0, 0));
    // A case lying beside an image must not lend it its name: the entry is the file, not its
    // folder.
    gravarCaso(jpgPasta + "/paciente.cef", "Nao deve aparecer");
    const QString dois = raiz + "/casos/Dois";
    // Both the folder and its "_imagens" sibling hold a case. The sibling's wins, so "Outro" must
    // not appear, while the preview still comes from inicio.png in the folder itself. The markup
    // in the name must stay plain text.
    gravarCaso(dois + "_imagens/paciente.cef", "Ana <b>Lima</b>", QString::fromUtf8("Dr. José"), "06/05/2024");
    gravarCaso(dois + "/paciente.cef", "Outro");
    gravarImagem(dois + "/inicio.png", QColor(255, 255, 0));
    const QString semCaso = raiz + "/casos/Vazio";
    QDir().mkpath(semCaso);
    const QString stl = raiz + "/modelo.STL";
    gravarArquivo(stl, "solid x\nendsolid x\n");
    *build.recentes() << jpg << dois << semCaso << stl;
    p->setRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    ASSERT_EQ(l->count(), 4);
    // An entry without case data shows its path, for a file cut to 49 characters, followed by two
    // empty lines, so its text keeps the three lines of a full card.
    EXPECT_EQ(l->item(0)->text(), jpg.left(49) + "\r\n\r\n");
    EXPECT_TRUE(corIcone(l->item(0), QColor(255, 0, 0)));
    // Name, date and referral, one to a line. The full path is kept in the tool tip and status
    // tip, since the text no longer holds it.
    EXPECT_EQ(l->item(1)->text(), QString::fromUtf8("Ana <b>Lima</b>\r\n06/05/2024\r\nDr. José"));
    EXPECT_EQ(l->item(1)->toolTip(), dois);
    EXPECT_EQ(l->item(1)->statusTip(), dois);
    EXPECT_TRUE(corIcone(l->item(1), QColor(255, 255, 0)));
    EXPECT_EQ(l->item(2)->text(), semCaso + "\r\n\r\n");
    EXPECT_TRUE(corIcone(l->item(2), QColor(0, 0, 255)));
    // The suffix is written in capitals, so the model is recognised whatever the letter case.
    EXPECT_TRUE(corIcone(l->item(3), QColor(0, 255, 0)));
    EXPECT_EQ(l->item(0)->foreground().color(), QColor(Qt::white));
    // Refilled whole on each call.
    build.recentes()->removeFirst();
    p->setRecentes(&build);
    // One entry was removed from four. A call that appended instead of refilling would give seven.
    EXPECT_EQ(l->count(), 3);
}

// Three entries, three outcomes: the path exists, only its "_imagens" folder exists, or neither
// does. The page closes after the first two and stays open with a warning after the third.
TEST_F(Pagina, ADoubleClickOpensThePathOrItsVolumeOrWarns) {
    const QString existe = raiz + "/casos/Um";
    QDir().mkpath(existe);
    const QString soVolume = raiz + "/casos/Movido";
    gravarArquivo(soVolume + "_imagens/volume.raw", "x");
    const QString nada = raiz + "/casos/Sumiu";
    *build.recentes() << existe << soVolume << nada;
    p->setRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    // The signal is emitted directly, which reaches the same slot as a real double-click without
    // needing a shown window or mouse positions.
    emit l->itemDoubleClicked(l->item(0));
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + existe});
    EXPECT_EQ(fechamentos.n, 1);
    // The flag is written only when the options box is ticked, so the first opening leaves it
    // blank and the second, after the tick, stores "S".
    EXPECT_TRUE(configuracaoGlobal()->valor("abrirAvancado").isEmpty());
    w<QCheckBox>("chkAvancado")->setChecked(true);
    emit l->itemDoubleClicked(l->item(1));
    EXPECT_EQ(janela.abertos.last(), "abrirG:" + soVolume + "_imagens");
    EXPECT_EQ(configuracaoGlobal()->valor("abrirAvancado"), "S");
    EXPECT_EQ(fechamentos.n, 2);
    emit l->itemDoubleClicked(l->item(2));
    EXPECT_EQ(janela.abertos.size(), 2);
    EXPECT_EQ(janela.avisos, QStringList{"msg.arqOuPastaExiste"});
    EXPECT_EQ(fechamentos.n, 2) << "the page stays open";
}

// The options box belongs to the folder button alone. With it ticked, the single-file button still
// leaves the flag blank, and the folder button then writes it.
TEST_F(Pagina, TheOpenButtonsAndTheOptionsBox) {
    w<QCheckBox>("chkAvancado")->setChecked(true);
    // The page reacts to `pressed`, not `clicked`, so the tests emit that signal for its buttons.
    emit w<QPushButton>("btnNovo1")->pressed();
    EXPECT_EQ(janela.abertos, QStringList{"abrirPasta:actionAbrir_DICOM_single_file"});
    EXPECT_TRUE(configuracaoGlobal()->valor("abrirAvancado").isEmpty());
    emit w<QPushButton>("btnNovo2")->pressed();
    EXPECT_EQ(janela.abertos.last(), "abrirPastaBln:actionAbrir_DICOM");
    // The folder request carries the page itself as the widget argument, which the single-file
    // request does not have.
    EXPECT_EQ(janela.fechar, p.get());
    EXPECT_EQ(configuracaoGlobal()->valor("abrirAvancado"), "S");
}

// Follows one course case from its sorted card to the copied exercise, then checks that the copy
// neither overwrites later work nor happens when the case is opened as a recent one.
TEST_F(Pagina, TheCourseExerciseIsCopiedOnceAndCardsSortTheirNumbers) {
    const QString cursos = caminhoDados("cursos");
    for (const char* n : {"Caso 10", "Caso 2", "Aula 3a", "Aula 2a", "Aula 1b"})
        gravarCaso(cursos + "/Implantes/" + QLatin1String(n) + "/paciente.cef", QLatin1String(n));
    const QString curso = cursos + "/Implantes/Caso 2";
    // The exercise lies in a sibling folder named after the case plus " - Exercicio". The case
    // folder has no volume yet, which is the condition for the copy.
    gravarArquivo(curso + " - Exercicio/Volume.dquz", "exercicio");
    auto* t = w<QTabWidget>("tabInicio");
    t->setCurrentWidget(w<QWidget>("tabCursos"));
    auto* l = w<QListWidget>("lstCursos");
    QStringList nomes;
    for (int i = 0; i < l->count(); ++i) nomes << l->item(i)->text().section("\r\n", 0, 0);
    // "3a" is padded to "03a" and comes first, "2a" is not; "Caso 2"
    // before "Caso 10".
    EXPECT_EQ(nomes, QStringList({"Aula 3a", "Aula 1b", "Aula 2a", "Caso 2", "Caso 10"}));
    auto* cmb = w<QComboBox>("cmbPastaCursos");
    EXPECT_EQ(cmb->itemText(0), "Todos");
    EXPECT_EQ(cmb->itemText(1), "Implantes");
    // "Caso 2" by the order checked above. Its tool tip holds the folder, from which both the
    // opening and the exercise's place follow.
    QListWidgetItem* item = l->item(3);
    EXPECT_EQ(item->toolTip(), curso);
    EXPECT_TRUE(corIcone(item, QColor(0, 0, 255)));
    emit l->itemDoubleClicked(item);
    // The copy is made in the case folder, and the folder itself, not the volume, is what opens.
    EXPECT_EQ(lerArquivo(curso + "/Volume.dquz"), "exercicio");
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + curso});
    // Changes the copied volume as a student would. A second opening must find the file there and
    // leave it, or the work would be lost.
    gravarArquivo(curso + "/Volume.dquz", "trabalho do aluno");
    emit l->itemDoubleClicked(item);
    EXPECT_EQ(lerArquivo(curso + "/Volume.dquz"), "trabalho do aluno");
    // The recents' double-click does not copy.
    gravarArquivo(curso + "/Volume.dquz", "");
    QFile::remove(curso + "/Volume.dquz");
    // The slot of the recents list is called with the same course item, so the only difference
    // from the double-click above is the slot. No volume may appear.
    p->selecionaRecente(item);
    EXPECT_FALSE(QFileInfo::exists(curso + "/Volume.dquz"));
}

// Checks the menu's entries first, then runs three of them through their actions. The later steps
// pick actions by position, so they rely on the order compared at the start.
TEST_F(Pagina, TheContextMenuRemovesOnlyRecentsAndOpensTheImagesFolder) {
    const QString a = raiz + "/casos/A", b = raiz + "/casos/B";
    QDir().mkpath(a);
    QDir().mkpath(a + "_imagens");
    QDir().mkpath(b);
    *build.recentes() << a << b;
    p->setRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    QStringList textos;
    // Notes the entries and returns a null action, as when the menu is closed without a choice.
    // The cast gives the lambda the pointer type the script expects.
    const auto guardar = [&textos](QMenu* m) {
        textos.clear();
        for (QAction* x : m->actions()) textos << x->text();
        return static_cast<QAction*>(nullptr);
    };
    r.roteiro.responderMenu(guardar);
    p->contextMenuRecentes(QPoint());
    EXPECT_EQ(textos, QStringList({"Dicom Info", "Abrir Pasta de imagens", "Remover", "Abrir como Dicom FX"}));
    w<QTabWidget>("tabInicio")->setCurrentWidget(w<QWidget>("tabExemplos"));
    r.roteiro.responderMenu(guardar);
    p->contextMenuRecentes(QPoint());
    // With the examples tab current, `listaAtual` is the examples list, where an entry cannot be
    // removed.
    EXPECT_FALSE(textos.contains("Remover"));
    w<QTabWidget>("tabInicio")->setCurrentWidget(w<QWidget>("tabRec"));
    // "Abrir Pasta de imagens" on the first: its images folder.
    l->setCurrentRow(0);
    // Position 1 is "Abrir Pasta de imagens", position 2 below is "Remover", and the last is the
    // DICOM entry.
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(1); });
    p->contextMenuRecentes(QPoint());
    ASSERT_EQ(desktop.size(), 1);
    // The entry is the folder A, but the "_imagens" folder beside it exists and is the one opened.
    EXPECT_EQ(desktop.last(), QUrl::fromLocalFile(a + "_imagens")) << desktop.last().toString().toStdString();
    // "Remover" on the first takes it from the list and from the store.
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(2); });
    p->contextMenuRecentes(QPoint());
    EXPECT_EQ(l->count(), 1);
    // The page edits the list inside `build`, so the entry does not come back on the next refill.
    EXPECT_EQ(*build.recentes(), QStringList{b});
    // "Abrir como Dicom FX" opens the selected entry as DICOM.
    l->item(0)->setSelected(true);
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().last(); });
    p->contextMenuRecentes(QPoint());
    // Type 3 in the two-argument abrirG is how the page asks for an entry to be opened as DICOM.
    EXPECT_EQ(janela.abertos, QStringList{"abrirG3:" + b});
}

// The item is made by hand because the share does not exist; only its tool tip matters, as that is
// where the page reads the path.
TEST_F(Pagina, ANetworkShareOpensWithTwoSlashesAfterTheColon) {
    auto* l = w<QListWidget>("lstRecentes");
    auto* item = new QListWidgetItem("x");
    item->setToolTip("//servidor/casos/X");
    l->addItem(item);
    l->setCurrentItem(item);
    p->abrirPastaImagens();
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_TRUE(desktop.last().toString().startsWith("file://servidor/")) << desktop.last().toString().toStdString();
}

/// The language box answered as the user does: the button of that object
/// name clicked (none: the box closed without a choice); then the exit code
/// the event loop ended with (99: it did not end).
int escolherIdioma(CInteracaoUsuarioRoteiro& roteiro, QPushButton* botaoIdioma, const char* escolha) {
    // Installed before the click, because the box opens and is answered while the click is still
    // being handled.
    roteiro.responderDialogo([escolha](QDialog* d) {
        EXPECT_EQ(d->findChildren<QPushButton*>().size(), 2);
        // A null `escolha` presses nothing, so the box returns as if it had been closed.
        if (auto* b = escolha ? d->findChild<QAbstractButton*>(QLatin1String(escolha)) : nullptr) b->click();
        return 0;
    });
    // The click is made inside an event loop, since an exit code can only be seen when a running
    // loop ends with it.
    return codigoDoLaco([botaoIdioma] { botaoIdioma->click(); }, 1000);
}

// Goes through the language box four times: Portuguese, English without a table, English with an
// incomplete table, and no choice. The saved code, the closing message and the end of the loop are
// checked together.
TEST_F(Pagina, TheLanguageSwitchWritesTheCodeMakesTheEnglishTableUsableAndEndsTheLoop) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // Points the settings file into the test's folder, so the language is written there and can be
    // read back.
    c->caminhoIni = raiz + QStringLiteral("/ozra.ini");
    const QString ingles = c->pastaDados + QStringLiteral("en-us.xml");
    const QString nome = QGuiApplication::applicationDisplayName();
    // Reads the file with a separate QSettings object, so the check shows what was written to disk
    // and not what the configuration holds in memory.
    const auto idiomaGravado = [&] {
        return QSettings(c->caminhoIni, QSettings::IniFormat).value(c->grupo + "/lang2").toString();
    };
    const auto ultimoAviso = [&] {
        return r.roteiro.mostradas.isEmpty() ? QString() : r.roteiro.mostradas.last().texto;
    };
    auto* botao = w<QCommandLinkButton>("btnEnglish");

    // Portuguese, while already Portuguese: written again, and the end.
    EXPECT_EQ(escolherIdioma(r.roteiro, botao, "pButtonPortugues"), 0);
    // The code becomes lower case, "pt-br", although SetUp wrote "pt-BR": the choice is stored
    // even when the language stays the same.
    EXPECT_EQ(c->idioma, "pt-br");
    EXPECT_EQ(idiomaGravado(), "pt-br");
    EXPECT_EQ(ultimoAviso(),
              "Reabra " + nome + QString::fromUtf8(" para aplicar a vers\xc3\xa3o em portugu\xc3\xaas!"));
    // Portuguese makes no English table, so the next step starts from a data folder without one.
    EXPECT_FALSE(QFileInfo::exists(ingles));

    // English without a table in the data folder: made from the built-in copy.
    EXPECT_EQ(escolherIdioma(r.roteiro, botao, "pButtonEnglish"), 0);
    EXPECT_EQ(idiomaGravado(), "en-us");
    EXPECT_EQ(ultimoAviso(), "Reopen " + nome + " to apply English version!");
    ASSERT_TRUE(QFileInfo::exists(ingles));
    // "nonono" is the default for a key that is not found. Any other result shows that the table
    // was not only copied but is loaded and in use.
    EXPECT_NE(traduzirChave(c->listaTraducao(), "ltr.excluir", "nonono", QString()), "nonono");

    // English with a table that lacks the key: replaced before the message.
    {
        // Overwrites the table with well-formed XML that lacks the key, so existence and correct
        // syntax are not enough for the page to keep it. The block closes the file before the page
        // reads it.
        QFile f(ingles);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "<?xml version=\"1.0\"?><ArrayOfTraducao><Traducao><controle>x</controle></Traducao></ArrayOfTraducao>");
    }
    c->idioma = QStringLiteral("pt-br");
    EXPECT_EQ(escolherIdioma(r.roteiro, botao, "pButtonEnglish"), 0);
    QFile lido(ingles);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(lido.readAll().contains("ltr.excluir"));
    EXPECT_EQ(ultimoAviso(), "Reopen " + nome + " to apply English version!");
    // One request with code 0 for each of the three choices so far; the box closed below must add
    // none.
    EXPECT_EQ(janela.encerramentos, QList<int>({0, 0, 0}));

    // A box closed without a choice changes nothing and ends nothing.
    c->idioma = QStringLiteral("pt-br");
    const int avisos = r.roteiro.mostradas.size();
    EXPECT_EQ(escolherIdioma(r.roteiro, botao, nullptr), 99);
    EXPECT_EQ(c->idioma, "pt-br");
    // Still the English code from the previous choice: the line above changed the language in
    // memory only, and closing the box wrote nothing.
    EXPECT_EQ(idiomaGravado(), "en-us");
    EXPECT_EQ(r.roteiro.mostradas.size(), avisos);
    EXPECT_EQ(janela.encerramentos.size(), 3);
    c->idioma = QStringLiteral("pt-BR");
}

/// The cloud tab's filters against the test server on 127.0.0.1.
struct Nuvem : Pagina {
    ServidorHttpTeste servidor;
    QString base;
    void SetUp() override {
        base = servidor.base();
        // Drops the last character of the server's address, so paths can be added with their own
        // leading slash.
        base.chop(1);
        // Written before the base SetUp, which builds the page; that SetUp does not blank these
        // two settings.
        configuracaoGlobal()->gravarValor("EnderecoNuvem", base, false);
        configuracaoGlobal()->gravarValor("ServidorImagens", base, false);
        Pagina::SetUp();
    }
    void TearDown() override {
        // The page goes first, then the addresses are blanked, so the next test cannot call a
        // server that no longer runs.
        Pagina::TearDown();
        configuracaoGlobal()->gravarValor("EnderecoNuvem", QString(), false);
        configuracaoGlobal()->gravarValor("ServidorImagens", QString(), false);
    }
    void entrar(const QString& app) {
        CLoginNuvem perfil("Config");
        perfil.app = app;
        perfil.usuario = "ana@clinica.br";
        perfil.senha = "s3nh@";
        // The profile is saved before the page is rebuilt, so the new page finds it. Tests
        // therefore choose the kind of server by calling this with another app name.
        perfil.salvar();
        criar();
    }
    QStringList itens(const char* combo) {
        auto* c = w<QComboBox>(combo);
        QStringList t;
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i) + "=" + c->itemData(i).toString();
        return t;
    }
    void abaNuvem() {
        auto* t = w<QTabWidget>("tabInicio");
        // Leaves the cloud tab first if it is current, so the second line really is a tab change
        // and the page's slot runs.
        t->setCurrentWidget(w<QWidget>("tabRec"));
        t->setCurrentWidget(w<QWidget>("tab_2"));
    }
};

// Runs one clinic, two clinics, an error status and broken JSON through a fresh page each time,
// and checks that the request is sent once per page whatever the answer.
TEST_F(Nuvem, TheClinicListIsAskedOnceAndBadRepliesLeaveOnlyTodos) {
    const QByteArray clinicas = "/api/v1/Clinica/PostListaAcesso";
    struct Caso {
        RespostaRoteiro resposta;
        QStringList itens;
        int atual;
    } casos[] = {
        {RespostaRoteiro::json(200, R"([{"Id": 12, "Nome": "Clinica <b>X</b>"}])"), {"Clinica <b>X</b>=12"}, 0},
        {RespostaRoteiro::json(200, R"([{"Id": 12, "Nome": "A"}, {"Id": 13, "Nome": "B"}])"),
         {"Todos=-1", "A=12", "B=13"},
         1},
        {RespostaRoteiro::json(500, R"({"Message": "falhou"})"), {"Todos=-1"}, -1},
        {RespostaRoteiro::json(200, R"({"Id": 12)"), {"Todos=-1"}, -1},
    };
    for (const Caso& caso : casos) {
        servidor.roteiro(clinicas, caso.resposta);
        entrar("ozracloud");
        // The server's record of requests grows over the cases, so each one compares with the
        // count it started from.
        const int antes = servidor.pedidos(clinicas).size();
        abaNuvem();
        ASSERT_EQ(servidor.pedidos(clinicas).size(), antes + 1);
        const QJsonObject corpo = QJsonDocument::fromJson(servidor.pedidos(clinicas).last().corpo).object();
        EXPECT_EQ(corpo.value("email").toString(), "ana@clinica.br");
        EXPECT_EQ(corpo.value("senha").toString(), "s3nh@");
        EXPECT_EQ(itens("cmbClinica"), caso.itens);
        EXPECT_EQ(w<QComboBox>("cmbClinica")->currentIndex(), caso.atual);
        EXPECT_FALSE(w<QComboBox>("cmbClinica")->isHidden());
        // A filled list sends nothing on the next tab change.
        abaNuvem();
        EXPECT_EQ(servidor.pedidos(clinicas).size(), antes + 1);
    }
}

// Unlike the clinic list, the process filter is loaded on each visit to the tab.
TEST_F(Nuvem, AClinicServerTabLoadsTheProcessFilterOnceEachTime) {
    const QByteArray processos = "/api/mobile/Processos/listaprocessos/0";
    servidor.roteiro(processos, RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
    // The app name is the server's own address.
    entrar(base);
    abaNuvem();
    EXPECT_EQ(p->enderecoServidor, base);
    abaNuvem();
    EXPECT_EQ(servidor.pedidos(processos).size(), 2);
    // After two loads the process stands there once, so a load replaces the entries instead of
    // adding to them.
    EXPECT_EQ(itens("cmbProcessos"), QStringList({"Todos=-1", "Laudo=5"}));
    EXPECT_EQ(itens("cmbSituacao"),
              QStringList({"Todos=-1", "Em Aberto=0", QString::fromUtf8("Concluídos=1"), "Em Andamento=2"}));
    // A failed download keeps the last list.
    servidor.roteiro(processos, RespostaRoteiro::json(500, "x"));
    abaNuvem();
    EXPECT_EQ(itens("cmbProcessos"), QStringList({"Todos=-1", "Laudo=5"}));
    // A failed load is silent: the old filter stays usable and the main window gets no warning.
    EXPECT_TRUE(janela.avisos.isEmpty());
}

/// The work orders the test cloud and clinic server list.
const QByteArray kListaProcessos = R"([
  {"IdClinica": 7, "SeqAtend": 42, "TipoUsuario": "M", "DataAtend": "2024-03-05T14:07:00",
   "Paciente": "Ana <b>Souza</b>", "Indicacao": "Dr. Rui", "Uid": "1.2.3", "Imagem": "<img src=x>"},
  {"IdClinica": 1e12, "SeqAtend": 43, "TipoUsuario": "F", "DataAtend": "ontem", "Paciente": "Beto"}])";

// The pointer to a member function selects what is read from the items, so the same loop serves
// for the text and the status tip.
QStringList textosLista(QListWidget* l, QString (QListWidgetItem::*campo)() const) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << (l->item(i)->*campo)();
    return t;
}

// Follows a cloud session from signing in to opening a local copy. The question on a double-click
// is answered No throughout, so the cases come from files the test writes.
TEST_F(Nuvem, SigningInToTheCloudListsItsWorkOrdersAndNoOpensTheLocalSeries) {
    servidor.roteiro("/api/v1/Clinica/PostListaAcesso", RespostaRoteiro::json(200, R"([{"Id": 7, "Nome": "Sede"}])"));
    const QByteArray lista = "/api/v1/Atendimento/PostListaProcesso";
    servidor.roteiro(lista, RespostaRoteiro::json(200, kListaProcessos));
    entrar("ozracloud");
    abaNuvem();
    w<QLineEdit>("txtNomePac")->setText("An");
    emit w<QPushButton>("btnLogin")->pressed();
    ASSERT_EQ(servidor.pedidos(lista).size(), 1);
    const QJsonObject corpo = QJsonDocument::fromJson(servidor.pedidos(lista).first().corpo).object();
    // The whole object is compared, so a missing or extra field fails. Clinic 7 is the only one
    // offered and thus chosen; process and type are -1, that is, unfiltered.
    EXPECT_EQ(corpo, QJsonObject({{"email", "ana@clinica.br"},
                                  {"senha", "s3nh@"},
                                  {"pagina", 0},
                                  {"clinica", 7},
                                  {"processo", -1},
                                  {"tipo", -1},
                                  {"nomePaciente", "An"}}));
    auto* web = w<QListWidget>("lstWeb");
    EXPECT_EQ(textosLista(web, &QListWidgetItem::text),
              QStringList({"Ana <b>Souza</b>\r\n42\r\nDr. Rui", "Beto\r\n43\r\n"}));
    // A number out of range reads as 0; a date that is not one, empty.
    EXPECT_EQ(textosLista(web, &QListWidgetItem::statusTip), QStringList({"42;1.2.3;7;05/03/2024", "43;;0;"}));
    // A tool tip would render markup, so the server's text is escaped there, while the item's own
    // text is drawn literally and keeps its tags.
    EXPECT_EQ(web->item(0)->toolTip(), "&lt;img src=x&gt;");
    EXPECT_FALSE(web->item(0)->icon().pixmap(32).isNull());
    EXPECT_FALSE(w<QPushButton>("btnConverter")->isHidden());
    // The two entries say "M" and then "F", so the last one read is what stands for the user.
    EXPECT_EQ(p->tipoUsuario, "F");

    // No download: the local copy. One series opens without a question.
    const QString caso = configuracaoGlobal()->caminhoDicom + "/7/000042";
    gravarCaso(caso + "/00/paciente.cef", "Ana");
    r.roteiro.responder(CInteracaoUsuario::Nao);
    web->setCurrentRow(0);
    emit w<QPushButton>("btnBaixarAbrir")->pressed();
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + caso + "/00/paciente.cef"});
    // "Save as..." opens the same way, then exports; without an entry, nothing.
    r.roteiro.responder(CInteracaoUsuario::Nao);
    emit w<QPushButton>("btnConverter")->pressed();
    EXPECT_EQ(janela.abertos.mid(1), QStringList({"abrirG:" + caso + "/00/paciente.cef", "salvarDicomMF"}));
    // Row -1 means no current entry. The count stays at the three calls made so far.
    web->setCurrentRow(-1);
    emit w<QPushButton>("btnConverter")->pressed();
    EXPECT_EQ(janela.abertos.size(), 3);
    // Two series: the box names each, and the one chosen opens.
    gravarCaso(caso + "/02/paciente.cef", "Ana");
    QStringList botoes;
    r.roteiro.responder(CInteracaoUsuario::Nao);
    r.roteiro.responderDialogo([&](QDialog* d) {
        // The buttons take their number from the folder's name, not its position: "00" and "02"
        // give Volume0 and Volume2.
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) botoes << b->objectName() + "=" + b->text();
        if (auto* b = d->findChild<QAbstractButton*>("Volume2")) b->click();
        return 0;
    });
    emit web->itemDoubleClicked(web->item(0));
    botoes.sort();
    EXPECT_EQ(botoes, QStringList({"Volume0=Volume 00", "Volume2=Volume 02"}));
    EXPECT_EQ(janela.abertos.last(), "abrirG:" + caso + "/02/paciente.cef");
    // Not on this computer: said, and nothing opens.
    const int abertos = janela.abertos.size();
    const int avisos = r.roteiro.mostradas.size();
    r.roteiro.responder(CInteracaoUsuario::Nao);
    emit web->itemDoubleClicked(web->item(1));
    EXPECT_EQ(janela.abertos.size(), abertos);
    // Two boxes are added: the download question answered No, then the message that the case is
    // not here.
    ASSERT_EQ(r.roteiro.mostradas.size(), avisos + 2);
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains(QString::fromUtf8("não está neste computador")));
}

// Saves a picture of the filled cloud tab in each language and checks on the pixels that the list
// was really drawn.
TEST_F(Nuvem, ScreenshotsOfTheListedWorkOrdersInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(pasta);
    servidor.roteiro("/api/v1/Clinica/PostListaAcesso", RespostaRoteiro::json(200, R"([{"Id": 7, "Nome": "Sede"}])"));
    servidor.roteiro("/api/v1/Atendimento/PostListaProcesso", RespostaRoteiro::json(200, kListaProcessos));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        // Signing in rebuilds the page, which is how it picks up the language set just above.
        entrar("ozracloud");
        abaNuvem();
        emit w<QPushButton>("btnLogin")->pressed();
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        p->show();
        QCoreApplication::processEvents();
        auto* web = w<QListWidget>("lstWeb");
        ASSERT_EQ(web->count(), 2);
        // The entries' light text and their icons are drawn in the list.
        const QImage lista = web->viewport()->grab().toImage();
        // Counts pixels lighter than 200 on the 0 to 255 scale. An empty dark list would have
        // almost none; more than 200 of them mean that text or icons are there.
        int claro = 0;
        for (int y = 0; y < lista.height(); ++y)
            for (int x = 0; x < lista.width(); ++x) claro += lista.pixelColor(x, y).lightness() > 200;
        EXPECT_GT(claro, 200) << idioma;
        EXPECT_TRUE(p->grab().save(
            pasta + QStringLiteral("/start-page-work-orders-%1.png").arg(QLatin1String(idioma).left(2))));
    }
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}

// Checks the clinic server's list request, then what No leads to in three states of the patient's
// folder: missing, one series, and two series.
TEST_F(Nuvem, AClinicServerListIsAPostWithTheCredentialsInItsBodyAndNoOpensTheCaseFolder) {
    const QString url = pedidoListaPorLoginIndicacao(base, "ana@clinica.br", "s3nh@", QString()).url;
    // The scripted answers are found by path, so the path is taken from the address the request
    // function builds, in its encoded form.
    const QByteArray caminho = QUrl(url).path(QUrl::FullyEncoded).toLatin1();
    servidor.roteiro(caminho, RespostaRoteiro::json(200, kListaProcessos));
    servidor.roteiro("/api/mobile/Processos/listaprocessos/0", RespostaRoteiro::json(200, "[]"));
    entrar(base);
    abaNuvem();
    emit w<QPushButton>("btnLogin")->pressed();
    ASSERT_EQ(servidor.pedidos(caminho).size(), 1);
    const PedidoHttp pedido = servidor.pedidos(caminho).first();
    EXPECT_EQ(pedido.metodo, "POST");
    // Searches for the password without its last character, which could be percent-encoded in an
    // address and so escape a search for the full text.
    EXPECT_FALSE(pedido.alvo.contains("s3nh"));
    EXPECT_TRUE(pedido.corpo.contains("s3nh@"));
    QFile hostcli(caminhoDados("hostcli.txt"));
    ASSERT_TRUE(hostcli.open(QIODevice::ReadOnly));
    // The server's answer is also kept byte for byte in the data folder.
    EXPECT_EQ(hostcli.readAll(), kListaProcessos);
    auto* web = w<QListWidget>("lstWeb");
    ASSERT_EQ(web->count(), 2);
    // Each thumbnail was asked of the server; none came, so the default.
    int miniaturas = 0;
    // The prefix ends in "atd=4", which matches the thumbnails of both orders, 42 and 43.
    for (const PedidoHttp& x : servidor.pedidos()) miniaturas += x.alvo.startsWith("/p/getfile.aspx?err=S&atd=4");
    EXPECT_EQ(miniaturas, 2);
    EXPECT_FALSE(web->item(0)->icon().isNull());

    // Missing folder: the question; No creates nothing.
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // Two answers are queued because two questions follow: whether to download and, as the folder
    // is missing, whether to create it.
    r.roteiro.responder(CInteracaoUsuario::Nao);
    r.roteiro.responder(CInteracaoUsuario::Nao);
    emit web->itemDoubleClicked(web->item(0));
    EXPECT_TRUE(janela.abertos.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(c->pastaDicomCodigo(42)));
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.startsWith(QString::fromUtf8("A pasta do paciente não")));
    // One series holding a volume opens it.
    const QString pasta = c->pastaDicomCodigo(42);
    QDir().mkpath(pasta + "/00");
    // An empty file is enough: the page goes by the volume's name, and the fake window does not
    // read it.
    QFile volume(pasta + "/00/volume.dquz");
    ASSERT_TRUE(volume.open(QIODevice::WriteOnly));
    volume.close();
    r.roteiro.responder(CInteracaoUsuario::Nao);
    emit web->itemDoubleClicked(web->item(0));
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + QDir(pasta).filePath("00/volume.dquz")});
    // Two series: the DICOM open starts in the first one's full path.
    QDir().mkpath(pasta + "/01");
    // A new page signs in again from the profile saved earlier and finds the folder now holding
    // two series.
    criar();
    abaNuvem();
    emit w<QPushButton>("btnLogin")->pressed();
    r.roteiro.responder(CInteracaoUsuario::Nao);
    emit w<QListWidget>("lstWeb")->itemDoubleClicked(w<QListWidget>("lstWeb")->item(0));
    EXPECT_EQ(janela.abertos.last(), "abrirPasta:actionAbrir_DICOM");
    // The folder is handed over through the global configuration, not as an argument. Both paths
    // are cleaned so that a trailing slash makes no difference.
    EXPECT_EQ(QDir::cleanPath(c->pastaDicom), QDir::cleanPath(pasta + "/00"));
}

// One page sends two kinds of list request: by hash while no process is chosen, and by login and
// process once the filter is set.
TEST_F(Nuvem, TheProcessFilterWinsOverTheHashPathAndTheHashTravelsOnlyInTheBody) {
    // The special app's servers are told by their address.
    configuracaoGlobal()->gravarValor("AppHash", "127.0.0.1", false);
    servidor.roteiro("/api/mobile/Processos/listaprocessos/0",
                     RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
    const QByteArray porHash =
        QUrl(pedidoListaInicioPorHash(base, "h4sh", QString()).url).path(QUrl::FullyEncoded).toLatin1();
    const QByteArray porProcesso =
        QUrl(pedidoListaPorLoginProcesso(base, "ana@clinica.br", "s3nh@", 5, 0, QString()).url)
            .path(QUrl::FullyEncoded)
            .toLatin1();
    servidor.roteiro(porHash, RespostaRoteiro::json(200, "[]"));
    servidor.roteiro(porProcesso, RespostaRoteiro::json(200, "[]"));
    entrar(base);
    abaNuvem();
    // Set on the page directly after the tab has loaded; with a hash present and no process
    // chosen, the list is asked for by hash.
    p->hashUsuario = "h4sh";
    emit w<QPushButton>("btnLogin")->pressed();
    ASSERT_EQ(servidor.pedidos(porHash).size(), 1);
    EXPECT_TRUE(servidor.pedidos(porHash).first().corpo.contains("h4sh"));
    EXPECT_FALSE(servidor.pedidos(porHash).first().alvo.contains("h4sh"));
    // Index 1 is "Laudo=5" here and "Em Aberto=0" in the next line, which are the 5 and 0 the
    // expected path was built with.
    w<QComboBox>("cmbProcessos")->setCurrentIndex(1);
    w<QComboBox>("cmbSituacao")->setCurrentIndex(1);
    emit w<QPushButton>("btnLogin")->pressed();
    // Still the one request from before, so the second press went by process although the hash is
    // still set.
    EXPECT_EQ(servidor.pedidos(porHash).size(), 1);
    ASSERT_EQ(servidor.pedidos(porProcesso).size(), 1);
    EXPECT_FALSE(servidor.pedidos(porProcesso).first().alvo.contains("s3nh"));
    // The fixture's TearDown does not blank this setting, so the test does it itself.
    configuracaoGlobal()->gravarValor("AppHash", QString(), false);
}

// With the external-system box cleared and a user of type "F", Yes would hand the download to a
// separate tool. The tool is not there, so the page must go on by itself.
TEST_F(Nuvem, AnExternalUserWithoutTheSyncToolFallsBackToThePagesOwnDownload) {
    servidor.roteiro(QUrl(pedidoListaPorLoginIndicacao(base, "ana@clinica.br", "s3nh@", QString()).url)
                         .path(QUrl::FullyEncoded)
                         .toLatin1(),
                     RespostaRoteiro::json(200, kListaProcessos));
    servidor.roteiro("/api/mobile/Processos/listaprocessos/0", RespostaRoteiro::json(200, "[]"));
    entrar(base);
    abaNuvem();
    emit w<QPushButton>("btnLogin")->pressed();
    ASSERT_EQ(p->tipoUsuario, "F");
    w<QCheckBox>("chkSistemaExterno")->setChecked(false);
    r.roteiro.responder(CInteracaoUsuario::Sim);
    auto* web = w<QListWidget>("lstWeb");
    // The second entry is order 43, the number that ends the path checked below.
    emit web->itemDoubleClicked(web->item(1));
    // No sync tool here: the page asked the server for the patient itself.
    EXPECT_EQ(servidor.pedidos("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/43").size(), 1);
}

// A reply with status 200 can still be an error text. It is shown with its tags as they are, and
// the list already on the page is kept.
TEST_F(Nuvem, AClinicServerAnswerHoldingErroIsShownAsTextAndStillListed) {
    const QString url = pedidoListaPorLoginIndicacao(base, "ana@clinica.br", "s3nh@", QString()).url;
    servidor.roteiro(QUrl(url).path(QUrl::FullyEncoded).toLatin1(),
                     RespostaRoteiro::texto(200, "Erro: <b>login</b> recusado"));
    servidor.roteiro("/api/mobile/Processos/listaprocessos/0", RespostaRoteiro::json(200, "[]"));
    entrar(base);
    abaNuvem();
    auto* web = w<QListWidget>("lstWeb");
    // An entry from before the request, there only to show that the failed answer does not clear
    // the list.
    web->addItem("anterior");
    emit w<QPushButton>("btnLogin")->pressed();
    ASSERT_FALSE(r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(r.roteiro.mostradas.last().texto, "Erro: <b>login</b> recusado");
    // Not a list: the entries stay.
    EXPECT_EQ(web->count(), 1);
}

/// A clinic server's patient downloaded: its record with the pictures, the
/// file listing and the case files the server answers by component.
struct DownloadServidor : Nuvem {
    QStringList componentes;             ///< the "cmp" of every file asked, in order
    QMap<QString, QByteArray> arquivos;  ///< what the server has, by component
    QByteArray listagem;
    // `imagens` is the text of a JSON array, pasted into the patient's record. "[]" gives a
    // patient without pictures.
    void preparar(const QByteArray& imagens) {
        const QByteArray registro = R"([{"SeqAtend": 42, "ImagensPaciente": )" + imagens + "}]";
        servidor.roteiro("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/42", RespostaRoteiro::json(200, registro));
        servidor.roteiroDinamico("/img", [](const PedidoHttp& r) {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            QByteArray jpg;
            QBuffer b(&jpg);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "JPG");
            // The link with f=C gets bytes that begin with the ZIP signature, and the others a
            // real 8 by 8 JPEG, so content and name agree for both kinds.
            return r.alvo.contains("f=C") ? RespostaRoteiro::texto(200, "PK\x03\x04 pacote")
                                          : RespostaRoteiro::texto(200, jpg);
        });
        servidor.roteiroDinamico(QUrl(pedidoListaArquivosServidorClinica(base, 42, "usr", QString()).url)
                                     .path(QUrl::FullyEncoded)
                                     .toLatin1(),
                                 [this](const PedidoHttp&) { return RespostaRoteiro::texto(200, listagem); });
        servidor.roteiroDinamico("/p/getfile.aspx", [this](const PedidoHttp& r) {
            const QString cmp =
                QUrlQuery(QUrl(QString::fromLatin1(r.alvo)).query()).queryItemValue("cmp", QUrl::FullyDecoded);
            // Noted before the lookup, so components the server does not have are counted too.
            componentes << cmp;
            // An unknown component gets a 404 with an HTML body, a page that must not end up on
            // disk as a case file.
            return arquivos.contains(cmp) ? RespostaRoteiro::texto(200, arquivos.value(cmp))
                                          : RespostaRoteiro::texto(404, "<html>getfile.aspx: not found</html>");
        });
        configuracaoGlobal()->gravarValor("UsuarioListaImagens", "usr", false);
        configuracaoGlobal()->caminhoImagens = raiz + "/imagens";
        entrar(base);
        // Called directly because these tests do not open the cloud tab, where the page otherwise
        // works out its server.
        parseServidorSO();
    }
    void parseServidorSO() { p->parseServidorSO(); }
    QString baixar() {
        QString n = QStringLiteral("42");
        p->baixarPaciente(&n);
        // value(0) gives an empty string when nothing was opened, where at(0) would be out of
        // range. The failing test compares with that.
        return janela.abertos.value(0);
    }
};

// Five pictures are listed and three accepted. One is refused for a name that climbs out of the
// folder, and one for a link to another host.
TEST_F(DownloadServidor, PicturesOnlyFromTheServerUnderPlainNamesAndTheTlPictureOpens) {
    preparar(("[{\"Complemento\": \"A.jpg\", \"Link\": \"" + base +
              "/img?f=A&dt=1\"},"
              "{\"Complemento\": \"Btl.jpg\", \"Link\": \"" +
              base +
              "/img?f=Btl\"},"
              "{\"Complemento\": \"C.zip\", \"Link\": \"" +
              base +
              "/img?f=C\"},"
              "{\"Complemento\": \"../x.jpg\", \"Link\": \"" +
              base +
              "/img?f=x\"},"
              "{\"Complemento\": \"D.jpg\", \"Link\": \"http://192.0.2.1/img?f=D\"}]")
                 .toUtf8());
    const QString pasta = configuracaoGlobal()->pastaImagensCodigo(42);
    // The second picture opens, not the first: the "tl" at the end of its name is what chooses it.
    EXPECT_EQ(baixar(), "abrirG:" + pasta + "Btl.jpg");
    EXPECT_EQ(janela.galeria, QStringList({pasta + "A.jpg", pasta + "Btl.jpg", pasta + "C.zip"}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pasta).path() + "/x.jpg"));
    // The refused name is not even requested, so the check comes before the download and not only
    // before the saving.
    for (const PedidoHttp& r : servidor.pedidos()) EXPECT_FALSE(r.alvo.contains("f=x")) << r.alvo.constData();
    // The time stamp is replaced, not added to.
    ASSERT_FALSE(servidor.pedidos("/img").isEmpty());
    // The first link already carries dt=1. Adding a new stamp without removing the old one would
    // give two.
    EXPECT_EQ(servidor.pedidos("/img").first().alvo.count("&dt="), 1);
    // Without a listed volume the volume is still asked for, by its suffix.
    EXPECT_EQ(componentes, QStringList{".dquz"});
}

// The archive is the only picture, so the page unpacks it and opens the result instead of an
// image.
TEST_F(DownloadServidor, OnlyAnArchiveIsUnpackedAndItsCaseFolderOpened) {
    preparar(("[{\"Complemento\": \"C.zip\", \"Link\": \"" + base + "/img?f=C\"}]").toUtf8());
    // The path comes back with backslashes and the file's name. The opening expected below has
    // forward slashes and stops at the folder.
    janela.casoDoPacote = raiz + "\\casos\\C\\paciente.cef";
    const QString pasta = configuracaoGlobal()->pastaImagensCodigo(42);
    baixar();
    EXPECT_EQ(janela.abertos, QStringList({"descompactaEzip:" + pasta + "C.zip", "abrirG:" + raiz + "/casos/C"}));
}

TEST_F(DownloadServidor, AListedVolumeFetchesTheCaseFilesDropsErrorPagesAndOpensTheCaseFolder) {
    listagem = R"(["x@clin_Volume.dquz", "x@clin_Paciente.cef"])";
    // Large enough to be taken as a volume; the next test sends 1500 bytes, which are refused.
    const QByteArray volume(3000, 'v');
    arquivos.insert("@clin_Volume.dquz", volume);
    arquivos.insert("@clin_Paciente.cef", QByteArray(584, 'c'));
    arquivos.insert(".cef", QByteArray(584, 'c'));
    configuracaoGlobal()->gravarValor("SenhaListaImagens", "p4ss@1234", false);
    preparar("[]");
    const QString caso = configuracaoGlobal()->pastaDicomCodigo(42) + "_Dicom_Imagens";
    EXPECT_EQ(baixar(), "abrirG:" + caso);
    // The listing is a POST with the image-list account in its body only.
    QList<PedidoHttp> listagens;
    for (const PedidoHttp& x : servidor.pedidos())
        if (x.alvo.startsWith("/api/mobile/imagens/")) listagens << x;
    ASSERT_EQ(listagens.size(), 1);
    EXPECT_EQ(listagens.first().metodo, "POST");
    EXPECT_TRUE(listagens.first().corpo.contains("usr") && listagens.first().corpo.contains("p4ss@1234"));
    EXPECT_FALSE(listagens.first().alvo.contains("p4ss"));
    configuracaoGlobal()->gravarValor("SenhaListaImagens", QString(), false);
    // The 42 names with the prefix, then the record files not yet there: the
    // volume and the case record came with the names and are a day fresh.
    ASSERT_EQ(componentes.size(), 42 + 4);
    EXPECT_EQ(componentes.first(), "@clin_Volume.dquz");
    EXPECT_EQ(componentes.at(41), "@clin_dcm01.zip");
    EXPECT_EQ(componentes.mid(42), QStringList({".plan", "pos.dat", "filtros.dat", "dicom.xml"}));
    // One volume file whatever the letter case; the error pages are gone.
    EXPECT_EQ(QDir(caso).entryList(QDir::Files, QDir::Name), QStringList({"Paciente.cef", "Volume.dquz"}));
}

// The answer has status 200 and the right name, so only its size, 1500 bytes, gives it away.
TEST_F(DownloadServidor, ASmallVolumeIsAnErrorAnswerNothingOpensAndTheUserIsTold) {
    listagem = R"(["Volume.dquz"])";
    arquivos.insert("Volume.dquz", QByteArray(1500, 'v'));
    preparar("[]");
    EXPECT_EQ(baixar(), QString());
    // Once the volume is refused the page stops, and the case record is not asked for.
    EXPECT_FALSE(componentes.contains(".cef"));
    ASSERT_FALSE(r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(r.roteiro.mostradas.last().texto, "Nao existem arquivos para visualizacao");
}

// Takes one cloud case from signing in to the saved record. The listing mixes two volumes, an
// ordinary file and two links that must be refused.
TEST_F(Nuvem, ADoubleClickedCloudCaseDownloadsTheChosenVolumeOnlyUnderTheStorageAndStampsTheOpenedCase) {
    const QString armazem = base + "/storage";
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", armazem, false);
    const QString uid = "1.2.3";
    const QString raizCaso = armazem + "/7/000042/" + uid;
    // The last link goes up three levels from storage/7/000042/1.2.3, which leads to
    // storage/sobe.txt, outside the case's folder. "a b.txt" has an encoded space in its link and
    // must be saved with a real one.
    const QJsonArray arquivos{
        QJsonObject{{"Name", "caso-0.dfx"}, {"Size", 3 * 1048576}, {"Link", raizCaso + "/dfx/caso-0.dfx"}},
        QJsonObject{{"Name", "caso-4.dfx"}, {"Size", 2048}, {"Link", raizCaso + "/dfx/caso-4.dfx"}},
        QJsonObject{{"Name", "a b.txt"}, {"Size", 4}, {"Link", raizCaso + "/a%20b.txt"}},
        QJsonObject{{"Name", "fora.txt"}, {"Size", 4}, {"Link", "http://192.0.2.1/storage/fora.txt"}},
        QJsonObject{{"Name", "sobe.txt"}, {"Size", 4}, {"Link", raizCaso + "/../../../sobe.txt"}}};
    servidor.roteiro("/api/v1/Storage/Lista/1.2.3",
                     RespostaRoteiro::json(200, QJsonDocument(QJsonObject{{"00", arquivos}}).toJson()));
    // Any request without a script succeeds and echoes its target. A file missing at the end was
    // therefore not asked for, rather than refused by the server.
    servidor.responderPadraoDinamico(
        [](const PedidoHttp& r) { return RespostaRoteiro::texto(200, "bytes of " + r.alvo); });
    entrar("ozracloud");
    JanelaPrincipalFalsa principal;
    janela.principal = &principal;
    QStringList rotulos;
    r.roteiro.responderDialogo([&](QDialog* d) {
        // The labels give the size in whole megabytes: 3 * 1048576 bytes show as 3 MB and 2048
        // bytes as 0 MB.
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) rotulos << b->objectName() + "=" + b->text();
        if (auto* b = d->findChild<QAbstractButton*>("Volume1")) b->click();
        return 0;
    });
    // Without this the fake window would only record the opening, and there would be no opened
    // case to receive the identifiers.
    janela.abrirPrincipal = true;
    // As the user does it: sign in, a double-click on the listed case, Yes.
    servidor.roteiro("/api/v1/Clinica/PostListaAcesso", RespostaRoteiro::json(200, R"([{"Id": 7, "Nome": "Sede"}])"));
    servidor.roteiro("/api/v1/Atendimento/PostListaProcesso", RespostaRoteiro::json(200, kListaProcessos));
    abaNuvem();
    emit w<QPushButton>("btnLogin")->pressed();
    auto* web = w<QListWidget>("lstWeb");
    ASSERT_EQ(web->count(), 2);
    r.roteiro.responder(CInteracaoUsuario::Sim);
    emit web->itemDoubleClicked(web->item(0));
    rotulos.sort();
    EXPECT_EQ(rotulos, QStringList({"Volume0=caso-0.dfx 3 MB", "Volume1=caso-4.dfx 0 MB"}));
    const QString caso = configuracaoGlobal()->caminhoDicom + "/7/000042";
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + caso + "/caso-4.dfx"});
    EXPECT_FALSE(QFileInfo::exists(caso + "/caso-0.dfx")) << "the volume not chosen is not fetched";
    EXPECT_TRUE(QFileInfo::exists(caso + "/a b.txt"));
    // Looks at the requests as well as the disk, so a file fetched and then thrown away would also
    // fail the test.
    for (const PedidoHttp& x : servidor.pedidos()) {
        EXPECT_FALSE(x.alvo.contains("sobe")) << x.alvo.constData();
        EXPECT_FALSE(x.alvo.contains("caso-0")) << x.alvo.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(configuracaoGlobal()->caminhoDicom + "/sobe.txt"));
    // The opened case carries the cloud's identifiers and is saved.
    EXPECT_EQ(principal.caso.seqAtend, 42);
    EXPECT_EQ(RegistroCaso::texto(principal.caso.idclinica), "7");
    EXPECT_EQ(RegistroCaso::texto(principal.caso.uuid), uid);
    EXPECT_EQ(RegistroCaso::texto(principal.caso.dataAtend), "05/03/2024");
    // One save after the identifiers are set, so they are stored in one step.
    EXPECT_EQ(principal.salvos, 1);
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// Five ways for the listing or the file to fail, one after another on the same page, and then a
// good download to show that no state was left behind.
TEST_F(Nuvem, BadStorageAnswersOpenNothingWriteNothingAndLeaveThePageUsable) {
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", base + "/storage", false);
    const QByteArray volume =
        QJsonDocument(QJsonObject{{"00", QJsonArray{QJsonObject{{"Name", "caso-0.dfx"},
                                                                {"Size", 10},
                                                                {"Link", base + "/storage/7/000042/9.9/caso-0.dfx"}}}}})
            .toJson();
    // Each row pairs a listing answer with a file answer. While the listing is at fault the file
    // answer is good, so the failure can only come from the listing; the last two rows turn this
    // round.
    const struct {
        const char* nome;
        RespostaRoteiro lista;
        RespostaRoteiro arquivo;
    } casos[] = {
        {"malformed", RespostaRoteiro::json(200, "{\"00\": [ {\"Name\": "), RespostaRoteiro::texto(200, "x")},
        {"a 500", RespostaRoteiro::json(500, "{\"Message\": \"falhou\"}"), RespostaRoteiro::texto(200, "x")},
        {"cut", RespostaRoteiro::cortar(volume.left(20), volume.size()), RespostaRoteiro::texto(200, "x")},
        {"redirected", RespostaRoteiro::redirecionar(302, "http://192.0.2.1/lista"), RespostaRoteiro::texto(200, "x")},
        {"file 500", RespostaRoteiro::json(200, volume), RespostaRoteiro::texto(500, "erro")},
        {"file cut", RespostaRoteiro::json(200, volume), RespostaRoteiro::cortar("abc", 4096)},
    };
    entrar("ozracloud");
    for (const auto& c : casos) {
        servidor.roteiro("/api/v1/Storage/Lista/9.9", c.lista);
        servidor.roteiro("/storage/7/000042/9.9/caso-0.dfx", c.arquivo);
        p->baixarPacienteCloud("9.9", 7, 42, QString());
        EXPECT_TRUE(janela.abertos.isEmpty()) << c.nome;
        // This includes the file cut short after three bytes: a partial download must not remain
        // under the volume's name, where a later opening would take it for the case.
        EXPECT_FALSE(QFileInfo::exists(configuracaoGlobal()->caminhoDicom + "/7/000042/caso-0.dfx")) << c.nome;
        // A null override cursor means the wait cursor was restored on the failing paths too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.nome;
    }
    // Still usable: a good answer then opens; without a date the case
    // keeps its own.
    servidor.roteiro("/api/v1/Storage/Lista/9.9", RespostaRoteiro::json(200, volume));
    servidor.roteiro("/storage/7/000042/9.9/caso-0.dfx", RespostaRoteiro::texto(200, "0123456789"));
    JanelaPrincipalFalsa principal;
    // The case has its own date and the call below passes none, so the date must survive while the
    // uid is still written.
    RegistroCaso::definirTexto(principal.caso.dataAtend, QStringLiteral("01/02/2020"));
    janela.principal = &principal;
    janela.abrirPrincipal = true;
    p->baixarPacienteCloud("9.9", 7, 42, QString());
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + configuracaoGlobal()->caminhoDicom + "/7/000042/caso-0.dfx"});
    EXPECT_EQ(RegistroCaso::texto(principal.caso.uuid), "9.9");
    EXPECT_EQ(RegistroCaso::texto(principal.caso.dataAtend), "01/02/2020");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// The list window is a top-level window of its own, so it stays open when the page that made it
// closes.
TEST_F(Pagina, TheWorkOrderButtonOpensTheListWindowAndClosesThePage) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    const int antes = fechamentos.n;
    emit w<QPushButton>("btnProcessos")->pressed();
    EXPECT_EQ(fechamentos.n, antes + 1);
    // A QPointer becomes null if the window is destroyed, so the check below cannot touch a
    // deleted one.
    QPointer<QWidget> lista;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("frmProcessos")) lista = t;
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->isVisible());
    // Deleted here because it does not go with the page and would otherwise still be among the
    // top-level windows in later tests.
    delete lista.data();
}

/// The patients scan over a DICOM folder built in code.
struct Pacientes : Pagina {
    void SetUp() override {
        // DICOM headers are read in a child process, so the path of its program must be known
        // before a scan starts.
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        Pagina::SetUp();
    }
    QStringList linhas(int coluna) {
        auto* g = w<QTableWidget>("grdPacientes");
        QStringList t;
        // "<nulo>" marks a cell without an item, which keeps it apart from a cell whose text is
        // empty.
        for (int i = 0; i < g->rowCount(); ++i) t << (g->item(i, coluna) ? g->item(i, coluna)->text() : "<nulo>");
        return t;
    }
};

// Builds three patients and two backup folders, then checks the grid column by column, the name
// filter and the double-click. Rows are compared in order, so the sorting is tested throughout.
TEST_F(Pacientes, TheScanSkipsBkSortsFiltersAndReadsDicomThroughTheGuard) {
    const QString d = configuracaoGlobal()->caminhoDicom + "/Clinica";
    gravarCaso(d + "/Zeca/paciente.cef", "Zeca XABCY", "Dr. Ana", "01/02/2023", 42);
    gravarCaso(d + "/Beto/paciente.cef", "", "", "");
    gravarCaso(d + "/bk/Escondido/paciente.cef", "Escondido");
    gravarCaso(d + "/BK/Antigo/paciente.cef", "Antigo");
    QDir().mkpath(d + "/Tomo");
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 1)
                    .campo(0x0010, 0x0010, "PN", "DICOM^PACIENTE")
                    .campo(0x0010, 0x0020, "LO", "77")
                    .campo(0x0008, 0x0090, "PN", "Dr. Jos\xe9")
                    .campo(0x0008, 0x0020, "DA", "20240506")
                    .gravar(d + "/Tomo/a.dcm"));
    w<QTabWidget>("tabInicio")->setCurrentWidget(w<QWidget>("tabPaciente"));
    auto* cmb = w<QComboBox>("cmbPasta");
    // The entry exists because showing the tab just filled the box; choosing it starts the scan.
    cmb->setCurrentIndex(cmb->findText("Clinica"));
    // "a.dcm" first, then the case files by folder; "bk" not walked, "BK" dropped.
    EXPECT_EQ(linhas(4), QStringList({d + "/Tomo", d + "/Beto", d + "/Zeca"}));
    // The case without a name shows its folder instead, which is also the text the filter below
    // matches for it.
    EXPECT_EQ(linhas(1), QStringList({"DICOM^PACIENTE", d + "/Beto", "Zeca XABCY"}));
    // The patient id of the header and the number of a case record share the first column; the
    // record without a number shows 0.
    EXPECT_EQ(linhas(0), QStringList({"77", "0", "42"}));
    EXPECT_EQ(linhas(2), QStringList({QString::fromUtf8("Dr. José"), "", "Dr. Ana"}));
    // The header's 20240506 comes out in the configured dd/MM/yyyy form, like the dates stored as
    // text in the case files.
    EXPECT_EQ(linhas(3), QStringList({"06/05/2024", "", "01/02/2023"}));
    EXPECT_EQ(w<QTableWidget>("grdPacientes")->item(2, 0)->statusTip(), d + "/Zeca");
    EXPECT_EQ(w<QTableWidget>("grdPacientes")->horizontalHeaderItem(3)->text(), "Data Atend");
    // The filter ignores case; an empty name is matched on its folder.
    w<QLineEdit>("txtNome")->setText("abc");
    emit w<QPushButton>("btnPesquisar")->pressed();
    EXPECT_EQ(linhas(1), QStringList{"Zeca XABCY"});
    w<QLineEdit>("txtNome")->setText("beto");
    emit w<QPushButton>("btnPesquisar")->pressed();
    EXPECT_EQ(linhas(1), QStringList{d + "/Beto"});
    // A double-click opens the row's folder and closes the page.
    auto* g = w<QTableWidget>("grdPacientes");
    // Column 2 is the referral, so the opening depends on the row and not on the cell that was
    // hit.
    emit g->doubleClicked(g->model()->index(0, 2));
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + d + "/Beto"});
}

// Puts malformed files in front of the scan. They may give poor rows but must not stop it, so the
// number of rows is as important as their content.
TEST_F(Pacientes, HostileAndUnreadableDicomFilesGiveAnEmptyRowAndTheListGoesOn) {
    const QString d = configuracaoGlobal()->caminhoDicom + "/Clinica";
    const QString nocivos = pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    const QStringList arquivos = QDir(nocivos).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(arquivos.isEmpty());
    int i = 0;
    for (const QString& a : arquivos) {
        // One folder for each file, "Nocivo0", "Nocivo1" and so on, because a folder gives one
        // row.
        const QString pasta = d + QStringLiteral("/Nocivo%1").arg(i++);
        QDir().mkpath(pasta);
        ASSERT_TRUE(QFile::copy(QDir(nocivos).filePath(a), pasta + "/x.dcm"));
    }
    // Only the four letters of the DICOM prefix, without the 128-byte preamble that comes before
    // them in a real file.
    gravarArquivo(d + "/Cortado/y.dcm", QByteArray("DICM", 4));
    gravarCaso(d + "/Zeca/paciente.cef", "Zeca");
    auto* cmb = w<QComboBox>("cmbPasta");
    // The folders were made after the page, so the box is filled again before the entry is looked
    // up.
    p->listarPastas();
    cmb->setCurrentIndex(cmb->findText("Clinica"));
    const QStringList nomes = linhas(1);
    // One row for each malformed file, plus the truncated one and the healthy case.
    ASSERT_EQ(nomes.size(), arquivos.size() + 2);
    // "paciente.cef" sorts before the DICOM files' names.
    EXPECT_EQ(nomes.first(), "Zeca");
    for (int k = 1; k < nomes.size(); ++k) EXPECT_EQ(nomes[k], linhas(4)[k]) << "the folder stands as the name";
}

// Draws the recents page in both languages and saves the pictures. The same card must be visible
// in each, and the English captions are checked at the end.
TEST_F(Pagina, ScreenshotsInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(pasta);
    const QString caso = raiz + "/casos/Ana";
    gravarCaso(caso + "/paciente.cef", "Ana Souza", "Dr. Rui", "06/05/2024");
    // Saved as PNG, so the colour comes back exactly and the pixels can be compared for equality.
    gravarImagem(caso + "/inicio.png", QColor(200, 180, 120), 200);
    *build.recentes() << caso;
    for (const char* idioma : {"pt-BR", "en-US"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        // The captions are set when the page is built, so a language change needs a new one; the
        // recents are then given to it again.
        criar();
        p->setRecentes(&build);
        // Shown, so the style sheets are applied as on the screen (the
        // offscreen platform says it cannot pass size hints on).
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        p->show();
        QCoreApplication::processEvents();
        const QImage img = p->grab().toImage();
        ASSERT_EQ(img.size(), QSize(1006, 633));
        // The recent card's preview is drawn.
        int cartao = 0;
        // Samples every second pixel in both directions, so 100 hits stand for about 400 pixels of
        // the preview.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) cartao += img.pixelColor(x, y) == QColor(200, 180, 120);
        EXPECT_GT(cartao, 100) << idioma;
        EXPECT_TRUE(img.save(pasta + QStringLiteral("/start-page-%1.png").arg(QLatin1String(idioma).left(2))));
    }
    // The loop ended with English, so the page still there must carry the English texts.
    EXPECT_EQ(p->findChild<QPushButton*>("btnFechar")->text(), "Close");
    EXPECT_EQ(p->findChild<QGroupBox*>("groupBox")->title(), "Import Data : ");
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}

// Reads a header straight into a Paciente, without the page: first a readable file, then one that
// is not DICOM.
TEST(PacienteDicom, TheRecordFromAHeaderAndAnUnreadableFileLeavesItUnchanged) {
    // There is no fixture here, so the application object and the path of the reading program are
    // set up by the test itself.
    aplicacao();
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    const QString pasta = QDir(pastaPessoal()).filePath("paciente-dicom");
    QDir().mkpath(pasta);
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.9", 1)
                    .campo(0x0010, 0x0010, "PN", "SILVA^ANA")
                    .campo(0x0010, 0x0020, "LO", "ABC")
                    .campo(0x0010, 0x0030, "DA", "19800102")
                    .campo(0x0010, 0x0040, "CS", "F")
                    .campo(0x0008, 0x0090, "PN", "")
                    .campo(0x0010, 0x4000, "LT", "Indicado por Rui")
                    .gravar(pasta + "/a.dcm"));
    Paciente p;
    ASSERT_TRUE(lerPacienteDicom(pasta + "/a.dcm", &p));
    // The id in the file is "ABC". The record holds a number, so the text becomes 0 and the
    // reading as a whole still succeeds.
    EXPECT_EQ(p.id, 0) << "an id that is no number";
    EXPECT_EQ(p.textoNome(), "SILVA^ANA");
    EXPECT_EQ(p.sexo, 'F');
    EXPECT_EQ(Paciente::paraData(p.dataNasc), QDate(1980, 1, 2));
    // The referring physician, (0008,0090), is present but empty, so the text comes from the
    // comments in (0010,4000).
    EXPECT_EQ(p.textoIndicacao(), "Indicado por Rui");
    gravarArquivo(pasta + "/ruim.dcm", "not a DICOM file at all");
    Paciente q;
    // Values set beforehand, so a reader that cleared or partly filled the record before failing
    // would be noticed.
    q.id = 5;
    q.definirNome("Mantido");
    EXPECT_FALSE(lerPacienteDicom(pasta + "/ruim.dcm", &q));
    EXPECT_EQ(q.id, 5);
    EXPECT_EQ(q.textoNome(), "Mantido");
}

}  // namespace

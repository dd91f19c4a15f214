// The legacy start page on trees built in code, with a fake main window
// recording what it is asked to open: the tab settings and their canonical
// places, the list the context menu acts on, the recent cases (names,
// previews, what a double-click opens), the course copy, the removal, the
// patients scan ("bk"/"BK", sort, name filter, DICOM headers through the
// guard's child, hostile files), the case cards' order, and the contract of
// object names and slot signatures the other pages rely on.
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/ListasPontos.h"
#include "mainwindow/IJanelaInicio.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "stores/Paciente.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "workstation/PacienteDicom.h"
#include "workstation/ui/CfrmInicio.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdlib>
#include <memory>

using namespace ozra::teste;

namespace {

struct JanelaFalsa : IJanelaInicio {
    QStringList abertos;  ///< "abrirG:<path>", "abrirG3:<path>", "abrirPasta:<ch>", "abrirPastaBln:<ch>"
    QStringList avisos;   ///< the warnings' keys
    QWidget* fechar = nullptr;
    void abrirG(QString arq) override { abertos << QStringLiteral("abrirG:") + arq; }
    void abrirG(QString arq, int tp) override { abertos << QStringLiteral("abrirG%1:").arg(tp) + arq; }
    void abrirPasta(QString ch) override { abertos << QStringLiteral("abrirPasta:") + ch; }
    void abrirPastaBln(QString ch, QWidget* f) override {
        abertos << QStringLiteral("abrirPastaBln:") + ch;
        fechar = f;
    }
    void showMessage(QString, QString chave, QString) override { avisos << chave; }
    void mensagemTrayIcon(QString, QString, QString chave) override { avisos << chave; }
    void abrirOzraCloud(bool) override { avisos << QStringLiteral("abrirOzraCloud"); }
};

/// A case file whose patient is `nome` (and referral `indicacao`).
void gravarCaso(const QString& arquivo, const QString& nome, const QString& indicacao = QString(),
                const char* data = "", int seq = 0) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    RegistroCaso c;
    c.setNome(nome);
    RegistroCaso::definirTexto(c.indicacao, indicacao);
    RegistroCaso::definirTexto(c.dataAtend, QString::fromLatin1(data));
    c.seqAtend = seq;
    ListasPontos listas;
    ASSERT_TRUE(salvarCaso(arquivo, listas, c));
}

void gravarImagem(const QString& arquivo, QColor cor, int lado = 16) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(arquivo));
}

/// The colour in the middle of the item's icon, within what JPEG keeps of
/// a flat colour.
::testing::AssertionResult corIcone(const QListWidgetItem* item, QColor esperada) {
    const QImage img = item->icon().pixmap(16, 16).toImage();
    if (img.isNull()) return ::testing::AssertionFailure() << "no icon";
    const QColor c = img.pixelColor(8, 8);
    if (std::abs(c.red() - esperada.red()) + std::abs(c.green() - esperada.green()) +
            std::abs(c.blue() - esperada.blue()) <=
        12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << c.name().toStdString();
}

struct Pagina : ::testing::Test {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaFalsa janela;
    CBuildPST build;
    QString raiz;
    std::unique_ptr<CfrmInicio> p;
    QList<QUrl> desktop;
    AbridorDesktop anterior;

    void SetUp() override {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QStringLiteral("pt-BR");
        c->tabelaTraducao = nullptr;
        c->formatoData = QStringLiteral("dd/MM/yyyy");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("inicio/%1").arg(QLatin1String(info->name())));
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        c->pastaDados = raiz + QStringLiteral("/dados/");
        c->caminhoDicom = raiz + QStringLiteral("/DICOM");
        c->pastaBase = raiz + QStringLiteral("/base");
        QDir().mkpath(c->caminhoDicom);
        gravarImagem(caminhoDados(QStringLiteral("img/ffr.jpg")), QColor(0, 0, 255));
        gravarImagem(caminhoDados(QStringLiteral("img/MF.jpg")), QColor(0, 255, 0));
        for (const char* k : {"Inicio/Recentes", "Inicio/Exemplos", "Inicio/Cursos", "Inicio/OzraCloud", "Inicio/Pacs",
                              "Inicio/AbrirPastaDicom", "abrirAvancado"})
            c->gravarValor(QLatin1String(k), QString(), false);
        build.recentes()->clear();
        anterior = instalarAbridorDesktop([this](const QUrl& u) {
            desktop << u;
            return true;
        });
        criar();
    }
    void TearDown() override {
        p.reset();
        instalarAbridorDesktop(anterior);
    }
    /// How many times the page was closed (the offscreen platform shows no
    /// window, so closing is counted rather than seen).
    struct ContaFechar : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::Close;
            return false;
        }
    } fechamentos;
    void criar() {
        p.reset();
        p = std::make_unique<CfrmInicio>();
        p->janela = &janela;
        p->installEventFilter(&fechamentos);
    }
    template <class T>
    T* w(const char* nome) {
        T* o = p->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(o, nullptr) << nome;
        return o;
    }
    QStringList abas() {
        auto* t = w<QTabWidget>("tabInicio");
        QStringList nomes;
        for (int i = 0; i < t->count(); ++i) nomes << t->widget(i)->objectName() + QLatin1Char('=') + t->tabText(i);
        return nomes;
    }
};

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
    EXPECT_TRUE(QObject::connect(&emprestado, SIGNAL(clicked()), p.get(), SLOT(btnPesquisarClick())));
    // The construction's state.
    EXPECT_EQ(w<QTabWidget>("tabInicio")->currentWidget()->objectName(), QStringLiteral("tabRec"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstRecentes"));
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

TEST_F(Pagina, TheTabSettingsHideAndBringBackEachPageAtItsPlace) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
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
        for (const char* k : {"Inicio/Recentes", "Inicio/Exemplos", "Inicio/Cursos", "Inicio/OzraCloud", "Inicio/Pacs"})
            c->gravarValor(QLatin1String(k), QString(), false);
        for (const auto& [k, v] : caso.valores) c->gravarValor(QLatin1String(k), QLatin1String(v), false);
        p->aplicarAbasVisiveis();
        QStringList nomes;
        for (const QString& a : abas()) nomes << a.section(QLatin1Char('='), 0, 0);
        EXPECT_EQ(nomes, caso.abas);
    }
    EXPECT_TRUE(abas().contains("tabExemplos=Exemplos"));
    EXPECT_TRUE(abas().contains("tabCursos=Cursos"));

    // The DICOM folder button, its captions and the options box go together.
    auto* grupo = w<QGroupBox>("groupBox");
    const int comPasta = grupo->height();
    EXPECT_EQ(comPasta, w<QCheckBox>("chkAvancado")->geometry().bottom() + 15);
    for (const char* v : {"n", "No"}) {
        c->gravarValor("Inicio/AbrirPastaDicom", QLatin1String(v), false);
        p->aplicarAbasVisiveis();
        EXPECT_FALSE(w<QPushButton>("btnNovo2")->isHidden()) << v;
    }
    c->gravarValor("Inicio/AbrirPastaDicom", "N", false);
    p->aplicarAbasVisiveis();
    for (const char* n : {"btnNovo2", "label_10", "label_11", "chkAvancado"})
        EXPECT_TRUE(p->findChild<QWidget*>(QLatin1String(n))->isHidden()) << n;
    EXPECT_EQ(grupo->height(), w<QPushButton>("btnNovo1")->geometry().bottom() + 15);
    EXPECT_LT(grupo->height(), comPasta);
}

TEST_F(Pagina, ATabChangeSetsTheListTheMenuActsOnAndTheCloudTabAsksNothing) {
    auto* t = w<QTabWidget>("tabInicio");
    t->setCurrentWidget(w<QWidget>("tabExemplos"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstExemplos"));
    t->setCurrentWidget(w<QWidget>("tabCursos"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstCursos"));
    t->setCurrentWidget(w<QWidget>("tabRec"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstRecentes"));
    t->setCurrentWidget(w<QWidget>("tab_2"));
    EXPECT_EQ(p->listaAtual, w<QListWidget>("lstRecentes"));
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    // Showing the patients tab twice leaves one copy of each folder entry.
    QDir().mkpath(configuracaoGlobal()->caminhoDicom + "/Clinica");
    t->setCurrentWidget(w<QWidget>("tabPaciente"));
    t->setCurrentWidget(w<QWidget>("tabRec"));
    t->setCurrentWidget(w<QWidget>("tabPaciente"));
    auto* cmb = w<QComboBox>("cmbPasta");
    QStringList itens;
    for (int i = 0; i < cmb->count(); ++i) itens << cmb->itemText(i);
    EXPECT_EQ(itens, QStringList({"/", "d:/dicom/", "Ozra Cloud", "c:/dicom/", "Clinica"}));
    EXPECT_EQ(cmb->currentIndex(), 1);
}

TEST_F(Pagina, RecentCasesShowTheirNamesAndPreviews) {
    const QString jpgPasta = raiz + "/fotos";
    const QString jpg = jpgPasta + "/foto.jpg";
    gravarImagem(jpg, QColor(255, 0, 0));
    gravarCaso(jpgPasta + "/paciente.cef", "Nao deve aparecer");
    const QString dois = raiz + "/casos/Dois";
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
    EXPECT_EQ(l->item(0)->text(), jpg.left(49) + "\r\n\r\n");
    EXPECT_TRUE(corIcone(l->item(0), QColor(255, 0, 0)));
    EXPECT_EQ(l->item(1)->text(), QString::fromUtf8("Ana <b>Lima</b>\r\n06/05/2024\r\nDr. José"));
    EXPECT_EQ(l->item(1)->toolTip(), dois);
    EXPECT_EQ(l->item(1)->statusTip(), dois);
    EXPECT_TRUE(corIcone(l->item(1), QColor(255, 255, 0)));
    EXPECT_EQ(l->item(2)->text(), semCaso + "\r\n\r\n");
    EXPECT_TRUE(corIcone(l->item(2), QColor(0, 0, 255)));
    EXPECT_TRUE(corIcone(l->item(3), QColor(0, 255, 0)));
    EXPECT_EQ(l->item(0)->foreground().color(), QColor(Qt::white));
    // Refilled whole on each call.
    build.recentes()->removeFirst();
    p->setRecentes(&build);
    EXPECT_EQ(l->count(), 3);
}

TEST_F(Pagina, ADoubleClickOpensThePathOrItsVolumeOrWarns) {
    const QString existe = raiz + "/casos/Um";
    QDir().mkpath(existe);
    const QString soVolume = raiz + "/casos/Movido";
    gravarArquivo(soVolume + "_imagens/volume.raw", "x");
    const QString nada = raiz + "/casos/Sumiu";
    *build.recentes() << existe << soVolume << nada;
    p->setRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    emit l->itemDoubleClicked(l->item(0));
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + existe});
    EXPECT_EQ(fechamentos.n, 1);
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

TEST_F(Pagina, TheOpenButtonsAndTheOptionsBox) {
    w<QCheckBox>("chkAvancado")->setChecked(true);
    emit w<QPushButton>("btnNovo1")->pressed();
    EXPECT_EQ(janela.abertos, QStringList{"abrirPasta:actionAbrir_DICOM_single_file"});
    EXPECT_TRUE(configuracaoGlobal()->valor("abrirAvancado").isEmpty());
    emit w<QPushButton>("btnNovo2")->pressed();
    EXPECT_EQ(janela.abertos.last(), "abrirPastaBln:actionAbrir_DICOM");
    EXPECT_EQ(janela.fechar, p.get());
    EXPECT_EQ(configuracaoGlobal()->valor("abrirAvancado"), "S");
}

TEST_F(Pagina, TheCourseExerciseIsCopiedOnceAndCardsSortTheirNumbers) {
    const QString cursos = caminhoDados("cursos");
    for (const char* n : {"Caso 10", "Caso 2", "Aula 3a", "Aula 2a", "Aula 1b"})
        gravarCaso(cursos + "/Implantes/" + QLatin1String(n) + "/paciente.cef", QLatin1String(n));
    const QString curso = cursos + "/Implantes/Caso 2";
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
    QListWidgetItem* item = l->item(3);
    EXPECT_EQ(item->toolTip(), curso);
    EXPECT_TRUE(corIcone(item, QColor(0, 0, 255)));
    emit l->itemDoubleClicked(item);
    EXPECT_EQ(lerArquivo(curso + "/Volume.dquz"), "exercicio");
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + curso});
    gravarArquivo(curso + "/Volume.dquz", "trabalho do aluno");
    emit l->itemDoubleClicked(item);
    EXPECT_EQ(lerArquivo(curso + "/Volume.dquz"), "trabalho do aluno");
    // The recents' double-click does not copy.
    gravarArquivo(curso + "/Volume.dquz", "");
    QFile::remove(curso + "/Volume.dquz");
    p->selecionaRecente(item);
    EXPECT_FALSE(QFileInfo::exists(curso + "/Volume.dquz"));
}

TEST_F(Pagina, TheContextMenuRemovesOnlyRecentsAndOpensTheImagesFolder) {
    const QString a = raiz + "/casos/A", b = raiz + "/casos/B";
    QDir().mkpath(a);
    QDir().mkpath(a + "_imagens");
    QDir().mkpath(b);
    *build.recentes() << a << b;
    p->setRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    QStringList textos;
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
    EXPECT_FALSE(textos.contains("Remover"));
    w<QTabWidget>("tabInicio")->setCurrentWidget(w<QWidget>("tabRec"));
    // "Abrir Pasta de imagens" on the first: its images folder.
    l->setCurrentRow(0);
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(1); });
    p->contextMenuRecentes(QPoint());
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_EQ(desktop.last(), QUrl::fromLocalFile(a + "_imagens")) << desktop.last().toString().toStdString();
    // "Remover" on the first takes it from the list and from the store.
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(2); });
    p->contextMenuRecentes(QPoint());
    EXPECT_EQ(l->count(), 1);
    EXPECT_EQ(*build.recentes(), QStringList{b});
    // "Abrir como Dicom FX" opens the selected entry as DICOM.
    l->item(0)->setSelected(true);
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().last(); });
    p->contextMenuRecentes(QPoint());
    EXPECT_EQ(janela.abertos, QStringList{"abrirG3:" + b});
}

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

/// The cloud tab's filters against the test server on 127.0.0.1.
struct Nuvem : Pagina {
    ServidorHttpTeste servidor;
    QString base;
    void SetUp() override {
        base = servidor.base();
        base.chop(1);
        configuracaoGlobal()->gravarValor("EnderecoNuvem", base, false);
        configuracaoGlobal()->gravarValor("ServidorImagens", base, false);
        Pagina::SetUp();
    }
    void TearDown() override {
        Pagina::TearDown();
        configuracaoGlobal()->gravarValor("EnderecoNuvem", QString(), false);
        configuracaoGlobal()->gravarValor("ServidorImagens", QString(), false);
    }
    void entrar(const QString& app) {
        CLoginNuvem perfil("Config");
        perfil.app = app;
        perfil.usuario = "ana@clinica.br";
        perfil.senha = "s3nh@";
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
        t->setCurrentWidget(w<QWidget>("tabRec"));
        t->setCurrentWidget(w<QWidget>("tab_2"));
    }
};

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

TEST_F(Nuvem, AClinicServerTabLoadsTheProcessFilterOnceEachTime) {
    const QByteArray processos = "/api/mobile/Processos/listaprocessos/0";
    servidor.roteiro(processos, RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
    // The app name is the server's own address.
    entrar(base);
    abaNuvem();
    EXPECT_EQ(p->enderecoServidor, base);
    abaNuvem();
    EXPECT_EQ(servidor.pedidos(processos).size(), 2);
    EXPECT_EQ(itens("cmbProcessos"), QStringList({"Todos=-1", "Laudo=5"}));
    EXPECT_EQ(itens("cmbSituacao"),
              QStringList({"Todos=-1", "Em Aberto=0", QString::fromUtf8("Concluídos=1"), "Em Andamento=2"}));
    // A failed download keeps the last list.
    servidor.roteiro(processos, RespostaRoteiro::json(500, "x"));
    abaNuvem();
    EXPECT_EQ(itens("cmbProcessos"), QStringList({"Todos=-1", "Laudo=5"}));
    EXPECT_TRUE(janela.avisos.isEmpty());
}

/// The patients scan over a DICOM folder built in code.
struct Pacientes : Pagina {
    void SetUp() override {
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        Pagina::SetUp();
    }
    QStringList linhas(int coluna) {
        auto* g = w<QTableWidget>("grdPacientes");
        QStringList t;
        for (int i = 0; i < g->rowCount(); ++i) t << (g->item(i, coluna) ? g->item(i, coluna)->text() : "<nulo>");
        return t;
    }
};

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
    cmb->setCurrentIndex(cmb->findText("Clinica"));
    // "a.dcm" first, then the case files by folder; "bk" not walked, "BK" dropped.
    EXPECT_EQ(linhas(4), QStringList({d + "/Tomo", d + "/Beto", d + "/Zeca"}));
    EXPECT_EQ(linhas(1), QStringList({"DICOM^PACIENTE", d + "/Beto", "Zeca XABCY"}));
    EXPECT_EQ(linhas(0), QStringList({"77", "0", "42"}));
    EXPECT_EQ(linhas(2), QStringList({QString::fromUtf8("Dr. José"), "", "Dr. Ana"}));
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
    emit g->doubleClicked(g->model()->index(0, 2));
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + d + "/Beto"});
}

TEST_F(Pacientes, HostileAndUnreadableDicomFilesGiveAnEmptyRowAndTheListGoesOn) {
    const QString d = configuracaoGlobal()->caminhoDicom + "/Clinica";
    const QString nocivos = pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    const QStringList arquivos = QDir(nocivos).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(arquivos.isEmpty());
    int i = 0;
    for (const QString& a : arquivos) {
        const QString pasta = d + QStringLiteral("/Nocivo%1").arg(i++);
        QDir().mkpath(pasta);
        ASSERT_TRUE(QFile::copy(QDir(nocivos).filePath(a), pasta + "/x.dcm"));
    }
    gravarArquivo(d + "/Cortado/y.dcm", QByteArray("DICM", 4));
    gravarCaso(d + "/Zeca/paciente.cef", "Zeca");
    auto* cmb = w<QComboBox>("cmbPasta");
    p->listarPastas();
    cmb->setCurrentIndex(cmb->findText("Clinica"));
    const QStringList nomes = linhas(1);
    ASSERT_EQ(nomes.size(), arquivos.size() + 2);
    // "paciente.cef" sorts before the DICOM files' names.
    EXPECT_EQ(nomes.first(), "Zeca");
    for (int k = 1; k < nomes.size(); ++k) EXPECT_EQ(nomes[k], linhas(4)[k]) << "the folder stands as the name";
}

TEST_F(Pagina, ScreenshotsInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(pasta);
    const QString caso = raiz + "/casos/Ana";
    gravarCaso(caso + "/paciente.cef", "Ana Souza", "Dr. Rui", "06/05/2024");
    gravarImagem(caso + "/inicio.png", QColor(200, 180, 120), 200);
    *build.recentes() << caso;
    for (const char* idioma : {"pt-BR", "en-US"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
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
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) cartao += img.pixelColor(x, y) == QColor(200, 180, 120);
        EXPECT_GT(cartao, 100) << idioma;
        EXPECT_TRUE(img.save(pasta + QStringLiteral("/start-page-%1.png").arg(QLatin1String(idioma).left(2))));
    }
    EXPECT_EQ(p->findChild<QPushButton*>("btnFechar")->text(), "Close");
    EXPECT_EQ(p->findChild<QGroupBox*>("groupBox")->title(), "Import Data : ");
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}

TEST(PacienteDicom, TheRecordFromAHeaderAndAnUnreadableFileLeavesItUnchanged) {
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
    EXPECT_EQ(p.id, 0) << "an id that is no number";
    EXPECT_EQ(p.textoNome(), "SILVA^ANA");
    EXPECT_EQ(p.sexo, 'F');
    EXPECT_EQ(Paciente::paraData(p.dataNasc), QDate(1980, 1, 2));
    EXPECT_EQ(p.textoIndicacao(), "Indicado por Rui");
    gravarArquivo(pasta + "/ruim.dcm", "not a DICOM file at all");
    Paciente q;
    q.id = 5;
    q.definirNome("Mantido");
    EXPECT_FALSE(lerPacienteDicom(pasta + "/ruim.dcm", &q));
    EXPECT_EQ(q.id, 5);
    EXPECT_EQ(q.textoNome(), "Mantido");
}

}  // namespace

// The PACS query and retrieve against a real PACS: Debian's Orthanc, started
// by each test as its own process on 127.0.0.1 from a configuration the test
// writes (storage in its temporary folder, HTTP off, every caller refused but
// the test's own calling and storing AE titles at 127.0.0.1), seeded with
// GDCM-written series (one in explicit VR, the others rewritten in implicit
// VR by dcmtk's dcmconv) by dcmtk's storescu. The functions alone, then the
// start page's query button and a double-click on a listed patient, and the
// welcome page's PACS tab, whose "Ok", double-click and "Baixar" do the same.
#include "JanelaInicioFalsa.h"
#include "app/CConfiguracaoGlobal.h"
#include "platform/CGuardaDicom.h"
#include "platform/NomesSeguros.h"
#include "support/AbaBoasVindas.h"
#include "support/AmbienteTeste.h"
#include "support/OrthancTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/dicom/FabricaDicom.h"
#include "workstation/PacsDicom.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/CfrmWorkstationBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <iostream>
#include <memory>

using namespace ozra::teste;

namespace {

TEST_F(Orthanc, TheQueryListsTheMatchingPatientsWithTheirIdsAndAnEmptyNameListsAll) {
    QString erro;
    const auto smith = buscar(QStringLiteral("SMITH*"), &erro);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    QStringList s = pares(smith);
    s.sort();
    EXPECT_EQ(s, (QStringList{QStringLiteral("SMITH^ANNA=P002"), QStringLiteral("SMITH^JOHN=P001")}));
    QStringList todos = pares(buscar(QString()));
    todos.sort();
    EXPECT_EQ(todos, (QStringList{QStringLiteral("JONES^BOBY=P003"), QStringLiteral("SMITH^ANNA=P002"),
                                  QStringLiteral("SMITH^JOHN=P001")}));
    // No match is no error.
    EXPECT_TRUE(buscar(QStringLiteral("NOBODY*"), &erro).isEmpty());
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
}

TEST_F(Orthanc, AStrangerAeTitleADeadPeerAndABadPortListNothingAndSayWhy) {
    struct Caso {
        const char* nome;
        QString host;
        int porta;
        QString ae;
    };
    const quint16 morta = portaLivre();
    for (const Caso& c : {Caso{"stranger AE", QStringLiteral("127.0.0.1"), porta, QStringLiteral("ESTRANHO")},
                          Caso{"dead peer", QStringLiteral("127.0.0.1"), morta, kAeNosso},
                          Caso{"port 0", QStringLiteral("127.0.0.1"), 0, kAeNosso},
                          Caso{"port above 65535", QStringLiteral("127.0.0.1"), 70000, kAeNosso}}) {
        QString erro;
        EXPECT_TRUE(consultarPacs(QStringLiteral("*"), c.host, c.porta, c.ae, kAePacs, &erro).isEmpty()) << c.nome;
        EXPECT_FALSE(erro.isEmpty()) << c.nome;
    }
}

TEST_F(Orthanc, TheRetrieveBringsThePatientsFilesNamedByUsAndByNameAloneNothing) {
    const QString base = dir.filePath(QStringLiteral("base/DICOM/"));
    const ResultadoMovimentoPacs r = moverEstudoPacs(QStringLiteral("SMITH^JOHN"), QStringLiteral("127.0.0.1"), porta,
                                                     kAeNosso, kAePacs, portaScp, base, QStringLiteral("P001"));
    EXPECT_EQ(r.pasta, base + QStringLiteral("SMITH^JOHNDICOM"));
    EXPECT_EQ(r.recebidos, 3) << r.erro.toStdString();
    EXPECT_EQ(r.recusados, 0);
    QStringList nomes = QDir(r.pasta).entryList(QDir::Files);
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("IM000001.dcm"), QStringLiteral("IM000002.dcm"),
                                  QStringLiteral("IM000003.dcm")}));
    // Nothing but the study folder is left beside it (the private folder goes).
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("SMITH^JOHNDICOM")});
    // The series the PACS holds in explicit VR comes so, byte for byte.
    for (int i = 1; i <= 3; ++i) {
        const QString seed = dir.filePath(QStringLiteral("semente/1_%1.dcm").arg(i));
        const QString recebido = QDir(r.pasta).filePath(nomes.value(i - 1));
        EXPECT_EQ(sintaxeArquivoDicom(recebido), QByteArray("1.2.840.10008.1.2.1")) << recebido.toStdString();
        const QByteArray esperado = dataSetArquivoDicom(seed);
        ASSERT_FALSE(esperado.isEmpty());
        const QByteArray chegou = dataSetArquivoDicom(recebido);
        EXPECT_TRUE(std::find_if(nomes.begin(), nomes.end(),
                                 [&](const QString& n) {
                                     return dataSetArquivoDicom(QDir(r.pasta).filePath(n)) == esperado;
                                 }) != nomes.end())
            << "slice " << i << " differs from what was stored (" << chegou.size() << " against " << esperado.size()
            << " bytes)";
    }
    // A second retrieve keeps the first files and adds under new names.
    const ResultadoMovimentoPacs r2 = moverEstudoPacs(QStringLiteral("SMITH^ANNA"), QStringLiteral("127.0.0.1"), porta,
                                                      kAeNosso, kAePacs, portaScp, base, QStringLiteral("P002"));
    EXPECT_EQ(r2.recebidos, 2) << r2.erro.toStdString();
    EXPECT_TRUE(r2.erro.isEmpty()) << r2.erro.toStdString();
    int implicitos = 0;
    for (const QString& n : QDir(r2.pasta).entryList(QDir::Files))
        implicitos += sintaxeArquivoDicom(QDir(r2.pasta).filePath(n)) == "1.2.840.10008.1.2";
    EXPECT_EQ(implicitos, 2);
}

// A move the PACS refuses ends on its answer, not on the child's time
// limit, and the error names what the PACS said.
TEST_F(Orthanc, ARefusedMoveEndsOnThePacsAnswerAndNamesIt) {
    const QString base = dir.filePath(QStringLiteral("base/DICOM/"));
    const struct {
        const char* caso;
        QString nome, id, ae;
        const char* palavra;
    } casos[] = {
        // Orthanc refuses a patient-level move without the Patient ID.
        {"no patient id", QStringLiteral("JONES^BOBY"), QString(), kAeNosso, "status 0x"},
        {"unknown patient id", QStringLiteral("JONES^BOBY"), QStringLiteral("P999"), kAeNosso, "status 0x"},
        // A caller Orthanc does not know: it rejects the association.
        {"stranger caller", QStringLiteral("SMITH^JOHN"), QStringLiteral("P001"), QStringLiteral("ESTRANHO"),
         "reason 3: calling AE title not recognized"},
    };
    for (const auto& c : casos) {
        const ResultadoMovimentoPacs r =
            moverEstudoPacs(c.nome, QStringLiteral("127.0.0.1"), porta, c.ae, kAePacs, portaScp, base, c.id);
        EXPECT_EQ(r.recebidos, 0) << c.caso;
        EXPECT_TRUE(r.erro.contains(QLatin1String(c.palavra))) << c.caso << ": " << r.erro.toStdString();
        EXPECT_FALSE(r.erro.contains(QLatin1String("did not answer"))) << c.caso;
    }
}

struct OrthancMoverLivre : Orthanc {
    OrthancMoverLivre() { moverLivre = true; }
};

TEST_F(OrthancMoverLivre, AMoveToAnUnknownDestinationIsToldWithItsStatusAndBringsNothing) {
    const QString base = dir.filePath(QStringLiteral("base/DICOM/"));
    const ResultadoMovimentoPacs r =
        moverEstudoPacs(QStringLiteral("SMITH^JOHN"), QStringLiteral("127.0.0.1"), porta, QStringLiteral("ESTRANHO"),
                        kAePacs, portaScp, base, QStringLiteral("P001"));
    EXPECT_EQ(r.recebidos, 0);
    // Orthanc answers a move to a destination it does not know with
    // "unable to process".
    EXPECT_TRUE(r.erro.contains(QLatin1String("the PACS refused the retrieve: status 0xc000 (unable to process)")))
        << r.erro.toStdString();
    EXPECT_TRUE(QDir(r.pasta).entryList(QDir::Files).isEmpty());
    // The same PACS still sends to a known destination.
    const ResultadoMovimentoPacs bom = moverEstudoPacs(QStringLiteral("SMITH^JOHN"), QStringLiteral("127.0.0.1"), porta,
                                                       kAeNosso, kAePacs, portaScp, base, QStringLiteral("P001"));
    EXPECT_EQ(bom.recebidos, 3) << bom.erro.toStdString();
}

TEST_F(Orthanc, AnInstanceUidThatClimbsOutOfTheFolderWritesNothingOutside) {
    const QString a = dir.filePath(QStringLiteral("nocivo.dcm"));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.78", 1)
                    .campo(0x0008, 0x0018, "UI", "../../../../fora")
                    .campo(0x0010, 0x0010, "PN", "EVIL^ONE")
                    .campo(0x0010, 0x0020, "LO", "P666")
                    .campo(0x0020, 0x000D, "UI", "1.2.826.0.1.3680043.2.1125.78.0")
                    .gravar(a));
    ASSERT_TRUE(executarFerramenta(QStringLiteral("dcmconv"), {QStringLiteral("+ti"), a, a + QStringLiteral(".i")}));
    if (!executarFerramenta(kStorescu, {QStringLiteral("-aet"), kAeGuarda, QStringLiteral("-aec"), kAePacs,
                                        QStringLiteral("127.0.0.1"), QString::number(porta), a + QStringLiteral(".i")}))
        GTEST_SKIP() << "Orthanc refused to store the instance";
    const QString base = dir.filePath(QStringLiteral("a/b/c/d/DICOM/"));
    const ResultadoMovimentoPacs r = moverEstudoPacs(QStringLiteral("EVIL^ONE"), QStringLiteral("127.0.0.1"), porta,
                                                     kAeNosso, kAePacs, portaScp, base, QStringLiteral("P666"));
    EXPECT_EQ(r.recebidos, 1) << r.erro.toStdString();
    EXPECT_EQ(QDir(r.pasta).entryList(QDir::Files), QStringList{QStringLiteral("IM000001.dcm")});
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(QFileInfo(it.next()).fileName().startsWith(QStringLiteral("fora"))) << it.filePath().toStdString();
}

TEST(TextoValorPacs, TheListedTextIsTheRawValueOrLoadedAndItsCount) {
    const struct {
        QByteArray valor;
        const char* texto;
    } casos[] = {
        {QByteArray("SMITH^JOHN "), "SMITH^JOHN "},
        {QByteArray("SMITH^JOHN\0", 11), "SMITH^JOHN"},
        {QByteArray(" A  "), " A  "},
        {QByteArray(), ""},
        {QByteArray(255, 'x'), nullptr},
        {QByteArray(300, 'x'), "Loaded:300"},
        {QByteArray("AB\x01"
                    "CD",
                    5),
         "Loaded:5"},
        {QByteArray("AB\nCD"), "Loaded:5"},
        {QByteArray("AB\x7f"), "Loaded:3"},
        {QByteArray("A\0B", 3), "Loaded:3"},
    };
    for (const auto& c : casos) {
        const QString esperado = c.texto ? QString::fromLatin1(c.texto) : QString::fromLatin1(c.valor);
        EXPECT_EQ(textoValorPacs(c.valor), esperado) << c.valor.toHex().toStdString();
    }
}

TEST(PastaEstudoPacs, ANameWithSeparatorsOrDotsStaysOneFolder) {
    for (const char* nome : {"A/B", "..", "../../x", "a\\b", "SMITH^JOHN", ""}) {
        const QString p = pastaEstudoPacs(QStringLiteral("/base/DICOM/"), QString::fromLatin1(nome));
        ASSERT_TRUE(p.startsWith(QStringLiteral("/base/DICOM/"))) << nome;
        EXPECT_TRUE(ozra::plataforma::ehNomeArquivoSeguro(p.mid(12))) << nome << " gave " << p.toStdString();
        EXPECT_TRUE(p.endsWith(QStringLiteral("DICOM"))) << nome;
    }
    EXPECT_EQ(pastaEstudoPacs(QStringLiteral("/b/"), QStringLiteral("SMITH^JOHN")),
              QStringLiteral("/b/SMITH^JOHNDICOM"));
}

struct ContaFechar : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        n += e->type() == QEvent::Close;
        return false;
    }
};

struct PaginaPacs : Orthanc {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaInicioFalsa janela;
    ContaFechar fechamentos;
    std::unique_ptr<CfrmInicio> p;
    QString baseAnterior;

    void SetUp() override {
        Orthanc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        baseAnterior = configuracaoGlobal()->pastaBase;
        configuracaoGlobal()->pastaBase = dir.filePath(QStringLiteral("base"));
        p = std::make_unique<CfrmInicio>();
        p->janela = &janela;
        p->installEventFilter(&fechamentos);
        texto("txtServidorPacs", QStringLiteral("127.0.0.1"));
        texto("txtPortaPacs", QString::number(porta));
        texto("txtAETitle", kAeNosso);
        texto("txtCallAPP", kAePacs);
        texto("txtPortaSCP", QString::number(portaScp));
    }
    void TearDown() override {
        p.reset();
        if (!baseAnterior.isNull()) configuracaoGlobal()->pastaBase = baseAnterior;
        Orthanc::TearDown();
    }
    void texto(const char* nome, const QString& t) {
        auto* e = p->findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        e->setText(t);
    }
    QListWidget* lista() { return p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs")); }
    void consultar(const QString& nome) {
        texto("txtNomePacPacs", nome);
        auto* b = p->findChild<QPushButton*>(QStringLiteral("btnQuery"));
        ASSERT_NE(b, nullptr);
        emit b->pressed();
    }
    QListWidgetItem* item(const QString& nome) {
        const auto achados = lista()->findItems(nome, Qt::MatchExactly);
        return achados.isEmpty() ? nullptr : achados.first();
    }
};

TEST_F(PaginaPacs, TheQueryButtonListsAndADoubleClickRetrievesAndOpensTheFolder) {
    consultar(QStringLiteral("SMITH*"));
    ASSERT_EQ(lista()->count(), 2);
    QListWidgetItem* john = item(QStringLiteral("SMITH^JOHN"));
    ASSERT_NE(john, nullptr);
    emit lista()->itemDoubleClicked(john);
    const QString pasta = dir.filePath(QStringLiteral("base/DICOM/SMITH^JOHNDICOM"));
    EXPECT_EQ(janela.abertos, QStringList{pasta});
    EXPECT_EQ(fechamentos.n, 1);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
}

TEST_F(PaginaPacs, ARetrieveThatBringsNothingTellsTheUserAndLeavesThePageOpen) {
    consultar(QStringLiteral("JONES*"));
    ASSERT_EQ(lista()->count(), 1);
    // The peer goes away between the query and the double-click.
    orthanc.kill();
    orthanc.waitForFinished(-1);
    emit lista()->itemDoubleClicked(lista()->item(0));
    EXPECT_TRUE(janela.abertos.isEmpty());
    EXPECT_EQ(fechamentos.n, 0);
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(r.roteiro.mostradas.first().texto.contains(QStringLiteral("JONES^BOBY")));
}

struct PaginaPacsMoverLivre : PaginaPacs {
    PaginaPacsMoverLivre() { moverLivre = true; }
};

TEST_F(PaginaPacsMoverLivre, ADoubleClickWhoseMoveThePacsRefusesTellsItsStatusAndLeavesThePageOpen) {
    consultar(QStringLiteral("SMITH*"));
    ASSERT_EQ(lista()->count(), 2);
    // The receiving AE title the PACS does not know as a destination.
    texto("txtAETitle", QStringLiteral("ESTRANHO"));
    emit lista()->itemDoubleClicked(item(QStringLiteral("SMITH^JOHN")));
    EXPECT_TRUE(janela.abertos.isEmpty());
    EXPECT_EQ(fechamentos.n, 0);
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    const QString aviso = r.roteiro.mostradas.first().texto;
    EXPECT_TRUE(aviso.contains(QStringLiteral("SMITH^JOHN"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("status 0xc000"))) << aviso.toStdString();
}

TEST_F(PaginaPacs, AQueryOfADeadPeerOrALetterPortTellsTheUserAndEmptiesTheList) {
    consultar(QStringLiteral("SMITH*"));
    ASSERT_EQ(lista()->count(), 2);
    texto("txtPortaPacs", QStringLiteral("abc"));
    consultar(QStringLiteral("SMITH*"));
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_EQ(r.roteiro.mostradas.size(), 1);
    texto("txtPortaPacs", QString::number(portaLivre()));
    consultar(QStringLiteral("SMITH*"));
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_EQ(r.roteiro.mostradas.size(), 2);
}

// The welcome page's PACS tab over its hidden back end, clicked as the user does.
struct AbaPacsBoasVindas : Orthanc {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaInicioFalsa janela;
    std::unique_ptr<CfrmWelcomeWorkstation> p;
    QString baseAnterior;

    void SetUp() override {
        Orthanc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        baseAnterior = configuracaoGlobal()->pastaBase;
        configuracaoGlobal()->pastaBase = dir.filePath(QStringLiteral("base"));
        p = std::make_unique<CfrmWelcomeWorkstation>();
        p->janela = &janela;
        p->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(5);
        texto("txtServidorPacs", QStringLiteral("127.0.0.1"));
        texto("txtPortaPacs", QString::number(porta));
        texto("txtAETitle", kAeNosso);
        texto("txtCallAPP", kAePacs);
        texto("txtPortaSCP", QString::number(portaScp));
    }
    void TearDown() override {
        p.reset();
        if (!baseAnterior.isNull()) configuracaoGlobal()->pastaBase = baseAnterior;
        Orthanc::TearDown();
    }
    void texto(const char* nome, const QString& t) {
        auto* e = p->findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        e->setText(t);
    }
    QListWidget* lista() { return p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs")); }
    void clicar(const char* nome) {
        auto* b = p->findChild<QPushButton*>(QLatin1String(nome));
        ASSERT_NE(b, nullptr) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QListWidgetItem* item(const QString& nome) {
        const auto achados = lista()->findItems(nome, Qt::MatchExactly);
        return achados.isEmpty() ? nullptr : achados.first();
    }
};

TEST_F(AbaPacsBoasVindas, OkListsThePatientsAndADoubleClickAndBaixarBothRetrieveAndOpen) {
    texto("txtNomePacPacs", QStringLiteral("SMITH*"));
    clicar("btnConsultarPacs");
    ASSERT_EQ(lista()->count(), 2);
    // "Baixar" with no patient chosen: told so, nothing asked.
    clicar("btnBaixarPacsBoasVindas");
    EXPECT_TRUE(janela.abertos.isEmpty());
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    // A double-click on one, "Baixar" on the other.
    QListWidgetItem* john = item(QStringLiteral("SMITH^JOHN"));
    ASSERT_NE(john, nullptr);
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, lista()->visualItemRect(john).center());
    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, lista()->visualItemRect(john).center());
    const QString pastaJohn = dir.filePath(QStringLiteral("base/DICOM/SMITH^JOHNDICOM"));
    EXPECT_EQ(janela.abertos, QStringList{pastaJohn});
    EXPECT_EQ(QDir(pastaJohn).entryList(QDir::Files).size(), 3);
    QListWidgetItem* anna = item(QStringLiteral("SMITH^ANNA"));
    ASSERT_NE(anna, nullptr);
    lista()->setCurrentItem(anna);
    clicar("btnBaixarPacsBoasVindas");
    const QString pastaAnna = dir.filePath(QStringLiteral("base/DICOM/SMITH^ANNADICOM"));
    EXPECT_EQ(janela.abertos, (QStringList{pastaJohn, pastaAnna}));
    EXPECT_EQ(QDir(pastaAnna).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(r.roteiro.mostradas.size(), 1);
}

// The PACS page the welcome page opens over the main window, clicked as the
// user does: the query, a stranger AE title, "Baixar" and a double-click,
// and an unreachable port.
struct PaginaPacsWorkstation : Orthanc {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaInicioFalsa janela;
    QWidget principal;
    std::unique_ptr<CfrmWelcomeWorkstation> boasVindas;
    QPointer<CfrmPacsWorkstation> p;
    QString baseAnterior;

    void SetUp() override {
        Orthanc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        baseAnterior = configuracaoGlobal()->pastaBase;
        configuracaoGlobal()->pastaBase = dir.filePath(QStringLiteral("base"));
        abrir();
    }
    void abrir() {
        boasVindas = std::make_unique<CfrmWelcomeWorkstation>(&principal);
        boasVindas->janela = &janela;
        // The PACS tab's "Abrir em janela", as the user opens the page.
        ASSERT_TRUE(clicarNaAbaBoasVindas(boasVindas.get(), 5, "btnJanelaPacs"));
        EXPECT_FALSE(boasVindas->isVisible());
        p = principal.findChild<CfrmPacsWorkstation*>();
        ASSERT_FALSE(p.isNull());
        texto("txtServidorPacs", QStringLiteral("127.0.0.1"));
        texto("txtPortaPacs", QString::number(porta));
        texto("txtAETitle", kAeNosso);
        texto("txtCallAPP", kAePacs);
        texto("txtPortaSCP", QString::number(portaScp));
    }
    void TearDown() override {
        delete p.data();
        boasVindas.reset();
        if (!baseAnterior.isNull()) configuracaoGlobal()->pastaBase = baseAnterior;
        Orthanc::TearDown();
    }
    void texto(const char* nome, const QString& t) {
        auto* e = p->findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        e->setText(t);
    }
    QListWidget* lista() { return p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs")); }
    QStringList listados() {
        QStringList t;
        for (int i = 0; i < lista()->count(); ++i) t << lista()->item(i)->text();
        return t;
    }
    void clicar(const char* nome) {
        auto* b = p->findChild<QPushButton*>(QLatin1String(nome));
        ASSERT_NE(b, nullptr) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void processar() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PaginaPacsWorkstation, OkListsInThePacsOrderAStrangerAeListsNothingAndBaixarRetrievesAndOpens) {
    // The order the PACS answers in, as the functions alone see it.
    QStringList ordem;
    for (const PacientePacs& x : buscar(QStringLiteral("SMITH*"))) ordem << x.nome;
    ASSERT_EQ(ordem.size(), 2);
    texto("txtNomePacPacs", QStringLiteral("SMITH*"));
    clicar("btnOkPacs");
    EXPECT_EQ(listados(), ordem);
    texto("txtNomePacPacs", QString());
    clicar("btnOkPacs");
    EXPECT_EQ(lista()->count(), 3);
    EXPECT_TRUE(p->findChild<QListWidget*>(QStringLiteral("lvwStudies"))->count() == 0);
    // A calling AE title the PACS does not know: nothing listed, told why.
    texto("txtAETitle", QStringLiteral("ESTRANHO"));
    clicar("btnOkPacs");
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_EQ(r.roteiro.mostradas.size(), 1);
    texto("txtAETitle", kAeNosso);
    texto("txtNomePacPacs", QStringLiteral("SMITH*"));
    clicar("btnOkPacs");
    // "Baixar" with no patient chosen: told so, nothing retrieved.
    clicar("btnBaixarPacsPagina");
    EXPECT_EQ(r.roteiro.mostradas.size(), 2);
    EXPECT_TRUE(janela.abertos.isEmpty());
    const auto john = lista()->findItems(QStringLiteral("SMITH^JOHN"), Qt::MatchExactly);
    ASSERT_EQ(john.size(), 1);
    lista()->setCurrentItem(john.first());
    clicar("btnBaixarPacsPagina");
    const QString pasta = dir.filePath(QStringLiteral("base/DICOM/SMITH^JOHNDICOM"));
    EXPECT_EQ(janela.abertos, QStringList{pasta});
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 3);
    // The back end closed itself after the retrieve: so does the page.
    processar();
    EXPECT_TRUE(p.isNull());
}

TEST_F(PaginaPacsWorkstation, ADoubleClickRetrievesAndAnUnreachablePortIsToldAndOpensNothing) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    texto("txtNomePacPacs", QStringLiteral("JONES*"));
    clicar("btnOkPacs");
    ASSERT_EQ(lista()->count(), 1);
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(capturas);
    EXPECT_TRUE(p->grab().save(capturas + QStringLiteral("/pagina-pacs-pt.png")));
    // The PACS's port stops answering between the query and the retrieve.
    texto("txtPortaPacs", QString::number(portaLivre()));
    QListWidgetItem* jones = lista()->item(0);
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, lista()->visualItemRect(jones).center());
    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, lista()->visualItemRect(jones).center());
    EXPECT_TRUE(janela.abertos.isEmpty());
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(r.roteiro.mostradas.first().texto.contains(QStringLiteral("JONES^BOBY")));
    processar();
    ASSERT_FALSE(p.isNull());
    texto("txtPortaPacs", QString::number(porta));
    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, lista()->visualItemRect(lista()->item(0)).center());
    const QString pasta = dir.filePath(QStringLiteral("base/DICOM/JONES^BOBYDICOM"));
    EXPECT_EQ(janela.abertos, QStringList{pasta});
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 1);
    processar();
    EXPECT_TRUE(p.isNull());
}

// The PACS page in English, opened from the welcome page's PACS tab, with
// the test PACS's answer listed.
TEST_F(PaginaPacsWorkstation, ScreenshotOfThePacsPageInEnglish) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    // The language given back however the test ends.
    struct Idioma {
        QString anterior = configuracaoGlobal()->idioma;
        ~Idioma() { configuracaoGlobal()->idioma = anterior; }
    } idioma;
    delete p.data();
    boasVindas.reset();
    configuracaoGlobal()->idioma = QStringLiteral("en");
    abrir();
    ASSERT_FALSE(p.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    texto("txtNomePacPacs", QStringLiteral("JONES*"));
    clicar("btnOkPacs");
    ASSERT_EQ(lista()->count(), 1);
    EXPECT_EQ(lista()->item(0)->text(), QStringLiteral("JONES^BOBY"));
    EXPECT_EQ(p->findChild<QPushButton*>(QStringLiteral("btnBaixarPacsPagina"))->text(), "Download");
    auto* rodape = p->findChild<QFrame*>(QStringLiteral("footerFrame"));
    ASSERT_NE(rodape, nullptr);
    QStringList textos;
    for (QPushButton* b : rodape->findChildren<QPushButton*>()) textos << b->text();
    EXPECT_EQ(textos, QStringList{"Close"});
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(capturas);
    EXPECT_TRUE(p->grab().save(capturas + QStringLiteral("/pagina-pacs-en.png")));
}

}  // namespace

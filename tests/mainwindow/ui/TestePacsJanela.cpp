// End to end against the test's Orthanc: the PACS tab of the window's welcome
// page opens the PACS page over the window, "Ok" queries the PACS, and the patient chosen
// and retrieved with "Baixar" opens in the viewer. The tab itself as a new
// user walks it: the query and the retrieve run while the window answers,
// the page closes over the opened study (a retrieve that brings nothing
// keeps it open with its message), Cancel ends a retrieve from a PACS that
// says nothing, and what was typed into the tab is there at the next start.
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AbaBoasVindas.h"
#include "support/OrthancTeste.h"
#include "support/RoteiroInstalado.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/CfrmWorkstationBase.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <vtkImageData.h>

#include <array>

using namespace ozra::teste;

namespace {

const QString kCapturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/caminho-conectado");

struct PacsJanela : Orthanc {
    RoteiroInstalado r;
    // The frameless pages and the progress dialog over them, under xcb.
    AvisoEsperado avisoDicas{QStringLiteral("propagateSizeHints")};
    QString baseAnterior;
    QString idiomaAnterior;
    void SetUp() override {
        aplicacao();
        Orthanc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->carregarIni();
        baseAnterior = c->pastaBase;
        idiomaAnterior = c->idioma;
        c->pastaBase = dir.filePath(QStringLiteral("base"));
        QDir().mkpath(kCapturas);
    }
    void TearDown() override {
        if (!idiomaAnterior.isNull()) configuracaoGlobal()->idioma = idiomaAnterior;
        if (!baseAnterior.isNull()) configuracaoGlobal()->pastaBase = baseAnterior;
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
        Orthanc::TearDown();
    }
};

TEST_F(PacsJanela, TheWelcomePagesPacsPageQueriesThePacsAndTheRetrievedPatientOpensInTheViewer) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = QStringLiteral("pt-BR");
    c->pastaBase = dir.filePath(QStringLiteral("base"));
    QUZ3dView j;
    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmWelcomeWorkstation> boasVindas = paginaBoasVindasAberta();
    ASSERT_TRUE(boasVindas);
    // The PACS tab, then its "Abrir em janela".
    ASSERT_TRUE(clicarNaAbaBoasVindas(boasVindas, 5, "btnJanelaPacs"));
    EXPECT_FALSE(boasVindas->isVisible());
    QPointer<CfrmPacsWorkstation> p = j.findChild<CfrmPacsWorkstation*>();
    ASSERT_FALSE(p.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    const std::pair<const char*, QString> campos[] = {{"txtServidorPacs", QStringLiteral("127.0.0.1")},
                                                      {"txtPortaPacs", QString::number(porta)},
                                                      {"txtAETitle", kAeNosso},
                                                      {"txtCallAPP", kAePacs},
                                                      {"txtPortaSCP", QString::number(portaScp)},
                                                      {"txtNomePacPacs", QStringLiteral("SMITH*")}};
    for (const auto& [nome, texto] : campos) {
        auto* e = p->findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        e->setText(texto);
    }
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnOkPacs")), Qt::LeftButton);
    auto* lista = p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"));
    ASSERT_EQ(lista->count(), 2);
    const auto john = lista->findItems(QStringLiteral("SMITH^JOHN"), Qt::MatchExactly);
    ASSERT_EQ(john.size(), 1);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(john.first()).center());
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnBaixarPacsPagina")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return j.estudo() != nullptr; }, 20000));
    std::array<int, 3> d{};
    j.estudo()->imagemAtual()->GetDimensions(d.data());
    EXPECT_EQ(d[2], 3);
    EXPECT_EQ(j.estudo()->pastaEstudo, dir.filePath(QStringLiteral("base/DICOM/SMITH^JOHNDICOM")));
    QTest::qWait(20);
    EXPECT_TRUE(p.isNull());
}

/// The welcome page's PACS tab, clicked on its tab bar as the user does.
bool abrirAbaPacs(CfrmWelcomeWorkstation* pagina) {
    pagina->show();
    if (!QTest::qWaitForWindowExposed(pagina)) return false;
    auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    if (!abas) return false;
    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(5).center());
    return abas->currentIndex() == 5;
}

/// Types `texto` into the field as the user does (all of it replaced) and
/// leaves it with Tab.
void digitar(QWidget* pagina, const char* nome, const QString& texto) {
    auto* e = pagina->findChild<QLineEdit*>(QLatin1String(nome));
    ASSERT_NE(e, nullptr) << nome;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

/// The PACS fields typed for the test's Orthanc: its host, port and AE
/// titles, the receiving port `portaScp` and the patient name `nome`.
void digitarPacs(QWidget* pagina, quint16 porta, quint16 portaScp, const QString& nome) {
    const std::pair<const char*, QString> campos[] = {{"txtServidorPacs", QStringLiteral("127.0.0.1")},
                                                      {"txtPortaPacs", QString::number(porta)},
                                                      {"txtAETitle", kAeNosso},
                                                      {"txtCallAPP", kAePacs},
                                                      {"txtPortaSCP", QString::number(portaScp)},
                                                      {"txtNomePacPacs", nome}};
    for (const auto& [campo, texto] : campos) digitar(pagina, campo, texto);
}

QString textoDe(QWidget* pagina, const char* nome) {
    auto* e = pagina->findChild<QLineEdit*>(QLatin1String(nome));
    return e ? e->text() : QStringLiteral("<none>");
}

/// The PACS tab's progress dialog while it shows, else null.
QProgressDialog* progressoPacs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dlgProgressoPacs") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

/// Runs `clicar` (a click whose work waits for the PACS) with a 20 ms timer
/// of the window's thread beside it: how often that timer ran while the
/// click waited, and `aCada` run on every tick.
int ticarDurante(const std::function<void()>& clicar, const std::function<void()>& aCada = {}) {
    int ticks = 0;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        ++ticks;
        if (aCada) aCada();
    });
    t.start();
    clicar();
    t.stop();
    return ticks;
}

/// A PACS that takes the connection and never says a word.
struct PacsMudo {
    QTcpServer servidor;
    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    PacsMudo() {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) conexoes.emplace_back(s);
        });
    }
};

TEST_F(PacsJanela, TheWelcomeTabRetrievesWhileTheWindowAnswersAndClosesOverTheOpenedStudy) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // A patient per language, each into a window of its own.
    const struct {
        const char* idioma;
        const char* paciente;
        int fatias;
        const char* sufixo;
    } rodadas[] = {{"pt-BR", "SMITH^JOHN", 3, "pt"}, {"en", "SMITH^ANNA", 2, "en"}};
    for (const auto& rodada : rodadas) {
        SCOPED_TRACE(rodada.idioma);
        c->idioma = QLatin1String(rodada.idioma);
        QUZ3dView j;
        ASSERT_EQ(j.podeExecutar(QString()), 0);
        QPointer<CfrmWelcomeWorkstation> p = paginaBoasVindasAberta();
        ASSERT_TRUE(p);
        ASSERT_TRUE(abrirAbaPacs(p));
        // The receiving port the PACS does not send to: nothing comes.
        digitarPacs(p, porta, portaLivre(), QStringLiteral("SMITH*"));
        auto* lista = p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"));
        const int ticksConsulta = ticarDurante(
            [&] { QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnConsultarPacs")), Qt::LeftButton); });
        ASSERT_EQ(lista->count(), 2);
        EXPECT_GT(ticksConsulta, 0) << "the window answered while the PACS was asked";
        EXPECT_TRUE(p->grab().save(kCapturas + QStringLiteral("/aba-pacs-%1.png").arg(QLatin1String(rodada.sufixo))));
        const auto achado = lista->findItems(QLatin1String(rodada.paciente), Qt::MatchExactly);
        ASSERT_EQ(achado.size(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(achado.first()).center());
        auto* baixar = p->findChild<QPushButton*>(QStringLiteral("btnBaixarPacsBoasVindas"));
        QTest::mouseClick(baixar, Qt::LeftButton);
        // Nothing came: told so, and the page stays over the empty window.
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains(QLatin1String(rodada.paciente)));
        EXPECT_EQ(j.estudo(), nullptr);
        EXPECT_TRUE(p->isVisible());
        r.roteiro.mostradas.clear();

        digitar(p, "txtPortaSCP", QString::number(portaScp));
        const int ticksRecepcao = ticarDurante([&] { QTest::mouseClick(baixar, Qt::LeftButton); });
        EXPECT_GT(ticksRecepcao, 0) << "the window answered while the images came";
        ASSERT_NE(j.estudo(), nullptr);
        std::array<int, 3> d{};
        j.estudo()->imagemAtual()->GetDimensions(d.data());
        EXPECT_EQ(d[2], rodada.fatias);
        EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
        // The page that asked closed over the opened study.
        EXPECT_FALSE(p->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        EXPECT_TRUE(
            j.grab().save(kCapturas + QStringLiteral("/estudo-aberto-%1.png").arg(QLatin1String(rodada.sufixo))));
    }
}

// What the user typed into the tab comes back at the next start: the fields
// left changed, and a field set without typing once a query worked; the
// shipped values stand on a fresh home.
TEST_F(PacsJanela, ThePacsTabShowsWhatTheUserTypedAtTheNextStart) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const std::pair<const char*, QString> padroes[] = {{"txtPortaPacs", QStringLiteral("5678")},
                                                       {"txtAETitle", QStringLiteral("DAZUR")},
                                                       {"txtCallAPP", QStringLiteral("ROVEDED")},
                                                       {"txtPortaSCP", QStringLiteral("1225")}};
    const std::pair<const char*, QString> digitados[] = {{"txtServidorPacs", QStringLiteral("127.0.0.1")},
                                                         {"txtPortaPacs", QString::number(porta)},
                                                         {"txtAETitle", kAeNosso},
                                                         {"txtPortaSCP", QString::number(portaScp)},
                                                         {"txtNomePacPacs", QStringLiteral("JONES*")}};
    {
        QUZ3dView j;
        ASSERT_EQ(j.podeExecutar(QString()), 0);
        QPointer<CfrmWelcomeWorkstation> p = paginaBoasVindasAberta();
        ASSERT_TRUE(p);
        ASSERT_TRUE(abrirAbaPacs(p));
        for (const auto& [nome, texto] : padroes) EXPECT_EQ(textoDe(p, nome), texto) << nome;
        for (const auto& [nome, texto] : digitados) digitar(p, nome, texto);
        // Set by the program, not typed: kept once the query has worked.
        p->findChild<QLineEdit*>(QStringLiteral("txtCallAPP"))->setText(kAePacs);
        QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnConsultarPacs")), Qt::LeftButton);
        ASSERT_EQ(p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"))->count(), 1);
    }
    // The settings file holds them, as the next start reads it.
    QSettings ini(c->caminhoIni, QSettings::IniFormat);
    ini.beginGroup(c->grupo);
    EXPECT_EQ(ini.value(QStringLiteral("Inicio/PacsPorta")).toString(), QString::number(porta));
    EXPECT_EQ(ini.value(QStringLiteral("Inicio/PacsCallAPP")).toString(), kAePacs);
    QUZ3dView j;
    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmWelcomeWorkstation> p = paginaBoasVindasAberta();
    ASSERT_TRUE(p);
    ASSERT_TRUE(abrirAbaPacs(p));
    for (const auto& [nome, texto] : digitados) EXPECT_EQ(textoDe(p, nome), texto) << nome;
    EXPECT_EQ(textoDe(p, "txtCallAPP"), kAePacs);
    // And they work as they stand: the query lists the patient again.
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnConsultarPacs")), Qt::LeftButton);
    EXPECT_EQ(p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"))->count(), 1);
}

// A PACS that takes the retrieve and never answers: the progress dialog
// comes up over the page and its Cancel ends the wait at once; nothing is
// opened or kept, the page stays, and the next retrieve works.
TEST_F(PacsJanela, CancelEndsTheRetrieveOfAPacsThatSaysNothingAndKeepsNothing) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    PacsMudo mudo;
    ASSERT_TRUE(mudo.servidor.isListening());
    for (const char* lingua : {"pt-BR", "en"}) {
        SCOPED_TRACE(lingua);
        c->idioma = QLatin1String(lingua);
        r.roteiro.mostradas.clear();
        QUZ3dView j;
        ASSERT_EQ(j.podeExecutar(QString()), 0);
        QPointer<CfrmWelcomeWorkstation> p = paginaBoasVindasAberta();
        ASSERT_TRUE(p);
        ASSERT_TRUE(abrirAbaPacs(p));
        digitarPacs(p, porta, portaScp, QStringLiteral("JONES*"));
        QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnConsultarPacs")), Qt::LeftButton);
        auto* lista = p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"));
        ASSERT_EQ(lista->count(), 1);
        lista->setCurrentRow(0);
        digitar(p, "txtPortaPacs", QString::number(mudo.servidor.serverPort()));
        QString textoDialogo;
        bool cancelou = false;
        ticarDurante(
            [&] {
                QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnBaixarPacsBoasVindas")),
                                  Qt::LeftButton);
            },
            [&] {
                QProgressDialog* d = progressoPacs();
                if (!d || cancelou) return;
                textoDialogo = d->labelText();
                EXPECT_TRUE(d->grab().save(
                    kCapturas + QStringLiteral("/recebendo-pacs-%1.png").arg(QLatin1String(lingua).left(2))));
                cancelou = true;
                auto* cancelar = d->findChild<QPushButton*>();
                ASSERT_NE(cancelar, nullptr);
                QTest::mouseClick(cancelar, Qt::LeftButton);
            });
        EXPECT_TRUE(cancelou) << "the progress dialog showed";
        EXPECT_TRUE(textoDialogo.contains(QStringLiteral("JONES^BOBY"))) << textoDialogo.toStdString();
        EXPECT_EQ(j.estudo(), nullptr);
        EXPECT_TRUE(r.roteiro.mostradas.isEmpty()) << "the user's own cancel needs no message";
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(progressoPacs(), nullptr);
        const QString pasta = dir.filePath(QStringLiteral("base/DICOM/JONES^BOBYDICOM"));
        EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("base/DICOM")))
                        .entryList({QStringLiteral(".recebendo-*")}, QDir::Dirs | QDir::Hidden)
                        .isEmpty())
            << "the private folder went";
        if (QLatin1String(lingua) == QLatin1String("en")) continue;
        // The PACS back: the same choice retrieves and opens.
        digitar(p, "txtPortaPacs", QString::number(porta));
        QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnBaixarPacsBoasVindas")), Qt::LeftButton);
        ASSERT_NE(j.estudo(), nullptr);
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 1);
        QDir(pasta).removeRecursively();
    }
}

}  // namespace

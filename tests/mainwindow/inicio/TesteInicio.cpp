#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/CAplicacao3d.h"
#include "app/ui/IConversaoDicom.h"
#include "mainwindow/inicio/InicioPrograma.h"
#include "mainwindow/ui/CliqueMenu.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "volume/ConversaoDicomEstudo.h"
#include "volume/EtapasAbertura.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QFont>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplashScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {
struct Observador : ObservadorInicio {
    bool splashMostrado = false;
    bool splashVisivel = false;
    QString nomeSplash;
    bool janela = false;
    bool maximizada = false;
    bool visivel = false;
    bool dpiLigado = false;
    bool dpiDesligado = false;
    QString arquivoAbrir;
    bool conversaoDoEstudo = false;
    bool escolhaDeSerie = false;
    bool paginaBoasVindas = false;
    QString fonteSegoe, fonteConsolas;

    void splashCriado(QSplashScreen* s, bool mostrado) override {
        splashMostrado = mostrado;
        splashVisivel = s->isVisible();
        nomeSplash = s->objectName();
    }
    void janelaConstruida(QUZ3dView*) override { janela = true; }
    void antesDoLaco() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<QUZ3dView*>(w)) {
                maximizada = j->isMaximized();
                visivel = j->isVisible();
            }
        dpiLigado = QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling);
        dpiDesligado = QCoreApplication::testAttribute(Qt::AA_DisableHighDpiScaling);
        arquivoAbrir = configuracaoGlobal()->arquivoAbrir;
        conversaoDoEstudo = dynamic_cast<ConversaoDicomEstudo*>(conversaoDicom()) != nullptr;
        escolhaDeSerie = static_cast<bool>(abridoresJanelas().escolherSerie);
        for (QWidget* w : QApplication::topLevelWidgets())
            paginaBoasVindas |= w->objectName() == QLatin1String("frmWelcomeWorkstation") && w->isVisible();
        fonteSegoe = QFont::substitute(QStringLiteral("Segoe UI"));
        fonteConsolas = QFont::substitute(QStringLiteral("Consolas"));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

int executar(const std::vector<std::string>& argumentos, ObservadorInicio* obs) {
    // The program makes its own application object, its switches set
    // before it: the tests' one (an earlier test's) goes first, and so do
    // the high-DPI switches an earlier start set, as in a new process.
    ozra::teste::encerrarAplicacao();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, false);
    static std::vector<std::string> textos;
    static std::vector<char*> argv;
    textos = {"OzraDxViewer"};
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    argv.clear();
    for (auto& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    return programaPrincipal(static_cast<int>(textos.size()), argv.data(), obs);
}

// The messages of the log, without their time stamps.
QStringList mensagensDoLog() {
    QStringList r;
    const QString t = QString::fromUtf8(lerArquivo(configuracaoGlobal()->caminhoLog()));
    for (const QString& l : t.split("\r\n", Qt::SkipEmptyParts)) r << l.mid(21);
    return r;
}

QString base() {
    return ozra::teste::pastaPessoal() + "/quz";
}
}  // namespace

TEST(Inicio, WithoutArgumentsShowsSplashAndMaximisedWindowAndLogsTheStartUpInOrder) {
    Observador o;
    // A first start as a user's: the build's shipped data folder beside the program.
    ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"));
    EXPECT_EQ(executar({}, &o), 0);
    ozra::dados::definirPastaDistribuida(QString());
    EXPECT_TRUE(o.splashMostrado);
    EXPECT_TRUE(o.splashVisivel);
    EXPECT_EQ(o.nomeSplash, "splash");
    EXPECT_TRUE(o.janela);
    EXPECT_TRUE(o.maximizada);
    EXPECT_TRUE(o.visivel);
    // The shell's conversion window converts through the study's import.
    EXPECT_TRUE(o.conversaoDoEstudo);
    EXPECT_TRUE(o.escolhaDeSerie);
    // Without a file the welcome page comes up, in the fonts standing in
    // for the Windows ones its style sheets name.
    EXPECT_TRUE(o.paginaBoasVindas);
    EXPECT_EQ(o.fonteSegoe.toLower(), "dejavu sans");
    EXPECT_EQ(o.fonteConsolas.toLower(), "dejavu sans mono");
    const QStringList log = mensagensDoLog();
    QStringList esperadas = {
        "[OzraDxViewer] Aplicacao iniciada e configuracoes carregadas",
        "[SPLASH-DETAIL] Diagnostico OpenGL - ambiente: ",
        "[SPLASH-DETAIL] Diagnostico OpenGL (OpenGL 3.2 Core - exigido pela VTK) - SUCESSO - Vendor='",
        "[OzraDxViewer] Construindo janela principal (QUZ3dView)",
        "[OzraDxViewer] QUZ3dView construido - parametroReabrir=nao-nulo",
        "[OzraDxViewer] Argumento de podeExecutar avaliado: '' - chamando podeExecutar()",
        "[OzraDxViewer] podeExecutar() concluido - finalizando splash",
        "[OzraDxViewer] Carregamento concluido - entrando no loop principal",
    };
    // The window's construction logs its steps with their percentages (the
    // panes' builders, whose 3D one logs its placeholder renderer, come
    // with the first study).
    for (int p : {1,  5,  10, 15, 20, 25, 27, 30, 33, 36, 37, 38, 39, 40, 41,
                  46, 51, 56, 58, 60, 64, 66, 71, 76, 81, 86, 91, 96, 100}) {
        esperadas.insert(esperadas.size() - 4, QStringLiteral("[OzraDxViewer] Loading %1% - ").arg(p));
        // Once the style sheet is applied the shipped data folder is copied
        // into the fresh data folder.
        if (p == 10) esperadas.insert(esperadas.size() - 4, "[OzraDxViewer] Dados do programa: ");
    }
    ASSERT_EQ(log.size(), esperadas.size()) << log.join("\n").toStdString();
    for (int i = 0; i < esperadas.size(); ++i) EXPECT_TRUE(log[i].startsWith(esperadas[i])) << log[i].toStdString();
    EXPECT_TRUE(QFileInfo::exists(base() + "/OzraDxViewer.ini"));
}

// Started without a file, the program shows its welcome page before it
// builds what the page does not show: the viewer's panes (and their render
// windows), the page's hidden back ends and the tabs over them, the cloud
// window, the work-order list, the report editor and the findings view.
// The parts come when asked for: a visit of the patients tab through its
// tab builds that tab's back end, and nothing else.
TEST(Inicio, TheWelcomePageShowsBeforeAnyHiddenPartIsBuilt) {
    struct Partes : ObservadorInicio {
        QUZ3dView* janela = nullptr;
        bool paginaVisivel = false;
        bool paineisAposPintura = false;
        QStringList antes, depoisPacientes;
        bool abasAntes[6] = {};
        static QStringList ocultas() {
            QStringList r;
            for (QWidget* w : QApplication::allWidgets()) {
                for (const char* classe : {"CfrmInicio", "CFrmProcessos", "CfrmProcessosWorkstation",
                                           "ReportEditorWindow", "ReportPivexView"})
                    if (w->inherits(classe)) r << QString::fromLatin1(classe);
                // A pane's render window (each pane's is named after its number).
                if (w->objectName().startsWith(QLatin1String("janelaVTK_"))) r << w->objectName();
            }
            for (QWidget* t : QApplication::topLevelWidgets())
                for (QObject* o : t->findChildren<QObject*>())
                    if (o->inherits("CFormBuilder")) r << QStringLiteral("CFormBuilder");
            r.sort();
            return r;
        }
        void janelaConstruida(QUZ3dView* j) override { janela = j; }
        void antesDoLaco() override {
            QWidget* pagina = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmWelcomeWorkstation")) pagina = w;
            paginaVisivel = pagina && pagina->isVisible();
            antes = ocultas();
            auto* abas = pagina ? pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget")) : nullptr;
            for (int i = 1; abas && i <= 5; ++i) {
                QWidget* corpo = abas->widget(i);
                abasAntes[i] = corpo && corpo->findChildren<QPushButton*>().size() > 0;
            }
            if (abas) {
                QTabBar* barra = abas->tabBar();
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
            }
            depoisPacientes = ocultas();
            // The page painted, the window idle: the viewer's panes come
            // now, before any study asks for them.
            paineisAposPintura = janela && QTest::qWaitFor([this] { return janela->paineisMontados(); }, 20000);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    } o;
    EXPECT_EQ(executar({}, &o), 0);
    EXPECT_TRUE(o.paginaVisivel);
    EXPECT_EQ(o.antes, QStringList()) << o.antes.join(", ").toStdString();
    // The examples and courses tabs are the page's own, built with it.
    EXPECT_FALSE(o.abasAntes[1]);
    EXPECT_TRUE(o.abasAntes[2]);
    EXPECT_TRUE(o.abasAntes[3]);
    EXPECT_FALSE(o.abasAntes[4]);
    EXPECT_FALSE(o.abasAntes[5]);
    // Once the page has painted the viewer's panes are prepared while the
    // user looks at it (the first open would wait for them otherwise); the
    // hidden back ends still come only when asked for.
    QStringList semPaineis;
    for (const QString& parte : o.depoisPacientes)
        if (parte != QLatin1String("CFormBuilder") && !parte.startsWith(QLatin1String("janelaVTK_")))
            semPaineis << parte;
    EXPECT_EQ(semPaineis, QStringList{"CfrmInicio"}) << o.depoisPacientes.join(", ").toStdString();
    EXPECT_TRUE(o.paineisAposPintura) << "the panes were not built once the page had painted";
}

class InicioArgumentos : public ::testing::TestWithParam<int> {};

TEST_P(InicioArgumentos, SplashAndFileArguments) {
    const struct {
        std::vector<std::string> args;
        bool splash;
        const char* arquivo;
        bool dpiLigado, dpiDesligado;
    } casos[] = {
        {{"/casos/joao/estudo.dcm"}, false, "/casos/joao/estudo.dcm", false, false},
        {{"1", "reabrir"}, false, "", true, false},
        {{"2"}, true, "", false, true},
        {{"1", "Reabrir"}, true, "", true, false},
    };
    const auto& c = casos[GetParam()];
    // A file that is not there is refused with a message, never a wait.
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    Observador o;
    EXPECT_EQ(executar(c.args, &o), 0);
    CInteracaoUsuario::instalar(antes);
    EXPECT_EQ(roteiro.mostradas.size(), *c.arquivo ? 1 : 0);
    if (*c.arquivo && !roteiro.mostradas.isEmpty()) {
        EXPECT_TRUE(roteiro.mostradas.first().texto.contains("/casos/joao"))
            << roteiro.mostradas.first().texto.toStdString();
    }
    EXPECT_EQ(o.splashMostrado, c.splash);
    EXPECT_EQ(o.arquivoAbrir, QString(c.arquivo));
    EXPECT_EQ(o.dpiLigado, c.dpiLigado);
    EXPECT_EQ(o.dpiDesligado, c.dpiDesligado);
    EXPECT_TRUE(o.maximizada);
    EXPECT_TRUE(mensagensDoLog().contains(
        QString("[OzraDxViewer] Argumento de podeExecutar avaliado: '%1' - chamando podeExecutar()").arg(c.arquivo)));
}
INSTANTIATE_TEST_SUITE_P(Linhas, InicioArgumentos, ::testing::Range(0, 4));

class InicioSemOpenGL : public ::testing::TestWithParam<const char*> {};

/// The program started where Qt gives it no OpenGL: its checks as failures of
/// the running test.
static void iniciarSemOpenGL(const char* idioma) {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    const bool pt = QString(idioma).startsWith("pt");
    gravarArquivo(base() + "/OzraDxViewer.ini", QByteArray("[Config]\ncaminhoExecutavel=/x\nlang2=") + idioma + "\n");
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario::instalar(&roteiro);
    Observador o;
    {
        // xcb says so for each probe window it cannot give an OpenGL surface.
        ozra::teste::AvisoEsperado semGl("Cannot create platform OpenGL context");
        ozra::teste::AvisoEsperado semDicas("does not support propagateSizeHints");
        EXPECT_EQ(executar({}, &o), 1);
    }
    CInteracaoUsuario::instalar(nullptr);
    EXPECT_FALSE(o.janela);
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    const auto& m = roteiro.mostradas[0];
    EXPECT_EQ(m.icone, CInteracaoUsuario::Icone::Critico);
    EXPECT_EQ(m.botoes, CInteracaoUsuario::Ok);
    EXPECT_EQ(m.titulo, pt ? "Placa de video incompativel" : "Incompatible graphics card");
    EXPECT_TRUE(
        m.texto.startsWith(pt ? "Nao foi possivel inicializar o OpenGL necessario para exibir o Ozra Dx Viewer.\n\n"
                              : "Could not initialize the OpenGL support required to display Ozra Dx Viewer.\n\n"))
        << m.texto.toStdString();
    const QStringList log = mensagensDoLog();
    ASSERT_GE(log.size(), 6) << log.join("\n").toStdString();
    EXPECT_TRUE(log[1].startsWith("[SPLASH-DETAIL] Diagnostico OpenGL - ambiente: "));
    EXPECT_EQ(log[2],
              "[SPLASH-DETAIL] Diagnostico OpenGL (OpenGL 3.2 Core - exigido pela VTK) - context.create() FALHOU");
    EXPECT_EQ(log[3], "[SPLASH-DETAIL] Diagnostico OpenGL (Core generico, sem versao fixa) - context.create() FALHOU");
    EXPECT_EQ(
        log[4],
        "[SPLASH-DETAIL] Diagnostico OpenGL (QSurfaceFormat() padrao do Qt, sem profile/versao) - context.create() "
        "FALHOU");
    EXPECT_EQ(log[5],
              "[CRASH] Placa de video/driver incompativel - makeCurrent() FALHOU para o formato exigido pela VTK (ver "
              "linhas de diagnostico acima para os formatos alternativos testados)");
}

TEST_P(InicioSemOpenGL, GraphicsFailureLogsShowsBilingualBoxAndExitsWithOne) {
    // Qt takes its OpenGL integration once per process, at its first
    // application object: the program starts without one in a process of
    // its own, and this one keeps its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            iniciarSemOpenGL(GetParam());
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
INSTANTIATE_TEST_SUITE_P(Idiomas, InicioSemOpenGL, ::testing::Values("pt-BR", "en-US", "es-ES"));

/// The processes this one is the parent of (its own, and those it adopted
/// as subreaper), once the ones that ended are reaped.
QStringList filhosVivos() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    QStringList r;
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& p : lerArquivo("/proc/self/task/" + t + "/children").split(' '))
            if (!p.trimmed().isEmpty())
                r << QString::fromLatin1(p.trimmed()) + QLatin1Char(' ') +
                         QString::fromLocal8Bit(lerArquivo("/proc/" + QString::fromLatin1(p.trimmed()) + "/cmdline"))
                             .replace(QLatin1Char('\0'), QLatin1Char(' '));
    return r;
}

/// The program started on a DICOM series, as from the command line, whose
/// user chooses File > Exit while the series is being read: the program's
/// exit code, or 3 when the study opened all the same.
int sairDuranteAbertura() {
    const QString serie = ozra::teste::pastaPessoal() + QStringLiteral("/serie-saida");
    QDir().mkpath(serie);
    for (int z = 0; z < 40; ++z)
        if (!ozra::teste::FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.91", z + 1, 64)
                 .gravar(serie + QStringLiteral("/img%1.dcm").arg(z, 3, 10, QLatin1Char('0'))))
            return 4;
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    struct Saida : ObservadorInicio {
        void janelaConstruida(QUZ3dView* janela) override {
            // Once the series' files are classified the read starts: the
            // user leaves from the File menu while it runs.
            ozra::volume::definirObservadorEtapas([janela](const QString& etapa) {
                if (etapa != QLatin1String("classificacao")) return;
                ozra::volume::definirObservadorEtapas(nullptr);
                QTimer::singleShot(0, janela, [janela] {
                    if (!ozra::teste::clicarMenu(*janela, QStringLiteral("menuArquivo"), QStringLiteral("actionSair")))
                        std::fprintf(stderr, "the exit entry could not be clicked\n");
                });
            });
        }
    } observador;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario::instalar(&roteiro);
    const int codigo = executar({serie.toStdString()}, &observador);
    const QStringList log = mensagensDoLog();
    const auto registrou = [&log](const char* inicio) {
        return std::any_of(log.begin(), log.end(), [inicio](const QString& l) { return l.startsWith(inicio); });
    };
    if (registrou("[OzraDxViewer] Estudo aberto") || !registrou("[OzraDxViewer] Abertura desfeita")) return 3;
    return codigo;
}

TEST(Inicio, AnExitChosenWhileTheCommandLinesStudyOpensEndsTheProgramAndLeavesNoProcessBehind) {
    // What the program leaves running when it ends comes to this process.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(filhosVivos().isEmpty());
    // The program runs in a process of its own, which must end by itself
    // (a hang ends the test at its time limit).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(sairDuranteAbertura()), ::testing::ExitedWithCode(0), "");
    // Its children (the DICOM guard's among them) end with it.
    QElapsedTimer espera;
    espera.start();
    QStringList vivos = filhosVivos();
    while (!vivos.isEmpty() && espera.elapsed() < 10000) {
        ::usleep(20000);
        vivos = filhosVivos();
    }
    EXPECT_TRUE(vivos.isEmpty()) << vivos.join(QLatin1Char('\n')).toStdString();
}

TEST(CAplicacao3d, FileOpenEventRecordsTheFileAndQueuesItsUrl) {
    ozra::teste::encerrarAplicacao();
    int argc = 1;
    char nome[] = "OzraDxViewer";
    char* argv[] = {nome, nullptr};
    CAplicacao3d app(argc, argv);
    configuracaoGlobal()->carregarIni();
    QFileOpenEvent arquivo(QString("relativo/paciente.cef"));
    EXPECT_TRUE(app.notify(&app, &arquivo));
    const QString absoluto = QFileInfo("relativo/paciente.cef").absoluteFilePath();
    EXPECT_EQ(configuracaoGlobal()->arquivoAbrir, absoluto);
    QFileOpenEvent url(QUrl("ozradxs://abrir?caso=12&x=%C3%A7"));
    EXPECT_TRUE(app.notify(&app, &url));
    EXPECT_EQ(configuracaoGlobal()->arquivoAbrir, "ozradxs://abrir?caso=12&x=%C3%A7");
    const QStringList fila = app.property("quz.loader.pendingOpenUrls").toStringList();
    ASSERT_EQ(fila.size(), 2);
    EXPECT_EQ(fila[0], QUrl::fromLocalFile(absoluto).toString(QUrl::FullyEncoded));
    EXPECT_EQ(fila[1], "ozradxs://abrir?caso=12&x=%C3%A7");
    CAplicacao3d::filaAbrirUrls(QUrl());
    EXPECT_EQ(app.property("quz.loader.pendingOpenUrls").toStringList().size(), 2);
}

// The main of every test program: a temporary HOME per test, the offscreen
// platform by default, Qt and VTK warnings that fail the running test, the
// model guard's child program of this build, and an end as a program's:
// the application object destroyed, then main returns.
#include "AmbienteTeste.h"

#include "platform/CGuardaMalha.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ozra::teste {
bool avisoFoiEsperado(const QString& mensagem);
void instalarSaidaVtkTeste();
bool erroXDeOutroPrograma(const QString& mensagem);
std::vector<std::function<void()>>& reiniciosPastaPessoal();
}  // namespace ozra::teste

namespace {
std::string g_home;
int g_errosXDeOutros = 0;
// Set once the tests ran: a message then comes from the teardown, where no
// test is running to fail; it is counted and fails the program.
bool g_encerrando = false;
int g_mensagensEncerramento = 0;
// The HOMEs of the tests that ended, each removed at its test's end. Whatever
// writes into one later (a worker, a child, a library's cache fixed at the
// first test) makes it again in /tmp, where nothing removes it.
std::vector<std::string> g_homesRemovidas;

/// Without a window manager, Xvfb refuses focus for a window that is not
/// viewable at that instant (a window just shown or just closed): Qt reports
/// the X error, and nothing in the program is wrong.
bool focoRecusadoPeloX(const QString& msg) {
    return msg.contains(QLatin1String("XCB error: 8 (BadMatch)")) && msg.contains(QLatin1String("(SetInputFocus)"));
}

/// On a loaded machine a press can stay down past the tap-and-hold time
/// before the test's release arrives: the render widgets grab that gesture,
/// Qt's recogniser fires when the widget pressed is no longer one that
/// grabs it, and Qt says it found no target and drops the gesture. Nothing
/// in the program acts on that gesture.
bool gestoSemAlvo(const QString& msg) {
    return msg == QLatin1String("QGestureManager::deliverEvent: could not find the target for gesture");
}

/// A transfer cut short by the program (too large, stalled, cancelled) may
/// be aborted in the same turn in which Qt's HTTP reply sets the server's
/// own error (a 500 with a body above the limit): Qt keeps the first error,
/// finishes the reply once and says it was asked to set a second one.
/// Which comes first depends on how the answer's bytes arrive.
bool abortoAposErroHttp(const QString& msg) {
    return msg ==
           QLatin1String("QNetworkReplyImplPrivate::error: Internal problem, this method must only be called once.");
}

void tratarMensagem(QtMsgType tipo, const QMessageLogContext&, const QString& msg) {
    if (tipo == QtDebugMsg || tipo == QtInfoMsg) return;
    if (ozra::teste::avisoFoiEsperado(msg) || focoRecusadoPeloX(msg) || gestoSemAlvo(msg) || abortoAposErroHttp(msg))
        return;
    if (ozra::teste::erroXDeOutroPrograma(msg)) {
        ++g_errosXDeOutros;
        std::fprintf(stderr, "Qt message about another program's window: %s\n", msg.toLocal8Bit().constData());
        return;
    }
    if (g_encerrando) {
        ++g_mensagensEncerramento;
        std::fprintf(stderr, "Qt message in the teardown, after the tests: %s\n", msg.toLocal8Bit().constData());
        if (tipo == QtFatalMsg) std::abort();
        return;
    }
    std::fprintf(stderr, "Qt message: %s\n", msg.toLocal8Bit().constData());
    if (tipo == QtFatalMsg) std::abort();
    ADD_FAILURE() << "Unexpected Qt message: " << msg.toStdString();
}

/// The test HOMEs something made again after their tests, removed again;
/// how many.
int homesRefeitas() {
    int refeitas = 0;
    for (const std::string& pasta : g_homesRemovidas) {
        QDir d(QString::fromStdString(pasta));
        if (!d.exists()) continue;
        ++refeitas;
        std::fprintf(stderr, "A test's HOME was made again after its test ended: %s\n", pasta.c_str());
        d.removeRecursively();
    }
    return refeitas;
}

void limparHome() {
    if (!g_home.empty() && !std::getenv("OZRA_TEST_KEEP_HOME"))
        QDir(QString::fromStdString(g_home)).removeRecursively();
}

/// Where the homes of this process are made: /tmp, but for the child a
/// death test starts (gtest runs the program again for the one test, with
/// the HOME of the parent's test). The child ends in the crash or exit the
/// test waits for, so it never removes its homes; made inside the parent's
/// test home, they go with that home at the parent's test end.
std::string g_baseHomes = "/tmp";

/// A new empty folder for a HOME; empty when none could be made.
std::string novaPastaPessoal() {
    std::string modelo = g_baseHomes + "/ozra-teste-home-XXXXXX";
    const char* d = ::mkdtemp(modelo.data());
    return d ? std::string(d) : std::string();
}

/// Makes `home` the HOME, with the XDG folders under it, and lets what
/// derives from the HOME follow it.
void definirPastaPessoal(const std::string& home) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    // Qt reads the user's settings folder once, at the first QSettings of
    // the process: the settings of the later tests would stay in the first
    // test's HOME, gone with it.
    const QString configuracoes = QString::fromStdString(home + "/.config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracoes);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuracoes);
    for (const auto& reinicio : ozra::teste::reiniciosPastaPessoal()) reinicio();
}

/// The process's private runtime and temporary folders, under the process's
/// HOME: the sockets of the servers a test starts for the process (its own
/// PulseAudio, which Qt's audio keeps for the whole process) stay from test
/// to test.
void definirPastaExecucao(const std::string& home) {
    const std::string runtime = home + "/.runtime";
    QDir().mkpath(QString::fromStdString(runtime));
    QFile::setPermissions(QString::fromStdString(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Mesa finds its shader cache once, from the HOME of the first test
    // that draws with OpenGL, and keeps it: under the process's HOME it
    // outlives that test's own.
    ::setenv("MESA_SHADER_CACHE_DIR", (home + "/.cache").c_str(), 0);
    // Qt's own shader disk cache cannot follow it: Qt fixes its folders at
    // the first cached shader, under that test's HOME, and when a later test
    // saves a shader it makes the removed HOME again in /tmp, left there
    // after the process. Tests gain nothing from a cache that dies with them.
    ::setenv("QT_DISABLE_SHADER_DISK_CACHE", "1", 0);
    // The temporary folder too. The program keeps what its other running
    // copies must see in the user's private temporary folder (the screen
    // recording stops when its marker appears there), and test programs run
    // side by side: one program's test would end another's recording. It is
    // the process's, not each test's: the guard's child, started by one test
    // and kept for the next, makes its files in the folder it was started
    // with.
    const std::string temporaria = home + "/tmp";
    if (QDir().mkpath(QString::fromStdString(temporaria))) ::setenv("TMPDIR", temporaria.c_str(), 1);
}

/// A test that told the application to quit (File > Exit) while no event
/// loop ran leaves Qt's request standing: every later QEventLoop::exec
/// returns at once, and the waits of the next tests (a reply, a dialog, a
/// start that waits for its key) end at their start. The quit is carried
/// out as the program's own loop would carry it out: QCoreApplication::exec
/// clears the request when it returns.
void concluirSaidaPedida() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    QEventLoop sonda;
    bool rodou = false;
    QTimer::singleShot(0, &sonda, [&] {
        rodou = true;
        sonda.quit();
    });
    sonda.exec();
    if (rodou) return;
    QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

/// Each test gets a HOME of its own, empty, as when ctest runs it in a
/// process of its own; so the files and settings one test leaves there
/// never reach the next test of a program run whole, in any order. The
/// process's HOME is back between the tests, and so is the temporary folder
/// (a test may put its own under its HOME, which goes with it).
class PastaPessoalPorTeste : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        const char* tmp = std::getenv("TMPDIR");
        m_temTmp = tmp != nullptr;
        m_tmp = tmp ? tmp : "";
        m_pasta = novaPastaPessoal();
        if (!m_pasta.empty()) definirPastaPessoal(m_pasta);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        concluirSaidaPedida();
        // The main window gives the whole application its style sheet, as
        // the program's one window should; the window goes with its test,
        // the sheet would stay and restyle the next test's widgets.
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            if (!app->styleSheet().isEmpty()) app->setStyleSheet(QString());
        if (m_temTmp)
            ::setenv("TMPDIR", m_tmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (m_pasta.empty()) return;
        definirPastaPessoal(g_home);
        if (!std::getenv("OZRA_TEST_KEEP_HOME")) {
            QDir(QString::fromStdString(m_pasta)).removeRecursively();
            g_homesRemovidas.push_back(m_pasta);
        }
        m_pasta.clear();
    }

private:
    std::string m_pasta;
    std::string m_tmp;
    bool m_temTmp = false;
};

}  // namespace

namespace ozra::teste {

namespace {
/// The bits of an X resource id that name the client which made it. The
/// mask is the same for every client of one server: a connection of our own
/// reads it, until one could be made.
uint32_t bitsDoClienteX() {
    static uint32_t bits = 0;
    if (bits == 0) {
        if (xcb_connection_t* c = xcb_connect(nullptr, nullptr)) {
            if (!xcb_connection_has_error(c)) bits = ~xcb_get_setup(c)->resource_id_mask;
            xcb_disconnect(c);
        }
    }
    return bits;
}

// The id of a window this application made on the server, kept from the
// moment it was made: Qt hands the error over at its next turn, and by then
// the window the test showed may be gone with the test, leaving no live
// window of ours to read the client's bits from. Each application has an X
// connection of its own, so a new one starts without.
uint32_t g_janelaNossa = 0;
bool g_temJanelaNossa = false;

class VigiaJanelasCriadas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (!g_temJanelaNossa && e->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            auto* w = qobject_cast<QWindow*>(alvo);
            if (w && w->type() != Qt::ForeignWindow && w->winId() != 0) {
                g_janelaNossa = static_cast<uint32_t>(w->winId());
                g_temJanelaNossa = true;
            }
        }
        return false;
    }
};

void vigiarJanelasDaAplicacao() {
    g_temJanelaNossa = false;
    QCoreApplication::instance()->installEventFilter(new VigiaJanelasCriadas(QCoreApplication::instance()));
}
// Every application a test makes, the shared one or one of its own.
Q_COREAPP_STARTUP_FUNCTION(vigiarJanelasDaAplicacao)
}  // namespace

// Qt finds the top-level window under the pointer (a widget shown or hidden
// asks for it) by walking the whole server's window tree, one
// TranslateCoordinates request a level. ctest runs many test programs on one
// server, and a window of another of them can go between two steps of the
// walk: Qt reports that window as gone, and finds none of its own there. The
// same error about a window of this program still fails the test.
bool erroXDeOutroPrograma(const QString& msg) {
    if (!msg.contains(QLatin1String("XCB error: 3 (BadWindow)")) || !msg.contains(QLatin1String("(TranslateCoords)")))
        return false;
    static const QRegularExpression idRecurso(QStringLiteral("resource id: (\\d+)"));
    bool ok = false;
    const uint32_t id = idRecurso.match(msg).captured(1).toUInt(&ok);
    const uint32_t cliente = bitsDoClienteX();
    if (!ok || cliente == 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    // Any window this program made on the server has this client's bits.
    return g_temJanelaNossa && (g_janelaNossa & cliente) != (id & cliente);
}

int errosXDeOutrosProgramas() {
    return g_errosXDeOutros;
}

}  // namespace ozra::teste

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    const char* homeDoPai = std::getenv("HOME");
    if (!GTEST_FLAG_GET(internal_run_death_test).empty() && homeDoPai &&
        QDir(QString::fromLocal8Bit(homeDoPai)).exists())
        g_baseHomes = homeDoPai;
    g_home = novaPastaPessoal();
    if (!g_home.empty()) {
        definirPastaExecucao(g_home);
        definirPastaPessoal(g_home);
        std::atexit(limparHome);
        ::testing::UnitTest::GetInstance()->listeners().Append(new PastaPessoalPorTeste);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(tratarMensagem);
    ozra::teste::instalarSaidaVtkTeste();
    // Models from outside pass the guard's child: the one of this build.
    ozra::plataforma::CGuardaMalha::definirCaminhoSonda(QStringLiteral(OZRA_BINARY_DIR "/source/app/ozra_malha_sonda"));
    const int resultado = RUN_ALL_TESTS();
    g_encerrando = true;
    ozra::teste::encerrarAplicacao();
    if (g_mensagensEncerramento > 0) {
        std::fprintf(stderr, "%d Qt message(s) in the teardown, after the tests\n", g_mensagensEncerramento);
        return resultado != 0 ? resultado : 1;
    }
    if (homesRefeitas() > 0) return resultado != 0 ? resultado : 1;
    return resultado;
}

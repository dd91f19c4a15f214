// The main of every test program: a temporary HOME per process, the
// offscreen platform by default, Qt and VTK warnings that fail the running
// test, and the model guard's child program of this build.
#include "AmbienteTeste.h"

#include "platform/CGuardaMalha.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Whether this build runs under AddressSanitizer (GCC says so with
// __SANITIZE_ADDRESS__, Clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define OZRA_TESTE_SANITIZADO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OZRA_TESTE_SANITIZADO 1
#endif
#endif
#ifndef OZRA_TESTE_SANITIZADO
#define OZRA_TESTE_SANITIZADO 0
#endif

// Qt's own, exported by QtCore: the cleanup routines its application object
// runs first when it is destroyed.
void qt_call_post_routines();

namespace ozra::teste {
bool avisoFoiEsperado(const QString& mensagem);
void instalarSaidaVtkTeste();
bool erroXDeOutroPrograma(const QString& mensagem);
}  // namespace ozra::teste

namespace {
std::string g_home;
int g_errosXDeOutros = 0;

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
    std::fprintf(stderr, "Qt message: %s\n", msg.toLocal8Bit().constData());
    if (tipo == QtFatalMsg) std::abort();
    ADD_FAILURE() << "Unexpected Qt message: " << msg.toStdString();
}

void limparHome() {
    if (!g_home.empty() && !std::getenv("OZRA_TEST_KEEP_HOME"))
        QDir(QString::fromStdString(g_home)).removeRecursively();
}
}  // namespace

namespace ozra::teste {

namespace {
/// The bits of an X resource id that name the client which made it. The
/// mask is the same for every client of one server: a connection of our own
/// reads it once.
uint32_t bitsDoClienteX() {
    static const uint32_t bits = [] {
        uint32_t b = 0;
        if (xcb_connection_t* c = xcb_connect(nullptr, nullptr)) {
            if (!xcb_connection_has_error(c)) b = ~xcb_get_setup(c)->resource_id_mask;
            xcb_disconnect(c);
        }
        return b;
    }();
    return bits;
}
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
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->type() != Qt::ForeignWindow)
            return (static_cast<uint32_t>(w->winId()) & cliente) != (id & cliente);
    return false;
}

int errosXDeOutrosProgramas() {
    return g_errosXDeOutros;
}

}  // namespace ozra::teste

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    char modelo[] = "/tmp/ozra-teste-home-XXXXXX";
    if (const char* d = ::mkdtemp(modelo)) {
        g_home = d;
        ::setenv("HOME", d, 1);
        ::setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (g_home + "/.local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (g_home + "/.cache").c_str(), 1);
        const std::string runtime = g_home + "/.runtime";
        QDir().mkpath(QString::fromStdString(runtime));
        QFile::setPermissions(QString::fromStdString(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        std::atexit(limparHome);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(tratarMensagem);
    ozra::teste::instalarSaidaVtkTeste();
    // Models from outside pass the guard's child: the one of this build.
    ozra::plataforma::CGuardaMalha::definirCaminhoSonda(QStringLiteral(OZRA_BINARY_DIR "/source/app/ozra_malha_sonda"));
    const int resultado = RUN_ALL_TESTS();
#if OZRA_TESTE_SANITIZADO
    // Under the sanitizers the exit stays whole, so the leak check runs. The
    // first network manager starts a daemon thread of Qt's (the bearer
    // thread), which Qt stops only from the application object's cleanup
    // routines; the tests' application is never destroyed, so they run here,
    // after the deferred deletions (a manager first made on a worker thread
    // registers that routine through an object deleted on this thread).
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qt_call_post_routines();
    }
    return resultado;
#else
    // The results are written; what is left is the teardown of Qt's, VTK's
    // and the tests' globals while threads of Qt's own (the bearer thread,
    // the HTTP and host lookup threads) may still be running, since the
    // tests' application is never destroyed. That teardown raced those
    // threads, and a program whose tests had all passed could abort with a
    // double free. The test process has nothing left to keep: it removes
    // its home and ends without the global destructors.
    limparHome();
    std::fflush(nullptr);
    std::_Exit(resultado);
#endif
}

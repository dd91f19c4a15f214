#include "NucleoFuzz.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace ozra::fuzz {
namespace {
QString g_privada;

/// Qt's messages would fill the fuzzer's output with the readers' own
/// complaints about the bad files they are fed; only a fatal one matters.
void mensagemQt(QtMsgType tipo, const QMessageLogContext&, const QString& msg) {
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal message: %s\n", msg.toLocal8Bit().constData());
        std::abort();
    }
}

void apagarPrivada() {
    if (!g_privada.isEmpty() && !std::getenv("OZRA_FUZZ_MANTER")) QDir(g_privada).removeRecursively();
}
}  // namespace

QString pastaPrivada() {
    return g_privada;
}

QString pastaEntrada() {
    const QString p = g_privada + QStringLiteral("/entrada");
    QDir d(p);
    if (d.exists()) d.removeRecursively();
    if (!QDir().mkpath(p)) falha(QStringLiteral("cannot make %1").arg(p));
    return p;
}

QString gravarEntrada(const std::uint8_t* dados, std::size_t tamanho, const QString& nome) {
    const QString caminho = pastaEntrada() + QLatin1Char('/') + nome;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char*>(dados), static_cast<qint64>(tamanho)) != static_cast<qint64>(tamanho))
        falha(QStringLiteral("cannot write %1").arg(caminho));
    return caminho;
}

void gravarSemente(const QString& pasta, const QString& nome, const QByteArray& bytes) {
    QFile f(pasta + QLatin1Char('/') + nome);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        falha(QStringLiteral("cannot write the seed %1").arg(f.fileName()));
}

void copiarSemente(const QString& origem, const QString& pasta, const QString& nome) {
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly)) falha(QStringLiteral("cannot read the seed source %1").arg(origem));
    gravarSemente(pasta, nome, f.readAll());
}

void falha(const QString& texto) {
    std::fprintf(stderr, "fuzz target: %s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

}  // namespace ozra::fuzz

__attribute__((weak)) void ozraFuzzIniciar() {}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace ozra::fuzz;
    std::string modelo = QDir::tempPath().toStdString() + "/ozra-fuzz-XXXXXX";
    if (!::mkdtemp(modelo.data())) falha(QStringLiteral("no private folder"));
    g_privada = QString::fromStdString(modelo);
    std::atexit(apagarPrivada);
    ::setenv("HOME", modelo.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (modelo + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (modelo + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (modelo + "/.cache").c_str(), 1);
    // The temporary folder too, so that what a reader leaves there is seen
    // by its target alone (fuzzing workers run side by side).
    const std::string temporaria = modelo + "/tmp";
    if (!QDir().mkpath(QString::fromStdString(temporaria))) falha(QStringLiteral("no private temporary folder"));
    ::setenv("TMPDIR", temporaria.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(mensagemQt);
    // Some readers ask the application for its folder or name.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    (void)argc;
    // scripts/fuzz asks the target for its seeds this way.
    if (const char* s = std::getenv("OZRA_FUZZ_SEMENTES")) {
        const QString pasta = QString::fromLocal8Bit(s);
        if (!QDir().mkpath(pasta)) falha(QStringLiteral("cannot make %1").arg(pasta));
        ozraFuzzSementes(pasta);
        std::fflush(nullptr);
        std::exit(0);
    }
    ozraFuzzIniciar();
    return 0;
}

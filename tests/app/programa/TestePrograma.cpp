// Starts OzraDxViewer in a fresh HOME and looks at what it leaves behind.
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QThread>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using ozra::teste::lerArquivo;

namespace {
// Owns one child process. If an ASSERT leaves the test early, the destructor kills the child and
// collects it, so no viewer stays running after the test.
struct Processo {
    // Stays -1 until iniciar() forks. The destructor signals only pids above zero, since kill()
    // with -1 would reach every process the user may signal.
    pid_t pid = -1;
    int status = 0;
    // Set once waitpid has collected the child. From then on the pid may belong to another
    // process, so neither esperar() nor the destructor uses it again.
    bool terminou = false;

    // Waits up to `ms` for the process to end.
    bool esperar(int ms) {
        // Polls with WNOHANG every 20 ms, because a blocking waitpid has no time limit. status can
        // be read with the WIF macros only after this has returned true; a later call returns true
        // at once.
        QElapsedTimer t;
        t.start();
        while (!terminou && t.elapsed() < ms) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                terminou = true;
            else
                QThread::msleep(20);
        }
        return terminou;
    }
    ~Processo() {
        if (pid > 0 && !terminou) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
};

QString home() {
    // Created on demand, so the child finds an existing HOME and the tests can build paths from it
    // at any time.
    const QString h = ozra::teste::pastaPessoal() + "/usuario";
    QDir().mkpath(h);
    return h;
}
QString base() {
    return home() + "/quz";
}

// Starts the program under test with its own HOME and a file for the answers it records. Each item
// of ambiente is a whole "NAME=value" string. If execv fails, the child leaves through _exit(127),
// which skips the exit handlers and destructors it inherited from the test process.
void iniciar(Processo& p, const std::vector<std::string>& args, const std::vector<std::string>& ambiente) {
    // Both texts are made before the fork, so the child finds them ready in its copy of the
    // memory.
    const QByteArray pessoal = home().toLocal8Bit();
    const QByteArray respostas = (home() + "/respostas.jsonl").toLocal8Bit();
    p.pid = ::fork();
    if (p.pid == 0) {
        ::setenv("HOME", pessoal.constData(), 1);
        ::setenv("OZRADX_RESPOSTAS", respostas.constData(), 1);
        ::unsetenv("QT_QPA_PLATFORM");
        // putenv keeps the pointer instead of copying the text. The strings belong to ambiente,
        // which lives until execv hands the environment over.
        for (const auto& a : ambiente) ::putenv(const_cast<char*>(a.c_str()));
        // The first element is the program's own path, and execv finds the end of the list by the
        // null pointer pushed last.
        std::vector<char*> argv{const_cast<char*>(OZRA_EXECUTAVEL)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(OZRA_EXECUTAVEL, argv.data());
        ::_exit(127);
    }
    // Only the parent gets here; a failed fork gives -1.
    ASSERT_GT(p.pid, 0);
}

// Gives the log's messages without the first 21 characters of each line, so comparisons start at
// the 22nd and do not depend on that prefix.
QStringList mensagens() {
    QStringList r;
    for (const QString& l :
         QString::fromUtf8(lerArquivo(base() + "/OzraDxViewer.log")).split("\r\n", Qt::SkipEmptyParts))
        r << l.mid(21);
    return r;
}

// Reads the whole log again every 50 ms until some line begins with inicio. Matching only the
// beginning lets a caller leave out the part that varies, and false means that the time ran out.
bool esperarLinha(const QString& inicio, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (const QString& m : mensagens())
            if (m.startsWith(inicio)) return true;
        QThread::msleep(50);
    }
    return false;
}
}  // namespace

TEST(Programa, FirstStartWritesSettingsAndLogsTheStartUpThenEndsByAnInjectedCrash) {
    Processo p;
    iniciar(p, {}, {});
    ASSERT_TRUE(esperarLinha("[OzraDxViewer] Carregamento concluido - entrando no loop principal", 60000))
        << mensagens().join("\n").toStdString();
    // The viewer's panes are built once the welcome page has painted, in the
    // loop: the 3D pane's builder logs its placeholder renderer then.
    const QString placeholder = "[GALERIA-DBG] FormBuilder::criarControles lado=0 adicionou renderer placeholder";
    ASSERT_TRUE(esperarLinha(placeholder, 60000)) << mensagens().join("\n").toStdString();

    // Read while the program is still running: the settings must already be on disk by the end of
    // the start-up, not only after an orderly exit.
    QSettings s(base() + "/OzraDxViewer.ini", QSettings::IniFormat);
    // The first start also points the implant dialog at the shipped library.
    EXPECT_EQ(s.childGroups(), (QStringList{"Config", "Implantes"}));
    EXPECT_EQ(s.value("Implantes/UltimaPasta").toString(), base() + "/3d/implantes");
    s.beginGroup("Config");
    // Only the presence of each key is checked, so a key without a value passes.
    for (const char* k : {"dados",
                          "ep",
                          "transpPlano",
                          "espLinha",
                          "espCursor3d",
                          "espCaptura",
                          "hole",
                          "lang2",
                          "FormatoData",
                          "caminhoImagens",
                          "caminhoDicom",
                          "adminUser",
                          "adminPass",
                          "filmePadrao",
                          "pastaDicom",
                          "caminhoExecutavel",
                          "corCoronal2",
                          "corSagital2",
                          "corAxial2",
                          "corRegua",
                          "corNumeroRegua",
                          "corCurva",
                          "addLarguraSalvar",
                          "addAlturaSalvar",
                          "obliquoNoArquivo",
                          "casasMedida",
                          "frameVideo",
                          "salvarSR_DV",
                          "Avancado",
                          "giroVolume",
                          "modoAnonimo",
                          "fontMedida"})
        EXPECT_TRUE(s.contains(k)) << k;
    EXPECT_EQ(s.value("hash").toString(), "---");
    EXPECT_EQ(s.value("dados").toString(), base() + "/3d/");
    EXPECT_EQ(s.value("caminhoExecutavel").toString(), QString(OZRA_EXECUTAVEL));

    const QStringList log = mensagens();
    // The expected beginnings in order. The loop below puts the loading steps in the middle, so
    // the last five entries have to stay the ones that follow the window's construction.
    QStringList ordem = {
        "[OzraDxViewer] Aplicacao iniciada e configuracoes carregadas",
        "[SPLASH-DETAIL] Diagnostico OpenGL - ambiente: ",
        "[SPLASH-DETAIL] Diagnostico OpenGL (OpenGL 3.2 Core - exigido pela VTK) - SUCESSO",
        "[OzraDxViewer] Construindo janela principal (QUZ3dView)",
        "[OzraDxViewer] QUZ3dView construido - parametroReabrir=nao-nulo",
        "[OzraDxViewer] Argumento de podeExecutar avaliado: '' - chamando podeExecutar()",
        "[OzraDxViewer] podeExecutar() concluido - finalizando splash",
        "[OzraDxViewer] Carregamento concluido - entrando no loop principal",
        placeholder,
    };
    // The window's construction logs its steps with their percentages (the
    // panes' builders come after, in the loop).
    for (int p : {1,  5,  10, 15, 20, 25, 27, 30, 33, 36, 37, 38, 39, 40, 41,
                  46, 51, 56, 58, 60, 64, 66, 71, 76, 81, 86, 91, 96, 100}) {
        // size() - 5 always points just before "QUZ3dView construido". The first step goes in at 9
        // - 5 = 4 and the next at 10 - 5 = 5, so the steps keep their order. Inside this loop p is
        // the percentage, not the process.
        ordem.insert(ordem.size() - 5, QStringLiteral("[OzraDxViewer] Loading %1% - ").arg(p));
        // Once the style sheet is applied the shipped data folder is copied
        // into the fresh data folder.
        if (p == 10) ordem.insert(ordem.size() - 5, "[OzraDxViewer] Dados do programa: ");
    }
    // The 9 fixed lines, 29 steps and one data line make 39. The sizes must match before the loop
    // indexes both lists, and this also rejects any extra line in the log.
    ASSERT_EQ(log.size(), ordem.size()) << log.join("\n").toStdString();
    for (int i = 0; i < ordem.size(); ++i) EXPECT_TRUE(log[i].startsWith(ordem[i])) << log[i].toStdString();
    // Counted on the raw bytes, because mensagens() drops empty parts and would not notice a last
    // line without its CRLF.
    const QByteArray bruto = lerArquivo(base() + "/OzraDxViewer.log");
    EXPECT_EQ(bruto.count("\r\n"), ordem.size());

    ::kill(p.pid, SIGSEGV);
    // The program has to log the crash and then still die of the signal. WTERMSIG has a meaning
    // only when WIFSIGNALED holds, hence the fatal check between them.
    ASSERT_TRUE(p.esperar(20000));
    ASSERT_TRUE(WIFSIGNALED(p.status));
    EXPECT_EQ(WTERMSIG(p.status), SIGSEGV);
    // Counted instead of searched, so a handler that logs the same crash twice fails.
    int crashes = 0;
    for (const QString& m : mensagens())
        if (m.startsWith("[CRASH] Excecao nao tratada - codigo 0xc0000005")) ++crashes;
    EXPECT_EQ(crashes, 1) << mensagens().join("\n").toStdString();
}

TEST(Programa, WithoutOpenGlExitsWithOneAfterTheBilingualMessage) {
    Processo p;
    // Makes Qt's xcb platform load no OpenGL integration, so the program meets a missing OpenGL on
    // any machine. It works because iniciar() also removes QT_QPA_PLATFORM, which could otherwise
    // pass the test's own platform on to the child.
    iniciar(p, {}, {"QT_XCB_GL_INTEGRATION=none"});
    ASSERT_TRUE(p.esperar(60000));
    ASSERT_TRUE(WIFEXITED(p.status));
    EXPECT_EQ(WEXITSTATUS(p.status), 1);
    bool linha = false;
    for (const QString& m : mensagens())
        linha = linha || m.startsWith("[CRASH] Placa de video/driver incompativel - makeCurrent() FALHOU");
    EXPECT_TRUE(linha) << mensagens().join("\n").toStdString();
    // One JSON object per line; the first is the message shown for the missing OpenGL.
    const QList<QByteArray> respostas = lerArquivo(home() + "/respostas.jsonl").split('\n');
    ASSERT_GE(respostas.size(), 1);
    const QJsonObject m = QJsonDocument::fromJson(respostas[0]).object();
    EXPECT_EQ(m.value("icone").toString(), "critico");
    EXPECT_EQ(m.value("titulo").toString(), "Incompatible graphics card");
    // The program has to stop before it starts to build the main window.
    EXPECT_FALSE(mensagens().join("\n").contains("Construindo janela principal"));
}

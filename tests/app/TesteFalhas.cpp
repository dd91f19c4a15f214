/*
 * Checks what reaches the log when the program crashes or Qt reports a fatal message. Some tests
 * hand a filled-in failure record straight to the filter and compare the text; others let a forked
 * child really die, then read in the parent the line the child left in the shared log file. Each
 * test begins with carregar(), and the log is removed before each run whose lines are counted. The
 * message handler tests also check that ordinary warnings are passed on without being logged.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/FiltroExcecao.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

using ozra::plataforma::InformacaoFalha;
using ozra::teste::lerArquivo;

namespace {
// Loads the configuration before asking it for the log path, and removes the old log so that
// counts start from zero. It returns nothing because ASSERT_TRUE needs a void function; a failure
// there leaves this helper, not the calling test.
void carregar() {
    ozra::teste::aplicacao();
    configuracaoGlobal()->carregarIni();
    QFile::remove(configuracaoGlobal()->caminhoLog());
    ASSERT_TRUE(instalarFiltroExcecao());
}

// Addresses the compiler cannot see through.
volatile std::uintptr_t g_baixo = 0x10;
// The base 0x10 keeps the address in the lowest page, which Linux normally leaves unmapped, so
// touching it raises a real SIGSEGV.
int* enderecoBaixo(std::uintptr_t deslocamento) {
    return reinterpret_cast<int*>(g_baixo + deslocamento);
}

// Records end in "\r\n" while the frames inside one are separated by a bare "\n", so this split
// keeps a crash and its stack together as one entry. The 21 characters skipped are the date (10),
// a space, the time (8) and two spaces.
QStringList linhasCrash() {
    QStringList r;
    for (const QString& l : QString::fromUtf8(lerArquivo(configuracaoGlobal()->caminhoLog())).split("\r\n"))
        if (l.mid(21).startsWith("[CRASH]")) r << l;
    return r;
}

// A function of this executable: the executable exports no symbols, so its
// frames show the module and offset only.
__attribute__((noinline)) void funcaoLocal() {
    asm volatile("");
}

// Runs `corpo` in a child process that has the crash filter installed and
// returns the signal that ended it (0 when it exited).
template <class F>
int sinalDoFilho(F corpo) {
    const pid_t pid = ::fork();
    // If corpo returns, the child leaves through _exit(), so it neither goes on with the parent's
    // remaining tests nor runs its exit handlers and flushes its copied buffers.
    if (pid == 0) {
        instalarFiltroExcecao();
        corpo();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
}  // namespace

TEST(FiltroExcecao, AccessViolationLineWithDetailAndFrames) {
    carregar();
    InformacaoFalha info;
    info.codigo = 0xc0000005u;
    info.endereco = 0x5555aaaa1234;
    info.temContexto = true;
    info.detalheAcesso = true;
    info.tipoAcesso = 1;
    info.enderecoAcessado = 0x10;
    // This word is printed as frame #0, ahead of the walked ones; the 4 added here is the offset
    // expected in "abort+0x4".
    info.palavraPilha = reinterpret_cast<std::uintptr_t>(&::abort) + 4;  // in libc, with a symbol
    info.numeroQuadros = 16;
    for (int i = 0; i < 16; ++i) info.quadros[i] = reinterpret_cast<std::uintptr_t>(&funcaoLocal);
    // Walked frames are numbered from 1, so index 15 is printed as #16. An address that belongs to
    // no module must still give a line, "?+0x0".
    info.quadros[15] = 0x10;  // in no module
    filtroExcecaoNaoTratada(info);
    const QStringList l = linhasCrash();
    ASSERT_EQ(l.size(), 1);
    const QStringList partes = l[0].split('\n');
    ASSERT_EQ(partes.size(), 18) << l[0].toStdString();  // header + frame 0 + 16 walked frames
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d  \\[CRASH\\] Excecao nao tratada - codigo "
                           "0xc0000005 no endereco 0x5555aaaa1234 \\(escrita no endereco de memoria 0x10\\) - "
                           "pilha:$")
            .match(partes[0])
            .hasMatch())
        << partes[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^    #0 libc\\.so\\.6\\+0x[0-9a-f]+ abort\\+0x4$").match(partes[1]).hasMatch())
        << partes[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^    #1 test_app\\+0x[0-9a-f]+$").match(partes[2]).hasMatch())
        << partes[2].toStdString();
    EXPECT_EQ(partes[17], "    #16 ?+0x0");
}

TEST(FiltroExcecao, DetailWordsAndEmptyStack) {
    carregar();
    // The access detail depends on the code as well as on the flag: 0xc0000094 has the flag set
    // and still prints none. The expected texts end in "\r" because, without frames, the header is
    // directly followed by the end of the record.
    const struct {
        std::uint32_t codigo;
        bool detalhe;
        int tipo;
        const char* esperado;
    } casos[] = {
        {0xc0000005u, true, 0,
         "codigo 0xc0000005 no endereco 0xabc (leitura no endereco de memoria 0xdeadbeef) - pilha:\r"},
        {0xc0000005u, true, 8,
         "codigo 0xc0000005 no endereco 0xabc (execucao no endereco de memoria 0xdeadbeef) - pilha:\r"},
        {0xc0000005u, false, 0, "codigo 0xc0000005 no endereco 0xabc - pilha:\r"},
        {0xc0000094u, true, 1, "codigo 0xc0000094 no endereco 0xabc - pilha:\r"},
        {0x40000015u, false, 0, "codigo 0x40000015 no endereco 0xabc - pilha:\r"},
    };
    for (const auto& c : casos) {
        QFile::remove(configuracaoGlobal()->caminhoLog());
        InformacaoFalha info;
        info.codigo = c.codigo;
        info.endereco = 0xabc;
        info.temContexto = true;
        info.detalheAcesso = c.detalhe;
        info.tipoAcesso = c.tipo;
        info.enderecoAcessado = 0xdeadbeef;
        // A zero here suppresses the frames altogether, even though numeroQuadros says 3.
        info.palavraPilha = 0;  // nothing to walk from
        info.numeroQuadros = 3;
        filtroExcecaoNaoTratada(info);
        const QByteArray log = lerArquivo(configuracaoGlobal()->caminhoLog());
        EXPECT_TRUE(log.endsWith(QByteArray(c.esperado) + "\n")) << log.constData();
    }
}

TEST(FiltroExcecao, RealFaultsEndTheProcessByTheirSignalAfterOneLine) {
    carregar();
    // The second case sends the signal with kill(), so there is no faulting access behind it, yet
    // it must be logged under the same code as the real one.
    const struct {
        int sinal;
        void (*corpo)();
        const char* trecho;
        bool pilha;  // the word at the stack pointer is a return address
    } casos[] = {
        {SIGSEGV, [] { *const_cast<volatile int*>(enderecoBaixo(0)) = 1; }, "codigo 0xc0000005 no endereco 0x", true},
        {SIGSEGV, [] { ::kill(::getpid(), SIGSEGV); }, "codigo 0xc0000005 no endereco 0x", true},
        // Inside raise() the word at the stack pointer may be 0: then no frames.
        {SIGABRT, [] { std::abort(); }, "codigo 0x40000015 no endereco 0x", false},
        {SIGFPE, [] { ::raise(SIGFPE); }, "codigo 0xc0000090 no endereco 0x", false},
    };
    for (const auto& c : casos) {
        QFile::remove(configuracaoGlobal()->caminhoLog());
        // Dying by the original signal shows that the filter logs and then lets the process end as
        // it would have; a child that exited normally would give 0.
        EXPECT_EQ(sinalDoFilho(c.corpo), c.sinal);
        const QStringList l = linhasCrash();
        ASSERT_EQ(l.size(), 1) << c.trecho;
        EXPECT_TRUE(l[0].contains(c.trecho)) << l[0].toStdString();
        if (c.pilha) {
            // Frame #0 comes from the stack word and #1 from the walk, so both sources are
            // checked.
            EXPECT_TRUE(l[0].contains(" - pilha:\n    #0 ")) << l[0].toStdString();
            EXPECT_TRUE(l[0].contains("\n    #1 ")) << l[0].toStdString();
        }
    }
    // The processor's own fault carries the access detail.
    QFile::remove(configuracaoGlobal()->caminhoLog());
    sinalDoFilho([] { *const_cast<volatile int*>(enderecoBaixo(0)) = 1; });
    EXPECT_TRUE(linhasCrash().value(0).contains("(escrita no endereco de memoria 0x10)"))
        << linhasCrash().value(0).toStdString();
    QFile::remove(configuracaoGlobal()->caminhoLog());
    // 0x10 plus the offset 8 gives the expected 0x18. The volatile access keeps the compiler from
    // dropping a read whose result is not used.
    sinalDoFilho([] { (void)*const_cast<volatile int*>(enderecoBaixo(8)); });
    EXPECT_TRUE(linhasCrash().value(0).contains("(leitura no endereco de memoria 0x18)"))
        << linhasCrash().value(0).toStdString();
}

TEST(TratadorMensagens, InstalledTwiceItPassesAMessageOnOnce) {
    carregar();
    instalarTratadorMensagens();
    instalarTratadorMensagens();
    ozra::teste::AvisoEsperado aviso("uma vez");
    // Before the mend the handler passed it on to itself, for ever.
    qWarning("uma vez");
    EXPECT_EQ(aviso.vezes(), 1);
}

TEST(TratadorMensagens, OnlyFatalMessagesReachTheLog) {
    carregar();
    instalarTratadorMensagens();
    {
        // The expected text is also the beginning of the critical message, so both calls count and
        // the total is 2.
        ozra::teste::AvisoEsperado aviso("apenas um aviso");
        qWarning("apenas um aviso");
        qCritical("apenas um aviso critico");
        EXPECT_EQ(aviso.vezes(), 2);  // passed on to the handler before ours
    }
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog()).isEmpty());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child first goes back to Qt's default handler, so the one installed next has that
        // behind it and not a handler left by the tests. The crash filter needs no new
        // installation: signal handlers set up by carregar() are inherited through fork().
        qInstallMessageHandler(nullptr);
        instalarTratadorMensagens();
        qFatal("falha %d", 42);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // qFatal() must still abort after the message was logged; only then does the crash filter add
    // its own line.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    // The fatal message's line, then the crash filter's for the abort that follows.
    const QStringList l = linhasCrash();
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[1].contains("codigo 0x40000015")) << l[1].toStdString();
    // The file name in the pattern comes from the place of the qFatal() call, so renaming this
    // source breaks the match.
    EXPECT_TRUE(QRegularExpression("\\[CRASH\\] Falha fatal do Qt: falha 42 \\(.*TesteFalhas\\.cpp:\\d+\\)$")
                    .match(l[0])
                    .hasMatch())
        << l[0].toStdString();
}

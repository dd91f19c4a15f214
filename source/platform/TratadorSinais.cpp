/*
 * Turns a fatal signal into a filled InformacaoFalha, passes it to the registered function and
 * lets the process die by that signal. Installation prepares what the handler could not do for
 * itself: the unwinder, the time-zone offset and a separate stack. The handler then works from the
 * saved processor context and a stack walk. The remaining functions are building blocks for the
 * registered function: they format into caller-owned memory, name an address's module and append
 * to a file.
 */
#include "platform/TratadorSinais.h"

#include <csignal>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace ozra::plataforma {

namespace {
FuncaoFalha g_funcao = nullptr;
// Set at the first crash and not cleared, so one report is made per process.
volatile sig_atomic_t g_emAndamento = 0;
long g_deslocamentoFuso = 0;  // seconds east of UTC, taken at install
// A separate stack lets the handler run even when the fault is an exhausted thread stack.
alignas(16) char g_pilhaAlternativa[128 * 1024];

constexpr int kSinais[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::uint32_t codigoWindows(int sinal, const siginfo_t* si) {
    switch (sinal) {
        case SIGSEGV: return 0xc0000005u;  // access violation
        case SIGBUS: return 0x80000002u;   // datatype misalignment
        case SIGILL: return 0xc000001du;   // illegal instruction
        case SIGFPE:
            return (si && si->si_code == FPE_INTDIV) ? 0xc0000094u   // integer divide by zero
                                                     : 0xc0000090u;  // float invalid operation
        case SIGABRT: return 0x40000015u;                            // fatal application exit
        // Keeps the signal number in the low bits: signal 10 would give 0xe000000a. None of
        // kSinais gets here.
        default: return 0xe0000000u | static_cast<std::uint32_t>(sinal);
    }
}

bool lerPalavra(std::uintptr_t endereco, std::uintptr_t& valor) {
    // process_vm_readv reports a bad address instead of faulting.
    iovec local{&valor, sizeof valor};
    iovec remoto{reinterpret_cast<void*>(endereco), sizeof valor};
    return ::process_vm_readv(::getpid(), &local, 1, &remoto, 1, 0) == static_cast<ssize_t>(sizeof valor);
}

void tratar(int sinal, siginfo_t* si, void* contexto) {
    // From here on the default action is back, so a fault inside this
    // handler ends the process by its signal.
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    ::sigaction(sinal, &padrao, nullptr);

    // A different fatal signal during the report enters the handler anew; the flag skips a second
    // report, but the reset above and the raise below still take place.
    if (!g_emAndamento) {
        g_emAndamento = 1;
        InformacaoFalha info;
        info.sinal = sinal;
        info.codigo = codigoWindows(sinal, si);
        std::uintptr_t pc = 0;
        if (contexto) {
            const auto* uc = static_cast<const ucontext_t*>(contexto);
            info.temContexto = true;
#if defined(__x86_64__)
            pc = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
            const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
            const auto erro = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_ERR]);
            // A positive si_code means the kernel raised the signal; one sent by kill or raise has
            // no accessed address to report.
            if (sinal == SIGSEGV && si && si->si_code > 0) {
                info.detalheAcesso = true;
                // In the x86 page-fault error code bit 4 marks an instruction fetch and bit 1 a
                // write: 0x14 gives 8, 0x6 gives 1, 0x4 gives 0.
                info.tipoAcesso = (erro & 0x10) ? 8 : ((erro & 0x2) ? 1 : 0);
            }
#elif defined(__aarch64__)
            pc = static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
            const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.sp);
            if (sinal == SIGSEGV && si && si->si_code > 0) info.detalheAcesso = true;
#else
            const std::uintptr_t sp = 0;
#endif
            info.endereco = pc;
            // After a call through a bad pointer on x86-64 this word is the return address, which
            // tells who made the call.
            if (sp) lerPalavra(sp, info.palavraPilha);
        }
        if (si && info.detalheAcesso) info.enderecoAcessado = reinterpret_cast<std::uintptr_t>(si->si_addr);
        // Without a program counter si_addr stands in. SIGABRT is left out because it carries no
        // fault address, and for a signal sent by a process those bytes hold other data.
        if (!pc && si && (sinal == SIGSEGV || sinal == SIGBUS || sinal == SIGILL || sinal == SIGFPE) && si->si_code > 0)
            info.endereco = reinterpret_cast<std::uintptr_t>(si->si_addr);

        // Walk from the interrupted frame: skip this handler and the signal
        // trampoline, which lie before the faulting address in the walk.
        void* quadros[64];
        const int n = ::backtrace(quadros, 64);
        int inicio = -1;
        for (int i = 0; i < n && pc; ++i)
            if (reinterpret_cast<std::uintptr_t>(quadros[i]) == pc) {
                inicio = i;
                break;
            }
        // When the walk does not contain the program counter, drop two entries, this handler and
        // the trampoline; with two or fewer, no frame is reported.
        if (inicio < 0) inicio = n > 2 ? 2 : n;
        for (int i = inicio; i < n && info.numeroQuadros < 16; ++i) {
            const auto q = reinterpret_cast<std::uintptr_t>(quadros[i]);
            if (!q) break;
            info.quadros[info.numeroQuadros++] = q;
        }
        if (g_funcao) g_funcao(info);
    }
    // A signal sent by another process does not come back on return: raise
    // it again so the process ends by it. A processor fault re-faults anyway.
    ::raise(sinal);
}
}  // namespace

bool instalarTratadorSinais(FuncaoFalha funcao) {
    // Stored before any handler is installed, so a crash right after finds it.
    g_funcao = funcao;
    // backtrace loads its unwinder on first use; do that now, not in the
    // handler.
    void* preload[2];
    ::backtrace(preload, 2);

    std::time_t agora = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&agora, &local);
    // Kept because localtime_r is not async-signal-safe; horaLocalSinal adds this number instead.
    g_deslocamentoFuso = local.tm_gmtoff;

    stack_t pilha{};
    pilha.ss_sp = g_pilhaAlternativa;
    pilha.ss_size = sizeof g_pilhaAlternativa;
    pilha.ss_flags = 0;
    if (::sigaltstack(&pilha, nullptr) != 0) return false;

    struct sigaction sa {};
    sa.sa_sigaction = &tratar;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    // sigaction stands left of && so that the remaining signals are still installed after one
    // fails.
    for (int s : kSinais) ok = ::sigaction(s, &sa, nullptr) == 0 && ok;
    return ok;
}

// On success `saida` points at the loader's own strings, valid while the module stays loaded; on
// failure it is left untouched.
bool moduloDoEndereco(std::uintptr_t endereco, ModuloEndereco& saida) {
    Dl_info di{};
    if (!::dladdr(reinterpret_cast<void*>(endereco), &di) || !di.dli_fbase) return false;
    saida.arquivo = di.dli_fname;
    saida.base = reinterpret_cast<std::uintptr_t>(di.dli_fbase);
    saida.simbolo = di.dli_sname;
    saida.inicioSimbolo = reinterpret_cast<std::uintptr_t>(di.dli_saddr);
    return true;
}

BufferSinal::BufferSinal(char* memoria, std::size_t capacidade) : m_p(memoria), m_cap(capacidade) {}

void BufferSinal::texto(const char* s) {
    if (s) texto(s, std::strlen(s));
}

void BufferSinal::texto(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n && m_n < m_cap; ++i) m_p[m_n++] = s[i];
}

// Digits are produced lowest first, padded, then copied out in reverse: 0x1f with four digits is
// held as "f100" and written "001f". The do loop gives zero its one digit.
void BufferSinal::hex(std::uint64_t v, int digitosMinimos) {
    char t[32];
    int n = 0;
    do {
        t[n++] = "0123456789abcdef"[v & 0xf];
        v >>= 4;
    } while (v && n < 32);
    while (n < digitosMinimos && n < 32) t[n++] = '0';
    while (n > 0 && m_n < m_cap) m_p[m_n++] = t[--n];
}

void BufferSinal::decimal(std::int64_t v, int digitosMinimos) {
    char t[32];
    int n = 0;
    const bool negativo = v < 0;
    // Adding 1 before negating avoids overflow for the smallest int64, whose magnitude does not
    // fit the signed type. The sign is not counted in digitosMinimos: -5 with two digits gives
    // "-05".
    std::uint64_t u = negativo ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    do {
        t[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && n < 32);
    while (n < digitosMinimos && n < 31) t[n++] = '0';
    if (negativo && m_n < m_cap) m_p[m_n++] = '-';
    while (n > 0 && m_n < m_cap) m_p[m_n++] = t[--n];
}

void horaLocalSinal(BufferSinal& b) {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    long long t = static_cast<long long>(ts.tv_sec) + g_deslocamentoFuso;
    long long dias = t / 86400;
    long long seg = t % 86400;
    // Division truncates toward zero, so -1 gives day 0 and second -1; this makes it day -1,
    // second 86399.
    if (seg < 0) {
        seg += 86400;
        --dias;
    }
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
    dias += 719468;
    // Years are counted from 1 March, which puts the leap day last. Day 719468 (1970-01-01) gives
    // era 4, doe 135080, yoe 369, doy 306 and mp 10: day 1, month 1 of year 1969 before the step
    // below.
    const long long era = (dias >= 0 ? dias : dias - 146096) / 146097;
    const long long doe = dias - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long ano = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long dia = doy - (153 * mp + 2) / 5 + 1;
    const long long mes = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next civil one: 1969
    // becomes 1970.
    if (mes <= 2) ++ano;
    b.decimal(dia, 2);
    b.texto(".");
    b.decimal(mes, 2);
    b.texto(".");
    b.decimal(ano, 4);
    b.texto(" ");
    b.decimal(seg / 3600, 2);
    b.texto(":");
    b.decimal((seg / 60) % 60, 2);
    b.texto(":");
    b.decimal(seg % 60, 2);
}

void escreverArquivoSinal(const char* caminho, const char* dados, std::size_t n) {
    if (!caminho || !*caminho) return;
    const int fd = ::open(caminho, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t feito = 0;
    // A short write resumes at the first unwritten byte; an error or a zero result ends the
    // attempt without a report to the caller.
    while (feito < n) {
        const ssize_t w = ::write(fd, dados + feito, n - feito);
        if (w <= 0) break;
        feito += static_cast<std::size_t>(w);
    }
    ::close(fd);
}

}  // namespace ozra::plataforma

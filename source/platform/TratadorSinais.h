#pragma once
// Fatal-signal handling: the Linux form of an unhandled-exception filter.
//
// SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT are caught on an alternate
// stack. The handler gathers what it can without allocating (the faulting
// address, the kind of access, the word at the stack pointer, up to 16
// return addresses), hands it to the registered function, then restores the
// default action and raises the signal again, so the process still ends by
// its signal. Everything the registered function does must be
// async-signal-safe: use BufferSinal and escreverArquivoSinal below.

#include <cstddef>
#include <cstdint>

namespace ozra::plataforma {

struct InformacaoFalha {
    int sinal = 0;
    /// The equivalent Windows exception code (SIGSEGV is 0xc0000005).
    std::uint32_t codigo = 0;
    /// Address of the faulting instruction; 0 when unknown.
    std::uintptr_t endereco = 0;
    /// True when the processor context of the fault was available.
    bool temContexto = false;
    /// True for an access violation raised by the processor, with the kind
    /// of access and the address that was accessed.
    bool detalheAcesso = false;
    /// 0 read, 1 write, 8 execute (the Windows access codes).
    int tipoAcesso = 0;
    std::uintptr_t enderecoAcessado = 0;
    /// The pointer-sized word at the faulting thread's stack pointer
    /// (0 when it could not be read).
    std::uintptr_t palavraPilha = 0;
    /// Return addresses walked from the faulting frame, at most 16.
    int numeroQuadros = 0;
    std::uintptr_t quadros[16] = {};
};

using FuncaoFalha = void (*)(const InformacaoFalha&);

/// Installs the handler for the five signals; `funcao` is called once per
/// crash. Returns false when the handlers could not be installed.
bool instalarTratadorSinais(FuncaoFalha funcao);

/// Module and symbol of a code address, found without allocating.
struct ModuloEndereco {
    const char* arquivo = nullptr;  ///< full path of the module, or null
    std::uintptr_t base = 0;
    const char* simbolo = nullptr;  ///< nearest symbol, or null
    std::uintptr_t inicioSimbolo = 0;
};
bool moduloDoEndereco(std::uintptr_t endereco, ModuloEndereco& saida);

/// Fixed-capacity text buffer for signal handlers: never allocates, cuts at
/// its capacity.
class BufferSinal {
public:
    BufferSinal(char* memoria, std::size_t capacidade);
    void texto(const char* s);
    void texto(const char* s, std::size_t n);
    void hex(std::uint64_t v, int digitosMinimos = 1);
    void decimal(std::int64_t v, int digitosMinimos = 1);
    const char* dados() const { return m_p; }
    std::size_t tamanho() const { return m_n; }
    void limpar() { m_n = 0; }

private:
    char* m_p;
    std::size_t m_cap;
    std::size_t m_n = 0;
};

/// Local time of now as "dd.MM.yyyy hh:mm:ss", safe in a signal handler (the
/// time-zone offset is taken when the handler is installed).
void horaLocalSinal(BufferSinal& b);

/// Appends the bytes to the file (created when missing, never its folder)
/// with one write; safe in a signal handler.
void escreverArquivoSinal(const char* caminho, const char* dados, std::size_t n);

}  // namespace ozra::plataforma

#pragma once
// What every fuzz target shares. A target is one .cpp that defines
// LLVMFuzzerTestOneInput (the input handed to one of the program's readers,
// through a file when the reader takes a path) and ozraFuzzSementes (valid
// files written by the program's own writers, the start of its corpus).
//
// The same .cpp builds twice: with libFuzzer in the fuzz build (scripts/fuzz)
// and, in the ordinary build, into a regression program that hands every
// kept input (tests/support/fuzz/<target>/), every seed fixture and the
// seeds it writes itself to the same function, without the fuzzer.
//
// Each process works in a private folder of its own under the temporary
// folder, with HOME pointed there, so the program's base folder, settings
// and log are the process's own and nothing of the user's is touched; the
// temporary folder (TMPDIR) is its "tmp" subfolder.
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

/// Writes the target's seeds into `pasta` (which exists).
void ozraFuzzSementes(const QString& pasta);

/// What a target makes once before its first input (a target that needs
/// nothing defines none): the fuzzer times every input, and a first input
/// that also paid for the set-up would count as slow.
void ozraFuzzIniciar();

namespace ozra::fuzz {

/// The process's private folder (HOME points there).
QString pastaPrivada();

/// A folder emptied at each call, for the files of one input.
QString pastaEntrada();

/// Writes the input as `nome` in a freshly emptied pastaEntrada() and
/// returns its path.
QString gravarEntrada(const std::uint8_t* dados, std::size_t tamanho, const QString& nome);

/// Writes `bytes` as `nome` in `pasta` (a seed); aborts when it cannot.
void gravarSemente(const QString& pasta, const QString& nome, const QByteArray& bytes);

/// Copies the file `origem` into `pasta` as `nome` (a seed); aborts when it
/// cannot.
void copiarSemente(const QString& origem, const QString& pasta, const QString& nome);

/// A broken promise of the reader (a file written outside its folder, a
/// count that disagrees with what it returned): says so and aborts, which
/// the fuzzer keeps as a crash.
[[noreturn]] void falha(const QString& texto);

}  // namespace ozra::fuzz

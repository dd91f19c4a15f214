#pragma once
// Timing lines of the brush engine, the canal overlay and the cross-section
// windows: "[PAN-PERF] " + what + " took " + whole milliseconds + " ms",
// appended to the base folder's "3d/pan_perf_debug.txt" (the base folder:
// $HOME/quz, or the executable's folder beside a "cd.ini").
//
// Each line reaches the file with one appending write, so lines of the
// worker thread and of the UI thread never mix; the file is opened for each
// line. A missing folder or any other failure drops the line silently.
// Safe from any thread.

#include <cstdint>
#include <functional>
#include <string>

/// The performance file of this process's base folder.
std::string caminhoArquivoPerf();

/// Appends `linha` and a line end to the performance file (its path found on
/// the first line, and again once the HOME changed).
void registrarPerf(const std::string& linha);

/// Whole milliseconds between two steady-clock readings in nanoseconds
/// (truncated, as the lines give them).
inline std::int64_t milissegundosEntre(std::int64_t inicioNs, std::int64_t fimNs) {
    return (fimNs - inicioNs) / 1000000;
}

/// The steady clock in nanoseconds.
std::int64_t agoraNs();

/// Times a scope: "[PAN-PERF] <rotulo> took N ms" when it ends. The clock
/// (nanoseconds) is the steady clock unless one is given.
class MedidorPerf {
public:
    explicit MedidorPerf(std::string rotulo, std::function<std::int64_t()> relogio = {});
    ~MedidorPerf();
    MedidorPerf(const MedidorPerf&) = delete;
    MedidorPerf& operator=(const MedidorPerf&) = delete;

private:
    std::string m_rotulo;
    std::function<std::int64_t()> m_relogio;
    std::int64_t m_inicio;
};

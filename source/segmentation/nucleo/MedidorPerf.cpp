#include "segmentation/nucleo/MedidorPerf.h"

#include "platform/CaminhosPlataforma.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {
/// The executable's folder, read from /proc (safe on any thread, with or
/// without an application object).
QString pastaExecutavel() {
    char caminho[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) return {};
    return QFileInfo(QFile::decodeName(QByteArray(caminho, static_cast<int>(n)))).absolutePath();
}
}  // namespace

std::string caminhoArquivoPerf() {
    const QString base = ozra::plataforma::pastaBaseInstalacao(pastaExecutavel());
    return QFile::encodeName(ozra::plataforma::caminhoLocal(QStringLiteral("C:/quz/3d/pan_perf_debug.txt"), base))
        .toStdString();
}

void registrarPerf(const std::string& linha) {
    // Found once per home (a dab writes a line): the base folder derives
    // from the HOME, and a path kept from an earlier HOME would write into a
    // folder that is no longer this run's.
    static std::mutex m;
    static std::string home;
    static std::string guardado;
    std::string caminho;
    {
        std::lock_guard<std::mutex> l(m);
        const char* h = std::getenv("HOME");
        const std::string agora = h ? h : "";
        if (guardado.empty() || agora != home) {
            home = agora;
            guardado = caminhoArquivoPerf();
        }
        caminho = guardado;
    }
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string texto;
    texto.reserve(linha.size() + 1);
    texto += linha;
    texto += '\n';
    // One write: an appending write of a short line is not interleaved with
    // another process's or thread's.
    [[maybe_unused]] const ssize_t escritos = ::write(fd, texto.data(), texto.size());
    ::close(fd);
}

std::int64_t agoraNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MedidorPerf::MedidorPerf(std::string rotulo, std::function<std::int64_t()> relogio)
    : m_rotulo(std::move(rotulo)),
      m_relogio(relogio ? std::move(relogio) : std::function<std::int64_t()>(agoraNs)),
      m_inicio(m_relogio()) {}

MedidorPerf::~MedidorPerf() {
    registrarPerf("[PAN-PERF] " + m_rotulo + " took " + std::to_string(milissegundosEntre(m_inicio, m_relogio())) +
                  " ms");
}

#include "views/volume3d/PreparoGradientes.h"

#include <vtkDataArray.h>
#include <vtkSphericalDirectionEncoder.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ozra::cena {

namespace {

std::atomic<int>& contagemAtivos() {
    static std::atomic<int> n{0};
    return n;
}

/// How much lower than the window's thread the workers run: the slices and
/// the window's input come first while the 3D view prepares.
constexpr int kDiferencaPrioridade = 5;

/// Fresh memory is slow on the machines this runs on (a fault per 4 KiB
/// page): large result arrays ask for huge pages before their first touch.
void pedirPaginasGrandes(void* p, std::size_t bytes) {
    constexpr std::uintptr_t kGrande = std::uintptr_t(2) << 20;
    const auto inicio = (reinterpret_cast<std::uintptr_t>(p) + kGrande - 1) & ~(kGrande - 1);
    const auto fim = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kGrande - 1);
    if (fim > inicio) ::madvise(reinterpret_cast<void*>(inicio), fim - inicio, MADV_HUGEPAGE);
}

/// The last slice of each block of slices the mapper's threads take: VTK's
/// split of [0, n) into `blocos` parts, computed as VTK computes it.
bool ultimaDoBloco(int z, int n, int blocos) {
    for (int t = 0; t < blocos; ++t) {
        const int limite = std::min(n, static_cast<int>((static_cast<float>(t + 1) / static_cast<float>(blocos)) * n));
        if (limite - 1 == z) return true;
    }
    return false;
}

/// VTK's difference along one axis: central inside, one-sided (not
/// doubled) on the volume's edges and, along z, on the last slice of every
/// block (`borda`).
template <class T>
float diferenca(const T* p, vtkIdType passo, int i, int n, bool borda) {
    const auto v = [](const T* q) { return static_cast<float>(*q); };
    if (borda || i == n - 1) return v(p - passo) - v(p);
    if (i == 0) return v(p) - v(p + passo);
    return v(p - passo) - v(p + passo);
}

template <class T>
void calcular(const T* dados, const GeometriaGradientes& g, int z0, int z1, vtkDirectionEncoder* codificador,
              unsigned short* normais, unsigned char* magnitudes) {
    const int nx = g.dimensoes[0], ny = g.dimensoes[1], nz = g.dimensoes[2];
    const double* s = g.espacamento;
    const double media = (s[0] + s[1] + s[2]) / 3.0;
    const double aspecto[3] = {s[0] * 2.0 / media, s[1] * 2.0 / media, s[2] * 2.0 / media};
    const vtkIdType passoY = nx;
    const vtkIdType passoZ = vtkIdType(nx) * ny;
    const double largura = g.faixa[1] - g.faixa[0];
    // A constant volume: the scale VTK takes for independent and dependent
    // components.
    const float escala = largura != 0 ? static_cast<float>(255.0 / (0.25 * largura)) : (g.independentes ? 1.0f : 0.0f);
    const float tolerancia = static_cast<float>(.00001 * largura);
    for (int z = z0; z < z1; ++z) {
        const bool ultima = ultimaDoBloco(z, nz, g.blocos);
        for (int y = 0; y < ny; ++y) {
            const vtkIdType linha = z * passoZ + y * passoY;
            const T* p = dados + linha;
            for (int x = 0; x < nx; ++x, ++p) {
                float n[3] = {diferenca(p, 1, x, nx, false), diferenca(p, passoY, y, ny, false),
                              diferenca(p, passoZ, z, nz, ultima)};
                n[0] = static_cast<float>(n[0] / aspecto[0]);
                n[1] = static_cast<float>(n[1] / aspecto[1]);
                n[2] = static_cast<float>(n[2] / aspecto[2]);
                const float t =
                    static_cast<float>(std::sqrt(static_cast<double>(n[0] * n[0] + n[1] * n[1] + n[2] * n[2])));
                if (magnitudes) {
                    float valor = t * escala;
                    valor = valor < 0.0f ? 0.0f : valor;
                    valor = valor > 255.0f ? 255.0f : valor;
                    magnitudes[linha + x] = static_cast<unsigned char>(valor + 0.5);
                }
                if (t > tolerancia) {
                    n[0] /= t;
                    n[1] /= t;
                    n[2] /= t;
                } else {
                    n[0] = n[1] = n[2] = 0.0f;
                }
                normais[linha + x] = static_cast<unsigned short>(codificador->GetEncodedDirection(n));
            }
        }
    }
}

}  // namespace

bool gradientesSuportados(int tipoEscalar, int componentes, const GeometriaGradientes& g) {
    switch (tipoEscalar) {
        case VTK_CHAR:
        case VTK_UNSIGNED_CHAR:
        case VTK_SHORT:
        case VTK_UNSIGNED_SHORT: break;
        default: return false;
    }
    const int* d = g.dimensoes;
    return componentes == 1 && d[0] >= 2 && d[1] >= 2 && g.blocos >= 1 && d[2] >= 2 * g.blocos;
}

void calcularGradientes(const void* voxels, int tipoEscalar, const GeometriaGradientes& g, int z0, int z1,
                        vtkDirectionEncoder* codificador, unsigned short* normais, unsigned char* magnitudes) {
    if (!voxels || !codificador || !normais) return;
    z0 = std::max(z0, 0);
    z1 = std::min(z1, g.dimensoes[2]);
    switch (tipoEscalar) {
        case VTK_CHAR: calcular(static_cast<const char*>(voxels), g, z0, z1, codificador, normais, magnitudes); break;
        case VTK_UNSIGNED_CHAR:
            calcular(static_cast<const unsigned char*>(voxels), g, z0, z1, codificador, normais, magnitudes);
            break;
        case VTK_SHORT: calcular(static_cast<const short*>(voxels), g, z0, z1, codificador, normais, magnitudes); break;
        case VTK_UNSIGNED_SHORT:
            calcular(static_cast<const unsigned short*>(voxels), g, z0, z1, codificador, normais, magnitudes);
            break;
        default: break;
    }
}

namespace {
// The hook is replaced while workers may run: each worker takes its own
// reference to the one in force before calling it.
std::mutex& mutexGancho() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const PreparoGradientes::GanchoFatia>& ganchoFatia() {
    static std::shared_ptr<const PreparoGradientes::GanchoFatia> g;
    return g;
}
std::shared_ptr<const PreparoGradientes::GanchoFatia> ganchoAtual() {
    std::lock_guard<std::mutex> l(mutexGancho());
    return ganchoFatia();
}
}  // namespace

void PreparoGradientes::definirGanchoFatia(GanchoFatia gancho) {
    auto novo = gancho ? std::make_shared<const GanchoFatia>(std::move(gancho)) : nullptr;
    std::lock_guard<std::mutex> l(mutexGancho());
    ganchoFatia() = std::move(novo);
}

PreparoGradientes::PreparoGradientes(vtkDataArray* escalares, const GeometriaGradientes& g)
    : m_escalares(escalares), m_geometria(g), m_versao(escalares ? escalares->GetMTime() : 0) {
    ++contagemAtivos();
}

PreparoGradientes::~PreparoGradientes() {
    cancelar();
    --contagemAtivos();
}

int PreparoGradientes::ativos() {
    return contagemAtivos().load();
}

bool PreparoGradientes::iniciar(std::function<void(bool)> aoTerminar, int threads) {
    if (!m_threads.empty() || m_concluido || m_cancelado || !m_escalares) return false;
    const int* d = m_geometria.dimensoes;
    const std::size_t n = std::size_t(d[0]) * std::size_t(d[1]) * std::size_t(d[2]);
    try {
        m_normais.reset(new unsigned short[n]);
        if (m_geometria.magnitudes) m_magnitudes.reset(new unsigned char[n]);
    } catch (const std::bad_alloc&) {
        m_normais.reset();
        m_magnitudes.reset();
        return false;
    }
    pedirPaginasGrandes(m_normais.get(), n * sizeof(unsigned short));
    if (m_magnitudes) pedirPaginasGrandes(m_magnitudes.get(), n);
    // Read here: a pointer of an array that is not one block could be made
    // on first use, which only the owner's thread may do.
    m_voxels = m_escalares->GetVoidPointer(0);
    m_tipo = m_escalares->GetDataType();
    m_aoTerminar = std::move(aoTerminar);
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::max(1, std::min(threads, d[2]));
    // The encoders are made here: VTK objects are created on the owner's
    // thread; each worker reads its own.
    for (int i = 0; i < threads; ++i) m_codificadores.push_back(vtkSmartPointer<vtkSphericalDirectionEncoder>::New());
    m_threadsAtivas = threads;
    for (int i = 0; i < threads; ++i) {
        vtkDirectionEncoder* c = m_codificadores[static_cast<std::size_t>(i)];
        m_threads.emplace_back([this, c] { trabalhar(c); });
    }
    return true;
}

void PreparoGradientes::trabalhar(vtkDirectionEncoder* codificador) {
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, tid);
    if (errno == 0) ::setpriority(PRIO_PROCESS, tid, std::min(nice + kDiferencaPrioridade, 19));
    const int nz = m_geometria.dimensoes[2];
    try {
        while (!m_cancelado.load(std::memory_order_relaxed) && !m_falhou.load(std::memory_order_relaxed)) {
            if (const auto gancho = ganchoAtual()) (*gancho)(m_cancelado);
            const int z = m_proximaFatia++;
            if (z >= nz) break;
            calcularGradientes(m_voxels, m_tipo, m_geometria, z, z + 1, codificador, m_normais.get(),
                               m_magnitudes.get());
            ++m_fatiasFeitas;
        }
    } catch (...) {
        m_falhou = true;
    }
    // The last worker to end tells the owner, unless the work was cancelled.
    if (--m_threadsAtivas == 0 && !m_cancelado) {
        m_concluido = !m_falhou && m_fatiasFeitas == nz;
        if (m_aoTerminar) m_aoTerminar(m_concluido);
    }
}

void PreparoGradientes::cancelar() {
    m_cancelado = true;
    aguardar();
    m_normais.reset();
    m_magnitudes.reset();
    m_concluido = false;
}

void PreparoGradientes::aguardar() {
    for (std::thread& t : m_threads)
        if (t.joinable()) t.join();
    m_threads.clear();
}

unsigned short* PreparoGradientes::tomarNormais() {
    return m_concluido ? m_normais.release() : nullptr;
}

unsigned char* PreparoGradientes::tomarMagnitudes() {
    return m_concluido ? m_magnitudes.release() : nullptr;
}

}  // namespace ozra::cena

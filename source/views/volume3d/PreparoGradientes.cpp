#include "views/volume3d/PreparoGradientes.h"

#include "platform/PrioridadeThread.h"

#include <vtkDataArray.h>
#include <vtkPiecewiseFunction.h>
#include <vtkSphericalDirectionEncoder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace ozra::cena {

namespace {

std::atomic<int>& contagemAtivos() {
    static std::atomic<int> n{0};
    return n;
}

/// The result arrays are touched only where rows are computed: in small
/// pages, so that a page of rows the frame cannot show stays out of memory
/// (a large page would be made resident whole by its first row).
void pedirPaginasPequenas(void* p, std::size_t bytes) {
    const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto inicio = (reinterpret_cast<std::uintptr_t>(p) + pagina - 1) & ~(pagina - 1);
    const auto fim = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(pagina - 1);
    if (fim > inicio) ::madvise(reinterpret_cast<void*>(inicio), fim - inicio, MADV_NOHUGEPAGE);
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
void calcular(const T* dados, const GeometriaGradientes& g, int z, int y0, int y1, vtkDirectionEncoder* codificador,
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
    const bool ultima = ultimaDoBloco(z, nz, g.blocos);
    for (int y = y0; y < y1; ++y) {
        const vtkIdType linha = z * passoZ + y * passoY;
        const T* p = dados + linha;
        for (int x = 0; x < nx; ++x, ++p) {
            float n[3] = {diferenca(p, 1, x, nx, false), diferenca(p, passoY, y, ny, false),
                          diferenca(p, passoZ, z, nz, ultima)};
            n[0] = static_cast<float>(n[0] / aspecto[0]);
            n[1] = static_cast<float>(n[1] / aspecto[1]);
            n[2] = static_cast<float>(n[2] / aspecto[2]);
            const float t = static_cast<float>(std::sqrt(static_cast<double>(n[0] * n[0] + n[1] * n[1] + n[2] * n[2])));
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

/// The smallest and largest voxel of each row of slice z.
template <class T>
void faixasLinhas(const T* dados, const GeometriaGradientes& g, int z, int* minimo, int* maximo) {
    const int nx = g.dimensoes[0], ny = g.dimensoes[1];
    for (int y = 0; y < ny; ++y) {
        const T* p = dados + (vtkIdType(z) * ny + y) * nx;
        T menor = p[0], maior = p[0];
        for (int x = 1; x < nx; ++x) {
            menor = std::min(menor, p[x]);
            maior = std::max(maior, p[x]);
        }
        minimo[y] = static_cast<int>(menor);
        maximo[y] = static_cast<int>(maior);
    }
}

}  // namespace

void rebaixarPrioridade() {
    // The lowest there is: the slices, the window's input and the renders of
    // the panes (whose software rasterizer has threads of its own) come first
    // while the 3D view prepares. Five steps lower, the workers (one a core)
    // still took a third of every core, and the open's last renders of the
    // panes waited on them; at nice 19 a scroll's render during the
    // preparation still took several times as long as without it (a key
    // waited 100-130 ms at 800 x 800 x 600), so the workers run in the idle
    // class, and at nice 19 where the system refuses it.
    ozra::plataforma::baixarPrioridadeDaThread(19);
    ozra::plataforma::rodarThreadNoOcio();
}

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

void calcularGradientes(const void* voxels, int tipoEscalar, const GeometriaGradientes& g, int z, int y0, int y1,
                        vtkDirectionEncoder* codificador, unsigned short* normais, unsigned char* magnitudes) {
    if (!voxels || !codificador || !normais || z < 0 || z >= g.dimensoes[2]) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, g.dimensoes[1]);
    switch (tipoEscalar) {
        case VTK_CHAR:
            calcular(static_cast<const char*>(voxels), g, z, y0, y1, codificador, normais, magnitudes);
            break;
        case VTK_UNSIGNED_CHAR:
            calcular(static_cast<const unsigned char*>(voxels), g, z, y0, y1, codificador, normais, magnitudes);
            break;
        case VTK_SHORT:
            calcular(static_cast<const short*>(voxels), g, z, y0, y1, codificador, normais, magnitudes);
            break;
        case VTK_UNSIGNED_SHORT:
            calcular(static_cast<const unsigned short*>(voxels), g, z, y0, y1, codificador, normais, magnitudes);
            break;
        default: break;
    }
}

// --- the values an opacity function may show --------------------------------------------

FaixasVisiveis FaixasVisiveis::todas() {
    FaixasVisiveis f;
    const double infinito = std::numeric_limits<double>::infinity();
    f.m_faixas.emplace_back(-infinito, infinito);
    return f;
}

FaixasVisiveis FaixasVisiveis::daFuncao(vtkPiecewiseFunction* funcao, double folga) {
    if (!funcao) return todas();
    FaixasVisiveis f;
    const int n = funcao->GetSize();
    if (n == 0) return f;
    const double infinito = std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, double>> faixas;
    double anterior[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        double no[4];
        funcao->GetNodeValue(i, no);
        if (i == 0 && no[1] != 0) faixas.emplace_back(funcao->GetClamping() ? -infinito : no[0], no[0]);
        if (i > 0 && (anterior[1] != 0 || no[1] != 0)) faixas.emplace_back(anterior[0], no[0]);
        if (i == n - 1 && no[1] != 0) faixas.emplace_back(no[0], funcao->GetClamping() ? infinito : no[0]);
        std::copy(no, no + 4, anterior);
    }
    for (auto& faixa : faixas) {
        faixa.first -= folga;
        faixa.second += folga;
    }
    std::sort(faixas.begin(), faixas.end());
    for (const auto& faixa : faixas) {
        if (!f.m_faixas.empty() && faixa.first <= f.m_faixas.back().second)
            f.m_faixas.back().second = std::max(f.m_faixas.back().second, faixa.second);
        else
            f.m_faixas.push_back(faixa);
    }
    return f;
}

bool FaixasVisiveis::cruza(double minimo, double maximo) const {
    // The first stretch that does not end before `minimo`.
    const auto i = std::lower_bound(m_faixas.begin(), m_faixas.end(), minimo,
                                    [](const std::pair<double, double>& f, double v) { return f.second < v; });
    return i != m_faixas.end() && i->first <= maximo;
}

std::size_t LinhasGradientes::faltantes(const FaixasVisiveis& faixas) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < calculada.size(); ++i) n += !calculada[i] && faixas.cruza(minimo[i], maximo[i]);
    return n;
}

std::size_t LinhasGradientes::calculadas() const {
    return static_cast<std::size_t>(std::count(calculada.begin(), calculada.end(), 1));
}

void GanchoTrabalho::definir(Funcao funcao) {
    auto nova = funcao ? std::make_shared<const Funcao>(std::move(funcao)) : nullptr;
    std::lock_guard<std::mutex> l(m_mutex);
    m_funcao = std::move(nova);
}

void GanchoTrabalho::chamar(const std::atomic<bool>& cancelado) const {
    // The function is replaced while threads may call it: each takes its
    // own reference to the one in force before calling it.
    std::shared_ptr<const Funcao> f;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        f = m_funcao;
    }
    if (f) (*f)(cancelado);
}

namespace {
GanchoTrabalho& ganchoFatia() {
    static GanchoTrabalho g;
    return g;
}
}  // namespace

void PreparoGradientes::definirGanchoFatia(GanchoFatia gancho) {
    ganchoFatia().definir(std::move(gancho));
}

PreparoGradientes::PreparoGradientes(vtkDataArray* escalares, const GeometriaGradientes& g, FaixasVisiveis faixas)
    : m_escalares(escalares),
      m_geometria(g),
      m_faixas(std::move(faixas)),
      m_versao(escalares ? escalares->GetMTime() : 0) {
    ++contagemAtivos();
}

PreparoGradientes::PreparoGradientes(vtkDataArray* escalares, FaixasVisiveis faixas,
                                     std::shared_ptr<LinhasGradientes> linhas, unsigned short* normais,
                                     unsigned char* magnitudes)
    : m_escalares(escalares),
      m_faixas(std::move(faixas)),
      m_versao(escalares ? escalares->GetMTime() : 0),
      m_complemento(true),
      m_destinoNormais(normais),
      m_destinoMagnitudes(magnitudes),
      m_linhas(std::move(linhas)) {
    if (m_linhas) m_geometria = m_linhas->geometria;
    m_geometria.magnitudes = magnitudes != nullptr;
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
    const std::size_t linhas = std::size_t(d[1]) * std::size_t(d[2]);
    if (m_complemento) {
        if (!m_linhas || !m_destinoNormais || m_linhas->calculada.size() != linhas) return false;
    } else {
        try {
            // Not value-initialised: the pages stay untouched until a row
            // is written into them.
            m_normais.reset(new unsigned short[n]);
            if (m_geometria.magnitudes) m_magnitudes.reset(new unsigned char[n]);
            m_linhas = std::make_shared<LinhasGradientes>();
            m_linhas->geometria = m_geometria;
            m_linhas->minimo.resize(linhas);
            m_linhas->maximo.resize(linhas);
            m_linhas->calculada.assign(linhas, 0);
            m_minimoLinha.resize(linhas);
            m_maximoLinha.resize(linhas);
            m_faixaPronta.reset(new std::atomic<bool>[std::size_t(d[2])]);
        } catch (const std::bad_alloc&) {
            m_normais.reset();
            m_magnitudes.reset();
            m_linhas.reset();
            return false;
        }
        for (int z = 0; z < d[2]; ++z) m_faixaPronta[std::size_t(z)] = false;
        pedirPaginasPequenas(m_normais.get(), n * sizeof(unsigned short));
        if (m_magnitudes) pedirPaginasPequenas(m_magnitudes.get(), n);
        m_destinoNormais = m_normais.get();
        m_destinoMagnitudes = m_magnitudes.get();
    }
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

void PreparoGradientes::faixasDaFatia(int z) {
    const std::size_t r = std::size_t(z) * std::size_t(m_geometria.dimensoes[1]);
    int* minimo = m_minimoLinha.data() + r;
    int* maximo = m_maximoLinha.data() + r;
    switch (m_tipo) {
        case VTK_CHAR: faixasLinhas(static_cast<const char*>(m_voxels), m_geometria, z, minimo, maximo); break;
        case VTK_UNSIGNED_CHAR:
            faixasLinhas(static_cast<const unsigned char*>(m_voxels), m_geometria, z, minimo, maximo);
            break;
        case VTK_SHORT: faixasLinhas(static_cast<const short*>(m_voxels), m_geometria, z, minimo, maximo); break;
        case VTK_UNSIGNED_SHORT:
            faixasLinhas(static_cast<const unsigned short*>(m_voxels), m_geometria, z, minimo, maximo);
            break;
        default: break;
    }
    m_faixaPronta[std::size_t(z)].store(true, std::memory_order_release);
}

void PreparoGradientes::linhasDaFatia(int z, vtkDirectionEncoder* codificador) {
    const int ny = m_geometria.dimensoes[1], nz = m_geometria.dimensoes[2];
    LinhasGradientes& l = *m_linhas;
    if (!m_complemento) {
        // The range of each row's cells: rows y - 1 to y + 1 of slices z - 1
        // to z + 1, once their own ranges are in.
        const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, nz - 1);
        for (int v = z0; v <= z1; ++v)
            while (!m_faixaPronta[std::size_t(v)].load(std::memory_order_acquire)) {
                if (m_cancelado.load(std::memory_order_relaxed) || m_falhou.load(std::memory_order_relaxed)) return;
                std::this_thread::yield();
            }
        for (int y = 0; y < ny; ++y) {
            int menor = std::numeric_limits<int>::max(), maior = std::numeric_limits<int>::min();
            for (int v = z0; v <= z1; ++v)
                for (int w = std::max(y - 1, 0); w <= std::min(y + 1, ny - 1); ++w) {
                    const std::size_t r = std::size_t(v) * std::size_t(ny) + std::size_t(w);
                    menor = std::min(menor, m_minimoLinha[r]);
                    maior = std::max(maior, m_maximoLinha[r]);
                }
            const std::size_t r = std::size_t(z) * std::size_t(ny) + std::size_t(y);
            l.minimo[r] = menor;
            l.maximo[r] = maior;
        }
    }
    // Runs of rows to compute, so that a slice that shows whole is one call.
    int y = 0;
    while (y < ny) {
        const auto falta = [&](int w) {
            const std::size_t r = std::size_t(z) * std::size_t(ny) + std::size_t(w);
            return !l.calculada[r] && m_faixas.cruza(l.minimo[r], l.maximo[r]);
        };
        if (!falta(y)) {
            ++y;
            continue;
        }
        int fim = y + 1;
        while (fim < ny && falta(fim)) ++fim;
        calcularGradientes(m_voxels, m_tipo, m_geometria, z, y, fim, codificador, m_destinoNormais,
                           m_destinoMagnitudes);
        std::fill(l.calculada.begin() + std::ptrdiff_t(z) * ny + y, l.calculada.begin() + std::ptrdiff_t(z) * ny + fim,
                  static_cast<unsigned char>(1));
        y = fim;
    }
}

void PreparoGradientes::trabalhar(vtkDirectionEncoder* codificador) {
    rebaixarPrioridade();
    const int nz = m_geometria.dimensoes[2];
    const auto continuar = [this] {
        return !m_cancelado.load(std::memory_order_relaxed) && !m_falhou.load(std::memory_order_relaxed);
    };
    try {
        // The rows' own ranges first (a first preparation only), then the
        // gradients of the rows the frame may show.
        while (!m_complemento && continuar()) {
            ganchoFatia().chamar(m_cancelado);
            const int z = m_proximaFaixa++;
            if (z >= nz) break;
            faixasDaFatia(z);
        }
        while (continuar()) {
            ganchoFatia().chamar(m_cancelado);
            const int z = m_proximaFatia++;
            if (z >= nz) break;
            linhasDaFatia(z, codificador);
            if (!continuar()) break;
            ++m_fatiasFeitas;
        }
    } catch (...) {
        m_falhou = true;
    }
    // The last worker to end tells the owner, unless the work was cancelled.
    if (--m_threadsAtivas == 0 && !m_cancelado) {
        m_concluido = !m_falhou && m_fatiasFeitas == nz;
        if (m_concluido) {
            m_minimoLinha = {};
            m_maximoLinha = {};
        }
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

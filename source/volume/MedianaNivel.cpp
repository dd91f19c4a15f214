/*
 * Computes the median of a cubic block around each voxel, by a sliding histogram for 8- and 16-bit
 * single-component images and through VTK for the rest. calcularMedianaNivel checks the input,
 * picks the path and dispatches on the scalar type to medianaHistograma. There the workers draw
 * slices from a shared atomic counter, and each slides its own Janela along the rows, reading the
 * source and writing only its own slice. Results go to a separate image, handed to the caller once
 * a run completes, so a cancelled run leaves the output image as it was.
 */
#include "volume/MedianaNivel.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

namespace ozra::volume {

// The affinity mask counts only the cores granted to this process: 4 when it is pinned to 4 of 16.
// The fallback may report 0 when the count is unknown, hence its lower bound of 1.
int nucleosDisponiveis() {
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    if (sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) return std::max(1, CPU_COUNT(&conjunto));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {

// Voxel values as histogram bins: 0 for the type's smallest value.
template <typename T>
constexpr int kDeslocamento = std::is_signed<T>::value ? -static_cast<int>(std::numeric_limits<T>::min()) : 0;
// One bin for each value of the type, 256 or 65536, so a shifted value indexes the bins without a
// range check: for short, -1000 lands in bin 31768.
template <typename T>
constexpr int kValores = 1 << (8 * sizeof(T));

// Bins are counted one by one and in groups of 16: the rank is found by
// walking groups from where the previous voxel's median was (neighbouring
// medians lie close), then at most 16 bins.
constexpr int kBitsGrupo = 4;

// A two-level histogram of the current block. Two rules hold between calls: each group's count is
// the sum of its 16 bins, and m_abaixo is the sum of the groups below m_grupo. Whatever changes a
// bin must update all three, or rank walks to a wrong value.
template <typename T>
class Janela {
public:
    Janela() : m_fino(std::size_t(kValores<T>), 0), m_grosso(std::size_t(kValores<T> >> kBitsGrupo), 0) {}

    // Each entry of linhas is the offset of one row's start, so adding x visits the block's plane
    // of constant x.
    void somar(const T* base, const std::vector<std::ptrdiff_t>& linhas, int x) {
        for (std::ptrdiff_t o : linhas) {
            const int v = static_cast<int>(base[o + x]) + kDeslocamento<T>;
            ++m_fino[std::size_t(v)];
            const int g = v >> kBitsGrupo;
            ++m_grosso[std::size_t(g)];
            // Only groups strictly below the walk's position count; a value in group m_grupo
            // itself leaves the sum alone.
            m_abaixo += int(g < m_grupo);
        }
    }
    // Takes out only planes that were added before: the counts are unsigned and would wrap below
    // zero.
    void tirar(const T* base, const std::vector<std::ptrdiff_t>& linhas, int x) {
        for (std::ptrdiff_t o : linhas) {
            const int v = static_cast<int>(base[o + x]) + kDeslocamento<T>;
            --m_fino[std::size_t(v)];
            const int g = v >> kBitsGrupo;
            --m_grosso[std::size_t(g)];
            m_abaixo -= int(g < m_grupo);
        }
    }
    /// The plane at `entra` comes in and the one at `sai` goes out, in one
    /// pass over the rows (both lie on the same cache lines).
    void deslizar(const T* base, const std::vector<std::ptrdiff_t>& linhas, int entra, int sai) {
        for (std::ptrdiff_t o : linhas) {
            const int a = static_cast<int>(base[o + entra]) + kDeslocamento<T>;
            const int b = static_cast<int>(base[o + sai]) + kDeslocamento<T>;
            ++m_fino[std::size_t(a)];
            --m_fino[std::size_t(b)];
            const int ga = a >> kBitsGrupo, gb = b >> kBitsGrupo;
            ++m_grosso[std::size_t(ga)];
            --m_grosso[std::size_t(gb)];
            m_abaixo += int(ga < m_grupo) - int(gb < m_grupo);
        }
    }
    /// The value of rank k (0 the smallest) among those counted.
    T rank(int k) {
        while (m_abaixo > k) m_abaixo -= m_grosso[std::size_t(--m_grupo)];
        while (m_abaixo + m_grosso[std::size_t(m_grupo)] <= k) m_abaixo += m_grosso[std::size_t(m_grupo++)];
        // With k = 13 and 10 values below the group, resto is 3; bins counting 2, 0 and 4 leave 1,
        // 1 and then stop at the third. k must lie from 0 to the number of counted values less
        // one, otherwise the walks find no stopping point.
        int resto = k - m_abaixo;
        std::size_t b = std::size_t(m_grupo) << kBitsGrupo;
        while (resto >= m_fino[b]) resto -= m_fino[b++];
        return static_cast<T>(static_cast<int>(b) - kDeslocamento<T>);
    }

private:
    // A block holds at most 10³ values: 16 bits count them.
    std::vector<std::uint16_t> m_fino;
    std::vector<std::uint16_t> m_grosso;
    int m_grupo = 0;   ///< the group the walk stands on
    int m_abaixo = 0;  ///< values counted in the groups below it
};

// destino must not overlap origem, since neighbouring blocks and other threads still read the
// source values. Voxels are taken as contiguous, x fastest. Returns false when a worker saw the
// cancel flag.
template <typename T>
bool medianaHistograma(const T* origem, T* destino, const int dim[3], int n, const ControleMediana& controle) {
    const int nx = dim[0], ny = dim[1], nz = dim[2];
    // The block spans antes + 1 + depois = n voxels: n = 3 gives 1 and 1, n = 4 gives 2 before and
    // 1 after.
    const int antes = n / 2, depois = n - n / 2 - 1;
    const int threads = std::max(1, controle.threads > 0 ? controle.threads : nucleosDisponiveis() - 1);
    std::atomic<int> proximo{0};
    std::atomic<long> feitas{0};
    const long total = long(ny) * nz;
    std::atomic<bool> parado{false};

    const auto trabalhar = [&] {
        // One window per worker, reused for all its rows: clearing 65536 bins for each row would
        // cost far more than removing the planes left in it.
        Janela<T> janela;
        std::vector<std::ptrdiff_t> linhas;
        for (int z = proximo++; z < nz; z = proximo++) {
            const int z0 = std::max(0, z - antes), z1 = std::min(nz - 1, z + depois);
            for (int y = 0; y < ny; ++y) {
                // Tested once per row, before any plane is added.
                if (controle.cancelar && controle.cancelar->load(std::memory_order_relaxed)) {
                    parado = true;
                    return;
                }
                const int y0 = std::max(0, y - antes), y1 = std::min(ny - 1, y + depois);
                linhas.clear();
                for (int zz = z0; zz <= z1; ++zz)
                    for (int yy = y0; yy <= y1; ++yy) linhas.push_back((std::ptrdiff_t(zz) * ny + yy) * nx);
                const int porPlano = static_cast<int>(linhas.size());
                T* saida = destino + (std::ptrdiff_t(z) * ny + y) * nx;
                // The block's planes of constant x come in ahead and go out
                // behind as it slides along the row.
                int primeiro = 0, ultimo = std::min(nx - 1, depois);
                // At x = 0 the planes before the voxel are clipped away, so only 0 to depois are
                // loaded.
                for (int x = primeiro; x <= ultimo; ++x) janela.somar(origem, linhas, x);
                for (int x = 0; x < nx; ++x) {
                    // The count shrinks at the borders. For n = 4 at the first corner of a large
                    // image, 2 x 2 rows and 2 planes give 8 values, and rank 3 is taken.
                    const int contagem = porPlano * (ultimo - primeiro + 1);
                    saida[x] = janela.rank((contagem - 1) / 2);
                    // Prepares the window for x + 1. With n = 3 and x = 5, plane 7 enters and
                    // plane 4 leaves; near the row's ends only one of the two may happen.
                    const bool entra = x + 1 + depois < nx, sai = x - antes >= 0;
                    if (entra && sai)
                        janela.deslizar(origem, linhas, ++ultimo, primeiro++);
                    else if (entra)
                        janela.somar(origem, linhas, ++ultimo);
                    else if (sai)
                        janela.tirar(origem, linhas, primeiro++);
                }
                // Empties the window so the next row starts from zero counts. m_grupo stays where
                // it was, a good starting point for the next row's first median.
                for (int x = primeiro; x <= ultimo; ++x) janela.tirar(origem, linhas, x);
            }
            const long f = feitas += ny;
            if (controle.andamento) controle.andamento->store(double(f) / double(total), std::memory_order_relaxed);
        }
    };
    // The calling thread works as well, so only threads - 1 are started. All must be joined before
    // returning, because the lambda refers to this function's locals.
    std::vector<std::thread> grupo;
    for (int t = 1; t < threads; ++t) grupo.emplace_back(trabalhar);
    trabalhar();
    for (std::thread& t : grupo) t.join();
    return !parado;
}

// The path for other scalar types or several components; controle.threads plays no part here.
bool medianaVtk(vtkImageData* entrada, int nivel, vtkImageData* saida, const ControleMediana& controle) {
    vtkNew<vtkImageMedian3D> mediana;
    mediana->SetInputData(entrada);
    mediana->SetKernelSize(nivel, nivel, nivel);
    vtkNew<vtkCallbackCommand> andamento;
    andamento->SetClientData(const_cast<ControleMediana*>(&controle));
    // Runs inside Update, so controle outlives it. Cancelling takes effect at the filter's next
    // progress event.
    andamento->SetCallback([](vtkObject* origem, unsigned long, void* dados, void*) {
        const auto* c = static_cast<const ControleMediana*>(dados);
        auto* filtro = static_cast<vtkAlgorithm*>(origem);
        if (c->andamento) c->andamento->store(filtro->GetProgress());
        if (c->cancelar && c->cancelar->load()) filtro->SetAbortExecute(1);
    });
    mediana->AddObserver(vtkCommand::ProgressEvent, andamento);
    mediana->Update();
    // The flag is read again because it may be set after the last progress event; an aborted
    // output is not handed over.
    if ((controle.cancelar && controle.cancelar->load()) || mediana->GetAbortExecute()) return false;
    saida->ShallowCopy(mediana->GetOutput());
    return true;
}

}  // namespace

// Wider integers and floating types are left out because the histogram needs a bin for each
// possible value.
bool medianaPorHistograma(vtkImageData* imagem) {
    if (!imagem || imagem->GetNumberOfScalarComponents() != 1) return false;
    switch (imagem->GetScalarType()) {
        case VTK_UNSIGNED_CHAR:
        case VTK_SIGNED_CHAR:
        case VTK_CHAR:
        case VTK_SHORT:
        case VTK_UNSIGNED_SHORT: return true;
        default: return false;
    }
}

bool calcularMedianaNivel(vtkImageData* entrada, int nivel, vtkImageData* saida, const ControleMediana& controle) {
    if (!entrada || !saida || entrada->GetNumberOfPoints() == 0 || !entrada->GetScalarPointer()) return false;
    if (nivel <= 1) {
        saida->DeepCopy(entrada);
        return true;
    }
    // Ten voxels each way is the largest block the counts are sized for.
    nivel = std::min(nivel, 10);
    // The cap of 10 applies to the VTK path too.
    if (!medianaPorHistograma(entrada)) return medianaVtk(entrada, nivel, saida, controle);
    auto resultado = vtkSmartPointer<vtkImageData>::New();
    resultado->CopyStructure(entrada);
    resultado->AllocateScalars(entrada->GetScalarType(), 1);
    int dim[3];
    entrada->GetDimensions(dim);
    bool feito = false;
    void* de = entrada->GetScalarPointer();
    void* para = resultado->GetScalarPointer();
    switch (entrada->GetScalarType()) {
        case VTK_UNSIGNED_CHAR:
            feito = medianaHistograma(static_cast<const unsigned char*>(de), static_cast<unsigned char*>(para), dim,
                                      nivel, controle);
            break;
        case VTK_SIGNED_CHAR:
        case VTK_CHAR:
            feito = medianaHistograma(static_cast<const signed char*>(de), static_cast<signed char*>(para), dim, nivel,
                                      controle);
            break;
        case VTK_SHORT:
            feito = medianaHistograma(static_cast<const short*>(de), static_cast<short*>(para), dim, nivel, controle);
            break;
        // Only VTK_UNSIGNED_SHORT gets here, given the types medianaPorHistograma admits. A type
        // added there needs its own case here, or its voxels would be read as unsigned short.
        default:
            feito = medianaHistograma(static_cast<const unsigned short*>(de), static_cast<unsigned short*>(para), dim,
                                      nivel, controle);
            break;
    }
    if (!feito) return false;
    saida->ShallowCopy(resultado);
    // Workers store their totals in no fixed order, so the last one stored may be below 1; this
    // settles it.
    if (controle.andamento) controle.andamento->store(1.0);
    return true;
}

}  // namespace ozra::volume

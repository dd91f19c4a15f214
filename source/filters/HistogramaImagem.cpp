/*
 * Counts the first scalar component of an image into equal-width bins, over a given range or over
 * one trimmed of its sparse tails. Small integer images are read once into a per-value table that
 * serves both passes; other types are read again for each pass. The last histogram sits in one
 * process-wide entry, whose mutex is held for lookup and store but not while counting.
 */
#include "filters/HistogramaImagem.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <type_traits>

namespace {

/// How many voxels hold each value of a small integer type, and its range.
struct TabelaValores {
    std::vector<std::uint64_t> contagem;  ///< index: value - menorPossivel
    long menorPossivel = 0;
    long minimo = 0;
    // A maximum below the minimum marks a table without voxels: loops over the values then run
    // zero times and the range counts as empty.
    long maximo = -1;
};

// `componentes` is the stride between voxels, so v[i * componentes] is the first component of
// voxel i.
template <class T>
TabelaValores tabelar(const T* v, vtkIdType n, int componentes) {
    TabelaValores t;
    t.menorPossivel = static_cast<long>(std::numeric_limits<T>::min());
    // One entry per value the type can hold: for a 16-bit short, 32767 + 32768 + 1 = 65536. With
    // an offset of 32768, the value -1000 counts at index 31768.
    t.contagem.assign(static_cast<size_t>(std::numeric_limits<T>::max()) - t.menorPossivel + 1, 0);
    const long desvio = -t.menorPossivel;
    const size_t valores = t.contagem.size();
    // Blocks of fewer than 2^32 voxels count into two 32-bit tables (half
    // the memory traffic of 64-bit counters, and two independent chains of
    // increments), folded into the 64-bit table after each block.
    std::vector<std::uint32_t> a(valores), b(valores);
    // A block adds at most 2^30 to one entry of either table, well within 32 bits. The size must
    // stay even, so that an unpaired voxel can occur in the last block alone.
    constexpr vtkIdType kBloco = vtkIdType(1) << 31;
    for (vtkIdType inicio = 0; inicio < n; inicio += kBloco) {
        const vtkIdType fim = std::min(n, inicio + kBloco);
        vtkIdType i = inicio;
        for (; i + 1 < fim; i += 2) {
            ++a[static_cast<size_t>(static_cast<long>(v[i * componentes]) + desvio)];
            ++b[static_cast<size_t>(static_cast<long>(v[(i + 1) * componentes]) + desvio)];
        }
        if (i < fim) ++a[static_cast<size_t>(static_cast<long>(v[i * componentes]) + desvio)];
        // The small tables must be zeroed here, or the next block would add these counts a second
        // time.
        for (size_t k = 0; k < valores; ++k) {
            t.contagem[k] += std::uint64_t(a[k]) + b[k];
            a[k] = b[k] = 0;
        }
    }
    long lo = -1;
    long hi = -1;
    for (size_t i = 0; i < t.contagem.size(); ++i)
        if (t.contagem[i]) {
            if (lo < 0) lo = static_cast<long>(i);
            hi = static_cast<long>(i);
        }
    if (lo >= 0) {
        t.minimo = lo + t.menorPossivel;
        t.maximo = hi + t.menorPossivel;
    }
    return t;
}

// Types left out here, such as 32-bit integers and floats, have too many possible values for a
// table and go through binsDosVoxels.
bool tabelavel(int tipo) {
    return tipo == VTK_CHAR || tipo == VTK_SIGNED_CHAR || tipo == VTK_UNSIGNED_CHAR || tipo == VTK_SHORT ||
           tipo == VTK_UNSIGNED_SHORT;
}

// On false `t` is left untouched. An image with scalars but no voxels still gives true, with an
// empty table.
bool tabelar(vtkImageData* imagem, TabelaValores& t) {
    vtkDataArray* a = imagem->GetPointData() ? imagem->GetPointData()->GetScalars() : nullptr;
    if (!a || !tabelavel(a->GetDataType())) return false;
    const vtkIdType n = a->GetNumberOfTuples();
    const int k = a->GetNumberOfComponents();
    void* p = a->GetVoidPointer(0);
    switch (a->GetDataType()) {
        // Whether plain char is signed depends on the platform; numeric_limits<char> keeps the
        // table's offset right either way.
        case VTK_CHAR: t = tabelar(static_cast<const char*>(p), n, k); break;
        case VTK_SIGNED_CHAR: t = tabelar(static_cast<const signed char*>(p), n, k); break;
        case VTK_UNSIGNED_CHAR: t = tabelar(static_cast<const unsigned char*>(p), n, k); break;
        case VTK_SHORT: t = tabelar(static_cast<const short*>(p), n, k); break;
        case VTK_UNSIGNED_SHORT: t = tabelar(static_cast<const unsigned short*>(p), n, k); break;
        default: return false;
    }
    return true;
}

/// The bin of `v`, or -1 outside [lo, hi].
inline int binDe(double v, double lo, double hi, double largura, int n) {
    // The negated test also turns NaN away, since both comparisons fail for it.
    if (!(v >= lo && v <= hi)) return -1;
    // A value equal to `hi` would give bin n: with lo 0, hi 512 and 512 bins, 512 / 1 = 512, which
    // is brought back to 511.
    return std::min(static_cast<int>((v - lo) / largura), n - 1);
}

// Each value's whole count goes into one bin, so bins narrower than 1 can stay empty: for 0 to 255
// in 512 bins the width is about 0.498, and value 1 lands in bin 2, leaving bin 1 at zero.
std::vector<double> binsDaTabela(const TabelaValores& t, double lo, double hi, int n) {
    std::vector<double> bins(n, 0.0);
    const double largura = (hi - lo) / n;
    for (long v = t.minimo; v <= t.maximo; ++v) {
        const std::uint64_t c = t.contagem[static_cast<size_t>(v - t.menorPossivel)];
        if (!c) continue;
        const int b = binDe(static_cast<double>(v), lo, hi, largura, n);
        if (b >= 0) bins[b] += static_cast<double>(c);
    }
    return bins;
}

std::vector<double> binsDosVoxels(vtkImageData* imagem, double lo, double hi, int n) {
    std::vector<double> bins(n, 0.0);
    vtkDataArray* a = imagem->GetPointData() ? imagem->GetPointData()->GetScalars() : nullptr;
    if (!a) return bins;
    const double largura = (hi - lo) / n;
    const vtkIdType total = a->GetNumberOfTuples();
    for (vtkIdType i = 0; i < total; ++i) {
        const int b = binDe(a->GetComponent(i, 0), lo, hi, largura, n);
        if (b >= 0) bins[b] += 1;
    }
    return bins;
}

}  // namespace

std::vector<double> contarBins(vtkImageData* imagem, double lo, double hi, int n) {
    // This guards the divisions by `n` and by the bin width; a negative `n` gives an empty vector.
    if (!imagem || n <= 0 || !(hi > lo)) return std::vector<double>(std::max(n, 0), 0.0);
    TabelaValores t;
    if (tabelar(imagem, t)) return binsDaTabela(t, lo, hi, n);
    return binsDosVoxels(imagem, lo, hi, n);
}

namespace {

/// The last histogram made, by the voxels' array and its version: the open
/// makes it off the UI thread, and the 2D filter panel then finds it here.
struct UltimoHistograma {
    std::mutex mutex;
    // Compared as an address and never dereferenced, so the array may be gone by then. A new array
    // at the same address still misses, because VTK modification times keep increasing.
    const vtkDataArray* escalares = nullptr;
    vtkMTimeType versao = 0;
    HistogramaImagem h;
};
UltimoHistograma& ultimo() {
    static UltimoHistograma u;
    return u;
}

HistogramaImagem contarHistograma(vtkImageData* imagem);

}  // namespace

HistogramaImagem calcularHistogramaImagem(vtkImageData* imagem) {
    vtkDataArray* a = imagem && imagem->GetPointData() ? imagem->GetPointData()->GetScalars() : nullptr;
    if (!a) return {};
    // The image's version counts too: the 2D filter panel recounts when
    // either changed.
    const vtkMTimeType versao = std::max(imagem->GetMTime(), a->GetMTime());
    UltimoHistograma& u = ultimo();
    {
        std::lock_guard<std::mutex> trava(u.mutex);
        if (u.escalares == a && u.versao == versao) return u.h;
    }
    // Two threads asking for the same new image may both count it; the later store simply replaces
    // an equal result.
    HistogramaImagem h = contarHistograma(imagem);
    std::lock_guard<std::mutex> trava(u.mutex);
    u.escalares = a;
    u.versao = versao;
    u.h = h;
    return h;
}

namespace {

// Needs a non-null image with scalars, which calcularHistogramaImagem has checked.
HistogramaImagem contarHistograma(vtkImageData* imagem) {
    HistogramaImagem h;
    TabelaValores t;
    const bool comTabela = tabelar(imagem, t);
    double minimo = 0;
    double maximo = 0;
    if (comTabela) {
        minimo = static_cast<double>(t.minimo);
        maximo = static_cast<double>(t.maximo);
    } else {
        double r[2];
        imagem->GetPointData()->GetScalars()->GetRange(r, 0);
        minimo = r[0];
        maximo = r[1];
    }
    // Also ends here for a single-valued image, such as all voxels 7, where the bin width would be
    // zero.
    if (!(maximo > minimo)) return h;
    const auto contar = [&](double lo, double hi) {
        return comTabela ? binsDaTabela(t, lo, hi, kBinsHistograma2d)
                         : binsDosVoxels(imagem, lo, hi, kBinsHistograma2d);
    };
    const std::vector<double> primeiro = contar(minimo, maximo);
    const double w = (maximo - minimo) / kBinsHistograma2d;
    double s = 0;
    for (double c : primeiro) s += std::max(c, 0.0);
    int i = -1;
    int j = -1;
    double acumulado = 0;
    for (int k = 0; k < kBinsHistograma2d; ++k) {
        acumulado += std::max(primeiro[k], 0.0);
        // With 1,000,000 voxels counted, `i` is the first bin where the running count reaches 100
        // and `j` the first where it reaches 999,900.
        if (i < 0 && acumulado >= 0.0001 * s) i = k;
        if (j < 0 && acumulado >= 0.9999 * s) j = k;
    }
    if (i < 0) i = 0;
    if (j < 0) j = kBinsHistograma2d - 1;
    double lo = minimo;
    double hi = maximo;
    // When both limits fall in the same bin the full range is kept. Otherwise the cut runs from
    // the left edge of bin i to the right edge of bin j: for a range 0 to 5120, w is 10, and i =
    // 2, j = 399 give 20 to 4000.
    if (s > 0 && i < j) {
        lo = minimo + i * w;
        hi = minimo + (j + 1) * w;
    }
    const std::vector<double> segundo = contar(lo, hi);
    h.bins.assign(segundo.begin(), segundo.end());
    h.minimo = lo;
    h.maximo = hi;
    h.largura = (hi - lo) / kBinsHistograma2d;
    return h;
}

}  // namespace

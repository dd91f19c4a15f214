#include "views/volume3d/vtkEspacoVazioPreparado.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkType.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

vtkStandardNewMacro(vtkEspacoVazioPreparado);

namespace {

/// A block of the space-leaping volume spans 4 cells, so 5 samples, each
/// axis: block b holds samples 4b to 4b + 4 (the last block stops at the
/// volume's edge), as VTK's pass counts them.
constexpr int kBloco = 4;

int ultimaAmostra(int bloco, int amostras) {
    return std::min(bloco * kBloco + kBloco, amostras - 1);
}

/// Folds one row of samples into the row's running minima and maxima.
template <class T>
void dobrar(const T* linha, T* menores, T* maiores, int n) {
    for (int i = 0; i < n; ++i) {
        menores[i] = std::min(menores[i], linha[i]);
        maiores[i] = std::max(maiores[i], linha[i]);
    }
}

#if defined(__SSE2__)
// Eight 16-bit samples at a time; unsigned ones through the signed
// comparison with their top bit flipped, which keeps their order (SSE2 has
// no unsigned 16-bit minimum). The row's last few samples are folded as
// their own type.
template <class T>
void dobrar16(const T* linha, T* menores, T* maiores, int n) {
    static_assert(sizeof(T) == 2, "16-bit samples");
    const __m128i inverte = _mm_set1_epi16(std::is_unsigned<T>::value ? static_cast<short>(0x8000) : 0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* pm = reinterpret_cast<__m128i*>(menores + i);
        auto* px = reinterpret_cast<__m128i*>(maiores + i);
        const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(linha + i)), inverte);
        const __m128i m = _mm_xor_si128(_mm_loadu_si128(pm), inverte);
        const __m128i x = _mm_xor_si128(_mm_loadu_si128(px), inverte);
        _mm_storeu_si128(pm, _mm_xor_si128(_mm_min_epi16(m, v), inverte));
        _mm_storeu_si128(px, _mm_xor_si128(_mm_max_epi16(x, v), inverte));
    }
    for (; i < n; ++i) {
        menores[i] = std::min(menores[i], linha[i]);
        maiores[i] = std::max(maiores[i], linha[i]);
    }
}

template <>
void dobrar<short>(const short* linha, short* menores, short* maiores, int n) {
    dobrar16(linha, menores, maiores, n);
}

template <>
void dobrar<unsigned short>(const unsigned short* linha, unsigned short* menores, unsigned short* maiores, int n) {
    dobrar16(linha, menores, maiores, n);
}
#endif

/// The minimum and maximum of each block of the extent `ext` (in blocks) of
/// the voxels `dados` of dimensions `d`, mapped as VTK maps a voxel to its
/// tables, with the flag word cleared; `saida` is the whole space-leaping
/// volume, of `dSaida` blocks.
template <class T>
void faixasBlocos(const T* dados, const int d[3], const int ext[6], float desvio, float escala, unsigned short* saida,
                  const int dSaida[3]) {
    const auto mapear = [desvio, escala](T v) { return static_cast<unsigned short>((v + desvio) * escala); };
    const int x0 = ext[0] * kBloco, x1 = ultimaAmostra(ext[1], d[0]);
    const int n = x1 - x0 + 1;
    if (n <= 0) return;
    std::vector<T> menores(static_cast<std::size_t>(n)), maiores(static_cast<std::size_t>(n));
    const vtkIdType passoZ = vtkIdType(d[0]) * d[1];
    for (int bz = ext[4]; bz <= ext[5]; ++bz) {
        const int z0 = bz * kBloco, z1 = ultimaAmostra(bz, d[2]);
        for (int by = ext[2]; by <= ext[3]; ++by) {
            const int y0 = by * kBloco, y1 = ultimaAmostra(by, d[1]);
            const T* primeira = dados + z0 * passoZ + vtkIdType(y0) * d[0] + x0;
            std::copy(primeira, primeira + n, menores.begin());
            std::copy(primeira, primeira + n, maiores.begin());
            for (int z = z0; z <= z1; ++z)
                for (int y = (z == z0 ? y0 + 1 : y0); y <= y1; ++y)
                    dobrar(dados + z * passoZ + vtkIdType(y) * d[0] + x0, menores.data(), maiores.data(), n);
            unsigned short* bloco = saida + 3 * ((vtkIdType(bz) * dSaida[1] + by) * dSaida[0] + ext[0]);
            for (int bx = ext[0]; bx <= ext[1]; ++bx, bloco += 3) {
                const int a = bx * kBloco - x0, b = ultimaAmostra(bx, d[0]) - x0;
                T menor = menores[a], maior = maiores[a];
                for (int i = a + 1; i <= b; ++i) {
                    menor = std::min(menor, menores[i]);
                    maior = std::max(maior, maiores[i]);
                }
                bloco[0] = mapear(menor);
                bloco[1] = mapear(maior);
                bloco[2] = 0;
            }
        }
    }
}

}  // namespace

void vtkEspacoVazioPreparado::ThreadedRequestData(vtkInformation* request, vtkInformationVector** entradas,
                                                  vtkInformationVector* saidas, vtkImageData*** dadosEntrada,
                                                  vtkImageData** dadosSaida, int extensao[6], int id) {
    vtkDataArray* escalares = GetCurrentScalars();
    vtkImageData* entrada = dadosEntrada && dadosEntrada[0] ? dadosEntrada[0][0] : nullptr;
    vtkImageData* saida = dadosSaida ? dadosSaida[0] : nullptr;
    int d[3] = {0, 0, 0}, dSaida[3] = {0, 0, 0};
    if (entrada) entrada->GetDimensions(d);
    if (saida) saida->GetDimensions(dSaida);
    // Only the scalar ranges of one component are counted here, and only
    // where VTK's mapping keeps the voxels' order.
    const bool proprio = escalares && entrada && saida && ComputeMinMax && !ComputeGradientOpacity &&
                         escalares->GetNumberOfComponents() == 1 && escalares->HasStandardMemoryLayout() &&
                         escalares->GetNumberOfTuples() == vtkIdType(d[0]) * d[1] * d[2] && TableScale[0] > 0 &&
                         saida->GetNumberOfScalarComponents() == 3 && saida->GetScalarType() == VTK_UNSIGNED_SHORT;
    if (!proprio) {
        Superclass::ThreadedRequestData(request, entradas, saidas, dadosEntrada, dadosSaida, extensao, id);
        return;
    }
    auto* blocos = static_cast<unsigned short*>(saida->GetScalarPointer());
    const void* voxels = escalares->GetVoidPointer(0);
    const auto contar = [&](auto amostra) {
        using T = decltype(amostra);
        faixasBlocos(static_cast<const T*>(voxels), d, extensao, TableShift[0], TableScale[0], blocos, dSaida);
    };
    switch (escalares->GetDataType()) {
        case VTK_CHAR: contar(char{}); break;
        case VTK_SIGNED_CHAR: contar(static_cast<signed char>(0)); break;
        case VTK_UNSIGNED_CHAR: contar(static_cast<unsigned char>(0)); break;
        case VTK_SHORT: contar(short{}); break;
        case VTK_UNSIGNED_SHORT: contar(static_cast<unsigned short>(0)); break;
        default:
            Superclass::ThreadedRequestData(request, entradas, saidas, dadosEntrada, dadosSaida, extensao, id);
            return;
    }
    // The flags from the ranges, as VTK's pass sets them.
    if (UpdateGradientOpacityFlags)
        FillScalarAndGradientOpacityFlags(saida, extensao);
    else
        FillScalarOpacityFlags(saida, extensao);
}

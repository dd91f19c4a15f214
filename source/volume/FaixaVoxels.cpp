#include "volume/AberturaDicom.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationDoubleVectorKey.h>
#include <vtkInformationInformationVectorKey.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

/// Below this many voxels a share is not worth a thread of its own.
constexpr std::size_t kVoxelsPorThread = std::size_t(4) << 20;
/// The count is bound by memory, which a few threads already fill.
constexpr unsigned kMaximoThreads = 8;

template <class T>
void faixaSerial(const T* p, std::size_t n, T& menor, T& maior) {
    T a = p[0], b = p[0];
    for (std::size_t i = 1; i < n; ++i) {
        a = std::min(a, p[i]);
        b = std::max(b, p[i]);
    }
    menor = a;
    maior = b;
}

#if defined(__SSE2__)
// A CT's voxels are 16-bit: eight of them at a time. The unsigned ones go
// through the signed comparison with their top bit flipped (SSE2 has no
// unsigned 16-bit minimum), which keeps their order.
template <bool kSemSinal>
void faixa16(const std::uint16_t* p, std::size_t n, std::uint16_t& menor, std::uint16_t& maior) {
    const __m128i inverte = _mm_set1_epi16(kSemSinal ? static_cast<short>(0x8000) : 0);
    __m128i a = _mm_xor_si128(_mm_set1_epi16(static_cast<short>(p[0])), inverte);
    __m128i b = a;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), inverte);
        a = _mm_min_epi16(a, v);
        b = _mm_max_epi16(b, v);
    }
    alignas(16) std::int16_t as[8], bs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(as), a);
    _mm_store_si128(reinterpret_cast<__m128i*>(bs), b);
    const std::int16_t flip = kSemSinal ? static_cast<std::int16_t>(0x8000) : 0;
    std::int16_t m = *std::min_element(as, as + 8), x = *std::max_element(bs, bs + 8);
    for (; i < n; ++i) {
        const auto v = static_cast<std::int16_t>(p[i] ^ static_cast<std::uint16_t>(flip));
        m = std::min(m, v);
        x = std::max(x, v);
    }
    menor = static_cast<std::uint16_t>(m ^ flip);
    maior = static_cast<std::uint16_t>(x ^ flip);
}

void faixaSerial(const std::int16_t* p, std::size_t n, std::int16_t& menor, std::int16_t& maior) {
    std::uint16_t m, x;
    faixa16<false>(reinterpret_cast<const std::uint16_t*>(p), n, m, x);
    menor = static_cast<std::int16_t>(m);
    maior = static_cast<std::int16_t>(x);
}

void faixaSerial(const std::uint16_t* p, std::size_t n, std::uint16_t& menor, std::uint16_t& maior) {
    faixa16<true>(p, n, menor, maior);
}
#endif

/// The range of the `n` values at `p` (n > 0), counted by a few threads
/// over shares side by side.
template <class T>
void faixaParalela(const T* p, std::size_t n, double faixa[2]) {
    const unsigned nucleos = std::max(1u, std::min(kMaximoThreads, std::thread::hardware_concurrency()));
    const std::size_t k = std::max<std::size_t>(1, std::min<std::size_t>(nucleos, n / kVoxelsPorThread));
    std::vector<T> menores(k), maiores(k);
    const auto contar = [&](std::size_t i) {
        const std::size_t de = n * i / k, ate = n * (i + 1) / k;
        faixaSerial(p + de, ate - de, menores[i], maiores[i]);
    };
    std::vector<std::thread> threads;
    threads.reserve(k - 1);
    for (std::size_t i = 1; i < k; ++i) threads.emplace_back(contar, i);
    contar(0);
    for (std::thread& t : threads) t.join();
    faixa[0] = static_cast<double>(*std::min_element(menores.begin(), menores.end()));
    faixa[1] = static_cast<double>(*std::max_element(maiores.begin(), maiores.end()));
}

/// Counts the range of a one-component integer array in its own memory and
/// leaves it where the array keeps its range (the first entry of its
/// per-component information, as VTK's own count does): VTK's GetRange then
/// returns it until the array is modified. False for arrays it does not
/// count, which VTK counts.
bool contarFaixa(vtkDataArray* a) {
    const std::size_t n = static_cast<std::size_t>(a->GetNumberOfTuples());
    if (a->GetNumberOfComponents() != 1 || n == 0 || !a->HasStandardMemoryLayout()) return false;
    vtkInformation* info = a->GetInformation();
    vtkInformationVector* componentes = info->Get(vtkAbstractArray::PER_COMPONENT());
    // Counted before and not changed since: the open counts again the
    // range of an image it already counted.
    if (vtkInformation* c = componentes ? componentes->GetInformationObject(0) : nullptr)
        if (c->Has(vtkDataArray::COMPONENT_RANGE()) && a->GetMTime() <= c->GetMTime()) {
            const double* guardada = c->Get(vtkDataArray::COMPONENT_RANGE());
            if (guardada && guardada[0] <= guardada[1]) return true;
        }
    const void* p = a->GetVoidPointer(0);
    double faixa[2];
    switch (a->GetDataType()) {
        case VTK_SHORT: faixaParalela(static_cast<const std::int16_t*>(p), n, faixa); break;
        case VTK_UNSIGNED_SHORT: faixaParalela(static_cast<const std::uint16_t*>(p), n, faixa); break;
        case VTK_CHAR:
        case VTK_SIGNED_CHAR: faixaParalela(static_cast<const std::int8_t*>(p), n, faixa); break;
        case VTK_UNSIGNED_CHAR: faixaParalela(static_cast<const std::uint8_t*>(p), n, faixa); break;
        case VTK_INT: faixaParalela(static_cast<const std::int32_t*>(p), n, faixa); break;
        case VTK_UNSIGNED_INT: faixaParalela(static_cast<const std::uint32_t*>(p), n, faixa); break;
        default: return false;
    }
    if (!componentes || componentes->GetNumberOfInformationObjects() < 1) {
        vtkNew<vtkInformationVector> novo;
        novo->SetNumberOfInformationObjects(1);
        info->Set(vtkAbstractArray::PER_COMPONENT(), novo);
        componentes = novo;
    }
    componentes->GetInformationObject(0)->Set(vtkDataArray::COMPONENT_RANGE(), faixa, 2);
    return true;
}

}  // namespace

void calcularFaixaVoxels(vtkImageData* imagem) {
    vtkDataArray* escalares = imagem && imagem->GetPointData() ? imagem->GetPointData()->GetScalars() : nullptr;
    if (!escalares) return;
    // VTK's own count goes over the voxels one thread's pace at a time
    // (some 17 ms for 512 x 512 x 500 at the open, before the slices show).
    if (contarFaixa(escalares)) return;
    double faixa[2];
    for (int c = 0; c < escalares->GetNumberOfComponents(); ++c) escalares->GetRange(faixa, c);
}

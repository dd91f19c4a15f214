// The multi-scale level median against a brute-force median of every
// voxel's block (the value of rank (N - 1) / 2 of the N values the block
// holds, clipped to the image) and against vtkImageMedian3D where the whole
// odd block lies inside, on random phantoms of odd sizes and every type the
// sliding histogram takes, the extremes of each type included; float goes
// through VTK's filter.

#include "volume/MedianaNivel.h"

#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// `tipo` must be the VTK constant that belongs to T: the image is allocated by the one and its
// buffer written through the other. The fixed seed makes the same image each time, so a failure
// can be repeated. The spacing and origin aren't the defaults, so conferir can see whether they
// reach the output.
template <typename T>
vtkSmartPointer<vtkImageData> aleatoria(int tipo, const int dim[3], unsigned semente) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(dim[0], dim[1], dim[2]);
    im->SetSpacing(0.5, 0.5, 0.5);
    im->SetOrigin(-3, 2, 7);
    im->AllocateScalars(tipo, 1);
    std::mt19937 g(semente);
    auto* v = static_cast<T*>(im->GetScalarPointer());
    const vtkIdType n = im->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i) {
        if constexpr (std::is_floating_point<T>::value) {
            v[i] = static_cast<T>(std::uniform_real_distribution<double>(-2000, 4000)(g));
        } else {
            // Clusters of close values (as in a scan) with the type's ends mixed in.
            const int r = int(g() % 16);
            // One value in 16 on average is the type's minimum and one its maximum, which puts
            // both end bins of a histogram to use. The rest are drawn as int, because
            // uniform_int_distribution isn't defined for 8-bit types, and int holds the range of
            // all four integer types tested.
            if (r == 0)
                v[i] = std::numeric_limits<T>::min();
            else if (r == 1)
                v[i] = std::numeric_limits<T>::max();
            else
                v[i] = static_cast<T>(std::uniform_int_distribution<int>(std::numeric_limits<T>::min(),
                                                                         std::numeric_limits<T>::max())(g));
        }
    }
    return im;
}

// Both bounds are inclusive and already clipped to the image. `inteiro` tells whether the block
// was whole before the clipping.
struct Bloco {
    int inicio[3], fim[3];
    bool inteiro;
};

// An even block reaches one voxel further back than forward: n = 4 at 5 covers 3 to 6, n = 5
// covers 3 to 7. At position 1, n = 5 gives -1 to 3, which is clipped to 0 to 3. The block always
// holds its own voxel, so it is never empty.
Bloco bloco(const int dim[3], const int p[3], int n) {
    Bloco b{};
    b.inteiro = true;
    for (int e = 0; e < 3; ++e) {
        b.inicio[e] = p[e] - n / 2;
        b.fim[e] = p[e] + (n - n / 2 - 1);
        // Has to be tested before the two lines below, since after clipping the bounds are inside
        // the image in any case.
        if (b.inicio[e] < 0 || b.fim[e] >= dim[e]) b.inteiro = false;
        b.inicio[e] = std::max(0, b.inicio[e]);
        b.fim[e] = std::min(dim[e] - 1, b.fim[e]);
    }
    return b;
}

// nth_element puts just the value of rank k in place, which is enough and cheaper than a full
// sort. With 4 values k is 1, the lower of the two middle ones, and with 5 it is 2. The result is
// therefore a value the block really holds, never a mean of two.
template <typename T>
T forcaBruta(const T* v, const int dim[3], const Bloco& b) {
    std::vector<T> valores;
    for (int z = b.inicio[2]; z <= b.fim[2]; ++z)
        for (int y = b.inicio[1]; y <= b.fim[1]; ++y)
            for (int x = b.inicio[0]; x <= b.fim[0]; ++x)
                valores.push_back(v[(std::size_t(z) * dim[1] + y) * dim[0] + x]);
    const std::size_t k = (valores.size() - 1) / 2;
    std::nth_element(valores.begin(), valores.begin() + std::ptrdiff_t(k), valores.end());
    return valores[k];
}

/// Compares the level with the brute force (everywhere, or only where the
/// odd block lies whole inside) and with VTK's filter inside at odd levels.
/// Returns the voxels compared.
template <typename T>
long conferir(int tipo, const int dim[3], int nivel, bool soDentro, unsigned semente, int threads) {
    // Input and output are separate images and `entrada` stays unchanged, because the brute force
    // reads it again afterwards.
    vtkSmartPointer<vtkImageData> entrada = aleatoria<T>(tipo, dim, semente);
    auto saida = vtkSmartPointer<vtkImageData>::New();
    ozra::volume::ControleMediana c;
    c.threads = threads;
    EXPECT_TRUE(ozra::volume::calcularMedianaNivel(entrada, nivel, saida, c));
    // The output image starts empty, so its size, type, spacing and origin must all come from the
    // calculation.
    int d[3];
    saida->GetDimensions(d);
    EXPECT_TRUE(std::equal(d, d + 3, dim));
    EXPECT_EQ(saida->GetScalarType(), tipo);
    EXPECT_DOUBLE_EQ(saida->GetSpacing()[0], 0.5);
    EXPECT_DOUBLE_EQ(saida->GetOrigin()[2], 7);
    const T* de = static_cast<const T*>(entrada->GetScalarPointer());
    const T* para = static_cast<const T*>(saida->GetScalarPointer());
    vtkNew<vtkImageMedian3D> vtk;
    // An even block has no middle voxel, so VTK's filter is consulted at odd levels alone; at even
    // levels the brute force is the one reference.
    const bool comVtk = nivel % 2 == 1;
    if (comVtk) {
        vtk->SetInputData(entrada);
        vtk->SetKernelSize(nivel, nivel, nivel);
        vtk->Update();
    }
    const T* deVtk = comVtk ? static_cast<const T*>(vtk->GetOutput()->GetScalarPointer()) : nullptr;
    long comparados = 0;
    // Shared by both comparisons below to stop at five messages. The counter goes up just on a
    // difference, since the && before it ends the test for equal voxels.
    int erros = 0;
    for (int z = 0; z < dim[2]; ++z)
        for (int y = 0; y < dim[1]; ++y)
            for (int x = 0; x < dim[0]; ++x) {
                const int p[3] = {x, y, z};
                const Bloco b = bloco(dim, p, nivel);
                const bool dentro = b.inteiro && nivel % 2 == 1;
                if (soDentro && !dentro) continue;
                const std::size_t i = (std::size_t(z) * dim[1] + y) * dim[0] + x;
                const T esperado = forcaBruta(de, dim, b);
                ++comparados;
                if (para[i] != esperado && erros++ < 5)
                    ADD_FAILURE() << "level " << nivel << " voxel (" << x << ", " << y << ", " << z
                                  << "): " << double(para[i]) << " instead of " << double(esperado);
                // The comparison with VTK is limited to whole blocks, so nothing depends on how
                // its filter treats the borders.
                if (dentro && deVtk && para[i] != deVtk[i] && erros++ < 5)
                    ADD_FAILURE() << "level " << nivel << " voxel (" << x << ", " << y << ", " << z
                                  << ") differs from vtkImageMedian3D";
            }
    // The callers require more than 0, so a run in which no voxel qualified can't pass as a
    // success.
    return comparados;
}

}  // namespace

TEST(MedianaNivel, EveryLevelIsTheRankOfItsClippedBlockAndVtksMedianInside) {
    // The three sides differ, so an exchange of axes in the indexing would show. The smallest side
    // is 11, hence even level 10 leaves some whole blocks inside.
    const int tamanhos[][3] = {{21, 17, 15}, {13, 23, 11}};
    for (const auto& dim : tamanhos)
        for (int nivel = 1; nivel <= 10; ++nivel) {
            SCOPED_TRACE(testing::Message() << "level " << nivel << " on " << dim[0] << "x" << dim[1] << "x" << dim[2]);
            // Depends on level and size, so each pair gets its own image: level 3 on the 21-wide
            // size gives 3 * 31 + 21 = 114.
            const unsigned semente = unsigned(nivel * 31 + dim[0]);
            EXPECT_GT((conferir<uint8_t>(VTK_UNSIGNED_CHAR, dim, nivel, false, semente, 3)), 0);
            EXPECT_GT((conferir<int8_t>(VTK_SIGNED_CHAR, dim, nivel, false, semente, 2)), 0);
            EXPECT_GT((conferir<int16_t>(VTK_SHORT, dim, nivel, false, semente, 3)), 0);
            EXPECT_GT((conferir<uint16_t>(VTK_UNSIGNED_SHORT, dim, nivel, false, semente, 1)), 0);
            // VTK's own filter: the median where the odd block is whole.
            if (nivel % 2 == 1 && nivel <= std::min({dim[0], dim[1], dim[2]})) {
                // Even levels are left out for float, because with soDentro set conferir would
                // skip each voxel and return 0.
                EXPECT_GT((conferir<float>(VTK_FLOAT, dim, nivel, true, semente, 0)), 0);
            }
        }
}

// The first round's voxels are the reference and those of 2 and 5 threads must equal them exactly.
// An odd level on unequal sides makes sure the work can't be divided evenly in each case.
TEST(MedianaNivel, ThreadCountsGiveTheSameVoxelsAndACancelledLevelIsNotValid) {
    const int dim[3] = {33, 29, 27};
    vtkSmartPointer<vtkImageData> entrada = aleatoria<int16_t>(VTK_SHORT, dim, 7);
    std::vector<int16_t> primeiro;
    for (int threads : {1, 2, 5}) {
        auto saida = vtkSmartPointer<vtkImageData>::New();
        // New in each round, so a final 1.0 must come from this calculation. The control holds
        // just its address, so it has to outlive the call.
        std::atomic<double> andamento{0};
        ozra::volume::ControleMediana c;
        c.threads = threads;
        c.andamento = &andamento;
        ASSERT_TRUE(ozra::volume::calcularMedianaNivel(entrada, 7, saida, c));
        EXPECT_DOUBLE_EQ(andamento.load(), 1.0);
        const auto* v = static_cast<const int16_t*>(saida->GetScalarPointer());
        // Copied out because `saida` and its buffer go away at the end of the round while the
        // voxels must last to the next.
        std::vector<int16_t> voxels(v, v + saida->GetNumberOfPoints());
        if (primeiro.empty())
            primeiro = voxels;
        else
            EXPECT_EQ(voxels, primeiro) << threads << " threads";
    }
    // Cancelled before it starts: the histogram path and VTK's both give up.
    std::atomic<bool> cancelar{true};
    ozra::volume::ControleMediana c;
    c.cancelar = &cancelar;
    auto saida = vtkSmartPointer<vtkImageData>::New();
    EXPECT_FALSE(ozra::volume::calcularMedianaNivel(entrada, 5, saida, c));
    // The caller's output must still be empty after a cancelled level, not partly filled. The flag
    // stays set, so the float image below is refused through the same control.
    EXPECT_EQ(saida->GetNumberOfPoints(), 0);
    vtkSmartPointer<vtkImageData> real = aleatoria<float>(VTK_FLOAT, dim, 9);
    EXPECT_FALSE(ozra::volume::calcularMedianaNivel(real, 5, saida, c));
    // No voxels: nothing to make.
    auto vazia = vtkSmartPointer<vtkImageData>::New();
    EXPECT_FALSE(ozra::volume::calcularMedianaNivel(vazia, 3, saida));
    // Short goes through the histogram and float doesn't, which confirms that the two cancelled
    // calls above took different paths.
    EXPECT_TRUE(ozra::volume::medianaPorHistograma(entrada));
    EXPECT_FALSE(ozra::volume::medianaPorHistograma(real));
}

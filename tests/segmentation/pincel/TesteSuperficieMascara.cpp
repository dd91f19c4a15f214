// CleanMaskImage and BuildMaskSurface against the bare VTK chain with the
// default parameters, as data; their options; and what bad input gets.

#include "ApoioMotor.h"

#include "segmentation/nucleo/SuperficieMascara.h"
#include "support/CadeiaMascaraVtk.h"

#include <gtest/gtest.h>

#include <vtkCellData.h>
#include <vtkFloatArray.h>

#include <cmath>

using namespace ozra::teste;

namespace {

/// A canal-like tube along a bent path and a ball, label 5, the tube cut by
/// a gap one voxel wide at the mask's middle, which the clean-up's closing
/// fills; `lacuna` is the gap's voxel on the tube's axis.
vtkSmartPointer<vtkImageData> fantasmaCanal(int nx, int ny, int nz, double sx, double sy, double sz,
                                            int lacuna[3] = nullptr) {
    vtkSmartPointer<vtkImageData> m = mascaraVazia(nx, ny, nz, sx, sy, sz);
    // The centre is in the same units as the spacing, so the shapes keep their size when the voxel
    // size changes.
    const double cx = nx * sx / 2, cy = ny * sy / 2, cz = nz * sz / 2;
    // In the 70-voxel case with 0.45 spacing cx is 15.75, so gx is 35.
    const int gx = static_cast<int>(std::lround(cx / sx));
    pintar(m, 5, [&](double x, double y, double z) {
        const double t = (x - cx) / (nx * sx);
        // At x = cx the sine is zero, so the tube's axis passes through (cx, cy, cz + 2) there;
        // the lacuna voxel below is computed from that point.
        const double ty = y - cy - 4 * std::sin(3 * t), tz = z - cz - 2;
        // The gap is tested on the rounded voxel index, not on a distance, so it is one voxel
        // thick in x at any spacing.
        const bool tubo =
            std::fabs(x - cx) < 0.35 * nx * sx && ty * ty + tz * tz < 1.6 * 1.6 && std::lround(x / sx) != gx;
        // The ball's centre lies 3 from the gap's plane and its radius is 2.8, so it cannot fill
        // the gap.
        const double bx = x - cx - 3, by = y - cy + 3, bz = z - cz + 3;
        return tubo || bx * bx + by * by + bz * bz < 2.8 * 2.8;
    });
    if (lacuna) {
        lacuna[0] = gx;
        lacuna[1] = static_cast<int>(std::lround(cy / sy));
        lacuna[2] = static_cast<int>(std::lround((cz + 2) / sz));
    }
    return m;
}

TEST(SuperficieMascara, CleanAndSurfaceEqualTheBareVtkChainAsData) {
    const struct {
        const char* nome;
        int dims[3];
        double espacamento[3];
        // Handed only to the reference chain. The factors follow each spacing over the smallest,
        // as 0.4 / 0.3 = 4/3 and 0.6 / 0.3 = 2, but 0.9 / 0.3 = 3 is expected as 2.5.
        double mag[3];
    } casos[] = {
        {"isotropic 0.45 mm", {70, 60, 50}, {0.45, 0.45, 0.45}, {1, 1, 1}},
        {"0.3 x 0.3 x 0.9 mm", {100, 90, 30}, {0.3, 0.3, 0.9}, {1, 1, 2.5}},
        {"0.3 x 0.4 x 0.6 mm", {100, 80, 50}, {0.3, 0.4, 0.6}, {1, 4.0 / 3.0, 2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        int lacuna[3];
        vtkSmartPointer<vtkImageData> m = fantasmaCanal(c.dims[0], c.dims[1], c.dims[2], c.espacamento[0],
                                                        c.espacamento[1], c.espacamento[2], lacuna);
        // The gap has to be open in the input, or finding it filled after the clean-up would prove
        // nothing.
        ASSERT_EQ(voxel(m, lacuna[0], lacuna[1], lacuna[2]), 0);
        // No label is passed here, while the reference is told 5; equal bytes show that the label
        // comes from the mask.
        vtkSmartPointer<vtkImageData> limpa = CleanMaskImage(m, MaskCleanupOptions{});
        vtkSmartPointer<vtkImageData> referencia = limpezaVtk(m, 5);
        ASSERT_TRUE(limpa);
        EXPECT_EQ(limpa->GetScalarType(), VTK_UNSIGNED_CHAR);
        // Must stop the test on a mismatch, since std::equal reads as many bytes from the
        // reference as limpa has.
        ASSERT_EQ(tamanho(limpa), tamanho(referencia));
        EXPECT_TRUE(std::equal(bytes(limpa), bytes(limpa) + tamanho(limpa), bytes(referencia)));
        EXPECT_EQ(voxel(limpa, lacuna[0], lacuna[1], lacuna[2]), 5) << "the closing fills the gap";
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(limpa->GetSpacing()[i], c.espacamento[i]);

        // Takes the uncleaned mask m, not limpa, because the default options include the clean-up.
        vtkSmartPointer<vtkPolyData> s = BuildMaskSurface(m, MaskSurfaceOptions{});
        vtkSmartPointer<vtkPolyData> r = cadeiaMascaraVtk(m, 5, c.mag);
        // Keeps two empty surfaces from counting as a match.
        ASSERT_GT(r->GetNumberOfPoints(), 100);
        ASSERT_EQ(s->GetNumberOfPoints(), r->GetNumberOfPoints());
        ASSERT_EQ(s->GetNumberOfPolys(), r->GetNumberOfPolys());
        // Largest difference in a single coordinate. Points are paired by index, so both chains
        // must also emit them in the same order.
        double pior = 0;
        for (vtkIdType i = 0; i < s->GetNumberOfPoints(); ++i)
            for (int k = 0; k < 3; ++k) pior = std::max(pior, std::fabs(s->GetPoint(i)[k] - r->GetPoint(i)[k]));
        EXPECT_LE(pior, 1e-5);
        EXPECT_TRUE(s->GetPointData()->GetNormals()) << "point normals";
        EXPECT_FALSE(s->GetCellData()->GetNormals());
    }
}

TEST(SuperficieMascara, OptionsSwitchTheirSteps) {
    int lacuna[3];
    vtkSmartPointer<vtkImageData> m = fantasmaCanal(60, 50, 40, 0.45, 0.45, 0.45, lacuna);
    MaskSurfaceOptions padrao;
    vtkSmartPointer<vtkPolyData> base = BuildMaskSurface(m, padrao);
    ASSERT_GT(base->GetNumberOfPolys(), 100);
    // Without decimation there are more triangles.
    MaskSurfaceOptions semDecimar = padrao;
    // A reduction of 0 turns decimation off.
    semDecimar.targetReduction = 0;
    EXPECT_GT(BuildMaskSurface(m, semDecimar)->GetNumberOfPolys(), base->GetNumberOfPolys());
    // Without the clean-up the gap stays open: another surface.
    MaskSurfaceOptions semLimpar = padrao;
    semLimpar.cleanMask = false;
    // Differing point counts are enough to tell the two surfaces apart.
    EXPECT_NE(BuildMaskSurface(m, semLimpar)->GetNumberOfPoints(), base->GetNumberOfPoints());
    MaskCleanupOptions semFechar;
    semFechar.closing = false;
    vtkSmartPointer<vtkImageData> aberta = CleanMaskImage(m, semFechar);
    EXPECT_EQ(voxel(aberta, lacuna[0], lacuna[1], lacuna[2]), 0) << "no closing, the gap stays";
    MaskCleanupOptions limiarAlto;
    // The threshold is a fraction of the label: 1.2 * 5 = 6, which no voxel of value 5 reaches.
    limiarAlto.thresholdFraction = 1.2;
    // Above the label nothing is kept.
    vtkSmartPointer<vtkImageData> vazia = CleanMaskImage(m, limiarAlto);
    // A valid mask that loses every voxel still gives an image, full of zeros; a null result is
    // for the inputs of the next test.
    ASSERT_TRUE(vazia);
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes(vazia), bytes(vazia) + tamanho(vazia), 0)), tamanho(vazia));
}

TEST(SuperficieMascara, BadInputGivesEmptyResults) {
    auto semEscalares = vtkSmartPointer<vtkImageData>::New();
    // Dimensions without AllocateScalars leave the image with no scalar array.
    semEscalares->SetDimensions(4, 4, 4);
    vtkSmartPointer<vtkImageData> zeros = mascaraVazia(10, 10, 10);
    auto negativa = vtkSmartPointer<vtkImageData>::New();
    negativa->SetDimensions(4, 4, 4);
    negativa->AllocateScalars(VTK_SHORT, 1);
    // Voxels are present but none is positive, so there is no label to take.
    negativa->GetPointData()->GetScalars()->Fill(-3);
    // The cast gives the list a single element type; the smart pointers above keep the images
    // alive during the loop.
    for (vtkImageData* m : {static_cast<vtkImageData*>(nullptr), semEscalares.Get(), zeros.Get(), negativa.Get()}) {
        // The two functions report bad input differently: a null image here, a non-null surface
        // without points below.
        EXPECT_FALSE(CleanMaskImage(m, MaskCleanupOptions{}));
        vtkSmartPointer<vtkPolyData> s = BuildMaskSurface(m, MaskSurfaceOptions{});
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetNumberOfPoints(), 0);
    }
    // A float mask of 0 and 1 is cast and handled as a 0/1 mask.
    auto real = vtkSmartPointer<vtkImageData>::New();
    real->SetDimensions(20, 20, 20);
    real->AllocateScalars(VTK_FLOAT, 1);
    // AllocateScalars does not initialise the values, so the background has to be written.
    real->GetPointData()->GetScalars()->Fill(0);
    // A cube of 8 voxels a side, indices 6 to 13; voxel (10, 10, 10), checked below, lies well
    // inside it.
    for (int z = 6; z < 14; ++z)
        for (int y = 6; y < 14; ++y)
            for (int x = 6; x < 14; ++x) *static_cast<float*>(real->GetScalarPointer(x, y, z)) = 1;
    vtkSmartPointer<vtkImageData> limpa = CleanMaskImage(real, MaskCleanupOptions{});
    ASSERT_TRUE(limpa);
    EXPECT_EQ(limpa->GetScalarType(), VTK_UNSIGNED_CHAR);
    EXPECT_EQ(voxel(limpa, 10, 10, 10), 1);
    EXPECT_GT(BuildMaskSurface(real, MaskSurfaceOptions{})->GetNumberOfPoints(), 0);
}

}  // namespace

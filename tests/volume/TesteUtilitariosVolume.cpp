// Flipping an image along one or two axes, and an ITK float image into a
// VTK image of a chosen type.

#include "FabricaVolumes.h"
#include "volume/FiltrosImagem.h"
#include "volume/UtilitariosVolume.h"

#include <itkImage.h>

#include <vtkMatrix3x3.h>

using ozra::teste::volumeTeste;

namespace {

short voxel(vtkImageData* im, int i, int j, int k) {
    return *static_cast<short*>(im->GetScalarPointer(i, j, k));
}

TEST(UtilitariosVolume, FlipsMirrorTheVoxelsAlongTheAxesAskedFor) {
    const int n[3] = {4, 5, 6};
    const struct {
        int a, b;
        bool x, y, z;
    } casos[] = {
        {0, 0, true, false, false},  {1, 0, false, true, false},   {2, 0, false, false, true},
        {1, 2, false, true, true},   {0, 2, true, false, true},    {2, 2, false, false, false},  // twice along z
        {3, 0, false, false, false}, {1, -1, false, false, false},                               // not axes
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        double esp[3] = {0.25, 0.5, 1}, origem[3] = {3, -2, 7};
        const auto original = volumeTeste(n[0], n[1], n[2], esp, origem);
        auto im = volumeTeste(n[0], n[1], n[2], esp, origem);
        espelharImagem(nullptr, c.a, c.b, im);
        ASSERT_EQ(im->GetScalarType(), VTK_SHORT);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(im->GetDimensions()[i], n[i]);
            EXPECT_DOUBLE_EQ(im->GetSpacing()[i], esp[i]);
            EXPECT_DOUBLE_EQ(im->GetOrigin()[i], origem[i]);
        }
        int diferentes = 0;
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i) {
                    const short esperado =
                        voxel(original, c.x ? n[0] - 1 - i : i, c.y ? n[1] - 1 - j : j, c.z ? n[2] - 1 - k : k);
                    if (voxel(im, i, j, k) != esperado) ++diferentes;
                }
        EXPECT_EQ(diferentes, 0);
    }
    espelharImagem(nullptr, 1, 2, nullptr);  // nothing to flip
    vtkNew<vtkImageData> vazia;
    espelharImagem(nullptr, 1, 2, vazia);
    EXPECT_EQ(vazia->GetNumberOfPoints(), 0);
}

TEST(FiltrosImagem, AnItkImageBecomesAVtkImageOfTheTypeAskedFor) {
    using Imagem = itk::Image<float, 3>;
    auto itk = Imagem::New();
    Imagem::RegionType regiao;
    Imagem::SizeType tamanho = {{3, 4, 2}};
    regiao.SetSize(tamanho);
    itk->SetRegions(regiao);
    const double esp[3] = {0.3, 0.4, 0.5}, origem[3] = {-1, 2, 9};
    itk->SetSpacing(esp);
    itk->SetOrigin(origem);
    itk->Allocate();
    float v = -2.75f;
    for (float* p = itk->GetBufferPointer(); p != itk->GetBufferPointer() + 24; ++p) *p = (v += 1.5f);

    for (int tipo : {VTK_FLOAT, VTK_SHORT}) {
        SCOPED_TRACE(tipo);
        vtkNew<vtkImageData> destino;
        ASSERT_TRUE(ozra::volume::converterItkParaVtk(destino, tipo, itk));
        EXPECT_EQ(destino->GetScalarType(), tipo);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(destino->GetDimensions()[i], int(tamanho[i]));
            EXPECT_DOUBLE_EQ(destino->GetSpacing()[i], esp[i]);
            EXPECT_DOUBLE_EQ(destino->GetOrigin()[i], origem[i]);
        }
        // x fastest, as in ITK's buffer; the cast truncates like a C cast.
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 3; ++i) {
                    const float f = itk->GetPixel({{i, j, k}});
                    const double lido = destino->GetScalarComponentAsDouble(i, j, k, 0);
                    EXPECT_DOUBLE_EQ(lido, tipo == VTK_FLOAT ? double(f) : double(short(f))) << i << j << k;
                }
        // A copy: changing ITK's image later leaves it alone.
        itk->GetBufferPointer()[0] += 100;
        EXPECT_NE(destino->GetScalarComponentAsDouble(0, 0, 0, 0), double(itk->GetBufferPointer()[0]));
        itk->GetBufferPointer()[0] -= 100;
    }
    vtkNew<vtkImageData> intocada;
    EXPECT_FALSE(ozra::volume::converterItkParaVtk(intocada, VTK_FLOAT, nullptr));
    EXPECT_EQ(intocada->GetNumberOfPoints(), 0);
}

}  // namespace

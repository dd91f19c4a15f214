// The second volume and the transform stage with the slice views: the
// stage's output becomes the three main views' image, the second image
// becomes their second image, and a bake clears the placement of their
// second-image slices; the views show the moved phantom.

#include "EstudoVistas.h"

#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

TEST(SegundoVolumeCortes, TheTransformStageFeedsTheThreeMainViewsAndTheirPixelsMove) {
    EstudoVistas t;
    CVolumeCTR& e = t.estudo;
    e.mapperVolume = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    e.mapperVolume->SetInputConnection(e.estagioImagem->GetOutputPort());
    vtkNew<vtkTransform> deslocar;
    deslocar->Translate(0, 0, 10);  // the output at z reads the input at z + 10
    ASSERT_TRUE(e.aplicarTransformacao(deslocar, 1));
    ASSERT_TRUE(e.reamostragem);
    for (CCorte2d* v : {t.cortes->coronal, t.cortes->sagital, t.cortes->axial}) {
        ASSERT_TRUE(v && v->mapper);
        EXPECT_EQ(v->mapper->GetInputConnection(0, 0), e.reamostragem->GetOutputPort());
    }
    EXPECT_EQ(e.mapperVolume->GetInputConnection(0, 0), e.reamostragem->GetOutputPort());
    // The marker of 3000 at voxel (21, 41, 31) now shows at z = 21.
    vtkImageData* atual = e.imagemAtual();
    double p[3] = {kMarcador[0], kMarcador[1], kMarcador[2] - 10}, pc[3];
    int ijk[3];
    ASSERT_TRUE(atual->ComputeStructuredCoordinates(p, ijk, pc));
    EXPECT_EQ(atual->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0), 3000);
}

TEST(SegundoVolumeCortes, TheSecondImageGoesToTheViewsAndABakeClearsTheirPlacement) {
    EstudoVistas t;
    CVolumeCTR& e = t.estudo;
    auto segunda = fantasma();
    e.adicionarVolume2(segunda);
    for (CCorte2d* v : {t.cortes->coronal, t.cortes->sagital, t.cortes->axial}) {
        ASSERT_TRUE(v->imagem2 && v->mapper2);
        EXPECT_EQ(v->mapper2->GetInput(), segunda.Get());
    }
    vtkNew<vtkTransform> placement;
    placement->Translate(4, -3, 2);
    e.volume2->SetUserMatrix(placement->GetMatrix());
    for (CCorte2d* v : {t.cortes->coronal, t.cortes->sagital, t.cortes->axial})
        v->imagem2->SetUserMatrix(placement->GetMatrix());
    ASSERT_TRUE(e.fixarVolume2(2));
    auto* fixada = vtkImageData::SafeDownCast(e.mapperVolume2->GetInput());
    ASSERT_TRUE(fixada);
    ASSERT_NE(fixada, segunda.Get());
    for (CCorte2d* v : {t.cortes->coronal, t.cortes->sagital, t.cortes->axial}) {
        EXPECT_EQ(v->imagem2->GetUserMatrix(), nullptr) << "nothing is moved twice";
        EXPECT_EQ(v->mapper2->GetInput(), fixada);
    }
    // The marker stands where the placement showed it.
    double p[3] = {kMarcador[0] + 4, kMarcador[1] - 3, kMarcador[2] + 2}, pc[3];
    int ijk[3];
    ASSERT_TRUE(fixada->ComputeStructuredCoordinates(p, ijk, pc));
    EXPECT_EQ(fixada->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0), 3000);
}

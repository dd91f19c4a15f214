#pragma once
// What the panoramic benchmarks share: a 512 x 512 x 500 volume of 0.25 mm
// voxels, a panoramic of 1000 x 500 texels on a 50 mm sheet with a 12 mm
// slab, its pane, the U-shaped arch curve on the phantom's bone ring and the
// flat slab that bare VTK reslices at the same sample count.

#include "comum/VistasBanco.h"
// After the VTK headers: Qt's "emit" must not meet TBB's.
#include "comum/CurvaArcoBanco.h"

#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>

#include <cmath>
#include <functional>

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kEspacamento = 0.25;
constexpr int kTexelsS = 1000, kTexelsT = 500;
constexpr double kAlturaPan = 50, kEspessura = 12;

vtkSmartPointer<vtkRenderWindow> janelaPan() {
    auto j = janelaBanco(kTexelsT);
    j->SetSize(kTexelsS, kTexelsT);
    return j;
}

/// The U on the phantom's bone ring (radius 45 mm about the middle), 19
/// points in order from the left leg's end.
inline void arcoBanco(const std::function<void(double, double)>& ponto) {
    pontosArcoBanco(kX * kEspacamento / 2, ponto);
}

/// The flat slab: a vertical plane through the middle of the volume, 1000 x
/// 500 output samples (the panoramic's texel size), the mean of 48 slices
/// 0.25 mm apart.
inline vtkSmartPointer<vtkImageReslice> fatiaPlana(vtkImageData* imagem, vtkMatrix4x4* eixos) {
    // Inside the volume along its whole width (a sample outside costs
    // nothing), with the panoramic's sample count.
    const double passoS = 0.12, passoT = kAlturaPan / kTexelsT;
    const double c = kX * kEspacamento / 2;
    const double linhas[4][4] = {{1, 0, 0, c - kTexelsS * passoS / 2},
                                 {0, 0, 1, c},
                                 {0, 1, 0, kZ * kEspacamento / 2 - kAlturaPan / 2},
                                 {0, 0, 0, 1}};
    eixos->DeepCopy(&linhas[0][0]);
    auto r = vtkSmartPointer<vtkImageReslice>::New();
    r->SetInputData(imagem);
    r->SetResliceAxes(eixos);
    r->SetInterpolationModeToLinear();
    r->SetOutputDimensionality(2);
    r->SetOutputSpacing(passoS, passoT, kEspacamento);
    r->SetOutputOrigin(0, 0, 0);
    r->SetOutputExtent(0, kTexelsS - 1, 0, kTexelsT - 1, 0, 0);
    r->SetSlabNumberOfSlices(static_cast<int>(std::ceil(kEspessura / kEspacamento)));
    r->SetSlabModeToMean();
    r->SetSlabSliceSpacingFraction(1.0);
    r->SetBackgroundLevel(-1000);
    return r;
}

/// The bare-VTK baseline of a new panoramic on screen: the flat slab
/// resliced again (its plane moved by a voxel) and shown in a panoramic
/// pane, once per iteration.
inline void resliceNaTela(benchmark::State& s, vtkImageData* imagem) {
    auto eixos = vtkSmartPointer<vtkMatrix4x4>::New();
    auto r = fatiaPlana(imagem, eixos);
    auto janela = janelaPan();
    auto ren = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(ren);
    auto mapper = vtkSmartPointer<vtkImageSliceMapper>::New();
    mapper->SetInputConnection(r->GetOutputPort());
    auto fatia = vtkSmartPointer<vtkImageSlice>::New();
    fatia->SetMapper(mapper);
    fatia->GetProperty()->SetColorWindow(2000);
    fatia->GetProperty()->SetColorLevel(500);
    ren->AddViewProp(fatia);
    janela->Render();
    ren->ResetCamera();
    long i = 0;
    for (auto _ : s) {
        eixos->SetElement(1, 3, kY * kEspacamento / 2 + (i++ % 2) * kEspacamento);
        r->Modified();
        janela->Render();
    }
}

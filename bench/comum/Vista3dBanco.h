#pragma once
// What the 3D-view benchmarks share: the study published over a volume with
// its 3D view drawing into a given window, and the bare baseline's volume
// property built from a filter record, the bone filter and the display check.

#include "app/CConfiguracaoGlobal.h"
#include "stores/Filtro.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QTemporaryDir>

#include <vtkColorTransferFunction.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

/// `estudo` becomes the current study over `imagem`, its volume fed to its
/// mapper, with a new 3D view in `janela`: background set, the volume in
/// its renderer, the front camera. The caller takes the view down
/// (Finalize the window, clear `estudo.volume3d`) before the study goes.
inline std::unique_ptr<CVolume3d> publicarEstudo3dBanco(CVolumeCTR& estudo, vtkImageData* imagem,
                                                        vtkSmartPointer<vtkRenderWindow> janela) {
    configuracaoGlobal()->volumeAtual = &estudo;
    estudo.imagemBruta = imagem;
    estudo.estagioImagem->SetInputData(imagem);
    estudo.estagioImagem->Update();
    estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
    estudo.volume->SetMapper(estudo.mapperVolume);
    imagem->GetBounds(estudo.limites);
    auto vista = std::make_unique<CVolume3d>(&estudo);
    estudo.volume3d = vista.get();
    vista->janela = janela;
    vista->configurarFundo();
    vista->renderizador->AddVolume(estudo.volume);
    vista->posicionarCamera('A', false);
    return vista;
}

/// The volume property the pane builds from `f`'s settings, with the colour
/// function `c` (clamped) and the scalar opacity `o`; gradient opacity off.
inline vtkSmartPointer<vtkVolumeProperty> propriedadeBanco(const Filtro& f, vtkColorTransferFunction* c,
                                                           vtkPiecewiseFunction* o) {
    c->SetClamping(1);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(0, c);
    prop->SetScalarOpacity(0, o);
    prop->SetInterpolationTypeToLinear();
    prop->SetShade(0, f.shade);
    prop->SetAmbient(0, f.ambient);
    prop->SetDiffuse(0, f.diffuse);
    prop->SetSpecular(0, f.specular);
    prop->SetSpecularPower(0, f.specularPower);
    prop->SetScalarOpacityUnitDistance(0, f.scalarOpacityUnitDistance);
    prop->SetDisableGradientOpacity(0, 1);
    return prop;
}

/// The benchmarks' bone filter: clear below 400, `opacidade` at 1000, 0.9
/// at 3000, shaded by the view's own settings, gradient opacity off (its
/// two points written when `pontosGradiente`, as the stored filters have).
inline Filtro filtroOssoBanco(double opacidade = 0.8, bool pontosGradiente = true) {
    Filtro f;
    f.color = {PontoCor{-1000, 0, 0, 0, 0.5, 0}, PontoCor{400, 0.6, 0.3, 0.2, 0.5, 0},
               PontoCor{1000, 1, 0.9, 0.8, 0.5, 0}, PontoCor{3000, 1, 1, 1, 0.5, 0}};
    f.scalarOpacity = {PontoOpacidade{-1000, 0, 0.5, 0}, PontoOpacidade{400, 0, 0.5, 0},
                       PontoOpacidade{1000, opacidade, 0.5, 0}, PontoOpacidade{3000, 0.9, 0.5, 0}};
    if (pontosGradiente) f.gradientOpacity = {PontoOpacidade{0, 1, 0.5, 0}, PontoOpacidade{255, 1, 0.5, 0}};
    f.interpolationType = 1;
    f.ambient = 0.2;
    f.diffuse = 0.7;
    f.specular = 0.2;
    f.specularPower = 10;
    f.scalarOpacityUnitDistance = 0.3;
    f.disableGradientOpacity = 1;
    f.clamping = 1;
    return f;
}

/// A folder of this run (for the base and data folders), made on first use
/// and removed when the program ends: a fixed name under the temporary
/// folder could be made first by somebody else.
inline QString pastaRunBanco() {
    static QTemporaryDir pasta;
    return pasta.path();
}

/// True, with the run skipped, without an X display.
inline bool semDisplayBanco(benchmark::State& s) {
    if (std::getenv("DISPLAY")) return false;
    s.SkipWithError("no X display: run under xvfb-run");
    return true;
}

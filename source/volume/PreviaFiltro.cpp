// The preview picture of a 3D filter: the study's volume image rendered off
// screen through the filter's transfer functions, for the filter gallery.

#include "stores/Filtro.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"
#include "volume/UtilitariosVolume.h"

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

#include <QString>

#include <algorithm>

// Builds new transfer functions on each call and hands them to the property. All the pointers are
// checked first, so a false return leaves the property and the renderer untouched.
bool aplicarFiltroPropriedade(CVolumeCTR* controlador, const Filtro* filtro, vtkVolumeProperty* propriedade,
                              vtkRenderer* renderer) {
    if (!controlador || !controlador->volume3d || !filtro || !propriedade || !renderer) return false;
    // The threshold offset moves the colour and scalar opacity points alike, so a point at 300
    // with offsets of 40 and 10 lands at 350. The gradient opacity points stay where they are,
    // because their x is a gradient magnitude and not a voxel value.
    const double k = controlador->volume3d->deslocamentoLimiar + controlador->volume3d->deslocamentoExtra;
    vtkNew<vtkColorTransferFunction> cor;
    vtkNew<vtkPiecewiseFunction> opacidade;
    vtkNew<vtkPiecewiseFunction> gradiente;
    for (const PontoCor& p : filtro->color) cor->AddRGBPoint(p.x + k, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : filtro->scalarOpacity) opacidade->AddPoint(p.x + k, p.y, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : filtro->gradientOpacity) gradiente->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    cor->SetClamping(filtro->clamping);
    // A stored colour space outside VTK's range is pulled to the nearest valid one.
    cor->SetColorSpace(std::clamp(filtro->colorSpace, VTK_CTF_RGB, VTK_CTF_STEP));
    propriedade->SetColor(0, cor);
    propriedade->SetScalarOpacity(0, opacidade);
    propriedade->SetGradientOpacity(0, gradiente);
    propriedade->SetInterpolationType(filtro->interpolationType);
    propriedade->SetShade(0, filtro->shade);
    propriedade->SetAmbient(0, filtro->ambient);
    propriedade->SetDiffuse(0, filtro->diffuse);
    propriedade->SetSpecular(0, filtro->specular);
    propriedade->SetSpecularPower(0, filtro->specularPower);
    // Zero or less means the record has no distance, and the property keeps the one it already
    // had.
    if (filtro->scalarOpacityUnitDistance > 0)
        propriedade->SetScalarOpacityUnitDistance(0, filtro->scalarOpacityUnitDistance);
    propriedade->SetDisableGradientOpacity(filtro->disableGradientOpacity != 0);
    // The record keeps the background on the 0-255 scale of the text files.
    renderer->SetBackground(filtro->background[0] / 255.0, filtro->background[1] / 255.0,
                            filtro->background[2] / 255.0);
    return true;
}

// Renders in a window, renderer, mapper and property of its own, so the study's 3D view keeps its
// settings; only the voxel data is shared. A missing part or an empty volume gives a null image.
QImage gerarMiniaturaFiltro(CVolumeCTR* controlador, const Filtro* filtro, QSize tamanho) {
    if (!controlador || !controlador->volume3d || !controlador->volume || !filtro || !controlador->mapperVolume)
        return QImage();
    vtkImageData* imagem = vtkImageData::SafeDownCast(controlador->mapperVolume->GetInput());
    if (!imagem || imagem->GetNumberOfPoints() <= 0) return QImage();

    vtkNew<vtkRenderWindow> janela;
    janela->SetOffScreenRendering(1);
    janela->SetMultiSamples(0);
    // A zero or negative size still gives a window of one pixel.
    janela->SetSize(std::max(1, tamanho.width()), std::max(1, tamanho.height()));
    vtkNew<vtkRenderer> renderer;
    janela->AddRenderer(renderer);
    vtkNew<vtkSmartVolumeMapper> mapper;
    mapper->SetInputData(imagem);
    vtkNew<vtkVolumeProperty> propriedade;
    if (!aplicarFiltroPropriedade(controlador, filtro, propriedade, renderer)) return QImage();
    vtkNew<vtkVolume> volume;
    volume->SetMapper(mapper);
    volume->SetProperty(propriedade);
    renderer->AddVolume(volume);
    vtkRenderer* r3d = controlador->volume3d->renderizador;
    // The camera is copied, not shared, so the preview has the 3D view's angle without the live
    // camera being changed by this render. The reset in the other branch needs the volume already
    // added, as it frames the visible props.
    if (r3d && r3d->GetActiveCamera()) {
        vtkNew<vtkCamera> camera;
        camera->DeepCopy(r3d->GetActiveCamera());
        renderer->SetActiveCamera(camera);
    } else {
        renderer->ResetCamera();
    }
    // As the 3D view: on a software renderer the GPU ray caster takes
    // seconds a frame where the CPU one takes milliseconds.
    janela->Render();
    // The capabilities are asked for after a first render, which has created the graphics context.
    // A software renderer then needs a second render in the new mode before the capture.
    if (CVolume3d::rendererPorSoftware(QString::fromLatin1(janela->ReportCapabilities()))) {
        mapper->SetRequestedRenderModeToRayCast();
        janela->Render();
    }
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->SetInputBufferTypeToRGB();
    captura->ReadFrontBufferOff();
    captura->Update();
    QImage figura = ozra::volume::imagemVtkParaQImage(captura->GetOutput());
    // The window's graphics resources are released last, once the pixels have been read and
    // converted.
    janela->Finalize();
    return figura;
}

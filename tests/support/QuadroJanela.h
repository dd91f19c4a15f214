#pragma once
// The last frame of a render window as an RGB image, for pixel checks.

#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

namespace ozra::teste {

/// The window's last frame as RGB (back buffer, not rendered again).
inline vtkSmartPointer<vtkImageData> quadro(vtkRenderWindow* janela) {
    auto f = vtkSmartPointer<vtkWindowToImageFilter>::New();
    f->SetInput(janela);
    f->SetInputBufferTypeToRGB();
    f->ReadFrontBufferOff();
    f->ShouldRerenderOff();
    f->Update();
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->DeepCopy(f->GetOutput());
    return im;
}

}  // namespace ozra::teste

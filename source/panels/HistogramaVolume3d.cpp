/*
 * Counts a study image's voxels into a fixed set of bins with VTK's accumulator, casting to 16-bit
 * first where the image holds another type. The bin grid starts at the image's minimum, and the
 * counts are copied into a plain struct. That struct is marked valid only at the very end, so an
 * early return hands back zero counts.
 */
#include "panels/HistogramaVolume3d.h"

#include <vtkImageAccumulate.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>

HistogramaVolume3d calcularHistogramaVolume3d(vtkImageData* imagem) {
    HistogramaVolume3d h;
    if (!imagem || imagem->GetNumberOfPoints() <= 0 || !imagem->GetPointData() || !imagem->GetPointData()->GetScalars())
        return h;
    auto acumulador = vtkSmartPointer<vtkImageAccumulate>::New();
    if (imagem->GetScalarType() == VTK_SHORT && imagem->GetNumberOfScalarComponents() == 1) {
        acumulador->SetInputData(imagem);
    } else {
        // The accumulator's input connection keeps the cast filter alive after this local pointer
        // goes out of scope.
        auto conversor = vtkSmartPointer<vtkImageCast>::New();
        conversor->SetInputData(imagem);
        conversor->SetOutputScalarTypeToShort();
        conversor->ClampOverflowOn();
        conversor->Update();
        acumulador->SetInputConnection(conversor->GetOutputPort());
    }
    double faixa[2] = {0, 0};
    imagem->GetScalarRange(faixa);
    // The range as the 16-bit image holds it.
    h.densidadeMin = std::clamp(faixa[0], -32768.0, 32767.0);
    h.densidadeMax = std::clamp(faixa[1], -32768.0, 32767.0);
    const double amplitude = h.densidadeMax - h.densidadeMin;
    // A range of -1000 to 3095 has amplitude 4095: binSpacing truncates to 7 while largura is
    // about 7.998. A range of 0 to 99 gives 1 for both and fills bins 0 to 99 only.
    h.binSpacing = std::max(1, static_cast<int>(amplitude / kBinsHistograma3d));
    h.largura = amplitude >= kBinsHistograma3d ? amplitude / kBinsHistograma3d : 1.0;
    acumulador->SetComponentExtent(0, kBinsHistograma3d - 1, 0, 0, 0, 0);
    acumulador->SetComponentOrigin(h.densidadeMin, 0, 0);
    // The accumulator drops a value that lands exactly on the upper edge of
    // its last bin (the maximum, with bins of range / 512): bins a hair
    // wider keep it in the last one.
    acumulador->SetComponentSpacing(amplitude >= kBinsHistograma3d ? amplitude / (kBinsHistograma3d - 1e-6) : 1.0, 1,
                                    1);
    acumulador->Update();
    vtkImageData* saida = acumulador->GetOutput();
    // vtkImageAccumulate writes its counts as vtkIdType, so the raw pointer is read as that type.
    const auto* contagens = static_cast<const vtkIdType*>(saida->GetScalarPointer());
    if (!contagens) return h;
    for (int i = 0; i < kBinsHistograma3d; ++i) {
        h.bins[static_cast<std::size_t>(i)] = static_cast<float>(contagens[i]);
        h.maximo = std::max(h.maximo, h.bins[static_cast<std::size_t>(i)]);
    }
    h.valido = true;
    return h;
}

// The volume filters run through ITK: the unsharp mask and the air region
// from a seed. Kept apart from the picture helpers: the ITK filters'
// templates are heavy to compile and only this file needs them.

#include "app/Log.h"
#include "volume/FiltrosImagem.h"

#include <itkConnectedThresholdImageFilter.h>
#include <itkImage.h>
#include <itkUnsharpMaskImageFilter.h>

#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>

#include <QString>

#include <cmath>
#include <cstring>

namespace ozra::volume {

namespace {

/// `imagem` (ITK's float form) back into `saida` with the scalar type
/// `tipo`, values beyond the type's range taking its nearest end.
bool deItk(const ImagemItk* imagem, vtkImageData* saida, int tipo) {
    vtkNew<vtkImageData> flutuante;
    if (!converterItkParaVtk(flutuante, VTK_FLOAT, imagem)) return false;
    vtkNew<vtkImageCast> cast;
    cast->SetInputData(flutuante);
    cast->SetOutputScalarType(tipo);
    cast->ClampOverflowOn();
    cast->Update();
    saida->ShallowCopy(cast->GetOutput());
    return true;
}

}  // namespace

void copiarGradeParaItk(vtkImageData* imagem, ImagemItk* destino) {
    int extensao[6];
    imagem->GetExtent(extensao);
    ImagemItk::IndexType inicio;
    ImagemItk::SizeType tamanho;
    ImagemItk::SpacingType espaco;
    ImagemItk::PointType origem;
    ImagemItk::DirectionType direcao;
    for (unsigned i = 0; i < 3; ++i) {
        inicio[i] = extensao[2 * i];
        tamanho[i] = ImagemItk::SizeValueType(extensao[2 * i + 1] - extensao[2 * i] + 1);
        espaco[i] = imagem->GetSpacing()[i];
        origem[i] = imagem->GetOrigin()[i];
        for (unsigned j = 0; j < 3; ++j) direcao[i][j] = imagem->GetDirectionMatrix()->GetElement(int(i), int(j));
    }
    destino->SetRegions(ImagemItk::RegionType(inicio, tamanho));
    destino->SetSpacing(espaco);
    destino->SetOrigin(origem);
    destino->SetDirection(direcao);
}

ImagemItk::Pointer converterVtkParaItk(vtkImageData* imagem) {
    if (!imagem) return nullptr;
    vtkNew<vtkImageCast> cast;
    cast->SetInputData(imagem);
    cast->SetOutputScalarType(VTK_FLOAT);
    cast->Update();
    vtkImageData* flutuante = cast->GetOutput();
    const vtkIdType n = flutuante->GetNumberOfPoints();
    if (n <= 0 || !flutuante->GetScalarPointer()) return nullptr;

    ImagemItk::Pointer resultado = ImagemItk::New();
    copiarGradeParaItk(flutuante, resultado);
    resultado->Allocate();
    std::memcpy(resultado->GetBufferPointer(), flutuante->GetScalarPointer(), std::size_t(n) * sizeof(float));
    return resultado;
}

bool aplicarMascaraNitidezItk(vtkImageData* entrada, vtkImageData* saida, double quantidade, double sigma,
                              double limiar, bool limitar) {
    if (!entrada || !saida || entrada->GetNumberOfPoints() <= 0) return false;
    // The Gaussian refuses a deviation of 0 by an exception.
    if (!(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(quantidade)) return false;
    ImagemItk::Pointer imagem = converterVtkParaItk(entrada);
    if (!imagem) return false;

    using Filtro = itk::UnsharpMaskImageFilter<ImagemItk, ImagemItk>;
    Filtro::Pointer filtro = Filtro::New();
    filtro->SetInput(imagem);
    filtro->SetNumberOfWorkUnits(100);
    filtro->SetAmount(static_cast<float>(quantidade));
    Filtro::SigmaArrayType sigmas;
    sigmas.Fill(sigma);
    filtro->SetSigmas(sigmas);
    filtro->SetThreshold(static_cast<float>(limiar));
    filtro->SetClamp(limitar);
    try {
        filtro->Update();
    } catch (const itk::ExceptionObject& e) {
        gravarLog(QStringLiteral("[OzraDxViewer] Unsharp mask failed: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }

    // Sharpening overshoots at edges: a bone edge near the top of the range
    // would wrap round into air without the clamp.
    return deItk(filtro->GetOutput(), saida, entrada->GetScalarType());
}

bool crescerRegiaoAr(vtkImageData* entrada, vtkImageData* saida, double x, double y, double z) {
    if (!entrada || !saida || entrada->GetNumberOfPoints() <= 0) return false;
    ImagemItk::Pointer imagem = converterVtkParaItk(entrada);
    if (!imagem) return false;
    ImagemItk::IndexType semente;
    semente[0] = static_cast<ImagemItk::IndexValueType>(std::trunc(x));
    semente[1] = static_cast<ImagemItk::IndexValueType>(std::trunc(y));
    semente[2] = static_cast<ImagemItk::IndexValueType>(std::trunc(z));
    // A seed outside the image would make the filter read beyond its buffer.
    if (!imagem->GetBufferedRegion().IsInside(semente)) return false;

    using Filtro = itk::ConnectedThresholdImageFilter<ImagemItk, ImagemItk>;
    Filtro::Pointer filtro = Filtro::New();
    filtro->SetInput(imagem);
    filtro->ClearSeeds();
    filtro->AddSeed(semente);
    filtro->SetLower(-1024);
    filtro->SetUpper(-999);
    filtro->SetReplaceValue(-200);
    try {
        filtro->Update();
    } catch (const itk::ExceptionObject& e) {
        gravarLog(QStringLiteral("[OzraDxViewer] Air region failed: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    return deItk(filtro->GetOutput(), saida, entrada->GetScalarType());
}

}  // namespace ozra::volume

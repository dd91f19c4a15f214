/*
 * Takes a float volume through three stages: resampling to the engine's spacing, sliding-window
 * inference, and resampling of the labels onto the source grid. executarPipelineDental runs them
 * in that order and shares only the engine with its caller, for the cancel flag, the target
 * spacing and the progress callback. The two resampling functions keep no state and can be called
 * alone.
 */
#include "segmentation/inferencia/PipelineDental.h"

#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/JanelaDeslizante.h"

#include <itkIdentityTransform.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

// The callback is optional; calling an empty std::function would throw.
void progresso(DentalSegmentatorEngine& engine, int percentual, const char* texto) {
    if (engine.callbackProgresso) engine.callbackProgresso(percentual, texto);
}

}  // namespace

ImagemItkFloat::Pointer reamostrarParaAlvo(const DentalSegmentatorEngine& engine, const ImagemItkFloat* imagem) {
    if (!imagem) throw std::runtime_error("Volume de entrada inexistente.");
    const double alvo = engine.espacamentoAlvo;
    const auto tamanho = imagem->GetBufferedRegion().GetSize();
    const auto espacamento = imagem->GetSpacing();
    ImagemItkFloat::SizeType saida;
    double voxels = 1;
    for (unsigned a = 0; a < 3; ++a) {
        const double exato = double(tamanho[a]) * espacamento[a] / alvo;
        // Truncated; the relative 1e-9 keeps 90 x 0.3 / 0.45 at 60 when the
        // division lands just below it.
        const double n = std::floor(exato * (1 + 1e-9));
        // Tested before the cast below, because converting an out-of-range double to an integer is
        // undefined. A target spacing of 0 gives infinity or NaN and also ends here.
        if (!std::isfinite(n) || n > double(INT_MAX))
            throw std::runtime_error("O espacamento do volume daria um volume grande demais para o modelo.");
        // One voxel of 0.3 mm at a 0.45 mm target gives 0.67, truncated to 0.
        if (n < 1) throw std::runtime_error("O volume nao tem nenhum voxel no espacamento do modelo.");
        saida[a] = static_cast<itk::SizeValueType>(n);
        voxels *= n;
    }
    // The count is kept in a double, since the product of three axes near INT_MAX would overflow a
    // 64-bit integer. The check comes before the resampling allocates its output.
    verificarMemoriaVolume(voxels, sizeof(float), "o volume no espacamento do modelo");
    return reamostrarTrilinear(imagem, alvo, saida);
}

ImagemItkRotulos::Pointer reamostrarParaVolume(const ImagemItkRotulos* rotulos, const ImagemItkFloat* fonte) {
    if (!rotulos || !fonte) throw std::runtime_error("Rotulos inexistentes para reamostrar.");
    using Filtro = itk::ResampleImageFilter<ImagemItkRotulos, ImagemItkRotulos>;
    auto filtro = Filtro::New();
    filtro->SetInput(rotulos);
    filtro->SetTransform(itk::IdentityTransform<double, 3>::New());
    // Blending neighbours of class 1 and 3 would give 2, a class that neither of them has.
    filtro->SetInterpolator(itk::NearestNeighborInterpolateImageFunction<ImagemItkRotulos, double>::New());
    filtro->SetOutputSpacing(fonte->GetSpacing());
    filtro->SetOutputOrigin(fonte->GetOrigin());
    filtro->SetOutputDirection(fonte->GetDirection());
    filtro->SetSize(fonte->GetBufferedRegion().GetSize());
    // In ITK the origin is the position of index 0, not of the first buffered voxel, so a region
    // that starts elsewhere needs its start index copied or the labels would shift.
    filtro->SetOutputStartIndex(fonte->GetBufferedRegion().GetIndex());
    filtro->SetDefaultPixelValue(0);
    filtro->Update();
    ImagemItkRotulos::Pointer r = filtro->GetOutput();
    // Detaches the image from the filter, which is local to this function.
    r->DisconnectPipeline();
    return r;
}

ImagemItkRotulos::Pointer executarPipelineDental(DentalSegmentatorEngine& engine, const ImagemItkFloat* entrada) {
    // A flag left set by an earlier run would otherwise end this one after its first stage.
    engine.cancelar.store(false);
    progresso(engine, 5, "Redimensionando para 0.45mm...");
    ImagemItkFloat::Pointer reamostrado = reamostrarParaAlvo(engine, entrada);
    if (engine.cancelar.load()) return nullptr;
    progresso(engine, 10, "Preparando volume (Bruto)...");
    ImagemItkRotulos::Pointer rotulos = inferirJanelaDeslizante(engine, reamostrado);
    // Read before the labels are used: a cancel returns null here, while a null label image passed
    // on to reamostrarParaVolume would raise an error.
    if (engine.cancelar.load()) return nullptr;
    reamostrado = nullptr;  // its memory goes before the labels' copy is made
    progresso(engine, 95, "Sincronizando com original (Resample 1:1)...");
    return reamostrarParaVolume(rotulos, entrada);
}

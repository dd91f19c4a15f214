/*
 * Derives window and level from the drag's starting values and total motion, scaled by the value
 * span read from the slice's image.
 */
#include "views/slices/ArrastoJanelaNivel.h"

#include <algorithm>

#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageSlice.h>

JanelaNivel arrastarJanelaNivel(JanelaNivel inicial, double dx, double dy, int largura, int altura, double amplitude) {
    const double a = std::max(1.0, amplitude);
    JanelaNivel r;
    // With amplitude 4000 and a pane 500 wide, dx of 50 adds 50 / 500 * 4000 = 400. The divisor is
    // at least 1, so an empty pane cannot divide by zero.
    r.janela =
        std::max(kJanelaMinimaArrasto, std::max(kJanelaMinimaArrasto, inicial.janela) + dx / std::max(1, largura) * a);
    r.nivel = inicial.nivel + dy / std::max(1, altura) * a;
    return r;
}

double amplitudeValores(vtkImageSlice* fatia) {
    constexpr double kSemImagem = 4096;
    vtkImageMapper3D* mapper = fatia ? fatia->GetMapper() : nullptr;
    vtkImageData* imagem = mapper ? mapper->GetInput() : nullptr;
    if (!imagem || imagem->GetNumberOfPoints() == 0) return kSemImagem;
    double faixa[2];
    imagem->GetScalarRange(faixa);
    return std::max(1.0, faixa[1] - faixa[0]);
}

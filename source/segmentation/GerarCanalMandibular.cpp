/*
 * Both functions share one process-wide atomic pointer, so installing and forwarding need no lock.
 */
#include "segmentation/GerarCanalMandibular.h"

#include <atomic>

namespace {
std::atomic<FuncaoGerarCanalMandibular> g_implementacao{nullptr};
}

vtkPolyData* GerarCanalMandibular(vtkImageData* volume, CVolumeCTR* controlador, float vermelho, float verde,
                                  float azul, float opacidade, vtkImageData* mascara, bool pularConfirmacao,
                                  bool* nadaEncontrado) {
    // Loaded once into a local: an uninstall between the null test and the call cannot make this
    // call go through null.
    const FuncaoGerarCanalMandibular f = g_implementacao.load();
    if (!f) {
        if (nadaEncontrado) *nadaEncontrado = false;
        return nullptr;
    }
    return f(volume, controlador, vermelho, verde, azul, opacidade, mascara, pularConfirmacao, nadaEncontrado);
}

FuncaoGerarCanalMandibular instalarGerarCanalMandibular(FuncaoGerarCanalMandibular f) {
    return g_implementacao.exchange(f);
}

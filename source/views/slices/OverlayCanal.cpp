#include "views/slices/OverlayCanal.h"

#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/nucleo/MedidorPerf.h"
#include "segmentation/nucleo/SuperficieMascara.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFatiaCTR.h"
#include "volume/CVolumeCTR.h"

#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>

#include <array>
#include <string>

namespace {

constexpr std::int64_t kMs = 1000000;
// "More than 45 ms" and "more than 60 ms", in nanoseconds.
constexpr std::int64_t kPortaCortes = 45 * kMs - 1;
constexpr std::int64_t kPortaFatias = 60 * kMs - 1;

std::function<std::int64_t()>& relogio() {
    static std::function<std::int64_t()> r = agoraNs;
    return r;
}

std::int64_t agora() {
    return relogio()();
}

/// The process-wide time stamps of the last overlay refresh, slice render
/// and cross-section render.
struct Marcas {
    std::int64_t overlay, cortes, fatias;
};

/// Marks far enough in the past of the clock that every gate is open.
Marcas marcasAbertas() {
    const std::int64_t t = agora() - 250 * kMs;
    return Marcas{t, t, t};
}

Marcas& marcas() {
    static Marcas m = marcasAbertas();
    return m;
}

/// "[PAN-PERF] <o que> took N ms" for the time since `inicio`.
void registrarEtapa(const char* oQue, std::int64_t inicio) {
    registrarPerf(std::string("[PAN-PERF] ") + oQue + " took " + std::to_string(milissegundosEntre(inicio, agora())) +
                  " ms");
}

void atualizar(CVolumeCTR* estudo, const float cor[3], vtkImageData* mascara) {
    MedidorPerf total("MaskModifiedCallback total", agora);
    if (!estudo || !estudo->cortes || !mascara) return;
    CCortesMPR* cortes = estudo->cortes;
    const bool traco = CDynamicSegEngine::Instance().IsBrushStrokeActive();
    const std::int64_t t = agora();
    Marcas& m = marcas();
    if (traco && t - m.overlay <= kPortaCortes) return;
    m.overlay = t;

    vtkSmartPointer<vtkImageData> overlay = mascara;
    if (!traco)
        if (vtkSmartPointer<vtkImageData> limpa = construirImagemOverlay(mascara)) overlay = limpa;

    std::int64_t inicio = agora();
    // The views that slice the volume (a picture view has no plane to cut
    // the mask with).
    for (CCorte2d* c : cortes->cortesLista)
        if (c && c->mapper) c->setImagem(overlay);
    registrarEtapa("criarSegundaImagem loop", inicio);

    CFatiaCTR* fatias = estudo->fatCTR;
    if (fatias) {
        inicio = agora();
        if (traco) {
            fatias->panoramica.setInputData2(overlay);
            if (cortes->propriedade2) fatias->panoramica.setSecondaryProperty(cortes->propriedade2);
        } else {
            fatias->setInputData2(overlay);
            fatias->setPropriedadeImagem(cortes->propriedade2);
        }
        registrarEtapa("fatCTR setInputData2/setSecondaryProperty", inicio);
    }

    inicio = agora();
    ApplyOverlayPresentation(cortes->propriedade, cortes->propriedade2, cor[0], cor[1], cor[2]);
    registrarEtapa("ApplyOverlayPresentation", inicio);

    if (!traco || t - m.cortes > kPortaCortes) {
        inicio = agora();
        cortes->renderizarCortes();
        registrarEtapa("cortes->renderAll", inicio);
        if (traco) m.cortes = t;
    }

    if (fatias) {
        if (!traco) {
            inicio = agora();
            fatias->Render();
            registrarEtapa("fatCTR->Render", inicio);
        } else if (t - m.fatias > kPortaFatias) {
            inicio = agora();
            fatias->panoramica.renderizar();
            registrarEtapa("fatPan->Render", inicio);
            m.fatias = t;
        }
    }
}

}  // namespace

vtkSmartPointer<vtkImageData> construirImagemOverlay(vtkImageData* mascara) {
    double maximo = 0;
    if (!maiorValorMascara(mascara, maximo) || !(maximo > 0)) return nullptr;
    return CleanMaskImage(mascara, MaskCleanupOptions{});
}

void ApplyOverlayPresentation(vtkImageProperty* base, vtkImageProperty* overlay, double vermelho, double verde,
                              double azul) {
    if (!overlay) return;
    overlay->SetInterpolationTypeToLinear();
    // A label layer, unlit: the slice views' display defaults (ambient and
    // diffuse 0.5) would dim the canal colour.
    overlay->SetAmbient(1.0);
    overlay->SetDiffuse(0.0);
    overlay->SetColorWindow(255);
    overlay->SetColorLevel(127.5);
    auto tabela = vtkSmartPointer<vtkLookupTable>::New();
    tabela->SetNumberOfTableValues(256);
    tabela->Build();
    tabela->SetTableValue(0, 0, 0, 0, 0);
    for (int i = 1; i < 256; ++i) tabela->SetTableValue(i, vermelho, verde, azul, 1.0);
    overlay->SetLookupTable(tabela);
    overlay->SetOpacity(0.75);
    if (base) base->SetOpacity(1.0);
}

std::function<void(vtkImageData*)> atualizarOverlayCanal(CVolumeCTR* estudo, float vermelho, float verde, float azul) {
    const std::array<float, 3> cor{vermelho, verde, azul};
    return [estudo, cor](vtkImageData* mascara) { atualizar(estudo, cor.data(), mascara); };
}

void definirRelogioOverlayCanal(std::function<std::int64_t()> r) {
    relogio() = r ? std::move(r) : std::function<std::int64_t()>(agoraNs);
    // Marks read on another clock say nothing on this one: one taken later
    // on the old clock would keep the gates shut on the new one.
    marcas() = marcasAbertas();
}

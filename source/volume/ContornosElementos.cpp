// Scene elements shown as surfaces in the 3D view appear in the coronal,
// sagittal and axial views as their section by each view's cut plane: a
// mesh in its own colour, a guide in yellow.
//
// The section pipeline of one view is mesh -> placement transform -> cutter
// -> mapper -> actor; the actor sits in the element's view-prop slots and
// the element list keeps it (and through it the pipeline) alive. The mesh
// is the 3D actor's own input, not a copy: a section never duplicates a
// model.

#include "volume/CVolumeCTR.h"

#include "app/Lados.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/TiposAtor.h"

#include <vtkActor.h>
#include <vtkCutter.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>

namespace {

/// View-prop triples of the two outline styles.
constexpr int kTriploMalha = 20;
constexpr int kTriploGuia = 12;

/// The placement of an actor: its user transform's matrix when it has one,
/// else the actor's own matrix.
vtkSmartPointer<vtkTransform> transformacaoAtor(vtkActor* ator) {
    auto t = vtkSmartPointer<vtkTransform>::New();
    if (vtkLinearTransform* u = ator->GetUserTransform())
        t->SetMatrix(u->GetMatrix());
    else
        t->SetMatrix(ator->GetMatrix());
    return t;
}

vtkActor* atorContorno(const CAtor* a, int triplo, int vista) {
    return vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(triplo) + vista]);
}

/// The element's outline actors of `triplo` leave their views.
void removerContorno(CAtor* a, int triplo, CCorte2d* const vistas[3]) {
    for (int v = 0; v < 3; ++v) {
        vtkProp*& slot = a->propsVista[CAtor::slotTriplo(triplo) + v];
        if (slot && vistas[v] && vistas[v]->renderer) vistas[v]->renderer->RemoveViewProp(slot);
        slot = nullptr;
    }
}

/// Builds what is missing of the element's outline in the three views and
/// refreshes placement, colour, opacity and visibility. False (nothing
/// shown) without a 3D actor with a poly-data mapper, or for an empty mesh.
bool atualizarContorno(CListaElementos& lista, CAtor* a, int triplo, bool guia, CCorte2d* const vistas[3]) {
    auto* mapper3d = a->ator ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
    if (!mapper3d) return false;
    mapper3d->Update();
    vtkPolyData* malha = mapper3d->GetInput();
    if (!malha || malha->GetNumberOfPoints() < 1) {
        removerContorno(a, triplo, vistas);
        return false;
    }
    const double o = a->opacidade;
    const double opacidade = std::clamp(0.65 * o, 0.45, 0.9);
    double cor[3] = {1, 1, 0};
    if (!guia) a->ator->GetProperty()->GetColor(cor);
    const bool visivel = a->ator->GetVisibility() != 0;
    vtkSmartPointer<vtkTransform> placement = transformacaoAtor(a->ator);
    for (int v = 0; v < 3; ++v) {
        CCorte2d* vista = vistas[v];
        vtkPlane* plano = vista ? vista->planoCorte() : nullptr;
        if (!vista || !vista->renderer || !plano) continue;
        vtkActor* ator = atorContorno(a, triplo, v);
        if (!ator) {
            auto filtro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
            auto cortador = vtkSmartPointer<vtkCutter>::New();
            cortador->SetInputConnection(filtro->GetOutputPort());
            auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
            mapper->SetInputConnection(cortador->GetOutputPort());
            mapper->ScalarVisibilityOff();
            auto novo = vtkSmartPointer<vtkActor>::New();
            novo->SetMapper(mapper);
            novo->GetProperty()->SetAmbient(1);
            novo->GetProperty()->SetDiffuse(0);
            novo->GetProperty()->SetLineWidth(2);
            novo->PickableOff();
            lista.guardar(novo);
            a->propsVista[CAtor::slotTriplo(triplo) + v] = novo;
            ator = novo;
        }
        auto* cortador = vtkCutter::SafeDownCast(ator->GetMapper()->GetInputAlgorithm());
        auto* filtro = cortador ? vtkTransformPolyDataFilter::SafeDownCast(cortador->GetInputAlgorithm()) : nullptr;
        if (!cortador || !filtro) continue;
        if (filtro->GetInput() != malha) filtro->SetInputData(malha);
        // A placement that did not change leaves the section as it is.
        auto* atual = vtkTransform::SafeDownCast(filtro->GetTransform());
        bool igual = atual != nullptr;
        for (int i = 0; igual && i < 16; ++i)
            igual = atual->GetMatrix()->GetElement(i / 4, i % 4) == placement->GetMatrix()->GetElement(i / 4, i % 4);
        if (!igual) filtro->SetTransform(placement);
        if (cortador->GetCutFunction() != plano) cortador->SetCutFunction(plano);
        if (!vista->renderer->HasViewProp(ator)) vista->renderer->AddActor(ator);
        ator->GetProperty()->SetColor(cor);
        ator->GetProperty()->SetOpacity(opacidade);
        ator->SetVisibility(visivel);
    }
    return true;
}

}  // namespace

void CVolumeCTR::atualizarContornos() {
    if (!cortes || !elementos) return;
    CCorte2d* const vistas[3] = {cortes->coronal, cortes->sagital, cortes->axial};
    // Removing an element takes its view props out of these renderers.
    for (int v = 0; v < 3; ++v) elementos->renderizadoresCortes[v] = vistas[v] ? vistas[v]->renderer.Get() : nullptr;
    for (CAtor* a : elementos->elementos) {
        if (!a || a->lado == kLadoNenhum) continue;
        if (a->tipo == kTipoAtorGuia)
            atualizarContorno(*elementos, a, kTriploGuia, true, vistas);
        else if (a->tipo == kTipoAtorGeometria || (a->ator && a->contorno))
            atualizarContorno(*elementos, a, kTriploMalha, false, vistas);
    }
}

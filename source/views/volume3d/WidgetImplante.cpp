// The 3D outline of the selected implant: the wire box of its centred mesh,
// carried by the implant's world transform.

#include "views/volume3d/CVolume3d.h"

#include "stores/CAtor.h"
#include "stores/TiposAtor.h"

#include <vtkActor.h>
#include <vtkOutlineFilter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

// Hides the box unless the element is of the box type with both a mesh and a transform. The actor
// is built once and reused, so later calls only swap its mesh and transform. Nothing renders here;
// the change shows at the next render.
void CVolume3d::atualizarWidget(CAtor* elemento) {
    const bool implante = elemento && elemento->tipo == kTipoAtorCaixa && elemento->malha && elemento->transformacao2;
    if (!implante || !janela || !renderizador) {
        if (contornoWidget) contornoWidget->VisibilityOff();
        return;
    }
    auto* mapper = contornoWidget ? vtkPolyDataMapper::SafeDownCast(contornoWidget->GetMapper()) : nullptr;
    // The filter is found again through the actor's mapper; a null at any step, as on the first
    // call, leads to building the chain.
    auto* caixa = mapper ? vtkOutlineFilter::SafeDownCast(mapper->GetInputAlgorithm()) : nullptr;
    if (!caixa) {
        auto filtro = vtkSmartPointer<vtkOutlineFilter>::New();
        auto novoMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        novoMapper->SetInputConnection(filtro->GetOutputPort());
        contornoWidget = vtkSmartPointer<vtkActor>::New();
        contornoWidget->SetMapper(novoMapper);
        // Keeps picks from landing on the box instead of what lies behind it.
        contornoWidget->PickableOff();
        contornoWidget->GetProperty()->SetColor(1, 1, 1);
        // Full ambient and no diffuse light keep the lines evenly white from every angle.
        contornoWidget->GetProperty()->SetAmbient(1);
        contornoWidget->GetProperty()->SetDiffuse(0);
        caixa = filtro;
    }
    // Another implant: the box outlines its mesh from now on.
    if (caixa->GetInput() != elemento->malha) caixa->SetInputData(elemento->malha);
    // The actor shares the implant's transform object, so later changes to that object move the
    // box too.
    if (contornoWidget->GetUserTransform() != elemento->transformacao2)
        contornoWidget->SetUserTransform(elemento->transformacao2);
    if (!renderizador->HasViewProp(contornoWidget)) renderizador->AddActor(contornoWidget);
    contornoWidget->VisibilityOn();
}

// What the panoramic's cross-section pane is given when the cut positions
// change: its renderer and style, the overlay carriers, the current cut and
// the cut lines. The mosaic of cross-section tiles is built over these.
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/PanControle.h"

#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

void atualizarCurvaPan(PanControle* c, bool) {
    if (!c) return;
    if (c->janelaRenderCortes && !c->rendererCortes) {
        c->rendererCortes = vtkSmartPointer<vtkRenderer>::New();
        c->janelaRenderCortes->AddRenderer(c->rendererCortes);
        c->estiloCortes = vtkSmartPointer<CImagemInteractorStyle>::New();
        c->estiloCortes->configurar(CImagemInteractorStyle::kModoCurva, c->rendererCortes, c);
        if (vtkRenderWindowInteractor* i = c->janelaRenderCortes->GetInteractor())
            i->SetInteractorStyle(c->estiloCortes);
        c->criarSobreposicoes();
        c->aplicarFerramentaEstilos();
    }
    if (c->comprimentoPan > 0 && (!c->posicaoDefinida || c->posicaoAtual <= 0)) {
        c->posicaoAtual = c->comprimentoPan / 2;
        c->posicaoDefinida = true;
    }
    c->desenharLinhasCorte(true);
    renderizarPan(c);
}

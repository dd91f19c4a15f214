// What the slice views' key commands ask of the study.
#include "volume/CVolumeCTR.h"

#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "drawings/CQUZDesenhos.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

// Takes the zoom from the view last clicked, or from the axial when none was, and gives it to the
// three orthogonal views. The scale is read before the loop, so the source view may be among those
// set. Without a source camera nothing changes.
void CVolumeCTR::sincronizarZoomCortes() {
    if (!cortes) return;
    CCorte2d* principal = cortes->corteClicado ? cortes->corteClicado : cortes->axial;
    vtkCamera* origem = principal && principal->renderer ? principal->renderer->GetActiveCamera() : nullptr;
    if (!origem) return;
    const double escala = origem->GetParallelScale();
    for (CCorte2d* v : {cortes->coronal, cortes->sagital, cortes->axial}) {
        if (!v || !v->renderer) continue;
        v->renderer->GetActiveCamera()->SetParallelScale(escala);
        v->renderizar();
    }
}

// Gives the point's index in the overlay, or -1 when the id, the overlay or the record is missing.
// A point that is already current returns its index without moving the slices.
int CVolumeCTR::selecionarPonto(int idPonto) {
    // The axial overlay finds the marked point, as the views show it.
    CQUZDesenhos* sobreposicao = cortes && cortes->axial ? cortes->axial->desenhos : nullptr;
    if (!sobreposicao || !pontos) return -1;
    const int indice = sobreposicao->indicePontoPorId(idPonto);
    if (indice < 0 || indice == cortes->pontoAtual) return indice;
    const RegistroPonto* r = indice < pontos->lista1.size() ? pontos->lista1.at(indice) : nullptr;
    if (!r) return -1;
    cortes->pontoAtual = indice;
    cortes->moverCortes(r->x, r->y, r->z);
    if (CCorte2d* axial2 = cortes->buscarCorte(kLadoAxial2)) axial2->setPosicaoCorte(r->z);
    cortes->renderizarCortes();
    return indice;
}

bool CVolumeCTR::pontoNecessario(int idPonto) const {
    return pontosNecessarios && pontosNecessarios->contains(idPonto);
}

// Merges both lists in order, without repeats or ids below 1: phases {3, 5} and analyses {5, 0, 7}
// give {3, 5, 7}.
void CVolumeCTR::atualizarPontosNecessarios() {
    if (!pontosNecessarios) return;
    pontosNecessarios->clear();
    for (const QList<int>* origem : {idsPontosFases, idsPontosAnalises})
        if (origem)
            for (int id : *origem)
                if (id > 0 && !pontosNecessarios->contains(id)) pontosNecessarios->append(id);
}

// A refused copy leaves the views undrawn.
void CVolumeCTR::duplicarCurvaSelecionada() {
    if (!duplicarCurva(QString(), 0)) return;
    // The key gives no other sign: the copy shows at once.
    if (cortes) cortes->renderizarCortes();
}

// What the slice views' key commands ask of the study.
#include "volume/CVolumeCTR.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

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

void CVolumeCTR::selecionarPonto(int indice) {
    if (!cortes || !pontos || indice < 0 || indice >= pontos->lista1.size()) return;
    const RegistroPonto* r = pontos->lista1.at(indice);
    if (!r) return;
    cortes->pontoAtual = indice;
    cortes->moverCortes(r->x, r->y, r->z);
}

int CVolumeCTR::selecionarPontoPorId(int idPonto) {
    if (!pontos) return -1;
    int indice = -1;
    for (int i = 0; i < pontos->lista1.size(); ++i)
        if (pontos->lista1.at(i) && pontos->lista1.at(i)->id == idPonto) {
            indice = i;
            break;
        }
    if (indice < 0 || !cortes || indice == cortes->pontoAtual) return indice;
    selecionarPonto(indice);
    cortes->renderizarCortes();
    return indice;
}

void CVolumeCTR::atualizarPontosNecessarios() {
    if (!pontosNecessarios) return;
    pontosNecessarios->clear();
    for (const QList<int>* origem : {idsPontosFases, idsPontosAnalises})
        if (origem)
            for (int id : *origem)
                if (id > 0 && !pontosNecessarios->contains(id)) pontosNecessarios->append(id);
}

void CVolumeCTR::duplicarCurvaSelecionada() {
    if (!duplicarCurva(QString(), 0)) return;
    // The key gives no other sign: the copy shows at once.
    if (cortes) cortes->renderizarCortes();
}

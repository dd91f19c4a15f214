// Drawings made and moved on the panoramic pane (4) and on the cross-section
// pane (8) through the slice-view set's drawing editor. On pane 4 the
// drawing lies on cut 0 in the panoramic's scene coordinates; on pane 8 it
// lies on the cut of the cell under the press, relative to that cell.
// A press on a cut with Alt moves the slice planes to the point pressed;
// while a curve is drawn on the slice views it marks the curve's next point
// (canals and implants).
#include "stores/TiposDesenho.h"
#include "views/slices/CImagemInteractorStyle.h"

#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/Template.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkCallbackCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace {

/// A line, text or arrow on its whole or on its label: what a press without
/// a drawing tool may move.
bool movivel(const CEditorDesenhos& e) {
    const CDesenho* d = e.desenhoAtual;
    return d && (d->tipo == kDesenhoLinha || d->tipo == kDesenhoTexto || d->tipo == kDesenhoSeta) &&
           (e.parteSelecionada == 0 || e.parteSelecionada == 3);
}

CEditorDesenhos* editorDe(CVolumeCTR* e) {
    return e && e->cortes ? e->cortes->editorDesenhos : nullptr;
}

void marcarAlterado(CVolumeCTR* e) {
    if (e) e->alterado = true;
}

}  // namespace

void CImagemInteractorStyle::renderizarLado(int lado) {
    if (!panControle) return;
    if (vtkRenderer* r = lado == kLadoCortes ? panControle->getRendererCortes() : panControle->getRendererPan())
        r->ResetCameraClippingRange();
    renderizarPan(panControle);
}

bool CImagemInteractorStyle::pickDesenhoPan() {
    CEditorDesenhos* e = editorDe(estudo());
    if (!e || !panControle || !Interactor || !CurrentRenderer) return false;
    const bool pan = noRendererPan();
    if (!pan && !noRendererCortes()) return false;
    const int* p = Interactor->GetEventPosition();
    double mundo[4];
    ComputeDisplayToWorld(p[0], p[1], 0, mundo);
    // On the cross-sections the drawing belongs to the tile under the press:
    // the tile's cut (its position along the curve) and origin.
    double id = 0;
    double origem[2] = {0, 0};
    if (!pan && !panControle->corteNoPonto(mundo[0], mundo[1], &id, &origem[0], &origem[1])) return false;
    ladoDesenho = pan ? 4 : 8;
    idCorteDesenho = id;
    origemCorte[0] = origem[0];
    origemCorte[1] = origem[1];
    if (!pan && (Interactor->GetAltKey() || estudo()->cortes->temSobreposicao())) {
        // The click on a cut is a point of the volume: with Alt the slice
        // planes go there; while a curve is drawn on the slice views it is
        // the curve's next point, unless a control point lies there.
        CCortesMPR* set = estudo()->cortes;
        double p3[3];
        const bool achou = panControle->pontoNoMosaico(mundo[0], mundo[1], p3);
        if (Interactor->GetAltKey()) {
            if (achou) {
                set->moverCortes(p3[0], p3[1], p3[2]);
                set->renderizarCortes();
                botaoPressionado = false;
                return true;
            }
        } else {
            if (achou) {
                CListaElementos* lista = estudo()->elementos;
                if (lista) lista->pegarPontoCurva(p3[0], p3[1], p3[2], 8);
                if (!lista || lista->elementoPego < 0) marcarPontoCurva(p3[0], p3[1], p3[2]);
                set->renderizarCortes();
            }
            botaoPressionado = false;
            return true;
        }
    }
    const double dx = mundo[0] - origem[0], dy = mundo[1] - origem[1];
    if (tipoDesenho == 0 && pan && panControle->protocoloAtm()) {
        int alca = -1;
        if (panControle->alcaAtmNoPonto(mundo[0], mundo[1], &alca) && alca >= 0) {
            alcaAtm = alca;
            limparSelecao();
            StartState(kEstadoFerramenta);
            GrabFocus(EventCallbackCommand);
            return true;
        }
    }
    if (e->selecionarDesenho(dx, dy, 0, ladoDesenho, idCorteDesenho, CurrentRenderer, -1)) {
        if (tipoDesenho == 0 && !movivel(*e)) return false;
        moverDesenho = true;
    } else {
        if (tipoDesenho == 0) return false;
        e->iniciarDesenho(tipoDesenho);
        novoDesenho = true;
        e->setPosicaoInicial(dx, dy, 0, tipoDesenho, ladoDesenho, idCorteDesenho);
        e->setPosicaoFinal(dx, dy, 0);
        CVolumeCTR* estudo = this->estudo();
        if (e->desenhoAtual) {
            if (tipoDesenho == kDesenhoSeta) e->parteSelecionada = 2;  // an arrow is drawn from its tip
            if (!Interactor->GetControlKey() && estudo->cortes->textoPaciente)
                e->desenhoAtual->texto = *estudo->cortes->textoPaciente;
            e->desenhoAtual->Fase = e->idFaseAtual();
        }
        e->setTextoNumero(static_cast<unsigned>(std::max(0, estudo->cortes->indicePosicaoDesenho)));
        marcarAlterado(estudo);
    }
    limparSelecao();
    StartState(kEstadoFerramenta);
    GrabFocus(EventCallbackCommand);
    renderizarLado(ladoDesenho);
    return true;
}

bool CImagemInteractorStyle::moverDesenhoPan() {
    CEditorDesenhos* e = editorDe(estudo());
    if (!e || !e->desenhoAtual || State != kEstadoFerramenta || selecao >= 0 || selecao2 >= 0 || !Interactor)
        return false;
    const bool criando = novoDesenho && desenhoPorArraste(tipoDesenho);
    if (!criando && !(moverDesenho && movivel(*e))) return false;
    CDesenho* d = e->desenhoAtual;
    if (!criando || d->tipo == kDesenhoTexto) {
        // Moving (or a text being placed): the whole drawing follows the mouse.
        d->x += delta[0], d->y += delta[1];
        d->x2 += delta[0], d->y2 += delta[1];
    } else {
        const int* p = Interactor->GetEventPosition();
        double mundo[4];
        ComputeDisplayToWorld(p[0], p[1], 0, mundo);
        const double dx = mundo[0] - origemCorte[0], dy = mundo[1] - origemCorte[1];
        if (e->parteSelecionada == 1)
            e->setPosicaoInicial(dx, dy, 0, tipoDesenho, ladoDesenho, idCorteDesenho);
        else
            e->setPosicaoFinal(dx, dy, 0);
    }
    marcarAlterado(estudo());
    renderizarLado(ladoDesenho);
    return true;
}

bool CImagemInteractorStyle::soltarDesenhoPan() {
    CEditorDesenhos* e = editorDe(estudo());
    if (!e || State != kEstadoFerramenta || selecao >= 0 || selecao2 >= 0) return false;
    const bool criando = novoDesenho && desenhoPorArraste(tipoDesenho);
    if (!criando && !(moverDesenho && movivel(*e))) return false;
    CVolumeCTR* estudo = this->estudo();
    if (criando && e->desenhoAtual && Interactor && !Interactor->GetControlKey() && estudo->cortes->textoPaciente)
        e->desenhoAtual->texto = *estudo->cortes->textoPaciente;
    // A finding or dictation waiting for its drawing takes this one.
    if (criando) estudo->abrirFaseContexto(e->desenhoAtual);
    novoDesenho = false;
    limparSelecao();
    alcaAtm = -1;
    moverDesenho = false;
    StopState();
    renderizarLado(ladoDesenho);
    ReleaseFocus();
    return true;
}

void CImagemInteractorStyle::marcarPontoCurva(double x, double y, double z) {
    CVolumeCTR* estudo = this->estudo();
    CListaElementos* lista = estudo ? estudo->elementos : nullptr;
    if (!lista) return;
    CAtor padrao;
    const CAtor& modelo = estudo->atorCanal ? *estudo->atorCanal : padrao;
    const double comprimento = modelo.comprimento;
    CAtor* a = lista->elemento(indiceImplante);
    if (!a || !a->curva) {
        // A new canal or implant lies on the axial view, whichever view was
        // pressed last.
        CCortesMPR* set = estudo->cortes;
        CCorte2d* antes = set ? set->corteClicado : nullptr;
        if (set && set->axial) set->corteClicado = set->axial;
        // A canal takes the template's kind (a mandibular or endodontic
        // canal), so the canal lists show it as the slice views' canals.
        a = lista->adicionarCurva(comprimento > 0 ? QStringLiteral("Implante") : modelo.nome, true,
                                  comprimento > 0 ? 0 : modelo.tipo);
        if (set) set->corteClicado = antes;
        if (!a) return;
        indiceImplante = static_cast<int>(lista->elementos.indexOf(a));
        if (estudo->perfilDisplay) estudo->perfilDisplay->canalMandibular = true;
    }
    a->cor = modelo.cor;
    a->espessura = modelo.espessura;
    // An implant is a segment of its length upwards from the mark; once it
    // has both points further marks change nothing (adicionarPonto refuses).
    a->adicionarPonto(0, x, y, z);
    if (comprimento > 0) {
        a->comprimento = comprimento;
        a->corteParasag = 0;
        a->adicionarPonto(0, x, y, z + comprimento);
    }
    lista->reconstruirCurva(indiceImplante);
    estudo->alterado = true;
    if (panControle) {
        if (estudo->listener) estudo->listener->atualizarCanaisFastPan();
        renderizarPan(panControle);
    }
}

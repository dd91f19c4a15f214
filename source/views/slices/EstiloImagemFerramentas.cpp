// The tools of the image style on the panoramic controller's windows: the
// handles drawn over the panoramic, the series drag on the cross-sections
// and the wheel stepping. The panoramic scene is the plane z = 0 with x the
// height over the sheet and y the distance along the curve: the band of the
// cross-sections runs across h = deslocamentoFaixa .. + alturaCorte, the
// current cut (the level line) is the segment across the band at
// s = posicaoAtual, the centre line the band's middle along the whole curve.
#include "stores/TiposDesenho.h"
#include "views/slices/CImagemInteractorStyle.h"

#include "app/CConfiguracaoGlobal.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "volume/CVolumeCTR.h"

#include <vtkCallbackCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

/// Squared display distance from (mx, my) to the world segment a-b.
double distancia2(vtkRenderer* r, int mx, int my, double ax, double ay, double bx, double by) {
    double a[3], b[3];
    vtkInteractorObserver::ComputeWorldToDisplay(r, ax, ay, 0, a);
    vtkInteractorObserver::ComputeWorldToDisplay(r, bx, by, 0, b);
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double n2 = dx * dx + dy * dy;
    const double t = n2 > 0 ? std::clamp(((mx - a[0]) * dx + (my - a[1]) * dy) / n2, 0.0, 1.0) : 0.0;
    const double px = a[0] + t * dx - mx, py = a[1] + t * dy - my;
    return px * px + py * py;
}

}  // namespace

void PanControle::moverAlcaAtm(int alca, double ds) {
    moverBlocoAtm(alca, ds);
}

void PanControle::ocultarCurva() {
    setVisivel(false);
    if (atorLinhasCorte) atorLinhasCorte->SetVisibility(false);
}

bool CImagemInteractorStyle::pegarAlcaPan() {
    PanControle* c = panControle;
    limparSelecao();
    if (!c || !CurrentRenderer || !Interactor) return false;
    const int mx = Interactor->GetEventPosition()[0], my = Interactor->GetEventPosition()[1];
    const double origemX = c->deslocamentoFaixa, largura = c->alturaCorte, comprimento = c->comprimentoPan;
    double melhor = 1e30, melhor2 = 1e30;
    const auto candidato = [&](double ax, double ay, double bx, double by, int codigo, double& best, int& alvo) {
        const double d = distancia2(CurrentRenderer, mx, my, ax, ay, bx, by);
        // The tolerance absorbs the round-off of the world-to-display
        // projection: a mouse exactly 12 pixels away still picks.
        if (d <= kDistanciaAlca2 + 1e-6 && d < best) {
            best = d;
            alvo = codigo;
        }
    };
    candidato(origemX, c->posicaoAtual, origemX + largura, c->posicaoAtual, 1, melhor, selecao);
    const int n = c->linhas * c->colunas * std::max(1, c->multiplicador);
    if (c->layout == 1) {
        const double v = c->distanciaCortes, u = largura / 2 + origemX + c->deslocamentoAxial;
        for (int i = 0; i < n; ++i) {
            const double x = u - ((n - 1) / 2) * v + i * v;
            candidato(x, 0, x, comprimento, 5, melhor, selecao);
        }
    } else {
        const int s = std::max(1, c->series);
        for (int k = 0; k < s && k < 2; ++k)
            for (int j = 0; j < n; ++j) {
                const double p = (k == 0 ? c->inicioSerie1 : c->inicioSerie2) + j * c->distanciaCortes;
                candidato(origemX, p, origemX + largura, p, k == 0 ? 3 : 4, melhor, selecao);
            }
    }
    const double meio = origemX + largura / 2;
    candidato(meio, 0, meio, comprimento, 2, melhor2, selecao2);
    // A cut line beats the centre line it crosses.
    if (selecao >= 0) selecao2 = -1;
    if (selecao < 0 && selecao2 < 0) return false;
    StartState(kEstadoFerramenta);
    GrabFocus(EventCallbackCommand);
    return true;
}

void CImagemInteractorStyle::moverAlcaPan() {
    PanControle* c = panControle;
    if (!c) return;
    const double dx = delta[0], dy = delta[1];
    if (alcaAtm >= 0 && c->protocoloAtm()) {
        c->moverAlcaAtm(alcaAtm, dy);
        renderizarPan(c);
        return;
    }
    switch (selecao) {
        case 1:
            c->posicaoAtual += dy;
            c->desenharLinhasCorte(true);
            renderizarPan(c);
            break;
        case 3:
        case 4:
            (selecao == 3 ? c->inicioSerie1 : c->inicioSerie2) += dy;
            c->desenharLinhasCorte(true);
            atualizarCurvaPan(c, false);
            break;
        case 5:
            c->deslocamentoAxial += dx;
            atualizarCurvaPan(c, false);
            atualizarBarraCortes();
            break;
        default: break;
    }
    if (selecao2 == 2 && dx != 0) {
        // Dragging the centre line moves the sheet up or down the volume;
        // the axial view follows to the new height.
        c->setAlturaCurva(c->alturaTrabalho - dx);
        c->desenharLinhasCorte(true);
        c->montarCortes(false);
        CVolumeCTR* e = c->estudo();
        if (e && e->cortes && e->cortes->axial) e->cortes->axial->setPosicaoCorte(c->alturaTrabalho);
    }
}

void CImagemInteractorStyle::soltarAlcaPan() {
    PanControle* c = panControle;
    alcaAtm = -1;
    if (!c) return;
    if (selecao >= 0) atualizarCurvaPan(c, false);
    if (selecao2 == 2) {
        c->montarCortes(false);
        renderizarPan(c);
    }
    atualizarBarraCortes();
    limparSelecao();
}

bool CImagemInteractorStyle::iniciarArrasteSerie() {
    PanControle* c = panControle;
    if (!c || !Interactor || !noRendererCortes()) return false;
    if (desenhoPorArraste(tipoDesenho)) return false;
    if (Interactor->GetShiftKey() || Interactor->GetControlKey()) return false;
    CVolumeCTR* e = c->estudo();
    if (e && e->cortes && e->cortes->temSobreposicao()) return false;
    const int* p = Interactor->GetEventPosition();
    double mundo[4];
    ComputeDisplayToWorld(p[0], p[1], 0, mundo);
    // A press on a tile of the page, not on a gap between tiles.
    double posicao = 0;
    if (!c->corteNoPonto(mundo[0], mundo[1], &posicao, nullptr, nullptr)) return false;
    serieArrastada = c->series == 2 && ladoDireito(p[0]) ? 1 : 0;
    posicaoSalva[0] = c->inicioSerie1;
    posicaoSalva[1] = c->inicioSerie2;
    posicaoSalva[2] = c->deslocamentoAxial;
    arrastandoSerie = true;
    restoArraste = 0;
    limparSelecao();
    StartState(kEstadoFerramenta);
    GrabFocus(EventCallbackCommand);
    return true;
}

void CImagemInteractorStyle::moverArrasteSerie() {
    PanControle* c = panControle;
    if (!c || !Interactor) return;
    // Ten pixels of rise move the series by one image spacing.
    const int dy = Interactor->GetLastEventPosition()[1] - Interactor->GetEventPosition()[1];
    const double quanto = restoArraste + c->espacamentoCortes() * dy / 10.0;
    restoArraste = 0;
    if (std::abs(quanto) <= 1e-9) return;
    if (serieArrastada == 1)
        c->moverSerie2(quanto);
    else
        c->moverSerie1(quanto);
    atualizarCurvaPan(c, false);
    atualizarBarraCortes();
}

void CImagemInteractorStyle::soltarArrasteSerie() {
    PanControle* c = panControle;
    if (c && c->reposicionarCortes) {
        if (c->layout == 1)
            c->deslocamentoAxial = posicaoSalva[2];
        else if (serieArrastada == 1)
            c->inicioSerie2 = posicaoSalva[1];
        else
            c->setPosicaoInicial(posicaoSalva[0]);
        atualizarCurvaPan(c, false);
        atualizarBarraCortes();
    }
    arrastandoSerie = false;
    serieArrastada = 0;
    restoArraste = 0;
    limparSelecao();
    StopState();
    ReleaseFocus();
}

void CImagemInteractorStyle::passoCortes(int direcao) {
    PanControle* c = panControle;
    if (!c || !Interactor) return;
    const double passo = direcao * c->distanciaCortes;
    if (c->series == 2 && ladoDireito(Interactor->GetEventPosition()[0])) {
        c->inicioSerie2 += passo;
    } else {
        c->inicioSerie1 += passo;
        if (c->layout == 1) c->deslocamentoAxial -= passo;
    }
    atualizarCurvaPan(c, false);
    atualizarBarraCortes();
}

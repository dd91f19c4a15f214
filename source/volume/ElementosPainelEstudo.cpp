// The element commands of the elements panel's menu that change a study:
// flattening a picture into its view's plane, taking the study's own volume
// out of the scene, closing and duplicating a curve.
#include "volume/CVolumeCTR.h"

#include "app/Lados.h"
#include "app/TiposEstudo.h"
#include "stores/CAtor.h"
#include "stores/CFases.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"

#include "stores/CBuildPST.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"

#include <QSet>

#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>

#include <algorithm>

// The coronal and sagittal cases move the picture along one axis, onto the view's cut; the axial
// case resets the turn and keeps the position. Any other side returns early, with no redraw and no
// changed mark.
void CVolumeCTR::planificarElemento(int i) {
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || !a->prop) return;
    vtkProp3D* p = a->prop;
    const double* pos = p->GetPosition();
    // A view that does not exist leaves its coordinate at 0.
    double c[3] = {0, 0, 0};
    if (cortes && cortes->coronal) c[1] = cortes->coronal->posicaoCorte();
    if (cortes && cortes->sagital) c[0] = cortes->sagital->posicaoCorte();
    switch (a->lado) {
        case kLadoCoronal:
        case kLadoCoronal2:
            p->SetOrientation(270, 0, 0);
            p->SetPosition(pos[0], c[1], pos[2]);
            break;
        case kLadoSagital:
            p->SetOrientation(-90, -90, 0);
            p->SetPosition(c[0], pos[1], pos[2]);
            break;
        case kLadoAxial:
        case kLadoAxial2: p->SetOrientation(0, 0, 0); break;
        default: return;
    }
    if (cortes) cortes->renderizarCortes();
    alterado = true;
}

// Moves the elements that show the volume to the removed list instead of deleting them, and
// returns how many there were, 0 without a volume.
int CVolumeCTR::removerVolumeProprio() {
    if (!volume) return 0;
    if (volume3d && volume3d->renderizador) volume3d->renderizador->RemoveVolume(volume);
    int removidos = 0;
    // Runs backwards because removeAt shifts the later entries down: going forwards, the element
    // after a removed one would be skipped.
    for (int k = elementos ? static_cast<int>(elementos->elementos.size()) - 1 : -1; k >= 0; --k) {
        CAtor* a = elementos->elementos.at(k);
        if (!a || a->volume != volume.Get()) continue;
        elementos->elementos.removeAt(k);
        a->lado = kLadoNenhum;
        elementos->removidos.append(a);
        elementos->limparSelecao();
        ++removidos;
    }
    if (removidos) alterado = true;
    return removidos;
}

void CVolumeCTR::fecharCurva(int i) {
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || !a->curva) return;
    // Read before the flag is set: a curve already closed is rebuilt and redrawn, but does not
    // mark the study as changed.
    const bool aberta = !a->curva->fechada;
    a->curva->fechada = true;
    elementos->reconstruirCurva(i);
    if (cortes) cortes->renderizarCortes();
    if (aberta) alterado = true;
}

CAtor* CVolumeCTR::duplicarCurva(const QString& nome, double valor) {
    CAtor* origem = elementos ? elementos->elemento(elementoSelecionado) : nullptr;
    if (!origem || !origem->curva || origem->curva->itens.isEmpty()) return nullptr;
    // A copy, so that the loops below do not read the source element once the new curve is added.
    const QList<ItemTemplate> itens = origem->curva->itens;
    // The mirror line is a whole millimetre: the first point's x and the
    // largest x, both truncated, halved by integer division.
    const int x0 = static_cast<int>(itens.first().x);
    int maiorX = x0;
    for (const ItemTemplate& p : itens)
        if (p.x > maiorX) maiorX = static_cast<int>(p.x);
    // A first x of 10.7 and a largest x of 30.9 give (10 + 30) / 2 = 20; a mirrored point at 12
    // then lands on 28.
    const int g = (x0 + maiorX) / 2;
    const bool fechada = origem->curva->fechada;
    CAtor* novo = elementos->adicionarCurva(nome.isEmpty() ? origem->nome : nome);
    if (!novo) return nullptr;
    for (const ItemTemplate& p : itens) {
        double x = espelharDuplicacao ? g - (p.x - g) : p.x;
        double y = p.y;
        // The original x picks the case. With g = 20, valor = 5 and no mirroring, 8 goes to 3 and
        // 35 to 40, while a point from 10 to 30, ends included, gets 5 added to its y.
        if (valor != 0) {
            if (p.x < g - 10)
                x -= valor;
            else if (p.x > g + 10)
                x += valor;
            else
                y += valor;
        }
        novo->adicionarPonto(0, x, y, p.z);
    }
    novo->fase = faseAtual ? faseAtual->numero : 0;
    novo->curva->fechada = fechada;
    elementos->reconstruirCurva(static_cast<int>(elementos->elementos.indexOf(novo)));
    // A new curve is a change of the project: closing it unsaved must ask.
    alterado = true;
    return novo;
}

// Handles the phases below `fase` too, finding them through the elements that belong to them. The
// caller must have checked `elementos`. The whole descent shares `visitadas`: with ten elements in
// a child phase, the first moves it and the other nine calls return at once.
void CVolumeCTR::moverCurvasFase(int fase, double dx, double dy, double angulo, QSet<int>& visitadas) {
    // Each phase once: a damaged plan whose phases form a cycle ends here.
    if (visitadas.contains(fase)) return;
    visitadas.insert(fase);
    const QList<CFases*>* fases = dados ? &dados->fases()->fases : nullptr;
    for (int i = 0; i < static_cast<int>(elementos->elementos.size()); ++i) {
        CAtor* a = elementos->elemento(i);
        if (!a) continue;
        const CFases* propria = fases ? buscarPorIdLista(*fases, a->fase) : nullptr;
        if (propria && propria->pai && propria->pai->numero == fase)
            moverCurvasFase(a->fase, dx, dy, angulo, visitadas);
        if (a->fase == fase && a->curva) {
            // The values replace the earlier ones and do not add up.
            a->curva->deslocamentoX = dx;
            a->curva->deslocamentoY = dy;
            a->curva->giro = angulo;
            elementos->reconstruirCurva(i);
        }
    }
}

void CVolumeCTR::moverOclusograma(int fase, double dx, double dy, double angulo) {
    if (elementos) {
        QSet<int> visitadas;
        moverCurvasFase(fase, dx, dy, angulo, visitadas);
    }
    // Contours and 3D windows are refreshed only under this condition; the slices are redrawn in
    // every case.
    if (limites[5] > 0) {
        atualizarContornos();
        if ((tipoEstudo == kEstudoVolume || tipoEstudo == kEstudoMalha) && volume3d && volume3d->janela) {
            volume3d->janela->Render();
            for (vtkRenderWindow* extra : janelas3dExtras)
                if (extra) extra->Render();
        }
    }
    if (cortes) cortes->renderizarCortes();
}

// The element commands of the elements panel's menu that change a study:
// flattening a picture into its view's plane, taking the study's own volume
// out of the scene, closing and duplicating a curve.
#include "volume/CVolumeCTR.h"

#include "app/Lados.h"
#include "stores/CFases.h"
#include "stores/Template.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/TiposAtor.h"

#include <vtkProp3D.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>

#include <algorithm>

void CVolumeCTR::planificarElemento(int i) {
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || !a->prop) return;
    vtkProp3D* p = a->prop;
    const double* pos = p->GetPosition();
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

int CVolumeCTR::removerVolumeProprio() {
    if (!volume) return 0;
    if (volume3d && volume3d->renderizador) volume3d->renderizador->RemoveVolume(volume);
    int removidos = 0;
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
    const bool aberta = !a->curva->fechada;
    a->curva->fechada = true;
    elementos->reconstruirCurva(i);
    if (cortes) cortes->renderizarCortes();
    if (aberta) alterado = true;
}

CAtor* CVolumeCTR::duplicarCurva(const QString& nome, double valor) {
    CAtor* origem = elementos ? elementos->elemento(elementoSelecionado) : nullptr;
    if (!origem || !origem->curva || origem->curva->itens.isEmpty()) return nullptr;
    const QList<ItemTemplate> itens = origem->curva->itens;
    double minimo = itens.first().x, maximo = minimo;
    for (const ItemTemplate& p : itens) {
        minimo = std::min(minimo, p.x);
        maximo = std::max(maximo, p.x);
    }
    const double meio = (minimo + maximo) / 2;
    const bool fechada = origem->curva->fechada;
    CAtor* novo = elementos->adicionarCurva(nome.isEmpty() ? origem->nome : nome, tipoAtorTubular(origem->tipo));
    if (!novo) return nullptr;
    novo->tipo = origem->tipo;
    for (ItemTemplate p : itens) {
        if (espelharDuplicacao) p.x = 2 * meio - p.x;
        if (p.x < meio - 10)
            p.x -= valor;
        else if (p.x > meio + 10)
            p.x += valor;
        else
            p.y += valor;
        novo->curva->itens.append(p);
    }
    novo->curva->fechada = fechada;
    elementos->reconstruirCurva(static_cast<int>(elementos->elementos.indexOf(novo)));
    if (cortes) cortes->renderizarCortes();
    alterado = true;
    return novo;
}

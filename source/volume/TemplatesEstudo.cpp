// Curve elements brought back from the phases of a plan and from template
// files: both become new elements of the study, built like a curve drawn by
// hand, with the stored points.
#include "volume/CVolumeCTR.h"

#include "stores/Template.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/TiposAtor.h"

#include <QColor>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <cmath>

namespace {

void copiarPontos(const Template& origem, Template& destino) {
    destino.fechada = origem.fechada;
    destino.itens.clear();
    for (const ItemTemplate& it : origem.itens)
        if (std::isfinite(it.x) && std::isfinite(it.y) && std::isfinite(it.z)) destino.itens.append(it);
}

}  // namespace

CAtor* CVolumeCTR::reconstruirElemento(const CAtor& registro) {
    if (!elementos) return nullptr;
    const bool tubo = tipoAtorTubular(registro.tipo);
    CAtor* a = elementos->adicionarCurva(registro.nome, tubo);
    if (!a) return nullptr;
    a->tipo = registro.tipo;
    a->respeitaAngular = registro.respeitaAngular;
    if (registro.curva) copiarPontos(*registro.curva, *a->curva);
    a->cor = registro.cor;
    a->opacidade = registro.opacidade;
    a->espessura = registro.espessura;
    a->tamanhoLegenda = registro.tamanhoLegenda;
    a->status = registro.status;
    a->medida = registro.medida;
    a->comprimento = registro.comprimento;
    a->regiao = registro.regiao;
    a->marcas = registro.marcas;
    const QColor cor(QRgb(static_cast<unsigned>(registro.cor & 0xFFFFFF)));
    for (vtkActor* x : {a->ator, a->ator2}) {
        if (!x) continue;
        x->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
        x->GetProperty()->SetOpacity(registro.opacidade);
    }
    const int i = elementos->elementos.indexOf(a);
    elementos->reconstruirCurva(i);
    elementos->setVisibilidade(a, registro.status == 0);
    return a;
}

CAtor* CVolumeCTR::inserirTemplate(const QString& caminho) {
    if (!elementos) return nullptr;
    // A template from outside is only read: a damaged one gives the items
    // it really holds, and one with no point gives no element.
    Template* modelo = carregarTemplate(caminho, false);
    if (!modelo) return nullptr;
    CAtor* a = nullptr;
    Template soFinitos;
    copiarPontos(*modelo, soFinitos);
    if (!soFinitos.itens.isEmpty()) {
        a = elementos->adicionarCurva(QFileInfo(caminho).completeBaseName());
        if (a) {
            *a->curva = soFinitos;
            a->curva->deslocamentoX = modelo->deslocamentoX;
            a->curva->deslocamentoY = modelo->deslocamentoY;
            a->curva->giro = modelo->giro;
            elementos->reconstruirCurva(elementos->elementos.indexOf(a));
        }
    }
    delete modelo;
    return a;
}

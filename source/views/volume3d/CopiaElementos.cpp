// Copies of the element list for the project save, and the property files
// that keep an imported model's placement beside it.
#include "views/volume3d/CListaElementos.h"

#include "platform/GravacaoSegura.h"
#include "stores/Template.h"
#include "views/volume3d/CCrop.h"

#include <QFileInfo>
#include <QStringList>

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProp3D.h>

#include <algorithm>

namespace {

CAtor* copiarElemento(const CAtor& o) {
    auto* c = new CAtor();
    c->ator = o.ator;
    c->prop = o.prop;
    c->volume = o.volume;
    c->ator2 = o.ator2;
    c->tubo = o.tubo;
    c->curva = o.curva ? new Template(*o.curva) : nullptr;
    c->status = o.status;
    c->nome = o.nome;
    c->lado = o.lado;
    c->fase = o.fase;
    c->bloqueado = o.bloqueado;
    std::copy(o.posicao, o.posicao + 3, c->posicao);
    std::copy(o.escala, o.escala + 3, c->escala);
    std::copy(o.orientacao, o.orientacao + 3, c->orientacao);
    c->opacidade = o.opacidade;
    c->cor = o.cor;
    c->espessura = o.espessura;
    c->tamanhoLegenda = o.tamanhoLegenda;
    c->comprimento = o.comprimento;
    c->volumeCubico = o.volumeCubico;
    c->corteParasag = o.corteParasag;
    c->contorno = o.contorno;
    c->tipo = o.tipo;
    c->respeitaAngular = o.respeitaAngular;
    c->copias = o.copias;
    c->recortado = o.recortado;
    c->medida = o.medida;
    c->caixaRecorte = o.caixaRecorte ? new CCrop(*o.caixaRecorte) : nullptr;
    c->regiao = o.regiao;
    c->marcas = o.marcas;
    c->arquivoModelo = o.arquivoModelo;
    c->nomeModelo = o.nomeModelo;
    std::copy(o.matriz, o.matriz + 16, c->matriz);
    std::copy(o.centroLocal, o.centroLocal + 3, c->centroLocal);
    std::copy(o.limites, o.limites + 6, c->limites);
    c->malha = o.malha;
    c->malhaOriginal = o.malhaOriginal;
    c->transformacao2 = o.transformacao2;
    c->transformacao = o.transformacao;
    c->filtroTransformacao = o.filtroTransformacao;
    std::copy(o.propsVista, o.propsVista + CAtor::PROPS_VISTA, c->propsVista);
    return c;
}

QString tripla(const double* v) {
    return QStringLiteral("%1 %2 %3\n").arg(v[0], 0, 'f', 6).arg(v[1], 0, 'f', 6).arg(v[2], 0, 'f', 6);
}

}  // namespace

CListaElementos* CListaElementos::copiar() const {
    auto* c = new CListaElementos();
    c->volume = nullptr;
    c->propLida = propLida;
    c->reposicao = reposicao;
    c->anguloSuperior = anguloSuperior;
    c->anguloInferior = anguloInferior;
    c->selecao = selecao;
    c->elementoPego = elementoPego;
    c->pontoPego = pontoPego;
    c->pontoInsercao = pontoInsercao;
    std::copy(renderizadoresCortes, renderizadoresCortes + 3, c->renderizadoresCortes);
    // Straight into the list: a copy is no new element of the study.
    for (const CAtor* a : elementos) c->elementos.append(a ? copiarElemento(*a) : nullptr);
    const int ultimoIndice = elementos.indexOf(ultimo);
    c->ultimo = ultimoIndice >= 0 ? c->elementos.at(ultimoIndice) : nullptr;
    return c;
}

void CListaElementos::liberarCopia(CListaElementos* copia) {
    if (!copia) return;
    for (CAtor* a : copia->elementos) {
        if (!a) continue;
        delete a->curva;
        delete a;
    }
    delete copia;
}

bool CListaElementos::salvarProp(const QString& nome, const CAtor& a, QString* erro) {
    vtkProp3D* p = a.ator ? static_cast<vtkProp3D*>(a.ator) : a.prop;
    if (!p) {
        if (erro) *erro = QStringLiteral("the element has no actor or prop");
        return false;
    }
    QString t = tripla(p->GetPosition()) + tripla(p->GetOrientation()) + tripla(p->GetScale());
    t += QStringLiteral("4\n16\n");
    vtkNew<vtkMatrix4x4> identidade;
    vtkMatrix4x4* m = identidade;
    if (a.ator && a.ator->GetUserTransform()) m = a.ator->GetUserTransform()->GetMatrix();
    else if (a.ator && a.ator->GetUserMatrix()) m = a.ator->GetUserMatrix();
    QStringList valores;
    for (int i = 0; i < 16; ++i) valores << QString::number(m->GetElement(i / 4, i % 4), 'f', 9);
    t += valores.join(QLatin1Char(' ')) + QLatin1Char('\n');
    const CCrop* c = a.caixaRecorte;
    const double caixa[6] = {c ? c->xmin : 0, c ? c->ymin : 0, c ? c->zmin : 0,
                             c ? c->xmax : 0, c ? c->ymax : 0, c ? c->zmax : 0};
    t += QStringLiteral("%1\n").arg(a.recortado ? 1 : 0) + tripla(caixa) + tripla(caixa + 3);
    t += QStringLiteral("%1\n").arg(a.tipo);
    return ozra::plataforma::gravarArquivoSeguro(nome + QStringLiteral(".prop"), t.toLatin1(), erro);
}

QStringList salvarPropriedadesElementos(const CListaElementos& lista) {
    QStringList falhas;
    for (const CAtor* a : lista.elementos) {
        if (!a || (!a->ator && !a->prop) || a->curva || a->lado == 4 || a->tipo == 10) continue;
        // Only an imported model has a file to sit beside: a name that is
        // not the path of an existing file gets no property file.
        const QFileInfo modelo(a->nome);
        if (!modelo.isAbsolute() || !modelo.isFile()) continue;
        QString erro;
        if (!CListaElementos::salvarProp(a->nome, *a, &erro)) falhas << a->nome + QStringLiteral(".prop");
    }
    return falhas;
}

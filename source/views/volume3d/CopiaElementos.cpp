// Copies of the element list for the project save, and the property files
// that keep an imported model's placement beside it.
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/PropriedadesCaso.h"

#include "app/Lados.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "stores/CCrop.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/volume3d/ArquivoProp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProp3D.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

/// The element with a curve of its own (the copy is freed with its curve).
CAtor* copiarElemento(const CAtor& o) {
    CAtor* c = o.copiar();
    c->curva = o.curva ? std::make_shared<Template>(*o.curva) : nullptr;
    return c;
}

QString tripla(const double* v) {
    return QString::asprintf("%3.3f %3.3f %3.3f\n", v[0], v[1], v[2]);
}

void relatarPropDanificado(const QString& nome, const QString& motivo) {
    gravarLog(QStringLiteral("Damaged property file ignored: %1.prop (%2)").arg(nome, motivo));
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
    qDeleteAll(copia->elementos);
    delete copia;
}

bool CListaElementos::salvarProp(const QString& nome, const CAtor& a, QString* erro) {
    vtkProp3D* p = a.ator ? static_cast<vtkProp3D*>(a.ator) : a.prop;
    if (!p) {
        if (erro) *erro = QStringLiteral("the element has no actor or prop");
        return false;
    }
    QString t = tripla(p->GetPosition()) + tripla(p->GetOrientation()) + tripla(p->GetScale());
    t += QStringLiteral("4\n");
    // The whole matrix (pose and user transform together): read back into a
    // fresh actor it gives the same placement.
    if (a.ator && a.ator->GetUserTransform()) {
        t += QStringLiteral("16\n");
        vtkMatrix4x4* m = a.ator->GetMatrix();
        for (int i = 0; i < 16; ++i) t += QString::asprintf("%3.3f\n", m->GetElement(i / 4, i % 4));
    } else {
        t += QStringLiteral("0\n");
    }
    const CCrop* c = a.caixaRecorte;
    if (a.recortado && c)
        t += QString::asprintf("1\n%3.3f %3.3f %3.3f %3.3f %3.3f %3.3f\n", c->xmin, c->ymin, c->zmin, c->xmax, c->ymax,
                               c->zmax);
    else
        t += QStringLiteral("0\n0 0 0 0 0 0\n");
    t += QStringLiteral("%1\n").arg(a.tipo);
    return ozra::plataforma::gravarArquivoSeguro(nome + QStringLiteral(".prop"), t.toLatin1(), erro);
}

bool CListaElementos::lerProp(const QString& nome, CAtor* a) {
    propLida = false;
    if (!a) return false;
    PropriedadesElemento p;
    p.tipo = a->tipo;
    QString motivo;
    if (!lerArquivoProp(nome + QStringLiteral(".prop"), p, &motivo)) {
        if (!motivo.isEmpty()) relatarPropDanificado(nome, motivo);
        return false;
    }
    // Files without crop lines clear the element's crop switch.
    a->recortado = p.temCorte && p.corte == 1;
    if (a->recortado) {
        delete a->caixaRecorte;
        a->caixaRecorte = new CCrop();
        a->caixaRecorte->xmin = p.caixa[0];
        a->caixaRecorte->ymin = p.caixa[1];
        a->caixaRecorte->zmin = p.caixa[2];
        a->caixaRecorte->xmax = p.caixa[3];
        a->caixaRecorte->ymax = p.caixa[4];
        a->caixaRecorte->zmax = p.caixa[5];
    }
    if (p.temTipo) a->tipo = p.tipo;
    if (a->ator && p.quantidadeMatriz > 0) {
        vtkNew<vtkTransform> t;
        t->Identity();
        t->Concatenate(p.matriz);
        a->ator->SetUserTransform(t);
    } else if (vtkProp3D* prop = a->ator ? static_cast<vtkProp3D*>(a->ator) : a->prop) {
        prop->SetPosition(p.posicao);
        prop->SetOrientation(p.orientacao);
        prop->SetScale(p.escala);
    }
    propLida = true;
    return true;
}

QStringList salvarPropriedadesElementos(const CListaElementos& lista) {
    return salvarPropriedadesElementos(lista, QString());
}

QString caminhoPropCaso(const QString& modelo, const QString& pastaCaso) {
    const QString aoLado = modelo + QStringLiteral(".prop");
    if (pastaCaso.isEmpty()) return aoLado;
    const QString caso = QDir::cleanPath(QDir(pastaCaso).absolutePath());
    const QFileInfo info(modelo);
    if (QDir::cleanPath(info.absolutePath()) == caso) return aoLado;
    return QDir(caso).filePath(info.fileName() + QStringLiteral(".prop"));
}

bool lerPropCaso(CListaElementos& lista, const QString& modelo, CAtor* a, const QString& pastaCaso) {
    const QString noCaso = caminhoPropCaso(modelo, pastaCaso);
    // lerProp reads "<name>.prop": the name given is the file's without it.
    if (noCaso != modelo + QStringLiteral(".prop") && QFileInfo::exists(noCaso))
        return lista.lerProp(noCaso.chopped(5), a);
    return lista.lerProp(modelo, a);
}

QStringList salvarPropriedadesElementos(const CListaElementos& lista, const QString& pastaCaso) {
    QStringList falhas;
    for (const CAtor* a : lista.elementos) {
        if (!a || (!a->ator && !a->prop) || a->curva || a->lado == kLadoPan || a->tipo == kTipoAtorCaixa) continue;
        // Only an imported model has a file to sit beside: a name that is
        // not the path of an existing file gets no property file.
        const QFileInfo modelo(a->nome);
        if (!modelo.isAbsolute() || !modelo.isFile()) continue;
        QString erro;
        const QString prop = caminhoPropCaso(a->nome, pastaCaso);
        if (!CListaElementos::salvarProp(prop.chopped(5), *a, &erro)) falhas << prop;
    }
    return falhas;
}

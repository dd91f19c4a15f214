// Curve elements brought back from the phases of a plan and from template
// files: both become new elements of the study, built like a curve drawn by
// hand, with the stored points.
#include "volume/CVolumeCTR.h"

#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/CFases.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"

#include <QColor>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTubeFilter.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Copies the closed flag and the finite points, not the offsets or the turn. `destino` must be a
// different object from `origem`, because its items are cleared before the copy.
void copiarPontos(const Template& origem, Template& destino) {
    destino.fechada = origem.fechada;
    destino.itens.clear();
    for (const ItemTemplate& it : origem.itens)
        if (std::isfinite(it.x) && std::isfinite(it.y) && std::isfinite(it.z)) destino.itens.append(it);
}

/// A new curve element's actors rebuilt, then shown or hidden as the
/// current phase is (shown without one).
void mostrarComoFaseAtual(CVolumeCTR& estudo, CAtor* a) {
    // Finds the element by its position in the list, so `a` must have been added before this is
    // called.
    estudo.elementos->reconstruirCurva(static_cast<int>(estudo.elementos->elementos.indexOf(a)));
    const bool mostrar = !estudo.faseAtual || estudo.faseAtual->mostrar;
    // Status 0 means shown and 1 hidden; it is kept in step with the actors' visibility.
    a->status = mostrar ? 0 : 1;
    for (vtkActor* x : {a->ator, a->ator2})
        if (x) x->SetVisibility(mostrar);
}

}  // namespace

// Lets adicionarCurva make a fresh element with its own actors, then overwrites its fields from
// the record. `registro` is only read, and its points are copied rather than shared.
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
    // The low 24 bits are read as 0xRRGGBB: 0xFF8000 gives red 1, green about 0.5 and blue 0. The
    // mask drops whatever lies above them.
    const QColor cor(QRgb(static_cast<unsigned>(registro.cor & 0xFFFFFF)));
    for (vtkActor* x : {a->ator, a->ator2}) {
        if (!x) continue;
        x->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
        x->GetProperty()->SetOpacity(registro.opacidade);
    }
    const int i = elementos->elementos.indexOf(a);
    // The rebuild waits until the points, type and thickness are in place, since adicionarCurva
    // was given just the name and the tube flag.
    elementos->reconstruirCurva(i);
    // Visibility comes from the record's own status here, not from the current phase as in
    // mostrarComoFaseAtual.
    elementos->setVisibilidade(a, registro.status == 0);
    return a;
}

// The clicked slice wins over the axial one. The result can be null, before the slices exist or
// when neither is set, so callers check it.
CCorte2d* CVolumeCTR::vistaPrincipal() const {
    if (!cortes) return nullptr;
    return cortes->corteClicado ? cortes->corteClicado : cortes->axial;
}

// `nome` may come with or without the extension, in any letter case; the element keeps the name
// exactly as given.
CAtor* CVolumeCTR::inserirTemplate(const QString& nome) {
    CCorte2d* principal = vistaPrincipal();
    if (!elementos || nome.isEmpty()) return nullptr;
    const QString arquivo =
        nome.endsWith(QLatin1String(".tpt"), Qt::CaseInsensitive) ? nome : nome + QStringLiteral(".tpt");
    // A name of the data folder's templates only; a damaged file gives the
    // items it really holds, and one with no point gives no element.
    std::unique_ptr<Template> modelo(carregarTemplate(arquivo, true));
    if (!modelo) return nullptr;
    Template soFinitos;
    copiarPontos(*modelo, soFinitos);
    if (soFinitos.itens.isEmpty()) return nullptr;
    // copiarPontos leaves these three out, so they are carried over by hand; otherwise the curve
    // would lose the template's stored offset and turn.
    soFinitos.deslocamentoX = modelo->deslocamentoX;
    soFinitos.deslocamentoY = modelo->deslocamentoY;
    soFinitos.giro = modelo->giro;
    return adicionarCurvaTemplate(soFinitos, nome, principal ? principal->idVista : kLadoAxial, 1);
}

// Builds the element by hand instead of through adicionarCurva: two actors, one for the slice view
// and one for the kLadoAxial3 view, sharing one curve.
CAtor* CVolumeCTR::adicionarCurvaTemplate(const Template& curva, const QString& nome, int lado, int marca) {
    if (!elementos) return nullptr;
    // Without its view (a study whose panes are not built yet) the curve is
    // kept all the same and shows once the view draws it.
    CCorte2d* vista = cortes ? cortes->buscarCorte(lado) : nullptr;
    // The fallback decides just which renderer receives the actor; the element still records the
    // requested `lado`.
    if (!vista) vista = vistaPrincipal();
    const int corFase = faseAtual ? faseAtual->cor : 0;
    const QColor qcor(QRgb(static_cast<unsigned>(corFase & 0xFFFFFF)));
    auto A = vtkSmartPointer<vtkActor>::New();
    auto B = vtkSmartPointer<vtkActor>::New();
    for (vtkActor* x : {A.Get(), B.Get()}) {
        x->GetProperty()->SetColor(qcor.redF(), qcor.greenF(), qcor.blueF());
        x->GetProperty()->SetLineWidth(2);
    }
    if (vista && vista->renderer) vista->renderer->AddActor(A);
    if (CCorte2d* extra = cortes ? cortes->buscarCorte(kLadoAxial3) : nullptr)
        if (extra->renderer) extra->renderer->AddActor(B);
    auto* a = new CAtor();
    elementos->guardar(A);
    elementos->guardar(B);
    a->ator = A;
    a->ator2 = B;
    a->nome = nome;
    a->lado = lado;
    a->fase = faseAtual ? faseAtual->numero : 0;
    a->tipo = kTipoAtorGenerico;
    a->marca = marca;
    a->cor = corFase;
    // The element gets its own copy of the curve, so the caller's template can go away or change
    // afterwards.
    a->curva = std::make_shared<Template>(curva);
    // The colour of the phase's first element, when there is one, takes precedence over the
    // phase's own. Both actors are then recoloured so that they agree with `a->cor`.
    if (faseAtual && !faseAtual->atores.isEmpty() && faseAtual->atores.first()) a->cor = faseAtual->atores.first()->cor;
    const QColor qa(QRgb(static_cast<unsigned>(a->cor & 0xFFFFFF)));
    for (vtkActor* x : {A.Get(), B.Get()}) x->GetProperty()->SetColor(qa.redF(), qa.greenF(), qa.blueF());
    elementos->adicionar(a);
    mostrarComoFaseAtual(*this, a);
    return a;
}

// Copies a phase's curve into the study under the current phase. Unlike adicionarCurvaTemplate it
// gives up without a main view, because the copy takes its side from that view's id.
CAtor* CVolumeCTR::adicionarCurvaFase(const CAtor* elemento) {
    CCorte2d* principal = vistaPrincipal();
    if (!elementos || !elemento || !elemento->curva || !principal) return nullptr;
    const QColor qcor(QRgb(static_cast<unsigned>(elemento->cor & 0xFFFFFF)));
    auto A = vtkSmartPointer<vtkActor>::New();
    auto B = vtkSmartPointer<vtkActor>::New();
    for (vtkActor* x : {A.Get(), B.Get()}) {
        x->GetProperty()->SetColor(qcor.redF(), qcor.greenF(), qcor.blueF());
        x->GetProperty()->SetLineWidth(2);
        x->GetProperty()->SetOpacity(elemento->opacidade);
    }
    if (volume3d && volume3d->renderizador) volume3d->renderizador->AddActor(B);
    elementos->guardar(A);
    elementos->guardar(B);
    CAtor* copia = elementos->duplicar(A, elemento, principal->idVista, faseAtual ? faseAtual->numero : 0);
    if (!copia) return nullptr;
    copia->ator2 = B;
    // The copy gets a tube filter of its own with the source's thickness as radius. It is attached
    // before mostrarComoFaseAtual, which rebuilds the curve.
    auto tubo = vtkSmartPointer<vtkTubeFilter>::New();
    tubo->SetRadius(elemento->espessura);
    tubo->SetNumberOfSides(50);
    elementos->guardar(tubo);
    copia->tubo = tubo;
    mostrarComoFaseAtual(*this, copia);
    return copia;
}

// Turns a curve into a template whose points are offsets from landmarks, pairing `idsPontos` with
// the points by position. With the landmark at (10, 20, 30), a point at (12, 20, 29) is stored as
// (2, 0, -1). An index below 1 is read as element 0.
std::optional<Template> CVolumeCTR::modeloDaCurva(int elemento, const QList<int>& idsPontos) {
    const CAtor* a = elementos ? elementos->elemento(elemento < 1 ? 0 : elemento) : nullptr;
    if (!a || !a->curva) return std::nullopt;
    Template modelo;
    modelo.fechada = a->curva->fechada;
    for (int i = 0; i < a->curva->itens.size(); ++i) {
        const ItemTemplate& p = a->curva->itens.at(i);
        // A point without its landmark id keeps its absolute coordinates.
        const int id = i < idsPontos.size() ? idsPontos.at(i) : 0;
        double origem[3] = {0, 0, 0};
        if (id != 0)
            if (const std::optional<RegistroPonto> r = buscarPonto(id)) {
                origem[0] = r->x;
                origem[1] = r->y;
                origem[2] = r->z;
            }
        modelo.adicionarPonto(id, p.x - origem[0], p.y - origem[1], p.z - origem[2]);
    }
    return modelo;
}

// Returns false when the element has no curve. A curve without points is still passed on to be
// saved, unlike in gravarTemplate.
bool CVolumeCTR::salvarCurvaComoTemplate(int elemento, const QString& nome, const QList<int>& idsPontos) {
    if (nome.isEmpty()) return false;
    const std::optional<Template> modelo = modeloDaCurva(elemento, idsPontos);
    return modelo && salvarTemplate(nome, *modelo, true);
}

bool CVolumeCTR::gravarTemplate(int elemento, const QString& caminho, const QList<int>& idsPontos) {
    if (caminho.isEmpty()) return false;
    const std::optional<Template> modelo = modeloDaCurva(elemento, idsPontos);
    // A template without legs would place nothing.
    return modelo && !modelo->itens.isEmpty() && salvarTemplate(caminho, *modelo, false);
}

// Refills `lista2` with the landmarks the panoramic follows, in template order. True means a
// template was available, not that the list has entries, since unmarked landmarks are skipped.
bool CVolumeCTR::carregarPontosPan() {
    if (!pontos) return false;
    QList<RegistroPonto*>& lista = pontos->lista2;
    // The list owns its records, so any pointer taken from it earlier is invalid from here on.
    // Clearing first also leaves it empty on the failure path.
    qDeleteAll(lista);
    lista.clear();
    const QString nome = QStringLiteral("pan.tpt");
    std::unique_ptr<Template> modelo(carregarTemplate(nome, true));
    if (!modelo || modelo->itens.isEmpty()) {
        modelo = std::make_unique<Template>();
        // The default landmarks, in the order the list will have. The template is saved, and this
        // same object is then used below without reading the file back.
        for (int id : {1, 68, 35, 24, 25, 39, 70, 2}) modelo->adicionarItem(id);
        // Without the file and without a way to write it the list stays
        // empty, as the panoramic has no landmarks to follow.
        if (!salvarTemplate(nome, *modelo, true)) return false;
    }
    for (const ItemTemplate& item : modelo->itens) {
        const std::optional<RegistroPonto> r = buscarPonto(item.idPonto);
        // A landmark that is not found, or not marked (x + y = 0), is left out.
        if (!r || r->x + r->y == 0) continue;
        // A fresh copy on the heap, released by the qDeleteAll of the next call.
        lista.append(new RegistroPonto(*r));
    }
    return true;
}

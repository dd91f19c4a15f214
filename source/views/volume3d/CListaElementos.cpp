/*
 * Keeps the scene elements of a study as records around VTK props and applies creation,
 * visibility, cropping, copy syncing and removal to them. The methods that build a record fill it,
 * pass its VTK object to guardar and end in anunciar, which appends it and tells the study's
 * listener. Operations such as mostrar, setCorCodigo or removerAtores resolve their number through
 * elemento, which turns a bad number into null. Showing and hiding meet in setVisibilidade; it and
 * removerAtores ask propsDoTipo for the extra slice-view props of a kind. Removed records move to
 * removidos and live on until liberarRegistros.
 */
#include "views/volume3d/CListaElementos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "portas/IEventListener.h"
#include "stores/CCrop.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QSet>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkPolyDataMapper.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTubeFilter.h>

namespace {

/// The measured-curve name: exactly "mm", case-sensitive.
bool nomeDeMedida(const QString& nome) {
    return nome == QLatin1String("mm");
}

void retirarDe(vtkRenderer* r, vtkProp* p) {
    if (r && p) r->RemoveViewProp(p);
}

}  // namespace

CListaElementos::CListaElementos(CVolumeCTR* estudo) : volume(estudo) {}

// Adds one strong reference that nothing here drops one by one, so an object stays alive after its
// element has been removed from the list.
void CListaElementos::guardar(vtkObjectBase* objeto) {
    if (objeto) m_referencias.emplace_back(objeto);
}

// The record must be complete before this call: the listener receives it at once. It is appended
// first, so the listener already finds it in the list and in `ultimo`.
CAtor* CListaElementos::anunciar(CAtor* a) {
    elementos.append(a);
    ultimo = a;
    if (volume && volume->listener) volume->listener->atorAdicionado(a);
    return a;
}

// Unlike the building methods below, this does not pass the record's VTK objects to guardar.
CAtor* CListaElementos::adicionar(CAtor* ator) {
    if (!ator) return nullptr;
    return anunciar(ator);
}

CAtor* CListaElementos::adicionarAtor(vtkActor* ator, const QString& nome, int lado, int fase, int tipo,
                                      bool respeitaAngular) {
    auto* a = new CAtor();
    a->ator = ator;
    guardar(ator);
    a->nome = nome;
    a->lado = lado;
    a->fase = fase;
    a->respeitaAngular = respeitaAngular;
    a->medida = nomeDeMedida(nome);
    // A kind given by the caller wins even for the name "mm"; only kind 0 is derived from the
    // name.
    a->tipo = tipo == 0 ? (a->medida ? kTipoAtorCurvaMedida : kTipoAtorCaminho) : tipo;
    return anunciar(a);
}

CAtor* CListaElementos::adicionarProp(vtkProp3D* prop, const QString& nome, int lado, int fase) {
    auto* a = new CAtor();
    a->prop = prop;
    guardar(prop);
    a->nome = nome;
    a->lado = lado;
    a->fase = fase;
    return anunciar(a);
}

CAtor* CListaElementos::adicionarVolume(vtkProp* prop, const QString& nome) {
    auto* a = new CAtor();
    a->volume = prop;
    guardar(prop);
    a->nome = nome;
    return anunciar(a);
}

// Copies the descriptive fields and the pose, but of the VTK slots only `ator` is filled, with the
// new actor. The prop, the second actor, the view props and the linked copies of the source are
// not carried over. A null source returns before anything is allocated.
CAtor* CListaElementos::duplicar(vtkActor* ator, const CAtor* origem, int lado, int fase) {
    if (!origem) return nullptr;
    auto* a = new CAtor();
    a->ator = ator;
    guardar(ator);
    a->lado = lado;
    a->fase = fase;
    a->nome = origem->nome;
    a->tipo = origem->tipo;
    a->respeitaAngular = origem->respeitaAngular;
    a->regiao = origem->regiao;
    a->marcas = origem->marcas;
    a->arquivoModelo = origem->arquivoModelo;
    a->nomeModelo = origem->nomeModelo;
    a->cor = origem->cor;
    a->espessura = origem->espessura;
    a->tamanhoLegenda = origem->tamanhoLegenda;
    a->comprimento = origem->comprimento;
    a->volumeCubico = origem->volumeCubico;
    a->opacidade = origem->opacidade;
    a->medida = origem->medida;
    a->contorno = origem->contorno;
    a->status = origem->status;
    a->corteParasag = origem->corteParasag;
    for (int k = 0; k < 16; ++k) a->matriz[k] = origem->matriz[k];
    for (int k = 0; k < 3; ++k) {
        a->posicao[k] = origem->posicao[k];
        a->escala[k] = origem->escala[k];
        a->orientacao[k] = origem->orientacao[k];
        a->centroLocal[k] = origem->centroLocal[k];
    }
    for (int k = 0; k < 6; ++k) a->limites[k] = origem->limites[k];
    // The pointer is copied, not the curve: a change to the control points through one element
    // shows in the other.
    a->curva = origem->curva;
    // The name can only raise the flag; a measured source with another name stays measured. This
    // comes before the kind is chosen, which depends on the flag.
    if (nomeDeMedida(a->nome)) a->medida = true;
    if (a->curva && a->tipo == kTipoAtorGenerico) a->tipo = a->medida ? kTipoAtorCurvaMedida : kTipoAtorCaminho;
    return anunciar(a);
}

CAtor* CListaElementos::elemento(int i) const {
    if (i < 0 || i >= elementos.size()) return nullptr;
    return elementos.at(i);
}

// The number is not checked against the list here; primeiroSelecionado resolves it through
// elemento and gives null for a bad one.
void CListaElementos::selecionar(int i) {
    if (!selecao.contains(i)) selecao.append(i);
}

bool CListaElementos::selecionado(int i) const {
    return selecao.contains(i);
}

CAtor* CListaElementos::primeiroSelecionado() const {
    if (selecao.isEmpty()) return nullptr;
    return elemento(selecao.first());
}

// Each `triplo` adds three consecutive slots, one per slice view, in the order of
// `renderizadoresCortes`; removerAtores relies on that order. Slots may be null, so callers test
// each entry.
std::vector<vtkProp*> CListaElementos::propsDoTipo(const CAtor* a, bool paraVisibilidade) const {
    std::vector<vtkProp*> props;
    auto triplo = [&](int k) {
        for (int v = 0; v < 3; ++v) props.push_back(a->propsVista[CAtor::slotTriplo(k) + v]);
    };
    if (a->tipo == kTipoAtorCaixa && paraVisibilidade) {
        triplo(3);
        triplo(6);
        triplo(9);
        // A lone prop outside the groups of three. It appears only in the visibility list, where
        // the position of an entry has no meaning.
        props.push_back(a->propsVista[CAtor::slotSimples(3)]);
    }
    if (a->tipo == kTipoAtorGuia) triplo(12);
    if (a->tipo == kTipoAtorObjeto) {
        triplo(14);
        triplo(17);
    }
    if (a->tipo == kTipoAtorGeometria || a->contorno) triplo(20);
    return props;
}

void CListaElementos::setVisibilidade(CAtor* a, bool mostrarElemento) {
    if (!a) return;
    const int v = mostrarElemento ? 1 : 0;
    if (a->volume) a->volume->SetVisibility(v);
    if (a->ator) a->ator->SetVisibility(v);
    if (a->prop) a->prop->SetVisibility(v);
    if (a->ator2) a->ator2->SetVisibility(v);
    for (vtkProp* p : propsDoTipo(a, true))
        if (p) p->SetVisibility(v);
    a->status = mostrarElemento ? 0 : 1;
}

void CListaElementos::mostrar(int i) {
    setVisibilidade(elemento(i), true);
}

void CListaElementos::ocultar(int i) {
    setVisibilidade(elemento(i), false);
}

bool CListaElementos::visivel(int i) const {
    const CAtor* a = elemento(i);
    if (!a) return false;
    if (a->volume) return a->volume->GetVisibility() != 0;
    if (a->ator) return a->ator->GetVisibility() != 0;
    if (a->prop) return a->prop->GetVisibility() != 0;
    if (a->ator2) return a->ator2->GetVisibility() != 0;
    return a->status == 0;
}

int CListaElementos::alternarVisibilidade(int i) {
    CAtor* a = elemento(i);
    if (!a) return -1;
    // The present state is read from the prop itself through visivel, not from `status`, which
    // setVisibilidade then brings into line.
    setVisibilidade(a, !visivel(i));
    return a->status;
}

void CListaElementos::ocultarLado(int lado) {
    for (int i = 0; i < elementos.size(); ++i)
        if (elementos.at(i) && elementos.at(i)->lado == lado && visivel(i)) ocultar(i);
}

void CListaElementos::ocultarTubos() {
    for (int i = 0; i < elementos.size(); ++i)
        if (elementos.at(i) && elementos.at(i)->tubo && visivel(i)) ocultar(i);
}

void CListaElementos::mostrarTubos() {
    for (int i = 0; i < elementos.size(); ++i)
        if (elementos.at(i) && elementos.at(i)->tubo && !visivel(i)) mostrar(i);
}

bool CListaElementos::alternarBloqueio(int i) {
    CAtor* a = elemento(i);
    if (!a) return false;
    a->bloqueado = !a->bloqueado;
    return a->bloqueado;
}

void CListaElementos::setCorCodigo(int i, int cor) {
    CAtor* a = elemento(i);
    if (!a || !a->curva || !a->ator) return;
    // Each byte becomes a fraction of 255: 0xFF8000 gives red 1.0, green 128 / 255 = 0.502 and
    // blue 0.
    a->ator->GetProperty()->SetColor(((cor >> 16) & 0xff) / 255.0, ((cor >> 8) & 0xff) / 255.0, (cor & 0xff) / 255.0);
}

void CListaElementos::alternarRecorte(int i) {
    CAtor* a = elemento(i);
    if (!a) return;
    CCrop atual;
    if (volume && volume->cortes) {
        // The box is stored as x min, y min, x max, y max, z min, z max, so the x and y limits are
        // interleaved while z is not. Without slice views the default CCrop is passed on.
        const double* c = volume->cortes->caixaRecorte;
        atual.xmin = c[0];
        atual.ymin = c[1];
        atual.xmax = c[2];
        atual.ymax = c[3];
        atual.zmin = c[4];
        atual.zmax = c[5];
    }
    a->alternarRecorte(atual);
}

void CListaElementos::destacarDoCorte(int i) {
    CAtor* a = elemento(i);
    if (!a || !a->prop) return;
    double p[3];
    a->prop->GetPosition(p);
    // The offset is added to the present position, so a second call moves the prop a further 1 mm.
    // Other panes return before anything is written.
    if (a->lado == kLadoSagital)
        p[0] += 1;
    else if (a->lado == kLadoCoronal)
        p[1] += 1;
    else if (a->lado == kLadoAxial)
        p[2] += 1;
    else
        return;
    a->prop->SetPosition(p);
}

void CListaElementos::sincronizarCopias() {
    for (CAtor* a : elementos) {
        if (!a || !a->ator) continue;
        auto* origem = vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper());
        for (vtkProp3D* copia : a->copias) {
            auto* atorCopia = vtkActor::SafeDownCast(copia);
            if (!atorCopia) continue;
            auto* mapper = vtkPolyDataMapper::SafeDownCast(atorCopia->GetMapper());
            // Sharing the pipeline connection lets the copy follow later changes of the source
            // geometry. When the source has no connection, its data object is handed over instead.
            // A source without a poly data mapper leaves the copy's geometry alone, yet the pose
            // is still taken.
            if (mapper && origem) mapper->SetInputConnection(origem->GetInputConnection(0, 0));
            if (mapper && origem && !origem->GetInputConnection(0, 0)) mapper->SetInputData(origem->GetInput());
            atorCopia->SetPosition(a->ator->GetPosition());
            atorCopia->SetOrientation(a->ator->GetOrientation());
            if (mapper) mapper->Update();
        }
    }
}

void CListaElementos::removerAtores(int i) {
    CAtor* a = elemento(i);
    if (!a || a->volume) return;
    vtkRenderer* r3d = volume && volume->volume3d ? volume->volume3d->renderizador.Get() : nullptr;
    // Both props are tried in the 3D renderer and in all three slice renderers, as the record does
    // not say which ones show them; removing a prop from a renderer that lacks it does nothing.
    for (vtkProp* p : {static_cast<vtkProp*>(a->prop), static_cast<vtkProp*>(a->ator)}) {
        retirarDe(r3d, p);
        for (vtkRenderer* r : renderizadoresCortes) retirarDe(r, p);
    }
    const std::vector<vtkProp*> deTipo = propsDoTipo(a, false);
    // Entries come in groups of three, so the remainder picks the view: k = 4 gives 1, the
    // sagittal renderer.
    for (std::size_t k = 0; k < deTipo.size(); ++k) retirarDe(renderizadoresCortes[k % 3], deTipo[k]);
    // Removal shifts the numbers of all later elements, so stored selection numbers would point at
    // the wrong ones.
    selecao.clear();
    setVisibilidade(a, false);
    a->lado = kLadoNenhum;
    elementos.removeAt(i);
    removidos.append(a);
}

void CListaElementos::liberarRegistros() {
    // A record in both lists (put back after its removal) is freed once.
    QSet<CAtor*> registros(elementos.begin(), elementos.end());
    for (CAtor* a : removidos) registros.insert(a);
    qDeleteAll(registros);
    elementos.clear();
    removidos.clear();
    selecao.clear();
    // It would otherwise point at a record that has just been freed.
    ultimo = nullptr;
}

// For the text "Canal", both "Canal 2" and "Caminho Canal" match; the lowest element number wins.
int CListaElementos::buscarPorPrefixo(const QString& texto) const {
    const QString caminho = QStringLiteral("Caminho ") + texto;
    for (int i = 0; i < elementos.size(); ++i) {
        const CAtor* a = elementos.at(i);
        if (a && (a->nome.startsWith(texto) || a->nome.startsWith(caminho))) return i;
    }
    return -1;
}

int CListaElementos::buscarPorNome(const QString& texto) const {
    const QString caminho = QStringLiteral("Caminho ") + texto;
    for (int i = 0; i < elementos.size(); ++i) {
        const CAtor* a = elementos.at(i);
        if (!a) continue;
        // Tubes and measured curves are left out even when their name fits, so a search for a path
        // does not land on them.
        const bool curvaSimples = a->tipo == kTipoAtorCurva && !a->tubo && !a->medida;
        if (a->tipo != kTipoAtorCaminho && !curvaSimples) continue;
        if (a->nome.startsWith(texto) || a->nome.startsWith(caminho)) return i;
    }
    return -1;
}

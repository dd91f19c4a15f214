// The curve interaction style of the slice views.
#include "drawings/EventosBezier.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWeakPointer.h>

#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Stored in a record's tipo to mark it as a guide. criarGuia writes them; pegarGuia and
// OnMouseMove read them back to decide which coordinate of the guide is its position.
constexpr int kGuiaHorizontal = 11, kGuiaVertical = 12;

// Three sides share the axial handling of guides and panoramic height; code that compares with
// kLadoAxial directly treats the other two differently.
bool axial(int l) {
    return l == kLadoAxial || l == kLadoAxial2 || l == kLadoAxial3;
}

// Phase number that guides are stamped with and filtered by, so a guide drawn in one phase cannot
// be grabbed in another. Without a study or a current phase it is 0.
int idFase(const CVolumeCTR* v) {
    return v && v->faseAtual ? v->faseAtual->numero : 0;
}

}  // namespace

// Going through setVolume gives espacamento and passo a value before any study is attached;
// starting the clock at the present gives the first double-click comparison a real time.
EventosBezier::EventosBezier() {
    setVolume(nullptr);
    relogio = CCorte2d::agoraMs();
}

// The wheel step starts equal to the study's spacing and holds that value until atualizarPosicao
// recomputes it from the interactor.
void EventosBezier::setVolume(CVolumeCTR* estudo) {
    volume = estudo;
    espacamento = espacamentoEstudo(estudo);
    passo = espacamento;
}

// eixoH and eixoV are the world axes (0 = X, 1 = Y, 2 = Z) running across and up the view. A side
// not listed here keeps the axes of the previous mode.
void EventosBezier::setModo(double lado) {
    modo = lado;
    const int l = static_cast<int>(lado);
    if (l == kLadoCoronal) {
        eixoH = 0;
        eixoV = 2;
    } else if (l == kLadoSagital) {
        eixoH = 1;
        eixoV = 2;
    } else if (l == kLadoAxial || l == kLadoPan || l == kLadoNenhum) {
        eixoH = 0;
        eixoV = 1;
    }
}

// The slice is reached through the overlay item, so it is null until desenhos is set; event
// handlers test it before touching the renderer.
CCorte2d* EventosBezier::corte() const {
    return desenhos ? desenhos->corte : nullptr;
}
CCortesMPR* EventosBezier::conjunto() const {
    return volume ? volume->cortes : nullptr;
}
IEventListener* EventosBezier::ouvinte() const {
    return volume ? volume->listener : nullptr;
}

CAtor* EventosBezier::elementoAtual() const {
    return volume && volume->elementos ? volume->elementos->elemento(elemento) : nullptr;
}

// Phase the drawing editor is showing, which can differ from the study's own faseAtual used by
// idFase. Null when a link is absent or the visible index falls outside the phase list.
CFases* EventosBezier::faseAtualConjunto() const {
    CCortesMPR* set = conjunto();
    if (!volume || !volume->dados || !set || !set->editorDesenhos) return nullptr;
    const QList<CFases*>& fases = volume->dados->fases()->fases;
    const int i = set->editorDesenhos->indiceFaseVisivel;
    return i >= 0 && i < fases.size() ? fases.at(i) : nullptr;
}

// --- position and pick -------------------------------------------------------------

void EventosBezier::atualizarPosicao() {
    // Refreshes the cursor state that the other methods read: passo, posAnterior, posAtual,
    // cruzamento, ponto and delta. Handlers must call it before using any of them, because the
    // values otherwise belong to an earlier event.
    passo = passoEPosicoes(Interactor, espacamento, posAnterior, posAtual);
    if (CCortesMPR* set = conjunto()) {
        const Ponto3d p = set->centroCortes();
        cruzamento[0] = p.x;
        cruzamento[1] = p.y;
        cruzamento[2] = p.z;
    }
    CCorte2d* c = corte();
    // Without a renderer, ponto and delta keep their last values; the pixel positions and the
    // crossing point above are already updated.
    if (!c || !c->renderer) return;
    double d[3], w[4], w0[4];
    // A pixel has no depth, so the crossing point is projected first and its depth d[2] is used to
    // take both cursor positions back to the world. ponto therefore lies at the depth of the slice
    // crossing, and delta compares two points at the same depth.
    ComputeWorldToDisplay(c->renderer, cruzamento[0], cruzamento[1], cruzamento[2], d);
    ComputeDisplayToWorld(c->renderer, posAtual[0], posAtual[1], d[2], w);
    ComputeDisplayToWorld(c->renderer, posAnterior[0], posAnterior[1], d[2], w0);
    for (int i = 0; i < 3; ++i) {
        ponto[i] = w[i];
        delta[i] = w[i] - w0[i];
    }
}

// Picks what lies under p and reports it through elemento, no and insercao. no is a node index, -2
// for the whole curve or -3 for its rotation handle. Nothing is reset here: a caller wanting a
// fresh result sets no and insercao to -1 first, and a miss leaves elemento as it was.
void EventosBezier::localizarElemento(const double p[3], int lado) {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    if (!volume || !volume->elementos || !c || !c->renderer) return;
    CListaElementos& lista = *volume->elementos;
    vtkCamera* cam = c->renderer->GetActiveCamera();
    // World tolerance for the centre and rotation handles, tied to the zoom so they stay equally
    // easy to hit. With a parallel scale of 100 it is 3 units, or 5 in curve mode; zoomed in to 20
    // it is 0.6 or 1.
    const double tol = (modoCurva ? 0.05 : 0.03) * (cam ? cam->GetParallelScale() : 100);
    double clique[3];
    ComputeWorldToDisplay(c->renderer, p[0], p[1], p[2], clique);
    const bool ctrl = Interactor && Interactor->GetControlKey() && lista.selecao.size() == 1;
    // The coordinate along the viewing direction is ignored, so a handle can be hit even when its
    // curve lies at another depth than the slice.
    const bool semX = lado == kLadoSagital, semY = lado == kLadoCoronal,
               semZ = lado == kLadoAxial || lado == kLadoAxial2;
    auto perto = [&](const double q[3]) {
        return (semX || std::fabs(q[0] - p[0]) < tol) && (semY || std::fabs(q[1] - p[1]) < tol) &&
               (semZ || std::fabs(q[2] - p[2]) < tol);
    };
    for (int k = 0; k < lista.elementos.size(); ++k) {
        const CAtor* a = lista.elementos.at(k);
        // Empty, locked or non-zero status elements cannot be picked. Skipping empty curves also
        // keeps centroCurva from being asked for the centre of no points.
        if (!a || !a->curva || a->curva->itens.isEmpty() || a->status != 0 || a->bloqueado) continue;
        if (modoCurva && a->lado != lado) continue;
        const QList<ItemTemplate>& nos = a->curva->itens;
        bool achou = false;
        std::vector<std::array<double, 3>> tela(static_cast<size_t>(nos.size()));
        for (int j = 0; j < nos.size(); ++j) {
            ComputeWorldToDisplay(c->renderer, nos[j].x, nos[j].y, nos[j].z, tela[static_cast<size_t>(j)].data());
            // Nodes are compared in pixels, within 6 on both screen axes, so the target keeps its
            // size at any zoom. The search goes on after a hit: where nodes overlap, the last one
            // in list order wins.
            if (std::fabs(tela[j][0] - clique[0]) <= 6 && std::fabs(tela[j][1] - clique[1]) <= 6) {
                elemento = k;
                no = j;
                achou = true;
                if (set) set->noCurvaSelecionado = j;
            }
        }
        for (int j = 0; j + 1 < nos.size(); ++j) {
            const auto& a0 = tela[static_cast<size_t>(j)];
            const auto& a1 = tela[static_cast<size_t>(j) + 1];
            // A segment is hit anywhere in its bounding box widened by 10 pixels, not by distance
            // to the line. For a diagonal from (0,0) to (100,100), a click at (90,10) counts.
            const bool dentro = clique[0] >= std::min(a0[0], a1[0]) - 10 && clique[0] <= std::max(a0[0], a1[0]) + 10 &&
                                clique[1] >= std::min(a0[1], a1[1]) - 10 && clique[1] <= std::max(a0[1], a1[1]) + 10;
            if (!dentro) continue;
            // With Ctrl and a single selected element, a segment hit gives an insertion index
            // instead of a pick: between nodes 2 and 3 it is 3. Otherwise it means the whole
            // curve, unless something has been picked already, so nodes take precedence over
            // segments.
            if (ctrl) {
                insercao = j + 1;
            } else if (no == -1) {
                elemento = k;
                no = -2;
                achou = true;
            }
        }
        // An element hit by node or segment skips its handles, and later elements may still
        // replace the pick. A handle hit below ends the search at once.
        if (achou) continue;
        double m[3];
        centroCurva(*a->curva, m);
        if (perto(m)) {
            elemento = k;
            no = -2;
            return;
        }
        // The rotation handle sits 6 world units from the centre, along Y in the sagittal view and
        // along X elsewhere, so that the shift stays visible in the view.
        m[lado == kLadoSagital ? 1 : 0] += 6;
        if (perto(m)) {
            elemento = k;
            no = -3;
            return;
        }
    }
}

// Where the caption of a measured curve stands. A stored position of exactly (0,0,0) means it was
// never dragged, and the caption then follows the last node. With no curve or no nodes the result
// is the origin.
void EventosBezier::posicaoRotulo(const CAtor* a, double saida[3]) const {
    saida[0] = saida[1] = saida[2] = 0;
    if (!a || !a->curva || a->curva->itens.isEmpty()) return;
    if (a->posicao[0] != 0 || a->posicao[1] != 0 || a->posicao[2] != 0) {
        std::copy(a->posicao, a->posicao + 3, saida);
        return;
    }
    const ItemTemplate& u = a->curva->itens.last();
    saida[0] = u.x;
    saida[1] = u.y;
    saida[2] = u.z;
    CCorte2d* c = corte();
    if (!c || !c->renderer) return;
    double d[3], w[4];
    ComputeWorldToDisplay(c->renderer, u.x, u.y, u.z, d);
    // The 2 pixel shift is applied in display space at the node's own depth, so the gap between
    // node and caption looks the same at any zoom.
    ComputeDisplayToWorld(c->renderer, d[0] + 2, d[1] + 2, d[2], w);
    std::copy(w, w + 3, saida);
}

// Guard called before a curve is edited: true means the edit must be refused, and the user has
// already been shown the warning. It is not a silent query, so calling it repeatedly repeats the
// message.
bool EventosBezier::curvaPanComDesenhos(int i) {
    CCortesMPR* set = conjunto();
    if (!volume || !volume->elementos || !set || !set->editorDesenhos) return false;
    if (i < 0 || i >= volume->elementos->elementos.size()) return false;
    CFases* fase = faseAtualConjunto();
    if (!fase) return false;
    const QString nome = fase->textoDescricao();
    // A curve belongs to the visible phase when the phase's description, looked up as an element
    // name, leads to this same index. Other curves are not restricted.
    if (nome.isEmpty() || volume->elementos->buscarPorNome(nome) != i) return false;
    if (!set->editorDesenhos->haDesenhoNoCorte(8, set->editorDesenhos->indiceFaseVisivel)) return false;
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("Existem desenhos, não é possível alterar a altura"),
                             QStringLiteral("There are drawings, it is not possible to change the height")));
    return true;
}

// --- the panoramic -------------------------------------------------------------------

bool EventosBezier::entregarNos(int i) {
    // Copies element i's nodes into the study's second point list and has the controller build its
    // spline from them. Returns false, with the old list intact, when the controller, the curve or
    // the point lists are absent.
    PanControle* pan = volume ? volume->panControle : nullptr;
    CAtor* a = volume && volume->elementos ? volume->elementos->elemento(i) : nullptr;
    if (!pan || !a || !a->curva || !volume->pontos) return false;
    // The case keeps the panoramic curve's points; the controller reads them.
    QList<RegistroPonto*>& lista = volume->pontos->lista2;
    // The old records are deleted before the pointers are cleared; the reverse order would leak
    // them. Pointers into this list kept elsewhere become invalid here.
    qDeleteAll(lista);
    lista.clear();
    for (const ItemTemplate& it : a->curva->itens) {
        auto* r = new RegistroPonto();  // the study's point list owns it
        r->x = it.x;
        r->y = it.y;
        r->z = it.z;
        lista.append(r);
    }
    // The controller is given the address of the study's list, and must have it before the spline
    // is generated.
    pan->pontosCurva(&lista);
    pan->gerarSpline();
    return true;
}

// Immediate rebuild of the panoramic: nodes, spline, sections, then the listener's refresh. Drags
// go through pedirPan instead, so that this work is not repeated for every mouse event.
void EventosBezier::atualizarPan(int i) {
    if (!entregarNos(i)) return;
    ++reconstrucoesPan;
    volume->panControle->montarCortes(true);
    if (IEventListener* o = ouvinte()) o->atualizarCanaisFastPan();
}

// Defers the rebuild to the next turn of the event loop and merges requests. Three moves arriving
// before the timer fires leave one timer and one rebuild, for the element index given last.
void EventosBezier::pedirPan(int i) {
    m_elementoPan = i;
    m_panPendente = true;
    if (m_panAgendado) return;
    m_panAgendado = true;
    // The style can be destroyed before the timer fires; the weak pointer then reads as null and
    // the callback does nothing.
    vtkWeakPointer<EventosBezier> eu(this);
    QTimer::singleShot(0, [eu]() {
        if (!eu) return;
        // Cleared before the rebuild, so a request made while it runs can schedule a timer of its
        // own.
        eu->m_panAgendado = false;
        eu->concluirPanPendente();
    });
}

// Reached from the timer and from the button release. Whichever comes first clears the flag and
// does the work; the other finds nothing pending.
void EventosBezier::concluirPanPendente() {
    if (!m_panPendente) return;
    m_panPendente = false;
    atualizarPan(m_elementoPan);
}

// --- nodes -------------------------------------------------------------------------------

void EventosBezier::adicionarNo() {
    // Appends ponto to the current curve, then brings the curve's geometry, the panoramic and the
    // slices up to date with it. ponto must come from the press being handled.
    CAtor* a = elementoAtual();
    CCortesMPR* set = conjunto();
    if (!a || !a->curva || curvaPanComDesenhos(elemento)) return;
    if (!a->curva->itens.isEmpty()) {
        const ItemTemplate& ultimo = a->curva->itens.last();
        // A point closer than kNoRepetido to the last node is dropped, so repeated presses on one
        // spot do not stack nodes.
        if (std::hypot(std::hypot(ultimo.x - ponto[0], ultimo.y - ponto[1]), ultimo.z - ponto[2]) < kNoRepetido) return;
    }
    // The slices normally move to the new node. For the three phase names tested below they are
    // sent to their present centre instead, so they stay where they are.
    Ponto3d centro{ponto[0], ponto[1], ponto[2]};
    if (CFases* f = faseAtualConjunto()) {
        const QString n = f->textoDescricao().toLower();
        if (set &&
            (n == QLatin1String("atm lateral") || n == QLatin1String("atm frontal") || n == QLatin1String("atm")))
            centro = set->centroCortes();
    }
    volume->alterado = true;
    a->adicionarPonto(0, ponto[0], ponto[1], ponto[2]);
    volume->elementos->reconstruirCurva(elemento);
    if (PanControle* pan = volume->panControle) {
        // The sheet stands centred on the slice the arch is drawn on: its
        // working height would otherwise stay where the panoramic button
        // last left it, or at the volume's first slice before any press,
        // and the panoramic would show the skull or the chin instead of the
        // teeth.
        if (axial(static_cast<int>(modo))) pan->setAlturaCurva(ponto[2]);
        pan->adicionarPonto(ponto[0], ponto[1], ponto[2] - 20, false);
        // Hands over the complete node list and regenerates the spline before comprimentoCurva is
        // read below. With a length of 120 and 40 sections, the page starts at 40 and the current
        // position is 60.
        entregarNos(elemento);
        // The page of cross-sections is centred on the new curve.
        pan->setPosicaoInicial((pan->comprimentoCurva() - pan->numeroCortes()) / 2);
        pan->posicaoAtual = pan->comprimentoCurva() / 2;
        pan->montarCortes(true);
        ++reconstrucoesPan;
        if (IEventListener* o = ouvinte()) o->atualizarCanaisFastPan();
        if (volume->volume3d && volume->volume3d->janela) volume->volume3d->janela->Render();
    }
    if (set) {
        // Slices move after the panoramic is rebuilt; the new node, being the last of the curve,
        // becomes the selected one.
        set->moverCortes(centro.x, centro.y, centro.z);
        set->noCurvaSelecionado = static_cast<int>(a->curva->itens.size()) - 1;
    }
}

// Adds an empty curve styled after the study's template and makes it current. The caller must have
// checked volume and its element list; the first node is added separately by adicionarNo.
void EventosBezier::criarElemento() {
    volume->alterado = true;
    const CAtor* t = volume->atorCanal;
    // A template of no kind keeps the kind the list gives the curve; a canal
    // template's kind is the curve's as the list announces it.
    CAtor* a = volume->elementos->adicionarCurva(t ? t->nome : QString(), !modoCurva, t ? t->tipo : 0);
    if (!a) return;
    // A curve carries a measurement only in curve mode and when the template asks for one.
    a->medida = modoCurva && t && t->medida;
    if (t) {
        a->cor = t->cor;
        a->espessura = t->espessura;
    }
    // The new curve is taken to be the last entry of the list. If none was created, elemento keeps
    // its earlier value.
    elemento = static_cast<int>(volume->elementos->elementos.size()) - 1;
}

// --- guides ----------------------------------------------------------------------------------

bool EventosBezier::criarGuia(int x, int y, int w, int h) {
    // A press within kBorda pixels of the bottom or top edge starts a horizontal guide, and near
    // the left or right edge a vertical one. The horizontal test comes first, so a corner gives a
    // horizontal guide. False means the press is free for other uses.
    const bool horizontal = y <= kBorda || (h - kBorda <= y && y <= h);
    const bool vertical = !horizontal && (x <= kBorda || (w - kBorda <= x && x <= w));
    if (!horizontal && !vertical) return false;
    const int l = static_cast<int>(modo);
    const bool coronal = l == kLadoCoronal || l == kLadoCoronal2, sagital = l == kLadoSagital;
    if (!axial(l) && !coronal && !sagital) return false;  // views without guides
    volume->alterado = true;
    // The overlay adds the record, and the set's pontoAtual is then used to find it and give it
    // both ends.
    desenhos->adicionarPonto(ponto[0], ponto[1], ponto[2], horizontal ? kGuiaHorizontal : kGuiaVertical);
    CCortesMPR* set = conjunto();
    QList<RegistroPonto*>& lista = volume->pontos->lista1;
    // Still true when the record cannot be found: the press was consumed and must not go on to
    // pick or draw.
    if (!set || set->pontoAtual < 0 || set->pontoAtual >= lista.size()) return true;
    RegistroPonto* r = lista.at(set->pontoAtual);
    const double* lim = volume->limites;
    double a[3] = {ponto[0], ponto[1], ponto[2]}, b[3] = {ponto[0], ponto[1], ponto[2]};
    int eixo;
    if (horizontal)
        eixo = sagital ? 1 : 0;
    else
        eixo = axial(l) ? 1 : 2;
    // The guide runs from 0 to the volume's upper limit along eixo, the other two coordinates
    // staying at the cursor. Horizontal in the sagittal view means eixo 1, hence from (x, 0, z) to
    // (x, lim[3], z).
    a[eixo] = 0;
    b[eixo] = lim[2 * eixo + 1];
    r->x = a[0];
    r->y = a[1];
    r->z = a[2];
    r->definir(b[0], b[1], b[2], horizontal ? kGuiaHorizontal : kGuiaVertical);
    r->lado = l;
    r->id = idFase(volume);  // a guide is filed under the current phase, never a landmark
    if (CCorte2d* c = corte()) c->renderizar();
    // The new guide is taken in hand at once, so the same press can drag it into the image.
    guia = set->pontoAtual;
    return true;
}

// Looks for a guide of this view and phase under the cursor and makes it the dragged one. The
// first match in the list wins.
bool EventosBezier::pegarGuia() {
    CCortesMPR* set = conjunto();
    if (!volume->pontos || !set) return false;
    const int l = static_cast<int>(modo);
    const QList<RegistroPonto*>& lista = volume->pontos->lista1;
    for (int i = 0; i < lista.size(); ++i) {
        const RegistroPonto* r = lista.at(i);
        if (!r || r->lado != l || r->id != idFase(volume)) continue;
        // The axis compared is the one across the line: a horizontal guide in the axial view runs
        // along X, so its Y is tested. Both ends share that coordinate, which is why looking at
        // the first end is enough. -1 means the guide cannot be grabbed in this view.
        int eixo = -1;
        if (r->tipo == kGuiaHorizontal)
            eixo = (l == kLadoCoronal || l == kLadoCoronal2 || l == kLadoSagital) ? 2 : l == kLadoAxial ? 1 : -1;
        if (r->tipo == kGuiaVertical) eixo = l == kLadoCoronal ? 0 : l == kLadoSagital ? 1 : l == kLadoAxial ? 0 : -1;
        if (eixo < 0) continue;
        const double inicio[3] = {r->x, r->y, r->z};
        if (std::fabs(inicio[eixo] - ponto[eixo]) <= 0.8) {
            guia = i;
            set->pontoAtual = i;
            return true;
        }
    }
    return false;
}

// Deletes the guide in hand. The list owns its records, so the pointer is taken out before being
// deleted, and guia ends at -1 on each path that has point lists.
void EventosBezier::removerGuia() {
    if (!volume || !volume->pontos) return;
    QList<RegistroPonto*>& lista = volume->pontos->lista1;
    if (guia < 0 || guia >= lista.size()) {
        guia = -1;
        return;
    }
    RegistroPonto* r = lista.takeAt(guia);
    r->lado = kLadoNenhum;
    delete r;
    // Keeps the current point inside the shortened list; when the list becomes empty it is -1.
    if (CCortesMPR* set = conjunto()) set->pontoAtual = std::min(set->pontoAtual, int(lista.size()) - 1);
    guia = -1;
    volume->alterado = true;
}

// --- rendering ------------------------------------------------------------------------------

void EventosBezier::renderizarTudo() {
    if (CCortesMPR* set = conjunto()) set->renderizarOutros(true, nullptr);
    if (volume && volume->volume3d && volume->volume3d->janela) volume->volume3d->janela->Render();
}

// --- events ------------------------------------------------------------------------------------

void EventosBezier::OnLeftButtonDown() {
    // The order of the tests below sets the priority of a press: double click, border guide,
    // existing guide, slice line, caption, element, and last a new node or curve. Each early
    // return leaves its choice in guia, linhas, elemento or no for OnMouseMove to act on.
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    if (!c || !set || !volume || !volume->elementos || !Interactor || !c->renderer) {
        vtkInteractorStyleImage::OnLeftButtonDown();
        return;
    }
    CListaElementos& lista = *volume->elementos;
    // Another view's element carried over in template mode.
    CCorte2d* outra = set->corteClicado;
    // The element being drawn in the other view becomes this view's element too, so drawing
    // continues across panes. corteClicado is updated at once, so the next press here does not
    // take this branch again.
    if (outra && outra != c && !modoCurva && outra->estiloCurva && outra->estiloCurva->elemento >= 0) {
        elemento = outra->estiloCurva->elemento;
        set->corteClicado = c;
        vtkInteractorStyleImage::OnLeftButtonDown();
        atualizarPosicao();
        no = -1;
        const int k = set->noCurvaSelecionado;
        localizarElemento(ponto, static_cast<int>(modo));
        const bool outroNo = no >= 0 && no != k;
        // localizarElemento overwrites the shared selected node, so the earlier value k is put
        // back. A press that landed on a different node ends here; otherwise it goes on as a
        // normal press.
        set->noCurvaSelecionado = k;
        if (outroNo) return;
    }
    // Double click: two presses within the interval, or the windowing
    // system's double click (its second press comes as a repeated press,
    // after the plain one). A slow render of the first press does not make
    // the user's double click two single ones; the repeated press of a
    // double click already taken is dropped.
    set->corteClicado = c;
    const double agora = CCorte2d::agoraMs();
    const bool repetido = Interactor->GetRepeatCount() > 0;
    if (repetido && duploTomado) {
        duploTomado = false;
        return;
    }
    duploTomado = false;
    ++cliques;
    if (cliques >= 2 || repetido) {
        // Two presses within the interval count as double, while a slower second one leaves
        // cliques at 1 and becomes the first press of a new pair. Any mouse move between them sets
        // the count to 0 as well.
        const bool duplo = (repetido || agora - relogio <= kIntervaloDuploClique) && modo != kLadoCortes;
        cliques = duplo ? 0 : 1;
        if (duplo) {
            // A double click recognised by time may still be followed by the windowing system's
            // repeated press; this flag makes that one be dropped. If the repeat itself triggered
            // it, there is nothing left to drop.
            duploTomado = !repetido;
            if (IEventListener* o = ouvinte()) o->duploClick(static_cast<int>(modo));
            return;
        }
    }
    // A single press starts a drag: the press's time and place, nothing picked yet.
    relogio = agora;
    moveu = false;
    pressionado = 1;
    set->pressionado = 1;
    atualizarPosicao();
    // -1 means nothing picked. elemento is deliberately absent here: it keeps the curve last
    // worked on, so a press on empty space adds a node to that curve.
    no = guia = insercao = -1;
    linhas = 0;
    lista.girando = false;
    // Guides.
    const int* tam = c->janela ? c->janela->GetSize() : nullptr;
    // Tested before pegarGuia, so a press in the border makes a new guide even where an existing
    // one crosses it.
    if (tam && criarGuia(posAtual[0], posAtual[1], tam[0], tam[1])) return;
    if (pegarGuia()) return;
    // Other views' slice lines.
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    const int l = static_cast<int>(modo);
    if (perfil.guias) {
        // linhas is a set of bits naming the planes to drag: 1 sagittal (X), 2 coronal (Y), 4
        // axial (Z). Near the crossing two are set, for example 3 in the axial view, and both
        // planes move together. The view's own plane is left out, since the cursor always lies on
        // it.
        if (l != kLadoSagital && std::fabs(ponto[0] - cruzamento[0]) <= 1) linhas |= 1;
        if (l != kLadoAxial && std::fabs(ponto[2] - cruzamento[2]) <= 1) linhas |= 4;
        if (l != kLadoCoronal && std::fabs(ponto[1] - cruzamento[1]) <= 1) linhas |= 2;
        if (linhas) return;
    }
    const bool alt = Interactor->GetAltKey() != 0;
    const bool shift = Interactor->GetShiftKey() != 0;
    const bool ctrl = Interactor->GetControlKey() != 0;
    // The caption of a measured curve.
    bool rotulo = false;
    if (!alt) {
        // The closest caption within 30 pixels wins over nodes and segments, and is marked by no =
        // -4. Holding Alt skips captions and elements alike.
        double melhor = 30;
        for (int k = 0; k < lista.elementos.size(); ++k) {
            const CAtor* a = lista.elementos.at(k);
            if (!a || a->status != 0 || a->lado != l || !a->medida || !a->curva || a->curva->itens.isEmpty()) continue;
            double p[3], d[3];
            posicaoRotulo(a, p);
            ComputeWorldToDisplay(c->renderer, p[0], p[1], p[2], d);
            const double dist = std::hypot(d[0] - posAtual[0], d[1] - posAtual[1]);
            if (dist < melhor) {
                melhor = dist;
                elemento = k;
                no = -4;
                rotulo = true;
            }
        }
        if (rotulo) set->noCurvaSelecionado = -4;
    }
    // The pick and the selection.
    // "Marcar sem ajustar": the point goes where clicked, onto the element
    // being drawn, whatever lies near it.
    if (!rotulo && !alt && !set->marcarSemAjustar) localizarElemento(ponto, l);
    // The selection survives when Shift is held, or when the body or rotation handle of an already
    // selected element is pressed; otherwise dragging a group would reduce it to one element.
    if (!shift && !((no == -2 || no == -3) && lista.selecionado(elemento))) lista.limparSelecao();
    // An index past the list picks nothing; a panoramic curve that carries drawings is not edited here.
    if (elemento >= lista.elementos.size()) elemento = -1;
    // The press is cancelled as a whole, so the moves that follow do not drag the refused curve.
    if (elemento >= 0 && curvaPanComDesenhos(elemento)) {
        pressionado = 0;
        set->pressionado = 0;
        return;
    }
    // Without a current element, or with one whose status is not zero, the press starts a new
    // curve; no is then still -1 in the plain case and the first node is added below.
    const CAtor* sel = lista.elemento(elemento);
    if (!sel || sel->status != 0) criarElemento();
    if (elemento < 0) return;
    // The picked element becomes the selection, and the window's elements list follows.
    lista.selecionar(elemento);
    if (IEventListener* o = ouvinte()) o->objetoSelecionado(kSelecaoElemento, elemento);
    // Shift and Ctrl on a node remove it; Ctrl on a segment inserts a node; a press past an open curve's end adds
    // one; a press on a node moves the slices there.
    CAtor* a = lista.elemento(elemento);
    if (shift && ctrl && no >= 0) {
        CAtor* primeiro = lista.primeiroSelecionado();
        const int k = lista.selecao.isEmpty() ? -1 : lista.selecao.first();
        if (primeiro && primeiro->curva && no < primeiro->curva->itens.size() && !curvaPanComDesenhos(k)) {
            // The node after the removed one takes its index, so the selection goes to the last
            // node left, or to -1 when the curve is now empty.
            primeiro->curva->itens.removeAt(no);
            no = static_cast<int>(primeiro->curva->itens.size()) - 1;
            set->noCurvaSelecionado = no;
            lista.reconstruirCurva(k);
            OnMouseMove();
        }
    } else if (lista.selecao.size() == 1 && ctrl && a && a->curva && insercao >= 0 &&
               insercao <= a->curva->itens.size()) {
        if (!curvaPanComDesenhos(elemento)) {
            // insercao is the index of the segment's second node: inserting at 3 places the point
            // between nodes 2 and 3, and the old node 3 becomes 4.
            a->curva->itens.insert(insercao, ItemTemplate(0, ponto[0], ponto[1], ponto[2]));
            volume->alterado = true;
            lista.reconstruirCurva(elemento);
        }
    } else if (a && a->curva && no == -1 && !a->curva->fechada) {
        adicionarNo();
    } else if (a && a->curva && no >= 0 && no < a->curva->itens.size() && (a->tubo || !modoCurva)) {
        const ItemTemplate& n = a->curva->itens.at(no);
        set->moverCortes(n.x, n.y, n.z);
    }
    Interactor->Render();
}

void EventosBezier::OnLeftButtonDoubleClick() {
    // Without it the double click never reached the curve: Qt delivers the
    // second press only as the double click, and VTK's style ignores that.
    // The press takes the repeat as the double click's mark (the widget
    // sets the count again for every event). The double click may hand the
    // pane to another style: nothing of this one is touched after it.
    if (!Interactor) return;
    Interactor->SetRepeatCount(std::max(1, Interactor->GetRepeatCount()));
    OnLeftButtonDown();
}

// While the button is held, moves whatever the press chose, in the order guide, slice lines,
// element. Each move applies the step since the previous event, not the distance from the press.
void EventosBezier::OnMouseMove() {
    atualizarPosicao();
    // A move breaks a pending double click, and moveu tells OnLeftButtonUp that the press was not
    // a plain click.
    cliques = 0;
    moveu = true;
    CCortesMPR* set = conjunto();
    if (pressionado != 1 || !volume || !set) {
        vtkInteractorStyleImage::OnMouseMove();
        return;
    }
    const int l = static_cast<int>(modo);
    QList<RegistroPonto*>* registros = volume->pontos ? &volume->pontos->lista1 : nullptr;
    if (registros && guia >= 0 && guia < registros->size()) {
        RegistroPonto* r = registros->at(guia);
        int eixo = -1;
        if (r->tipo == kGuiaHorizontal)
            eixo = axial(l) ? 1 : (l == kLadoCoronal || l == kLadoCoronal2 || l == kLadoSagital) ? 2 : -1;
        if (r->tipo == kGuiaVertical)
            eixo = (axial(l) || l == kLadoCoronal || l == kLadoCoronal2) ? 0 : l == kLadoSagital ? 1 : -1;
        // Both ends get the same coordinate, so the guide stays straight and parallel to its axis.
        // With eixo at -1 nothing changes.
        if (eixo == 0) r->x = r->x2 = ponto[0];
        if (eixo == 1) r->y = r->y2 = ponto[1];
        if (eixo == 2) r->z = r->z2 = ponto[2];
        if (Interactor) Interactor->Render();
        return;
    }
    if (linhas) {
        // Each plane is pushed by the part of the step along its own axis, so near the crossing a
        // diagonal drag moves two planes at once.
        if ((linhas & 1) && set->sagital) set->sagital->empurrarPlano(delta[0]);
        if ((linhas & 4) && set->axial) set->axial->empurrarPlano(delta[2]);
        if ((linhas & 2) && set->coronal) set->coronal->empurrarPlano(delta[1]);
        // A slab crop around the moved slice is cut again.
        const int m = volume->fatiaRecorte;
        // fatiaRecorte names the plane the crop follows: 1 goes with the coronal bit, 2 with the
        // sagittal and 3 with the axial. Moving another plane leaves the crop as it is.
        if ((m == 1 && (linhas & 2)) || (m == 2 && (linhas & 1)) || (m == 3 && (linhas & 4)))
            volume->recortarPelaFatia(m, true);
        renderizarTudo();
        return;
    }
    if (!volume->elementos) return;
    CListaElementos& lista = *volume->elementos;
    CAtor* e = lista.elemento(elemento);
    if (no == -3 && e) {
        volume->alterado = true;
        lista.girando = true;
        // Only the sign of the Y step counts: each event turns the selection by one step either
        // way, however far the mouse moved.
        if (delta[1] != 0) lista.girarSelecionados(elemento, delta[1] > 0 ? 1 : -1);
    } else if (no == -4 && e) {
        // Starting from the effective position turns a caption that followed the last node into
        // one with a stored place of its own on the first drag.
        double p[3];
        posicaoRotulo(e, p);
        for (int k = 0; k < 3; ++k) e->posicao[k] = p[k] + delta[k];
        volume->alterado = true;
    } else if ((no >= 0 || no == -2) && e) {
        // Ending the drag here keeps the warning from being raised again by each following move.
        auto parar = [&]() {
            pressionado = 0;
            set->pressionado = 0;
        };
        if (curvaPanComDesenhos(elemento)) {
            parar();
            return;
        }
        set->noCurvaSelecionado = no;
        for (int k : lista.selecao) {
            CAtor* a = lista.elemento(k);
            if (!a || !a->curva) continue;
            if (curvaPanComDesenhos(k)) {
                parar();
                return;
            }
            QList<ItemTemplate>& nos = a->curva->itens;
            // A whole-curve drag covers nodes 0 to size - 1, a node drag just that index. The same
            // index is used in each selected curve, and the loop bounds skip curves too short to
            // have it.
            const int de = no == -2 ? 0 : no, ate = no == -2 ? int(nos.size()) - 1 : no;
            for (int j = std::max(0, de); j <= ate && j < nos.size(); ++j) {
                nos[j].x += delta[0];
                nos[j].y += delta[1];
                nos[j].z += delta[2];
            }
            // Moving all the nodes together keeps a curve's length, so the adjustment is needed
            // just when one node moves. It comes before the rebuild, which then sees the final
            // nodes.
            if (no >= 0) lista.ajustarComprimento(k, no);
            lista.reconstruirCurva(k);
        }
        pedirPan(elemento);
    }
    renderizarTudo();
}

// Finishes a postponed panoramic first, so the release does not leave it one drag step behind.
void EventosBezier::OnLeftButtonUp() {
    concluirPanPendente();
    CCortesMPR* set = conjunto();
    CCorte2d* c = corte();
    if (volume && volume->pontos && guia >= 0 && guia < volume->pontos->lista1.size()) {
        atualizarPosicao();
        const int* tam = c && c->janela ? c->janela->GetSize() : nullptr;
        if (tam) {
            const int x = posAtual[0], y = posAtual[1], w = tam[0], h = tam[1];
            // A guide released in the border is deleted. This is how the user discards one, and
            // also why a mere click on the border leaves no guide behind.
            if (y <= kBorda || y >= h - kBorda || x <= kBorda || x >= w - kBorda) removerGuia();
        }
        guia = -1;
    }
    // A press on a slice line was held back as a possible drag. If the mouse never moved it was
    // meant as a click, and the node is added now at the point of the press.
    if (linhas && !moveu)
        if (CAtor* a = elementoAtual())
            if (a->curva && no == -1 && !a->curva->fechada) adicionarNo();
    pressionado = 0;
    linhas = 0;
    moveu = false;
    if (set) set->pressionado = 0;
    if (volume && volume->elementos) volume->elementos->girando = false;
    if (set) set->renderizarOutros(true, nullptr);
    vtkInteractorStyleImage::OnLeftButtonUp();
}

void EventosBezier::OnMiddleButtonDown() {
    if (CCortesMPR* set = conjunto()) set->corteClicado = corte();
    // VTK uses the default renderer, once set, in place of the one found under the cursor, so the
    // base style's drag acts on this pane's slice.
    if (CCorte2d* c = corte()) SetDefaultRenderer(c->renderer);
    vtkInteractorStyleImage::OnMiddleButtonDown();
}

// Remembers the pixel of the press so that the release can tell a click from a right-button drag
// of the base style.
void EventosBezier::OnRightButtonDown() {
    if (Interactor) {
        m_posDireita[0] = Interactor->GetEventPosition()[0];
        m_posDireita[1] = Interactor->GetEventPosition()[1];
    }
    if (CCortesMPR* set = conjunto()) set->corteClicado = corte();
    if (CCorte2d* c = corte()) SetDefaultRenderer(c->renderer);
    vtkInteractorStyleImage::OnRightButtonDown();
}

void EventosBezier::OnRightButtonUp() {
    // The context menu opens only if the button comes up on the very pixel where it went down.
    if (Interactor && Interactor->GetEventPosition()[0] == m_posDireita[0] &&
        Interactor->GetEventPosition()[1] == m_posDireita[1])
        if (IEventListener* o = ouvinte()) o->contextMenuVTK(static_cast<int>(modo));
    vtkInteractorStyleImage::OnRightButtonUp();
    if (volume && volume->perfilDisplay && volume->perfilDisplay->mprPequena)
        if (CCortesMPR* set = conjunto()) set->renderizarOutros(true, nullptr);
}

// Moves this view's slice by the signed distance d along its normal. The reference points are
// moved by the same vector, so the crossing stays on the plane.
void EventosBezier::moverFatia(double d) {
    CCorte2d* c = corte();
    if (!c || !volume) return;
    // If there is no plane the normal stays zero, and the crossing then does not move.
    double n[3] = {0, 0, 0};
    if (vtkPlane* plano = c->planoCorte()) {
        plano->GetNormal(n);
        vtkMath::Normalize(n);
    }
    // The view's measuring style keeps the overlays' reference points and
    // the shared origin of the oblique layout.
    EventosMouse* referencias = c->estilo;
    if (volume->modoAngulacao == 2) {
        // The three planes share one origin: it moves along this view's
        // normal, the planes follow and a slab crop is cut again.
        if (referencias) {
            referencias->moverCruzamento(n[0] * d, n[1] * d, n[2] * d);
            referencias->atualizarObliquo(true);
        }
    } else {
        c->empurrarPlano(d);
        if (referencias) referencias->moverCruzamento(n[0] * d, n[1] * d, n[2] * d);
    }
    if (CCortesMPR* set = conjunto()) {
        // The other views are redrawn with the set marked as pressed, as during a drag; the
        // earlier state is put back so a wheel turn does not look like a held button.
        const int antes = set->pressionado;
        set->pressionado = 1;
        set->renderizarOutros(true, nullptr);
        set->pressionado = antes;
    }
}

void EventosBezier::OnMouseWheelForward() {
    // Needed for passo, which it recomputes for the current interactor state. With a step of 0.5,
    // forward moves the slice by -0.5 along the normal and backward by +0.5.
    atualizarPosicao();
    moverFatia(-passo);
}

void EventosBezier::OnMouseWheelBackward() {
    atualizarPosicao();
    moverFatia(passo);
}

// Removes one node from the first selected curve, or from the one under the cursor when nothing is
// selected. Without a curve it removes the guide in hand, if there is one.
void EventosBezier::excluirNo() {
    CCortesMPR* set = conjunto();
    if (!volume || !volume->elementos || !set) return;
    CListaElementos& lista = *volume->elementos;
    atualizarPosicao();
    if (lista.selecao.isEmpty()) {
        elemento = no = insercao = -1;
        localizarElemento(ponto, static_cast<int>(modo));
        if (elemento >= 0) lista.selecionar(elemento);
    }
    const int alvo = lista.selecao.isEmpty() ? elemento : lista.selecao.first();
    CAtor* a = lista.elemento(alvo);
    if (!a) {
        if (guia >= 0) removerGuia();
        if (CCorte2d* c = corte()) c->renderizar();
        return;
    }
    if (curvaPanComDesenhos(alvo)) return;
    bool foi = false;
    if (a->curva && !a->curva->itens.isEmpty()) {
        volume->alterado = true;
        QList<ItemTemplate>& nos = a->curva->itens;
        // Without a valid picked node the last one goes, so pressing Delete repeatedly takes a
        // curve back node by node.
        const int removido = no >= 0 && no < nos.size() ? no : int(nos.size()) - 1;
        nos.removeAt(removido);
        if (!nos.isEmpty()) {
            elemento = alvo;
            // The selection stays on the index, now the following node, or steps back at the end:
            // removing node 4 of 0 to 4 selects 3, removing node 1 keeps 1.
            no = std::min(removido, int(nos.size()) - 1);
            set->noCurvaSelecionado = no;
            lista.reconstruirCurva(alvo);
        } else {
            // With its last node gone the curve itself is removed. A listener handles this through
            // its menu command, with the selection first narrowed to this curve; without one the
            // list removes it directly.
            foi = true;
            if (IEventListener* o = ouvinte()) {
                lista.limparSelecao();
                lista.selecionar(alvo);
                o->objetoSelecionado(kSelecaoElemento, alvo);
                o->menuController(QStringLiteral("excluirElemento"), QString::number(alvo));
            } else {
                lista.removerAtores(alvo);
            }
            elemento = -1;
            set->noCurvaSelecionado = -1;
        }
    }
    if (PanControle* pan = volume->panControle) {
        // foi is tested first because the element may already have been deleted, and a must not be
        // read then. In that case the controller starts a new curve instead of receiving nodes.
        if (foi || !a->curva || a->curva->itens.isEmpty()) {
            pan->novaCurva();
        } else {
            entregarNos(alvo);
        }
        pan->montarCortes(true);
        if (IEventListener* o = ouvinte()) o->atualizarCanaisFastPan();
        renderizarPan(pan);
    }
    if (Interactor) Interactor->Render();
    set->renderizarOutros(true, nullptr);
}

void EventosBezier::OnKeyPress() {
    if (!Interactor || !volume) return;
    const char* s = Interactor->GetKeySym();
    const std::string tecla = s ? s : "";
    const bool ctrl = Interactor->GetControlKey() != 0;
    PerfilDisplay* perfil = volume->perfilDisplay;
    CCortesMPR* set = conjunto();
    // Flips one display option given as a member pointer and redraws the views. The angle guides
    // are kept equal to the ordinary guides whenever those change.
    auto alternar = [&](bool PerfilDisplay::*campo) {
        if (!perfil) return;
        perfil->*campo = !(perfil->*campo);
        if (campo == &PerfilDisplay::guias) perfil->guiasAngulo = perfil->guias;
        if (set) set->renderizarOutros(true, nullptr);
    };
    // The chain is ordered: Ctrl with m or n must be tested before the plain letters, or the plain
    // branch would take the key. Space returns any non-zero estadoTecla to 0, and sets it to 2
    // from 0.
    if (tecla == "space") {
        estadoTecla = estadoTecla == 0 ? 2 : 0;
    } else if (ctrl && tecla == "l") {
        alternar(&PerfilDisplay::legenda);
    } else if (ctrl && tecla == "b") {
        alternar(&PerfilDisplay::borda);
    } else if (ctrl && tecla == "r") {
        alternar(&PerfilDisplay::regua);
    } else if (ctrl && tecla == "n") {
        alternar(&PerfilDisplay::numero);
    } else if (ctrl && tecla == "m") {
        alternar(&PerfilDisplay::canalMandibular);
    } else if (ctrl && tecla == "g") {
        alternar(&PerfilDisplay::guias);
    } else if (ctrl && tecla == "h") {
        alternar(&PerfilDisplay::mprPequena);
    } else if (tecla == "m") {
        estadoTecla = 1;
    } else if (tecla == "n") {
        vtkImageProperty* p = propriedadeImagem;
        if (!p)
            if (CCorte2d* c = corte()) p = c->propriedadeImagem();
        // Restores the default contrast, unless another key state is active. Window 5000 around
        // level 1500 spreads the greys from -1000 to 4000.
        if (estadoTecla == 0 && p) {
            p->SetColorWindow(5000);
            p->SetColorLevel(1500);
            p->SetAmbient(0.5);
            p->SetDiffuse(1.0);
            p->SetOpacity(1.0);
            Interactor->Render();
        }
    } else if (ctrl && tecla == "d") {
        volume->duplicarCurvaSelecionada();
    } else if (tecla == "c" || tecla == "C") {
        if (IEventListener* o = ouvinte()) o->salvarImagemAtual(static_cast<int>(modo));
    } else if (tecla == "v" || tecla == "V") {
        if (volume->volume3d) volume->volume3d->alternarVolumes(0);
    } else if (tecla == "Delete") {
        excluirNo();
    }
}

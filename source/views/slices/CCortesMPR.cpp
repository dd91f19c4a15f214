/*
 * Keeps the 2D slice views of one study in step, so that slice position, display settings, tool
 * and rendering are changed for the set and not view by view. adicionarCorte builds the views,
 * ties them to one shared image property and appends them to cortesLista, whose order later
 * decides the render order. Most operations first change planes, cameras or properties and then
 * call renderizarCortes, which updates the element contours before the views draw; some leave the
 * rendering to the caller. The study supplies limits, angulation mode, marked points and elements,
 * and the window is told of changes through the listener found by ouvinteDo. The point and
 * angulation indices are shared state: several methods repair or advance them, so the order of
 * calls matters.
 */
#include "views/slices/CCortesMPR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosBezier.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/CListaCortes.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "stores/Template.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

/// Runs `f` on a view; an exception of one view does not stop the others.
template <class F>
void emCadaVista(const QList<CCorte2d*>& vistas, F f) {
    // The list is walked by reference, and some callers pass cortesLista itself, so `f` must not
    // add or remove views while it runs.
    for (CCorte2d* c : vistas) {
        if (!c) continue;
        try {
            f(c);
        } catch (const std::exception&) {
        } catch (...) {
        }
    }
}

// The study's own listener wins; the global one serves a study without a listener and a null
// study. The result can still be null, so callers test it before use.
IEventListener* ouvinteDo(const CVolumeCTR* estudo) {
    if (estudo && estudo->listener) return estudo->listener;
    return configuracaoGlobal()->ouvinte;
}

}  // namespace

CCortesMPR::CCortesMPR(CVolumeCTR* estudo)
    : m_editor(std::make_unique<CEditorDesenhos>(estudo)), m_textoPaciente(std::make_unique<QString>()) {
    // Set before iniciarPropriedade runs, because that reads the study's display defaults through
    // `volume`; with it still null both properties would get the built-in defaults.
    volume = estudo;
    propriedade = vtkSmartPointer<vtkImageProperty>::New();
    propriedade2 = vtkSmartPointer<vtkImageProperty>::New();
    // The public raw pointers only give access; the unique_ptr members own the editor and the
    // caption, so nobody may delete through these.
    editorDesenhos = m_editor.get();
    textoPaciente = m_textoPaciente.get();
    iniciarPropriedade(propriedade);
    iniciarPropriedade(propriedade2);
    passoGiro = 50;
    passoMovimento = 50;
    noCurvaSelecionado = -1;
}

CCortesMPR::~CCortesMPR() {
    // Deletion goes by m_proprios and not by cortesLista: it holds just the views this set
    // created, each once, while the public list can be changed from outside. The editor and the
    // image properties still exist at this point, since members are destroyed after the
    // destructor's body.
    qDeleteAll(m_proprios);
}

void CCortesMPR::iniciarPropriedade(vtkImageProperty* p, const ConfigImagem2d& config) {
    if (!p) return;
    p->SetColorWindow(config.colorWindow);
    p->SetColorLevel(config.colorLevel);
    p->SetAmbient(config.ambiente);
    p->SetDiffuse(config.difuso == 1.0 ? 0.5 : config.difuso);
    p->SetOpacity(config.opacidade);
    p->SetInterpolationTypeToLinear();
}

// More than a property reset: it also drops the clicked and hovered views and goes back to the
// first angulation position and first definition. Calling it on a set in use therefore loses the
// user's place, while pontoAtual stays as it is.
void CCortesMPR::iniciarPropriedade(vtkImageProperty* p) {
    const ConfigImagem2d padrao;
    iniciarPropriedade(p, volume && volume->configImagem2d ? *volume->configImagem2d : padrao);
    corteClicado = nullptr;
    corteSobMouse = nullptr;
    indicePosicao = 0;
    indicePosicaoDesenho = 0;
    indicePontoDefinicao = 0;
}

// --- the view list --------------------------------------------------------------

void CCortesMPR::adicionarCorte(vtkRenderWindow* janela, int lado) {
    // The pane number is checked before anything is allocated, so an unknown one leaves the set
    // untouched.
    const bool conhecido = lado == kLadoCoronal || lado == kLadoSagital || lado == kLadoAxial ||
                           lado == kLadoCoronal2 || lado == kLadoAxial2 || lado == kLadoAxial3 || lado == kLadoCortes;
    if (!conhecido) return;
    auto* c = new CCorte2d(janela, lado, volume);
    // Ownership is recorded at once; the destructor finds the view here whatever later happens to
    // cortesLista.
    m_proprios << c;
    // Every image slice of the set shows through the set's one property.
    if (c->imagem) c->imagem->SetProperty(propriedade);
    // The start position is half of the upper bound on each axis, rounded up to a whole number: an
    // upper x bound of 101 gives 50.5 and so 51. Without a study, or without limits, the views
    // start at 0.
    const double* l = volume ? volume->limites : nullptr;
    const double cx = l ? std::ceil(l[1] * 0.5) : 0;
    const double cy = l ? std::ceil(l[3] * 0.5) : 0;
    const double cz = l ? std::ceil(l[5] * 0.5) : 0;
    // The main views are put through the whole centre point, the others get a single position
    // along their own normal. Adding a main side a second time points the member at the newer
    // view, while the older one stays in the list.
    switch (lado) {
        case kLadoCoronal:
            coronal = c;
            c->moverPara(cx, cy, cz);
            break;
        case kLadoSagital:
            sagital = c;
            c->moverPara(cx, cy, cz);
            break;
        case kLadoAxial:
            axial = c;
            c->moverPara(cx, cy, cz);
            break;
        case kLadoCoronal2:
            // The extra coronal view takes its y position from the x bound.
            c->setPosicaoCorte(cx);
            break;
        case kLadoCortes:
            corteCortes = c;
            c->setPosicaoCorte(cz);
            break;
        default:  // kLadoAxial2, kLadoAxial3
            c->setPosicaoCorte(cz);
            break;
    }
    // The place in the list matters beyond look-up: the third view appended is the one
    // renderizarOutros draws first.
    cortesLista << c;
}

// Picture views join the list, so they are rendered and found like the others, but they get
// neither the shared image property nor a start position here.
void CCortesMPR::adicionarCorteNomeado(vtkRenderWindow* janela, const char* nome) {
    auto* c = new CCorte2d(janela, 500, nome, volume);
    m_proprios << c;
    cortesLista << c;
}

CCorte2d* CCortesMPR::buscarCorte(int id) const {
    for (CCorte2d* c : cortesLista)
        if (c && c->idVista == id) return c;
    return nullptr;
}

// Only detaches the renderers from their windows. The views stay in the list and keep their
// renderers, and nothing is deleted.
void CCortesMPR::removerRenderizadores() {
    for (CCorte2d* c : cortesLista) {
        if (!c || !c->janela) continue;
        if (c->renderer) c->janela->RemoveRenderer(c->renderer);
        if (c->rendererSobreposicao) c->janela->RemoveRenderer(c->rendererSobreposicao);
    }
}

// --- rendering --------------------------------------------------------------------

void CCortesMPR::renderizarCortes(CCorte2d* primeiro) {
    // A bulk change renders the views once, at its end.
    if (volume && volume->rendersSegurados()) {
        // While renders are held, only a note that the slices are due is left with the study.
        // Contours, views and panoramic are all skipped, so a caller must not count on fresh
        // images after this call.
        volume->marcarCortesDevidos();
        return;
    }
    // The elements' sections follow the current planes.
    if (volume) volume->atualizarContornos();
    // The membership test compares pointers only, so a pointer to a view that has left the list is
    // not followed. A view found here is drawn now and then passed on as the exception, which
    // keeps it from being drawn twice.
    if (primeiro && cortesLista.contains(primeiro)) {
        emCadaVista({primeiro}, [](CCorte2d* c) { c->renderizar(); });
    } else {
        primeiro = nullptr;
    }
    // The view the third pane made goes first; a set with fewer views
    // renders what it has in list order.
    renderizarOutros(false, primeiro);
    if (volume && volume->panControle) {
        IEventListener* o = ouvinteDo(volume);
        if (o && o->isPanVisible()) renderizarPan(volume->panControle);
    }
}

// Builds the order first and renders afterwards. With five views the order of list positions is 2,
// 0, 1, 3, 4; if the view at position 1 is `exceto`, it is 2, 0, 3, 4. With two views or fewer it
// is plain list order.
void CCortesMPR::renderizarOutros(bool, CCorte2d* exceto) {
    QList<CCorte2d*> ordem;
    if (cortesLista.size() > 2) ordem << cortesLista.at(2);
    for (int i = 0; i < cortesLista.size(); ++i)
        if (i != 2) ordem << cortesLista.at(i);
    ordem.removeAll(exceto);
    emCadaVista(ordem, [](CCorte2d* c) { c->renderizar(); });
}

// The due views are gathered into a list of their own first, so the walk over cortesLista has
// ended before any of them renders.
void CCortesMPR::renderizarPendentes(vtkRenderWindow* janela) {
    QList<CCorte2d*> pendentes;
    for (CCorte2d* c : cortesLista)
        if (c && c->janela == janela && c->renderPendente()) pendentes << c;
    emCadaVista(pendentes, [](CCorte2d* c) { c->renderizarPendente(); });
}

// --- slice positions and cameras ----------------------------------------------------

void CCortesMPR::moverCortes(double x, double y, double z) {
    if (volume && volume->modoAngulacao == 2 && axial) {
        // Oblique slices: the three planes keep their orientation and their
        // origins move to the point; the panes' scroll bars follow them too.
        axial->moverObliquo(x, y, z);
        if (IEventListener* o = ouvinteDo(volume)) o->atualizaSBR();
        return;
    }
    // While this is raised adiarAvisoPosicao answers true and the views keep their position
    // changes to themselves. The window then gets one notice for the three planes and does not see
    // a half-moved crossing.
    m_movendo = true;
    for (CCorte2d* c : {sagital, coronal, axial})
        if (c) c->moverPara(x, y, z);
    // Lowered before the listener is told, so a position change made in answer to that notice is
    // reported by the view again.
    m_movendo = false;
    if (IEventListener* o = ouvinteDo(volume)) o->atualizaSBR();
}

void CCortesMPR::moverCortesAnimado(double x, double y, double z) {
    const double x0 = sagital ? sagital->posicaoCorte() : 0;
    const double y0 = coronal ? coronal->posicaoCorte() : 0;
    const double z0 = axial ? axial->posicaoCorte() : 0;
    // The distance is the largest difference on a single axis, not the straight-line length; it
    // sets the number of steps for all three axes.
    const double d = std::max({std::abs(x - x0), std::abs(y - y0), std::abs(z - z0)});
    // Already at the target: nothing moves or renders, and the division by `d` in the step below
    // cannot meet a zero.
    if (!(d > 0)) return;
    const int pressionadoAntes = pressionado;
    // The move counts as a drag while it runs and the guides are switched on; both earlier states
    // are put back at the end.
    pressionado = 1;
    PerfilDisplay* perfil = volume ? volume->perfilDisplay : nullptr;
    const bool guiasAntes = perfil ? perfil->guias : false;
    if (perfil) perfil->guias = true;
    // Longer ways take larger steps: above 50 the step is 5, above 20 it is 2, otherwise 1.
    // Exactly 50 therefore still uses 2 and exactly 20 uses 1.
    const double s = d > 50 ? 5 : d > 20 ? 2 : 1;
    // The view the user clicked keeps its camera during the move; the other main views are
    // recentred on the crossing. The value 0 stands for no clicked view, so then all three are
    // recentred.
    const int ladoClicado = corteClicado ? corteClicado->ladoVista : 0;
    auto passo = [&](double t) {
        // One fraction drives the three axes, so they arrive together: with 60 to go in x and 30
        // in y, the step at t = 5 moves x by 5 and y by 2.5.
        const double f = t / d;
        moverCortes(x0 + f * (x - x0), y0 + f * (y - y0), z0 + f * (z - z0));
        for (CCorte2d* c : {coronal, sagital, axial})
            if (c && c->ladoVista != ladoClicado) c->centralizarNoCruzamento();
        renderizarCortes();
    };
    // Whole steps from the start while below the distance, then the target
    // itself, so the move always ends where it was asked to.
    const long passos = static_cast<long>(std::ceil(d / s));
    // For d = 21 the step is 2 and the count is 11, giving t = 0, 2, ... 20; the call after the
    // loop adds t = 21, so twelve images are drawn.
    for (long i = 0; i < passos; ++i) {
        const double t = static_cast<double>(i) * s;
        if (t >= d) break;
        passo(t);
    }
    passo(d);
    pressionado = pressionadoAntes ? 1 : 0;
    if (perfil) perfil->guias = guiasAntes;
}

// Outside oblique mode each main view supplies the coordinate along its own normal: sagittal x,
// coronal y, axial z, with 0 for a view that is missing. In oblique mode the three coordinates
// come from the axial plane's origin.
Ponto3d CCortesMPR::centroCortes() const {
    Ponto3d p;
    if (volume && volume->modoAngulacao == 2 && axial && axial->planoCorte()) {
        const double* o = axial->planoCorte()->GetOrigin();
        p.x = o[0], p.y = o[1], p.z = o[2];
        return p;
    }
    p.x = sagital ? sagital->posicaoCorte() : 0;
    p.y = coronal ? coronal->posicaoCorte() : 0;
    p.z = axial ? axial->posicaoCorte() : 0;
    return p;
}

// Each view renders right after its camera moved, in list order. This does not pass through
// renderizarCortes, so contours and panoramic are not updated here.
void CCortesMPR::centralizarCameras(double x, double y, double z) {
    emCadaVista(cortesLista, [&](CCorte2d* c) {
        c->centralizarCamera(x, y, z);
        c->renderizar();
    });
}

void CCortesMPR::resetarCortes(bool renderizar, bool novasCameras, bool linhas) {
    angulosAlterados = false;
    // The mirrored main views, remembered.
    const bool espelhados[3] = {coronal && coronal->espelhado, sagital && sagital->espelhado,
                                axial && axial->espelhado};
    // The mirror flags are down while rolls, cameras and planes go back to their defaults. Only
    // the three main views get theirs back below, which is why just those were remembered.
    for (CCorte2d* c : cortesLista)
        if (c) c->espelhado = false;
    // Rolls back to their defaults.
    if (sagital && sagital->renderer) sagital->renderer->GetActiveCamera()->SetRoll(-90);
    for (CCorte2d* c : {coronal, axial})
        if (c && c->renderer) c->renderer->GetActiveCamera()->SetRoll(0);
    if (novasCameras) resetarCameras();
    // The planes back to their axes.
    for (CCorte2d* c : {axial, coronal, sagital})
        if (c) c->endireitarPlano();
    // The mirrored main views get their mirror back, re-applied when the cameras are new or the study is angulated
    // obliquely.
    const bool modoObliquo = volume && volume->modoAngulacao == 2;
    CCorte2d* principais[3] = {coronal, sagital, axial};
    for (int i = 0; i < 3; ++i) {
        if (!principais[i] || !espelhados[i]) continue;
        // The flag is raised before reaplicarEspelho is called. With the old cameras kept and no
        // oblique mode, the flag alone is restored and the mirror is not applied a second time.
        principais[i]->espelhado = true;
        if (novasCameras || modoObliquo) principais[i]->reaplicarEspelho(false, novasCameras);
    }
    // The lines are laid out before rendering, so that the image drawn next already shows them in
    // place.
    if (linhas) atualizarLinhasReferencia();
    if (renderizar) renderizarCortes();
}

void CCortesMPR::atualizarLayout() {
    // Does less than resetarCortes: rolls, cameras and angulosAlterados are left as they are,
    // because only the panes changed and not the user's view of the study.
    const bool espelhados[3] = {coronal && coronal->espelhado, sagital && sagital->espelhado,
                                axial && axial->espelhado};
    for (CCorte2d* c : cortesLista)
        if (c) c->espelhado = false;
    // Straightening and aligning are two separate passes, so that all three main planes are back
    // on their axes before the first view aligns the others.
    for (CCorte2d* c : {axial, sagital, coronal})
        if (c) c->endireitarPlano();
    for (CCorte2d* c : {axial, sagital, coronal})
        if (c) c->alinharOutrasVistas(false);
    // A layout change keeps the cameras, which still look from the mirrored
    // side: turning them again would undo the mirror. Only the planes (set
    // back to their axes above) take the mirror again.
    CCorte2d* principais[3] = {coronal, sagital, axial};
    for (int i = 0; i < 3; ++i) {
        if (!principais[i] || !espelhados[i]) continue;
        principais[i]->espelhado = true;
        principais[i]->reaplicarEspelho(false, false);
    }
    atualizarLinhasReferencia();
    renderizarCortes();
}

void CCortesMPR::resetarCameras() {
    for (CCorte2d* c : {axial, sagital, coronal})
        if (c) c->resetarCamera();
}

// --- display ---------------------------------------------------------------------------

void CCortesMPR::aplicarJanela(const ParametrosImagem2d& r, bool nitidez) {
    // Without `nitidez` the views keep the sharpening they have; false does not switch it off.
    if (nitidez) {
        for (CCorte2d* c : {axial, sagital, coronal}) {
            if (!c) continue;
            c->setNitidezAtiva(1);
            c->setNitidez(r.sharpen, r.raio);
        }
    }
    // Normally this is the shared property, as adicionarCorte hands it to the image slices, so one
    // change shows in all of them. The diffuse value is written as given here, without the
    // replacement of 1.0 that iniciarPropriedade makes.
    vtkImageProperty* p = axial && axial->propriedadeImagem() ? axial->propriedadeImagem() : propriedade.Get();
    if (p) {
        p->SetColorWindow(r.window);
        p->SetColorLevel(r.level);
        p->SetAmbient(r.ambiente);
        p->SetDiffuse(r.difuso);
        p->SetOpacity(r.opacidade);
    }
    for (CCorte2d* c : {axial, sagital, coronal})
        if (c && c->mapper) c->mapper->SetSlabThickness(r.thickness);
}

ParametrosImagem2d CCortesMPR::janelaAtual() const {
    ParametrosImagem2d r;
    // The axial view speaks for the set, since aplicarJanela gives the three main views the same
    // values. Without it the record keeps its initial values.
    if (!axial) return r;
    r.sharpen = axial->nitidez;
    r.raio = axial->raio;
    if (axial->imagem) {
        if (vtkImageProperty* p = axial->propriedadeImagem()) {
            r.window = p->GetColorWindow();
            r.level = p->GetColorLevel();
            r.ambiente = p->GetAmbient();
            r.difuso = p->GetDiffuse();
            r.opacidade = p->GetOpacity();
        }
        if (axial->mapper) r.thickness = axial->mapper->GetSlabThickness();
    }
    return r;
}

void CCortesMPR::sincronizarJanelaNivel(vtkImageProperty* origem, CCorte2d* corteOrigem, bool) {
    if (!origem) return;
    // Both values are read before the loop, which may write to this very property when the views
    // share it. Views on the shared property end up with the same values anyway; the loop matters
    // for those that have their own.
    const double janela = origem->GetColorWindow();
    const double nivel = origem->GetColorLevel();
    for (CCorte2d* c : cortesLista) {
        if (!c || c == corteOrigem) continue;
        if (vtkImageProperty* p = c->propriedadeImagem()) {
            p->SetColorWindow(janela);
            p->SetColorLevel(nivel);
        }
    }
}

void CCortesMPR::setInterpolacao(int tipo) {
    // One change reaches the image slices made by adicionarCorte because they share this property.
    // The slices of the second volume use propriedade2 and keep their interpolation.
    if (propriedade) propriedade->SetInterpolationType(tipo);
    renderizarCortes();
}

void CCortesMPR::setEspessura(double mm, int lado) {
    // Only the three main sides have a view here; any other side maps to null and the call has no
    // effect.
    CCorte2d* c = lado == kLadoCoronal   ? coronal
                  : lado == kLadoSagital ? sagital
                  : lado == kLadoAxial   ? axial
                                         : nullptr;
    if (c) c->setEspessura(mm);
}

int CCortesMPR::setCorFundo(double r, double g, double b) {
    emCadaVista(cortesLista, [&](CCorte2d* c) {
        if (!c->renderer) return;
        // VTK takes colour components from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
        c->renderer->SetBackground(r / 255.0, g / 255.0, b / 255.0);
        c->renderizar();
    });
    // Counts list entries, including a view that was skipped for want of a renderer.
    return static_cast<int>(cortesLista.size());
}

// --- tools ------------------------------------------------------------------------------

bool CCortesMPR::ferramentaDesenho(int f) {
    // setFerramentaTipo relies on this list for the panoramic: a drawing tool added to the program
    // but not here would be handed to the panoramic as it is instead of as navigation plus a
    // drawing kind.
    switch (f) {
        case kFerramentaMedir:
        case kFerramentaCurva:
        case kFerramentaSeta:
        case kFerramentaPontos:
        case kFerramentaLinha:
        case kFerramentaTexto:
        case kFerramentaPino: return true;
        default: return false;
    }
}

void CCortesMPR::setFerramenta(int f) {
    setFerramentaTipo(f, true, 0);
}

void CCortesMPR::setFerramentaTipo(int f, bool renderizar, int tipoPendente) {
    // The drawing editor forgets a pending drawing kind and text.
    if (editorDesenhos) {
        editorDesenhos->tipoPendente = tipoPendente;
        editorDesenhos->textoPendente.clear();
    }
    // Every view in the list gets the tool, extra views included, which is what lets
    // ferramentaAtual ask a single view.
    for (CCorte2d* c : cortesLista)
        if (c) c->setFerramenta(f);
    if (renderizar) renderizarCortes();
    // Marking points: the window shows the instruction of the current point.
    if (f == kFerramentaPontos)
        if (IEventListener* o = ouvinteDo(volume)) o->PontoSelecionado(0, indicePontoDefinicao);
    // The panoramic takes tools that do not draw as they are; a drawing tool becomes navigation there, with the
    // drawing kind it stands for.
    if (volume && volume->panControle) {
        PanControle* pan = volume->panControle;
        if (!ferramentaDesenho(f)) {
            pan->setFerramenta(f);
            // The kind goes back to 0 so that a drawing kind left by the previous tool does not
            // stay active in the panoramic.
            pan->setTipoDesenho(0);
        } else {
            pan->setFerramenta(kFerramentaNavegar);
            pan->setTipoDesenho(editorDesenhos ? editorDesenhos->tipoPorFerramenta(f) : 0);
        }
    }
}

// Reads the axial view as the representative of all, as setFerramentaTipo gives them the same
// tool. A set without an axial view reports 0.
int CCortesMPR::ferramentaAtual() const {
    return axial ? axial->ferramenta() : 0;
}

void CCortesMPR::removerUltimoItem() {
    // The active tool decides what is deleted: a marked point, the selected element, or the
    // selected drawing.
    const int f = ferramentaAtual();
    if (f == kFerramentaPontos) {
        if (volume && volume->pontos) {
            QList<RegistroPonto*>& lista = volume->pontos->lista1;
            // The list holds raw pointers, so the record is taken out and deleted in one step.
            // Later records move down by one, and any index kept to them shifts too.
            if (pontoAtual >= 0 && pontoAtual < lista.size()) delete lista.takeAt(pontoAtual);
        }
        if (volume) volume->alterado = true;
        // Steps back to the record before the deleted one, so 5 becomes 4; at 0 it stays 0 and
        // then names the record that moved up.
        pontoAtual = std::max(pontoAtual - 1, 0);
        if (IEventListener* o = ouvinteDo(volume)) o->atualizarControles();
        return;
    }
    if (f == kFerramentaNavegar) {
        // The element list's selection is kept by the 3D view's list; the
        // selected element here is the study's.
        if (!volume || !volume->elementos) return;
        const int i = volume->elementoSelecionado;
        QList<CAtor*>& elementos = volume->elementos->elementos;
        // Only elements with a curve can be deleted this way; for others the command ends without
        // marking the study as changed.
        if (i < 0 || i >= elementos.size() || !elementos.at(i) || !elementos.at(i)->curva) return;
        volume->alterado = true;
        if (IEventListener* o = volume->listener) {
            // The element is not deleted here. The listener is told the selection first and then
            // gets the delete command with the same index as text, so both refer to one element.
            o->objetoSelecionado(kSelecaoElemento, i);
            o->menuController(QStringLiteral("excluirElemento"), QString::number(i));
        }
        return;
    }
    // Any other tool: the selected drawing of the current view.
    if (!editorDesenhos) return;
    // The number of drawings before and after tells whether anything was deleted; with no change
    // the views are not drawn again.
    const int antes = editorDesenhos->desenhos.size();
    editorDesenhos->excluirNaVistaAtual();
    if (editorDesenhos->desenhos.size() != antes) renderizarCortes();
}

// A clicked view without a curve style gives false, and so does one whose style is still active.
bool CCortesMPR::temSobreposicao() const {
    // Only while the curve tool is chosen (the canal's "Marcar"): with any
    // other tool a click on a cross-section is that tool's, and must not
    // add points to a canal the user is no longer marking.
    return ferramentaAtual() == kFerramentaCurva && corteClicado && corteClicado->estiloCurva &&
           !corteClicado->estiloCurva->ativo;
}

void CCortesMPR::encerrarCurvas() {
    for (CCorte2d* c : cortesLista)
        if (c && c->estiloCurva) c->estiloCurva->ativo = false;
}

// Lowers `ativo` as encerrarCurvas does and also raises `inicio`, which encerrarCurvas leaves
// alone.
void CCortesMPR::iniciarCurvas() {
    for (CCorte2d* c : cortesLista)
        if (c && c->estiloCurva) {
            c->estiloCurva->ativo = false;
            c->estiloCurva->inicio = true;
        }
}

// --- marked points ------------------------------------------------------------------------

void CCortesMPR::posicionarCursorPonto() {
    if (!volume || !volume->pontos || pontoAtual < 0 || pontoAtual >= volume->pontos->lista1.size()) return;
    const RegistroPonto* r = volume->pontos->lista1.at(pontoAtual);
    if (!r) return;
    volume->posicionarCursor3d(r->x, r->y, r->z);
    volume->renderizar3d();
}

void CCortesMPR::proximoPontoPendente() {
    if (!volume || !volume->dados || !volume->dados->pontosCaso()) return;
    const QList<Ponto*>& definicoes = volume->dados->pontosCaso()->lista;
    const QList<int>* necessarios = volume->pontosNecessarios;
    // The search goes on from the current index and does not return to earlier definitions. It
    // stops at the first one that is required and has no position yet: if 1 and 3 are required and
    // 1 is placed, a start at 0 ends at 3. Null entries are passed over, and without a list of
    // required points it runs to the end.
    while (indicePontoDefinicao >= 0 && indicePontoDefinicao < definicoes.size()) {
        const Ponto* d = definicoes.at(indicePontoDefinicao);
        if (d) {
            const std::optional<RegistroPonto> r = volume->buscarPonto(d->id);
            const bool semPosicao = !r || r->x + r->y + r->z == 0;
            const bool necessario = necessarios && necessarios->contains(d->id);
            if (semPosicao && necessario) break;
        }
        ++indicePontoDefinicao;
        // Both indices advance together, so the marked point looked at is the one at the
        // definition's own place in the list. If the starting definition already fits, neither
        // changes.
        pontoAtual = indicePontoDefinicao;
    }
    if (indicePontoDefinicao >= 0 && indicePontoDefinicao < definicoes.size())
        pontoPendente = definicoes.at(indicePontoDefinicao);
}

// Gives the current marked point the identity of the current definition. The two are found through
// different indices, pontoAtual for the record and indicePontoDefinicao for the definition, and
// both must be in range or nothing is written.
void CCortesMPR::definirPontoPendente() {
    if (!volume || !volume->pontos || !volume->dados || !volume->dados->pontosCaso()) return;
    const QList<Ponto*>& definicoes = volume->dados->pontosCaso()->lista;
    QList<RegistroPonto*>& pontos = volume->pontos->lista1;
    if (indicePontoDefinicao < 0 || indicePontoDefinicao >= definicoes.size() || !definicoes.at(indicePontoDefinicao))
        return;
    if (pontoAtual < 0 || pontoAtual >= pontos.size() || !pontos.at(pontoAtual)) return;
    const Ponto* d = definicoes.at(indicePontoDefinicao);
    RegistroPonto* p = pontos.at(pontoAtual);
    p->id = d->id;
    // The length is limited to the array's size, so a text that fills the array without a closing
    // zero is not read past its end.
    const int n = static_cast<int>(qstrnlen(d->sigla, sizeof d->sigla));
    p->setNome(QString::fromUtf8(d->sigla, n));
}

void CCortesMPR::atualizarLinhasReferencia() {
    for (CCorte2d* c : {coronal, sagital, axial})
        if (c && c->desenhos) c->desenhos->atualizarLinhasReferencia();
}

// --- angulation positions -------------------------------------------------------------------

CListaCortes* CCortesMPR::posicaoAngulacaoAtual() {
    // Not a plain getter: it repairs the indices as it goes. An index outside the list becomes 0,
    // and if the entry there is null the first one that is not null is taken. With the list {null,
    // A} and index 0 it returns A and sets both indices to 1.
    if (!volume || volume->posicoes.isEmpty()) return nullptr;
    const QList<CListaCortes*>& p = volume->posicoes;
    if (indicePosicao < 0 || indicePosicao >= p.size()) indicePosicao = 0;
    if (indicePosicaoDesenho < 0 || indicePosicaoDesenho >= p.size()) indicePosicaoDesenho = indicePosicao;
    if (p.at(indicePosicao)) return p.at(indicePosicao);
    for (int i = 0; i < p.size(); ++i)
        if (p.at(i)) {
            indicePosicao = indicePosicaoDesenho = i;
            return p.at(i);
        }
    return nullptr;
}

void CCortesMPR::selecionarPosicaoAngulacao(int i) {
    if (!volume || i < 0 || i >= volume->posicoes.size()) return;
    // Choosing the position that is already current skips the change of height and angles but
    // still switches to oblique mode below and realigns the views.
    if (i != indicePosicao) {
        // The curves without tube are hidden.
        if (volume->elementos) {
            const QList<CAtor*>& els = volume->elementos->elementos;
            for (int k = 0; k < els.size(); ++k)
                if (els.at(k) && els.at(k)->curva && !els.at(k)->tubo) mostrarElemento(k, false);
        }
        // The previous position, and the new one's slice height: a new position starts at the current height and,
        // except the first, at the previous angles.
        CListaCortes* r = posicaoAngulacaoAtual();
        CListaCortes* s = volume->posicoes.at(i);
        // Set only after the previous position was fetched: posicaoAngulacaoAtual goes by this
        // index, so an earlier change would make `r` the new position itself.
        indicePosicao = indicePosicaoDesenho = i;
        if (s) {
            // A height of 0 marks a position that has not been used yet; it is filled in on the
            // first visit.
            if (s->alturaCorte != 0) {
                if (axial) axial->setPosicaoCorte(s->alturaCorte);
            } else {
                // After this copy the angles equal those of the previous position, so the
                // comparison below finds no difference and the volume is not turned again.
                if (i != 0 && r) {
                    s->angx = r->angx;
                    s->angy = r->angy;
                    s->angz = r->angz;
                }
                if (axial) s->alturaCorte = axial->posicaoCorte();
            }
        }
        // The 3D view turns the volume to the position's angles.
        if (s && volume->volume3d && (!r || s->angx != r->angx || s->angy != r->angy || s->angz != r->angz)) {
            if (s->angx == 0 && s->angy == 0 && s->angz == 0)
                volume->volume3d->resetarAngulacao();
            else
                volume->volume3d->setAngulacao(s->angx, s->angy, s->angz, true, true);
        }
        volume->setProgresso(100);
        // The axial slice goes back to the position's height with the lock released, so the slice moves.
        const bool travadoAntes = travado;
        travado = false;
        if (s && s->alturaCorte != 0 && axial) axial->setPosicaoCorte(s->alturaCorte);
        travado = travadoAntes;
    }
    // A chosen position turns the study to oblique angulation with guides and grids shown.
    volume->angulacaoMPR = true;
    // Must be set before the call of moverCortes below, which picks its oblique branch by this
    // mode.
    volume->modoAngulacao = 2;
    if (volume->perfilDisplay) {
        volume->perfilDisplay->guias = true;
        volume->perfilDisplay->grades = true;
    }
    const Ponto3d c{sagital ? sagital->posicaoCorte() : 0, coronal ? coronal->posicaoCorte() : 0,
                    axial ? axial->posicaoCorte() : 0};
    moverCortes(c.x, c.y, c.z);
    // All three planes are updated before the first alignment starts, so no view is aligned to a
    // plane that is still out of date.
    for (CCorte2d* v : {axial, sagital, coronal})
        if (v) v->atualizarPlano();
    for (CCorte2d* v : {axial, sagital, coronal})
        if (v) v->alinharOutrasVistas(false);
    renderizarCortes();
}

int CCortesMPR::elementoDaPosicao() const {
    // A position index outside the list finds no element.
    if (!volume || !volume->elementos || indicePosicao < 0 || indicePosicao >= volume->posicoes.size()) return -1;
    const CListaCortes* p = volume->posicoes.at(indicePosicao);
    if (!p) return -1;
    // The name is read up to the array's size at most, so one that fills it completely still
    // works.
    const QString nome = QString::fromLatin1(p->nome, static_cast<int>(qstrnlen(p->nome, sizeof p->nome)));
    if (nome.isEmpty()) return -1;
    // The same look-up as the panoramic command's: the position's curve is
    // the path or curve element named after it, or "Caminho " and its name.
    return volume->elementos->buscarPorNome(nome);
}

// Checks nothing itself: the caller guarantees that the element list exists and that `i` names an
// element in it. Status and visibility are changed together to keep the element's record in line
// with what is drawn, 0 for shown and 1 for hidden. Rendering is left to the caller.
void CCortesMPR::mostrarElemento(int i, bool visivel) {
    CAtor* a = volume->elementos->elementos.at(i);
    a->status = visivel ? 0 : 1;
    for (vtkProp* p :
         {static_cast<vtkProp*>(a->ator), static_cast<vtkProp*>(a->prop), a->volume, static_cast<vtkProp*>(a->ator2)})
        if (p) p->SetVisibility(visivel);
}

void CCortesMPR::ocultarElementoPosicao() {
    const int i = elementoDaPosicao();
    if (i >= 0) mostrarElemento(i, false);
}

void CCortesMPR::mostrarElementoPosicao() {
    const int i = elementoDaPosicao();
    if (i >= 0) mostrarElemento(i, true);
}

// The result is a place in the element list, valid only until elements are added or removed. Case
// counts in the comparison, and a curve with a single point is passed over.
int CCortesMPR::buscarCurvaPorNome(const QString& prefixo) const {
    if (!volume || !volume->elementos) return -1;
    const QList<CAtor*>& els = volume->elementos->elementos;
    for (int k = 0; k < els.size(); ++k) {
        const CAtor* a = els.at(k);
        if (a && a->curva && a->curva->itens.size() > 1 && a->nome.startsWith(prefixo, Qt::CaseSensitive)) return k;
    }
    return -1;
}

// --- elements ----------------------------------------------------------------------------------

void CCortesMPR::moverAtorBotao(const QString& botao, const QString& ladoTexto, vtkProp3D* alvo) {
    if (!alvo) return;
    // Text that is not a number becomes 0, which matches none of the three sides handled below.
    const int lado = ladoTexto.toInt();
    // The steps are stored in hundredths, so the default of 50 means 0.5 mm or 0.5 degrees for
    // each press.
    const double m = passoMovimento / 100.0;
    const double a = passoGiro / 100.0;
    // The element's current placement is the start.
    auto t = vtkSmartPointer<vtkTransform>::New();
    // With post-multiplication each new step applies after the placement the element already has,
    // so turns and moves follow the world axes. The VTK default would apply them in the element's
    // own turned axes.
    t->PostMultiply();
    if (vtkMatrix4x4* atual = alvo->GetUserMatrix()) t->SetMatrix(atual);
    // The turn buttons turn it in the view's plane about the slices' crossing point.
    if (botao == QLatin1String("btnGirarD") || botao == QLatin1String("btnGirarE")) {
        const Ponto3d c{sagital ? sagital->posicaoCorte() : 0, coronal ? coronal->posicaoCorte() : 0,
                        axial ? axial->posicaoCorte() : 0};
        const double ang = botao == QLatin1String("btnGirarE") ? a : -a;
        if (ladoCortePrincipal(lado)) {
            // The crossing point is moved to the origin, the turn is made there, and the point is
            // moved back, so it stays fixed. With the crossing at (10, 0, 0), an axial turn of 90
            // degrees takes (11, 0, 0) to (1, 0, 0), then (0, 1, 0), then (10, 1, 0).
            t->Translate(-c.x, -c.y, -c.z);
            if (lado == kLadoCoronal) t->RotateY(ang);
            if (lado == kLadoSagital) t->RotateX(-ang);
            if (lado == kLadoAxial) t->RotateZ(ang);
            t->Translate(c.x, c.y, c.z);
        }
    }
    // The step moves the element along the view's in-plane axes.
    double d[3] = {0, 0, 0};
    const int eixoHorizontal = lado == kLadoSagital ? 1 : 0;  // sagittal: y; coronal, axial: x
    if (ladoCortePrincipal(lado)) {
        if (botao == QLatin1String("btnEsquerda")) d[eixoHorizontal] = -m;
        if (botao == QLatin1String("btnDireita")) d[eixoHorizontal] = m;
        // Up is +y in the axial view but -z in the coronal and sagittal views, hence the opposite
        // signs: the default step gives +0.5 in y or -0.5 in z.
        if (botao == QLatin1String("btnSobe")) (lado == kLadoAxial ? d[1] : d[2]) = lado == kLadoAxial ? m : -m;
        if (botao == QLatin1String("btnDesce")) (lado == kLadoAxial ? d[1] : d[2]) = lado == kLadoAxial ? -m : m;
    }
    // For the turn buttons all three components are still 0, so this adds nothing to the rotation.
    t->Translate(d);
    // The second volume's slice images follow it.
    const bool segundoVolume = volume && volume->volume2 && alvo == volume->volume2.Get();
    // The new transform contains the earlier placement, and the next press reads it back through
    // GetUserMatrix, so the steps add up.
    alvo->SetUserTransform(t);
    // The slice images take the same transform object as the volume, which keeps both in the same
    // place.
    if (segundoVolume)
        for (CCorte2d* c : {axial, coronal, sagital})
            if (c && c->imagem2) c->imagem2->SetUserTransform(t);
    // The 3D view is drawn first; renderizarCortes then updates the contours, so the sections show
    // the element where it now is.
    if (volume) volume->renderizar3d();
    renderizarCortes();
}

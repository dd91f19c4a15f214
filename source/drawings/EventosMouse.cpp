// The measurement interaction style of the slice views.
#include "drawings/EventosMouse.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/MedidaHoverEditor.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/CListaCortes.h"
#include "stores/TiposDesenho.h"
#include "views/slices/ArrastoJanelaNivel.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QCursor>

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

/// Display pixels around a box element's line that grab it for a turn.
constexpr double kToleranciaLinhaElemento = 8;
/// Display pixels by which a box element's projected bounds are widened.
constexpr double kMargemCaixaElemento = 6;
/// Display pixels around a turned element's centre where the pointer
/// gives no direction.
constexpr double kRaioMortoGiro = 2;
/// World mm (on x and on y) around a mark of the cut list that pick it.
constexpr double kToleranciaMarcaCorte = 6;

/// Display distance from (x, y) to the segment a-b.
double distanciaSegmento(double x, double y, const double a[2], const double b[2]) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    // The point is projected onto the line and the parameter held to the segment, so past an end
    // the distance is to that end. For a = (0, 0), b = (10, 0) and the point (13, 4), t is 1.3,
    // held to 1, and the result is 5. A segment of zero length keeps t = 0 and measures to a.
    double t = l2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a[0] + t * dx), y - (a[1] + t * dy));
}

// These tools share one branch each in the press, drag and release handlers; a tool added here
// takes part in all three and must have a drawing type in tipoPorFerramenta.
bool ferramentaDeDesenho(int f) {
    return f == kFerramentaMedir || f == kFerramentaSeta || f == kFerramentaLinha || f == kFerramentaQuadro ||
           f == kFerramentaTexto || f == kFerramentaPino;
}

/// Both points of a drawing moved by `d`; with `comTerceiro` also its
/// third point when that is set.
void deslocarDesenho(CDesenho* desenho, const double d[3], bool comTerceiro) {
    desenho->x += d[0];
    desenho->y += d[1];
    desenho->z += d[2];
    desenho->x2 += d[0];
    desenho->y2 += d[1];
    desenho->z2 += d[2];
    // A third point that is not set stays untouched: adding the displacement would give it
    // coordinates and make it look set.
    if (comTerceiro && terceiroPontoDefinido(*desenho)) {
        desenho->lnkX += d[0];
        desenho->lnkY += d[1];
        desenho->lnkZ += d[2];
    }
}

/// Whether the two points of drawing `d` lie within two display pixels
/// of each other on `renderer` (exactly together without a renderer).
bool cliqueSemArraste(vtkRenderer* renderer, const CDesenho& d) {
    if (!renderer) return d.x == d.x2 && d.y == d.y2 && d.z == d.z2;
    double a[3], b[3];
    vtkInteractorObserver::ComputeWorldToDisplay(renderer, d.x, d.y, d.z, a);
    vtkInteractorObserver::ComputeWorldToDisplay(renderer, d.x2, d.y2, d.z2, b);
    // Only display x and y count, not depth. Points one pixel apart on both axes are 1.41 apart
    // and still a click; exactly 2 pixels is already a drag.
    return std::hypot(a[0] - b[0], a[1] - b[1]) < 2;
}

}  // namespace

// Measures in the two world axes the view shows and ignores the third: y and z for sagittal, x and
// z for coronal, x and y otherwise. In the coronal view (0, 5, 0) and (3, 9, 4) are 5 apart,
// whatever their y.
double distanciaNoPlano(int lado, const double p[3], const double q[3]) {
    const int a = lado == kLadoSagital ? 1 : 0;
    const int b = lado == kLadoCoronal || lado == kLadoSagital ? 2 : 1;
    return distancia2d(p[a], p[b], q[a], q[b]);
}

// The modifiers multiply: with a spacing of 0.3 the step is 0.6 with Shift, 1.5 with Ctrl and 3
// with both. Without an interactor the spacing comes back unchanged and neither position array is
// written.
double passoEPosicoes(vtkRenderWindowInteractor* i, double espacamento, int anterior[2], int atual[2]) {
    double passo = espacamento;
    if (!i) return passo;
    if (i->GetShiftKey()) passo *= 2;
    if (i->GetControlKey()) passo *= 5;
    const int* a = i->GetLastEventPosition();
    const int* p = i->GetEventPosition();
    anterior[0] = a[0];
    anterior[1] = a[1];
    atual[0] = p[0];
    atual[1] = p[1];
    return passo;
}

// Starts without a study, which gives a step of 1, so the wheel has a usable step before setVolume
// is called with a real one.
EventosMouse::EventosMouse() {
    setVolume(nullptr);
    relogio = CCorte2d::agoraMs();
}

// The x spacing of the current image serves as the slice step. A missing study or image, or a
// spacing that is not positive, gives 1: a step of 0 would make moverCorte return without moving.
double espacamentoEstudo(CVolumeCTR* estudo) {
    vtkImageData* im = estudo ? estudo->imagemAtual() : nullptr;
    const double e = im ? im->GetSpacing()[0] : 0;
    return e > 0 ? e : 1;
}

// The spacing is read once per call and not at each event, so a change of the study's current
// image reaches the wheel step after another call. Null is accepted and detaches the style from
// its study.
void EventosMouse::setVolume(CVolumeCTR* estudo) {
    volume = estudo;
    espacamento = espacamentoEstudo(estudo);
    passo = espacamento;
}

// The view is reached through the overlay, so a style without an overlay has no view and callers
// must handle null.
CCorte2d* EventosMouse::corte() const {
    return desenhos ? desenhos->corte : nullptr;
}

// Null without a study. Handlers test the set at each use because a view can work without one, as
// the fallbacks in renderizarCortes show.
CCortesMPR* EventosMouse::conjunto() const {
    return volume ? volume->cortes : nullptr;
}

IEventListener* EventosMouse::ouvinte() const {
    return volume ? volume->listener : nullptr;
}

// The gate for the mouse handlers: once it holds, the code behind it uses the view, its plane and
// its renderer without testing them again. pressionarFerramenta, arrastarFerramenta and
// soltarFerramenta rely on their callers having passed it.
bool EventosMouse::temPlano() const {
    CCorte2d* c = corte();
    return c && c->mapper && c->planoCorte() && c->renderer;
}

void EventosMouse::setCursor(int codigo) {
    if (IEventListener* o = ouvinte()) o->setCursorCorte(codigo, corte() ? corte()->janela.Get() : nullptr);
}

// Must choose the same axes as distanciaNoPlano: the calibration line takes its length from that
// function and its angle from these axes.
void EventosMouse::eixosPlano(int& a, int& b) const {
    const int l = lado();
    a = l == kLadoSagital ? 1 : 0;
    b = l == kLadoCoronal || l == kLadoSagital ? 2 : 1;
}

// --- queries -----------------------------------------------------------------------

bool EventosMouse::cameraEmMovimento() const {
    return State == VTKIS_PAN || State == VTKIS_DOLLY || State == VTKIS_ZOOM;
}

// True while window/level is in effect: through the space bar, or during an actual drag with its
// tool. modoJanelaNivel differs in that the chosen tool is enough, without a drag.
bool EventosMouse::janelaNivelAtiva() const {
    return janelaNivelEspaco || (m_ferramenta == kFerramentaJanelaNivel && State == VTKIS_WINDOW_LEVEL);
}

bool EventosMouse::modoJanelaNivel() const {
    return janelaNivelEspaco || m_ferramenta == kFerramentaJanelaNivel;
}

// Decides whether a navigation drag may leave the 3D view for later. renderizarAposArraste then
// draws slices only, and OnLeftButtonUp makes up for it with one 3D render. The answer depends on
// the drag state, so it has to be asked before that state is cleared.
bool EventosMouse::adiarRender3d() const {
    if (m_ferramenta != kFerramentaNavegar) return false;
    // Zero is a drag with no handle taken; the other ranges are the handles whose drag can also
    // wait. A handle outside them has the 3D view rendered with each motion.
    const bool pegaAdiavel =
        pega == 0 || (pega >= 21 && pega <= 26) || (pega >= 31 && pega <= 36) || (pega >= 41 && pega <= 44);
    if (!pegaAdiavel || arrastandoDesenho || elemento >= 0 || atorArrastado) return false;
    if (!volume || !volume->cortes) return false;
    // With this display option the 3D cursor follows the crossing, so the 3D view changes during
    // the drag and cannot wait.
    if (volume->perfilDisplay && volume->perfilDisplay->posicaoCirculo) return false;
    // An active slab crop follows the slice it was made on, which also changes the 3D picture at
    // each step.
    if (volume->fatiaRecorte != 0) return false;
    return !(Interactor && Interactor->GetControlKey());
}

// --- event state ---------------------------------------------------------------------

void EventosMouse::atualizarPosicao() {
    // Refreshes the step, both pointer positions, the crossing and then the world point and
    // motion, in that order, because the world point takes its depth from the crossing. Without a
    // renderer `ponto` and `delta` keep their previous values.
    passo = passoEPosicoes(Interactor, espacamento, posAnterior, posAtual);
    atualizarCruzamento();
    CCorte2d* c = corte();
    if (!c || !c->renderer) return;
    double d[3];
    // A pointer position has no depth of its own. The display depth of the crossing supplies one,
    // which puts the picked point level with the crossing.
    ComputeWorldToDisplay(c->renderer, cruzamento[0], cruzamento[1], cruzamento[2], d);
    double w[4], w0[4];
    ComputeDisplayToWorld(c->renderer, posAtual[0], posAtual[1], d[2], w);
    // Both positions are converted at the same depth, so `delta` is the pointer's motion alone,
    // with no component from a change of depth.
    ComputeDisplayToWorld(c->renderer, posAnterior[0], posAnterior[1], d[2], w0);
    for (int i = 0; i < 3; ++i) {
        ponto[i] = w[i];
        delta[i] = w[i] - w0[i];
    }
}

// In the oblique layout the crossing is the origin of this view's plane; otherwise it is the
// centre the set reports. With neither available the last crossing is kept.
void EventosMouse::atualizarCruzamento() {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    if (volume && volume->modoAngulacao == 2 && c && c->planoCorte()) {
        c->planoCorte()->GetOrigin(cruzamento);
    } else if (set) {
        const Ponto3d p = set->centroCortes();
        cruzamento[0] = p.x;
        cruzamento[1] = p.y;
        cruzamento[2] = p.z;
    }
}

void EventosMouse::lerJanelaNivelFiltro() {
    // The window hands the new window/level to the 2D filter dialog.
    if (IEventListener* o = ouvinte()) o->atualizaWL();
}

void EventosMouse::cursorNoCruzamento() {
    if (!volume || !volume->perfilDisplay || !volume->perfilDisplay->posicaoCirculo) return;
    // The slices may have moved since this event began.
    atualizarCruzamento();
    volume->posicionarCursor3d(cruzamento[0], cruzamento[1], cruzamento[2]);
}

// --- slice moves -----------------------------------------------------------------------

void EventosMouse::moverCorte(double distancia) {
    CCorte2d* c = corte();
    // The gallery is not moved through this path, so a wheel turn over it ends here.
    if (!c || c->idVista == kLadoGaleria) return;
    vtkPlane* plano = c->planoCorte();
    if (!plano || !volume) return;
    // A mirrored view looks from the other side; the sign is turned before the limits are applied,
    // so that the limits are tested against the real direction of motion.
    if (c->espelhado) distancia = -distancia;
    double o[3], n[3];
    plano->GetOrigin(o);
    plano->GetNormal(n);
    const double comprimento = vtkMath::Norm(n);
    // A normal of no length gives no direction, and dividing by it below would spoil the plane's
    // position.
    if (comprimento < 1e-6) return;
    for (double& v : n) v /= comprimento;
    // Keep the new origin inside the study volume: the largest t in
    // [0, distancia] (or [distancia, 0]) for which o + t n stays in bounds.
    const double* lim = volume->limites;
    // Each axis narrows the range of t in which the origin lies between that axis's two limits;
    // the intersection of the three is what the volume allows.
    double tMin = -1e300, tMax = 1e300;
    for (int i = 0; i < 3; ++i) {
        // Motion that hardly changes this coordinate is not limited by it, and the division would
        // blow up.
        if (std::fabs(n[i]) < 1e-9) continue;
        double t1 = (lim[2 * i] - o[i]) / n[i], t2 = (lim[2 * i + 1] - o[i]) / n[i];
        // A negative normal component swaps the order in which the two limits are met.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
    }
    // With the origin at z = 30, the normal along +z and limits 0 to 50, t runs from -30 to 20, so
    // a request of 25 becomes 20. Zero is kept inside the range: an origin already outside is not
    // pulled back by force, but may move towards the volume and not further away. When the line
    // misses the volume altogether the distance is left as asked.
    if (tMin <= tMax) distancia = std::clamp(distancia, std::min(tMin, 0.0), std::max(tMax, 0.0));
    if (distancia == 0) return;
    // In the oblique layout the planes share their origin, so the crossing is moved, which carries
    // the planes with it. In the other layouts this view's plane is pushed and the crossing marks
    // then follow by the same vector.
    if (volume->modoAngulacao == 2) {
        moverCruzamento(n[0] * distancia, n[1] * distancia, n[2] * distancia);
        atualizarObliquo(true);
    } else {
        c->empurrarPlano(distancia);
        moverCruzamento(n[0] * distancia, n[1] * distancia, n[2] * distancia);
        // The slab crop follows the slice of the view it was made on.
        if (volume->fatiaRecorte != 0 && volume->fatiaRecorte == lado())
            volume->recortarPelaFatia(volume->fatiaRecorte, true);
    }
}

// Shifts the crossing by a world vector. The oblique layout keeps it in the planes themselves, the
// other layouts in the overlays of the three main views, so the two cases write to different
// places.
void EventosMouse::moverCruzamento(double dx, double dy, double dz) {
    CCortesMPR* set = conjunto();
    if (!set) return;
    if (volume && volume->modoAngulacao == 2) {
        // The three planes share one origin in the oblique layout.
        vtkPlane* plano = set->coronal ? set->coronal->planoCorte() : nullptr;
        if (!plano) return;
        // The coronal plane's origin can stand for all three here; the shifted origin is then
        // given to the planes together.
        double o[3];
        plano->GetOrigin(o);
        posicionarPlanosObliquos(o[0] + dx, o[1] + dy, o[2] + dz);
        return;
    }
    // Both points of each overlay are changed in place through the pointers. All three views are
    // updated, not just the one that moved, since each draws the crossing for itself. A view or
    // overlay that does not exist is passed over.
    for (CCorte2d* c : {set->coronal, set->sagital, set->axial}) {
        if (!c || !c->desenhos) continue;
        for (double* p : {c->desenhos->pontoHorizontal, c->desenhos->pontoCruzamento}) {
            p[0] += dx;
            p[1] += dy;
            p[2] += dz;
        }
    }
}

void EventosMouse::irParaPosicao(double coordenada) {
    CCorte2d* c = corte();
    vtkPlane* plano = c ? c->planoCorte() : nullptr;
    if (!plano) return;
    const int l = lado();
    // The slice position is a world coordinate along the view's own axis: x for sagittal, y for
    // coronal, z for axial. Other views have no such axis and are left alone.
    const int eixo = l == kLadoSagital ? 0 : l == kLadoCoronal ? 1 : l == kLadoAxial ? 2 : -1;
    if (eixo < 0) return;
    double o[3], n[3];
    plano->GetOrigin(o);
    plano->GetNormal(n);
    // A plane whose normal is almost at right angles to the axis cannot reach the coordinate by
    // moving along that normal.
    if (std::fabs(n[eixo]) < 1e-6) return;
    // Turns a gap along the axis into a distance along the normal. With a unit normal whose
    // component on the axis is 0.5, a gap of 10 needs a move of 20. moverCorte still limits the
    // result to the volume.
    double d = (coordenada - o[eixo]) / n[eixo];
    if (c->espelhado) d = -d;  // moverCorte undoes the mirror's sign
    moverCorte(d);
}

// --- rendering ---------------------------------------------------------------------------

void EventosMouse::renderizarCortes() {
    if (CCortesMPR* set = conjunto())
        set->renderizarCortes();
    else if (CCorte2d* c = corte())
        c->renderizar();
}

// Called for each motion of a drag. While the 3D render is deferred only slices are drawn, and the
// release has to render the 3D view; otherwise slices and 3D are drawn together. A view without a
// side or a set draws just itself.
void EventosMouse::renderizarAposArraste() {
    CCortesMPR* set = conjunto();
    if (lado() == kLadoNenhum || !set) {
        if (CCorte2d* c = corte()) c->renderizar();
        return;
    }
    if (adiarRender3d()) {
        set->renderizarOutros(true, nullptr);
    } else {
        set->renderizarCortes();
        if (volume) volume->renderizar3d();
    }
}

void EventosMouse::renderizarAposRoda() {
    CCortesMPR* set = conjunto();
    if (!set) {
        renderizarAposArraste();
        return;
    }
    // The gallery does not move the other views, so its own pane is enough.
    if (lado() == kLadoGaleria) {
        if (CCorte2d* c = corte()) c->renderizar();
        return;
    }
    // One render of each pane: a quick pass before it would be drawn over
    // before the window shows it.
    set->renderizarCortes();
}

// --- window / level ------------------------------------------------------------------------

void EventosMouse::iniciarJanelaNivel() {
    CCorte2d* c = corte();
    if (!c) return;
    // The base style works on its current renderer. Naming this view's renderer first makes the
    // press act here.
    SetDefaultRenderer(c->renderer);
    // VTK counts negative image numbers back from the last image in the renderer, so -1 takes the
    // last one and -2 the one before it when a second image is present.
    SetCurrentImageNumber(c->imagem2 ? -2 : -1);
    // The base style spins or pans with Ctrl or Shift; here the press always
    // means window/level.
    const int ctrl = Interactor ? Interactor->GetControlKey() : 0, shift = Interactor ? Interactor->GetShiftKey() : 0;
    // The keys are cleared only around the base call and put back below, so later handlers still
    // see what the user is holding.
    if (Interactor) {
        Interactor->SetControlKey(0);
        Interactor->SetShiftKey(0);
    }
    // The base style finds the image it acts on among pickable slices only.
    const int pegavel = c->imagem ? c->imagem->GetPickable() : 0;
    if (c->imagem) c->imagem->PickableOn();
    // Measured once at the press, from the second image when there is one; WindowLevel uses this
    // value range during the whole drag.
    amplitudeJanelaNivel = amplitudeValores(c->imagem2 ? c->imagem2.Get() : c->imagem.Get());
    vtkInteractorStyleImage::OnLeftButtonDown();
    // The previous state is restored rather than switched off, because the space bar mode may have
    // made the image pickable on purpose.
    if (c->imagem) c->imagem->SetPickable(pegavel);
    if (Interactor) {
        Interactor->SetControlKey(ctrl);
        Interactor->SetShiftKey(shift);
    }
}

void EventosMouse::WindowLevel() {
    // Falls back to the base method when there is nothing to set, or when an observer of the
    // window/level event is meant to handle the drag itself.
    if (!Interactor || !CurrentRenderer || !CurrentImageProperty ||
        (HandleObservers && HasObserver(vtkCommand::WindowLevelEvent))) {
        vtkInteractorStyleImage::WindowLevel();
        return;
    }
    const int* p = Interactor->GetEventPosition();
    WindowLevelCurrentPosition[0] = p[0];
    WindowLevelCurrentPosition[1] = p[1];
    const int* tamanho = CurrentRenderer->GetSize();
    // The result is worked out from the values and position at the press, not from the last event.
    // Motions therefore do not add up rounding, and returning to the starting pixel offers the
    // same zero displacement as at the start.
    const JanelaNivel novo = arrastarJanelaNivel(
        {WindowLevelInitial[0], WindowLevelInitial[1]}, WindowLevelCurrentPosition[0] - WindowLevelStartPosition[0],
        WindowLevelCurrentPosition[1] - WindowLevelStartPosition[1], tamanho[0], tamanho[1], amplitudeJanelaNivel);
    CurrentImageProperty->SetColorWindow(novo.janela);
    CurrentImageProperty->SetColorLevel(novo.nivel);
    Interactor->Render();
}

void EventosMouse::copiarJanelaNivel() {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    if (!c) return;
    if (vtkImageProperty* p = c->propriedadeImagem()) {
        // The width is raised to at least 1 before it is copied, so a smaller or negative width
        // does not spread to the other views.
        if (p->GetColorWindow() < 1) p->SetColorWindow(1);
        if (set) set->sincronizarJanelaNivel(p, c, true);
    }
    c->renderizar();
    if (set) set->renderizarOutros(true, c);
}

// --- left button -----------------------------------------------------------------------------

void EventosMouse::OnLeftButtonDown() {
    // Claims on a press are tested from the most specific to the most general: window/level by
    // space bar, label placement, AI brush, Alt click, double click, guides and last the active
    // tool. The first one that applies returns, so moving a block changes which gesture wins.
    fecharEditorMedida();
    // The handlers keep the button held here: 1 left, 2 right, 3 middle, 0 none. OnMouseMove picks
    // its branch by it, so each release has to set it back to 0.
    botao = 1;
    novoDesenho = cliqueSimples = false;
    CCorte2d* c = corte();
    if (modo == 500) {
        janelaNivelEspaco = false;
        if (c && c->imagem) c->imagem->PickableOff();
        return;
    }
    // Brings the window/level mode in line with the space bar as it is now. The bar may have been
    // pressed or released since the last event, and the image's pickable state must change along
    // with the flag.
    if (!janelaNivelEspaco && m_ferramenta != kFerramentaJanelaNivel && espacoPressionado) {
        janelaNivelEspaco = true;
        if (c && c->imagem) c->imagem->PickableOn();
    } else if (janelaNivelEspaco && !espacoPressionado) {
        if (c && c->imagem) c->imagem->PickableOff();
        janelaNivelEspaco = false;
    }
    // Without a complete slice there is nothing to measure on, and the base style takes the press.
    if (!temPlano()) {
        vtkInteractorStyleImage::OnLeftButtonDown();
        return;
    }
    CCortesMPR* set = conjunto();
    if (set) set->corteClicado = c;
    if (janelaNivelEspaco) {
        iniciarJanelaNivel();
        copiarJanelaNivel();
        return;
    }
    // The label has been following the pointer since the drawing was finished. This press only
    // drops it where it is and starts nothing else.
    if (posicionandoRotulo) {
        posicionandoRotulo = false;
        return;
    }
    // Everything below works on `ponto`, so the position has to be refreshed first.
    atualizarPosicao();
    if (volume && volume->angulacaoMPR && volume->modoAngulacao == 2) atualizarObliquo(false);
    if (ferramentaPincelIA(m_ferramenta)) {
        if (set) set->pressionado = 1;
        linhas = pega = 0;
        arrastandoDesenho = false;
        atorArrastado = nullptr;
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        // The stroke is opened and the undo snapshot saved before the first dab, so that undo
        // returns to the mask as it was before the whole stroke.
        motor.BeginBrushStroke();
        motor.SaveUndoSnapshot();
        pincelar();
        return;
    }
    if (Interactor && Interactor->GetAltKey() && desenhos && !desenhos->ocultar && set) {
        // Alt click: the slices go through the point and the other main
        // views centre on the new crossing.
        set->moverCortes(ponto[0], ponto[1], ponto[2]);
        if (volume && volume->perfilDisplay && volume->perfilDisplay->posicaoCirculo) {
            volume->posicionarCursor3d(ponto[0], ponto[1], ponto[2]);
            volume->renderizar3d();
        }
        for (CCorte2d* v : {set->axial, set->sagital, set->coronal})
            if (v && v != c && v->lado() != lado()) v->centralizarNoCruzamento();
        return;
    }
    // Two presses without motion between them form a double click when the
    // second comes soon enough; a late second press starts a new series.
    const double agora = CCorte2d::agoraMs();
    // OnMouseMove sets the count back to 0 when it reaches its tool handling, so two presses with
    // a motion between them do not pair up. A press taken by an earlier branch is not counted.
    if (++cliques >= 2) {
        if (agora - relogio <= kIntervaloDuploClique) {
            cliques = 0;
            // In this mode the double click is still consumed, but not reported.
            if (modo != 8)
                if (IEventListener* o = ouvinte()) o->duploClick(lado());
            return;
        }
        cliques = 1;
    }
    relogio = agora;
    if (set) set->pressionado = 1;
    arrastandoDesenho = novoDesenho = false;
    linhas = pega = 0;
    // Guides lie over the image and are tested before the tool, so a press on one does not also
    // start a drawing.
    if (pressionarGuias()) return;
    int f = m_ferramenta;
    CEditorDesenhos probe;
    // Ctrl turns the press into window/level for tools that make no drawings. Only the local copy
    // changes: m_ferramenta stays, so the move and release handlers recognise this drag by State
    // instead.
    if (Interactor && Interactor->GetControlKey() && desenhos && !desenhos->ocultar && probe.tipoPorFerramenta(f) == 0)
        f = kFerramentaJanelaNivel;
    pressionarFerramenta(f);
    // Marks a navigation press that took hold of nothing. OnMouseMove uses it to drop the first
    // motion after the press.
    if (m_ferramenta == kFerramentaNavegar && f == kFerramentaNavegar && !linhas && !pega && !arrastandoDesenho &&
        !atorArrastado && elemento < 0)
        cliqueSimples = true;
}

// Takes the tool as an argument because it can differ from m_ferramenta, as when Ctrl stands in
// for window/level. The caller has already checked temPlano and refreshed `ponto`.
void EventosMouse::pressionarFerramenta(int f) {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    CEditorDesenhos* editor = set ? set->editorDesenhos : nullptr;
    if (f == kFerramentaJanelaNivel) {
        // The base style does not start a window/level drag while another state is active.
        State = VTKIS_NONE;
        iniciarJanelaNivel();
        return;
    }
    if (f == kFerramentaNavegar) {
        if (modo == 8) {
            pressionarMarcaCorte();
            return;
        }
        // In navigation the press goes to the first taker: the lines, a drawing, a scene element,
        // then a plain actor of the scene.
        if (pegarLinhas()) return;
        if (editor &&
            editor->selecionarDesenho(ponto[0], ponto[1], ponto[2], c->idVista, c->posicaoCorte(), nullptr, -1)) {
            CDesenho* d = editor->desenhoAtual;
            // A measurement or an arrow can be dragged as a whole (part 0) or by its third point
            // or label (part 3), and a text in any case. Other hits only select; clearing
            // `pressionado` then keeps OnMouseMove from trying the guides.
            const bool setaOuMedida = d && (d->tipo == kDesenhoMedida || d->tipo == kDesenhoSeta);
            if (d && ((setaOuMedida && (editor->parteSelecionada == 0 || editor->parteSelecionada == 3)) ||
                      d->tipo == kDesenhoTexto))
                arrastandoDesenho = true;
            else if (set)
                set->pressionado = 0;
            c->renderizar();
        } else if (volume) {
            int modoPega = 0;
            const int i = elementoSobCursor(&modoPega);
            if (i >= 0) {
                elemento = i;
                modoElemento = modoPega;
                if (modoPega == 1) {
                    double w[3];
                    CVolumeCTR::posicaoProp(CVolumeCTR::atorCaixaNaVista(volume->elementos->elemento(i), lado()), w);
                    // Remembers where the element was gripped. Gripped at 12 with the element at
                    // 10, the offset is 2, and a pointer at 20 puts it at 18 instead of making it
                    // jump under the pointer.
                    for (int k = 0; k < 3; ++k) deslocamento[k] = ponto[k] - w[k];
                }
                volume->ativarWidgetElemento(i, false);
                volume->elementoSelecionado = i;
                if (IEventListener* o = ouvinte()) {
                    // The empty selection is reported before the new one; in the other order the
                    // listener would end up with nothing selected.
                    o->objetoSelecionado(kSelecaoElemento, kSelecaoNenhumElemento);
                    o->objetoSelecionado(kSelecaoElemento, i);
                }
                setCursor(89);
            } else {
                atorArrastado = volume->atorNaPosicao(ponto, lado());
            }
        }
        if (volume && volume->perfilDisplay && volume->perfilDisplay->posicaoCirculo)
            volume->posicionarCursor3d(cruzamento[0], cruzamento[1], cruzamento[2]);
        return;
    }
    if (ferramentaDeDesenho(f)) {
        if (!editor) return;
        // The measuring tool picks up measurements only, so one can be started on top of another
        // kind of drawing. The other tools accept a drawing of any type.
        const bool acertou = editor->selecionarDesenho(ponto[0], ponto[1], ponto[2], c->idVista, c->posicaoCorte(),
                                                       nullptr, f == kFerramentaMedir ? kDesenhoMedida : -1);
        if (acertou) {
            // An existing drawing was hit and the drag will change it, so the undo state is stored
            // now, before the first motion.
            editor->guardarDesfazer();
            return;
        }
        const int tipo = editor->tipoPorFerramenta(f);
        editor->iniciarDesenho(tipo);
        editor->setPosicaoInicial(ponto[0], ponto[1], ponto[2], tipo, c->idVista, c->posicaoCorte());
        // Both ends start at the pressed point, and part 2 is made the selected one, so the drag
        // that follows pulls the second end.
        editor->setPosicaoFinal(ponto[0], ponto[1], ponto[2]);
        // The index is negative when no phase is visible; converted to unsigned as it is, it would
        // become a huge number.
        editor->setTextoNumero(static_cast<unsigned>(std::max(0, editor->indiceFaseVisivel)));
        editor->parteSelecionada = 2;
        if (CDesenho* d = editor->desenhoAtual) {
            d->texto = editor->textoPendente;
            d->Fase = editor->idFaseAtual();
        }
        // Tells soltarFerramenta that this press created the drawing, which allows it to be
        // discarded again if no drag follows.
        novoDesenho = true;
        return;
    }
    if (f == kFerramentaPontos) {
        if (!set || !desenhos) return;
        if (set->indicePontoDefinicao < set->totalPontosDefinicao) {
            // The hit test goes to the axial overlay when there is one, while a new point is added
            // through this view's own overlay.
            CQUZDesenhos* sobreposicao = set->axial && set->axial->desenhos ? set->axial->desenhos : desenhos;
            // Zero means that no end was hit, and a new point is added. Otherwise the point
            // already there is reported, once its index is known to lie inside the list.
            if (sobreposicao->selecionarExtremidade(ponto[0], ponto[1], ponto[2], lado()) == 0) {
                desenhos->adicionarPonto(ponto[0], ponto[1], ponto[2], 6);
            } else if (volume && volume->pontos && set->pontoAtual >= 0 &&
                       set->pontoAtual < volume->pontos->lista1.size()) {
                if (IEventListener* o = ouvinte())
                    o->PontoSelecionado(volume->pontos->lista1.at(set->pontoAtual)->id, 0);
            }
            c->renderizar();
            if (volume) {
                volume->posicionarCursor3d(ponto[0], ponto[1], ponto[2]);
                volume->renderizar3d();
            }
            // The slices are brought to the pressed point, so the other views show the same place.
            set->moverCortes(ponto[0], ponto[1], ponto[2]);
            if (CCorte2d* extra = set->buscarCorte(kLadoAxial2)) extra->setPosicaoCorte(ponto[2]);
        } else if (set->ferramentaAtual() == kFerramentaAngular) {
            pressionarFerramenta(10);
        }
        return;
    }
    if ((f == kFerramentaCalibrar || f == kFerramentaAngular) && volume) {
        // The first three values are the start and the last three the end. Both begin at the
        // press, so a click without a drag leaves a line of zero length, which the release refuses
        // for calibration.
        for (int i = 0; i < 3; ++i) volume->linhaCalibracao[i] = volume->linhaCalibracao[i + 3] = ponto[i];
    }
}

// --- measurement hover panel -------------------------------------------------------------------

namespace {
/// The hover panel needs widgets; a program without them (a benchmark or
/// a console tool) has none to show.
bool temWidgets() {
    // The cast gives null both when no application object exists and when it is one without
    // widgets.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

void EventosMouse::agendarMedidaSobCursor() {
    if (!temWidgets()) return;
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    CEditorDesenhos* editor = set ? set->editorDesenhos : nullptr;
    CDesenho* medida = nullptr;
    if (c && editor) {
        // The hit test leaves its find as the current drawing: put the
        // user's selection back, so that hovering selects nothing.
        CDesenho* atual = editor->desenhoAtual;
        const int parte = editor->parteSelecionada;
        const double rotulo[2] = {editor->deslocamentoRotulo[0], editor->deslocamentoRotulo[1]};
        if (editor->selecionarDesenho(ponto[0], ponto[1], ponto[2], c->idVista, c->posicaoCorte(), c->renderer,
                                      kDesenhoMedida))
            medida = editor->desenhoAtual;
        // Put back after a miss as well as after a hit; the measurement found lives on in `medida`
        // only.
        editor->desenhoAtual = atual;
        editor->parteSelecionada = parte;
        editor->deslocamentoRotulo[0] = rotulo[0];
        editor->deslocamentoRotulo[1] = rotulo[1];
    }
    agendarEditorMedida(medida, volume, QApplication::widgetAt(QCursor::pos()), false);
}

void EventosMouse::fecharEditorMedida() {
    if (temWidgets()) agendarEditorMedida(nullptr, nullptr, nullptr, true);
}

void EventosMouse::OnMouseMove() {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    // The first motion after such a press is dropped, so a slight tremble during a click does not
    // step the slice. It is not made up for later, since each delta covers one event only.
    if (cliqueSimples && botao == 1 && m_ferramenta == kFerramentaNavegar) {
        cliqueSimples = false;
        return;
    }
    // The space bar was let go during the gesture. The base style's drag is ended only if one was
    // under way, then the mode is left and the image made unpickable again.
    if (janelaNivelEspaco && !espacoPressionado) {
        if (set && set->pressionado) vtkInteractorStyleImage::OnLeftButtonUp();
        lerJanelaNivelFiltro();
        if (c && c->imagem) c->imagem->PickableOff();
        janelaNivelEspaco = false;
        renderizarCortes();
        return;
    }
    // The test of State also catches a drag begun with Ctrl, where the chosen tool is not
    // window/level.
    if (janelaNivelEspaco || State == VTKIS_WINDOW_LEVEL) {
        vtkInteractorStyleImage::OnMouseMove();
        if (m_ferramenta == kFerramentaJanelaNivel) lerJanelaNivelFiltro();
        copiarJanelaNivel();
        return;
    }
    // A middle-button drag holding a handle moves the crop box. Without a handle it falls to the
    // next branch, where the base style pans.
    if (botao == 3 && pega && temPlano()) {
        atualizarPosicao();
        arrastarGuias();
        return;
    }
    // Returning here keeps atualizarPosicao from running during a right-button drag;
    // OnRightButtonUp needs the press position that it would overwrite.
    if (!temPlano() || botao == 2 || botao == 3) {
        fecharEditorMedida();
        vtkInteractorStyleImage::OnMouseMove();
        if (modo == 500) {
            if (c) c->renderizar();
        } else {
            renderizarCortes();
            if (IEventListener* o = ouvinte()) o->atualizaWL();
        }
        return;
    }
    atualizarPosicao();
    // The hover panel belongs to an idle pointer. A held button, or a press the set still counts
    // as active, closes it.
    if (botao == 0 && !(set && set->pressionado))
        agendarMedidaSobCursor();
    else
        fecharEditorMedida();
    if (ferramentaPincelIA(m_ferramenta)) {
        setCursor(m_ferramenta == kFerramentaPincel ? 92 : 93);
        if (set && set->pressionado) pincelar();
        return;
    }
    // Motion breaks a series of clicks, so the next press counts as the first.
    cliques = 0;
    if (elemento >= 0 && m_ferramenta == kFerramentaNavegar) {
        setCursor(89);
        if (modoElemento == 2) {
            girarElemento();
        } else if (volume) {
            // Taking off the grip offset keeps the element in the same place relative to the
            // pointer.
            const double alvo[3] = {ponto[0] - deslocamento[0], ponto[1] - deslocamento[1], ponto[2] - deslocamento[2]};
            volume->moverElemento(elemento, lado(), alvo);
        }
        return;
    }
    if (botao != 1) {
        if (botao == 0) {
            // The guides propose a cursor first, and an element under the pointer overrides it in
            // navigation.
            setCursor(cursorGuias());
            int modoPega = 0;
            if (m_ferramenta == kFerramentaNavegar && elementoSobCursor(&modoPega) >= 0) setCursor(89);
        }
        CEditorDesenhos* editor = set ? set->editorDesenhos : nullptr;
        // No button is held here: after a linked measurement is released, its label follows the
        // pointer until the next press.
        if (posicionandoRotulo && editor && editor->desenhoAtual) {
            CDesenho* d = editor->desenhoAtual;
            d->lnkX = ponto[0];
            d->lnkY = ponto[1];
            d->lnkZ = ponto[2];
            renderizarAposArraste();
        }
        vtkInteractorStyleImage::OnMouseMove();
        return;
    }
    // A held guide takes the motion; only when none does is it passed to the tool.
    if (set && set->pressionado && arrastarGuias()) return;
    arrastarFerramenta(m_ferramenta);
}

void EventosMouse::arrastarFerramenta(int f) {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    CEditorDesenhos* editor = set ? set->editorDesenhos : nullptr;
    if (f == kFerramentaNavegar && Interactor && Interactor->GetControlKey() && desenhos && !desenhos->ocultar) {
        vtkInteractorStyleImage::OnMouseMove();
        return;
    }
    // The actor moves along the two axes of the view's plane, and its coordinate along the third
    // is left as it was.
    if (auto* ator = vtkProp3D::SafeDownCast(atorArrastado)) {
        int a, b;
        eixosPlano(a, b);
        double p[3];
        ator->GetPosition(p);
        p[a] += delta[a];
        p[b] += delta[b];
        ator->SetPosition(p);
        renderizarAposArraste();
        return;
    }
    if (f == kFerramentaNavegar && arrastandoDesenho && editor && editor->desenhoAtual) {
        CDesenho* d = editor->desenhoAtual;
        // Part 3 moves just the caption. Any other grip shifts the whole drawing, along with its
        // third point for measurements and arrows.
        if (d->tipo == kDesenhoMedida && editor->parteSelecionada == 3) {
            editor->moverTextoMedida(ponto[0], ponto[1], ponto[2], c->renderer);
        } else {
            deslocarDesenho(d, delta, d->tipo == kDesenhoMedida || d->tipo == kDesenhoSeta);
        }
        if (volume) volume->alterado = true;
        c->renderizar();
        return;
    }
    if (f == kFerramentaNavegar && !linhas && !pega) {
        setCursor(1);
        // Vertical motion in the view becomes motion through the slices, with the sign set per
        // view. In the axial view a pointer motion of +3 in y gives -3. Views other than the main
        // three give 0, which moverCorte ignores.
        double d = lado() == kLadoAxial     ? -delta[1]
                   : lado() == kLadoCoronal ? -delta[2]
                   : lado() == kLadoSagital ? delta[2]
                                            : 0;
        // Limits the step of a single event, so a fast flick cannot throw the slice across the
        // volume. The excess is dropped, not carried over.
        d = std::clamp(d, -kPassoMaximoArraste, kPassoMaximoArraste);
        moverCorte(d);
        renderizarAposArraste();
        cursorNoCruzamento();
        return;
    }
    if (ferramentaDeDesenho(f) && !pega && editor && editor->desenhoAtual) {
        CDesenho* d = editor->desenhoAtual;
        // The part chosen at the press decides what follows the pointer: 1 the first end, 2 the
        // second, 3 the third point or caption, and otherwise the whole drawing.
        switch (editor->parteSelecionada) {
            case 1:
                editor->setPosicaoInicial(ponto[0], ponto[1], ponto[2], editor->tipoPorFerramenta(f), c->idVista,
                                          c->posicaoCorte());
                break;
            case 2: editor->setPosicaoFinal(ponto[0], ponto[1], ponto[2]); break;
            case 3:
                if (d->tipo == kDesenhoMedida) {
                    editor->moverTextoMedida(ponto[0], ponto[1], ponto[2], c->renderer);
                } else {
                    d->lnkX = ponto[0];
                    d->lnkY = ponto[1];
                    d->lnkZ = ponto[2];
                }
                break;
            default:
                // Dragging as a whole is limited here to measurements, arrows and whatever is held
                // with the line tool; other drawings stay where they are.
                if (d->tipo == kDesenhoMedida || d->tipo == kDesenhoSeta || f == kFerramentaLinha)
                    deslocarDesenho(d, delta, true);
        }
        if (volume) volume->alterado = true;
        c->renderizar();
        return;
    }
    if (f == kFerramentaPontos && !pega) {
        if (!desenhos || !set || !volume || !volume->pontos) return;
        // The current point index comes from the set and may be negative or past the end of this
        // list.
        if (set->pontoAtual < 0 || set->pontoAtual >= volume->pontos->lista1.size()) return;
        volume->alterado = true;
        desenhos->definirPontoAtual(ponto[0], ponto[1], ponto[2]);
        desenhos->definirExtremidade(ponto[0], ponto[1], ponto[2], f);
        volume->posicionarCursor3d(ponto[0], ponto[1], ponto[2]);
        volume->renderizar3d();
        set->moverCortes(ponto[0], ponto[1], ponto[2]);
        set->renderizarCortes();
        if (CCorte2d* extra = set->buscarCorte(kLadoAxial2)) extra->setPosicaoCorte(ponto[2]);
        return;
    }
    if ((f == kFerramentaCalibrar || f == kFerramentaAngular) && !pega && volume) {
        // Only the end of the line follows the pointer; the start stays where the press put it.
        for (int i = 0; i < 3; ++i) volume->linhaCalibracao[i + 3] = ponto[i];
        c->renderizar();
        return;
    }
    vtkInteractorStyleImage::OnMouseMove();
    if (IEventListener* o = ouvinte()) o->atualizaWL();
}

void EventosMouse::OnLeftButtonDoubleClick() {
    // Qt delivers the second press of a double click only as the double
    // click, which VTK's style ignores: taken as a second press within the
    // interval, it is the double click the user made.
    relogio = CCorte2d::agoraMs();
    cliques = std::max(cliques, 1);
    OnLeftButtonDown();
}

void EventosMouse::OnLeftButtonUp() {
    botao = 0;
    cliqueSimples = false;
    CCorte2d* c = corte();
    if (modo == 500) {
        janelaNivelEspaco = false;
        if (c && c->imagem) c->imagem->PickableOff();
        return;
    }
    if (!temPlano()) {
        novoDesenho = false;
        vtkInteractorStyleImage::OnLeftButtonUp();
        return;
    }
    CCortesMPR* set = conjunto();
    if (janelaNivelEspaco) {
        vtkInteractorStyleImage::OnLeftButtonUp();
        if (set) set->pressionado = 0;
        lerJanelaNivelFiltro();
        // With the bar still held the mode stays on, and the next press adjusts window/level
        // again.
        if (!espacoPressionado) {
            if (c->imagem) c->imagem->PickableOff();
            janelaNivelEspaco = false;
        }
        renderizarCortes();
        return;
    }
    // Has to be asked before the fields below are cleared: adiarRender3d looks at the held
    // drawing, element and actor, and would give another answer afterwards.
    const bool adiado = set && set->pressionado && adiarRender3d();
    arrastandoDesenho = false;
    atorArrastado = nullptr;
    elemento = -1;
    modoElemento = 0;
    std::fill(deslocamento, deslocamento + 3, 0.0);
    if (set) set->pressionado = 0;
    setCursor(0);
    if (ferramentaPincelIA(m_ferramenta)) {
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        // The stroke is closed first, then the pending mask notice is delivered and the mesh
        // update requested, so the views are redrawn after the engine has been told that the
        // stroke is over.
        motor.EndBrushStroke();
        motor.FlushMaskModifiedCallback();
        motor.RequestMeshUpdate();
        renderizarCortes();
        if (volume) volume->renderizar3d();
        setCursor(m_ferramenta == kFerramentaPincel ? 92 : 93);
        return;
    }
    // The guides are let go before the tool finishes, mirroring the press, where they also come
    // first.
    soltarGuias();
    soltarFerramenta(m_ferramenta);
    if (m_ferramenta == kFerramentaNavegar) {
        renderizarCortes();
        // This is the 3D render that renderizarAposArraste left out during the drag.
        if (adiado && volume) volume->renderizar3d();
    }
    const PerfilDisplay* perfil = volume ? volume->perfilDisplay : nullptr;
    if (perfil && perfil->mprPequena) renderizarCortes();
    novoDesenho = false;
    // Read before the base release, which ends the drag and resets State. It covers a Ctrl drag
    // made with another tool.
    const bool janelaNivel = State == VTKIS_WINDOW_LEVEL;
    vtkInteractorStyleImage::OnLeftButtonUp();
    if (m_ferramenta == kFerramentaJanelaNivel || janelaNivel) {
        renderizarCortes();
        lerJanelaNivelFiltro();
    }
    // The cursor was reset above; this restores the element cursor at once when the pointer rests
    // on one, without waiting for a motion.
    if (m_ferramenta == kFerramentaNavegar) {
        atualizarPosicao();
        int modoPega = 0;
        if (elementoSobCursor(&modoPega) >= 0) setCursor(89);
    }
}

void EventosMouse::soltarFerramenta(int f) {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    CEditorDesenhos* editor = set ? set->editorDesenhos : nullptr;
    if (ferramentaDeDesenho(f)) {
        atualizarPosicao();
        CDesenho* d = editor ? editor->desenhoAtual : nullptr;
        // A click without a drag gives a measurement of nothing (0.00 mm,
        // or an angle without arms that reads 0 now and 180 once reopened):
        // the press is taken back.
        if (d && novoDesenho && f == kFerramentaMedir && cliqueSemArraste(c->renderer, *d) &&
            editor->descartarDesenhoNovo()) {
            novoDesenho = false;
            c->renderizar();
            return;
        }
        // The pending text goes to a drawing gripped by one of its parts. Dragging the whole
        // drawing or holding Ctrl leaves the text alone, and so does releasing an arrow that
        // already existed.
        if (d && editor->parteSelecionada != 0 && !(Interactor && Interactor->GetControlKey()) &&
            (f != kFerramentaSeta || novoDesenho))
            d->texto = editor->textoPendente;
        // All three coordinates at zero stand for a label not yet placed. A linked measurement
        // then enters label placement, which OnMouseMove continues and the next press ends.
        if (d && f == kFerramentaMedir && d->lincar && d->lnkX == 0 && d->lnkY == 0 && d->lnkZ == 0)
            posicionandoRotulo = true;
        if (d && novoDesenho) {
            d->Fase = editor->idFaseAtual();
            if (volume) volume->abrirFaseContexto(d);
        }
        c->renderizar();
        return;
    }
    if (f == kFerramentaPontos) {
        IEventListener* o = ouvinte();
        if (volume && volume->relatorioAtual && o && o->getOption(1)) {
            volume->aplicarRelatorio(volume->relatorioAtual, false);
            if (volume->volume3d) volume->volume3d->ajustarZoom();
            volume->renderizar3d();
        }
        renderizarCortes();
        return;
    }
    if ((f == kFerramentaCalibrar || f == kFerramentaAngular) && volume) {
        const double* l = volume->linhaCalibracao;
        IEventListener* o = ouvinte();
        if (f == kFerramentaCalibrar) {
            // The line's true length in this view's plane; a zero length
            // cannot calibrate (it would divide by zero).
            const double comprimento = distanciaNoPlano(lado(), l, l + 3);
            if (comprimento <= 1e-9) {
                if (o)
                    o->showMessage(textoIdioma(QStringLiteral("A linha de calibração tem comprimento zero."),
                                               QStringLiteral("The calibration line has zero length.")),
                                   QString(), QString());
                return;
            }
            if (o) o->solicitaCalibragem(comprimento);
        } else {
            int a, b;
            eixosPlano(a, b);
            // The angle is taken from the same two axes the view shows, from the start of the line
            // to its end.
            if (o) o->solicitaCalibragem(anguloLinhaGrausQuadrante(l[a], l[b], l[a + 3], l[b + 3]));
        }
    }
}

void EventosMouse::pincelar() {
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    // Applies one dab at `ponto`, so atualizarPosicao must run before it. It is called once at the
    // press and once per motion; the chosen tool decides between painting and erasing.
    motor.ApplyBrush(ponto, motor.GetBrushRadius(), 5,
                     m_ferramenta == kFerramentaBorracha ? BrushMode::Erase : BrushMode::Paint);
}

// --- middle and right buttons ----------------------------------------------------------------

void EventosMouse::OnMiddleButtonDown() {
    fecharEditorMedida();
    botao = 3;
    CCorte2d* c = corte();
    if (temPlano()) {
        atualizarPosicao();
        if (CCortesMPR* set = conjunto()) set->corteClicado = c;
        SetDefaultRenderer(c->renderer);
        // A crop box grab moves the box instead of panning.
        if (pegarRecorteMeio()) return;
    }
    vtkInteractorStyleImage::OnMiddleButtonDown();
}

void EventosMouse::OnMiddleButtonUp() {
    botao = 0;
    if (CCortesMPR* set = conjunto()) set->pressionado = 0;
    // A held handle means that the press never reached the base style, so its release is not
    // passed on either.
    if (pega) {
        soltarGuias();
        pega = 0;
        renderizarCortes();
        return;
    }
    vtkInteractorStyleImage::OnMiddleButtonUp();
    renderizarCortes();
}

void EventosMouse::OnRightButtonDown() {
    fecharEditorMedida();
    botao = 2;
    if (Interactor) {
        const int* p = Interactor->GetEventPosition();
        // The press position is kept here until the release compares against it.
        posAnterior[0] = p[0];
        posAnterior[1] = p[1];
    }
    CCorte2d* c = corte();
    if (CCortesMPR* set = conjunto()) set->corteClicado = c;
    if (c && c->renderer) SetDefaultRenderer(c->renderer);
    vtkInteractorStyleImage::OnRightButtonDown();
}

void EventosMouse::OnRightButtonUp() {
    botao = 0;
    int agora[2] = {posAnterior[0], posAnterior[1]};
    if (Interactor) {
        agora[0] = Interactor->GetEventPosition()[0];
        agora[1] = Interactor->GetEventPosition()[1];
    }
    // The comparison is exact: a release even one pixel away counts as a drag and opens no menu.
    // Without an interactor the press position is reused, which counts as no motion.
    const bool semArraste = agora[0] == posAnterior[0] && agora[1] == posAnterior[1];
    posAtual[0] = agora[0];
    posAtual[1] = agora[1];
    if (semArraste) {
        atualizarPosicao();
        CCorte2d* c = corte();
        CCortesMPR* set = conjunto();
        if (modo >= 0 && modo <= 3 && c && set) {
            // Whatever lies under the pointer is selected before the menu is requested, so the
            // menu opens on the current selection.
            if (set->editorDesenhos)
                set->editorDesenhos->selecionarDesenho(ponto[0], ponto[1], ponto[2], c->idVista, c->posicaoCorte(),
                                                       nullptr, -1);
            if (desenhos && volume && volume->pontos && !volume->pontos->lista1.isEmpty())
                desenhos->selecionarExtremidade(ponto[0], ponto[1], ponto[2], 3);
        }
        if (IEventListener* o = ouvinte()) o->contextMenuVTK(lado());
        vtkInteractorStyleImage::OnRightButtonUp();
    } else {
        vtkInteractorStyleImage::OnRightButtonUp();
        renderizarCortes();
    }
    const PerfilDisplay* perfil = volume ? volume->perfilDisplay : nullptr;
    if (perfil && perfil->mprPequena) renderizarCortes();
}

// --- wheel -------------------------------------------------------------------------------------

void EventosMouse::OnMouseWheelBackward() {
    // Refreshing first gives `passo` the Shift and Ctrl factors held at this moment. Backward
    // steps along the plane's normal and forward against it; moverCorte reverses both in a
    // mirrored view.
    atualizarPosicao();
    moverCorte(passo);
    renderizarAposRoda();
    cursorNoCruzamento();
}

void EventosMouse::OnMouseWheelForward() {
    atualizarPosicao();
    moverCorte(-passo);
    renderizarAposRoda();
    cursorNoCruzamento();
}

// --- scene elements and the cut list --------------------------------------------------------

int EventosMouse::elementoSobCursor(int* modoPega) const {
    *modoPega = 0;
    CCorte2d* c = corte();
    const int l = lado();
    // Picking elements works in the main slice views only; elsewhere the answer is -1 with mode 0.
    if (!volume || !volume->elementos || !c || !c->renderer || !ladoCortePrincipal(l)) return -1;
    // A direct hit comes before lines and boxes, and moves the element.
    const int pego = volume->elementoNaPosicao(ponto, c);
    if (pego >= 0) {
        *modoPega = 1;
        return pego;
    }
    const CListaElementos& lista = *volume->elementos;
    const double x = posAtual[0], y = posAtual[1];
    // The nearest line within reach turns (a later element wins a tie);
    // else the nearest widened box moves (the earlier wins a tie).
    int linha = -1, caixa = -1;
    // Starting from the tolerance makes it the reach as well: a line exactly 8 pixels away is
    // accepted, one at 8.1 is not.
    double melhorLinha = kToleranciaLinhaElemento, melhorCaixa = 1e300;
    for (int i = 0; i < lista.elementos.size(); ++i) {
        const CAtor* a = lista.elemento(i);
        vtkProp3D* prop = CVolumeCTR::atorCaixaNaVista(a, l);
        if (!prop || !lista.visivel(i)) continue;
        double p0[3], p1[3];
        if (CVolumeCTR::pontasLinhaCaixa(a, l, p0, p1)) {
            double d0[2], d1[2];
            if (paraTela(p0, d0) && paraTela(p1, d1)) {
                const double d = distanciaSegmento(x, y, d0, d1);
                if (d <= melhorLinha) {
                    melhorLinha = d;
                    linha = i;
                }
            }
        }
        const double* b = prop->GetBounds();
        if (!b) continue;
        double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
        for (int k = 0; k < 8; ++k) {
            // The three bits of k choose the lower or upper bound on x, y and z. For k = 5 the
            // corner is (b[1], b[2], b[5]). All eight are needed, because in a tilted view any of
            // them can be the outermost on screen.
            const double w[3] = {b[k & 1], b[2 + ((k >> 1) & 1)], b[4 + ((k >> 2) & 1)]};
            double d[2];
            if (!paraTela(w, d)) continue;
            xMin = std::min(xMin, d[0]);
            xMax = std::max(xMax, d[0]);
            yMin = std::min(yMin, d[1]);
            yMax = std::max(yMax, d[1]);
        }
        const double m = kMargemCaixaElemento;
        // If no corner could be projected, the minimum is still above the maximum and the element
        // is rejected here.
        if (x < xMin - m || x > xMax + m || y < yMin - m || y > yMax + m) continue;
        double w[3], d[2];
        CVolumeCTR::posicaoProp(prop, w);
        if (!paraTela(w, d)) continue;
        // Among boxes that overlap, the distance to the element's position decides, not the
        // distance to its edge.
        const double distancia = std::hypot(x - d[0], y - d[1]);
        if (distancia < melhorCaixa) {
            melhorCaixa = distancia;
            caixa = i;
        }
    }
    // A line within reach wins over a box, even when the pointer is nearer to that box's centre.
    if (linha >= 0) {
        *modoPega = 2;
        return linha;
    }
    if (caixa >= 0) *modoPega = 1;
    return caixa;
}

void EventosMouse::girarElemento() {
    if (!volume || !volume->elementos) return;
    vtkProp3D* prop = CVolumeCTR::atorCaixaNaVista(volume->elementos->elemento(elemento), lado());
    if (!prop) return;
    double w[3], centro[2];
    CVolumeCTR::posicaoProp(prop, w);
    if (!paraTela(w, centro)) return;
    const double ax = posAnterior[0] - centro[0], ay = posAnterior[1] - centro[1];
    const double bx = posAtual[0] - centro[0], by = posAtual[1] - centro[1];
    // So close to the centre, one pixel of motion would swing the angle widely.
    if (std::hypot(ax, ay) <= kRaioMortoGiro || std::hypot(bx, by) <= kRaioMortoGiro) return;
    // The difference can jump at the half turn. From 170 to -170 degrees it is -340, which the
    // loops below bring back to a turn of 20.
    double graus = (std::atan2(by, bx) - std::atan2(ay, ax)) * 57.29577951308232;
    while (graus > 180) graus -= 360;
    while (graus < -180) graus += 360;
    if (std::fabs(graus) < 0.01) return;
    volume->girarElementoNaVista(elemento, corte(), graus);
}

void EventosMouse::pressionarMarcaCorte() {
    CCortesMPR* set = conjunto();
    CListaCortes* lista = set ? set->posicaoAngulacaoAtual() : nullptr;
    if (!lista) return;
    for (const RegistroPonto* r : lista->pontos.lista1) {
        // The mark is picked by a square of 6 mm to each side in x and y, with z ignored. The
        // first mark in the list that fits ends the search, even if its name turns out to be no
        // number.
        if (!r || std::fabs(ponto[0] - r->x) > kToleranciaMarcaCorte ||
            std::fabs(ponto[1] - r->y) > kToleranciaMarcaCorte)
            continue;
        // The mark's name is its cut position; a name that is no number
        // names no cut.
        bool numero = false;
        const double posicao = r->textoNome().trimmed().toDouble(&numero);
        if (numero) lista->adicionarPosicao(posicao);
        // The redraw goes to the view of the cuts when it exists, otherwise to the view that was
        // clicked.
        CCorte2d* vista = set->buscarCorte(kLadoCortes);
        if (!vista) vista = corte();
        if (vista) vista->renderizar();
        return;
    }
}

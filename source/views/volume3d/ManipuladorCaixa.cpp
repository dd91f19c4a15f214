// The handles of a box element in the 3D pane: three rings (one per axis of
// the element) and an arrow along its longest side, built in the element's
// own frame and carried by its transform; and the screen geometry the camera
// style picks elements and rings with and turns a ring drag into an angle.

#include "views/volume3d/CVolume3d.h"

#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkArrowSource.h>
#include <vtkAssembly.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkInteractorObserver.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRegularPolygonSource.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTubeFilter.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One RGB row per axis of the element, in x, y, z order; the arrow takes the row of the axis it
// lies on.
constexpr double kCores[3][3] = {{0.88, 0.2, 0.2}, {0.15, 0.78, 0.22}, {0.12, 0.33, 0.9}};
// Different factors keep the three rings from sharing a radius: a base of 10 gives 7.4, 9.2 and
// 11.
constexpr double kFatorAnel[3] = {0.74, 0.92, 1.1};
// 72 samples put one every 5 degrees; a click is measured against these points, not against the
// arcs between them.
constexpr int kAmostrasAnel = 72;
// Display pixels added to each side of an element's screen rectangle when the exact pick finds
// nothing.
constexpr double kMargemCaixa = 18;
constexpr double kMargemFixo = 14;

bool ehCaixa(const CAtor* a) {
    return a && a->tipo == kTipoAtorCaixa;
}

double maiorLado(const CAtor* a) {
    return std::max({a->limites[1] - a->limites[0], a->limites[3] - a->limites[2], a->limites[5] - a->limites[4]});
}

/// The common base of the rings' radii and the arrow's length.
double baseManipulador(const CAtor* a) {
    // The floor keeps the handles of a small box large enough to grab: it takes over when the
    // longest side is below about 1.89.
    return std::max(0.82 * maiorLado(a), 1.55);
}

// The depth is dropped. VTK display coordinates have y growing upwards, so the x and y compared
// with these must follow the same convention.
void paraTela(vtkRenderer* r, const double w[3], double d[2]) {
    double t[3];
    vtkInteractorObserver::ComputeWorldToDisplay(r, w[0], w[1], w[2], t);
    d[0] = t[0];
    d[1] = t[1];
}

double norma(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// c = a x b, written component by component, so c must not be the same array as a or b.
void vetorial(const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

/// The unit display direction from `de` to `ate`; false when they meet.
bool direcaoTela(const double de[2], const double ate[2], double s[2]) {
    const double dx = ate[0] - de[0], dy = ate[1] - de[1];
    const double n = std::hypot(dx, dy);
    if (n < 1e-6) return false;
    s[0] = dx / n;
    s[1] = dy / n;
    return true;
}

// Full ambient and no diffuse light give the handles the same colour from every side. The actor
// starts unpickable; whoever needs it picked turns that on. The pipeline connection keeps the
// source filters alive after their local pointers are gone.
vtkSmartPointer<vtkActor> atorChapado(vtkAlgorithmOutput* saida, const double cor[3], double opacidade) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(saida);
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(cor[0], cor[1], cor[2]);
    ator->GetProperty()->SetAmbient(1);
    ator->GetProperty()->SetDiffuse(0);
    ator->GetProperty()->SetOpacity(opacidade);
    ator->PickableOff();
    return ator;
}

}  // namespace

vtkSmartPointer<vtkActor> CVolume3d::criarAnel(double raio, double raioTubo, const double normal[3],
                                               const double cor[3]) {
    auto poligono = vtkSmartPointer<vtkRegularPolygonSource>::New();
    poligono->SetNumberOfSides(96);
    poligono->SetRadius(raio);
    poligono->SetCenter(0, 0, 0);
    poligono->SetNormal(normal[0], normal[1], normal[2]);
    // Just the outline goes to the tube filter; with the polygon on, the ring would also carry a
    // filled disc.
    poligono->GeneratePolylineOn();
    poligono->GeneratePolygonOff();
    auto tubo = vtkSmartPointer<vtkTubeFilter>::New();
    tubo->SetInputConnection(poligono->GetOutputPort());
    tubo->SetRadius(raioTubo);
    tubo->SetNumberOfSides(20);
    return atorChapado(tubo->GetOutputPort(), cor, 0.82);
}

vtkSmartPointer<vtkActor> CVolume3d::criarSeta(double comprimento, double espessura, int eixo, const double cor[3]) {
    auto fonte = vtkSmartPointer<vtkArrowSource>::New();
    // Proportions of an arrow of unit length, scaled below: with comprimento 10 and espessura 2
    // the tip is 2.8 long with radius 0.24, and the shaft has radius 0.09.
    fonte->SetTipLength(0.28);
    fonte->SetTipRadius(0.12);
    fonte->SetTipResolution(24);
    fonte->SetShaftRadius(0.045);
    fonte->SetShaftResolution(20);
    // VTK's arrow lies along +x with length 1: scaled in its own frame,
    // then turned onto its axis.
    auto t = vtkSmartPointer<vtkTransform>::New();
    // With PostMultiply the steps apply in the order written. The scale has to act while the arrow
    // still lies on x; after the turn it would stretch the thickness instead of the length.
    t->PostMultiply();
    t->Scale(comprimento, espessura, espessura);
    if (eixo == 1) t->RotateZ(90);
    // A turn of -90 about y takes +x to +z; +90 would point the arrow to -z.
    if (eixo == 2) t->RotateY(-90);
    auto filtro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    filtro->SetInputConnection(fonte->GetOutputPort());
    filtro->SetTransform(t);
    return atorChapado(filtro->GetOutputPort(), cor, 0.9);
}

// Both the ring's geometry and its screen hit test take the radius from here, so that what is
// drawn and what is picked agree. A null element or an index outside 0 to 2 gives 0.
double CVolume3d::raioAnel(CAtor* elemento, int i) const {
    if (!elemento || i < 0 || i > 2) return 0;
    return baseManipulador(elemento) * kFatorAnel[i];
}

double CVolume3d::raioTuboAnel(CAtor* elemento) const {
    return elemento ? std::max(0.024 * maiorLado(elemento), 0.16) : 0;
}

void CVolume3d::criarManipulador(CAtor* elemento) {
    // Comes before the checks, so a call with an element that is not a box still clears the
    // previous handles.
    removerManipulador();
    if (!ehCaixa(elemento) || !renderizador) return;
    const double* b = elemento->limites;
    const double ex = b[1] - b[0], ey = b[3] - b[2], ez = b[5] - b[4];
    // Ties go to the lower axis: sides 10, 10, 4 give 0, and 4, 10, 10 give 1.
    const int longo = (ex >= ey && ex >= ez) ? 0 : (ex <= ey && ey >= ez) ? 1 : 2;
    const double t = raioTuboAnel(elemento);
    manipulador = vtkSmartPointer<vtkAssembly>::New();
    for (int i = 0; i < 3; ++i) {
        double normal[3] = {0, 0, 0};
        normal[i] = 1;
        aneis[i] = criarAnel(raioAnel(elemento, i), t, normal, kCores[i]);
        // criarAnel returns an unpickable actor; without this the cell picker in pegarAnel would
        // pass through the rings.
        aneis[i]->PickableOn();
        manipulador->AddPart(aneis[i]);
    }
    const double base = baseManipulador(elemento);
    // Longer than the outermost ring's radius, so the tip shows beyond it: a longest side of 10
    // has base 8.2, an outer ring of 9.02 and an arrow of about 9.68.
    seta = criarSeta(1.18 * base, std::max(0.22 * maiorLado(elemento), 0.55), longo, kCores[longo]);
    seta->PickableOff();
    manipulador->AddPart(seta);
    renderizador->AddViewProp(manipulador);
    elementoManipulado = elemento;
}

// Brings the handles to the element's current transform, building them when there are none or they
// belong to another element. An element that is not a box leaves the existing handles as they are.
void CVolume3d::atualizarManipulador(CAtor* elemento) {
    if (!ehCaixa(elemento)) return;
    if (!renderizador) {
        removerManipulador();
        return;
    }
    if (!manipulador || elementoManipulado != elemento) criarManipulador(elemento);
    if (!manipulador) return;
    // The assembly keeps a reference to this transform, so later changes to the same object move
    // the handles without a rebuild.
    if (elemento->transformacao) manipulador->SetUserTransform(elemento->transformacao);
    // Needed for handles that are reused, since desligarWidget hides them without removing them.
    manipulador->VisibilityOn();
}

// Everything is switched off first, so showing an element that is not a box ends with no handles
// visible. Nothing is rendered here; that is left to the caller.
void CVolume3d::mostrarManipulador(CAtor* elemento) {
    desligarWidget();
    if (!ehCaixa(elemento) || !janela || !renderizador) return;
    atualizarManipulador(elemento);
}

// The renderer holds its own reference to the assembly, so it has to be taken out of the scene
// before the pointer is dropped, or it would go on being drawn.
void CVolume3d::removerManipulador() {
    if (manipulador && renderizador) renderizador->RemoveViewProp(manipulador);
    manipulador = nullptr;
    seta = nullptr;
    for (auto& a : aneis) a = nullptr;
    elementoManipulado = nullptr;
}

void CVolume3d::desligarWidget() {
    if (widgetManipulacao) widgetManipulacao->Off();
    if (manipulador) manipulador->VisibilityOff();
}

// The origin of the element's own frame carried to the world; without an element or a transform
// the result is the world origin.
void CVolume3d::centroElemento(CAtor* elemento, double centro[3]) const {
    centro[0] = centro[1] = centro[2] = 0;
    if (!elemento || !elemento->transformacao) return;
    const double o[3] = {0, 0, 0};
    elemento->transformacao->TransformPoint(o, centro);
}

// Projects the corners of the actor's world bounds and takes their extent as r = {min x, max x,
// min y, max y}. The bounds follow the world axes, so for a turned element the rectangle is wider
// than its outline.
bool CVolume3d::retanguloTelaElemento(CAtor* elemento, double r[4]) const {
    if (!elemento || !elemento->ator || !renderizador) return false;
    double b[6];
    elemento->ator->GetBounds(b);
    // Rejects bounds with no extent on any axis, VTK's uninitialised ones (1, -1) included; a flat
    // element still passes.
    if (b[1] <= b[0] && b[3] <= b[2] && b[5] <= b[4]) return false;
    r[0] = r[2] = std::numeric_limits<double>::max();
    r[1] = r[3] = std::numeric_limits<double>::lowest();
    for (int k = 0; k < 8; ++k) {
        // The three bits of k choose min or max on x, y and z: k = 5 takes b[1], b[2] and b[5].
        const double w[3] = {b[k & 1], b[2 + ((k >> 1) & 1)], b[4 + ((k >> 2) & 1)]};
        double d[2];
        paraTela(renderizador, w, d);
        r[0] = std::min(r[0], d[0]);
        r[1] = std::max(r[1], d[0]);
        r[2] = std::min(r[2], d[1]);
        r[3] = std::max(r[3], d[1]);
    }
    return r[1] >= r[0] && r[3] >= r[2];
}

// Gives the ring's centre c, unit world vectors u and v spanning its plane, and their display
// counterparts tc, su and sv. With v = axis x u, angles from u towards v turn counterclockwise
// about the axis. u depends on the camera, so angles compare only under the same view. On false
// the outputs may be partly written.
bool CVolume3d::eixosTelaAnel(CAtor* elemento, int i, double c[3], double u[3], double v[3], double tc[2], double su[2],
                              double sv[2]) const {
    if (!elemento || !elemento->transformacao || i < 0 || i > 2 || !renderizador) return false;
    double unidade[3] = {0, 0, 0};
    unidade[i] = 1;
    double a[3];
    // TransformVector leaves out the translation; the division by the norm then removes any scale.
    elemento->transformacao->TransformVector(unidade, a);
    const double na = norma(a);
    if (na < 1e-6) return false;
    for (double& x : a) x /= na;
    // The ring's plane: the first of these crossed with the axis that is
    // not parallel to it.
    vtkCamera* camera = renderizador->GetActiveCamera();
    double candidatos[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    camera->GetViewUp(candidatos[0]);
    camera->GetDirectionOfProjection(candidatos[1]);
    double nu = 0;
    for (const auto& cand : candidatos) {
        vetorial(a, cand, u);
        nu = norma(u);
        if (nu >= 1e-6) break;
    }
    if (nu < 1e-6) return false;
    for (int k = 0; k < 3; ++k) u[k] /= nu;
    vetorial(a, u, v);
    const double nv = norma(v);
    if (nv < 1e-6) return false;
    for (int k = 0; k < 3; ++k) v[k] /= nv;
    centroElemento(elemento, c);
    const double cu[3] = {c[0] + u[0], c[1] + u[1], c[2] + u[2]};
    const double cv[3] = {c[0] + v[0], c[1] + v[1], c[2] + v[2]};
    double du[2], dv[2];
    paraTela(renderizador, c, tc);
    paraTela(renderizador, cu, du);
    paraTela(renderizador, cv, dv);
    // Fails when u or v projects onto the centre itself, as a vector pointing straight along the
    // line of sight does.
    return direcaoTela(tc, du, su) && direcaoTela(tc, dv, sv);
}

// The smallest pixel distance from (x, y) to the ring's sampled points. Without screen axes it is
// the largest double, which no tolerance admits.
double CVolume3d::distanciaTelaAnel(CAtor* elemento, int i, int x, int y) const {
    double c[3], u[3], v[3], tc[2], su[2], sv[2];
    if (!eixosTelaAnel(elemento, i, c, u, v, tc, su, sv)) return std::numeric_limits<double>::max();
    const double r = raioAnel(elemento, i);
    double melhor = std::numeric_limits<double>::max();
    for (int k = 0; k < kAmostrasAnel; ++k) {
        const double th = k * 2 * M_PI / kAmostrasAnel;
        const double cs = std::cos(th), sn = std::sin(th);
        // The sample at angle th: k = 0 lies at c + r u, and k = 18, a quarter turn, at c + r v.
        const double w[3] = {c[0] + r * (cs * u[0] + sn * v[0]), c[1] + r * (cs * u[1] + sn * v[1]),
                             c[2] + r * (cs * u[2] + sn * v[2])};
        double d[2];
        paraTela(renderizador, w, d);
        melhor = std::min(melhor, std::hypot(d[0] - x, d[1] - y));
    }
    return melhor;
}

// Measures the tube's radius in pixels along u and v, so the grab zone follows the zoom within
// limits: 3 px gives 4.8, 1 px is raised to 4, and 10 px is cut to 7.
double CVolume3d::toleranciaAnel(CAtor* elemento, int i) const {
    double c[3], u[3], v[3], tc[2], su[2], sv[2];
    if (!renderizador || !eixosTelaAnel(elemento, i, c, u, v, tc, su, sv)) return 5;
    const double t = raioTuboAnel(elemento);
    const double pu[3] = {c[0] + t * u[0], c[1] + t * u[1], c[2] + t * u[2]};
    const double pv[3] = {c[0] + t * v[0], c[1] + t * v[1], c[2] + t * v[2]};
    double du[2], dv[2];
    paraTela(renderizador, pu, du);
    paraTela(renderizador, pv, dv);
    const double f = std::hypot(du[0] - tc[0], du[1] - tc[1]);
    const double g = std::hypot(dv[0] - tc[0], dv[1] - tc[1]);
    return std::clamp(std::max(f, g) * 1.1 + 1.5, 4.0, 7.0);
}

// The pointer's angle around the ring in degrees, from -180 to 180. With su = (1, 0) and sv = (0,
// 1), an offset of (10, 10) gives 45. A drag is the difference of two results and has to allow for
// the jump at 180. Invalid input, or a pointer on the centre, gives 0.
double CVolume3d::anguloArrasteAnel(int elemento, int i, int x, int y) const {
    CAtor* a = volumeCTR && volumeCTR->elementos ? volumeCTR->elementos->elemento(elemento) : nullptr;
    if (i < 0 || i > 2 || !ehCaixa(a) || !renderizador) return 0;
    double c[3], u[3], v[3], tc[2], su[2], sv[2];
    if (!eixosTelaAnel(a, i, c, u, v, tc, su, sv)) return 0;
    const double dx = x - tc[0], dy = y - tc[1];
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) return 0;
    return std::atan2(dx * sv[0] + dy * sv[1], dx * su[0] + dy * su[1]) * 57.29577951308232;
}

int CVolume3d::indiceAnel(vtkObjectBase* prop) const {
    if (!prop) return -1;
    for (int i = 0; i < 3; ++i)
        if (aneis[i] && aneis[i].GetPointer() == prop) return i;
    return -1;
}

// Tries the exact pick first and then the nearest ring on screen, for the selected box only; -1
// when no ring is close enough.
int CVolume3d::pegarAnel(int x, int y) const {
    CAtor* a =
        volumeCTR && volumeCTR->elementos ? volumeCTR->elementos->elemento(volumeCTR->elementoSelecionado) : nullptr;
    if (!ehCaixa(a) || !renderizador) return -1;
    auto picker = vtkSmartPointer<vtkCellPicker>::New();
    // A fraction of the window's diagonal: about 5.7 pixels in a window of 1000 x 1000.
    picker->SetTolerance(0.004);
    if (picker->Pick(x, y, 0, renderizador)) {
        // A ring is a part of the handles' assembly: the path's leaf is it.
        vtkObjectBase* escolhido = picker->GetActor();
        if (!escolhido && picker->GetPath()) escolhido = picker->GetPath()->GetLastNode()->GetViewProp();
        if (!escolhido) escolhido = picker->GetViewProp();
        const int i = indiceAnel(escolhido);
        // A hit counts only when the screen distance confirms it; otherwise all three rings are
        // compared below.
        if (i >= 0 && distanciaTelaAnel(a, i, x, y) <= toleranciaAnel(a, i)) return i;
    }
    int melhor = -1;
    double menor = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        const double d = distanciaTelaAnel(a, i, x, y);
        if (d <= toleranciaAnel(a, i) && d < menor) {
            menor = d;
            melhor = i;
        }
    }
    return melhor;
}

namespace {

/// The visible element of kind `tipo` picked at (x, y) by its actor, else
/// the one whose display rectangle widened by `margem` holds (x, y): the
/// nearest centre, or the first in list order when `maisPerto` is false.
int pegarPorTipo(const CVolume3d& v, int tipo, double margem, bool maisPerto, int x, int y) {
    if (!v.volumeCTR || !v.volumeCTR->elementos || !v.renderizador) return -1;
    CListaElementos* lista = v.volumeCTR->elementos;
    const int n = static_cast<int>(lista->elementos.size());
    auto picker = vtkSmartPointer<vtkCellPicker>::New();
    picker->SetTolerance(0.015);
    // A hit on an actor of another kind, or on a hidden element, does not end the search: it goes
    // on to the rectangles.
    if (picker->Pick(x, y, 0, v.renderizador) && picker->GetActor()) {
        for (int i = 0; i < n; ++i) {
            CAtor* a = lista->elemento(i);
            if (a && a->tipo == tipo && lista->visivel(i) && a->ator == picker->GetActor()) return i;
        }
    }
    int melhor = -1;
    double menor = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
        CAtor* a = lista->elemento(i);
        if (!a || a->tipo != tipo || !lista->visivel(i)) continue;
        double r[4];
        if (!v.retanguloTelaElemento(a, r)) continue;
        if (x < r[0] - margem || x > r[1] + margem || y < r[2] - margem || y > r[3] + margem) continue;
        if (!maisPerto) return i;
        double c[3], d[2];
        v.centroElemento(a, c);
        paraTela(v.renderizador, c, d);
        const double dist = std::hypot(d[0] - x, d[1] - y);
        if (dist < menor) {
            menor = dist;
            melhor = i;
        }
    }
    return melhor;
}

}  // namespace

int CVolume3d::pegarElementoCaixa(int x, int y) const {
    return pegarPorTipo(*this, kTipoAtorCaixa, kMargemCaixa, true, x, y);
}

int CVolume3d::pegarElementoFixo(int x, int y) const {
    return pegarPorTipo(*this, kTipoAtorObjeto, kMargemFixo, false, x, y);
}

// The widget is activated before the listener hears of the selection.
void CVolume3d::selecionarElementoCaixa(int i) {
    if (!volumeCTR) return;
    volumeCTR->ativarWidgetElemento(i, false);
    if (IEventListener* o = volumeCTR->listener) {
        // Announcing no element first makes a repeated selection of the same index still reach the
        // listener as a change.
        o->objetoSelecionado(kSelecaoElemento, kSelecaoNenhumElemento);
        o->objetoSelecionado(kSelecaoElemento, i);
    }
}

// The measurement style's grabs of the other views' slice lines, of the
// crossing point and of the crop box: what a press grabs (`linhas`,
// `pega`), what the drag does with it, the hover cursors and the release
// report.
#include "drawings/EventosMouse.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "drawings/CQUZDesenhos.h"
#include "portas/IEventListener.h"
#include "stores/CCrop.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageResliceMapper.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

// Used both ways by girarObliquo: multiplied to get the swept angle in degrees, divided to get
// back to radians for the sine and cosine.
constexpr double kGrausPorRadiano = 57.29577951308232;
/// World tolerance of the axis-aligned crop handles and the crossing, mm.
constexpr double kToleranciaRecorte = 1;
/// Pixels of the oblique crop rectangle's sides.
constexpr double kToleranciaRetangulo = 3;
/// World tolerance of the navigate lines and the border tracking, mm.
constexpr double kToleranciaLinhas = 2;
/// Pixels of a line body.
constexpr double kToleranciaCorpo = 4;
/// Pixels from the view's border where a press tracks the border.
constexpr int kBorda = 20;

// Projects p on the segment and clamps the foot to its ends, so a point past an end is measured to
// that end. With a (0,0), b (4,0) and p (5,3), t is 20/16, clamped to 1, and the result is
// hypot(1,3), about 3.16. A segment of zero length keeps t at 0 and gives the distance to a.
double distanciaSegmento(const double p[2], const double a[2], const double b[2]) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

// Codes 21 to 26 are handles of the first line, 31 to 36 those of the second; girarObliquo and
// arrastarObliquo rely on the same ranges.
bool ehAlca(int pega) {
    return (pega >= 21 && pega <= 26) || (pega >= 31 && pega <= 36);
}

// The default profile is static because a reference is returned: it must outlive the call when
// there is no volume or no profile.
const PerfilDisplay& perfilDe(const CVolumeCTR* volume) {
    static const PerfilDisplay padrao;
    return volume && volume->perfilDisplay ? *volume->perfilDisplay : padrao;
}

/// The axis-aligned crop box's handle at world point `p` on a view of kind
/// `lado`; later hits override earlier ones.
int pegaRecorteAlinhado(const double* c, const double p[3], int lado) {
    auto perto = [&](int eixo, double v) { return std::fabs(p[eixo] - v) < kToleranciaRecorte; };
    // The box array is not stored in axis pairs: x0, y0, x1, y1 come first, then z0 and z1, and
    // slots 6 to 8 hold the centre.
    const double x0 = c[0], y0 = c[1], x1 = c[2], y1 = c[3], z0 = c[4], z1 = c[5];
    int g = 0;
    if (perto(0, x0)) g = 1;
    if (perto(0, x1)) g = 2;
    if (perto(2, z0)) g = 3;
    if (perto(2, z1)) g = 4;
    if (perto(1, y0)) g = 5;
    if (perto(1, y1)) g = 6;
    struct Canto {
        int a;
        double va;
        int b;
        double vb;
        int codigo;
    };
    // Each row joins two sides into a corner with a code of its own, which arrastarRecorte uses to
    // move both bounds together. The corner of x1 and y1 has code 95, outside the 1 to 20 run, so
    // range tests on the codes must name it separately.
    const Canto cantos[] = {{0, x0, 1, y0, 7},  {0, x0, 1, y1, 8},  {0, x1, 1, y0, 9},  {0, x1, 1, y1, 95},
                            {0, x0, 2, z0, 13}, {0, x0, 2, z1, 14}, {0, x1, 2, z0, 15}, {0, x1, 2, z1, 16},
                            {1, y0, 2, z0, 17}, {1, y0, 2, z1, 18}, {1, y1, 2, z0, 19}, {1, y1, 2, z1, 20}};
    // Corners are tested after the sides because a point at a corner is near both of its sides:
    // near x0 and y0, g goes from 1 to 5 and ends as 7.
    for (const Canto& k : cantos)
        if (perto(k.a, k.va) && perto(k.b, k.vb)) g = k.codigo;
    // The centre is tested last and so wins over sides and corners. Its code depends on the view,
    // since a move may change only the two axes that view shows.
    const double centro[3] = {c[6], c[7], c[8]};
    if ((lado == kLadoAxial || lado == kLadoPan || lado == kLadoPan2) && perto(0, centro[0]) && perto(1, centro[1]))
        g = 10;
    if (lado == kLadoCoronal && perto(0, centro[0]) && perto(2, centro[2])) g = 11;
    if (lado == kLadoSagital && perto(1, centro[1]) && perto(2, centro[2])) g = 12;
    return g;
}

// These must stay the same codes as the centre hits of pegaRecorteAlinhado; arrastarRecorte
// compares the grab with this value to tell a move from a resize.
int codigoMover(int lado) {
    return lado == kLadoCoronal ? 11 : lado == kLadoSagital ? 12 : 10;
}

/// `v` flipped, when needed, so that it faces the view's camera (points
/// against its direction of projection). Every turn then goes about the
/// axis towards the viewer, so that the line follows the pointer's sweep
/// on the screen whichever side the camera looks from.
void normalParaCamera(CCorte2d* vista, double v[3]) {
    vtkCamera* camera = vista && vista->renderer ? vista->renderer->GetActiveCamera() : nullptr;
    // Without a camera the vector keeps its sign, so callers get a usable normal either way.
    if (!camera) return;
    double d[3];
    camera->GetDirectionOfProjection(d);
    if (vtkMath::Dot(v, d) > 0)
        for (int i = 0; i < 3; ++i) v[i] = -v[i];
}

}  // namespace

// --- geometry ------------------------------------------------------------------------------

bool EventosMouse::paraTela(const double p[3], double d[2]) const {
    // On failure d is left unwritten. Callers that ignore the result must have made sure first
    // that the view and its renderer exist, or have set a fallback.
    CCorte2d* c = corte();
    if (!c || !c->renderer) return false;
    double t[3];
    vtkInteractorObserver::ComputeWorldToDisplay(c->renderer, p[0], p[1], p[2], t);
    d[0] = t[0];
    d[1] = t[1];
    return true;
}

// The view clicked last in the set goes before the style's own view, which serves when there is no
// set or no clicked view.
CCorte2d* EventosMouse::vistaPrincipal() const {
    CCortesMPR* set = conjunto();
    if (set && set->corteClicado) return set->corteClicado;
    return corte();
}

// Grab radius of the handles in pixels: a fixed 8 outside layout 2, and there 8 to 10.5 as the
// zoom 100 / s goes from 1.6 to 4. A parallel scale of 50 is zoom 2, a sixth of the way, and gives
// about 8.42.
double EventosMouse::toleranciaZoom() const {
    CCorte2d* c = corte();
    vtkCamera* camera = c && c->renderer ? c->renderer->GetActiveCamera() : nullptr;
    if (!volume || volume->modoAngulacao != 2 || !camera) return 8;
    const double s = camera->GetParallelScale();
    // A scale near zero would divide by zero; the value returned is the one the clamp reaches at
    // high zoom.
    if (s < 1e-6) return 10.5;
    return 8 + 2.5 * std::clamp((100 / s - 1.6) / 2.4, 0.0, 1.0);
}

// Signed length in mm of the movement m along the view's plane normal, which need not have unit
// length. With n (0,0,2) and m (1,1,3) it is 6 / 2 = 3. A missing plane or a zero normal gives 0,
// so the drag then pushes nothing.
double EventosMouse::projecaoNaNormal(const CCorte2d* vista, const double m[3]) {
    vtkPlane* plano = vista ? vista->planoCorte() : nullptr;
    if (!plano) return 0;
    double n[3];
    plano->GetNormal(n);
    const double l = vtkMath::Norm(n);
    if (l < 1e-6) return 0;
    return vtkMath::Dot(m, n) / l;
}

// Computes where the two handles of a line lie on the screen without needing them painted. The
// first line's direction runs from pontoHorizontal to the crossing, and each handle sits on it at
// a fraction of the distance from the crossing to the view's border.
bool EventosMouse::pontasGuia(int linha, double a[2], double b[2]) const {
    CCorte2d* c = corte();
    const int l = lado();
    if (!c || !c->renderer || !desenhos || !ladoCortePrincipal(l)) return false;
    double h[2], p[2];
    paraTela(desenhos->pontoHorizontal, h);
    paraTela(desenhos->pontoCruzamento, p);
    const double dx = p[0] - h[0], dy = p[1] - h[1];
    const double comprimento = std::hypot(dx, dy);
    // When both points fall on the same pixel there is no direction to divide by, so no handles
    // are given.
    if (comprimento < 1e-6) return false;
    double u[2] = {dx / comprimento, dy / comprimento};
    // The second line is the first turned a quarter on the screen: a direction of (0.6, 0.8)
    // becomes (-0.8, 0.6).
    if (linha == 1) u[0] = -dy / comprimento, u[1] = dx / comprimento;
    double w = 0.6;
    if (vtkCamera* camera = c->renderer->GetActiveCamera()) {
        const double s = camera->GetParallelScale();
        // The fraction of the way to the border grows from 0.6 to 0.8 over the same zoom range as
        // toleranciaZoom; at zoom 2 it is about 0.633.
        w = s < 1e-6 ? 0.8 : 0.6 + 0.2 * std::clamp((100 / s - 1.6) / 2.4, 0.0, 1.0);
    }
    const int* tamanho = c->renderer->GetSize();
    // Lower limit in pixels that keeps the handles clear of the crossing when it lies close to a
    // border.
    const double minimo = perfilDe(volume).distanciaCentro + 12;
    // Ahead and behind are measured separately because the crossing need not be in the middle of
    // the view.
    const double frente = std::max(w * distanciaAteBorda(p[0], p[1], u[0], u[1], tamanho[0], tamanho[1]), minimo);
    const double tras = std::max(w * distanciaAteBorda(p[0], p[1], -u[0], -u[1], tamanho[0], tamanho[1]), minimo);
    // For the first line, a lies on the side of pontoHorizontal and b on the far side of the
    // crossing.
    a[0] = p[0] - tras * u[0];
    a[1] = p[1] - tras * u[1];
    b[0] = p[0] + frente * u[0];
    b[1] = p[1] + frente * u[1];
    return true;
}

namespace {

/// The two handle points of a line: the painted ones, else computed.
bool alcasDaLinha(const EventosMouse& estilo, const CQUZDesenhos* d, int linha, double a[2], double b[2]) {
    // The painted handles are stored as four doubles per line: x and y of the first handle, then
    // of the second.
    const double* al = d->alcas + 4 * linha;
    // Four zeros count as no painted handles, and the positions are then computed by pontasGuia.
    if (al[0] != 0 || al[1] != 0 || al[2] != 0 || al[3] != 0) {
        a[0] = al[0], a[1] = al[1], b[0] = al[2], b[1] = al[3];
        return true;
    }
    return estilo.pontasGuia(linha, a, b);
}

}  // namespace

// Tells whether a pixel is on a handle. Circles round both handles are tested first; in the
// oblique mode the stretch of line round each handle counts too, which makes the area for turning
// larger than the handle itself.
bool EventosMouse::naAlcaGuia(double x, double y, double tol, int linha, bool obliquo) const {
    if (!desenhos) return false;
    double al[2][2];
    if (!alcasDaLinha(*this, desenhos, linha, al[0], al[1])) return false;
    const double p[2] = {x, y};
    for (const double* h : al)
        if (std::hypot(p[0] - h[0], p[1] - h[1]) <= tol) return true;
    if (!obliquo) return false;
    double centro[2];
    // If the crossing cannot be projected, the midpoint of the two handles serves, as only the
    // direction inwards is needed.
    if (!paraTela(desenhos->pontoCruzamento, centro)) {
        centro[0] = (al[0][0] + al[1][0]) / 2;
        centro[1] = (al[0][1] + al[1][1]) / 2;
    }
    // The line's ends are paired with the handles by index, so the first end must lie on the side
    // of the first handle.
    const double* ext = linha == 0 ? desenhos->extremosLinhaA : desenhos->extremosLinhaB;
    const double* fins[2] = {ext, ext + 2};
    for (int k = 0; k < 2; ++k) {
        const double* h = al[k];
        const double dx = centro[0] - h[0], dy = centro[1] - h[1];
        const double l = std::hypot(dx, dy);
        // A handle right on the centre has no inward direction and is skipped.
        if (l < 1e-6) continue;
        const double t[2] = {dx / l, dy / l};
        // Both points lie inward from the handle. With the handle at (100,50) and the centre at
        // (60,50) they are (90,50) and (80,50); a pointer at (75,50) is 5 pixels from the second
        // and hits with a tolerance of 8.
        const double s10[2] = {h[0] + 10 * t[0], h[1] + 10 * t[1]};
        const double s20[2] = {h[0] + 20 * t[0], h[1] + 20 * t[1]};
        if (distanciaSegmento(p, s10, fins[k]) <= tol) return true;
        if (distanciaSegmento(p, s10, s20) <= tol) return true;
    }
    return false;
}

// Gives the position of the grabbed handle in `saida`, written only on a hit. In the oblique mode
// the stretch from a handle out to its line end also hits, but the inward stretch that naAlcaGuia
// accepts does not count here.
bool EventosMouse::alcaGuia(double x, double y, double tol, int linha, bool obliquo, double saida[2]) const {
    if (!desenhos) return false;
    double al[2][2];
    if (!alcasDaLinha(*this, desenhos, linha, al[0], al[1])) return false;
    const double p[2] = {x, y};
    const double* ext = linha == 0 ? desenhos->extremosLinhaA : desenhos->extremosLinhaB;
    double d[2];
    bool acerto = false;
    for (int k = 0; k < 2; ++k) {
        d[k] = std::hypot(p[0] - al[k][0], p[1] - al[k][1]);
        acerto = acerto || d[k] <= tol || (obliquo && distanciaSegmento(p, al[k], ext + 2 * k) <= tol);
    }
    if (!acerto) return false;
    // The handle nearest to the pointer is reported, whichever test made the hit; on a tie the
    // first one.
    const int k = d[0] <= d[1] ? 0 : 1;
    saida[0] = al[k][0];
    saida[1] = al[k][1];
    return true;
}

bool EventosMouse::naLinhaGuia(double x, double y, double tol, int linha, bool obliquo) const {
    if (!desenhos) return false;
    const double* ext = linha == 0 ? desenhos->extremosLinhaA : desenhos->extremosLinhaB;
    const double p[2] = {x, y};
    // Measured against the painted ends of the line, in display pixels.
    if (distanciaSegmento(p, ext, ext + 2) > tol) return false;
    // In the oblique mode the handles go first: a point that naAlcaGuia claims is not the body.
    // That check uses the zoom tolerance and not `tol`, so that it agrees with the handle test of
    // the press.
    return !obliquo || !naAlcaGuia(x, y, toleranciaZoom(), linha, true);
}

// Grab test for a turned crop box or one being edited. The box's rectangle on this view is rebuilt
// from its centre, its two directions and its sizes, and compared in pixels on the screen; 0 means
// nothing was hit.
int EventosMouse::pegaRecorteObliquo(double x, double y, double tol) const {
    CCortesMPR* set = conjunto();
    const int l = lado();
    Ponto3d pu, pv;
    double largura = 0, altura = 0;
    if (!set || !volume || !volume->planoRecorte(l, pu, pv, largura, altura)) return 0;
    const double* c = set->caixaRecorte;
    const double u[3] = {pu.x, pu.y, pu.z}, v[3] = {pv.x, pv.y, pv.z};
    // Signs of the four corners going round the rectangle: (-,-), (+,-), (+,+), (-,+). The side
    // table below indexes them in this order.
    const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    double cantos[4][2];
    for (int k = 0; k < 4; ++k) {
        double w[3];
        for (int i = 0; i < 3; ++i) w[i] = c[6 + i] + su[k] * largura / 2 * u[i] + sv[k] * altura / 2 * v[i];
        // All four corners must project, or the sides would be tested against unset coordinates.
        if (!paraTela(w, cantos[k])) return 0;
    }
    // Sides in their order of precedence: (-,-)-(-,+), (+,-)-(+,+),
    // (-,-)-(+,-), (-,+)-(+,+).
    const int lados[4][2] = {{0, 3}, {1, 2}, {0, 1}, {3, 2}};
    const bool edicao = volume->modoRecorteAtivo();
    // Codes for the two u sides, then the two v sides. They name a box axis, so they change with
    // the view: the coronal view has Z along v, the sagittal view Y along u and Z along v.
    int codigos[4] = {1, 2, 5, 6};
    if (l == kLadoCoronal) {
        // Which of 3 and 4 a side gets matters beyond its name: arrastarRecorte takes odd codes as
        // the minimum side, so the code decides whether a drag grows or shrinks the box.
        codigos[2] = edicao ? 4 : 3;
        codigos[3] = edicao ? 3 : 4;
    } else if (l == kLadoSagital) {
        codigos[0] = 5, codigos[1] = 6;
        codigos[2] = edicao ? 4 : 3;
        codigos[3] = edicao ? 3 : 4;
    }
    const double p[2] = {x, y};
    // The first side hit is returned, the opposite of pegaRecorteAlinhado, where the last hit
    // wins; at a corner this makes the u side win.
    for (int k = 0; k < 4; ++k)
        if (distanciaSegmento(p, cantos[lados[k][0]], cantos[lados[k][1]]) <= tol) return codigos[k];
    // The centre is a square of `tol` pixels each way, tested after the sides, so that on a very
    // small rectangle the sides remain within reach.
    const double centro[3] = {c[6], c[7], c[8]};
    double dc[2];
    if (paraTela(centro, dc) && std::fabs(x - dc[0]) <= tol && std::fabs(y - dc[1]) <= tol) return codigoMover(l);
    return 0;
}

// --- planes in layout 2 ---------------------------------------------------------------------

void EventosMouse::posicionarPlanosObliquos(double x, double y, double z) {
    // Moves the three planes to one common origin without touching their normals, so that they go
    // on meeting at one point. Each plane is given back to its view after the change.
    CCortesMPR* set = conjunto();
    if (!set) return;
    for (CCorte2d* v : {set->coronal, set->sagital, set->axial}) {
        vtkPlane* plano = v ? v->planoCorte() : nullptr;
        if (!plano) continue;
        plano->SetOrigin(x, y, z);
        v->setPlano(plano);
    }
    // The style's crossing must match the origin just given to the planes, as girarObliquo turns
    // about it.
    cruzamento[0] = x;
    cruzamento[1] = y;
    cruzamento[2] = z;
}

// Refreshes the planes of the three views, then tells the listener. The crop by slice is redone
// only on request and only while one is active (a slice other than 0), and it comes last so that
// it works with the refreshed planes.
void EventosMouse::atualizarObliquo(bool refazerRecorte) {
    CCortesMPR* set = conjunto();
    if (set)
        for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
            if (v) v->atualizarPlano();
    if (IEventListener* o = ouvinte()) o->atualizaSBR();
    if (refazerRecorte && volume && volume->fatiaRecorte != 0) volume->recortarPelaFatia(volume->fatiaRecorte, false);
}

// Turns the plane whose line is held by the angle the pointer swept about the crossing since the
// last event. The plane of this view stays, the third one follows so that all three remain
// perpendicular, and every check that can fail comes before the first plane is written.
void EventosMouse::girarObliquo() {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    if (!c || !set || !c->planoCorte()) return;
    double centro[2];
    if (!paraTela(cruzamento, centro)) return;
    const double a0 = posAnterior[0] - centro[0], b0 = posAnterior[1] - centro[1];
    const double a1 = posAtual[0] - centro[0], b1 = posAtual[1] - centro[1];
    // Within 2 pixels of the centre a tiny movement would swing the angle wildly, so such steps
    // are dropped.
    if (std::hypot(a0, b0) <= 2 || std::hypot(a1, b1) <= 2) return;
    // The difference of two atan2 values can jump by a full turn and is brought back into -180 to
    // 180: from 179 to -179 degrees gives -358, which becomes 2.
    double graus = (std::atan2(b1, a1) - std::atan2(b0, a0)) * kGrausPorRadiano;
    while (graus > 180) graus -= 360;
    while (graus < -180) graus += 360;
    if (std::fabs(graus) < 0.01) return;
    const bool linhaA = pega >= 21 && pega <= 26;
    const int l = lado();
    CCorte2d* girada = nullptr;
    CCorte2d* terceira = nullptr;
    // A line on one view is the trace of another plane, so the view and the line together choose
    // the plane to turn; the third is the one that is left. The body codes 42 to 44 in
    // pressionarGuias follow the same pairing.
    if (l == kLadoCoronal) {
        girada = linhaA ? set->axial : set->sagital;
        terceira = linhaA ? set->sagital : set->axial;
    } else if (l == kLadoSagital) {
        girada = linhaA ? set->axial : set->coronal;
        terceira = linhaA ? set->coronal : set->axial;
    } else if (l == kLadoAxial) {
        girada = linhaA ? set->coronal : set->sagital;
        terceira = linhaA ? set->sagital : set->coronal;
    }
    if (!girada || !terceira || !girada->planoCorte() || !terceira->planoCorte()) return;
    double n[3], r[3], t[3];
    c->planoCorte()->GetNormal(n);
    girada->planoCorte()->GetNormal(r);
    terceira->planoCorte()->GetNormal(t);
    // Brings the three copies to unit length, as the turn needs, and gives up on a zero normal
    // while the planes are still untouched.
    for (double* v : {n, r, t})
        if (vtkMath::Normalize(v) < 1e-6) return;
    normalParaCamera(c, n);
    // Rodrigues' turn of r about n, then the other two rebuilt from it so
    // that rounding never lets the three drift apart.
    const double th = graus / kGrausPorRadiano, co = std::cos(th), si = std::sin(th);
    double nxr[3];
    vtkMath::Cross(n, r, nxr);
    const double nr = vtkMath::Dot(n, r);
    double r1[3], t1[3], r2[3];
    // With n (0,0,1), r (1,0,0) and 90 degrees the result is n x r, that is (0,1,0). The last term
    // keeps the part of r along n, which is zero when the planes are perpendicular.
    for (int i = 0; i < 3; ++i) r1[i] = r[i] * co + nxr[i] * si + n[i] * nr * (1 - co);
    if (vtkMath::Normalize(r1) < 1e-6) return;
    vtkMath::Cross(n, r1, t1);
    if (vtkMath::Normalize(t1) < 1e-6) return;
    // A cross product fixes the axis but not its sense; comparing with the old normal keeps the
    // plane from flipping over.
    if (vtkMath::Dot(t1, t) < 0)
        for (double& x : t1) x = -x;
    // Crossing back with n removes whatever part of the turned normal lay along n, which makes all
    // three exactly perpendicular up to rounding.
    vtkMath::Cross(t1, n, r2);
    if (vtkMath::Normalize(r2) < 1e-6) return;
    if (vtkMath::Dot(r2, r1) < 0)
        for (double& x : r2) x = -x;
    normalParaCamera(c, n);
    // Each normal is compared with the camera of its own view, since the three cameras look in
    // different directions.
    normalParaCamera(girada, r2);
    normalParaCamera(terceira, t1);
    const std::pair<CCorte2d*, const double*> novos[3] = {{c, n}, {girada, r2}, {terceira, t1}};
    // All the normals are ready by now, so no view is handed a mix of old and new directions.
    for (const auto& [v, normal] : novos) {
        vtkPlane* plano = v->planoCorte();
        plano->SetNormal(normal[0], normal[1], normal[2]);
        v->setPlano(plano);
    }
    // Only normals were changed, so the plane's origin still holds the point that the next turn
    // goes about.
    c->planoCorte()->GetOrigin(cruzamento);
    atualizarObliquo(true);
}

// --- press -----------------------------------------------------------------------------------

bool EventosMouse::pressionarGuias() {
    // The order here is the precedence of the grabs: border tracking, which only informs the
    // listener and lets the press go on, then the crop box, then the lines of the oblique mode.
    // True means that the press was taken.
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    if (!c || !set || !volume) return false;
    IEventListener* o = ouvinte();
    const int l = lado();
    const bool obliquo = volume->angulacaoMPR;
    // Border tracking.
    if (!obliquo && c->renderer) {
        const int* tamanho = c->renderer->GetSize();
        const bool borda = posAtual[0] < kBorda || posAtual[0] > tamanho[0] - kBorda || posAtual[1] < kBorda ||
                           posAtual[1] > tamanho[1] - kBorda;
        if (borda && o) {
            // Each test leaves out the view that is perpendicular to its axis: on a sagittal view,
            // for example, X does not vary across the slice and comparing it says nothing about a
            // line.
            if (std::fabs(ponto[0] - cruzamento[0]) < kToleranciaLinhas && l != kLadoSagital) o->ligarRastreamento();
            if (std::fabs(ponto[2] - cruzamento[2]) < kToleranciaLinhas && l != kLadoAxial) o->ligarRastreamento();
            if (std::fabs(ponto[1] - cruzamento[1]) < kToleranciaLinhas && l != kLadoCoronal) o->ligarRastreamento();
        }
    }
    // The crop box.
    const bool shift = Interactor && Interactor->GetShiftKey();
    // Holding Shift, or an active crop by slice, takes the box out of the way so that the press
    // can reach the lines under it.
    if (volume->recorteLigado && !shift && volume->fatiaRecorte == 0) {
        if (!volume->recorteAnguladoAtivo() && !volume->modoRecorteAtivo())
            pega = pegaRecorteAlinhado(set->caixaRecorte, ponto, l);
        else
            pega = pegaRecorteObliquo(posAtual[0], posAtual[1], kToleranciaRetangulo);
        // Without a box hit `pega` stays 0 and the lines below get their turn.
        if (pega > 0) return true;
    }
    // The lines in the oblique mode.
    if (!obliquo || !perfilDe(volume).guias || !desenhos || !ladoCortePrincipal(l)) return false;
    // The axial view's drawings are asked for the marked end from every view; the own drawings
    // serve only when there are none there.
    CQUZDesenhos* axial = set->axial && set->axial->desenhos ? set->axial->desenhos : desenhos;
    const int marcado = axial->selecionarExtremidade(ponto[0], ponto[1], ponto[2], l);
    const double x = posAtual[0], y = posAtual[1];
    const double* ea = desenhos->extremosLinhaA;
    const double* eb = desenhos->extremosLinhaB;
    const double d1 = distanciaPontoSegmento2d(ea[0], ea[1], ea[2], ea[3], x, y);
    const double d2 = distanciaPontoSegmento2d(eb[0], eb[1], eb[2], eb[3], x, y);
    // Near one line and at the same time less than 110 pixels from the other, which limits this to
    // a zone round the crossing. Outside layout 2 it decides below between moving and turning.
    const bool pertoA = std::fabs(d1) <= 4 && std::fabs(d2) < 110;
    const bool pertoB = std::fabs(d2) <= 4 && std::fabs(d1) < 110;
    const double tz = toleranciaZoom();
    const bool alcaA = naAlcaGuia(x, y, tz, 0, true), alcaB = naAlcaGuia(x, y, tz, 1, true);
    int a, b;
    eixosPlano(a, b);
    const double* pc = desenhos->pontoCruzamento;
    // The crossing is tested in mm on the two axes this view shows; the third would only compare
    // the slice position.
    const bool noCruzamento =
        std::fabs(ponto[a] - pc[a]) < kToleranciaRecorte && std::fabs(ponto[b] - pc[b]) < kToleranciaRecorte;
    // The bodies are ruled out at the crossing, where both lines pass, so that the press there
    // moves the crossing and not a single line.
    const bool corpoA = !noCruzamento && naLinhaGuia(x, y, kToleranciaCorpo, 0, true);
    const bool corpoB = !noCruzamento && naLinhaGuia(x, y, kToleranciaCorpo, 1, true);
    cursorPendente = pertoA || corpoA ? 12 : 13;
    // A marked end at the crossing selects the current point of the list instead of starting a
    // drag. The index is checked against the list first; then the listener, the 3D cursor and the
    // slices are all brought to that point, and no grab code is written.
    if (noCruzamento && marcado != 0 && volume->pontos && set->pontoAtual >= 0 &&
        set->pontoAtual < volume->pontos->lista1.size()) {
        const RegistroPonto* r = volume->pontos->lista1.at(set->pontoAtual);
        if (o) o->PontoSelecionado(r->id, 0);
        volume->posicionarCursor3d(r->x, r->y, r->z);
        volume->renderizar3d();
        set->moverCortes(r->x, r->y, r->z);
        set->renderizarCortes();
        return true;
    }
    // Codes: 41 the crossing, 42 the axial plane, 43 the coronal and 44 the sagittal, as
    // arrastarObliquo reads them. The same line stands for different planes on different views,
    // hence the choice by `l`.
    int codigo = 0;
    if (noCruzamento)
        codigo = 41;
    else if (corpoA)
        codigo = l == kLadoAxial ? 43 : 42;
    else if (corpoB)
        codigo = l == kLadoSagital ? 43 : 44;
    // Indexed by view kind minus 1, line, and own or mirrored end, so `l` must be 1 to 3. The
    // parity of a code gives the sign of the drag in arrastarObliquo; the pair 34, 33 is therefore
    // in reverse order on purpose of that sign, not of the position.
    const int tabela[3][2][2] = {{{21, 22}, {31, 32}}, {{23, 24}, {34, 33}}, {{25, 26}, {35, 36}}};
    const bool layout2 = volume->modoAngulacao == 2;
    // Runs after the body codes so that a handle overrides them; if handles of both lines are hit,
    // the second line wins.
    for (int linha = 0; linha < 2; ++linha) {
        if (!(linha == 0 ? alcaA : alcaB)) continue;
        // Outside layout 2, a press close to the line in the zone round the crossing moves the
        // plane even though a handle was hit.
        if (!layout2 && (linha == 0 ? pertoA : pertoB)) {
            codigo = linha == 0 ? (l == kLadoAxial ? 43 : 42) : (l == kLadoSagital ? 43 : 44);
            continue;
        }
        double h[2], proprio[2], reflexo[2];
        // naAlcaGuia also accepts a stretch inward of the handle that alcaGuia does not; there the
        // code found so far is kept.
        if (!alcaGuia(x, y, tz, linha, true, h)) continue;
        const double* q = linha == 0 ? desenhos->pontoHorizontal : desenhos->pontoVertical;
        // The far end of the line is the stored end mirrored through the crossing: with the
        // crossing at x 10 and the end at x 4, the mirror is at 16.
        const double espelho[3] = {2 * pc[0] - q[0], 2 * pc[1] - q[1], 2 * pc[2] - q[2]};
        paraTela(q, proprio);
        paraTela(espelho, reflexo);
        // The handle sits somewhere between the crossing and an end, so the nearer of the two
        // projected ends tells its side; a tie counts as the own end.
        const bool noProprio =
            std::hypot(h[0] - proprio[0], h[1] - proprio[1]) <= std::hypot(h[0] - reflexo[0], h[1] - reflexo[1]);
        codigo = tabela[l - 1][linha][noProprio ? 0 : 1];
        // The sign is kept from the press for the whole drag. Only the first line uses it; the
        // second takes its sign from the code's parity.
        if (linha == 0) std::fill(sinaisPega, sinaisPega + 3, codigo % 2 ? 1.0 : -1.0);
        cursorPendente = 15;
    }
    if (codigo == 0) return false;
    if (codigo == 41) cursorPendente = 18;
    pega = codigo;
    setCursor(cursorPendente);
    return true;
}

// The plain counterpart for views that are not oblique. It sets one bit per plane to push: 1
// sagittal, 2 coronal, 4 axial. On an axial view with the crossing at (10,20,5), a press at
// (11,21.5,5) sets 1 and 2, so the drag moves both planes at once.
bool EventosMouse::pegarLinhas() {
    CCortesMPR* set = conjunto();
    if (!volume || !set || volume->angulacaoMPR || !perfilDe(volume).guias) return false;
    CQUZDesenhos* axial = set->axial && set->axial->desenhos ? set->axial->desenhos : desenhos;
    const int l = lado();
    // A marked point end under the pointer goes before the lines, and `linhas` is then left as it
    // was.
    if (axial && axial->selecionarExtremidade(ponto[0], ponto[1], ponto[2], l) != 0) return false;
    linhas = 0;
    if (l != kLadoSagital && std::fabs(ponto[0] - cruzamento[0]) < kToleranciaLinhas) linhas |= 1;
    if (l != kLadoAxial && std::fabs(ponto[2] - cruzamento[2]) < kToleranciaLinhas) linhas |= 4;
    if (l != kLadoCoronal && std::fabs(ponto[1] - cruzamento[1]) < kToleranciaLinhas) linhas |= 2;
    if (linhas) setCursor(15);
    return linhas != 0;
}

// Grabs the inside of the crop box to move it whole. Views other than the three main slices have
// no code here and are refused, unlike in codigoMover, which falls back to 10.
bool EventosMouse::pegarRecorteMeio() {
    CCortesMPR* set = conjunto();
    if (!volume || !set || !volume->recorteLigado || volume->fatiaRecorte != 0) return false;
    if (Interactor && Interactor->GetShiftKey()) return false;
    const int l = lado();
    const int codigo = l == kLadoAxial ? 10 : l == kLadoCoronal ? 11 : l == kLadoSagital ? 12 : 0;
    if (!codigo) return false;
    pega = 0;
    const double* c = set->caixaRecorte;
    if (!volume->recorteAnguladoAtivo() && !volume->modoRecorteAtivo()) {
        // All three axes are compared, bounds included, so the slice itself must pass through the
        // box as well.
        if (ponto[0] >= c[0] && ponto[0] <= c[2] && ponto[1] >= c[1] && ponto[1] <= c[3] && ponto[2] >= c[4] &&
            ponto[2] <= c[5])
            pega = codigo;
    } else {
        Ponto3d pu, pv;
        double largura = 0, altura = 0;
        if (volume->planoRecorte(l, pu, pv, largura, altura)) {
            const double u[3] = {pu.x, pu.y, pu.z}, v[3] = {pv.x, pv.y, pv.z};
            const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            double k[4][2];
            for (int i = 0; i < 4; ++i) {
                double w[3];
                for (int j = 0; j < 3; ++j) w[j] = c[6 + j] + su[i] * largura / 2 * u[j] + sv[i] * altura / 2 * v[j];
                paraTela(w, k[i]);
            }
            // Counts on which side of each edge the pointer lies: inside a convex outline all four
            // agree. For a square from (0,0) to (10,10), the pointer (5,5) gives 50 four times,
            // while (15,5) gives 50 and then -50. Both senses are accepted because the projection
            // may reverse the order of the corners. A point exactly on an edge counts for neither
            // and is outside.
            int positivos = 0, negativos = 0;
            for (int i = 0; i < 4; ++i) {
                const double* p0 = k[i];
                const double* p1 = k[(i + 1) % 4];
                const double z = (p1[0] - p0[0]) * (posAtual[1] - p0[1]) - (p1[1] - p0[1]) * (posAtual[0] - p0[0]);
                if (z > 1e-6) ++positivos;
                if (z < -1e-6) ++negativos;
            }
            if (positivos == 4 || negativos == 4) pega = codigo;
        }
    }
    if (pega) set->pressionado = 1;
    return pega != 0;
}

// --- drag --------------------------------------------------------------------------------------

bool EventosMouse::arrastarGuias() {
    // Sends the drag to the right handler by what the press grabbed. False means nothing of this
    // kind is held and the event is not taken.
    if (!volume || (!pega && !linhas)) return false;
    CCortesMPR* set = conjunto();
    if (!set) return false;
    // The oblique handler draws the views and moves the 3D cursor itself, so this path returns
    // before the common ending.
    if (volume->angulacaoMPR && perfilDe(volume).guias && pega >= 21 && pega <= 44) {
        arrastarObliquo();
        return true;
    }
    if ((pega >= 1 && pega <= 20) || pega == 95) {
        arrastarRecorte();
    } else if (linhas && !volume->angulacaoMPR) {
        // The lines push the other planes.
        const double dx = projecaoNaNormal(set->sagital, delta);
        const double dy = projecaoNaNormal(set->coronal, delta);
        const double dz = projecaoNaNormal(set->axial, delta);
        // Each plane moves by the part of the drag along its own normal; movement within a plane
        // has no effect on it.
        if ((linhas & 1) && set->sagital) set->sagital->empurrarPlano(dx);
        if ((linhas & 4) && set->axial) set->axial->empurrarPlano(dz);
        if ((linhas & 2) && set->coronal) set->coronal->empurrarPlano(dy);
        // The crop by slice numbers the planes differently from the bits: 1 coronal, 2 sagittal, 3
        // axial. Outside layout 2 it is redone only when the plane it cuts with was pushed.
        const int m = volume->fatiaRecorte;
        if (m != 0) {
            if (volume->modoAngulacao == 2)
                volume->recortarPelaFatia(m, false);
            else if ((m == 2 && (linhas & 1)) || (m == 3 && (linhas & 4)) || (m == 1 && (linhas & 2)))
                volume->recortarPelaFatia(m, true);
        }
    } else {
        return false;
    }
    renderizarAposArraste();
    if (perfilDe(volume).posicaoCirculo) volume->posicionarCursor3d(cruzamento[0], cruzamento[1], cruzamento[2]);
    return true;
}

// Applies the drag to the shared box of the view set in place. The caller must have checked the
// set and the volume. Slots 0 to 5 are the bounds, 6 to 8 the centre and 9 to 11 the sizes.
void EventosMouse::arrastarRecorte() {
    CCortesMPR* set = conjunto();
    double* c = set->caixaRecorte;
    const double dx = delta[0], dy = delta[1], dz = delta[2];
    const bool angulado = volume->recorteAnguladoAtivo(), edicao = volume->modoRecorteAtivo();
    if (!angulado && !edicao) {
        // Bounds: x0 0, y0 1, x1 2, y1 3, z0 4, z1 5.
        switch (pega) {
            case 1: c[0] += dx; break;
            case 2: c[2] += dx; break;
            case 3: c[4] += dz; break;
            case 4: c[5] += dz; break;
            case 5: c[1] += dy; break;
            case 6: c[3] += dy; break;
            case 7: c[0] += dx, c[1] += dy; break;
            case 8: c[0] += dx, c[3] += dy; break;
            case 9: c[2] += dx, c[1] += dy; break;
            case 95: c[2] += dx, c[3] += dy; break;
            case 13: c[0] += dx, c[4] += dz; break;
            case 14: c[0] += dx, c[5] += dz; break;
            case 15: c[2] += dx, c[4] += dz; break;
            case 16: c[2] += dx, c[5] += dz; break;
            case 17: c[1] += dy, c[4] += dz; break;
            case 18: c[1] += dy, c[5] += dz; break;
            case 19: c[3] += dy, c[4] += dz; break;
            case 20: c[3] += dy, c[5] += dz; break;
            // The move codes shift both bounds and the centre by the same amount, so the size does
            // not change.
            case 10: c[0] += dx, c[2] += dx, c[6] += dx, c[1] += dy, c[3] += dy, c[7] += dy; break;
            case 11: c[0] += dx, c[2] += dx, c[6] += dx, c[4] += dz, c[5] += dz, c[8] += dz; break;
            case 12: c[1] += dy, c[3] += dy, c[7] += dy, c[4] += dz, c[5] += dz, c[8] += dz; break;
            default: break;
        }
    } else {
        const int l = lado();
        Ponto3d pu, pv;
        double largura = 0, altura = 0;
        if (volume->planoRecorte(l, pu, pv, largura, altura)) {
            double u[3] = {pu.x, pu.y, pu.z}, v[3] = {pv.x, pv.y, pv.z};
            double mu, mv;
            if (angulado) {
                // A turned box is dragged along its own directions, so the movement is projected
                // on them.
                mu = vtkMath::Dot(delta, u);
                mv = vtkMath::Dot(delta, v);
            } else {
                // A box that is edited but not turned follows the world axes, whatever directions
                // planoRecorte gave; u and v are replaced to match.
                int a, b;
                eixosPlano(a, b);
                mu = delta[a];
                mv = delta[b];
                std::fill(u, u + 3, 0.0);
                std::fill(v, v + 3, 0.0);
                u[a] = 1;
                v[b] = 1;
            }
            // The box axes (0 X, 1 Y, 2 Z) along the view's u and v.
            const int eu = l == kLadoSagital ? 1 : 0, ev = l == kLadoAxial ? 1 : 2;
            const int eixoCodigo = pega == 1 || pega == 2   ? 0
                                   : pega == 3 || pega == 4 ? 2
                                   : pega == 5 || pega == 6 ? 1
                                                            : -1;
            // A side whose axis does not lie in this view is ignored, since the drag has no
            // component to resize it with.
            if (eixoCodigo >= 0 && (eixoCodigo == eu || eixoCodigo == ev)) {
                const bool emU = eixoCodigo == eu;
                double m = emU ? mu : mv;
                const double* eixo = emU ? u : v;
                double& tamanho = c[9 + eixoCodigo];
                // Odd codes are minimum sides: dragging them along the positive axis shrinks the
                // box, while the same drag on a maximum side grows it.
                const bool ladoMinimo = pega % 2 == 1;
                double novo = ladoMinimo ? tamanho - m : tamanho + m;
                if (novo < kTamanhoMinimoRecorte) {
                    // At the minimum size the movement is cut back as well, so that the shift of
                    // the centre below matches the change really made and the opposite side stays
                    // still.
                    m = ladoMinimo ? tamanho - kTamanhoMinimoRecorte : kTamanhoMinimoRecorte - tamanho;
                    novo = kTamanhoMinimoRecorte;
                }
                tamanho = novo;
                // Half the movement goes to the centre so that the opposite side stays in place:
                // size 40 about 0, maximum side pulled by 6, gives size 46 and centre 3, and the
                // other side is still at 3 - 23 = -20.
                for (int i = 0; i < 3; ++i) c[6 + i] += m / 2 * eixo[i];
            } else if (pega == codigoMover(l)) {
                for (int i = 0; i < 3; ++i) c[6 + i] += mu * u[i] + mv * v[i];
            }
            if (edicao) {
                // In the edit mode the centre and the sizes lead, and the bounds are derived from
                // them, so that soltarGuias reports values that agree.
                c[0] = c[6] - c[9] / 2, c[2] = c[6] + c[9] / 2;
                c[1] = c[7] - c[10] / 2, c[3] = c[7] + c[10] / 2;
                c[4] = c[8] - c[11] / 2, c[5] = c[8] + c[11] / 2;
            }
        }
    }
    // Hands the changed box to the volume's crop at each step of the drag, so that it shows before
    // the release.
    if (volume->recorteLigado) volume->setRecorte(true);
}

void EventosMouse::arrastarObliquo() {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    const bool layout2 = volume->modoAngulacao == 2;
    // A handle turns the planes directly in layout 2; in the other layouts it only moves the
    // line's stored end, and angularAposGiro then applies the resulting angles.
    const bool alca = ehAlca(pega);
    const double dx = delta[0], dy = delta[1], dz = delta[2];
    if (alca && layout2) {
        girarObliquo();
    } else if (alca && desenhos) {
        double* h = desenhos->pontoHorizontal;
        // Own end and mirrored end move in opposite senses for the same turn, hence the sign by
        // parity.
        const double s = pega % 2 ? 1 : -1;
        double m[3] = {0, 0, 0};
        if (pega <= 26) {
            m[0] = sinaisPega[0] * dx, m[1] = sinaisPega[1] * dy, m[2] = sinaisPega[2] * dz;
        } else if (pega <= 32) {
            // Only the first line's end is stored, so dragging the second line moves it by the
            // drag turned a quarter in the view's plane. With code 31, a drag of (2,0,3) moves the
            // end by (-3,0,2).
            m[0] = -s * dz, m[1] = s * dy, m[2] = s * dx;
        } else if (pega <= 34) {
            m[0] = s * dx, m[1] = -s * dz, m[2] = s * dy;
        } else {
            m[0] = s * dy, m[1] = -s * dx, m[2] = -s * dz;
        }
        for (int i = 0; i < 3; ++i) h[i] += m[i];
    } else if (pega == 41) {
        moverCruzamento(dx, dy, dz);
        // In layout 2 the planes are refreshed in the common part below; here every view gets the
        // new crossing as its origin.
        if (!layout2 && desenhos) {
            const double* p = desenhos->pontoCruzamento;
            for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
                if (v) v->setOrigem(p[0], p[1], p[2]);
        }
    } else if (pega >= 42 && pega <= 44) {
        CCorte2d* v = pega == 42 ? set->axial : pega == 43 ? set->coronal : set->sagital;
        // The plane belongs to another view, so it is moved through that view's own style, by the
        // part of the drag along that view's normal.
        if (v && v->estilo) v->estilo->moverCorte(projecaoNaNormal(v, delta));
    }
    if (layout2) {
        atualizarObliquo(false);
        if (c) c->alinharOutrasVistas(false);
        if (perfilDe(volume).posicaoCirculo) volume->posicionarCursor3d(cruzamento[0], cruzamento[1], cruzamento[2]);
        if (volume->fatiaRecorte != 0) volume->recortarPelaFatia(volume->fatiaRecorte, false);
    }
    // The angles are read only after a handle drag, since moving the crossing or a plane does not
    // turn anything.
    if (alca) angularAposGiro();
    renderizarAposArraste();
}

void EventosMouse::angularAposGiro() {
    CCortesMPR* set = conjunto();
    CCorte2d* c = corte();
    if (!set || !c) return;
    // The listener is told before the angles are read from the views.
    if (IEventListener* o = ouvinte()) o->notificarMouseMoveAngulacaoMPR();
    // A missing view counts as angle 0.
    const double a = set->coronal ? set->coronal->anguloRotacao() : 0;
    const double b = set->sagital ? set->sagital->anguloRotacao() : 0;
    const double g = set->axial ? set->axial->anguloRotacao() : 0;
    switch (volume->modoAngulacao) {
        case 1:
            // Mode 1 turns the volume at every step of the drag; the angles go in the order
            // sagittal, coronal, axial.
            c->angularVolume(b, a, g, false);
            set->angulosAlterados = true;
            break;
        case 0: {
            if (!volume->volume3d) break;
            // A monotonic clock: a wall-clock step never floods nor starves
            // the previews.
            const double agora = CCorte2d::agoraMs();
            // Sum of the changes since the last preview, not since the last event, so that slow
            // turns add up until they reach the step. From (0,0,0) to (1,-2,0.5) it is 3.5.
            const double mudanca = std::fabs(a - angulosAplicados[0]) + std::fabs(b - angulosAplicados[1]) +
                                   std::fabs(g - angulosAplicados[2]);
            // A clock of 0 marks the first step after a release and previews at once; later ones
            // need both enough time and enough change.
            if (relogioAngulacao == 0 ||
                (agora - relogioAngulacao >= kIntervaloPreviaAngulacao && mudanca >= kPassoPreviaAngulacao)) {
                volume->volume3d->previaAngulacao(-a, -b, -g, true);
                // A clock reading of 0 would look like the reset state, so a tiny positive value
                // is stored in its place.
                relogioAngulacao = agora > 0 ? agora : 1e-9;
                angulosAplicados[0] = a;
                angulosAplicados[1] = b;
                angulosAplicados[2] = g;
                set->angulosAlterados = true;
                volume->renderizar3d();
            }
            break;
        }
        // Layout 2 has already turned its planes in girarObliquo, so only the change is recorded.
        case 2: set->angulosAlterados = true; break;
        default: break;
    }
}

// --- release ------------------------------------------------------------------------------------

void EventosMouse::soltarGuias() {
    if (!volume) return;
    IEventListener* o = ouvinte();
    if (volume->angulacaoMPR) {
        // Resets the preview clock so that the next turn starts with an immediate preview.
        relogioAngulacao = 0;
        pega = 0;
        // The angulation window shows the angles the turn left.
        if (o) o->atualizaFrmAngulacao();
        if (o && o->isMprAngleOnReleaseEnabled()) o->atualizaCropSolumbra(nullptr);
    }
    CCortesMPR* set = conjunto();
    if (volume->recorteLigado && set && o) {
        // The box is copied into a record field by field, in its storage order of both minima,
        // both maxima and then Z. The record lives on the stack, so the pointer is valid only
        // during the call.
        const double* c = set->caixaRecorte;
        CCrop caixa;
        caixa.xmin = c[0], caixa.ymin = c[1], caixa.xmax = c[2], caixa.ymax = c[3], caixa.zmin = c[4],
        caixa.zmax = c[5];
        caixa.centroX = c[6], caixa.centroY = c[7], caixa.centroZ = c[8];
        caixa.tamanhoX = c[9], caixa.tamanhoY = c[10], caixa.tamanhoZ = c[11];
        o->atualizaCropSolumbra(&caixa);
    }
}

// --- hover -----------------------------------------------------------------------------------------

int EventosMouse::cursorGuias() {
    // Works out the cursor for the pointer's position without grabbing anything; 0 means that
    // nothing here is under it.
    CCorte2d* c = corte();
    if (!volume || !c || !c->renderer || !desenhos) return 0;
    const PerfilDisplay& perfil = perfilDe(volume);
    const int l = lado();
    const double x = posAtual[0], y = posAtual[1];
    int cursor = 0;
    if (perfil.guias && ladoCortePrincipal(l)) {
        const double* ea = desenhos->extremosLinhaA;
        const double* eb = desenhos->extremosLinhaB;
        const double d1 = std::fabs(distanciaPontoSegmento2d(ea[0], ea[1], ea[2], ea[3], x, y));
        const double d2 = std::fabs(distanciaPontoSegmento2d(eb[0], eb[1], eb[2], eb[3], x, y));
        if (!volume->angulacaoMPR) {
            // One bit per line within 2 pixels, so 3 means both lines, that is the crossing.
            const int perto = (d1 <= 2 ? 1 : 0) + (d2 <= 2 ? 2 : 0);
            const int* t = c->renderer->GetSize();
            const bool borda = x < kBorda || x > t[0] - kBorda || y < kBorda || y > t[1] - kBorda;
            if (perto == 3)
                cursor = 18;
            else if (perto)
                cursor = borda ? 2 : perto == 1 ? 12 : 13;
        } else {
            const double tz = toleranciaZoom();
            int a, b;
            eixosPlano(a, b);
            const double* pc = desenhos->pontoCruzamento;
            // Same precedence as the press: handles, then the crossing, then the bodies, so that
            // the cursor announces what a press would take.
            if (naAlcaGuia(x, y, tz, 0, true) || naAlcaGuia(x, y, tz, 1, true))
                cursor = 91;
            else if (std::fabs(ponto[a] - pc[a]) < kToleranciaRecorte &&
                     std::fabs(ponto[b] - pc[b]) < kToleranciaRecorte)
                cursor = 18;
            else if (d1 <= 2 || naLinhaGuia(x, y, kToleranciaCorpo, 0, true))
                cursor = 12;
            else if (d2 <= 2 || naLinhaGuia(x, y, kToleranciaCorpo, 1, true))
                cursor = 13;
        }
        // With a tool outside these three, and without the window/level held by the space key, any
        // guide cursor becomes 24.
        const int f = m_ferramenta;
        if (cursor && f != kFerramentaJanelaNivel && f != kFerramentaNavegar && f != kFerramentaPontos &&
            !janelaNivelEspaco)
            cursor = 24;
    }
    const bool shift = Interactor && Interactor->GetShiftKey();
    CCortesMPR* set = conjunto();
    // The crop box is checked after the guides and replaces their cursor on a hit, as it also goes
    // first on a press.
    if (volume->recorteLigado && !shift && volume->fatiaRecorte == 0 && set) {
        if (volume->recorteAnguladoAtivo() || volume->modoRecorteAtivo()) {
            const int g = pegaRecorteObliquo(x, y, kToleranciaRetangulo);
            // The sides across the view's u direction have codes 1 and 2 on axial and coronal
            // views but 5 and 6 on the sagittal one, where Y runs along u.
            const bool horizontal = ((l == kLadoAxial || l == kLadoCoronal) && (g == 1 || g == 2)) ||
                                    (l == kLadoSagital && (g == 5 || g == 6));
            if (g >= 10 && g <= 12)
                cursor = 14;
            else if (g > 0)
                cursor = horizontal ? 13 : 12;
        } else {
            const int g = pegaRecorteAlinhado(set->caixaRecorte, ponto, l);
            switch (g) {
                case 5:
                // The Y sides depend on the view: on the axial one they share cursor 12 with the Z
                // sides, elsewhere 13 with the X sides.
                case 6: cursor = l == kLadoAxial ? 12 : 13; break;
                case 3:
                case 4: cursor = 12; break;
                case 1:
                case 2: cursor = 13; break;
                case 7:
                case 95:
                case 14:
                case 15:
                case 18:
                // Corners share a cursor by their diagonal. In X and Y these are the corners with
                // both minima or both maxima; in the pairs with Z they are the mixed ones.
                case 19: cursor = 17; break;
                case 8:
                case 9:
                case 13:
                case 16:
                case 17:
                case 20: cursor = 16; break;
                case 10:
                case 11:
                case 12: cursor = 14; break;
                default: break;
            }
        }
    }
    return cursor;
}

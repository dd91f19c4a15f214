// Scene elements picked, moved and turned from the slice views.
#include "volume/CVolumeCTR.h"

#include "app/Lados.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CRelatorios.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ContornosElementos.h"

#include <vtkActor.h>
#include <vtkInteractorObserver.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

/// Display pixels around a box element's prop that pick it.
constexpr double kToleranciaElemento = 14;
/// World mm around an element's prop that pick it on its pane.
constexpr double kToleranciaAtor = 4;

/// The two in-plane world axes of pane `lado` and its normal axis.
void eixosPane(int lado, int& a, int& b, int& normal) {
    // Coronal gives axes 0 and 2 with normal 1, sagittal 1 and 2 with normal 0, and any other side
    // 0 and 1 with normal 2.
    a = lado == kLadoSagital ? 1 : 0;
    b = lado == kLadoCoronal || lado == kLadoSagital ? 2 : 1;
    normal = lado == kLadoCoronal ? 1 : lado == kLadoSagital ? 0 : 2;
}

// View props are stored in threes, one for each main pane, so `lado - 1` is the place within the
// triple. Null for elements that are not boxes, for other panes and for an empty slot.
vtkProp3D* propTriplo(const CAtor* a, int triplo, int lado) {
    if (!a || a->tipo != kTipoAtorCaixa || !ladoCortePrincipal(lado)) return nullptr;
    return vtkProp3D::SafeDownCast(a->propsVista[CAtor::slotTriplo(triplo) + lado - 1]);
}

/// Every prop that shows the element: its actor or prop and its view props.
QList<vtkProp3D*> propsDoElemento(const CAtor* a) {
    // Each prop is listed once. The callers add a shift or a turn to every entry, so a repeated
    // prop would move twice as far as the rest.
    QList<vtkProp3D*> props;
    if (a->ator) props << a->ator;
    if (a->prop && a->prop != a->ator) props << a->prop;
    for (int lado = kLadoCoronal; lado <= kLadoAxial; ++lado)
        for (vtkProp3D* p : {CVolumeCTR::atorCaixaNaVista(a, lado), CVolumeCTR::linhaCaixaNaVista(a, lado)})
            if (p && !props.contains(p)) props << p;
    return props;
}

}  // namespace

vtkProp3D* CVolumeCTR::atorCaixaNaVista(const CAtor* a, int lado) {
    return propTriplo(a, 3, lado);
}

vtkProp3D* CVolumeCTR::linhaCaixaNaVista(const CAtor* a, int lado) {
    return propTriplo(a, 6, lado);
}

// Gives the first and last points of the element's line in world coordinates. When there is no
// line with at least two points it returns false and leaves p0 and p1 as they were.
bool CVolumeCTR::pontasLinhaCaixa(const CAtor* a, int lado, double p0[3], double p1[3]) {
    auto* linha = vtkActor::SafeDownCast(linhaCaixaNaVista(a, lado));
    vtkPolyData* dados =
        linha && linha->GetMapper() ? vtkPolyData::SafeDownCast(linha->GetMapper()->GetInput()) : nullptr;
    if (!dados || !dados->GetPoints() || dados->GetNumberOfPoints() < 2) return false;
    vtkMatrix4x4* m = linha->GetMatrix();
    double q[2][4];
    dados->GetPoint(0, q[0]);
    dados->GetPoint(dados->GetNumberOfPoints() - 1, q[1]);
    for (double* v : q) {
        // The mesh points are in the actor's own frame. The fourth coordinate must be 1 for the
        // matrix to apply its translation as well as its rotation.
        v[3] = 1;
        m->MultiplyPoint(v, v);
    }
    for (int i = 0; i < 3; ++i) {
        p0[i] = q[0][i];
        p1[i] = q[1][i];
    }
    return true;
}

// A prop at exactly (0, 0, 0) is taken as placed by other means, so the centre of its bounds is
// used: 10 to 20 along x gives 15. Without bounds the result stays at zero.
void CVolumeCTR::posicaoProp(vtkProp3D* prop, double saida[3]) {
    prop->GetPosition(saida);
    if (saida[0] != 0 || saida[1] != 0 || saida[2] != 0) return;
    const double* l = prop->GetBounds();
    if (!l) return;
    for (int i = 0; i < 3; ++i) saida[i] = 0.5 * (l[2 * i] + l[2 * i + 1]);
}

// Compares in display pixels, so the picking area keeps its size on screen at any zoom. It is a
// square around the prop's place; of several elements that match, the first in the list wins. -1
// means none.
int CVolumeCTR::elementoNaPosicao(const double p[3], CCorte2d* vista) {
    if (!elementos || !vista || !vista->renderer) return -1;
    const int lado = vista->lado();
    double alvo[3];
    vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, p[0], p[1], p[2], alvo);
    for (int i = 0; i < elementos->elementos.size(); ++i) {
        vtkProp3D* prop = atorCaixaNaVista(elementos->elemento(i), lado);
        if (!prop || !elementos->visivel(i)) continue;
        double w[3], d[3];
        posicaoProp(prop, w);
        vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, w[0], w[1], w[2], d);
        if (std::fabs(d[0] - alvo[0]) <= kToleranciaElemento && std::fabs(d[1] - alvo[1]) <= kToleranciaElemento)
            return i;
    }
    return -1;
}

// Unlike elementoNaPosicao this measures in world units and ignores the distance along the pane's
// normal. Curves and hidden props are passed over, and the position is used as it is, without the
// fallback to the bounds.
vtkProp3D* CVolumeCTR::atorNaPosicao(const double p[3], int lado) {
    if (!elementos || !ladoCortePrincipal(lado)) return nullptr;
    int a, b, n;
    eixosPane(lado, a, b, n);
    for (CAtor* e : elementos->elementos) {
        if (!e || e->lado != lado || e->curva) continue;
        vtkProp3D* prop = e->ator ? static_cast<vtkProp3D*>(e->ator) : e->prop;
        if (!prop || !prop->GetVisibility()) continue;
        double w[3];
        prop->GetPosition(w);
        if (std::fabs(w[a] - p[a]) <= kToleranciaAtor && std::fabs(w[b] - p[b]) <= kToleranciaAtor) return prop;
    }
    return nullptr;
}

void CVolumeCTR::moverElemento(int i, int lado, const double p[3]) {
    CAtor* e = elementos ? elementos->elemento(i) : nullptr;
    vtkProp3D* prop = atorCaixaNaVista(e, lado);
    if (!prop) return;
    int a, b, n;
    eixosPane(lado, a, b, n);
    double w[3];
    posicaoProp(prop, w);
    // The shift along the pane's normal stays 0. On the axial pane, a prop at (10, 20, 5) dragged
    // to (13, 18, 9) moves by (3, -2, 0).
    double d[3] = {0, 0, 0};
    d[a] = p[a] - w[a];
    d[b] = p[b] - w[b];
    if (std::fabs(d[a]) < 1e-9 && std::fabs(d[b]) < 1e-9) return;
    // An implant moves by its placement matrix; its outline refresh puts
    // its props where it now stands.
    if (ehImplante(e)) {
        double o[3], p1[3], p2[3];
        eixoImplante(*this, e, o, p1, p2);
        posicionarImplanteNoCorte(i, lado, o[0] + d[0], o[1] + d[1], o[2] + d[2]);
        return;
    }
    // Props, position, matrix and transform all take the same shift, so that they keep describing
    // one place.
    for (vtkProp3D* q : propsDoElemento(e)) q->AddPosition(d);
    for (int k = 0; k < 3; ++k) {
        e->posicao[k] += d[k];
        // The matrix is stored row by row, so the translation sits at indices 3, 7 and 11.
        e->matriz[4 * k + 3] += d[k];
    }
    if (e->transformacao) {
        // Post-multiplying applies the shift after the existing rotation, along the world axes.
        // Otherwise a turned element would move along its own axes.
        e->transformacao->PostMultiply();
        e->transformacao->Translate(d);
    }
    alterado = true;
    renderizar3d();
}

namespace {

/// The element's placement matrix (row by row) takes its transform's.
void matrizDaTransformacao(CAtor* e) {
    vtkMatrix4x4* m = e->transformacao->GetMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) e->matriz[4 * r + c] = m->GetElement(r, c);
}

}  // namespace

// Moves a box element by `d` in world axes, free of any pane. Shifts under 1e-6 on all three axes
// are ignored and do not mark the study as changed.
void CVolumeCTR::moverElementoCaixa(int i, const double d[3]) {
    CAtor* e = elementos ? elementos->elemento(i) : nullptr;
    if (!e || e->tipo != kTipoAtorCaixa) return;
    if (std::fabs(d[0]) < 1e-6 && std::fabs(d[1]) < 1e-6 && std::fabs(d[2]) < 1e-6) return;
    // With a transform, the matrix is copied from it so the two cannot drift apart. Without one,
    // only the matrix's translation is shifted.
    if (e->transformacao) {
        e->transformacao->PostMultiply();
        e->transformacao->Translate(d[0], d[1], d[2]);
        matrizDaTransformacao(e);
    } else {
        for (int k = 0; k < 3; ++k) e->matriz[4 * k + 3] += d[k];
    }
    // An implant's props follow its matrix; other box elements' props move
    // with it.
    if (ehImplante(e)) {
        atualizarTransformacaoImplante(*this, e);
    } else {
        for (vtkProp3D* q : propsDoElemento(e)) q->AddPosition(d[0], d[1], d[2]);
        for (int k = 0; k < 3; ++k) e->posicao[k] += d[k];
    }
    alterado = true;
    renderizarVistas();
}

// Turns a box element about its own axis `eixo` (0 to 2). The transform is required, because the
// axis and the origin are read from it; turns under 0.001 degrees are ignored.
void CVolumeCTR::girarElementoCaixa(int i, int eixo, double graus) {
    CAtor* e = elementos ? elementos->elemento(i) : nullptr;
    if (!e || e->tipo != kTipoAtorCaixa || !e->transformacao || eixo < 0 || eixo > 2 || std::fabs(graus) < 0.001)
        return;
    double unidade[3] = {0, 0, 0};
    unidade[eixo] = 1;
    double a[3], o[3];
    const double zero[3] = {0, 0, 0};
    // A vector ignores the translation, so this gives the axis direction in the world, while the
    // zero point gives the element's origin. Both must be read before the transform changes.
    e->transformacao->TransformVector(unidade, a);
    e->transformacao->TransformPoint(zero, o);
    // About the element's own axis through its origin: the origin stays.
    e->transformacao->PostMultiply();
    // The rotation is about the world's origin, so the element is first brought there and then
    // taken back; without these two shifts it would swing around the world's origin.
    e->transformacao->Translate(-o[0], -o[1], -o[2]);
    e->transformacao->RotateWXYZ(graus, a);
    e->transformacao->Translate(o);
    matrizDaTransformacao(e);
    if (ehImplante(e))
        atualizarTransformacaoImplante(*this, e);
    else
        for (vtkProp3D* q : propsDoElemento(e)) q->RotateWXYZ(graus, a[0], a[1], a[2]);
    alterado = true;
    renderizarVistas();
}

// Turns a box element about the normal of the view's slice plane, so it spins within the picture.
// Implants have their own path, which works from the pane's side.
void CVolumeCTR::girarElementoNaVista(int i, CCorte2d* vista, double graus) {
    if (std::fabs(graus) < 0.001 || !vista || !vista->planoCorte()) return;
    CAtor* e = elementos ? elementos->elemento(i) : nullptr;
    vtkProp3D* prop = atorCaixaNaVista(e, vista->lado());
    if (!prop) return;
    if (ehImplante(e)) {
        girarImplanteNoCorte(i, vista->lado(), graus);
        return;
    }
    double n[3];
    vista->planoCorte()->GetNormal(n);
    double centro[3];
    // Taken before the props turn: when it comes from the bounds, turning the prop could change
    // it.
    posicaoProp(prop, centro);
    // Each prop turns about its own origin, the element's centre: a box
    // element's mesh is centred on its origin.
    for (vtkProp3D* q : propsDoElemento(e)) q->RotateWXYZ(graus, n[0], n[1], n[2]);
    if (e->transformacao) {
        e->transformacao->PostMultiply();
        // The transform makes the same turn about the same centre, keeping it in step with the
        // props.
        e->transformacao->Translate(-centro[0], -centro[1], -centro[2]);
        e->transformacao->RotateWXYZ(graus, n);
        e->transformacao->Translate(centro);
    }
    alterado = true;
    renderizarVistas();
}

void CVolumeCTR::carregarFiltro3d(const QString& caminho) {
    // A path that is empty or only spaces is ignored, and the 3D view keeps the filter it has.
    if (!volume3d || caminho.trimmed().isEmpty()) return;
    volume3d->carregarFiltro(caminho);
}

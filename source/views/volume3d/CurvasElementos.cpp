// Curve elements of the scene element list: their VTK geometry, the
// questions the overlays and the curve style ask of them, and the pick.
#include "views/volume3d/CListaElementos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/RegistroPonto.h"
#include "stores/CFases.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkInteractorObserver.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

// Id of the registered point that construirAtorCurva turns the second actor about. When the study
// has no point under this id, the turn is skipped.
constexpr int kIdGiroSegundaVista = 2745;

/// A polyline through `pontos` in `saida`: the spline sampled with `n`
/// subdivisions (closed when asked). Fewer than two distinct places give
/// the points themselves (a spline through one place has no parameter).
void amostrarSpline(vtkPoints* pontos, bool fechada, int n, vtkPolyData* saida) {
    if (!saida) return;
    bool distintos = false;
    double p0[3] = {0, 0, 0};
    if (pontos->GetNumberOfPoints() > 0) pontos->GetPoint(0, p0);
    // Comparing with the first point is enough: if every point equals it, there is no second
    // place. The limit is a squared distance, so points less than 1e-6 apart count as one.
    for (vtkIdType i = 1; i < pontos->GetNumberOfPoints() && !distintos; ++i) {
        double p[3];
        pontos->GetPoint(i, p);
        distintos = vtkMath::Distance2BetweenPoints(p, p0) > 1e-12;
    }
    // A single place becomes a one-point cell, and an empty input becomes an empty point set.
    // Initialize clears what an earlier call left in `saida`, so the old curve does not linger.
    if (!distintos) {
        vtkNew<vtkPoints> pts;
        vtkNew<vtkCellArray> linhas;
        if (pontos->GetNumberOfPoints() > 0) {
            pts->InsertNextPoint(p0);
            linhas->InsertNextCell(1);
            linhas->InsertCellPoint(0);
        }
        saida->Initialize();
        saida->SetPoints(pts);
        saida->SetLines(linhas);
        return;
    }
    vtkNew<vtkParametricSpline> spline;
    spline->SetPoints(pontos);
    spline->SetClosed(fechada ? 1 : 0);
    vtkNew<vtkParametricFunctionSource> fonte;
    fonte->SetParametricFunction(spline);
    // With n = 50 the source gives 51 points, so n counts the pieces between samples, not the
    // samples.
    fonte->SetUResolution(n);
    fonte->SetScalarModeToNone();
    fonte->GenerateTextureCoordinatesOff();
    fonte->Update();
    // The deep copy detaches the result from the local source, which ends with this function.
    saida->DeepCopy(fonte->GetOutput());
}

// Adds the straight distances between consecutive points in storage order and ignores the cells,
// so it suits the single polyline amostrarSpline writes. The chords make the result slightly
// shorter than a bent curve. A closed spline ends on its start, so the closing stretch is counted.
double somaSegmentos(vtkPolyData* linha) {
    double total = 0;
    vtkPoints* p = linha->GetPoints();
    if (!p) return 0;
    for (vtkIdType i = 1; i < p->GetNumberOfPoints(); ++i) {
        double a[3], b[3];
        p->GetPoint(i - 1, a);
        p->GetPoint(i, b);
        total += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    return total;
}

// The clicked slice view wins, and the axial one stands in when none was clicked. The result can
// still be null, so callers check it.
CCorte2d* vistaAtual(const CVolumeCTR* v) {
    if (!v || !v->cortes) return nullptr;
    return v->cortes->corteClicado ? v->cortes->corteClicado : v->cortes->axial;
}

// Overwrites the stored nodes, so repeated calls add up and the actors are stale until
// reconstruirCurva runs.
void transformarNos(Template& c, vtkLinearTransform* t) {
    for (ItemTemplate& it : c.itens) {
        double p[3] = {it.x, it.y, it.z}, q[3];
        t->TransformPoint(p, q);
        it.x = q[0];
        it.y = q[1];
        it.z = q[2];
    }
}

}  // namespace

// The plain mean of the nodes, not of the drawn curve: nodes crowded at one end pull it there. An
// empty curve gives the origin, which a caller cannot tell from a real centre at 0, 0, 0.
void centroCurva(const Template& c, double saida[3]) {
    saida[0] = saida[1] = saida[2] = 0;
    if (c.itens.isEmpty()) return;
    for (const ItemTemplate& it : c.itens) {
        saida[0] += it.x;
        saida[1] += it.y;
        saida[2] += it.z;
    }
    for (int k = 0; k < 3; ++k) saida[k] /= c.itens.size();
}

bool CAtor::adicionarPonto(std::int32_t id, double x, double y, double z) {
    if (!curva) return false;
    // An element with a set length is a segment between two nodes, as ajustarComprimento expects,
    // so a third node is refused and the curve stays unchanged.
    if (comprimento > 0 && curva->itens.size() >= 2) return false;
    curva->adicionarPonto(id, x, y, z);
    return true;
}

// Rebuilds one actor's geometry and line width from the nodes. Offsets and rotation go to a copy
// of the points, so picking and measuring, which read the nodes, do not see them. A curve without
// nodes returns early and leaves the actor as it was.
void CListaElementos::construirAtorCurva(CAtor* a, vtkActor* ator, bool segundo) {
    if (!a || !ator || !a->curva || a->curva->itens.isEmpty()) return;
    const Template& c = *a->curva;
    // The drawn curve is shifted off its slice along the axis of its view: 1 for a measure without
    // a tube, 10 otherwise. An ordinary axial curve with a node at z = 5 is drawn at z = 15.
    const double s = a->medida && !a->tubo ? 1 : 10;
    double d[3] = {0, 0, 0};
    if (a->lado == kLadoSagital) d[0] = -s;
    if (a->lado == kLadoCoronal) d[1] = s;
    if (a->lado == kLadoAxial) d[2] = s;
    // The second actor takes the curve's own x and y displacement in place of the sagittal or
    // coronal shift; a z shift set above stays.
    if (segundo) {
        d[0] = c.deslocamentoX;
        d[1] = c.deslocamentoY;
    }
    // Here z is forced to 0 whatever the nodes hold, except for tubes and for angulation mode 2,
    // which keep the nodes' z.
    const bool planoZero = !a->tubo && a->lado == kLadoAxial2 && !(volume && volume->modoAngulacao == 2);
    vtkNew<vtkPoints> pts;
    for (const ItemTemplate& it : c.itens)
        pts->InsertNextPoint(it.x + d[0], it.y + d[1], planoZero ? 0.0 : it.z + d[2]);
    if (segundo && volume) {
        if (const auto centro = volume->buscarPonto(kIdGiroSegundaVista)) {
            // VTK applies the last call first: the points move so that the centre lies at the
            // origin, turn by `giro` degrees, and move back. Swapping the two translations would
            // swing the curve round another place.
            vtkNew<vtkTransform> t;
            t->Translate(centro->x, centro->y, centro->z);
            t->RotateZ(c.giro);
            t->Translate(-centro->x, -centro->y, -centro->z);
            // TransformPoints appends to its output, so the turned points go into a fresh object
            // and are then copied back.
            vtkNew<vtkPoints> girados;
            t->TransformPoints(pts, girados);
            pts->DeepCopy(girados);
        }
    }
    auto linha = vtkSmartPointer<vtkPolyData>::New();
    amostrarSpline(pts, c.fechada, 50, linha);

    const double padrao = configuracaoGlobal()->espLinha;
    double largura;
    if (a->tubo)
        largura = a->comprimento <= 0 && padrao <= 1 ? 1.3 : padrao;
    else
        largura = a->espessura > (a->medida ? 0 : 1) ? a->espessura : padrao;

    // The mapper is created on the first build and reused later. The raw pointer stays valid after
    // `novo` goes out of scope because the actor holds a reference.
    auto* mapper = vtkPolyDataMapper::SafeDownCast(ator->GetMapper());
    if (!mapper) {
        auto novo = vtkSmartPointer<vtkPolyDataMapper>::New();
        ator->SetMapper(novo);
        mapper = novo;
    }
    if (a->tubo) {
        a->tubo->SetInputData(linha);
        a->tubo->Update();
        mapper->SetInputConnection(a->tubo->GetOutputPort());
    } else {
        mapper->SetInputData(linha);
    }
    ator->GetProperty()->SetLineWidth(static_cast<float>(largura));
}

// The actors hold sampled copies of the curve, so this has to run after any change to the nodes.
// Missing actors are skipped by construirAtorCurva.
void CListaElementos::reconstruirCurva(int i) {
    CAtor* a = elemento(i);
    if (!a) return;
    construirAtorCurva(a, a->ator, false);
    construirAtorCurva(a, a->ator2, true);
}

// Makes the element with its two actors and an empty curve. Nothing is visible until nodes are
// added and reconstruirCurva samples them. Without a study it returns null.
CAtor* CListaElementos::adicionarCurva(const QString& nome, bool tubo, int tipo) {
    if (!volume) return nullptr;
    auto A = vtkSmartPointer<vtkActor>::New();
    auto B = vtkSmartPointer<vtkActor>::New();
    const int fase = volume->faseAtual ? volume->faseAtual->numero : 0;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    CAtor padrao;  // a study always has its template; this is only a guard
    CAtor* modelo = volume->atorCanal ? volume->atorCanal : &padrao;
    double t = modelo->espessura;
    int cor;
    // Colour choice: a tube takes the template's. A line takes the phase's colour unless that is 0
    // or white, then the template's if it is a measure, and last the global curve colour, which is
    // also written back into the template.
    if (tubo) {
        if (modelo->comprimento <= 0 && t <= 0.19) t = 1.3;
        cor = modelo->cor;
    } else if (volume->faseAtual && volume->faseAtual->cor != 0 && volume->faseAtual->cor != 0xFFFFFF) {
        cor = volume->faseAtual->cor;
    } else if (modelo->medida) {
        cor = modelo->cor;
    } else {
        cor = static_cast<int>(g->corCurva.rgb() & 0xFFFFFF);
        modelo->cor = cor;
    }
    double w = g->espLinha;
    if (!tubo && modelo->espessura > (modelo->medida ? 0 : 1)) w = modelo->espessura;
    // The cast reads the number as RGB and QColor ignores its alpha byte, so a 24-bit colour comes
    // out opaque.
    const QColor q(QRgb(static_cast<unsigned>(cor)));
    for (vtkActor* x : {A.Get(), B.Get()}) {
        x->GetProperty()->SetColor(q.redF(), q.greenF(), q.blueF());
        x->GetProperty()->SetLineWidth(static_cast<float>(w));
    }
    CCorte2d* vista = vistaAtual(volume);
    const int lado = vista ? vista->idVista : 3;
    // A tube is shown in the 3D pane through A alone. A line puts A in the current slice view and
    // B in the third axial view, if there is one.
    if (tubo) {
        A->GetProperty()->SetOpacity(modelo->opacidade);
        B->GetProperty()->SetOpacity(modelo->opacidade);
        A->GetProperty()->SetLineWidth(static_cast<float>(t));
        if (volume->volume3d && volume->volume3d->renderizador) volume->volume3d->renderizador->AddActor(A);
    } else {
        if (vista && vista->renderer) vista->renderer->AddActor(A);
        if (volume->cortes)
            if (CCorte2d* extra = volume->cortes->buscarCorte(kLadoAxial3))
                if (extra->renderer) extra->renderer->AddActor(B);
    }
    // The list announces the element as it adds it: the panels list a canal
    // only by the kind it has then.
    CAtor* a = adicionarAtor(A, nome, lado, fase, tipo > 0 ? tipo : tubo ? kTipoAtorTubo : kTipoAtorCaminho, true);
    // The record keeps the colour it is drawn in: saved and opened again,
    // the curve looks the same.
    a->cor = cor;
    a->curva = std::make_shared<Template>();
    a->ator2 = B;
    guardar(B);
    if (tubo) {
        auto filtro = vtkSmartPointer<vtkTubeFilter>::New();
        // With a set length the thickness is a diameter, so thickness 4 gives radius 2. Without
        // one, `t` is the radius itself: thickness 0.1 was raised to 1.3 above, while 0.5 stays
        // 0.5.
        filtro->SetRadius(modelo->comprimento > 0 ? modelo->espessura * 0.5 : t);
        filtro->SetNumberOfSides(50);
        filtro->CappingOn();
        a->tubo = filtro;
        guardar(filtro);
    }
    return a;
}

// Samples the nodes without the display shifts of construirAtorCurva. A null argument or an
// element without a curve leaves `saida` untouched.
void CListaElementos::amostrarCurva(const CAtor* a, vtkPolyData* saida, int n, double zFixo, bool converter) const {
    if (!a || !a->curva || !saida) return;
    vtkNew<vtkPoints> pts;
    PanControle* pan = volume ? volume->panControle : nullptr;
    for (const ItemTemplate& it : a->curva->itens) {
        // A zFixo of 0 or more flattens an axial curve to that height; a negative one, as
        // pontoNaCurva passes, keeps the nodes' z.
        double p[3] = {it.x, it.y, a->lado == kLadoAxial && zFixo >= 0 ? zFixo : it.z};
        // Nodes are converted before the spline is fitted, so the curve is smooth in panoramic
        // space rather than a converted world curve.
        if (converter && pan) {
            double q[3];
            pan->mundoParaPan(p, q);
            std::copy(q, q + 3, p);
        }
        pts->InsertNextPoint(p);
    }
    amostrarSpline(pts, a->curva->fechada, n, saida);
}

// Gives the place at `distancia` along the curve, sampled at 500 points. The output stays 0, 0, 0
// when there is no curve or the path has no point to give. The path must be updated with its input
// before the parameter is set.
void CListaElementos::pontoNaCurva(const CAtor* a, double distancia, double saida[3]) const {
    saida[0] = saida[1] = saida[2] = 0;
    auto linha = vtkSmartPointer<vtkPolyData>::New();
    amostrarCurva(a, linha, 499, -1, false);
    if (!linha->GetPoints() || linha->GetNumberOfPoints() == 0) return;
    auto caminho = vtkSmartPointer<vtkPath2>::New();
    caminho->setEntrada(linha);
    caminho->atualizar(false);
    caminho->setParametro(distancia);
    if (const double* p = caminho->getPonto()) std::copy(p, p + 3, saida);
}

double CListaElementos::comprimentoCurva(int i) const {
    const CAtor* a = elemento(i);
    if (!a || !a->curva || a->curva->itens.size() < 2) return 0;
    vtkNew<vtkPoints> pts;
    for (const ItemTemplate& it : a->curva->itens) {
        double base[3] = {0, 0, 0};
        // A node tied to a registered point stores an offset from it, so the point's position is
        // added. If the point is not found, the node's values count as they are.
        if (it.idPonto != 0 && volume)
            if (const auto r = volume->buscarPonto(it.idPonto)) {
                base[0] = r->x;
                base[1] = r->y;
                base[2] = r->z;
            }
        double z = it.z + base[2];
        // Axial curves are measured in projection, because every node gets the same z. Nodes at
        // (0,0,0) and (3,4,12) measure 5 here, and 13 in a view that keeps z.
        if (a->lado == kLadoAxial || a->lado == kLadoAxial3) z = volume ? volume->limites[5] : 0;
        if (a->lado == kLadoAxial2) z = 0;
        pts->InsertNextPoint(it.x + base[0], it.y + base[1], z);
    }
    auto linha = vtkSmartPointer<vtkPolyData>::New();
    amostrarSpline(pts, a->curva->fechada, 50, linha);
    return somaSegmentos(linha);
}

// Area of the polygon with straight edges between the nodes, not of the drawn spline. The last
// node joins the first whether or not the curve is marked closed. Nodes (0,0,0), (10,0,0) and
// (0,10,0) give 50; fewer than three give 0.
double CListaElementos::areaCurva(int i) const {
    const CAtor* a = elemento(i);
    if (!a || !a->curva || a->curva->itens.size() < 3) return 0;
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> poligono;
    poligono->InsertNextCell(a->curva->itens.size());
    for (const ItemTemplate& it : a->curva->itens) poligono->InsertCellPoint(pts->InsertNextPoint(it.x, it.y, it.z));
    vtkNew<vtkPolyData> pd;
    pd->SetPoints(pts);
    pd->SetPolys(poligono);
    // Triangulating first lets a concave outline be summed correctly, which a fan from the first
    // node would not.
    vtkNew<vtkTriangleFilter> tri;
    tri->SetInputData(pd);
    tri->Update();
    vtkPolyData* t = tri->GetOutput();
    double area = 0;
    vtkNew<vtkIdList> ids;
    for (vtkIdType c = 0; c < t->GetNumberOfCells(); ++c) {
        t->GetCellPoints(c, ids);
        if (ids->GetNumberOfIds() != 3) continue;
        double p0[3], p1[3], p2[3];
        t->GetPoint(ids->GetId(0), p0);
        t->GetPoint(ids->GetId(1), p1);
        t->GetPoint(ids->GetId(2), p2);
        area += vtkTriangle::TriangleArea(p0, p1, p2);
    }
    return area;
}

void CListaElementos::girarSelecionados(int i, double graus) {
    CAtor* base = elemento(i);
    if (!base || !base->ator) return;
    const double* centro = base->ator->GetCenter();
    const double c[3] = {centro[0], centro[1], centro[2]};
    // One transform serves the whole selection, so the curves turn as a group about element i's
    // centre. It is fixed before the loop: rebuilding element i moves its actor but no longer
    // shifts the pivot.
    vtkNew<vtkTransform> t;
    t->Translate(c);
    t->RotateWXYZ(graus, 0, 0, 1);
    t->Translate(-c[0], -c[1], -c[2]);
    for (int k : selecao) {
        CAtor* a = elemento(k);
        if (!a || !a->curva) continue;
        transformarNos(*a->curva, t);
        reconstruirCurva(k);
    }
}

// Moves the curves flagged `respeitaAngular`, selected or not. The nodes themselves change, so
// going back takes the inverse transform.
void CListaElementos::transformarCurvas(vtkLinearTransform* t) {
    if (!t) return;
    for (int k = 0; k < elementos.size(); ++k) {
        CAtor* a = elementos.at(k);
        if (!a || !a->curva || !a->respeitaAngular) continue;
        transformarNos(*a->curva, t);
        reconstruirCurva(k);
    }
}

// Keeps node j and slides its partner, node 1 for j = 0 and node 0 otherwise, along their line to
// the set length. From (0,0,0) and (3,4,0) with length 10, the factor is 2 and the partner lands
// on (6,8,0). The caller rebuilds the actors.
void CListaElementos::ajustarComprimento(int i, int j) {
    CAtor* a = elemento(i);
    if (!a || !a->curva || a->comprimento <= 0 || a->curva->itens.size() < 2) return;
    if (j < 0 || j >= a->curva->itens.size()) return;
    const ItemTemplate& p = a->curva->itens.at(j);
    ItemTemplate& q = a->curva->itens[j == 0 ? 1 : 0];
    const double d[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const double L = vtkMath::Norm(d);
    // Coincident nodes give no direction to stretch along. The negated test also turns away NaN.
    if (!(L > 0)) return;
    const double f = a->comprimento / L;
    q.x = p.x + d[0] * f;
    q.y = p.y + d[1] * f;
    q.z = p.z + d[2] * f;
}

// Leaves its answer in three members: the element, the node (-1 for none, -2 for the curve's
// centre) and the index where a node could be inserted. They are reset first, so a miss clears the
// previous pick.
void CListaElementos::pegarPontoCurva(double x, double y, double z, int lado) {
    elementoPego = pontoPego = pontoInsercao = -1;
    CCorte2d* vista = vistaAtual(volume);
    vtkCamera* cam = vista && vista->renderer ? vista->renderer->GetActiveCamera() : nullptr;
    // The parallel scale is half the view's height, so the reach is a fortieth of that height at
    // any zoom. At scale 100 it is 5 units on each axis, a box rather than a sphere.
    const double tol = 0.05 * (cam ? cam->GetParallelScale() : 100);
    // The axis the view looks along is left out, so a node is picked whatever its depth.
    const bool semX = lado == kLadoSagital, semY = lado == kLadoCoronal,
               semZ = lado == kLadoAxial || lado == kLadoAxial2;
    auto perto = [&](double px, double py, double pz) {
        return (semX || std::fabs(px - x) < tol) && (semY || std::fabs(py - y) < tol) &&
               (semZ || std::fabs(pz - z) < tol);
    };
    const bool ctrl = vista && vista->interactor && vista->interactor->GetControlKey() && selecao.size() == 1;
    bool algum = false;
    for (int k = 0; k < elementos.size(); ++k) {
        const CAtor* a = elementos.at(k);
        if (!a || !a->curva || a->curva->itens.isEmpty() || a->status != 0 || a->bloqueado) continue;
        const QList<ItemTemplate>& it = a->curva->itens;
        // The loop does not stop at a hit: where nodes overlap, the last one in list order is
        // kept.
        for (int j = 0; j < it.size(); ++j)
            if (perto(it[j].x, it[j].y, it[j].z)) {
                elementoPego = k;
                pontoPego = j;
                algum = true;
            }
        if (ctrl && vista->renderer) {
            double c[3];
            vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, x, y, z, c);
            for (int j = 0; j + 1 < it.size(); ++j) {
                double p[3], q[3];
                vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, it[j].x, it[j].y, it[j].z, p);
                vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, it[j + 1].x, it[j + 1].y, it[j + 1].z, q);
                // Tests the box around the two ends widened by 10 pixels, not the distance to the
                // line, so a slanted segment accepts clicks well beside it. A hit between nodes 2
                // and 3 gives 3, the index the new node would take.
                if (c[0] >= std::min(p[0], q[0]) - 10 && c[0] <= std::max(p[0], q[0]) + 10 &&
                    c[1] >= std::min(p[1], q[1]) - 10 && c[1] <= std::max(p[1], q[1]) + 10)
                    pontoInsercao = j + 1;
            }
        }
        // The centre is tried while no node has been hit so far, and a hit ends the search. A
        // negative `lado` turns this off.
        if (lado >= 0 && !algum) {
            double m[3];
            centroCurva(*a->curva, m);
            if (perto(m[0], m[1], m[2])) {
                elementoPego = k;
                pontoPego = -2;
                return;
            }
        }
    }
}

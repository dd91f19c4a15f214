// The crop clipping of a slice view: the crop box's bounding planes on the
// view's mappers, less the pair across the view's own normal; the plane's
// refresh after it changed.
#include "views/slices/CCorte2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/Ponto3d.h"
#include "drawings/CQUZDesenhos.h"
#include "portas/IEventListener.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/RecorteVolume.h"

#include <vtkActor.h>
#include <vtkImageResliceMapper.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

// Makes the faces of the crop box the clipping planes of the slice, on both mappers when there are
// two. A view on none of the three main sides passes -1, which names no axis. Nothing happens
// before the view has a mapper.
void CCorte2d::setPlanoObliquo(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    if (!mapper) return;
    // The pair along the view's normal would clip the slice itself away.
    const int semEixo = ladoVista == kLadoAxial     ? 2
                        : ladoVista == kLadoCoronal ? 1
                        : ladoVista == kLadoSagital ? 0
                                                    : -1;
    // AddClippingPlane accumulates, so the earlier box has to go first. Otherwise a narrower old
    // box would keep cutting after the crop is widened.
    removerRecortes();
    for (const auto& plano : planosCaixaAlinhada(xmin, xmax, ymin, ymax, zmin, zmax, semEixo)) {
        mapper->AddClippingPlane(plano);
        if (mapper2) mapper2->AddClippingPlane(plano);
    }
}

// Takes off every clipping plane the mappers hold, whoever added it, not just those of the last
// crop box.
void CCorte2d::removerRecortes() {
    if (!mapper) return;
    mapper->RemoveAllClippingPlanes();
    if (mapper2) mapper2->RemoveAllClippingPlanes();
}

// Writes the cutting plane's values into the caller's plane rather than sharing the object, so a
// later push of this view leaves the copy where it was. Inverting turns a normal (0, 0, 1) into
// (0, 0, -1): the same plane facing the other way. When either plane is null, `destino` stays
// unchanged.
void CCorte2d::copiarPlano(vtkPlane* destino, bool inverter) const {
    vtkPlane* plano = planoCorte();
    if (!destino || !plano) return;
    double n[3];
    plano->GetNormal(n);
    if (inverter)
        for (double& c : n) c = -c;
    destino->SetOrigin(plano->GetOrigin());
    destino->SetNormal(n);
}

namespace {
/// The panoramic shows where the main views cut it: their markers follow
/// every new plane.
void marcadorNaPan(CVolumeCTR* volume, int lado, vtkPlane* plano) {
    PanControle* pan = volume ? volume->panControle : nullptr;
    if (!pan || !plano || !ladoCortePrincipal(lado)) return;
    // The plane is handed over before the refresh, so that the markers are updated from the new
    // position.
    pan->setPlanoMarcador(lado, plano);
    pan->atualizarMarcadores();
}
}  // namespace

// Brings what depends on the plane up to date without giving the plane to the mappers again; that
// is setPlano's part. The angles of all three main views are refreshed, not just this one's, and
// this happens even when this view has no plane yet. A view outside a set does nothing here.
void CCorte2d::atualizarPlano() {
    CCortesMPR* set = conjunto();
    if (!set) return;
    for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
        if (v && v->desenhos) v->desenhos->atualizarAngulo();
    vtkPlane* plano = planoCorte();
    if (!plano) return;
    atualizarContornoPlano(plano->GetNormal(), plano->GetOrigin());
    marcadorNaPan(volume, lado(), plano);
}

// Lays the plane through three points, with the normal along (p1 - origem) x (p2 - origem). From
// origin (0, 0, 0) with p1 (1, 0, 0) and p2 (0, 1, 0) it is (0, 0, 1), and (0, 0, -1) when
// mirrored. The points must not lie on one line, since the cross product is then zero.
void CCorte2d::definirPlanoPorPontos(const Ponto3d& p1, const Ponto3d& origem, const Ponto3d& p2) {
    if (!mapper) return;
    vtkNew<vtkPlaneSource> fonte;
    fonte->SetOrigin(origem.x, origem.y, origem.z);
    // A mirrored view looks from the other side: its normal turns with it.
    const Ponto3d& a = espelhado ? p2 : p1;
    const Ponto3d& b = espelhado ? p1 : p2;
    fonte->SetPoint1(a.x, a.y, a.z);
    fonte->SetPoint2(b.x, b.y, b.z);
    fonte->Update();
    auto plano = vtkSmartPointer<vtkPlane>::New();
    plano->SetOrigin(fonte->GetOrigin());
    plano->SetNormal(fonte->GetNormal());
    setPlano(plano);
    atualizarContornoPlano(plano->GetNormal(), plano->GetOrigin());
    marcadorNaPan(volume, lado(), plano);
}

// The outline is built on the first call with the setting on; later calls only move it. While the
// setting is off, nothing is created or moved.
void CCorte2d::atualizarContornoPlano(const double normal[3], const double centro[3]) {
    if (!configuracaoGlobal()->contornoPlano) return;
    if (!contornoPlano) {
        contornoPlano = vtkSmartPointer<vtkPlaneSource>::New();
        // These corners fix only the size, a square of 100 by 100. The normal and centre set at
        // the end turn and shift it on each call without changing that size.
        contornoPlano->SetOrigin(0, 0, 0);
        contornoPlano->SetPoint1(100, 0, 0);
        contornoPlano->SetPoint2(0, 100, 0);
        contornoPlano->SetXResolution(300);
        contornoPlano->SetYResolution(400);
        vtkNew<vtkPolyDataMapper> m;
        m->SetInputConnection(contornoPlano->GetOutputPort());
        atorPlano = vtkSmartPointer<vtkActor>::New();
        atorPlano->SetMapper(m);
        // Red for axial, green for sagittal, blue for coronal; another side gives black.
        const double cor[3] = {ladoVista == kLadoAxial ? 1.0 : 0.0, ladoVista == kLadoSagital ? 1.0 : 0.0,
                               ladoVista == kLadoCoronal ? 1.0 : 0.0};
        vtkProperty* p = atorPlano->GetProperty();
        p->SetColor(cor[0], cor[1], cor[2]);
        p->SetEdgeColor(cor[0], cor[1], cor[2]);
        // Ambient light alone keeps the colour even, however the plane is turned towards the
        // light.
        p->SetAmbient(0.5);
        p->SetDiffuse(0);
        p->SetSpecular(0);
        p->SetRepresentationToSurface();
        p->EdgeVisibilityOn();
        p->SetOpacity(0.20015);
        CCortesMPR* set = conjunto();
        // One actor is shared by the slice renderers and the 3D view, so moving its source once
        // moves the outline in all of them. It is added only here, at creation.
        if (set)
            for (CCorte2d* v : {set->axial, set->sagital, set->coronal})
                if (v && v->renderer) v->renderer->AddActor(atorPlano);
        if (volume && volume->volume3d && volume->volume3d->renderizador)
            volume->volume3d->renderizador->AddActor(atorPlano);
    }
    // An outline hidden in the meantime shows again with the next plane update.
    if (!atorPlano->GetVisibility()) atorPlano->VisibilityOn();
    contornoPlano->SetNormal(normal[0], normal[1], normal[2]);
    contornoPlano->SetCenter(centro[0], centro[1], centro[2]);
}

void CCorte2d::atualizarTudo() {
    atualizarPlano();
    renderizar();
}

// Both mappers receive the same plane object, so they cut at the same place. The camera's clipping
// range is refitted afterwards, because a moved slice could otherwise fall outside its near and
// far limits.
void CCorte2d::setPlano(vtkPlane* plano) {
    if (!plano || !mapper) return;
    mapper->SetSlicePlane(plano);
    if (mapper2) mapper2->SetSlicePlane(plano);
    alcanceNoCorte();
}

void CCorte2d::alcanceNoCorte() {
    // The picture viewer keeps its fixed range (ajustarZoom).
    if (renderer && ladoVista != kLadoGaleria) renderer->ResetCameraClippingRange();
}

// Moves the plane by `d` along its normal, backwards when negative: with normal (0, 0, -1), a push
// of 2 takes the origin from z 10 to z 8. The listener is told last, once the mappers have the
// moved plane.
void CCorte2d::empurrarPlano(double d) {
    vtkPlane* plano = planoCorte();
    if (!plano) return;
    plano->Push(d);
    setPlano(plano);
    if (IEventListener* o = ouvinte()) o->atualizaSBR();
}

// The view's rotation in degrees, 0 without drawings. Results above 180 lose one full turn: an
// axial line at 30 gives 360 - 30 = 330, returned as -30, and a sagittal line at 120 gives 210,
// returned as -150.
double CCorte2d::anguloRotacao() {
    if (!desenhos) return 0;
    // In this mode the drawings are refreshed before their points are read; in the others the
    // points are used as they stand.
    if (volume && volume->modoAngulacao == 2) desenhos->atualizarAngulo();
    // The line from the horizontal reference point to the crossing, in the
    // view's own plane: coronal x-z, sagittal z-y (a quarter turn on), axial
    // x-y measured the other way round.
    const double* q = desenhos->pontoHorizontal;
    const double* p = desenhos->pontoCruzamento;
    double b = 0;
    switch (ladoVista) {
        case kLadoSagital: b = anguloLinhaGraus(q[2], q[1], p[2], p[1]) + 90; break;
        case kLadoCoronal: b = anguloLinhaGraus(q[0], q[2], p[0], p[2]); break;
        default: b = 360 - anguloLinhaGraus(q[0], q[1], p[0], p[1]); break;
    }
    return b > 180 ? b - 360 : b;
}

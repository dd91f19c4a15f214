// The crop clipping of a slice view: the crop box's bounding planes on the
// view's mappers, less the pair across the view's own normal; the plane's
// refresh after it changed.
#include "views/slices/CCorte2d.h"

#include "views/slices/CCortesMPR.h"
#include "app/Geometria.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/IEventListener.h"
#include "volume/CVolumeCTR.h"
#include "volume/RecorteVolume.h"

#include <vtkImageResliceMapper.h>
#include <vtkPlane.h>

void CCorte2d::setPlanoObliquo(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    if (!mapper) return;
    // The pair along the view's normal would clip the slice itself away.
    const int semEixo = ladoVista == 3 ? 2 : ladoVista == 1 ? 1 : ladoVista == 2 ? 0 : -1;
    removerRecortes();
    for (const auto& plano : planosCaixaAlinhada(xmin, xmax, ymin, ymax, zmin, zmax, semEixo)) {
        mapper->AddClippingPlane(plano);
        if (mapper2) mapper2->AddClippingPlane(plano);
    }
}

void CCorte2d::removerRecortes() {
    if (!mapper) return;
    mapper->RemoveAllClippingPlanes();
    if (mapper2) mapper2->RemoveAllClippingPlanes();
}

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

void CCorte2d::atualizarPlano() {
    CCortesMPR* set = conjunto();
    if (!set) return;
    for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
        if (v && v->desenhos) v->desenhos->atualizarAngulo();
}

void CCorte2d::atualizarTudo() {
    atualizarPlano();
    renderizar();
}

void CCorte2d::setPlano(vtkPlane* plano) {
    if (!plano || !mapper) return;
    mapper->SetSlicePlane(plano);
    if (mapper2) mapper2->SetSlicePlane(plano);
}

void CCorte2d::empurrarPlano(double d) {
    vtkPlane* plano = planoCorte();
    if (!plano) return;
    plano->Push(d);
    setPlano(plano);
    if (IEventListener* o = ouvinte()) o->atualizaSBR();
}

double CCorte2d::anguloRotacao() {
    if (!desenhos) return 0;
    if (volume && volume->modoAngulacao == 2) desenhos->atualizarAngulo();
    // The line from the horizontal reference point to the crossing, in the
    // view's own plane: coronal x-z, sagittal z-y (a quarter turn on), axial
    // x-y measured the other way round.
    const double* q = desenhos->pontoHorizontal;
    const double* p = desenhos->pontoCruzamento;
    double b = 0;
    switch (ladoVista) {
        case 2: b = anguloLinhaGraus(q[2], q[1], p[2], p[1]) + 90; break;
        case 1: b = anguloLinhaGraus(q[0], q[2], p[0], p[2]); break;
        default: b = 360 - anguloLinhaGraus(q[0], q[1], p[0], p[1]); break;
    }
    return b > 180 ? b - 360 : b;
}

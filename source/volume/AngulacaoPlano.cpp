// The plane angulation of a study: the slice images, the volume and the
// elements that follow the angulation turned about the slice crossing.
#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "stores/RegistroCaso.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/CanaisEstudo.h"

#include <vtkActor.h>
#include <vtkImageSlice.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

namespace {

vtkSmartPointer<vtkTransform> giro(double a, double b, double c, const Ponto3d& o, bool inversa) {
    // Pre-multiplied: a point is moved by -o first, turned, and moved back.
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->Translate(o.x, o.y, o.z);
    if (inversa) {
        t->RotateZ(-c);
        t->RotateX(-a);
        t->RotateY(-b);
    } else {
        t->RotateY(b);
        t->RotateX(a);
        t->RotateZ(c);
    }
    t->Translate(-o.x, -o.y, -o.z);
    return t;
}

bool segueAngulacao(const CAtor* a) {
    return a->tipo == kTipoAtorCanal || a->nome.contains(QLatin1String("Canal Mandibular"), Qt::CaseInsensitive) ||
           ehCanalGeradoIngles(a->nome);
}

}  // namespace

void CVolumeCTR::aplicarAngulacaoPlano(double a, double b, double c, const Ponto3d& centro, bool inversa) {
    const auto imagens = giro(a, b, c, centro, inversa);
    const auto cena = giro(a, b, c, centro, inversa);
    if (cortes)
        for (CCorte2d* v : {cortes->sagital, cortes->coronal, cortes->axial})
            if (v) v->setGiroImagem(imagens);
    if (volume) volume->SetUserTransform(cena);
    if (!elementos) return;
    for (CAtor* e : elementos->elementos) {
        if (!e || !segueAngulacao(e)) continue;
        if (e->ator) e->ator->SetUserTransform(cena);
        if (e->ator2) e->ator2->SetUserTransform(cena);
        if (auto* vol = vtkVolume::SafeDownCast(e->volume)) vol->SetUserTransform(cena);
    }
}

void CCorte2d::angularVolume(double a, double b, double c, bool forcar) {
    // Only the plane-angulation mode turns the volume, about the slices' crossing point.
    CCortesMPR* set = conjunto();
    if (!volume || volume->modoAngulacao != 1 || !set) return;
    const Ponto3d centro{set->sagital ? set->sagital->posicaoCorte() : 0,
                         set->coronal ? set->coronal->posicaoCorte() : 0, set->axial ? set->axial->posicaoCorte() : 0};
    // What follows the volume turns back from the stored turn first.
    if (RegistroCaso* caso = volume->caso; caso && caso->centrox > 1 && volume->volume3d) {
        const double antigo[3] = {caso->centrox, caso->centroy, caso->centroz};
        volume->volume3d->girarGeometria(antigo, caso->angx, caso->angy, caso->angz, true);
    }
    // The stored turn is what a later call undoes first.
    if (RegistroCaso* caso = volume->caso) {
        caso->centrox = centro.x;
        caso->centroy = centro.y;
        caso->centroz = centro.z;
        caso->angx = -b;
        caso->angy = -a;
        caso->angz = -c;
    }
    if (CListaCortes* posicao = set->posicaoAngulacaoAtual()) {
        posicao->angx = -b;
        posicao->angy = -a;
        posicao->angz = -c;
    }
    // No turn and no forcing: nothing changes.
    if (a + b + c == 0 && !forcar) return;
    // The transforms replace the previous turn's, so the earlier one is
    // undone with it.
    if (volume->volume3d) {
        const double c3[3] = {centro.x, centro.y, centro.z};
        volume->volume3d->girarGeometria(c3, -b, -a, -c, false);
    }
    volume->aplicarAngulacaoPlano(a, b, c, centro);
    for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
        if (v) v->renderizar();
    volume->renderizar3d();
}

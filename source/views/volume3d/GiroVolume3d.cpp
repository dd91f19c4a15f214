// Turning what follows the volume when the study's planes are angulated.

#include "views/volume3d/CVolume3d.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkNew.h>
#include <vtkVolume.h>
#include <vtkTransform.h>

namespace {

void girarPonto(vtkTransform* t, double& x, double& y, double& z) {
    double p[3] = {x, y, z};
    t->TransformPoint(p, p);
    x = p[0];
    y = p[1];
    z = p[2];
}

}  // namespace

void CVolume3d::girarVolumeEmTorno(const double centro[3], double a1, double a2, double a3, bool desfazer) {
    if (!volumeCTR) return;
    struct Passo {
        char eixo;
        double graus;
    };
    const Passo ordinario[3] = {{'y', -a1}, {'x', -a2}, {'z', -a3}};
    const Passo inverso[3] = {{'z', a3}, {'x', a2}, {'y', a1}};
    const Passo* passos = desfazer ? inverso : ordinario;
    const bool curvas = volumeCTR->modoAngulacao == 0 || volumeCTR->modoAngulacao == 1;
    for (int i = 0; i < 3; ++i) {
        vtkNew<vtkTransform> t;
        t->PostMultiply();
        t->Translate(-centro[0], -centro[1], -centro[2]);
        if (passos[i].eixo == 'x') t->RotateX(passos[i].graus);
        if (passos[i].eixo == 'y') t->RotateY(passos[i].graus);
        if (passos[i].eixo == 'z') t->RotateZ(passos[i].graus);
        t->Translate(centro[0], centro[1], centro[2]);
        if (ListasPontos* pontos = volumeCTR->pontos)
            for (QList<RegistroPonto*>* lista : {&pontos->lista1, &pontos->lista2})
                for (RegistroPonto* r : *lista) {
                    if (!r) continue;
                    girarPonto(t, r->x, r->y, r->z);
                    girarPonto(t, r->x2, r->y2, r->z2);
                }
        if (curvas && volumeCTR->elementos)
            for (CAtor* a : volumeCTR->elementos->elementos)
                if (a && a->curva)
                    for (ItemTemplate& item : a->curva->itens) girarPonto(t, item.x, item.y, item.z);
    }
}

void CVolume3d::setAngulacao(double ax, double ay, double az) {
    m_angulacao[0] = ax;
    m_angulacao[1] = ay;
    m_angulacao[2] = az;
    if (!volumeCTR) return;
    if (volumeCTR->volume) volumeCTR->volume->SetOrientation(ax, ay, az);
    if (volumeCTR->caso) {
        volumeCTR->caso->angx = ax;
        volumeCTR->caso->angy = ay;
        volumeCTR->caso->angz = az;
    }
}

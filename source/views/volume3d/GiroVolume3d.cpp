// Turning what follows the volume when the study's planes are angulated.

#include "views/volume3d/CVolume3d.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/TiposAtor.h"
#include "volume/CVolumeCTR.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

namespace {

void girarPonto(vtkTransform* t, double& x, double& y, double& z) {
    double p[3] = {x, y, z};
    t->TransformPoint(p, p);
    x = p[0];
    y = p[1];
    z = p[2];
}

}  // namespace

void CVolume3d::girarMalhaCanal(CAtor* a, vtkTransform* t) {
    // Canal-generator meshes that follow the angulation turn with the
    // volume; the first turn keeps the mesh as it was.
    if (!a || a->tipo != kTipoAtorSegmentacao || !a->respeitaAngular || !a->malha || !a->malha->GetPoints()) return;
    if (!a->malhaOriginal) {
        auto copia = vtkSmartPointer<vtkPolyData>::New();
        copia->DeepCopy(a->malha);
        m_malhasSemGiro.push_back(copia);
        a->malhaOriginal = copia;
    }
    vtkPoints* pontos = a->malha->GetPoints();
    for (vtkIdType i = 0; i < pontos->GetNumberOfPoints(); ++i) {
        double p[3];
        pontos->GetPoint(i, p);
        t->TransformPoint(p, p);
        pontos->SetPoint(i, p);
    }
    pontos->Modified();
    a->malha->Modified();
}

void CVolume3d::previaAngulacao(double a, double b, double c, bool cortes) {
    if (!volumeCTR || !volumeCTR->cortes) return;
    // The plane angulation's transforms replace the previous ones: a preview
    // never accumulates.
    volumeCTR->aplicarAngulacaoPlano(a, b, c, volumeCTR->cortes->centroCortes());
    if (cortes) volumeCTR->cortes->renderizarCortes();
}

void CVolume3d::alternarVolumes(int) {
    // The 3D view's multi-volume cycling is not built yet; the key reaches it
    // here.
}

void CVolume3d::subtrairFaixa(int inicio, int fim, int subtrair) {
    // With the other voxel tools.
    subtrairFaixaNaCaixa(inicio, fim, subtrair);
}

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
        if (volumeCTR->elementos)
            for (CAtor* a : volumeCTR->elementos->elementos) girarMalhaCanal(a, t);
        if (PanControle* pan = volumeCTR->panControle; pan && pan->pontos) {
            for (vtkIdType k = 0; k < pan->pontos->GetNumberOfPoints(); ++k) {
                double p[3];
                pan->pontos->GetPoint(k, p);
                t->TransformPoint(p, p);
                pan->pontos->SetPoint(k, p);
            }
            pan->pontos->Modified();
        }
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

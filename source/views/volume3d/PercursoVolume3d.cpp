// The fly-through of the 3D view: the camera inside a curve element (or at
// the slice crossing), looking along it, and the study's endoscopic view
// that starts it.
#include "views/volume3d/CVolume3d.h"

#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

/// Subdivisions of the polyline the camera travels on.
constexpr int kSubdivisoesPercurso = 217;
/// How far ahead (mm) the point that gives the viewing direction lies.
constexpr double kPassoDirecao = 0.25;

/// d = (p - q) / m, m the largest absolute component of p - q; false when
/// p and q coincide.
bool direcaoNormalizada(const double p[3], const double q[3], double d[3]) {
    double m = 0;
    for (int i = 0; i < 3; ++i) m = std::max(m, std::fabs(p[i] - q[i]));
    if (!(m > 0)) return false;
    for (int i = 0; i < 3; ++i) d[i] = (p[i] - q[i]) / m;
    return true;
}

/// The point where the three slice planes cross: the slice-view set's, or
/// the positions the views last told the 3D view.
void cruzamentoCortes(const CVolumeCTR* estudo, const EstadoCortes& estado, double c[3]) {
    if (estudo && estudo->cortes && estudo->cortes->sagital && estudo->cortes->coronal && estudo->cortes->axial) {
        const Ponto3d p = estudo->cortes->centroCortes();
        c[0] = p.x;
        c[1] = p.y;
        c[2] = p.z;
        return;
    }
    c[0] = estado.posicoes[EstadoCortes::SAGITAL];
    c[1] = estado.posicoes[EstadoCortes::CORONAL];
    c[2] = estado.posicoes[EstadoCortes::AXIAL];
}

}  // namespace

void CVolume3d::percorrerCurva(double posicao) {
    posicaoCurva = posicao;
    if (!volumeCTR || !renderizador) return;
    vtkCamera* camera = renderizador->GetActiveCamera();
    CListaElementos* lista = volumeCTR->elementos;
    double olho[3], foco[3];
    if (lista && !lista->selecao.isEmpty()) {
        const CAtor* a = lista->primeiroSelecionado();
        if (!a || !a->curva) return;
        auto linha = vtkSmartPointer<vtkPolyData>::New();
        lista->amostrarCurva(a, linha, kSubdivisoesPercurso, -1, false);
        if (!linha->GetPoints() || linha->GetNumberOfPoints() == 0 || linha->GetNumberOfLines() == 0) return;
        auto caminho = vtkSmartPointer<vtkPath2>::New();
        caminho->setEntrada(linha);
        caminho->atualizar(false);
        double q[3], d[3];
        caminho->pontoNoParametro(posicao, olho);
        caminho->pontoNoParametro(posicao + kPassoDirecao, q);
        if (!direcaoNormalizada(olho, q, d)) {
            // At (or past) the end of the curve the point ahead is the end
            // itself: the camera keeps looking the way it came, d taken from
            // the point behind it.
            const double atras = std::min(posicao, caminho->getComprimento()) - kPassoDirecao;
            caminho->pontoNoParametro(atras, q);
            if (!direcaoNormalizada(q, olho, d)) return;  // a curve of one point has no direction
        }
        for (int i = 0; i < 3; ++i) foco[i] = olho[i] - 0.1 * d[i];
    } else {
        cruzamentoCortes(volumeCTR, estadoCortes, olho);
        for (int i = 0; i < 3; ++i) foco[i] = olho[i] - 0.1;
    }
    camera->SetPosition(olho);
    camera->SetFocalPoint(foco);
    // Looking along the view-up would leave the camera without a frame.
    double dop[3], cima[3], cruz[3];
    camera->GetDirectionOfProjection(dop);
    camera->GetViewUp(cima);
    vtkMath::Cross(dop, cima, cruz);
    if (vtkMath::Norm(cruz) < 1e-6) {
        if (std::fabs(dop[2]) < 0.9)
            camera->SetViewUp(0, 0, -1);
        else
            camera->SetViewUp(0, -1, 0);
    }
    camera->OrthogonalizeViewUp();
    renderizador->ResetCameraClippingRange();
    if (janela) janela->Render();
    std::copy(olho, olho + 3, volumeCTR->cursor3d.ponto);
    if (volumeCTR->cortes && volumeCTR->cortes->sagital) volumeCTR->cortes->sagital->renderizar();
}

/*
 * Shows a study's image as a VTK volume rendering on top of the base window, with a camera that
 * can be turned to fixed directions and clipping planes that cut out a slab. montar creates the
 * mapper, volume and camera once and later only swaps the mapper's image. The methods that need
 * those objects test for them first and do nothing before the first build. The study holds entries
 * for this window's volume and render window, added in montar and removed in the destructor, with
 * m_registrado recording that they were made.
 */
#include "views/slices/CCranio.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/PropriedadePadraoVolume.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkPlane.h>
#include <vtkProp.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <cmath>

namespace {

/// The image centre, or the origin without an image.
void centroImagem(vtkImageData* imagem, double c[3]) {
    c[0] = c[1] = c[2] = 0;
    if (!imagem) return;
    double l[6];
    imagem->GetBounds(l);
    // Bounds come as min, max pairs per axis, so 0 and 120 on x give a centre of 60.
    for (int i = 0; i < 3; ++i) c[i] = (l[2 * i] + l[2 * i + 1]) / 2;
}

/// Points the camera from `posicao` at the focal point with `acima` up,
/// then makes it a parallel camera with an orthogonal view-up.
void orientar(vtkCamera* c, const double focal[3], const double posicao[3], const double acima[3]) {
    c->SetFocalPoint(focal);
    c->SetPosition(posicao);
    c->SetViewUp(acima);
}

// The normal is computed first because the view-up is made orthogonal to it. ResetCamera comes
// last: it keeps the viewing direction but sets distance and scale from the visible props. That is
// why callers may place the camera just one unit from the focal point; only the direction of that
// offset matters.
void concluirCamera(vtkRenderer* r) {
    vtkCamera* c = r->GetActiveCamera();
    c->ComputeViewPlaneNormal();
    c->OrthogonalizeViewUp();
    c->ParallelProjectionOn();
    r->ResetCamera();
}

}  // namespace

CCranio::CCranio(CVolumeCTR* estudo) : CJanela(estudo) {}

CCranio::~CCranio() {
    // The study keeps its lists for the rest of its life: this window's
    // entries leave them now, while the volume and the window still exist.
    if (CVolumeCTR* e = estudo(); e && m_registrado) {
        e->volumesExtras.removeAll(atorVolume.Get());
        e->janelas3dExtras.removeAll(janelaRender.Get());
    }
    // The renderer holds its own reference to the volume, so the volume has to be taken out
    // explicitly to stop being drawn.
    if (renderizador && atorVolume) renderizador->RemoveViewProp(atorVolume);
}

void CCranio::montar() {
    if (!sujo) return;
    CJanela::montar();
    if (mapeadorVolume) {
        // A later build changes only the image. Returning here keeps the user's camera and the
        // volume property, and avoids appending the same volume and window to the study's lists
        // twice.
        mapeadorVolume->SetInputData(imagem);
        return;
    }
    mapeadorVolume = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapeadorVolume->SetInputData(imagem);
    atorVolume = vtkSmartPointer<vtkVolume>::New();
    atorVolume->SetMapper(mapeadorVolume);
    renderizador->AddVolume(atorVolume);
    propriedadePadraoVolume(atorVolume);
    double c[3];
    centroImagem(imagem, c);
    const double posicao[3] = {c[0], c[1] + 1, c[2]};
    const double acima[3] = {0, 0, -1};
    orientar(renderizador->GetActiveCamera(), c, posicao, acima);
    concluirCamera(renderizador);
    if (CVolumeCTR* e = estudo()) {
        e->volumesExtras.append(atorVolume);
        e->janelas3dExtras.append(janelaRender);
        m_registrado = true;
    }
}

void CCranio::usarEstiloAtores() {
    if (vtkRenderWindowInteractor* i = garantirInteractor())
        i->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleTrackballActor>::New());
}

void CCranio::vistaPadrao(char letra) {
    if (!renderizador) return;
    vtkCamera* cam = renderizador->GetActiveCamera();
    double c[3];
    centroImagem(imagem, c);
    const double acimaPadrao[3] = {0, 0, -1};
    // Places the camera at the image centre plus the given offset, looking back at the centre.
    const auto por = [&](double dx, double dy, double dz, const double* acima) {
        const double p[3] = {c[0] + dx, c[1] + dy, c[2] + dz};
        orientar(cam, c, p, acima);
    };
    switch (letra) {
        case 'A': por(0, 1, 0, acimaPadrao); break;
        case 'L': por(1, 0, 0, acimaPadrao); break;
        case 'R': por(-1, 0, 0, acimaPadrao); break;
        case 'I': {
            const double acima[3] = {0, -1, 0};
            por(0, 0, 1, acima);
            // The roll turns the view-up half a turn about the viewing direction, so the (0, -1,
            // 0) set just above ends up as +y on screen.
            cam->Roll(180);
            break;
        }
        // The position stays where it was, so the viewing direction can change with the new focal
        // point.
        default: cam->SetFocalPoint(c);
    }
    concluirCamera(renderizador);
}

void CCranio::recortarFatia(int tipo) {
    if (!mapeadorVolume) return;
    CVolumeCTR* e = estudo();
    // The study names its slice positions by pane: "Y" is the sagittal
    // view's (an x), "X" the coronal's (a y), "Z" the axial's (a z).
    const double x = e ? e->posicaoCorteEixo('Y') : 0;
    const double y = e ? e->posicaoCorteEixo('X') : 0;
    const double z = e ? e->posicaoCorteEixo('Z') : 0;
    auto p1 = vtkSmartPointer<vtkPlane>::New();
    auto p2 = vtkSmartPointer<vtkPlane>::New();
    // Truncation goes toward zero: a cut at 10.6 puts the planes at 9 and 11, one at -10.6 at -11
    // and -9.
    p1->SetOrigin(std::trunc(x - 1), std::trunc(y - 1), std::trunc(z - 1));
    p2->SetOrigin(std::trunc(x + 1), std::trunc(y + 1), std::trunc(z + 1));
    if (tipo >= 1 && tipo <= 3) {
        double n[3] = {0, 0, 0};
        // A mapper keeps the side a clipping plane's normal points to. The lower plane faces up
        // the axis and the upper one down it, so what remains lies between them.
        n[tipo - 1] = 1;
        p1->SetNormal(n);
        n[tipo - 1] = -1;
        p2->SetNormal(n);
    }
    // Earlier planes go first; otherwise a second call would keep only the overlap of the old and
    // new slabs.
    mapeadorVolume->RemoveAllClippingPlanes();
    mapeadorVolume->AddClippingPlane(p1);
    mapeadorVolume->AddClippingPlane(p2);
}

void CCranio::ocultarVolume() {
    if (atorVolume) atorVolume->VisibilityOff();
}

void CCranio::adicionarAtor(vtkProp* prop) {
    if (renderizador && prop) renderizador->AddViewProp(prop);
}

void CCranio::usarImagem(bool segundoVolume) {
    CVolumeCTR* e = estudo();
    if (!e) return;
    vtkImageData* im = segundoVolume ? e->imagemSegundoVolume() : nullptr;
    setVolume(im ? im : e->imagemAtual());
}

void CCranio::adicionarAtorElemento(int indice) {
    CVolumeCTR* e = estudo();
    CAtor* a = e && e->elementos ? e->elementos->elemento(indice) : nullptr;
    if (a && a->ator) adicionarAtor(a->ator);
}

void CCranio::receberInteracao3d() {
    CVolumeCTR* e = estudo();
    // The interactor is asked for only when the study has a 3D view to attach to it.
    if (e && e->volume3d) e->volume3d->criarInteracaoJanela(garantirInteractor());
}

vtkSmartVolumeMapper* CCranio::getMapeadorVolume() const {
    return mapeadorVolume;
}

vtkVolume* CCranio::getAtorVolume() const {
    return atorVolume;
}

void registrarJanelaCranio() {
    definirFabricaJanelaCranio([](vtkRenderWindow* janela) -> std::unique_ptr<IJanelaCranio> {
        auto c = std::make_unique<CCranio>(configuracaoGlobal()->volumeAtual);
        c->setJanelaRender(janela, false);
        return c;
    });
}

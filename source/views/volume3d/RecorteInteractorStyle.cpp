/*
 * Turns mouse and key events into a contour and a cut in the 3D view. Presses and right-drag moves
 * append picked points to the view's `contorno`; `cortar` then has the view do the cutting.
 * `cliques` and `tempoClique` carry a left-click pair from one event to the next, while
 * `desenhando` decides whether a move draws or goes to the base style. Adding a point, cutting and
 * undoing each look the view up again through `vista` and do nothing without one.
 */
#include "views/volume3d/RecorteInteractorStyle.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ui/Janelas.h"
#include "views/slices/CCorte2d.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkAbstractPicker.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <cstring>

vtkStandardNewMacro(RecorteInteractorStyle);

RecorteInteractorStyle::RecorteInteractorStyle() : tempoClique(CCorte2d::agoraMs()) {}

// Null both when the study is gone and when it has no 3D view, so callers need only this one test.
CVolume3d* RecorteInteractorStyle::vista() const {
    CVolumeCTR* estudo = m_estudo.get();
    return estudo ? estudo->volume3d : nullptr;
}

void RecorteInteractorStyle::adicionarPontoContorno() {
    vtkRenderWindowInteractor* rwi = this->Interactor;
    CVolume3d* v = vista();
    if (!rwi || !v || !rwi->GetRenderWindow() || !rwi->GetPicker()) return;
    const int* pos = rwi->GetEventPosition();
    const int* tamanho = rwi->GetRenderWindow()->GetSize();
    if (pos[0] < 0 || pos[1] < 0 || pos[0] > tamanho[0] || pos[1] > tamanho[1]) return;
    vtkRenderer* ren = rwi->GetRenderWindow()->GetRenderers()->GetFirstRenderer();
    if (!ren) return;
    rwi->GetPicker()->Pick(pos[0], pos[1], 0, ren);
    double p[3];
    rwi->GetPicker()->GetPickPosition(p);
    if (!v->contorno) v->contorno = vtkSmartPointer<vtkPoints>::New();
    v->contorno->InsertNextPoint(p);
    rwi->GetRenderWindow()->Render();
}

void RecorteInteractorStyle::cortar() {
    CVolume3d* v = vista();
    if (!v) return;
    setCursorOcupado(1);
    if (recorteMalha)
        v->recortarMalhaSelecionada();
    else
        v->recortarVolumeDesenhado();
    setCursorOcupado(0);
}

void RecorteInteractorStyle::OnLeftButtonDown() {
    const int n = cliques;
    cliques = n + 1;
    // With a count of 0 the press lays a point and starts the clock; with 1 it lays none and only
    // tests the elapsed time.
    if (n != 1) {
        tempoClique = CCorte2d::agoraMs();
        adicionarPontoContorno();
        return;
    }
    if (CCorte2d::agoraMs() - tempoClique <= kDuploCliqueMs) cortar();
    cliques = 0;
}

void RecorteInteractorStyle::OnLeftButtonDoubleClick() {
    // Qt delivers the second press of a double click only as the double
    // click, which VTK's style ignores: it is the second press of the pair,
    // however long the first one took to handle.
    cliques = std::max(cliques, 1);
    // Restarting the clock makes the limit test pass: if handling the first press took 400 ms, the
    // difference is still about 0.
    tempoClique = CCorte2d::agoraMs();
    OnLeftButtonDown();
}

void RecorteInteractorStyle::OnMouseMove() {
    // A double click needs two clicks without a move between them.
    cliques = 0;
    if (desenhando)
        adicionarPontoContorno();
    else
        vtkInteractorStyleMultiTouchCamera::OnMouseMove();
}

void RecorteInteractorStyle::OnMiddleButtonDown() {
    vtkInteractorStyleMultiTouchCamera::OnMiddleButtonDown();
}

void RecorteInteractorStyle::OnMiddleButtonUp() {
    vtkInteractorStyleMultiTouchCamera::OnMiddleButtonUp();
}

void RecorteInteractorStyle::OnRightButtonDown() {
    adicionarPontoContorno();
    desenhando = true;
}

void RecorteInteractorStyle::OnRightButtonUp() {
    // Cleared before the cut, so moves after the release reach the base style again.
    desenhando = false;
    cortar();
}

void RecorteInteractorStyle::OnKeyPress() {
    vtkRenderWindowInteractor* rwi = this->Interactor;
    CVolume3d* v = vista();
    if (!rwi || !v) return;
    const char* tecla = rwi->GetKeySym();
    if (!tecla) return;
    const bool apagar = std::strcmp(tecla, "Delete") == 0;
    // Both cases are accepted because Shift or Caps Lock changes the key symbol.
    const bool desfazer = rwi->GetControlKey() && (std::strcmp(tecla, "z") == 0 || std::strcmp(tecla, "Z") == 0);
    if (apagar || desfazer) v->desfazerUltimoRecorte();
}

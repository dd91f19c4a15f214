#include "views/volume3d/CVolume3dInteractorStyle.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <QString>

vtkStandardNewMacro(CVolume3dInteractorStyle);

CVolumeCTR* CVolume3dInteractorStyle::estudoCom3d() const {
    CVolumeCTR* estudo = m_estudo.get();
    return estudo && estudo->volume3d && estudo->volume3d->renderizador ? estudo : nullptr;
}

void CVolume3dInteractorStyle::OnChar() {
    vtkRenderWindowInteractor* rwi = this->Interactor;
    if (!rwi) return;
    const char c = rwi->GetKeyCode();
    if (c == 'r' || c == 'R') {
        if (CVolumeCTR* estudo = estudoCom3d()) {
            estudo->volume3d->renderizador->GetActiveCamera()->SetParallelScale(estudo->limites[5] / 2);
            estudo->renderizar3d();
        }
        return;
    }
    if (c == 'e' || c == 'E' || c == 'q' || c == 'Q') return;
    vtkInteractorStyleTrackballCamera::OnChar();
}

void CVolume3dInteractorStyle::OnKeyPress() {
    vtkRenderWindowInteractor* rwi = this->Interactor;
    CVolumeCTR* estudo = estudoCom3d();
    if (!rwi || !estudo || !rwi->GetKeySym()) return;
    CVolume3d* vista = estudo->volume3d;
    vtkCamera* camera = vista->renderizador->GetActiveCamera();
    const QString tecla = QString::fromLatin1(rwi->GetKeySym());
    const auto e = [&tecla](const char* nome) { return tecla.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
    if (e("c")) {
        if (estudo->listener) estudo->listener->salvarImagemAtual(kLado3d);
    } else if (tecla == QLatin1String("Up") || tecla == QLatin1String("Down")) {
        vista->percorrerCurva(vista->posicaoCurva + (tecla == QLatin1String("Up") ? kPassoPercurso : -kPassoPercurso));
    } else if (e("e")) {
        estudo->ajustarZoom3d();
    } else if (e("p")) {
        camera->SetParallelProjection(!camera->GetParallelProjection());
    } else if (e("l")) {
        if (CCortesMPR* set = estudo->cortes)
            for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
                if (v) v->centralizarNoCruzamento();
    } else if (e("z")) {
        vista->escalaSalva = camera->GetParallelScale();
    } else if (e("x")) {
        camera->SetParallelScale(vista->escalaSalva);
        estudo->renderizar3d();
    } else if (tecla == QLatin1String("Delete")) {
        if (estudo->cortes && estudo->cortes->editorDesenhos)
            estudo->cortes->editorDesenhos->excluirDesenhoSelecionado(0);
        estudo->renderizar3d();
    } else if (e("m") && rwi->GetControlKey() && rwi->GetShiftKey()) {
        if (estudo->listener) estudo->listener->teclaVTK(77, 99);
    }
}

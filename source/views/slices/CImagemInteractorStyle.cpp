// The event dispatch of the image style: window/level, the double-press
// rule, the buttons, the wheel and the keys. The panoramic tools reached
// from here are in EstiloImagemFerramentas.cpp.
#include "views/slices/CImagemInteractorStyle.h"

#include "app/CConfiguracaoGlobal.h"
#include "drawings/CEditorDesenhos.h"
#include "portas/IEventListener.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CDesenho.h"
#include "views/slices/ArrastoJanelaNivel.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "volume/CVolumeCTR.h"

#include <vtkAbstractPropPicker.h>
#include <vtkAssemblyPath.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkObjectFactory.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(CImagemInteractorStyle);

CImagemInteractorStyle::CImagemInteractorStyle() = default;

CImagemInteractorStyle::~CImagemInteractorStyle() {
    // Gives back the reference that StartWindowLevel took with Register.
    if (CurrentImageProperty) CurrentImageProperty->Delete();
}

void CImagemInteractorStyle::setRenderer(vtkRenderer* r) {
    SetCurrentRenderer(r);
}

void CImagemInteractorStyle::configurar(int modo, vtkRenderer* r, PanControle* c) {
    setModo(modo);
    setRenderer(r);
    setPanControle(c);
}

// Ends a running window/level drag without waiting for the button release. Other states are left
// running, so a rotate or a handle drag is not cut short.
void CImagemInteractorStyle::terminarJanelaNivel() {
    if (GetState() != kEstadoJanelaNivel) return;
    EndWindowLevel();
    ReleaseFocus();
}

// Values outside 2..4 are pulled to the nearest end, so 0 becomes 2 and 9 becomes 4; the object is
// marked modified only on a real change.
void CImagemInteractorStyle::SetInteractionMode(int modo) {
    modo = std::clamp(modo, 2, 4);
    if (InteractionMode == modo) return;
    InteractionMode = modo;
    Modified();
}

// --- helpers --------------------------------------------------------------------

CVolumeCTR* CImagemInteractorStyle::estudo() const {
    return panControle ? panControle->estudo() : nullptr;
}

// True while the study's current tool is window/level; false without a study or its cuts object.
// The left button and move handlers read it as a priority switch: while it holds, drawings,
// handles and series drags do not receive the event.
bool CImagemInteractorStyle::condicaoJanelaNivel() const {
    CVolumeCTR* e = estudo();
    return e && e->cortes && e->cortes->ferramentaAtual() == kFerramentaJanelaNivel;
}

bool CImagemInteractorStyle::ferramentaPincel() const {
    CVolumeCTR* e = estudo();
    if (!e || !e->cortes) return false;
    const int f = e->cortes->ferramentaAtual();
    return ferramentaPincelIA(f);
}

bool CImagemInteractorStyle::noRendererPan() const {
    return panControle && CurrentRenderer && CurrentRenderer == panControle->getRendererPan();
}

bool CImagemInteractorStyle::noRendererCortes() const {
    if (!panControle) return false;
    vtkRenderer* r = panControle->getRendererCortes();
    if (!r) return false;
    if (CurrentRenderer == r) return true;
    // An event over another renderer of the same render window counts as well, and so does one
    // over no renderer there. alvoJanela compares the renderer exactly, so the two can differ for
    // the same position.
    return Interactor && r->GetRenderWindow() && r->GetRenderWindow() == Interactor->GetRenderWindow();
}

// Sets CurrentRenderer to the renderer under the cursor. The pane tests depend on it, so the mouse
// handlers call it before they ask which pane was hit.
void CImagemInteractorStyle::encontrar() {
    if (!Interactor) return;
    const int* p = Interactor->GetEventPosition();
    FindPokedRenderer(p[0], p[1]);
}

int CImagemInteractorStyle::alvoJanela() {
    if (!panControle) return 0;
    if (CurrentRenderer && CurrentRenderer == panControle->getRendererPan()) return 1;
    if (CurrentRenderer && CurrentRenderer == panControle->getRendererCortes()) return 2;
    return 0;
}

// Target 1 is the panoramic and 2 the cross-sections, both written through the controller. Target
// 0 writes to the property taken by StartWindowLevel and does nothing while none is held.
void CImagemInteractorStyle::aplicarJanelaNivel(int alvo, double w, double l) {
    if (alvo == 0) {
        if (!CurrentImageProperty) return;
        CurrentImageProperty->SetColorWindow(w);
        CurrentImageProperty->SetColorLevel(l);
    } else if (panControle && alvo == 1) {
        panControle->setJanelaNivelPan(w, l);
    } else if (panControle && alvo == 2) {
        panControle->setJanelaNivelCortes(w, l);
    }
}

// Turns the last mouse step into a world displacement, by projecting both display positions at the
// same depth and subtracting. Without a renderer the positions are still stored, but delta keeps
// its former value.
void CImagemInteractorStyle::calcularDelta() {
    if (!Interactor) return;
    const int* a = Interactor->GetLastEventPosition();
    const int* b = Interactor->GetEventPosition();
    posicaoAnterior[0] = a[0];
    posicaoAnterior[1] = a[1];
    posicaoAtual[0] = b[0];
    posicaoAtual[1] = b[1];
    if (!CurrentRenderer) return;
    double w0[4], w1[4];
    ComputeDisplayToWorld(posicaoAnterior[0], posicaoAnterior[1], 0, w0);
    ComputeDisplayToWorld(posicaoAtual[0], posicaoAtual[1], 0, w1);
    for (int i = 0; i < 3; ++i) delta[i] = w1[i] - w0[i];
}

// An 800 pixel wide window splits at 400, so x = 500 is on the right and x = 400 is not. Layout 2
// and modoAtm swap the answer, giving false for x = 500.
bool CImagemInteractorStyle::ladoDireito(int x) const {
    bool direito = Interactor && x > Interactor->GetSize()[0] / 2;
    if (panControle && (panControle->layout == 2 || panControle->modoAtm())) direito = !direito;
    return direito;
}

void CImagemInteractorStyle::atualizarBarraCortes() {
    CVolumeCTR* e = estudo();
    if (e && e->listener) e->listener->menuController(QStringLiteral("updateSBRCortes"), QString());
}

// Cancels a handle drag: the state and the focus are released without calling soltarAlcaPan, which
// the normal release does.
void CImagemInteractorStyle::fimArrasteFerramenta() {
    limparSelecao();
    moverDesenho = false;
    StopState();
    ReleaseFocus();
}

// --- window/level, pick and slice ---------------------------------------------------

void CImagemInteractorStyle::StartWindowLevel() {
    if (State != VTKIS_NONE || !Interactor || !CurrentRenderer) return;
    StartState(kEstadoJanelaNivel);
    // Fixed at the press for the two panes: a drag begun on the panoramic or the cross-sections
    // goes on changing that pane when the cursor leaves it.
    alvoJanelaNivel = alvoJanela();
    // The topmost image of the renderer: the last image slice met.
    vtkImageSlice* topo = nullptr;
    vtkPropCollection* props = CurrentRenderer->GetViewProps();
    vtkCollectionSimpleIterator it;
    props->InitTraversal(it);
    for (vtkProp* p = props->GetNextProp(it); p; p = props->GetNextProp(it)) {
        // The assembly paths are walked so that a slice nested in an assembly is found too.
        p->InitPathTraversal();
        for (vtkAssemblyPath* caminho = p->GetNextPath(); caminho; caminho = p->GetNextPath())
            if (auto* fatia = vtkImageSlice::SafeDownCast(caminho->GetLastNode()->GetViewProp())) topo = fatia;
    }
    amplitudeJanelaNivel = amplitudeValores(topo);
    vtkImageProperty* propriedade = topo ? topo->GetProperty() : nullptr;
    // The new reference is taken before the old one is dropped. When two drags meet the same
    // property, the reverse order could destroy it in between.
    if (propriedade) propriedade->Register(this);
    if (CurrentImageProperty) CurrentImageProperty->Delete();
    CurrentImageProperty = propriedade;
    // These two panes get their values through the controller, so no property is kept for them.
    if (alvoJanelaNivel == 1 || alvoJanelaNivel == 2) {
        if (CurrentImageProperty) CurrentImageProperty->Delete();
        CurrentImageProperty = nullptr;
    }
    // An observer takes over the start of the gesture: the initial pair below is then not
    // recorded.
    if (HandleObservers && HasObserver(vtkCommand::StartWindowLevelEvent)) {
        InvokeEvent(vtkCommand::StartWindowLevelEvent, this);
        return;
    }
    if (alvoJanelaNivel == 0 && CurrentImageProperty) {
        WindowLevelInitial[0] = CurrentImageProperty->GetColorWindow();
        WindowLevelInitial[1] = CurrentImageProperty->GetColorLevel();
    } else if (alvoJanelaNivel == 1) {
        WindowLevelInitial[0] = panControle->getJanelaPan();
        WindowLevelInitial[1] = panControle->getNivelPan();
    } else if (alvoJanelaNivel == 2) {
        WindowLevelInitial[0] = panControle->getJanelaCortes();
        WindowLevelInitial[1] = panControle->getNivelCortes();
    }
}

void CImagemInteractorStyle::WindowLevel() {
    if (!Interactor || !CurrentRenderer) return;
    const int* p = Interactor->GetEventPosition();
    WindowLevelCurrentPosition[0] = p[0];
    WindowLevelCurrentPosition[1] = p[1];
    if (HandleObservers && HasObserver(vtkCommand::WindowLevelEvent)) {
        InvokeEvent(vtkCommand::WindowLevelEvent, this);
        return;
    }
    const int* tamanho = CurrentRenderer->GetSize();
    // Each move starts again from the pair saved at the press and the total offset, so errors do
    // not add up. With a press at x = 100, moves to 140 and then 130 pass offsets of 40 and 30,
    // and coming back to 100 passes 0.
    const JanelaNivel novo = arrastarJanelaNivel(
        {WindowLevelInitial[0], WindowLevelInitial[1]}, WindowLevelCurrentPosition[0] - WindowLevelStartPosition[0],
        WindowLevelCurrentPosition[1] - WindowLevelStartPosition[1], tamanho[0], tamanho[1], amplitudeJanelaNivel);
    if (alvoJanelaNivel != 1 && alvoJanelaNivel != 2) alvoJanelaNivel = alvoJanela();
    aplicarJanelaNivel(alvoJanelaNivel, novo.janela, novo.nivel);
    Interactor->Render();
}

void CImagemInteractorStyle::EndWindowLevel() {
    if (State != kEstadoJanelaNivel) return;
    if (HandleObservers) InvokeEvent(vtkCommand::EndWindowLevelEvent, this);
    StopState();
}

void CImagemInteractorStyle::StartPick() {
    if (State != VTKIS_NONE) return;
    StartState(kEstadoPick);
    if (HandleObservers) InvokeEvent(vtkCommand::StartPickEvent, this);
}

void CImagemInteractorStyle::Pick() {
    InvokeEvent(vtkCommand::PickEvent, this);
}

void CImagemInteractorStyle::EndPick() {
    if (State != kEstadoPick) return;
    if (HandleObservers) InvokeEvent(vtkCommand::EndPickEvent, this);
    StopState();
}

void CImagemInteractorStyle::StartSlice() {
    if (State != VTKIS_NONE) return;
    StartState(kEstadoFatia);
}

void CImagemInteractorStyle::EndSlice() {
    if (State != kEstadoFatia) return;
    StopState();
}

// Moves the focal point along the view direction, which is what vtkCamera::SetDistance does, so a
// slice taken at the focal point travels through the volume. The vertical mouse step is scaled by
// altura over the pane height in pixels: with a parallel scale of 100 and a 500 pixel pane, 10
// pixels up add 10 * 100 / 500 = 2 to the distance.
void CImagemInteractorStyle::Slice() {
    if (!CurrentRenderer || !Interactor) return;
    vtkCamera* cam = CurrentRenderer->GetActiveCamera();
    const int dy = Interactor->GetEventPosition()[1] - Interactor->GetLastEventPosition()[1];
    const double altura = cam->GetParallelProjection()
                              ? cam->GetParallelScale()
                              : 2 * cam->GetDistance() * std::tan(vtkMath::RadiansFromDegrees(cam->GetViewAngle()) / 2);
    const double pixels = std::max(1, CurrentRenderer->GetSize()[1]);
    double distancia = cam->GetDistance() + dy * altura / pixels;
    const double* faixa = cam->GetClippingRange();
    const double margem = altura * 0.001;
    // Keeps the focal point inside the clipping range by a margin: with altura 100 and a range of
    // 1 to 1000 the limits are 1.1 and 999.9. The inner max keeps the upper limit from falling
    // below the lower one on a very thin range, which std::clamp does not allow.
    distancia = std::clamp(distancia, faixa[0] + margem, std::max(faixa[0] + margem, faixa[1] - margem));
    cam->SetDistance(distancia);
    Interactor->Render();
}

// --- buttons ------------------------------------------------------------------------------

void CImagemInteractorStyle::OnLeftButtonDown() {
    if (!Interactor) return;
    encontrar();
    if (!CurrentRenderer) return;
    calcularDelta();
    // A second press without a move between is swallowed, whatever the time.
    if (++cliques == 2) {
        // OnMouseMove sets the count back to 0, so press, move, press gives two ordinary presses.
        // Pressing three times on the spot swallows the second and lets the third act as a first.
        cliques = 0;
        return;
    }
    botaoPressionado = true;
    alcaAtm = -1;
    moverDesenho = novoDesenho = false;
    if (ferramentaPincel()) {
        // A stroke is opened (with its undo snapshot) and closed on release;
        // these windows paint no dab of their own.
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.BeginBrushStroke();
        motor.SaveUndoSnapshot();
        return;
    }
    const bool condicao = condicaoJanelaNivel();
    if (InteractionMode == kModoCurva && panControle && !condicao && noRendererPan() && pegarAlcaPan()) return;
    if (!condicao && panControle) {
        if (pickDesenhoPan() || iniciarArrasteSerie()) return;
        // A press on either pane that nothing took ends here, so left button window/level,
        // rotation and slicing start there only while the window/level tool is selected.
        if (noRendererPan() || noRendererCortes()) {
            botaoPressionado = false;
            return;
        }
    }
    GrabFocus(EventCallbackCommand);
    const bool shift = Interactor->GetShiftKey(), control = Interactor->GetControlKey();
    if (!shift && !control) {
        WindowLevelStartPosition[0] = Interactor->GetEventPosition()[0];
        WindowLevelStartPosition[1] = Interactor->GetEventPosition()[1];
        StartWindowLevel();
    } else if (InteractionMode == 3 && shift) {
        StartRotate();
    } else if (InteractionMode == 4 && control) {
        StartSlice();
    } else {
        vtkInteractorStyleTrackballCamera::OnLeftButtonDown();
    }
}

void CImagemInteractorStyle::OnMouseMove() {
    if (!Interactor) return;
    encontrar();
    calcularDelta();
    cliques = 0;
    const bool condicao = condicaoJanelaNivel();
    if (arrastandoSerie && !condicao) {
        moverArrasteSerie();
        return;
    }
    // Over the cross-sections only the trackball's pan and dolly move the camera; other moves go
    // to the drawings, unless the window/level tool is selected.
    if (noRendererCortes() && !condicao) {
        if (State == VTKIS_PAN || State == VTKIS_DOLLY)
            vtkInteractorStyleTrackballCamera::OnMouseMove();
        else
            moverDesenhoPan();
        return;
    }
    // With no left press recorded the trackball class gets the move and carries on its own middle
    // and right button drags.
    if (!botaoPressionado) {
        vtkInteractorStyleTrackballCamera::OnMouseMove();
        return;
    }
    if (ferramentaPincel()) return;
    // The tool was switched to window/level during a handle drag: the drag is cancelled instead of
    // following the cursor further.
    if (State == kEstadoFerramenta && condicao) {
        fimArrasteFerramenta();
        botaoPressionado = false;
        return;
    }
    if (!condicao && moverDesenhoPan()) return;
    switch (State) {
        // A handle drag ends its move here, while the other cases go on to the trackball call
        // below, which serves the trackball's own states such as rotate and pan.
        case kEstadoFerramenta: moverAlcaPan(); return;
        case kEstadoJanelaNivel:
            encontrar();
            WindowLevel();
            InvokeEvent(vtkCommand::InteractionEvent, nullptr);
            break;
        case kEstadoPick:
            encontrar();
            Pick();
            InvokeEvent(vtkCommand::InteractionEvent, nullptr);
            break;
        case kEstadoFatia:
            encontrar();
            Slice();
            InvokeEvent(vtkCommand::InteractionEvent, nullptr);
            break;
        default: break;
    }
    vtkInteractorStyleTrackballCamera::OnMouseMove();
}

void CImagemInteractorStyle::OnLeftButtonUp() {
    if (!Interactor) return;
    encontrar();
    botaoPressionado = false;
    const bool condicao = condicaoJanelaNivel();
    if (arrastandoSerie && !condicao) {
        soltarArrasteSerie();
        return;
    }
    if (ferramentaPincel()) {
        moverDesenho = false;
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.EndBrushStroke();
        motor.FlushMaskModifiedCallback();
        ReleaseFocus();
        return;
    }
    // Releases off the cross-sections, and all of them while window/level is selected, end the
    // state they find; the trackball handler then closes its own states such as rotate.
    if (!panControle || !noRendererCortes() || condicao) {
        if (!condicao && soltarDesenhoPan()) return;
        moverDesenho = false;
        if (condicao && State == kEstadoFerramenta) {
            fimArrasteFerramenta();
            return;
        }
        switch (State) {
            case kEstadoFerramenta:
                soltarAlcaPan();
                StopState();
                ReleaseFocus();
                break;
            case kEstadoJanelaNivel:
                EndWindowLevel();
                ReleaseFocus();
                break;
            case kEstadoFatia:
                EndSlice();
                ReleaseFocus();
                break;
            default: break;
        }
        vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
        return;
    }
    // A release on the cross-sections that no drawing took ends the drag.
    const bool desenho = soltarDesenhoPan();
    moverDesenho = false;
    if (desenho) return;
    alcaAtm = -1;
    limparSelecao();
    if (State != VTKIS_NONE) StopState();
    ReleaseFocus();
}

void CImagemInteractorStyle::OnMiddleButtonDown() {
    if (!Interactor) return;
    encontrar();
    if (!CurrentRenderer) return;
    // Shift slices in modes 3 and 4 except over the cross-sections, where the middle button keeps
    // its trackball meaning.
    if (!noRendererCortes() && (InteractionMode == 3 || InteractionMode == 4) && Interactor->GetShiftKey()) {
        GrabFocus(EventCallbackCommand);
        StartSlice();
        return;
    }
    vtkInteractorStyleTrackballCamera::OnMiddleButtonDown();
}

void CImagemInteractorStyle::OnMiddleButtonUp() {
    if (!noRendererCortes() && State == kEstadoFatia) {
        EndSlice();
        ReleaseFocus();
    }
    vtkInteractorStyleTrackballCamera::OnMiddleButtonUp();
}

void CImagemInteractorStyle::OnRightButtonDown() {
    if (!Interactor) return;
    encontrar();
    if (noRendererCortes()) {
        // noRendererCortes also accepts another renderer of that window, so the dolly is pointed
        // at the cross-sections' own camera. The same test has already shown panControle to be
        // non-null.
        CurrentRenderer = panControle->getRendererCortes();
        GrabFocus(EventCallbackCommand);
        StartDolly();
        return;
    }
    if (!CurrentRenderer) return;
    GrabFocus(EventCallbackCommand);
    // Shift picks in every mode and is tested first; Control then means slicing in mode 3 and
    // spinning in mode 4.
    if (Interactor->GetShiftKey())
        StartPick();
    else if (InteractionMode == 3 && Interactor->GetControlKey())
        StartSlice();
    else if (InteractionMode == 4 && Interactor->GetControlKey())
        StartSpin();
    else
        vtkInteractorStyleTrackballCamera::OnRightButtonDown();
}

void CImagemInteractorStyle::OnRightButtonUp() {
    if (noRendererCortes()) {
        if (State == VTKIS_DOLLY) EndDolly();
        ReleaseFocus();
        return;
    }
    if (State == VTKIS_SPIN) {
        EndSpin();
    } else if (State == kEstadoPick) {
        EndPick();
        ReleaseFocus();
    } else if (State == kEstadoFatia) {
        EndSlice();
        ReleaseFocus();
    }
    vtkInteractorStyleTrackballCamera::OnRightButtonUp();
}

void CImagemInteractorStyle::OnMouseWheelForward() {
    // In these modes the wheel steps the cuts, -1 forward and 1 backward, and never zooms: without
    // a controller the turn is swallowed.
    if (InteractionMode == kModoCurva || InteractionMode == 4) {
        if (panControle) passoCortes(-1);
        return;
    }
    vtkInteractorStyleTrackballCamera::OnMouseWheelForward();
}

void CImagemInteractorStyle::OnMouseWheelBackward() {
    if (InteractionMode == kModoCurva || InteractionMode == 4) {
        if (panControle) passoCortes(1);
        return;
    }
    vtkInteractorStyleTrackballCamera::OnMouseWheelBackward();
}

// --- keys -----------------------------------------------------------------------------------

void CImagemInteractorStyle::OnChar() {
    if (!Interactor) return;
    const char k = Interactor->GetKeyCode();
    switch (k) {
        // VTK's exit, stereo, surface and wireframe keys: the image windows
        // are panes of the main window and must never close or change look.
        case 7:
        case 's':
        case 'S':
        case 'c':
        case 'C':
        case 'e':
        case 'E':
        case 'v':
        case 'V': return;
        case 'f':
        case 'F': {
            AnimState = VTKIS_ANIM_ON;
            encontrar();
            const int* p = Interactor->GetEventPosition();
            auto* picker = vtkAbstractPropPicker::SafeDownCast(Interactor->GetPicker());
            if (picker && CurrentRenderer) {
                // The camera flies only if this pick hits a prop under the cursor; GetPath is null
                // otherwise.
                picker->Pick(p[0], p[1], 0, CurrentRenderer);
                if (picker->GetPath()) Interactor->FlyToImage(CurrentRenderer, picker->GetPickPosition());
            }
            AnimState = VTKIS_ANIM_OFF;
            return;
        }
        case 'r':
        case 'R':
            if (Interactor->GetShiftKey() || Interactor->GetControlKey()) {
                vtkInteractorStyleTrackballCamera::OnChar();
            } else if (HandleObservers && HasObserver(vtkCommand::ResetWindowLevelEvent)) {
                InvokeEvent(vtkCommand::ResetWindowLevelEvent, this);
            } else {
                // Brings back the pair saved at the start of the last drag: after a drag in this
                // pane from 5000/1500 to 3000/1000, R gives 5000/1500 again.
                alvoJanelaNivel = alvoJanela();
                aplicarJanelaNivel(alvoJanelaNivel, WindowLevelInitial[0], WindowLevelInitial[1]);
                Interactor->Render();
            }
            return;
        default: vtkInteractorStyleTrackballCamera::OnChar();
    }
}

void CImagemInteractorStyle::OnKeyPress() {
    if (!Interactor || !panControle) return;
    // GetKeySym may return null, and building a std::string from null is undefined.
    const std::string tecla = Interactor->GetKeySym() ? Interactor->GetKeySym() : "";
    CVolumeCTR* e = estudo();
    if (tecla == "Delete" || tecla == "BackSpace") {
        CEditorDesenhos* editor = e && e->cortes ? e->cortes->editorDesenhos : nullptr;
        if (!editor) return;
        const int ladoSelecionado = editor->desenhoAtual ? editor->desenhoAtual->lado : -1;
        // The selected drawing decides the pane when it belongs to 4 or 8, wherever the cursor is.
        // Otherwise the current renderer does: the cross-sections give 8, everything else 4. The
        // pane is worked out before the deletion, because it is read from the selected drawing.
        const int lado = ladoSelecionado == 4 || ladoSelecionado == 8 ? ladoSelecionado : noRendererCortes() ? 8 : 4;
        editor->excluirDesenhoSelecionado(lado);
        e->alterado = true;
        renderizarLado(lado);
    } else if (tecla == "h" || tecla == "H") {
        panControle->ocultarCurva();
        renderizarPan(panControle);
    } else if (tecla == "p" || tecla == "P") {
        panControle->montarCortes(true);
        renderizarPan(panControle);
    }
}

void CImagemInteractorStyle::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "Window Level Current Position: (" << WindowLevelCurrentPosition[0] << ", "
       << WindowLevelCurrentPosition[1] << ")\n";
    os << indent << "Window Level Start Position: (" << WindowLevelStartPosition[0] << ", "
       << WindowLevelStartPosition[1] << ")\n";
    os << indent << "Interaction Mode: ";
    // SetInteractionMode stores only 2, 3 or 4; the default branch prints any other value.
    switch (InteractionMode) {
        case 2: os << "Image2D\n"; break;
        case 3: os << "Image3D\n"; break;
        case 4: os << "ImageSlicing\n"; break;
        default: os << "Unknown\n"; break;
    }
    const auto vetor = [&](const char* nome, const double* v) {
        os << indent << nome << " (" << v[0] << ", " << v[1] << ", " << v[2] << ")\n";
    };
    vetor("X View Right Vector:", XViewRightVector);
    vetor("X View Up Vector:", XViewUpVector);
    vetor("Y View Right Vector:", YViewRightVector);
    vetor("Y View Up Vector:", YViewUpVector);
    vetor("Z View Right Vector:", ZViewRightVector);
    vetor("Z View Up Vector:", ZViewUpVector);
}

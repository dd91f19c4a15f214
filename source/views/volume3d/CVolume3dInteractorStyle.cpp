/*
 * Turns the mouse and key events of the 3D pane into camera moves, drags of box elements and
 * Alt-click picks on the volume. A left press chooses the path: Alt picks a point, a ring or box
 * under the mouse starts an element drag, and anything else goes to VTK's trackball camera. That
 * choice lives in modo (0 none, 1 move, 2 turn) and arrastandoCamera until the left release clears
 * both, while moveu tells a still click from a drag. The study is looked up again and null-checked
 * on each event.
 */
#include "views/volume3d/CVolume3dInteractorStyle.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/TiposAtor.h"
#include "stores/TiposDesenho.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkAbstractPicker.h>
#include <vtkCamera.h>
#include <vtkInteractorObserver.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTransform.h>

#include <QString>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(CVolume3dInteractorStyle);

// Yields the study only when its 3D view and that view's renderer exist too, so after one null
// test a caller may use volume3d->renderizador directly.
CVolumeCTR* CVolume3dInteractorStyle::estudoCom3d() const {
    CVolumeCTR* estudo = m_estudo.get();
    return estudo && estudo->volume3d && estudo->volume3d->renderizador ? estudo : nullptr;
}

// Filters characters before the VTK base class sees them, since its own bindings for r, e and q
// would reset the camera or end the interactor.
void CVolume3dInteractorStyle::OnChar() {
    vtkRenderWindowInteractor* rwi = this->Interactor;
    if (!rwi) return;
    const char c = rwi->GetKeyCode();
    if (c == 'r' || c == 'R') {
        if (CVolumeCTR* estudo = estudoCom3d()) {
            // A parallel scale is half the viewport height in world units, so a limites[5] of 200
            // gives a scale of 100 and that extent just fills the pane's height.
            estudo->volume3d->renderizador->GetActiveCamera()->SetParallelScale(estudo->limites[5] / 2);
            estudo->renderizar3d();
        }
        return;
    }
    // Swallowed here because the base class would exit the interactor; OnKeyPress gives e a
    // meaning of its own.
    if (c == 'e' || c == 'E' || c == 'q' || c == 'Q') return;
    vtkInteractorStyleTrackballCamera::OnChar();
}

// Works on key symbols, not characters, because Up, Down and Delete are told apart by name.
// Letters match in either case, so Shift or Caps Lock doesn't matter. The base class isn't called.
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
        // Pairs with x below: press z at scale 120, zoom in to 40, and x brings back 120. VTK
        // ignores this scale while the camera is in perspective.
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

// Mouse moves call this constantly, so the early return limits the listener to real changes of
// state. The flag is updated even when there is no listener to tell.
void CVolume3dInteractorStyle::setSobreElemento(bool sobre) {
    if (sobre == sobreElemento) return;
    sobreElemento = sobre;
    CVolumeCTR* estudo = m_estudo.get();
    if (estudo && estudo->listener) estudo->listener->setCursorCorte(sobre ? kCursorAgarrar : kCursorNormal);
}

void CVolume3dInteractorStyle::atualizarCursor() {
    CVolumeCTR* estudo = estudoCom3d();
    if (!estudo || !estudo->listener || !this->Interactor) return;
    bool sobre = modo != 0;
    // Picking runs only when neither drag is under way: an element drag already counts as being
    // over it, and a left-button camera drag as not.
    if (!sobre && !arrastandoCamera) {
        const int* p = this->Interactor->GetEventPosition();
        sobre = estudo->volume3d->pegarAnel(p[0], p[1]) >= 0 || estudo->volume3d->pegarElementoCaixa(p[0], p[1]) >= 0;
    }
    setSobreElemento(sobre);
}

// Call it after the base class handler, so that the camera has already moved when the listener is
// told.
void CVolume3dInteractorStyle::avisarCamera() {
    CVolumeCTR* estudo = m_estudo.get();
    if (estudo && estudo->listener) estudo->listener->atualizaCameraSolumbra();
}

void CVolume3dInteractorStyle::OnLeftButtonDown() {
    pressionado = true;
    moveu = false;
    if (this->Interactor && this->Interactor->GetAltKey()) {
        pegarNoVolume();
        return;
    }
    CVolumeCTR* estudo = estudoCom3d();
    if (estudo && this->Interactor) {
        CVolume3d* vista = estudo->volume3d;
        const int x = this->Interactor->GetEventPosition()[0], y = this->Interactor->GetEventPosition()[1];
        // The drag starts on a ring of the selected box (a turn), else on a
        // box (a move); the element is selected for handling.
        const auto iniciar = [&](int qual, int qualAnel) {
            vista->selecionarElementoCaixa(qual);
            ultimoX = x;
            ultimoY = y;
            elemento = qual;
            anel = qualAnel;
            modo = qualAnel >= 0 ? 2 : 1;
            // Reference angle for the first move: without it, the element would jump by whatever
            // angle an earlier drag left behind.
            if (modo == 2) anguloAnterior = vista->anguloArrasteAnel(elemento, anel, x, y);
            arrastandoCamera = false;
            setSobreElemento(true);
        };
        // Rings are tried before boxes, so a ring drawn over a box wins the press. A ring belongs
        // to the selected element, hence elementoSelecionado is the one dragged.
        const int i = vista->pegarAnel(x, y);
        if (i >= 0) {
            iniciar(estudo->elementoSelecionado, i);
            return;
        }
        const int caixa = vista->pegarElementoCaixa(x, y);
        if (caixa >= 0) {
            iniciar(caixa, -1);
            return;
        }
    }
    // Records that the base class got this press, so that the release is forwarded only in that
    // case.
    arrastandoCamera = true;
    setSobreElemento(false);
    vtkInteractorStyleTrackballCamera::OnLeftButtonDown();
}

void CVolume3dInteractorStyle::OnMouseMove() {
    // Set before any branch: a single move event between press and release is enough to make it a
    // drag, and the release then neither selects nor deselects.
    moveu = true;
    if (modo != 0) {
        setSobreElemento(true);
        arrastar();
        return;
    }
    atualizarCursor();
    vtkInteractorStyleTrackballCamera::OnMouseMove();
    // Plain hovering leaves the camera alone, so the listener hears only of moves made with a
    // button held.
    if (arrastandoCamera || botaoDireito) avisarCamera();
}

// Applies the mouse step since the last applied position to the element: a shift in world space
// for modo 1, a turn about a ring for modo 2. The early returns leave ultimoX and ultimoY
// untouched, so a skipped step is not lost.
void CVolume3dInteractorStyle::arrastar() {
    CVolumeCTR* estudo = estudoCom3d();
    CAtor* a = estudo && estudo->elementos ? estudo->elementos->elemento(elemento) : nullptr;
    if (!a || !this->Interactor) return;
    const int x = this->Interactor->GetEventPosition()[0], y = this->Interactor->GetEventPosition()[1];
    if (x == ultimoX && y == ultimoY) return;
    vtkRenderer* r = estudo->volume3d->renderizador;
    if (modo == 1) {
        if (a->tipo != kTipoAtorCaixa || !a->transformacao) return;
        double o[3], d[3], w0[4], w1[4];
        const double zero[3] = {0, 0, 0};
        a->transformacao->TransformPoint(zero, o);
        // Gives the display depth of the box's origin. Unprojecting both mouse positions at that
        // same depth makes the box keep pace with the cursor, even in perspective, where a farther
        // box must travel more per pixel.
        vtkInteractorObserver::ComputeWorldToDisplay(r, o[0], o[1], o[2], d);
        vtkInteractorObserver::ComputeDisplayToWorld(r, ultimoX, ultimoY, d[2], w0);
        vtkInteractorObserver::ComputeDisplayToWorld(r, x, y, d[2], w1);
        const double delta[3] = {w1[0] - w0[0], w1[1] - w0[1], w1[2] - w0[2]};
        estudo->moverElementoCaixa(elemento, delta);
    } else if (modo == 2) {
        if (a->tipo != kTipoAtorCaixa || anel < 0 || anel > 2) return;
        const double angulo = estudo->volume3d->anguloArrasteAnel(elemento, anel, x, y);
        // The raw difference jumps where the angle wraps: from 179 to -179 it is -358, which the
        // loops turn into 2, the short way round.
        double delta = angulo - anguloAnterior;
        while (delta > 180) delta -= 360;
        while (delta < -180) delta += 360;
        // A step too small to show accumulates: the last position stays.
        if (std::fabs(delta) < 0.05) return;
        estudo->girarElementoCaixa(elemento, anel, delta);
        // Moved on only after a real turn. With readings 0.02, 0.04 and 0.06 past the last angle,
        // the first two return early and the third turns by the full 0.06.
        anguloAnterior = angulo;
    }
    ultimoX = x;
    ultimoY = y;
}

// Returns true when a ring or box lies under the mouse. A ring hit changes no selection, as its
// element is already the selected one. With menu set, the context menu is asked for last, once the
// selection is in place.
bool CVolume3dInteractorStyle::selecionarCaixaSobMouse(bool menu) {
    CVolumeCTR* estudo = estudoCom3d();
    if (!estudo || !this->Interactor) return false;
    CVolume3d* vista = estudo->volume3d;
    const int x = this->Interactor->GetEventPosition()[0], y = this->Interactor->GetEventPosition()[1];
    bool achou = vista->pegarAnel(x, y) >= 0;
    if (!achou) {
        const int caixa = vista->pegarElementoCaixa(x, y);
        if (caixa < 0) return false;
        estudo->ativarWidgetElemento(caixa, false);
        if (estudo->listener) {
            // The order matters: reversed, the last thing the listener heard would be that no
            // element is selected.
            estudo->listener->objetoSelecionado(kSelecaoElemento, kSelecaoNenhumElemento);
            estudo->listener->objetoSelecionado(kSelecaoElemento, caixa);
        }
        achou = true;
    }
    if (menu && estudo->listener) estudo->listener->contextMenuVTK(kSelecaoNenhumElemento);
    return achou;
}

void CVolume3dInteractorStyle::OnLeftButtonUp() {
    pressionado = false;
    // An element drag never reached the base class at the press, so its release is not forwarded
    // either.
    if (modo != 0) {
        modo = 0;
        elemento = anel = -1;
        arrastandoCamera = false;
    } else {
        if (arrastandoCamera) vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
        arrastandoCamera = false;
        const bool alt = this->Interactor && this->Interactor->GetAltKey();
        // The call stays last in the test because it changes the selection: it must run only for a
        // still click without Alt. When it finds nothing, the click fell on empty space and clears
        // the selection.
        if (!moveu && !alt && !selecionarCaixaSobMouse(false)) {
            if (CVolumeCTR* estudo = estudoCom3d()) {
                estudo->ativarWidgetElemento(-1, true);
                if (estudo->listener) estudo->listener->objetoSelecionado(kSelecaoElemento, kSelecaoNenhumElemento);
            }
        }
    }
    // Runs after modo and arrastandoCamera are reset, so the cursor reflects what is really under
    // the mouse.
    atualizarCursor();
}

void CVolume3dInteractorStyle::OnRightButtonDown() {
    pressionado = true;
    botaoDireito = true;
    moveu = false;
    atualizarCursor();
    vtkInteractorStyleTrackballCamera::OnRightButtonDown();
}

void CVolume3dInteractorStyle::OnRightButtonUp() {
    pressionado = false;
    botaoDireito = false;
    // A still right click on an element gets its menu inside the call; elsewhere the selection is
    // cleared and the pane's own menu is requested.
    if (!moveu && !selecionarCaixaSobMouse(true)) {
        if (CVolumeCTR* estudo = estudoCom3d()) {
            estudo->ativarWidgetElemento(-1, true);
            if (estudo->listener) estudo->listener->contextMenuVTK(kLado3d);
        }
    }
    // Forwarded on both paths, because the press always went to the base class and the dolly it
    // began has to end.
    vtkInteractorStyleTrackballCamera::OnRightButtonUp();
    atualizarCursor();
    avisarCamera();
}

void CVolume3dInteractorStyle::OnMouseWheelForward() {
    vtkInteractorStyleTrackballCamera::OnMouseWheelForward();
    avisarCamera();
}

void CVolume3dInteractorStyle::OnMouseWheelBackward() {
    vtkInteractorStyleTrackballCamera::OnMouseWheelBackward();
    avisarCamera();
}

void CVolume3dInteractorStyle::OnEnter() {
    atualizarCursor();
}

// Once the mouse is outside, no hover test would restore the normal cursor.
void CVolume3dInteractorStyle::OnLeave() {
    setSobreElemento(false);
}

// Picks a volume point for an Alt press, then lets the current tool decide: measure, arrow and
// text create drawings and leave the cuts in place, while other tools move the cuts there, the
// point tool also adding a point.
void CVolume3dInteractorStyle::pegarNoVolume() {
    vtkRenderWindowInteractor* rwi = this->Interactor;
    CVolumeCTR* estudo = estudoCom3d();
    vtkRenderWindow* janela = rwi ? rwi->GetRenderWindow() : nullptr;
    vtkRenderer* renderer = janela ? janela->GetRenderers()->GetFirstRenderer() : nullptr;
    vtkAbstractPicker* picker = rwi ? rwi->GetPicker() : nullptr;
    if (!estudo || !renderer || !picker) return;
    // A press outside the pane (a drag that left it, a synthetic event) is
    // taken at the nearest border pixel.
    const int* tamanho = janela->GetSize();
    // In a pane 800 wide, -5 becomes 0 and 900 becomes 799. The inner max keeps the upper bound
    // from dropping below 0 for an empty window, which std::clamp doesn't allow.
    const int x = std::clamp(rwi->GetEventPosition()[0], 0, std::max(0, tamanho[0] - 1));
    const int y = std::clamp(rwi->GetEventPosition()[1], 0, std::max(0, tamanho[1] - 1));
    picker->Pick(x, y, 0, renderer);
    double p[3];
    picker->GetPickPosition(p);

    CCortesMPR* set = estudo->cortes;
    const int ferramenta = set ? set->ferramentaAtual() : kFerramentaNavegar;
    const bool desenho =
        ferramenta == kFerramentaMedir || ferramenta == kFerramentaSeta || ferramenta == kFerramentaTexto;
    if (set && !desenho) {
        set->moverCortes(p[0], p[1], p[2]);
        // Positions are read back from the cuts after the move, so the 3D cursor sits where they
        // ended up; it needs all three.
        if (set->sagital && set->coronal && set->axial)
            estudo->posicionarCursor3d(set->sagital->posicaoCorte(), set->coronal->posicaoCorte(),
                                       set->axial->posicaoCorte());
        for (CCorte2d* v : {set->coronal, set->sagital, set->axial})
            if (v) v->centralizarNoCruzamento();
    }
    janela->Render();
    if (!set) return;

    if (ferramenta == kFerramentaPontos) {
        if (set->axial && set->axial->desenhos)
            set->axial->desenhos->adicionarPonto(p[0], p[1], p[2], kFerramentaPontos);
        set->renderizarCortes();
        rwi->Render();
        return;
    }
    CEditorDesenhos* editor = set->editorDesenhos;
    if (!desenho || !editor) return;
    // The 3D pane's drawings are filed by phase, not by slice position.
    const int fase = editor->idFaseAtual();
    if (ferramenta == kFerramentaMedir) {
        CDesenho* atual = editor->desenhoAtual;
        // A measurement whose two ends coincide counts as still open. After a click at (10, 20,
        // 30) both ends hold that point; one at (40, 20, 30) moves the end, so a third click
        // starts a new measurement.
        if (atual && atual->tipo == kDesenhoMedida && atual->lado == kLado3d && atual->x == atual->x2 &&
            atual->y == atual->y2 && atual->z == atual->z2) {
            // The second Alt-click ends the measurement the first started.
            editor->setPosicaoFinal(p[0], p[1], p[2]);
            atual->lincar = false;
        } else {
            editor->iniciarDesenho(kDesenhoMedida);
            editor->setPosicaoInicial(p[0], p[1], p[2], kDesenhoMedida, kLado3d, fase);
            // Putting the end on the start marks the measurement as open for the next Alt-click.
            editor->setPosicaoFinal(p[0], p[1], p[2]);
            if (editor->desenhoAtual) editor->desenhoAtual->Fase = fase;
        }
    } else {
        // In the 3D pane a text stands on an arrow pinned to the border,
        // unless the text tool makes a pending kind (a stamp).
        const int tipo = ferramenta == kFerramentaTexto && editor->tipoPendente == 0
                             ? editor->tipoPorFerramenta(kFerramentaSeta)
                             : editor->tipoPorFerramenta(ferramenta);
        editor->iniciarDesenho(tipo);
        editor->setPosicaoInicial(p[0], p[1], p[2], tipo, kLado3d, fase);
        editor->setPosicaoFinal(p[0], p[1], p[2]);
        // Clamped before the cast, since -1 as unsigned would become a huge number.
        editor->setTextoNumero(static_cast<unsigned>(std::max(0, editor->indiceFaseVisivel)));
        // With Ctrl held, the drawing is created without the pending text.
        if (CDesenho* d = editor->desenhoAtual; d && !rwi->GetControlKey()) {
            d->texto = editor->textoPendente;
            d->Fase = fase;
        }
    }
    estudo->abrirFaseContexto(editor->desenhoAtual);
    estudo->renderizar3d();
}

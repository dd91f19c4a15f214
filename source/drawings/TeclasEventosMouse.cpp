// The keyboard of the slice views: display switches, zoom, slice steps with
// the arrow keys, undo and redo of drawings, captures, the Space
// window/level, crop editing and the hand-over of other keys to the main
// window.
#include "drawings/EventosMouse.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PerfilDisplay.h"
#include "app/ui/CSelecionarDialog2.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <QString>

#include <cctype>

namespace {

/// Qt's key code of function key 1 less one.
constexpr int kTeclaF0 = 0x100002f;

// A missing interactor and a missing key symbol both come out as an empty string, so callers
// compare the result without null checks.
std::string simbolo(vtkRenderWindowInteractor* i) {
    const char* s = i ? i->GetKeySym() : nullptr;
    return s ? std::string(s) : std::string();
}

/// Letters compare in lower case; every other symbol as it comes.
std::string normalizado(std::string s) {
    // Only one-character symbols are folded; names such as "Tab" or "F2" keep their spelling,
    // which the comparisons below rely on. The cast to unsigned char is needed because isalpha and
    // tolower are undefined for negative char values.
    if (s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0])))
        s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

/// The main window's key code of a symbol that no command takes: function
/// keys by their number, anything else 0.
int codigoTecla(const std::string& s) {
    // "F5" parses to 5 and gives 0x100002f + 5 = 0x1000034. A single letter is too short to be a
    // function key and gives 0.
    if (s.size() < 2 || s[0] != 'F') return 0;
    bool ok = false;
    const int n = QString::fromStdString(s.substr(1)).toInt(&ok, 10);
    return kTeclaF0 + (ok ? n : 0);
}

/// One modal slider dialog; its value once closed.
int perguntarValor(const QString& titulo, const QString& dica, int minimo, int maximo, int valor) {
    // The texts and the range go in before montarTela, and the value is read after it returns. The
    // dialog gets the addresses of the caller's strings, which live until this function ends.
    CSelecionarDialog2 dialogo(nullptr);
    dialogo.setTextos(&titulo, &dica);
    dialogo.setFaixa(minimo, maximo);
    dialogo.setValor(valor);
    dialogo.montarTela();
    return dialogo.valor();
}

}  // namespace

// Holding Ctrl and Alt hides the drawings until a key is released. Space is only recorded here;
// OnKeyPress reads the flag to end a window/level drag.
void EventosMouse::OnKeyDown() {
    if (simbolo(Interactor) == "space") espacoPressionado = true;
    if (Interactor && Interactor->GetControlKey() && Interactor->GetAltKey() && desenhos) {
        desenhos->ocultar = 1;
        renderizarCortes();
    }
}

void EventosMouse::OnKeyUp() {
    if (simbolo(Interactor) == "space") espacoPressionado = false;
    // Releasing any key brings the drawings back, but only when `ocultar` holds the 1 that
    // OnKeyDown sets; another value is left alone.
    if (desenhos && desenhos->ocultar == 1) {
        desenhos->ocultar = 0;
        renderizarCortes();
    }
}

// Filters what the base style may see: some characters are dropped, Ctrl+Z and Ctrl+Y go to the
// drawing editor, and the rest is passed on.
void EventosMouse::OnChar() {
    if (!Interactor) return;
    const char k = Interactor->GetKeyCode();
    const std::string s = normalizado(simbolo(Interactor));
    // The base style's pick is not used; its 'e' and 'q' would end the
    // program's event loop and '3' would switch the window to stereo.
    if (k == 'p' || k == 'P' || k == 'e' || k == 'E' || k == 'q' || k == 'Q' || k == '3') return;
    if (Interactor->GetControlKey()) {
        // With Ctrl the character may arrive as a control code.
        const bool z = k == 'z' || k == 'Z' || k == 26 || s == "z";
        // The control code is the letter's place in the alphabet: 26 for Z, 25 for Y. The key
        // symbol is tested as well, so either form of the key is enough.
        const bool y = k == 'y' || k == 'Y' || k == 25 || s == "y";
        CCortesMPR* set = conjunto();
        CEditorDesenhos* editor = set ? set->editorDesenhos : nullptr;
        if (z || y) {
            // The views are redrawn only if the editor reports that something changed. The key is
            // consumed either way, even with no editor, so the base style does not see it.
            if (editor && (z ? editor->desfazer() : editor->refazer())) renderizarCortes();
            return;
        }
    }
    vtkInteractorStyleImage::OnChar();
}

// Entry point of the commands: it normalises the symbol once and sends it to teclaControle or
// teclaSimples, depending on Ctrl.
void EventosMouse::OnKeyPress() {
    if (!Interactor) return;
    CCorte2d* c = corte();
    // A Space window/level ends once Space is up.
    if (janelaNivelEspaco && !espacoPressionado) {
        // This clean-up waits for the first key press after Space goes up, not for the release
        // itself, and makes the view's image unpickable again.
        if (c && c->imagem) c->imagem->PickableOff();
        janelaNivelEspaco = false;
    }
    const std::string tecla = normalizado(simbolo(Interactor));
    const bool shift = Interactor->GetShiftKey() != 0;
    if (Interactor->GetControlKey()) {
        // teclaControle answers whether the slices still need a redraw. With Ctrl held the key
        // stops here, so an unknown Ctrl combination never runs the plain command of the same
        // letter.
        if (teclaControle(tecla, shift)) renderizarCortes();
        return;
    }
    teclaSimples(tecla, shift, Interactor->GetAltKey() != 0);
}

// Returns true when a display switch changed and the caller must redraw. False means that the key
// is unknown, or that its branch has already done or delegated the work.
bool EventosMouse::teclaControle(const std::string& t, bool shift) {
    PerfilDisplay* perfil = volume ? volume->perfilDisplay : nullptr;
    if (!perfil) return false;
    // The plain on/off switches share one path: the letter picks the address of the flag, which is
    // then flipped once.
    bool* chave = nullptr;
    if (t == "l") chave = &perfil->legenda;
    if (t == "b") chave = &perfil->borda;
    if (t == "r") chave = &perfil->regua;
    if (t == "n") chave = &perfil->numero;
    if (t == "h") chave = &perfil->mprPequena;
    if (chave) {
        *chave = !*chave;
        return true;
    }
    if (t == "m") {
        if (shift) {
            // With Shift the key belongs to the main window and no display switch changes, so no
            // redraw is asked for.
            if (IEventListener* o = ouvinte()) o->teclaVTK(77, 99);
            return false;
        }
        perfil->canalMandibular = !perfil->canalMandibular;
        return true;
    }
    if (t == "g") {
        perfil->guias = !perfil->guias;
        // The angle guides copy the new state instead of being flipped themselves, so both flags
        // agree after each press even if they differed before.
        perfil->guiasAngulo = perfil->guias;
        return true;
    }
    if (t == "d") {
        volume->duplicarCurvaSelecionada();
        return false;
    }
    if (t == "x") {
        // Leaving the crop mode shows the whole volume again; the mode stays
        // off (applying the crop would switch it back on).
        volume->recorteLigado = !volume->recorteLigado;
        if (!volume->recorteLigado) {
            volume->resetarCaixaRecorte();
            volume->setRecorte(false);
        }
        // This branch redraws the 3D view and the slices itself, hence the false below, which
        // avoids a second redraw in OnKeyPress.
        volume->renderizar3d();
        renderizarCortes();
        if (IEventListener* o = ouvinte()) o->atualizarControles();
        return false;
    }
    return false;
}

// The chain is tested in order and the first match wins. A key whose extra condition fails, such
// as "m" with tool 1 or F5 without Alt, matches nothing here and reaches the last branch, which
// hands it to the main window.
void EventosMouse::teclaSimples(const std::string& t, bool shift, bool alt) {
    CCorte2d* c = corte();
    CCortesMPR* set = conjunto();
    IEventListener* o = ouvinte();
    PerfilDisplay* perfil = volume ? volume->perfilDisplay : nullptr;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    CCorte2d* principal = vistaPrincipal();
    const int f = m_ferramenta;
    auto renderizarInteractor = [this] {
        if (Interactor) Interactor->Render();
    };
    // Factors above 1 magnify. The steps are not inverse: "w" followed by "s" gives 1.4 * 0.6 =
    // 0.84 of the starting zoom.
    auto zoomPrincipal = [&](double fator) {
        if (!principal || !principal->renderer) return;
        principal->renderer->GetActiveCamera()->Zoom(fator);
        principal->renderizar();
    };
    // Moves another view's slice through that view's own event style, since the arrow keys pressed
    // in one view step the planes of the others. The slices are redrawn even if that view is
    // absent.
    auto moverOutra = [&](CCorte2d* outra, double distancia) {
        if (outra && outra->estilo) outra->estilo->moverCorte(distancia);
        renderizarCortes();
    };
    // Tool codes for which Tab and Delete act on drawings. Tool 6 is not among them: its Tab is
    // taken by an earlier branch, and Delete names it explicitly.
    const bool desenho = f == 1 || f == 5 || f == 8 || f == 14 || f == 15 || f == 16;
    if (t == "v") {
        if (volume && volume->volume3d) volume->volume3d->alternarVolumes(0);
    } else if (t == "d") {
        if (desenhos) desenhos->reexibirLegendas();
    } else if (t == "m" && f != 1) {
        m_ferramenta = kFerramentaMedir;
    } else if (t == "n" && f == 0) {
        // Unbound, the reset acts on the view's own image property.
        vtkImageProperty* p = propriedadeImagem ? propriedadeImagem : c ? c->propriedadeImagem() : nullptr;
        if (p) {
            p->SetColorWindow(5000);
            p->SetColorLevel(1500);
            p->SetAmbient(0.5);
            p->SetDiffuse(1.0);
            p->SetOpacity(1.0);
        }
        renderizarInteractor();
    } else if (t == "c") {
        if (o) o->salvarImagemAtual(lado());
    } else if (t == "w") {
        zoomPrincipal(1.4);
    } else if (t == "s") {
        zoomPrincipal(0.6);
    } else if (t == "p" || t == "q") {
        if (perfil) perfil->pontinho = !perfil->pontinho;
        renderizarCortes();
    } else if (t == "2") {
        // The new focus takes one coordinate from each of the three slices, so all of them must
        // exist.
        if (principal && set && set->sagital && set->coronal && set->axial) {
            principal->moverFoco(set->sagital->posicaoCorte(), set->coronal->posicaoCorte(),
                                 set->axial->posicaoCorte());
            principal->renderizar();
        }
    } else if (t == "9") {
        // The interactor keeps its own reference, so the temporary pointer may go. From here on
        // the new style receives this window's events in place of this object.
        if (Interactor) Interactor->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New());
    } else if (t == "Tab" && f == 6) {
        // The set's point sequence value goes to the study as the landmark to select.
        if (volume && set) volume->selecionarPonto(set->indicePontoDefinicao);
        renderizarCortes();
    } else if (t == "5") {
        if (set) set->atualizarLayout();
    } else if (t == "r") {
        // In angulation mode 0 the reset is left to the main window's menu action; in other modes,
        // or without a volume, the set resets its slices directly.
        if (volume && volume->modoAngulacao == 0) {
            if (o) o->menuController(QStringLiteral("actionDesfazer_angulacao"), QString());
        } else if (set) {
            set->resetarCortes(true, true, true);
        }
    } else if (t == "Tab" && desenho) {
        if (set && set->editorDesenhos) set->editorDesenhos->selecionarProximo(lado());
        renderizarInteractor();
    } else if (t == "Delete" && (desenho || f == 2 || f == 6)) {
        if (desenhos) desenhos->removerUltimoItem();
        renderizarInteractor();
    } else if (t == "k") {
        if (principal) principal->centralizarNoCruzamento();
    } else if (t == "j") {
        if (volume) volume->sincronizarZoomCortes();
    } else if (t == "l") {
        if (set)
            for (CCorte2d* v : {set->sagital, set->coronal, set->axial})
                if (v) v->centralizarNoCruzamento();
    } else if (t == "e") {
        if (c) c->atualizarTudo();
    } else if (t == "a") {
        // Cycles through the modes 0 to 3: from 3, (3 + 1) % 4 returns to 0.
        if (perfil) perfil->modoLeitura = static_cast<std::int16_t>((perfil->modoLeitura + 1) % 4);
        renderizarCortes();
    } else if (t == "g") {
        // Shift chooses what grows: the profile's centre distance by 15, or the global line
        // thickness by 0.5. Shift without a profile changes nothing.
        if (shift && perfil)
            perfil->distanciaCentro += 15;
        else if (!shift)
            g->espLinha += 0.5;
        renderizarCortes();
    } else if (t == "h") {
        if (shift && perfil) {
            // The guards keep both values from reaching zero: a distance of 30 drops to 15 and
            // stays there, and a thickness of 1.0 drops to 0.5 and stays there.
            if (perfil->distanciaCentro > 15) perfil->distanciaCentro -= 15;
        } else if (!shift && g->espLinha > 0.5) {
            g->espLinha -= 0.5;
        }
        renderizarCortes();
    } else if (t == "1") {
        if (principal) {
            principal->ajustarZoom();
            principal->renderizar();
        }
    } else if (t == "F2" && alt) {
        if (!perfil || !volume) return;
        perfil->posicaoCirculo = !perfil->posicaoCirculo;
        if (set) set->posicionarCursorPonto();
        // The 3D cursor is moved to the crossing before it is made visible, so it does not show up
        // at its former place.
        if (perfil->posicaoCirculo) volume->posicionarCursor3d(cruzamento[0], cruzamento[1], cruzamento[2]);
        volume->setVisibilidadeCursor(perfil->posicaoCirculo, true);
        volume->renderizar3d();
    } else if (t == "F5" && alt) {
        g->referenciaCortes = !g->referenciaCortes;
        renderizarCortes();
    } else if (t == "F6" && alt) {
        if (c) {
            c->atualizarPlano();
            c->alinharOutrasVistas(false);
        }
        if (perfil && perfil->posicaoCirculo && volume)
            volume->posicionarCursor3d(cruzamento[0], cruzamento[1], cruzamento[2]);
        renderizarCortes();
    } else if (t == "F7" && alt) {
        // Three modal dialogs follow one another, each starting at the default named in its hint;
        // the subtraction runs after the last one has closed.
        const int inicio =
            perguntarValor(QStringLiteral("Threshold inicio"), QStringLiteral("Default=5000"), 1000, 20000, 5000);
        const int fim =
            perguntarValor(QStringLiteral("Threshold final"), QStringLiteral("Default=25000"), 1000, 50000, 25000);
        const int sub =
            perguntarValor(QStringLiteral("Threshold sub"), QStringLiteral("Default=5000"), 1000, 50000, 5000);
        if (volume && volume->volume3d) volume->volume3d->subtrairFaixa(inicio, fim, sub);
    } else if (t == "Right" || t == "Left") {
        if (!set) return;
        const double s = t == "Right" ? 1 : -1;
        const int l = lado();
        if (l == 3 || l == 1) {
            // In angulation mode 2 the horizontal direction is reversed. With a spacing of 0.3,
            // Right moves the sagittal slice by +0.3 normally and by -0.3 in that mode. Sides
            // other than 1, 2 and 3 ignore the arrows.
            const double sinal = volume && volume->modoAngulacao == 2 ? -s : s;
            moverOutra(set->sagital, sinal * espacamento);
        } else if (l == 2) {
            moverOutra(set->coronal, s * espacamento);
        }
    } else if (t == "Up" || t == "Down") {
        if (!set) return;
        const double s = t == "Up" ? -1 : 1;
        const int l = lado();
        // Up gives s = -1, so on side 3 the coronal slice moves by +1 spacing, while on sides 1
        // and 2 the axial slice moves by -1 spacing.
        if (l == 3)
            moverOutra(set->coronal, -s * espacamento);
        else if (l == 2 || l == 1)
            moverOutra(set->axial, s * espacamento);
    } else {
        // An unclaimed letter arrives at the main window as code 0, a function key as its own
        // code.
        if (o) o->teclaVTK(codigoTecla(t), 1);
    }
}

// The slice views' key commands replayed on the phantom's views: each row
// of the command tables, with Ctrl and without, and the keys that reach the
// main window.
#include "CenaEventos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "stores/CDesenho.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkPlane.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <QDialog>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using ozra::teste::Cena;

namespace {

// With these defaults an empty `{}` in a row means a key with no modifier. Braced values fill the
// fields in the order ctrl, shift, alt, so `{false, false, true}` is Alt alone.
struct Modificadores {
    bool ctrl = false, shift = false, alt = false;
};

/// A key press of `simbolo` on the view with the modifiers.
void teclar(CCorte2d* c, const char* simbolo, Modificadores m = {}) {
    // `teclar` calls the style's handler directly, so the interactor must already carry the
    // modifiers, symbol and code when `OnKeyPress` runs.
    vtkRenderWindowInteractor* i = c->interactor;
    i->SetControlKey(m.ctrl);
    i->SetShiftKey(m.shift);
    i->SetAltKey(m.alt);
    i->SetKeySym(simbolo);
    // A one-character symbol is its own key code, while a longer name gives 0: "g" sends 'g',
    // "Tab" and "F5" send 0. The symbol must hold at least one character, since the second
    // position is read without a length check.
    i->SetKeyCode(simbolo[1] == 0 ? simbolo[0] : 0);
    c->estilo->OnKeyPress();
    // The interactor keeps its modifier state between calls, so it is cleared here. Otherwise a
    // later plain key on the same view would still count as a Ctrl, Shift or Alt key. The symbol
    // and the code stay as they were.
    i->SetControlKey(0);
    i->SetShiftKey(0);
    i->SetAltKey(0);
}

// A smaller parallel scale is a closer zoom, so zooming in by a factor divides this value.
double escala(CCorte2d* c) {
    return c->renderer->GetActiveCamera()->GetParallelScale();
}

void foco(CCorte2d* c, double f[3]) {
    c->renderer->GetActiveCamera()->GetFocalPoint(f);
}

// Rows are written as braced lists, so the order of these fields is part of every row in the
// tables below.
struct Linha {
    const char* nome;
    const char* tecla;
    Modificadores mod;
    int lado;  // the view that takes the key
    int ferramenta;
    // May be null when the row needs no setup; `executar` tests it before the call.
    std::function<void(Cena&)> antes;
    // Must be set: `executar` calls it without a test, and an empty `std::function` throws.
    std::function<void(Cena&)> depois;
};

PerfilDisplay& perfil(Cena& c) {
    return *c.e.estudo.perfilDisplay;
}

/// A display switch of the profile toggled by a Ctrl key.
Linha chave(const char* nome, const char* tecla, bool PerfilDisplay::*campo) {
    // The setup and the check are separate lambdas that each copy what they capture. The shared
    // pointer lets the check read the value that the setup stored just before the key.
    auto valor = std::make_shared<bool>();
    return {nome,
            tecla,
            {true, false, false},
            3,
            2,
            [=](Cena& c) { *valor = perfil(c).*campo; },
            [=](Cena& c) { EXPECT_EQ(perfil(c).*campo, !*valor); }};
}

/// A line-width key from the width `inicio`: `esperado` after it; the
/// setting is restored.
Linha larguraLinha(const char* nome, const char* tecla, double inicio, double esperado) {
    // Shared for the same reason as in `chave`: the setup stores the user's width here and the
    // check puts it back.
    auto guardada = std::make_shared<double>();
    return {nome,
            tecla,
            {},
            3,
            2,
            [=](Cena&) {
                *guardada = configuracaoGlobal()->espLinha;
                configuracaoGlobal()->espLinha = inicio;
            },
            [=](Cena&) {
                // The rows built with this trace half-unit steps and a floor: G takes 1 to 1.5, H
                // takes 2 to 1.5, and H at 0.5 stays at 0.5.
                EXPECT_DOUBLE_EQ(configuracaoGlobal()->espLinha, esperado);
                // The width is a global setting that outlives the row's scene. The check above is
                // a non-fatal EXPECT, so this line runs even when the width is wrong.
                configuracaoGlobal()->espLinha = *guardada;
            }};
}

// The pair (-1, -1) stands for no key handed over. It has to differ from (0, 1), which is a real
// result for several keys.
auto ultimaTecla = [](Cena& c) { return c.ouvinte.teclas.isEmpty() ? qMakePair(-1, -1) : c.ouvinte.teclas.last(); };
const Modificadores ctrl{true, false, false}, ctrlShift{true, true, false}, alt{false, false, true},
    shift{false, true, false};

/// Each row on a new scene: the view and the tool of the row, the row's
/// setup, the key, the row's checks.
void executar(const std::vector<Linha>& linhas) {
    // A new scene per row keeps tools, cameras and profile switches from leaking into the next
    // one. Global settings are not part of the scene, so rows that change them must set them back
    // themselves.
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        Cena cena;
        // The tool and the clicked view are set before the row's own setup, so a setup can build
        // on them or replace them.
        cena.e.cortes->setFerramenta(l.ferramenta);
        CCorte2d* c = cena.vista(l.lado);
        cena.e.cortes->corteClicado = c;
        if (l.antes) l.antes(cena);
        teclar(c, l.tecla, l.mod);
        l.depois(cena);
    }
}

TEST(TeclasEventosMouse, TheCtrlKeysToggleTheDisplaySwitchesAndTheCropMode) {
    executar({
        chave("Ctrl+L legend", "l", &PerfilDisplay::legenda),
        chave("Ctrl+B border", "b", &PerfilDisplay::borda),
        chave("Ctrl+R ruler", "r", &PerfilDisplay::regua),
        chave("Ctrl+N number", "n", &PerfilDisplay::numero),
        chave("Ctrl+H small MPR", "h", &PerfilDisplay::mprPequena),
        chave("Ctrl+M canal", "m", &PerfilDisplay::canalMandibular),
        chave("Ctrl+upper-case L", "L", &PerfilDisplay::legenda),
        {"Ctrl+Shift+M hands over", "m", ctrlShift, 3, 2, [](Cena& c) { perfil(c).canalMandibular = true; },
         [&](Cena& c) {
             // The setup turned the switch on, so if the toggle of plain Ctrl+M ran here too it
             // would show as false.
             EXPECT_TRUE(perfil(c).canalMandibular);
             EXPECT_EQ(ultimaTecla(c), qMakePair(77, 99));
         }},
        {"Ctrl+G guides and angle guides", "g", ctrl, 3, 2,
         [](Cena& c) { perfil(c).guias = false, perfil(c).guiasAngulo = false; },
         [](Cena& c) {
             // Both flags start off in this row and on in the next, so the two rows cover the
             // change in each direction.
             EXPECT_TRUE(perfil(c).guias);
             EXPECT_TRUE(perfil(c).guiasAngulo);
         }},
        {"Ctrl+G angle guides follow, whatever they were", "g", ctrl, 3, 2,
         [](Cena& c) { perfil(c).guias = true, perfil(c).guiasAngulo = true; },
         [](Cena& c) {
             EXPECT_FALSE(perfil(c).guias);
             EXPECT_FALSE(perfil(c).guiasAngulo);
         }},
        {"Ctrl+X crop mode on", "x", ctrl, 3, 2, [](Cena& c) { c.e.estudo.recorteLigado = false; },
         [](Cena& c) {
             EXPECT_TRUE(c.e.estudo.recorteLigado);
             // The count of control updates is left open; the row asks for at least one, because
             // the crop mode changed.
             EXPECT_GT(c.ouvinte.controles, 0);
         }},
        {"Ctrl+X crop mode off resets the box", "x", ctrl, 3, 2,
         [](Cena& c) {
             c.e.estudo.recorteLigado = true;
             double* b = c.e.cortes->caixaRecorte;
             // The crop box and the study's limits are laid out differently. The box holds low x,
             // low y, high x, high y, so index 2 is the high x and is compared with `limites[1]`
             // below.
             b[0] = 20, b[2] = 30;
         },
         [](Cena& c) {
             EXPECT_FALSE(c.e.estudo.recorteLigado);
             EXPECT_DOUBLE_EQ(c.e.cortes->caixaRecorte[0], c.e.estudo.limites[0]);
             EXPECT_DOUBLE_EQ(c.e.cortes->caixaRecorte[2], c.e.estudo.limites[1]);
         }},
        {"Ctrl+other does nothing", "k", ctrl, 3, 2, [](Cena& c) { c.e.cortes->axial->centralizarCamera(5, 5, 32); },
         [&](Cena& c) {
             // Two things are ruled out: that the key is passed on to the main window, and that
             // Ctrl is ignored. The setup moved the focus to 5, and a plain K would bring it to
             // 32.
             EXPECT_EQ(ultimaTecla(c), qMakePair(-1, -1));
             double f[3];
             foco(c.e.cortes->axial, f);
             EXPECT_NEAR(f[0], 5, 1e-9) << "the plain K did not run";
         }},
    });
}

TEST(TeclasEventosMouse, ThePlainKeysSwitchToolsResetTheImageSaveZoomAndLayTheViewsOut) {
    // Shared by the W and S rows, which is possible because rows run one after another and each
    // setup writes the value before its check reads it. W expects the old scale divided by 1.4 and
    // S the old scale divided by 0.6, so S gives a larger scale.
    auto escalaAntes = std::make_shared<double>();
    executar({
        {"M takes the measurement tool in this view only",
         "m",
         {},
         3,
         2,
         nullptr,
         [](Cena& c) {
             // The row starts with tool 2 on the whole set. After M the axial style has tool 1
             // while the coronal one keeps 2, so the change went to the view's style and not
             // through the set.
             EXPECT_EQ(c.e.cortes->axial->estilo->ferramenta(), 1);
             EXPECT_EQ(c.e.cortes->coronal->estilo->ferramenta(), 2);
         }},
        {"M with the measurement tool hands over 0",
         "m",
         {},
         3,
         1,
         nullptr,
         [&](Cena& c) { EXPECT_EQ(ultimaTecla(c), qMakePair(0, 1)); }},
        {"N resets the image property with tool 0",
         "n",
         {},
         3,
         0,
         [](Cena& c) {
             vtkImageProperty* p = c.e.cortes->axial->propriedadeImagem();
             // Each value differs from the one expected after the key, so a reset that left out a
             // single property would be noticed.
             p->SetColorWindow(100), p->SetColorLevel(50), p->SetAmbient(0), p->SetDiffuse(0.2), p->SetOpacity(0.3);
         },
         [](Cena& c) {
             vtkImageProperty* p = c.e.cortes->axial->propriedadeImagem();
             EXPECT_DOUBLE_EQ(p->GetColorWindow(), 5000);
             EXPECT_DOUBLE_EQ(p->GetColorLevel(), 1500);
             EXPECT_DOUBLE_EQ(p->GetAmbient(), 0.5);
             EXPECT_DOUBLE_EQ(p->GetDiffuse(), 1.0);
             EXPECT_DOUBLE_EQ(p->GetOpacity(), 1.0);
         }},
        {"N outside tool 0 hands over 0",
         "n",
         {},
         3,
         2,
         [](Cena& c) { c.e.cortes->axial->propriedadeImagem()->SetColorWindow(100); },
         [&](Cena& c) {
             // With tool 2 the window of 100 must survive: the key is passed on instead of
             // resetting the image.
             EXPECT_DOUBLE_EQ(c.e.cortes->axial->propriedadeImagem()->GetColorWindow(), 100);
             EXPECT_EQ(ultimaTecla(c), qMakePair(0, 1));
         }},
        {"C saves the view's image",
         "c",
         {},
         2,
         2,
         nullptr,
         [](Cena& c) { EXPECT_EQ(c.ouvinte.capturas, QList<int>{2}); }},
        {"W zooms the main view in",
         "w",
         {},
         3,
         2,
         [=](Cena& c) { *escalaAntes = escala(c.e.cortes->axial); },
         [=](Cena& c) { EXPECT_NEAR(escala(c.e.cortes->axial), *escalaAntes / 1.4, 1e-9); }},
        {"S zooms the main view out",
         "s",
         {},
         3,
         2,
         [=](Cena& c) { *escalaAntes = escala(c.e.cortes->axial); },
         [=](Cena& c) { EXPECT_NEAR(escala(c.e.cortes->axial), *escalaAntes / 0.6, 1e-9); }},
        {"P centre point",
         "p",
         {},
         3,
         2,
         [](Cena& c) { perfil(c).pontinho = true; },
         [](Cena& c) { EXPECT_FALSE(perfil(c).pontinho); }},
        {"Q centre point",
         "q",
         {},
         3,
         2,
         [](Cena& c) { perfil(c).pontinho = false; },
         [](Cena& c) { EXPECT_TRUE(perfil(c).pontinho); }},
        {"2 puts the main view's focus on the slices",
         "2",
         {},
         3,
         2,
         [](Cena& c) {
             // Each slice position supplies one coordinate of the focus: sagittal x, coronal y,
             // axial z. The three numbers differ, so swapped axes would fail the check.
             c.e.cortes->sagital->setPosicaoCorte(20);
             c.e.cortes->coronal->setPosicaoCorte(40);
             c.e.cortes->axial->setPosicaoCorte(25);
         },
         [](Cena& c) {
             double f[3];
             foco(c.e.cortes->axial, f);
             EXPECT_NEAR(f[0], 20, 1e-9);
             EXPECT_NEAR(f[1], 40, 1e-9);
             EXPECT_NEAR(f[2], 25, 1e-9);
         }},
        {"9 installs the multi-touch camera",
         "9",
         {},
         3,
         2,
         nullptr,
         [](Cena& c) {
             CCorte2d* v = c.e.cortes->axial;
             // `SafeDownCast` gives null for a style of another class, so a non-null result proves
             // which style is installed.
             EXPECT_NE(vtkInteractorStyleMultiTouchCamera::SafeDownCast(v->interactor->GetInteractorStyle()), nullptr);
             // The key replaced the view's style on the interactor; its own style goes back before
             // the scene ends.
             v->interactor->SetInteractorStyle(v->estilo);
         }},
        {"5 sets the planes back to their axes",
         "5",
         {},
         3,
         2,
         [](Cena& c) { c.e.cortes->axial->planoCorte()->SetNormal(0.1, 0, 1); },
         [](Cena& c) {
             // The setup tilted the normal to (0.1, 0, 1). The check takes the absolute value of z
             // because the normal may point either way along the axis.
             double n[3];
             c.e.cortes->axial->planoCorte()->GetNormal(n);
             EXPECT_NEAR(n[0], 0, 1e-9);
             EXPECT_NEAR(std::fabs(n[2]), 1, 1e-9);
         }},
        {"R in layout 0 undoes the angulation",
         "r",
         {},
         3,
         2,
         nullptr,
         [](Cena& c) { EXPECT_TRUE(c.ouvinte.comandos.contains(QStringLiteral("actionDesfazer_angulacao "))); }},
        {"R in another layout resets the views",
         "r",
         {},
         3,
         2,
         [](Cena& c) {
             // The same key as in the row above, told apart by the layout value alone: 0 sends a
             // command to undo the angulation, 1 resets the views here and must send none.
             c.e.estudo.modoAngulacao = 1;
             c.e.cortes->angulosAlterados = true;
             c.e.cortes->axial->renderer->GetActiveCamera()->Roll(30);
         },
         [](Cena& c) {
             EXPECT_FALSE(c.e.cortes->angulosAlterados);
             EXPECT_TRUE(c.ouvinte.comandos.isEmpty());
         }},
        {"Tab with the marking tool selects the landmark the set's sequence value names",
         "Tab",
         {},
         3,
         6,
         [](Cena& c) {
             // Ids unlike their indices: 50 at 0, 35 at 1.
             for (const int id : {50, 35}) {
                 auto* r = new RegistroPonto();
                 r->id = id;
                 // The coordinates are fractions of the id, so each record has its own place. Id
                 // 35 lands at 17.5, about 11.67 and 8.75, which the check computes in the same
                 // way.
                 definirPonto(r, id / 2.0, id / 3.0, id / 4.0);
                 c.e.estudo.pontos->lista1 << r;
             }
             c.e.cortes->pontoAtual = 0;
             // The value is matched with a record's id and not with its position in the list. 35
             // is the id at index 1, so the current record must go from 0 to 1; as an index it
             // would lie far outside the two records.
             c.e.cortes->indicePontoDefinicao = 35;
         },
         [](Cena& c) {
             EXPECT_EQ(c.e.cortes->pontoAtual, 1);
             // Selecting the landmark also moves the slices, so their crossing must be at the
             // record's point.
             const Ponto3d p = c.e.cortes->centroCortes();
             EXPECT_DOUBLE_EQ(p.x, 35 / 2.0);
             EXPECT_DOUBLE_EQ(p.y, 35 / 3.0);
             EXPECT_DOUBLE_EQ(p.z, 35 / 4.0);
             // `qDeleteAll` frees the records but leaves their pointers in the list, so the list
             // has to be cleared straight afterwards.
             qDeleteAll(c.e.estudo.pontos->lista1);
             c.e.estudo.pontos->lista1.clear();
         }},
        {"Tab selects the next drawing",
         "Tab",
         {},
         3,
         1,
         [](Cena& c) {
             CEditorDesenhos* e = c.e.cortes->editorDesenhos;
             e->volume = &c.e.estudo;
             const double z = c.e.cortes->axial->posicaoCorte();
             for (int i = 0; i < 2; ++i) {
                 // A drawing is made in this order: begin it, give the first point, give the end
                 // point. The two lie at y 20 and y 30 on the current axial slice.
                 e->iniciarDesenho(3);
                 e->setPosicaoInicial(20, 20 + 10 * i, z, 3, 3, z);
                 e->setPosicaoFinal(40, 20 + 10 * i, z);
             }
             // The selection starts at the first of two drawings, so one step forward must end at
             // the last.
             e->desenhoAtual = e->desenhos.first();
         },
         [](Cena& c) {
             CEditorDesenhos* e = c.e.cortes->editorDesenhos;
             EXPECT_EQ(e->desenhoAtual, e->desenhos.last());
         }},
    });
}

TEST(TeclasEventosMouse, ThePlainKeysCentreTheViewsAndSizeTheOverlays) {
    auto escalaAntes = std::make_shared<double>();
    // Holds the centre gap from before Shift+G. The gap rows show steps of 15 with a floor: 40
    // goes to 25, and 15 stays at 15.
    auto inteiro = std::make_shared<int>();
    executar({
        {"K centres the main view on the crossing",
         "k",
         {},
         3,
         2,
         [](Cena& c) { c.e.cortes->axial->centralizarCamera(5, 5, 32); },
         [](Cena& c) {
             double f[3];
             foco(c.e.cortes->axial, f);
             // The comparison covers x and y, the directions that lie in the axial plane; z runs
             // through the slice and the setup left it at 32.
             EXPECT_NEAR(f[0], 32, 1e-9);
             EXPECT_NEAR(f[1], 32, 1e-9);
         }},
        {"J copies the main view's zoom",
         "j",
         {},
         3,
         2,
         [](Cena& c) { c.e.cortes->axial->renderer->GetActiveCamera()->SetParallelScale(7); },
         [](Cena& c) {
             // The value is copied and not computed, so the other two views must have exactly the
             // scale of 7 given to the axial one.
             for (CCorte2d* v : {c.e.cortes->coronal, c.e.cortes->sagital}) EXPECT_DOUBLE_EQ(escala(v), 7);
         }},
        {"L centres the three views",
         "l",
         {},
         3,
         2,
         [](Cena& c) {
             // All three cameras start at the same off-centre point (1, 2, 3), so a 32 found
             // afterwards can come only from the key.
             for (CCorte2d* v : {c.e.cortes->coronal, c.e.cortes->sagital, c.e.cortes->axial})
                 v->centralizarCamera(1, 2, 3);
         },
         [](Cena& c) {
             double f[3];
             foco(c.e.cortes->coronal, f);
             EXPECT_NEAR(f[0], 32, 1e-9);
             EXPECT_NEAR(f[2], 32, 1e-9);
             foco(c.e.cortes->sagital, f);
             EXPECT_NEAR(f[1], 32, 1e-9);
         }},
        {"A steps the information mode",
         "a",
         {},
         3,
         2,
         [](Cena& c) { perfil(c).modoLeitura = 3; },
         [](Cena& c) { EXPECT_EQ(perfil(c).modoLeitura, 0); }},
        larguraLinha("G widens the lines", "g", 1, 1.5),
        {"Shift+G widens the centre gap", "g", shift, 3, 2, [=](Cena& c) { *inteiro = perfil(c).distanciaCentro; },
         [=](Cena& c) { EXPECT_EQ(perfil(c).distanciaCentro, *inteiro + 15); }},
        larguraLinha("H at 0.5 keeps the line width", "h", 0.5, 0.5),
        larguraLinha("H narrows the lines", "h", 2, 1.5),
        {"Shift+H at 15 keeps the gap", "h", shift, 3, 2, [](Cena& c) { perfil(c).distanciaCentro = 15; },
         [](Cena& c) { EXPECT_EQ(perfil(c).distanciaCentro, 15); }},
        {"Shift+H narrows the gap", "h", shift, 3, 2, [](Cena& c) { perfil(c).distanciaCentro = 40; },
         [](Cena& c) { EXPECT_EQ(perfil(c).distanciaCentro, 25); }},
        {"1 resets the main view's zoom",
         "1",
         {},
         3,
         2,
         [=](Cena& c) {
             *escalaAntes = escala(c.e.cortes->axial);
             // The starting scale is stored before this line spoils it, and the key must bring
             // back exactly that value.
             c.e.cortes->axial->renderer->GetActiveCamera()->SetParallelScale(3);
         },
         [=](Cena& c) { EXPECT_DOUBLE_EQ(escala(c.e.cortes->axial), *escalaAntes); }},
        {"Alt+F2 3D cursor", "F2", alt, 3, 2, [](Cena& c) { perfil(c).posicaoCirculo = false; },
         [](Cena& c) { EXPECT_TRUE(perfil(c).posicaoCirculo); }},
        {"Alt+F5 slice references", "F5", alt, 3, 2, [](Cena&) { configuracaoGlobal()->referenciaCortes = false; },
         [](Cena&) {
             EXPECT_TRUE(configuracaoGlobal()->referenciaCortes);
             // The setting is global and outlives the scene, so it is switched off again before
             // the next row runs.
             configuracaoGlobal()->referenciaCortes = false;
         }},
    });
}

TEST(TeclasEventosMouse, OtherKeysReachTheMainWindowAndTheArrowsStepTheOtherSlices) {
    // A function key is handed over as 0x100002f plus its number: F5 gives 0x1000034 and F11 gives
    // 0x100003a. "Fx" has no readable number, counts as 0 and gives the base itself. In the arrow
    // rows the slices start at 32 and move by 1, so 33 is a step forward and 31 a step back; the
    // direction depends on the view and on the layout.
    executar({
        {"F5 without Alt hands over function key 5",
         "F5",
         {},
         3,
         2,
         nullptr,
         [&](Cena& c) { EXPECT_EQ(ultimaTecla(c), qMakePair(0x1000034, 1)); }},
        {"F11 hands over function key 11",
         "F11",
         {},
         3,
         2,
         nullptr,
         [&](Cena& c) { EXPECT_EQ(ultimaTecla(c), qMakePair(0x100003a, 1)); }},
        {"A symbol F that is no number hands over F0",
         "Fx",
         {},
         3,
         2,
         nullptr,
         [&](Cena& c) { EXPECT_EQ(ultimaTecla(c), qMakePair(0x100002f, 1)); }},
        {"Any other key hands over 0",
         "bracketleft",
         {},
         3,
         2,
         nullptr,
         [&](Cena& c) { EXPECT_EQ(ultimaTecla(c), qMakePair(0, 1)); }},
        {"Right in the axial view moves the sagittal slice",
         "Right",
         {},
         3,
         2,
         nullptr,
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->sagital->posicaoCorte(), 33, 1e-9); }},
        {"Left in the coronal view moves the sagittal slice back",
         "Left",
         {},
         1,
         2,
         nullptr,
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->sagital->posicaoCorte(), 31, 1e-9); }},
        {"Left in layout 2 in the axial view moves the sagittal slice forward",
         "Left",
         {},
         3,
         2,
         [](Cena& c) { c.e.estudo.modoAngulacao = 2; },
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->sagital->posicaoCorte(), 33, 1e-9); }},
        {"Right in the sagittal view moves the coronal slice",
         "Right",
         {},
         2,
         2,
         nullptr,
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->coronal->posicaoCorte(), 33, 1e-9); }},
        {"Up in the axial view moves the coronal slice",
         "Up",
         {},
         3,
         2,
         nullptr,
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->coronal->posicaoCorte(), 33, 1e-9); }},
        {"Down in the sagittal view moves the axial slice",
         "Down",
         {},
         2,
         2,
         nullptr,
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->axial->posicaoCorte(), 33, 1e-9); }},
        {"Up with Shift still steps by the spacing", "Up", shift, 1, 2, nullptr,
         [](Cena& c) { EXPECT_NEAR(c.e.cortes->axial->posicaoCorte(), 31, 1e-9); }},
    });
}

TEST(TeclasEventosMouse, InformationModeReturnsAfterFourPresses) {
    Cena cena;
    PerfilDisplay& p = perfil(cena);
    p.modoLeitura = 1;
    // The mode wraps after 3, so from 1 the four presses give 2, 3, 0 and 1. All go to the same
    // scene, since a new one would start the profile afresh.
    for (int i = 0; i < 4; ++i) teclar(cena.e.cortes->axial, "a");
    EXPECT_EQ(p.modoLeitura, 1);
}

TEST(TeclasEventosMouse, CtrlAndAltHideOnlyTheKeyboardViewsOverlayUntilAKeyIsReleased) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->axial;
    // `teclar` is not used here because it clears the modifiers as soon as the press is over, and
    // the overlay has to be examined while both keys are still held.
    c->interactor->SetControlKey(1);
    c->interactor->SetAltKey(1);
    c->interactor->SetKeySym("Control_L");
    c->estilo->OnKeyDown();
    EXPECT_EQ(c->desenhos->ocultar, 1);
    EXPECT_EQ(cena.e.cortes->coronal->desenhos->ocultar, 0);
    // The modifiers are cleared before the release is reported, so the handler finds neither of
    // them held.
    c->interactor->SetControlKey(0);
    c->interactor->SetAltKey(0);
    c->estilo->OnKeyUp();
    EXPECT_EQ(c->desenhos->ocultar, 0);
}

TEST(TeclasEventosMouse, SpaceIsOneFlagForEveryView) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->axial;
    c->interactor->SetKeySym("space");
    c->estilo->OnKeyDown();
    // The press went to the axial view, but the flag is read through the coronal style and later
    // through the sagittal one. This shows that the styles share it.
    EXPECT_TRUE(cena.e.cortes->coronal->estilo->espacoPressionado);
    c->estilo->OnKeyUp();
    EXPECT_FALSE(cena.e.cortes->sagital->estilo->espacoPressionado);
}

TEST(TeclasEventosMouse, CtrlZAndCtrlYUndoAndRedoADrawingAndPIsSwallowed) {
    Cena cena;
    CEditorDesenhos* e = cena.e.cortes->editorDesenhos;
    CCorte2d* c = cena.e.cortes->axial;
    const double z = c->posicaoCorte();
    // The state without drawings is stored first, so the undo below has something to go back to
    // and leaves 0 drawings.
    e->guardarDesfazer();
    e->iniciarDesenho(3);
    e->setPosicaoInicial(20, 20, z, 3, 3, z);
    e->setPosicaoFinal(40, 20, z);
    // Fatal on purpose: if no drawing had been made, the count of 0 after the undo would prove
    // nothing.
    ASSERT_EQ(e->desenhos.size(), 1);
    vtkRenderWindowInteractor* i = c->interactor;
    i->SetControlKey(1);
    i->SetKeySym("z");
    // With Ctrl held a letter arrives as a control character, numbered by its place in the
    // alphabet: 26 for Z and 25 for Y. These commands are tested through `OnChar`, not through
    // `OnKeyPress`.
    i->SetKeyCode(26);
    c->estilo->OnChar();
    EXPECT_EQ(e->desenhos.size(), 0);
    i->SetKeySym("y");
    i->SetKeyCode(25);
    c->estilo->OnChar();
    EXPECT_EQ(e->desenhos.size(), 1);
    // Ctrl is released so that the letters below arrive as plain characters.
    i->SetControlKey(0);
    // The base style's 'q' and 'e' would end the program's event loop.
    int saidas = 0;
    auto cb = vtkSmartPointer<vtkCallbackCommand>::New();
    cb->SetClientData(&saidas);
    // VTK takes a plain function pointer, so the lambda cannot capture anything and reaches the
    // counter through the client data.
    cb->SetCallback([](vtkObject*, unsigned long, void* dados, void*) { ++*static_cast<int*>(dados); });
    i->AddObserver(vtkCommand::ExitEvent, cb);
    for (const char* k : {"p", "q", "e", "Q"}) {
        i->SetKeySym(k);
        i->SetKeyCode(k[0]);
        c->estilo->OnChar();
    }
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(e->desenhos.size(), 1);
    // The scene was declared before the counter and so is destroyed after it. Without this line
    // the interactor would keep an observer that points to a dead local variable.
    i->RemoveObserver(cb);
}

TEST(TeclasEventosMouse, AltF7AsksTheThreeThresholdsInTurn) {
    Cena cena;
    CInteracaoUsuarioRoteiro roteiro;
    // `instalar` returns the handler that was active before, which is needed to put it back below.
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    struct Pedido {
        QString titulo, dica;
        int minimo, maximo, valor;
    };
    QList<Pedido> pedidos;
    // One answer is queued for each dialog expected. The answers run while `teclar` is handling
    // the key, so they may refer to the local list.
    for (int i = 0; i < 3; ++i)
        roteiro.responderDialogo([&pedidos](QDialog* d) {
            auto* titulo = d->findChild<QLabel*>(QStringLiteral("lblTitulo"));
            auto* slider = d->findChild<QSlider*>();
            QString dica;
            // The hint label is found by exclusion: it is whichever label is not the title. With
            // several such labels the last one would win.
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l != titulo) dica = l->text();
            // A missing slider is recorded as -1, which matches none of the expected numbers, so
            // the test fails on a comparison instead of crashing on a null pointer.
            pedidos << Pedido{titulo ? titulo->text() : QString(), dica, slider ? slider->minimum() : -1,
                              slider ? slider->maximum() : -1, slider ? slider->value() : -1};
            // 1 is the value of `QDialog::Accepted`, so each dialog counts as confirmed and the
            // next one can follow.
            return 1;
        });
    teclar(cena.e.cortes->axial, "F7", {false, false, true});
    // The old handler goes back before the first ASSERT, because a fatal failure leaves the test
    // at once and the scripted handler is a local object.
    CInteracaoUsuario::instalar(antes);
    ASSERT_EQ(pedidos.size(), 3);
    const Pedido esperados[3] = {{"Threshold inicio", "Default=5000", 1000, 20000, 5000},
                                 {"Threshold final", "Default=25000", 1000, 50000, 25000},
                                 {"Threshold sub", "Default=5000", 1000, 50000, 5000}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pedidos[i].titulo, esperados[i].titulo);
        EXPECT_EQ(pedidos[i].dica, esperados[i].dica);
        EXPECT_EQ(pedidos[i].minimo, esperados[i].minimo);
        EXPECT_EQ(pedidos[i].maximo, esperados[i].maximo);
        EXPECT_EQ(pedidos[i].valor, esperados[i].valor);
    }
    EXPECT_TRUE(cena.ouvinte.teclas.isEmpty()) << "Alt+F7 is not handed over";
}

TEST(TeclasEventosMouse, AltF6AlignsTheOtherViewsCamerasToTheirPlanes) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    // The sagittal camera looks askew; Alt+F6 in the coronal view puts it
    // back along its plane's normal.
    s.sagital->renderer->GetActiveCamera()->Azimuth(25);
    // Compares the viewing direction with the plane's normal through the cosine of their angle: |d
    // · n| / |d|, which is 1 when they are parallel. The inner absolute value accepts a camera on
    // either side of the plane. The normal must have length 1, and the camera must not sit on its
    // focal point, or the division is by zero. The limit of 1e-9 allows an angle of about 0.003
    // degrees.
    auto alinhada = [&] {
        double p[3], f[3], n[3];
        vtkCamera* camera = s.sagital->renderer->GetActiveCamera();
        camera->GetPosition(p);
        camera->GetFocalPoint(f);
        s.sagital->planoCorte()->GetNormal(n);
        const double d[3] = {p[0] - f[0], p[1] - f[1], p[2] - f[2]};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        return std::fabs(std::fabs(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / l - 1) < 1e-9;
    };
    // Proves that the turn by 25 degrees really put the camera askew (a cosine of about 0.906);
    // otherwise the check after the key could pass without the key doing anything.
    ASSERT_FALSE(alinhada());
    // The key goes to the coronal view while the sagittal camera is the one examined, because the
    // command acts on the other views.
    teclar(s.coronal, "F6", {false, false, true});
    EXPECT_TRUE(alinhada());
    EXPECT_TRUE(cena.ouvinte.teclas.isEmpty());
}

}  // namespace

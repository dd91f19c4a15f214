/*
 * Opens the study dialogs from the routine panels' own buttons and checks what they show and what
 * they ask of the skull windows and the study. Cranios replaces the factory of skull windows with
 * one whose windows only write their calls to a shared list, so each test compares plain strings
 * such as "0 renderizar". A Cranios has to exist before the click that opens a dialog, and its
 * destructor puts the earlier factory back. The move dialogs are checked against the list of calls
 * kept by the test environment's study.
 */
#include "AmbienteRotinas.h"
#include "app/ui/JanelasFerramenta.h"
#include "app/ui/RegrasInterface.h"
#include "mainwindow/ui/CFatiarDicom.h"
#include "mainwindow/ui/CMovimentar.h"
#include "mainwindow/ui/CViewDicom.h"
#include "mainwindow/ui/Rotinas.h"
#include "portas/IJanelaCranio.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <QSlider>
#include <QTest>
#include <algorithm>

namespace {
// Skull windows that record what the dialogs ask of them, numbered in the
// order they are made.
struct Cranios {
    // One list shared by the windows, so it also keeps the order of calls between different
    // windows.
    QStringList chamadas;
    int feitos = 0;
    // The factory found at construction, put back by the destructor so that the next test does not
    // get windows pointing at a dead list.
    FabricaJanelaCranio anterior;

    struct Cranio : IJanelaCranio {
        Cranios* dono;
        int n;
        // The number is filled in before the text: window 1 with "vista A" gives "1 vista A".
        void registrar(const QString& s) { dono->chamadas << QString("%1 %2").arg(n).arg(s); }
        void usarImagem(bool segundo) override { registrar(segundo ? "imagem segundo" : "imagem atual"); }
        void renderizar() override { registrar("renderizar"); }
        void usarEstiloAtores() override { registrar("estiloAtores"); }
        void vistaPadrao(char l) override { registrar(QString("vista %1").arg(QChar(l))); }
        void recortarFatia(int e) override { registrar(QString("fatia %1").arg(e)); }
        void adicionarAtorElemento(int i) override { registrar(QString("ator %1").arg(i)); }
        void ocultarVolume() override { registrar("ocultarVolume"); }
        void receberInteracao3d() override { registrar("interacao3d"); }
    };

    Cranios() {
        // The factory captures this object's address, so a Cranios must stay where it was made for
        // as long as its factory is installed.
        anterior = definirFabricaJanelaCranio([this](vtkRenderWindow* janela) -> std::unique_ptr<IJanelaCranio> {
            EXPECT_TRUE(janela);
            auto c = std::make_unique<Cranio>();
            c->dono = this;
            // Numbers start at 0: the first window made gets 0 and feitos becomes 1.
            c->n = feitos++;
            return c;
        });
    }
    ~Cranios() { definirFabricaJanelaCranio(anterior); }
};

// Tests the class by its name, which spares including the VTK widget's header; a null cell gives
// false.
bool ehRender(QWidget* w) {
    return w && w->inherits("QVTKOpenGLStereoWidget");
}
}  // namespace

TEST(DialogosEstudo, SliceViewShowsThreeClippedSkullWindowsInOneRow) {
    AmbienteRotinas a;
    // With the window rules the program's application installs, for as
    // long as this test's main window lives.
    instalarRegrasInterface(&a.principal);
    // Declared after the environment, hence destroyed before it, and in place before the click
    // below.
    Cranios c;
    CGUIGrid* painel = carregarRotina("Fatira3d");
    painel->findChild<QPushButton*>("btnSlice3d")->click();
    auto* f = qobject_cast<CFatiarDicom*>(encontrarJanelaPorNome("sliceview"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Slice View");
    EXPECT_EQ(f->minimumSize(), QSize(900, 900));
    // Placed at 450, 70 over the main window; raised just enough for the
    // frame a window manager gives it to stay on the screen.
    const QMargins moldura = molduraJanela(f);
    // bottom() + 1 because QRect's bottom is the last row inside. With a usable height of 1000 and
    // a frame of 35 in all, 1000 - 900 - 35 = 65 is less than 150, so the window goes up to 65.
    const int topo =
        std::min(80 + 70, areaDisponivelJanela(f).bottom() + 1 - f->height() - moldura.top() - moldura.bottom());
    // The main window stands at 100, 80, so the left edge is at 550 and the top at 150 when the
    // screen has room.
    EXPECT_EQ(f->geometry().topLeft(), QPoint(100 + 450, topo));
    for (int coluna = 0; coluna < 3; ++coluna) EXPECT_TRUE(ehRender(f->controleNaCelula(0, coluna))) << coluna;
    QStringList esperado;
    // For each window, the letter of its view and the number of its slice: the third one expects
    // "2 vista I" and then "2 fatia 3".
    const char* planos[3][2] = {{"L", "1"}, {"A", "2"}, {"I", "3"}};
    for (int i = 0; i < 3; ++i)
        esperado << QString("%1 imagem atual").arg(i) << QString("%1 renderizar").arg(i)
                 << QString("%1 estiloAtores").arg(i) << QString("%1 vista %2").arg(i).arg(planos[i][0])
                 << QString("%1 fatia %2").arg(i).arg(planos[i][1]) << QString("%1 interacao3d").arg(i);
    // The whole list is compared, so an extra call, or a window started before the previous one is
    // done, fails too: 3 windows with 6 calls each, 18 entries.
    EXPECT_EQ(c.chamadas, esperado);
}

TEST(DialogosEstudo, RegistrationViewShowsTheSecondVolumeOrTheMeshAlone) {
    struct Caso {
        int selecionado;
        bool volume;
        QStringList direita;
    };
    // With nothing selected the right side repeats the current image; an element with a volume
    // shows the second image; one without adds its actor and only then hides the volume.
    const Caso casos[] = {
        {-1, false, {"1 imagem atual", "1 renderizar", "1 estiloAtores", "1 interacao3d"}},
        {0, true, {"1 imagem segundo", "1 renderizar", "1 estiloAtores", "1 interacao3d"}},
        {0,
         false,
         {"1 imagem atual", "1 renderizar", "1 estiloAtores", "1 interacao3d", "1 ator 0", "1 ocultarVolume"}},
    };
    // A new environment and recorder for each case, so the window numbers start again at 0.
    for (const Caso& k : casos) {
        AmbienteRotinas a;
        Cranios c;
        a.estudo.elementos = {{0, "/e/a", true, k.volume}};
        a.estudo.selecionado = k.selecionado;
        CGUIGrid* painel = carregarRotina("Marcar");
        painel->findChild<QPushButton*>("btnMarcarPontos")->click();
        auto* v = qobject_cast<CViewDicom*>(encontrarJanelaPorNome("dicomview"));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->windowTitle(), "Registro");
        EXPECT_TRUE(ehRender(v->controleNaCelula(0, 0)));
        EXPECT_TRUE(ehRender(v->controleNaCelula(0, 2)));
        QStringList direita;
        // The right window is the second one made, hence the prefix "1 ".
        for (const QString& s : c.chamadas)
            if (s.startsWith("1 ")) direita << s;
        EXPECT_EQ(direita, k.direita) << k.selecionado << k.volume;
        // The left window is fully set up before the right one gets its first call, and it is the
        // same in the three cases.
        EXPECT_EQ(c.chamadas.mid(0, 4),
                  (QStringList{"0 imagem atual", "0 renderizar", "0 estiloAtores", "0 interacao3d"}));

        // "A" turns both windows together.
        c.chamadas.clear();
        v->findChild<QPushButton*>("pbAnt")->click();
        EXPECT_EQ(c.chamadas, (QStringList{"0 vista A", "0 renderizar", "1 vista A", "1 renderizar"}));
        c.chamadas.clear();
        v->findChild<QPushButton*>("pbEsq")->click();
        // Only the first call is checked here: the left window turns first.
        EXPECT_EQ(c.chamadas.first(), "0 vista L");
    }
}

TEST(DialogosEstudo, WithoutSkullWindowsTheRegistrationViewStillOpensWithEmptyRenderWidgets) {
    AmbienteRotinas a;
    CViewDicom v("x", nullptr, 0);
    EXPECT_TRUE(ehRender(v.controleNaCelula(0, 0)));
    // No recorder is installed in this test, and the dialog ends up with no skull window behind
    // its render widgets.
    EXPECT_FALSE(v.estudo().cranio);
    v.findChild<QPushButton*>("pbDir")->click();  // nothing to turn, nothing breaks
}

TEST(DialogosEstudo, ManualAdjustmentOpensFourMoveDialogsOfTheSelectedElement) {
    AmbienteRotinas a;
    a.estudo.elementos = {{0, "/e/a"}, {0, "/e/b"}};
    a.estudo.selecionado = 1;
    CGUIGrid* registro = abrirPosicionarVolume();
    registro->findChild<QPushButton*>("btnAjusteManualPos")->click();
    const char* titulos[4] = {"Prop", "Coronal", "Sagital", "Axial"};
    // Offsets from the main window that form a two by two block: 0 top left, 1 bottom right, 2
    // bottom left, 3 top right. The first lands at 100 + 330, 80 + 230, that is 430, 310.
    const QPoint posicoes[4] = {
        {400 - 70, 300 - 70}, {400 + 80, 300 + 120}, {400 - 70, 300 + 120}, {400 + 80, 300 - 70}};
    CMovimentar* m[4];
    for (int k = 0; k < 4; ++k) {
        m[k] = qobject_cast<CMovimentar*>(encontrarJanelaPorNome(QString("frmMovimentar%1").arg(k)));
        ASSERT_TRUE(m[k]) << k;
        EXPECT_EQ(m[k]->tipo, k);
        EXPECT_EQ(m[k]->windowTitle(), titulos[k]);
        EXPECT_EQ(m[k]->geometry().topLeft(), QPoint(100, 80) + posicoes[k]) << k;
        EXPECT_TRUE(m[k]->isVisible());
    }
    // The step sizes.
    auto* graus = qobject_cast<QSlider*>(m[0]->controleNaCelula(0, 0));
    auto* mm = qobject_cast<QSlider*>(m[0]->controleNaCelula(0, 2));
    ASSERT_TRUE(graus && mm);
    EXPECT_EQ(graus->objectName(), "sldGraus");
    EXPECT_EQ(graus->orientation(), Qt::Vertical);
    // The sliders count hundredths: 50 reads "0,5", 125 reads "1,25" and 200 reads "2", with a
    // decimal comma and no trailing zeros.
    EXPECT_EQ(graus->value(), 50);
    EXPECT_EQ(m[0]->lblGraus->text(), QString("0,5 ") + QChar(0xB0));
    EXPECT_EQ(m[0]->lblMM->text(), "0,5 mm");
    EXPECT_EQ(m[0]->controleNaCelula(1, 0), m[0]->lblGraus);
    // The study receives the raw slider value, so these two lines are expected below as
    // "passoGraus 125" and "passoMM 200".
    graus->setValue(125);
    mm->setValue(200);
    EXPECT_EQ(m[0]->lblGraus->text(), QString("1,25 ") + QChar(0xB0));
    EXPECT_EQ(m[0]->lblMM->text(), "2 mm");
    m[0]->sldChange(7);  // not from a slider: ignored

    // The pads: cells and moves of the element.
    struct Botao {
        const char* nome;
        int linha, coluna;
    };
    // Cells of the pad by row and column: the turns in the top corners, then up, left and right,
    // and down in a cross below them.
    const Botao pad[] = {{"btnGirarE", 0, 0},   {"btnGirarD", 0, 2},  {"btnSobe", 1, 1},
                         {"btnEsquerda", 2, 0}, {"btnDireita", 2, 2}, {"btnDesce", 3, 1}};
    QStringList movimentos;
    // Starts at 1 because dialog 0 holds the step sliders instead of a pad.
    for (int k = 1; k < 4; ++k)
        for (const Botao& b : pad) {
            auto* botao = qobject_cast<QPushButton*>(m[k]->controleNaCelula(b.linha, b.coluna));
            ASSERT_TRUE(botao) << k << b.nome;
            EXPECT_EQ(botao->objectName(), QString("%1_%2").arg(b.nome).arg(k));
            EXPECT_EQ(botao->iconSize(), QSize(20, 20));
            EXPECT_LE(botao->maximumWidth(), 30);
            botao->click();
            movimentos << QString("mover 1001 %1 %2").arg(b.nome).arg(k);
        }
    // Two step changes and 3 x 6 moves, 20 entries in click order. The direct sldChange call above
    // would show here if it had set a step.
    EXPECT_EQ(a.estudo.chamadas, QStringList({"passoGraus 125", "passoMM 200"}) + movimentos);
    // They work on the study's element: when the study goes, they go.
    QPointer<CMovimentar> pads[4] = {m[0], m[1], m[2], m[3]};
    // Drops the study's life token while the dialogs are open. They may go only once events run,
    // so each is awaited for up to two seconds.
    a.estudo.vida.reset();
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(QTest::qWaitFor([&] { return pads[k].isNull(); }, 2000)) << k;
}

TEST(DialogosEstudo, ManualAdjustmentWithoutASelectedElementOpensNothing) {
    AmbienteRotinas a;
    CGUIGrid* registro = abrirPosicionarVolume();
    registro->findChild<QPushButton*>("btnAjusteManualPos")->click();
    EXPECT_FALSE(encontrarJanelaPorNome("frmMovimentar0"));
    // The registration panel itself is the one grid still open.
    EXPECT_EQ(gradesAbertas().size(), 1);
}

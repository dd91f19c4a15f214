#pragma once
// The three main slice views of the phantom study with a listener that
// records what the measurement style reports, and the interactor events
// replayed on a view.

#include "stores/CCrop.h"
#include "views/slices/EstudoVistas.h"

#include "app/Lados.h"
#include "drawings/EventosMouse.h"

#include <vtkInteractorObserver.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace ozra::teste {

/// The slice views' clock in the tests, ms.
inline double g_agora = 1000;
inline double relogioTeste() {
    return g_agora;
}

class Ouvinte : public OuvinteVistas {
public:
    void duploClick(int janela) override { duplos << janela; }
    void solicitaCalibragem(double v) override { calibragens << v; }
    void showMessage(QString msg, QString, QString) override { mensagens << msg; }
    void contextMenuVTK(int lado) override { menus << lado; }
    void setCursorCorte(int tipo, vtkRenderWindow*) override { cursores << tipo; }
    void teclaVTK(int tecla, int tipo) override { teclas << qMakePair(tecla, tipo); }
    void salvarImagemAtual(int tipo) override { capturas << tipo; }
    void ligarRastreamento() override { ++rastreamentos; }
    void notificarMouseMoveAngulacaoMPR() override { ++angulacoes; }
    void atualizaCropSolumbra(CCrop* caixa) override {
        if (caixa)
            recortes << *caixa;
        else
            ++recortesNulos;
    }
    bool isMprAngleOnReleaseEnabled() override { return angularAoSoltar; }
    void atualizaFrmAngulacao() override { ++angulacoesAtualizadas; }
    void atualizaWL() override { ++janelasNivel; }
    bool getOption(int opcao) override {
        opcoes << opcao;
        return opcaoLigada;
    }
    QList<int> duplos, menus, cursores, capturas, opcoes;
    QList<QPair<int, int>> teclas;
    QList<double> calibragens;
    QStringList mensagens;
    QList<CCrop> recortes;
    int recortesNulos = 0, rastreamentos = 0, angulacoes = 0, janelasNivel = 0, angulacoesAtualizadas = 0;
    bool angularAoSoltar = false;
    bool opcaoLigada = false;
};

/// The three main views (200 x 200) of the phantom through its centre, with
/// cameras fitted and a listener that records the style's reports.
class Cena {
public:
    /// `lado`: pixels of each view's window.
    explicit Cena(int lado = 200) : e({1, 2, 3}, lado) {
        CCorte2d::setRelogio(&relogioTeste);
        e.estudo.listener = &ouvinte;
        e.cortes->moverCortes(32, 32, 32);
        e.cortes->resetarCameras();
        e.cortes->renderizarCortes();
    }
    ~Cena() { CCorte2d::setRelogio(nullptr); }

    CCorte2d* vista(int lado) const {
        return lado == kLadoCoronal ? e.cortes->coronal : lado == kLadoSagital ? e.cortes->sagital : e.cortes->axial;
    }
    static void evento(CCorte2d* c, int x, int y, bool ctrl = false, bool shift = false) {
        c->interactor->SetEventInformation(x, y, ctrl ? 1 : 0, shift ? 1 : 0);
    }
    static void pressionar(CCorte2d* c, int x, int y, bool ctrl = false, bool shift = false) {
        evento(c, x, y, ctrl, shift);
        c->estilo->OnLeftButtonDown();
    }
    static void mover(CCorte2d* c, int x, int y, bool ctrl = false) {
        evento(c, x, y, ctrl);
        c->estilo->OnMouseMove();
    }
    static void soltar(CCorte2d* c, int x, int y) {
        evento(c, x, y);
        c->estilo->OnLeftButtonUp();
    }
    /// The world point of a display pixel on the plane through `p` facing
    /// the view's camera (computed here, independently of the style).
    static void mundo(CCorte2d* c, double x, double y, const double p[3], double saida[3]) {
        double d[3], w[4];
        vtkInteractorObserver::ComputeWorldToDisplay(c->renderer, p[0], p[1], p[2], d);
        vtkInteractorObserver::ComputeDisplayToWorld(c->renderer, x, y, d[2], w);
        for (int i = 0; i < 3; ++i) saida[i] = w[i];
    }
    /// Press at (x0, y0), drag to (x1, y1), release; the world points of
    /// both ends into `a` and `b`.
    static void arrastar(CCorte2d* c, int x0, int y0, int x1, int y1, double a[3], double b[3]) {
        pressionar(c, x0, y0);
        mover(c, (x0 + x1) / 2, (y0 + y1) / 2);
        mover(c, x1, y1);
        soltar(c, x1, y1);
        const double centro[3] = {32, 32, 32};
        mundo(c, x0, y0, centro, a);
        mundo(c, x1, y1, centro, b);
    }
    static void tela(CCorte2d* c, double x, double y, double z, double saida[3]) {
        vtkInteractorObserver::ComputeWorldToDisplay(c->renderer, x, y, z, saida);
    }

    Ouvinte ouvinte;
    EstudoVistas e;
};

}  // namespace ozra::teste

#pragma once
// What the Display window (frmDisplay) asks of the open study and of the
// main window: the study's display profile and the view actions the window
// offers. The main window implements it over the current study controller;
// a test implements it to see what the window asked for. Every action does
// nothing of what the study lacks (no cursor sphere, no panoramic view).

#include <QColor>
#include <QString>

struct PerfilDisplay;

class IExibicaoEstudo {
public:
    virtual ~IExibicaoEstudo() = default;

    /// The profile in force for the study (perfilAtual); null without one.
    virtual PerfilDisplay* perfilAtual() = 0;

    virtual void renderizar3d() = 0;
    virtual void renderizarCortes() = 0;
    /// Places the 3D cursor where the three slice planes cross.
    virtual void cursorNoCruzamento() = 0;
    /// Moves the cursor sphere out of sight.
    virtual void esconderEsfera() = 0;
    virtual void visibilidadeCursor(bool esfera, bool linhas) = 0;
    /// Shows or hides the curve element of the current phase.
    virtual void mostrarCurvaFase(bool mostrar) = 0;
    /// The 3D view's gradient background.
    virtual void degrade3d(bool ligado) = 0;
    virtual void corFundoCortes(const QColor& cor) = 0;
    /// The 3D background; the 3D filter records take it as theirs.
    virtual void corFundo3d(const QColor& cor) = 0;
    /// The colour of new drawings, 0xRRGGBB.
    virtual void corFerramenta(unsigned cor) = 0;
    virtual bool possuiEsfera() = 0;
    virtual void corEsfera(const QColor& cor) = 0;
    virtual void tamanhoEsfera(double raio) = 0;
    virtual void marcadorOrientacao() = 0;
    virtual void logomarca() = 0;
    virtual void alternarStereo() = 0;
    /// Rebuilds the 3D input at `percentual` with a smoothing of `desvio`.
    virtual void resolucao3d(int percentual, double desvio) = 0;
    /// Turns the 3D camera (degrees).
    virtual void girarCamera(double azimute, double elevacao, double rolagem) = 0;
    /// The slicing start factor: 1.0 at the beginning, 2.0 in the middle.
    virtual void fatorFatiar(double fator) = 0;
    /// Asks the main window to re-apply its toolbar scheme.
    virtual void atualizarControles() = 0;
};

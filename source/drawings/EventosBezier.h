#pragma once
// The curve interaction style of the slice views (tool 4): draws and edits
// the curve elements of the scene element list (paths, measured curves,
// canals and the panoramic arch curve), creates, drags and deletes guide
// lines at the view's borders, steps the slice with the wheel and toggles
// display switches from the keyboard.
//
// Curve mode (set when the view installs the style) creates plain curves
// named after the study's element template; template mode (the main
// window's canal commands) creates tube curves. Every node edit hands the
// edited element's nodes to the panoramic controller. While the pointer
// drags a node the panoramic and its cross-sections are rebuilt once per
// turn of the event loop, for the latest pointer position only (a fast
// drag would otherwise queue one full rebuild per motion event); the
// release rebuilds at once when one is still due.
//
// The panoramic arch curve (the element named like the phase at the set's
// current phase index) cannot be edited while drawings exist on the
// cross-sections: the edit is refused with a warning.
//
// Double clicks use the slice views' monotonic clock (CCorte2d::agoraMs), or
// the windowing system's repeated press.
// The slice-view set keeps the members it reads: `noSelecionado`, `ativo`
// (a curve is being drawn) and `inicio` (the next click starts a curve).
// UI thread only.

#include <vtkInteractorStyleImage.h>

#include <string>

struct CAtor;
class CCorte2d;
class CCortesMPR;
class CQUZDesenhos;
class CVolumeCTR;
class IEventListener;
class vtkImageProperty;
struct CFases;

class EventosBezier : public vtkInteractorStyleImage {
public:
    static EventosBezier* New();
    vtkTypeMacro(EventosBezier, vtkInteractorStyleImage);

    // --- read by the slice-view set --------------------------------------------
    int noSelecionado = -1;
    bool ativo = false;
    bool inicio = false;

    // --- members ---------------------------------------------------------------
    CQUZDesenhos* desenhos = nullptr;               ///< the owning view's overlay (not owned)
    vtkImageProperty* propriedadeImagem = nullptr;  ///< reset by "n"; unbound: the view's
    /// The study of the view that made the style (setVolume).
    CVolumeCTR* volume = nullptr;
    /// Sets the study and takes the pixel step from its current image.
    void setVolume(CVolumeCTR* estudo);
    bool modoCurva = true;
    double modo = 0;
    int eixoH = 0, eixoV = 1;
    double espacamento = 1;
    double passo = 1;
    int posAnterior[2] = {0, 0};
    int posAtual[2] = {0, 0};
    double ponto[3] = {0, 0, 0};
    double delta[3] = {0, 0, 0};
    double cruzamento[3] = {0, 0, 0};
    int estadoTecla = 0;
    int pressionado = 0;
    bool moveu = false;
    int elemento = -1;
    int no = -1;
    int guia = -1;
    int insercao = -1;
    int linhas = 0;
    int cliques = 0;
    double relogio = 0;  ///< monotonic ms of the first press of a click series
    /// A double click was taken from the presses' times: the windowing
    /// system's repeated press of the same double click is dropped.
    bool duploTomado = false;
    /// Nearer than this (mm) to the curve's last node a new node is not
    /// added: a click on that node (where the crossing now stands) would
    /// otherwise give the curve a second node on top of it.
    static constexpr double kNoRepetido = 0.1;
    /// Panoramic rebuilds run so far (each one for the latest node position).
    int reconstrucoesPan = 0;

    /// Longest interval between the presses of a double click, ms.
    static constexpr double kIntervaloDuploClique = 250;
    /// Border zone of the guide lines, pixels.
    static constexpr int kBorda = 6;

    void setModo(double lado);
    void setDesenhos(CQUZDesenhos* d) { desenhos = d; }
    void limparElemento() { elemento = -1; }

    void atualizarPosicao();
    /// The pick at the world point (see the class comment of the list).
    void localizarElemento(const double p[3], int lado);
    /// The element is the panoramic arch curve while drawings exist on the
    /// cross-sections; the warning is shown. Callers stop the edit.
    bool curvaPanComDesenhos(int i);
    /// Appends a node at `ponto` to `elemento` and rebuilds the panoramic;
    /// nothing on top of the last node (kNoRepetido).
    void adicionarNo();
    /// Where a measured curve's caption lies (world).
    void posicaoRotulo(const CAtor* a, double saida[3]) const;
    void moverFatia(double d);
    /// The panoramic and cross-sections of element i's nodes, now.
    void atualizarPan(int i);
    /// The rebuild asked for during a drag, when one is still due.
    void concluirPanPendente();

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    /// The windowing system's double click: VTK's Qt widget reports it as
    /// an event of its own in place of the second press, which is taken as
    /// that press, repeated.
    void OnLeftButtonDoubleClick() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void OnKeyPress() override;

    EventosBezier(const EventosBezier&) = delete;
    EventosBezier& operator=(const EventosBezier&) = delete;

protected:
    EventosBezier();
    ~EventosBezier() override = default;

private:
    CCorte2d* corte() const;
    CCortesMPR* conjunto() const;
    IEventListener* ouvinte() const;
    CAtor* elementoAtual() const;
    /// The phase at the set's current phase index; null when none.
    CFases* faseAtualConjunto() const;
    bool criarGuia(int x, int y, int w, int h);
    bool pegarGuia();
    void removerGuia();
    void criarElemento();
    void excluirNo();
    void renderizarTudo();
    void pedirPan(int i);
    /// The element's nodes to the panoramic controller (points and path).
    bool entregarNos(int i);
    bool m_panPendente = false;
    bool m_panAgendado = false;
    int m_elementoPan = -1;
    int m_posDireita[2] = {0, 0};
};

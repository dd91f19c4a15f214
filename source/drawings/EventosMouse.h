#pragma once
// The measurement interaction style of the slice views (every tool except
// the free-hand curve): scrolls slices, window/level (tool 0, or any tool
// while Space is held or Ctrl with a tool that draws nothing), navigates
// (tool 2), creates and edits drawings through the drawing editor (1
// measurement, 5 arrow, 8 line, 14 frame, 15 text, 16 pin), marks points
// (6), paints and erases the brush mask (17, 18) and draws the calibration
// line (9 length, 10 angle). It reports double clicks, context clicks,
// cursors and calibration requests to the main window through
// IEventListener.
//
// View kinds (`modo`): 1 coronal, 2 sagittal, 3 axial, 8 cross-sections,
// 500 the picture viewer. `ponto` is the world point under the pointer on
// the plane through the slice crossing facing the camera; `delta` the world
// motion between the previous and the current event. Lengths on a view are
// measured in the view's own plane (coronal x and z, sagittal y and z,
// axial x and y). Double clicks use the slice views' monotonic clock
// (CCorte2d::agoraMs). Slice moves never leave the study volume.
// UI thread only.

#include <vtkInteractorStyleImage.h>

class CCorte2d;
class CCortesMPR;
class CQUZDesenhos;
class CVolumeCTR;
class IEventListener;
class vtkImageProperty;
class vtkProp;

class EventosMouse : public vtkInteractorStyleImage {
public:
    static EventosMouse* New();
    vtkTypeMacro(EventosMouse, vtkInteractorStyleImage);

    // --- members ---------------------------------------------------------------
    CQUZDesenhos* desenhos = nullptr;              ///< the owning view's overlay (not owned)
    vtkImageProperty* propriedadeImagem = nullptr;  ///< reset by the "n" key; unbound: the view's
    vtkProp* atorArrastado = nullptr;
    double ponto[3] = {0, 0, 0};
    double cruzamento[3] = {0, 0, 0};
    double modo = 0;
    int posAnterior[2] = {0, 0};
    int posAtual[2] = {0, 0};
    double passo = 1;
    double espacamento = 1;
    bool posicionandoRotulo = false;
    bool janelaNivelEspaco = false;
    /// Set and cleared by the key handlers while Space is held.
    bool espacoPressionado = false;
    int linhas = 0;
    int pega = 0;
    double delta[3] = {0, 0, 0};
    int cliques = 0;
    double relogio = 0;  ///< monotonic ms of the first press of a click series
    CVolumeCTR* volume = nullptr;
    bool arrastandoDesenho = false;
    bool novoDesenho = false;
    bool cliqueSimples = false;
    int elemento = -1;
    int modoElemento = 0;
    double deslocamento[3] = {0, 0, 0};
    int botao = 0;  ///< 0 none, 1 left, 2 right, 3 middle

    /// Longest slice move of one drag event, mm.
    static constexpr double kPassoMaximoArraste = 32;
    /// Longest interval between the presses of a double click, ms.
    static constexpr double kIntervaloDuploClique = 250;

    void setModo(double lado) { modo = lado; }
    void setLado(int lado) { modo = lado; }
    int lado() const { return static_cast<int>(modo); }
    void setDesenhos(CQUZDesenhos* d) { desenhos = d; }
    void setFerramenta(int f) { m_ferramenta = f; }
    int getFerramenta() const { return m_ferramenta; }
    int ferramenta() const { return m_ferramenta; }

    bool cameraEmMovimento() const;
    bool janelaNivelAtiva() const;
    bool modoJanelaNivel() const;
    bool adiarRender3d() const;

    void atualizarPosicao();
    /// Moves the view's slice by `distancia` mm along its normal (the other
    /// way on a mirrored view), kept inside the study volume.
    void moverCorte(double distancia);
    void moverCruzamento(double dx, double dy, double dz);
    /// The view's slice to the world coordinate along its axis.
    void irParaPosicao(double coordenada);

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;

    EventosMouse(const EventosMouse&) = delete;
    EventosMouse& operator=(const EventosMouse&) = delete;

protected:
    EventosMouse();
    ~EventosMouse() override = default;

private:
    int m_ferramenta = 2;
    CCorte2d* corte() const;
    CCortesMPR* conjunto() const;
    IEventListener* ouvinte() const;
    bool temPlano() const;
    void iniciarJanelaNivel();
    void copiarJanelaNivel();
    void pressionarFerramenta(int ferramenta);
    void arrastarFerramenta(int ferramenta);
    void soltarFerramenta(int ferramenta);
    /// One brush dab at `ponto` (tools 17 paint, 18 erase).
    void pincelar();
    void renderizarAposArraste();
    void renderizarAposRoda();
    void renderizarCortes();
    void setCursor(int codigo);
    /// The two in-plane world axes of the view (x, z coronal; y, z sagittal;
    /// x, y otherwise).
    void eixosPlano(int& a, int& b) const;
};

/// Length of the segment p–q in the plane of view kind `lado` (coronal x
/// and z, sagittal y and z, any other x and y).
double distanciaNoPlano(int lado, const double p[3], const double q[3]);

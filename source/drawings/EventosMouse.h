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
//
// In navigate mode the other views' slice lines can be dragged; in the
// oblique mode (CVolumeCTR::angulacaoMPR) the lines' end handles turn the
// planes (layout 2) or the overlay's reference point, their bodies move the
// planes and the crossing point moves all three; in crop mode the crop box
// is grabbed at its edges, corners and centre (GuiasEventosMouse.cpp). The
// keyboard of the slice views is in TeclasEventosMouse.cpp.
// UI thread only.

#include "views/slices/CodigosFerramenta.h"

#include <vtkInteractorStyleImage.h>

#include <string>

class CCorte2d;
class CCortesMPR;
class CQUZDesenhos;
class CVolumeCTR;
class IEventListener;
class vtkImageProperty;
class vtkProp;
class vtkRenderWindowInteractor;

class EventosMouse : public vtkInteractorStyleImage {
public:
    static EventosMouse* New();
    vtkTypeMacro(EventosMouse, vtkInteractorStyleImage);

    // --- members ---------------------------------------------------------------
    CQUZDesenhos* desenhos = nullptr;               ///< the owning view's overlay (not owned)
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
    /// Set and cleared by the key handlers while Space is held; one flag
    /// for the styles of every view.
    static inline bool espacoPressionado = false;
    int linhas = 0;
    int pega = 0;
    double delta[3] = {0, 0, 0};
    int cliques = 0;
    double relogio = 0;  ///< monotonic ms of the first press of a click series
    /// The study of the view that made the style (setVolume); the study
    /// outlives the style's use: the view takes the style off its
    /// interactor before the study goes.
    CVolumeCTR* volume = nullptr;
    /// Sets the study and takes the pixel step from its current image.
    void setVolume(CVolumeCTR* estudo);
    bool arrastandoDesenho = false;
    bool novoDesenho = false;
    bool cliqueSimples = false;
    int elemento = -1;
    int modoElemento = 0;
    double deslocamento[3] = {0, 0, 0};
    int botao = 0;  ///< 0 none, 1 left, 2 right, 3 middle
    /// Monotonic ms of the last angulation previewed during a guide turn;
    /// 0 when this drag turned nothing yet.
    double relogioAngulacao = 0;
    double angulosAplicados[3] = {0, 0, 0};  ///< the angles of that preview
    double sinaisPega[3] = {1, 1, 1};        ///< per-axis signs of a handle drag
    /// Cursor chosen by the last guide press, shown while it drags.
    int cursorPendente = 0;
    /// The value span of the image under a window/level drag, which scales it.
    double amplitudeJanelaNivel = 4096;

    /// Longest slice move of one drag event, mm.
    static constexpr double kPassoMaximoArraste = 32;
    /// Longest interval between the presses of a double click, ms.
    static constexpr double kIntervaloDuploClique = 250;
    /// Shortest interval between two angulation previews of a guide turn, ms.
    static constexpr double kIntervaloPreviaAngulacao = 60;
    /// Smallest change of the previewed angles (sum of the three), degrees.
    static constexpr double kPassoPreviaAngulacao = 0.25;
    /// Smallest crop box size along an axis, mm.
    static constexpr double kTamanhoMinimoRecorte = 0.01;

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

    /// Window/level of the view's image under the drag, linear in the motion and
    /// never narrower than 1 (see ArrastoJanelaNivel.h).
    void WindowLevel() override;

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    /// The windowing system's double click: VTK's Qt widget reports it as
    /// an event of its own in place of the second press, which is taken as
    /// that press, soon enough after the first however late that one was
    /// handled.
    void OnLeftButtonDoubleClick() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void OnChar() override;
    void OnKeyDown() override;
    void OnKeyUp() override;
    void OnKeyPress() override;

    // --- guides, crossing point and crop box ------------------------------------
    /// The grab code of the view's crop rectangle (angled crop or crop in
    /// free-turning planes) at display (x, y): a side within `tolerancia`
    /// pixels, else the centre's move code, else 0.
    int pegaRecorteObliquo(double x, double y, double tolerancia) const;
    /// The pixel tolerance of the guide handles (wider when zoomed in in
    /// layout 2).
    double toleranciaZoom() const;
    /// The two handle points of line A (`linha` 0) or B (1) computed from
    /// the reference points; false when the line has no direction.
    bool pontasGuia(int linha, double a[2], double b[2]) const;
    /// The pointer on a handle of the line; with `obliquo` also on the
    /// line's stretch beyond a handle or on the handle's mark.
    bool naAlcaGuia(double x, double y, double tolerancia, int linha, bool obliquo) const;
    /// The handle point nearer to the pointer when it is on one (see
    /// naAlcaGuia); false otherwise.
    bool alcaGuia(double x, double y, double tolerancia, int linha, bool obliquo, double saida[2]) const;
    /// The pointer on the painted line and, with `obliquo`, off its handles.
    bool naLinhaGuia(double x, double y, double tolerancia, int linha, bool obliquo) const;
    /// The motion along the unit normal of the view's slice plane; 0
    /// without plane.
    static double projecaoNaNormal(const CCorte2d* vista, const double movimento[3]);
    /// Layout 2: a handle drag turns its line's plane about this view's
    /// normal by the angle the pointer swept around the crossing; the
    /// third plane is rebuilt so that the three normals stay orthonormal.
    void girarObliquo();
    /// The three main planes' origins to (x, y, z) (layout 2).
    void posicionarPlanosObliquos(double x, double y, double z);
    /// The main views refresh their planes; with `refazerRecorte` an active
    /// crop by slice is redone.
    void atualizarObliquo(bool refazerRecorte);
    /// The cursor code of the guides and crop box under the pointer.
    int cursorGuias();

    // --- scene elements ------------------------------------------------------------
    /// Navigate mode: the box element under the pointer on a main view, -1
    /// none; `modoPega` gets 1 (move: its prop within 14 px, or its
    /// projected bounds widened by 6 px contain the pointer) or 2 (turn: its
    /// line within 8 px).
    int elementoSobCursor(int* modoPega) const;
    /// Turns the grabbed element by the angle the pointer swept around its
    /// prop's display point since the last event.
    void girarElemento();

    EventosMouse(const EventosMouse&) = delete;
    EventosMouse& operator=(const EventosMouse&) = delete;

protected:
    EventosMouse();
    ~EventosMouse() override = default;

private:
    int m_ferramenta = kFerramentaNavegar;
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
    /// Border tracking, the crop box and the oblique guides at a left
    /// press; true when something was grabbed (the press ends).
    bool pressionarGuias();
    /// Navigate mode: the other views' slice lines under the pointer.
    bool pegarLinhas();
    /// A middle press on the crop box grabs it for a move.
    bool pegarRecorteMeio();
    /// The drag of the grab; false when there is none.
    bool arrastarGuias();
    void arrastarRecorte();
    void arrastarObliquo();
    /// After a handle drag: the angulation follows the views' rotations.
    void angularAposGiro();
    /// End of a guide drag and the crop report.
    void soltarGuias();
    /// Cross-sections view: a press on a mark of the current cut list adds
    /// the mark's position to that list.
    void pressionarMarcaCorte();
    /// The 2D filter dialog re-reads window/level (through the window).
    void lerJanelaNivelFiltro();
    /// `cruzamento` from the slices as they stand now.
    void atualizarCruzamento();
    /// With the 3D cursor switch on, the cursor goes to the slices' crossing
    /// as it stands now.
    void cursorNoCruzamento();
    /// The display point of a world point on this view.
    bool paraTela(const double p[3], double d[2]) const;
    /// The main view (of the last press; this view when none).
    CCorte2d* vistaPrincipal() const;
    /// The key commands without and with Ctrl.
    void teclaSimples(const std::string& tecla, bool shift, bool alt);
    bool teclaControle(const std::string& tecla, bool shift);
    /// A motion without a button: the measurement under the pointer (or
    /// none) goes to the hover panel's scheduler; the drawing editor's
    /// selection is left as it was.
    void agendarMedidaSobCursor();
    /// Presses and drags close the hover panel at once.
    void fecharEditorMedida();
};

/// The pixel step of the drawing styles of `estudo`: its current image's x
/// spacing, 1 without a study, an image or a positive spacing.
double espacamentoEstudo(CVolumeCTR* estudo);

/// The slice step of the interactor's current event (`espacamento`,
/// doubled with Shift, then times 5 with Ctrl) and its last and current
/// event positions; `espacamento` and nothing else without an interactor.
double passoEPosicoes(vtkRenderWindowInteractor* interactor, double espacamento, int anterior[2], int atual[2]);

/// Length of the segment p–q in the plane of view kind `lado` (coronal x
/// and z, sagittal y and z, any other x and y).
double distanciaNoPlano(int lado, const double p[3], const double q[3]);

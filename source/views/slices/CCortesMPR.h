#pragma once
// The set of all 2D slice views of the open study: the main coronal,
// sagittal and axial views, their extra views ("Coronal 2", "Axial 2",
// "Axial 3"), the cross-section pane's view; what they share (one image
// property for every image slice, a second one for the second-image
// slices, the crop box, the drawing editor) and the operations on all views
// at once: rendering in a fixed order, putting every slice plane through one
// world point, the 2D display record, the active tool, the angulation
// positions, point marking and the move/rotate buttons.
//
// One set per opened study (CVolumeCTR::cortes), handed its study when made;
// it hands the study on to its views and its drawing editor, and the study
// outlives them all. Pane numbers given to
// adicionarCorte: 1 coronal, 2 sagittal, 3 axial, 101 "Coronal 2", 103
// "Axial 2", 203 "Axial 3", 8 "Cortes"; any other number makes no view.
// View kinds as arguments: 1 coronal (normal y), 2 sagittal (normal x), 3
// axial (normal z). Points and planes are world millimetres; the crop box
// is xmin, ymin, xmax, ymax, zmin, zmax, centre x, y, z, sizes.
//
// Operations on a main view skip a view that does not exist; operations on
// the list act on the views it holds (rendering never reads past it), and a
// failure (exception) of one view does not stop the others. UI thread only.

#include "app/ParametrosImagem2d.h"
#include "app/Ponto3d.h"
#include "stores/ConfigImagem2d.h"

#include <QList>
#include <QString>

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

#include <memory>

class CCorte2d;
class CEditorDesenhos;
class CVolumeCTR;
class vtkProp3D;
class vtkRenderWindow;
struct CListaCortes;
struct Ponto;

class CCortesMPR {
public:
    /// The set of `estudo` (null: a set of no study, as some tests use).
    explicit CCortesMPR(CVolumeCTR* estudo = nullptr);
    ~CCortesMPR();
    CCortesMPR(const CCortesMPR&) = delete;
    CCortesMPR& operator=(const CCortesMPR&) = delete;

    // --- fields, in their declared order --------------------------------------
    CCorte2d* corteClicado = nullptr;      ///< view of the last mouse-button press
    CCorte2d* corteSobMouse = nullptr;     ///< view the mouse last moved over
    CCorte2d* coronal = nullptr;           ///< main coronal view (kind 1)
    CCorte2d* sagital = nullptr;           ///< main sagittal view (kind 2)
    CCorte2d* axial = nullptr;             ///< main axial view (kind 3)
    CCorte2d* corteLado9 = nullptr;        ///< view of pane kind 9, when its owner registers one
    CCorte2d* corteCortes = nullptr;       ///< the cross-section pane's view (kind 8)
    int pontoAtual = 0;                    ///< index into the study's marked points
    const Ponto* pontoPendente = nullptr;  ///< the definition point marking places next
    int indicePontoDefinicao = 0;
    int totalPontosDefinicao = 0;
    bool travado = true;  ///< slice lock
    bool faseSemEstado = false;
    QList<CCorte2d*> cortesLista;  ///< every view, in the order the panes made them
    int indicePosicao = 0;         ///< current angulation position
    int indicePosicaoDesenho = 0;
    vtkSmartPointer<vtkImageProperty> propriedade;   ///< shared by the image slices of all views
    vtkSmartPointer<vtkImageProperty> propriedade2;  ///< of the second volume's slices
    /// The study's crop box in world mm (see the header comment).
    double caixaRecorte[12] = {};
    CVolumeCTR* volume = nullptr;               ///< the study the set belongs to
    QString* textoPaciente = nullptr;           ///< patient caption; new text drawings take it
    CEditorDesenhos* editorDesenhos = nullptr;  ///< drawings of the slice views
    int pressionado = 0;                        ///< 1 while a drag or an animated move runs
    int passoGiro = 50;                         ///< move/rotate buttons: hundredths of a degree
    int passoMovimento = 50;                    ///< move/rotate buttons: hundredths of a millimetre
    int noCurvaSelecionado = -1;
    /// Raised when a guide turn changed the views' rotation angles; cleared
    /// by resetarCortes.
    bool angulosAlterados = false;
    /// Raised while a curve is being edited: the overlays then leave out
    /// the edited curve's control points.
    bool edicaoCurva = false;
    /// "Marcar sem ajustar" of the elements panel: a press of the curve
    /// style places the point where clicked instead of picking an element
    /// near it.
    bool marcarSemAjustar = false;

    /// The 2D display defaults of `config` on `p`: window, level, ambient,
    /// opacity; diffuse too, except that a stored 1.0 becomes 0.5; linear
    /// interpolation.
    static void iniciarPropriedade(vtkImageProperty* p, const ConfigImagem2d& config);
    /// The same from the study's defaults (the built-in defaults without
    /// study); also clears the clicked and hovered views and the position
    /// and point-definition indices.
    void iniciarPropriedade(vtkImageProperty* p);

    // --- the view list ------------------------------------------------------------
    void adicionarCorte(vtkRenderWindow* janela, int lado);
    /// A picture view (id 500) of the picture file `nome` (local 8-bit
    /// encoding) in `janela`, appended to the list.
    void adicionarCorteNomeado(vtkRenderWindow* janela, const char* nome);
    /// The first view whose id is `id`; null when none.
    CCorte2d* buscarCorte(int id) const;
    /// Removes every view's renderers from its window (before another study
    /// takes the panes).
    void removerRenderizadores();

    // --- rendering ------------------------------------------------------------------
    /// The view at list position 2 first, then the others in list order;
    /// then the panoramic panes when the window shows them. `primeiro`, when
    /// in the list, goes before them all: the view the user moves answers
    /// first, the others follow it.
    void renderizarCortes(CCorte2d* primeiro = nullptr);
    /// The same without `exceto` and without the panoramic panes.
    void renderizarOutros(bool fatias, CCorte2d* exceto);
    /// The views in `janela` whose render was skipped while their pane was
    /// hidden (CCorte2d::renderizar) render now: the pane has shown.
    void renderizarPendentes(vtkRenderWindow* janela);

    // --- slice positions and cameras ------------------------------------------------
    /// Every main slice plane through (x, y, z); nothing is rendered.
    void moverCortes(double x, double y, double z);
    void moverCortesPonto(const Ponto3d& p) { moverCortes(p.x, p.y, p.z); }
    /// Moves there in steps of 1, 2 or 5 mm, rendering each, and ends
    /// exactly at the point.
    void moverCortesAnimado(double x, double y, double z);
    /// Where the main planes cross (the axial plane's origin in angulation
    /// mode 2).
    Ponto3d centroCortes() const;
    void centralizarCameras(double x, double y, double z);
    void resetarCameras();
    /// The main views back to their axes and default rolls (new cameras
    /// with `novasCameras`), keeping which of them are mirrored; renders
    /// with `renderizar`; with `linhas` the overlays' reference lines are
    /// laid out again around the crossing.
    void resetarCortes(bool renderizar, bool novasCameras, bool linhas);
    /// After the window changed the pane layout: planes back to their axes,
    /// the views aligned to one another, mirrors re-applied, all rendered.
    void atualizarLayout();
    /// The reference lines of the three main overlays back to the unrotated
    /// layout around the crossing.
    void atualizarLinhasReferencia();

    // --- display ----------------------------------------------------------------------
    /// Window, level, ambient, diffuse and opacity on the shared property,
    /// the slab on the three main mappers; with `nitidez` also the sharpen
    /// pair, switched on. Nothing is rendered.
    void aplicarJanela(const ParametrosImagem2d& r, bool nitidez);
    /// The record of the axial view (zero where it has nothing).
    ParametrosImagem2d janelaAtual() const;
    void sincronizarJanelaNivel(vtkImageProperty* origem, CCorte2d* corteOrigem, bool fatias);
    /// 0 nearest, 1 linear, 2 cubic; then renders.
    void setInterpolacao(int tipo);
    void setEspessura(double mm, int lado);
    /// 0..255 components; returns the number of views.
    int setCorFundo(double r, double g, double b);

    // --- tools --------------------------------------------------------------------------
    void setFerramenta(int ferramenta);
    void setFerramentaTipo(int ferramenta, bool renderizar, int tipoPendente);
    int ferramentaAtual() const;
    /// The measurement, curve, arrow, points, line, text and pin tools draw;
    /// every other tool does not.
    static bool ferramentaDesenho(int ferramenta);
    /// The Delete command of the slice views.
    void removerUltimoItem();
    bool temSobreposicao() const;
    void encerrarCurvas();
    void iniciarCurvas();
    /// Kept for the window's commands: does nothing.
    void setModoFatias(int) {}

    // --- marked points --------------------------------------------------------------------
    void proximoPontoPendente();
    /// The 3D cursor at the current marked point, then the 3D view renders;
    /// nothing without one.
    void posicionarCursorPonto();
    void definirPontoPendente();

    // --- angulation positions ----------------------------------------------------------------
    CListaCortes* posicaoAngulacaoAtual();
    void selecionarPosicaoAngulacao(int indice);
    void ocultarElementoPosicao();
    void mostrarElementoPosicao();
    /// The first scene element with more than one curve point whose name
    /// starts with `prefixo`; -1 when none.
    int buscarCurvaPorNome(const QString& prefixo) const;

    // --- elements ---------------------------------------------------------------------------
    /// One step of a move/rotate button ("btnEsquerda", "btnDireita",
    /// "btnSobe", "btnDesce", "btnGirarD", "btnGirarE") in the view of kind
    /// `lado` ("1", "2", "3") on `alvo`: an element's prop or the study's
    /// second volume.
    void moverAtorBotao(const QString& botao, const QString& lado, vtkProp3D* alvo);

    /// True while moverCortes moves the main planes: the views then leave
    /// telling the window to the set, which does it once.
    bool adiarAvisoPosicao() const { return m_movendo; }

private:
    bool m_movendo = false;
    /// The curve element of the position at indicePosicao, found by its
    /// name as CListaElementos::buscarPorNome finds it; -1.
    int elementoDaPosicao() const;
    void mostrarElemento(int i, bool visivel);
    std::unique_ptr<CEditorDesenhos> m_editor;
    std::unique_ptr<QString> m_textoPaciente;
    QList<CCorte2d*> m_proprios;
};

#pragma once
// The 3D pane of an opened study: the renderer in which the study volume is
// volume-rendered, the look of the pane (background gradient, logo,
// orientation cube, depth peeling, one optional positional light), the six
// anatomical camera presets, the pane's camera style, and the state the 3D
// transfer function depends on: the filter layers applied, the threshold
// shift and the opacity factor.
//
// One per opened study: the study (CVolumeCTR) creates it, owns it and never
// replaces it; the view keeps a plain back-pointer to the study that was
// current when it was made. The study's volume, its mapper, the second and
// extra volumes and the element list belong to the study. The pane hands
// over its render window (`janela`) before configurarFundo. UI thread only.
//
// Coordinates are world millimetres. Camera letters: "A" anterior, "P"
// posterior, "L" left, "R" right, "I" inferior, "S" superior: the camera
// stands on that side of the patient as the study's geometry places it in
// the world (CVolumeCTR::eixosPaciente; for the usual axial series read by
// VTK's reader anterior is +y, left +x and inferior +z), with the head up,
// or the back up seen from above and the face up seen from below.
//
// Filters: a filter layer is a `Filtro` record (stores/Filtro.h). Every
// colour and scalar-opacity node is applied at x + s, s being the scanner
// shift (lerDeslocamentoScanner) + deslocamentoLimiar + deslocamentoExtra +
// faixaPaciente;
// gradient nodes are never shifted. A record that already carries the
// installation's scanner shift from its reader (Filtro::deslocamento) is
// applied without it, so the shift is never counted twice.
//
// Renderer: on a software OpenGL renderer (Mesa llvmpipe, softpipe, swrast)
// the study's vtkSmartVolumeMapper is asked for its CPU ray cast, which
// renders far faster there than the GPU path; elsewhere it keeps its
// default. The CPU ray cast does not take part in depth peeling of volumes:
// depth peeling stays on for the rest of the scene.
//
// Missing pieces (no study, no volume, no window) make the operations
// return without effect.

#include "stores/Filtro.h"
#include "views/volume3d/EstadoCortes.h"
#include "volume/EixosPaciente.h"

#include <QString>
#include <QStringList>

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CCorte2d;
class CQUZDesenhos;
class FazDesenho;
struct CAtor;
class CVolumeCTR;
class vtkAbstractTransform;
class vtkActor;
class vtkAssembly;
class vtkInteractorObserver;
class vtkCamera;
class vtkImageData;
class vtkInteractorStyle;
class vtkLight;
class vtkObjectBase;
class vtkOrientationMarkerWidget;
class vtkPoints;
class vtkPolyData;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;
class vtkSmartVolumeMapper;
class vtkTransform;
class vtkVolume;
class vtkVolumeProperty;
class vtkReamostragemDireta;

/// A contour of a crop: projected onto one plane (world mm, or an
/// element's own coordinates), the unit viewing direction it was drawn
/// along and the voxel index range it may touch (all 0 for meshes).
struct RegistroContorno {
    vtkSmartPointer<vtkPoints> pontos;
    double normal[3] = {0, 0, 0};
    int extensao[6] = {0, 0, 0, 0, 0, 0};
    /// A volume cut's voxels it changed in the image it was applied to last
    /// (so undo restores only them): runs of x indices per row.
    struct Trecho {
        int y = 0, z = 0, x0 = 0, x1 = 0;
    };
    std::vector<Trecho> trechos;
};

/// A mesh crop: the element cut, its mesh before the cut and the contour in
/// the element's coordinates.
struct RegistroRecorteMalha {
    CAtor* elemento = nullptr;
    vtkSmartPointer<vtkPolyData> malhaAnterior;
    RegistroContorno contorno;
};

class CVolume3d {
public:
    /// Lighting state saved before the positional light is placed. The
    /// defaults are what a cleared state holds.
    struct EstadoLuz {
        bool salvo = false;
        bool propriedadeSalva = false;
        std::int32_t shade = 0;
        double ambient = 0, diffuse = 0, specular = 0, specularPower = 0;
        double unidadeOpacidade = 1.0;  ///< scalar-opacity unit distance
        std::int32_t seguirCamera = 1;  ///< the renderer's lights follow the camera
        bool luzSalva = false;
        std::int32_t tipoLuz = 0, luzLigada = 1, posicional = 0;
        double angulo = 180;
        double posicao[3] = {0, 0, 0};
        double focal[3] = {0, 0, 0};
        const Filtro* filtroSalvo = nullptr;  ///< first layer when saved
    };

    /// The view of `estudo` (not owned; null: a view of no study). The
    /// study outlives the view; the styles the view puts on its window's
    /// interactor, which may outlive both, reach the study only while it
    /// lives.
    explicit CVolume3d(CVolumeCTR* estudo = nullptr);
    ~CVolume3d();

    // --- volume angulation (GiroVolume3d.cpp) -------------------------------
    // An angulation (a, b, c) in degrees: a about y, b about x, c about z.
    // The study's raw image is resliced through M = T(centre) · Ry(a) ·
    // Rx(b) · Rz(c) · T(−centre) (world mm) into the resample stage, so the
    // volume is seen turned by M's inverse; what lives in world coordinates
    // (marked points, curve elements, kind-14 meshes that follow the
    // angulation, the panoramic canals) is turned by the same inverse.
    /// A new transform M for (a, b, c); `centro` receives the centre used:
    /// the slice crossing when the setting "angularNoCentro" is "N", else
    /// the centre of the raw image's bounds.
    vtkSmartPointer<vtkTransform> transformacaoAngulacao(double a, double b, double c, double centro[3]);
    /// Angulates the study: ends a preview, stores (a, b, c) (undoing the
    /// previous triple on the geometry first with `aplicarGeometria`) in the
    /// case record and the current angulation position, reslices (or, for
    /// (0, 0, 0), hands the raw image on) and, with `aplicarCortes`, the
    /// axial, sagittal and coronal views take the resample stage's output.
    void setAngulacao(double a, double b, double c, bool aplicarCortes, bool aplicarGeometria);
    /// The case record's triple becomes (a, b, c); with `aplicarGeometria`
    /// the geometry is turned back from the previous triple first, and
    /// (0, 0, 0) gives kind-14 meshes their unturned copies back.
    void armazenarAngulacao(double a, double b, double c, bool aplicarGeometria);
    /// A new resample stage fed by a linear reslice of the raw image through
    /// `t` (background kVoxelRecortado); the volume mapper renders it.
    void reamostrarComTransformacao(vtkAbstractTransform* t);
    /// The drag preview: a nearest-neighbour reslice of the raw image
    /// reduced by `fatorPrevia`, rendered by the mapper (and, with
    /// `aplicarCortes`, the slice views' input). Geometry is not moved.
    void previaAngulacao(double a, double b, double c, bool aplicarCortes);
    /// Ends a preview; with `restaurar` the stage before it is rendered again.
    void encerrarPrevia(bool restaurar);
    /// The angulation back to none, the geometry and the slice views too.
    void resetarAngulacao();
    /// `setAngulacao` with `angulosPendentes`, slices and geometry, then the
    /// study's progress 100.
    void aplicarAngulacaoPendente();
    /// Turns the geometry about `centro` in three single-axis steps: about y
    /// by −a, x by −b, z by −c; with `inverso` about z by c, x by b, y by a,
    /// which reverses the first form with the same three values.
    void girarGeometria(const double centro[3], double a, double b, double c, bool inverso);
    /// Moves the geometry by `t`: the study's marked points (a landmark,
    /// kind 6, also copies them into its second point), the curve elements
    /// (not in the oblique layout 2), the kind-14 meshes that follow the
    /// angulation (each keeps its unturned mesh at its first turn) and the
    /// panoramic controller's canals.
    void transformarGeometria(vtkTransform* t);
    /// The angulation triple last set (a, b, c).
    const double* angulacao() const { return m_angulacao; }
    /// The current angulation transform M; null when not angulated. (The
    /// operation of the same meaning is transformacaoAngulacao above.)
    vtkSmartPointer<vtkTransform> transformacaoAngulacaoAtual;
    bool previaAtiva = false;
    double angulosPrevia[3] = {0, 0, 0};
    double fatorPrevia = 0.65;
    /// The resample stage to go back to when a preview ends.
    vtkSmartPointer<vtkReamostragemDireta> estagioCompleto;

    /// Cycles the volumes the 3D view shows: with a second volume, modo 1
    /// goes first → second → blend → first, any other modo first ↔ second;
    /// without one, the current element is shown or hidden.
    void alternarVolumes(int modo);
    /// Inside the crop box of the slice-view set (bounds over the spacing of
    /// `imagemEditada`, no origin taken off), every voxel of the study's
    /// image whose value read as unsigned 16-bit lies in [inicio, fim] gives
    /// `imagemEditada` that value minus `subtrair`; indices outside either
    /// image are skipped. The 3D and slice views then show `imagemEditada`.
    void subtrairFaixa(int inicio, int fim, int subtrair);

    // --- voxel tools ------------------------------------------------------------
    /// What the airway worker found: smallest and largest slice count, the
    /// z index of the first slice with the smallest, the mark base and the
    /// marked volume in mm³.
    struct ResultadoVias {
        double contagemMin = 5e7;
        double contagemMax = 0;
        std::int32_t fatiaMin = 0;
        double base = 18000;
        double volumeMarcado = 0;
    };
    /// Asks the tolerance ("Level", 0 to 1000, default 100) through the
    /// dialog seam and runs executarFerramentaVolume.
    void pedirNivelVias(int tipo);
    /// tipo 1, the airway tool: along the selected (else the last) curve
    /// element, marks the air of every axial slice from the curve's lower end
    /// slice to its higher, both included, in a copy of the study's image,
    /// which becomes the second volume "Volume2"; sets the airway ramp
    /// members and `volumeVias` (marked voxels × voxel volume, mm³) and moves
    /// the axial view to the narrowest slice. A study image that is not
    /// "short" gets a warning and is read as signed 16-bit. Other tipos do
    /// nothing.
    void executarFerramentaVolume(int tipo, double tolerancia);
    /// The airway worker over z indices zInicial..zFinal (either order, both
    /// included). Slice j's curve point is where the polyline `curva` (world
    /// mm) crosses z = origin + j × spacing; the window is ±22 mm in x and
    /// ±15 mm in y around it, bounded on each side by the farthest voxel in
    /// range found by one-voxel steps up to 21 mm (x) and 14 mm (y) along
    /// the point's row and column. Voxels of the window whose study value is
    /// within `tolerancia` of *semente are counted, then marked
    /// 18000 + count (held at 32767). Reads only the study's image.
    void marcarViasFatia(int zInicial, int zFinal, const double espacamento[3], const double origem[3],
                         vtkPoints* curva, vtkImageData* marcacao, const short* semente, double tolerancia,
                         ResultadoVias* r);
    /// True when voxel index (x, y, z) (truncated) is in `marcacao` and in
    /// the study's image, and the latter's value read as signed 16-bit is in
    /// [minimo, maximo].
    bool voxelNaFaixa(double x, double y, double z, vtkImageData* marcacao, double minimo, double maximo);
    /// The crop box becomes the cube of side `lado` mm centred on the slice
    /// crossing and the crop is switched on ("ignorarRecorte" = "S" in
    /// memory); the means of the cube and of its coronal, sagittal and axial
    /// planes are appended to `texto`.
    void calcularDensidades(int lado, QString* texto);
    /// The mean over the inclusive index box of the voxels that exist, read
    /// as signed 16-bit for "short" and as double for "double"; NaN when
    /// nothing was counted (and for any other type).
    static double mediaCaixa(int x0, int x1, int y0, int y1, int z0, int z1, vtkImageData* imagem,
                             const char* tipoEscalar);
    /// The mean of the 27 signed 16-bit voxels around index (x, y, z); NaN
    /// when one is missing (the image's border).
    static double mediaVizinhanca(vtkImageData* imagem, int x, int y, int z);
    /// Writes the raw image with 100 voxels of -1500 after the last index of
    /// each axis as "<case folder>/Volume.mha" (uncompressed, through a
    /// temporary file and a rename), moves it to "Volume.dquz" unless that
    /// exists, and asks the user to open the exam again. A failed write is
    /// told and leaves the folder's files as they were; false then.
    bool salvarMha();
    /// The z index of the narrowest slice of the last airway run.
    std::int32_t fatiaMinimaVias = 0;
    /// For an implant (kind 10 with its centred mesh and world transform)
    /// while the view has its window and renderer: the 3D outline (the
    /// wire box of its mesh, `contornoWidget`) is built when missing or when
    /// it outlines another implant, takes the implant's world transform as
    /// its user transform and shows; for anything else it hides.
    void atualizarWidget(CAtor* elemento);
    /// The selected implant's 3D outline; null until the first implant.
    vtkSmartPointer<vtkActor> contornoWidget;

    // --- handles of box elements: three rings and an arrow ------------------
    /// Shows the handles on a box element (kind 10) while the view has its
    /// window and renderer; else hides them. The manipulation widget is
    /// switched off in both cases.
    void mostrarManipulador(CAtor* elemento);
    /// Builds the handles when missing or built for another element, then
    /// places them with the element's transform and shows them.
    void atualizarManipulador(CAtor* elemento);
    /// Builds the handles in the element's own frame (rings first, then the
    /// arrow along the longest side) and adds them to the renderer.
    void criarManipulador(CAtor* elemento);
    void removerManipulador();
    /// Switches the manipulation widget off and hides the handles.
    void desligarWidget();
    vtkSmartPointer<vtkActor> criarAnel(double raio, double raioTubo, const double normal[3], const double cor[3]);
    vtkSmartPointer<vtkActor> criarSeta(double comprimento, double espessura, int eixo, const double cor[3]);
    /// Radius of ring i (0 x, 1 y, 2 z) and the rings' tube radius, from the
    /// largest side of the element's box bounds.
    double raioAnel(CAtor* elemento, int i) const;
    double raioTuboAnel(CAtor* elemento) const;
    /// The element's transform applied to the origin; the origin without one.
    void centroElemento(CAtor* elemento, double centro[3]) const;
    /// The display rectangle (x min, x max, y min, y max) over the corners of
    /// the element actor's bounds.
    bool retanguloTelaElemento(CAtor* elemento, double r[4]) const;
    /// The plane (u, v) of ring i about the element's centre c, and the
    /// display centre with the unit display directions of u and v.
    bool eixosTelaAnel(CAtor* elemento, int i, double c[3], double u[3], double v[3], double tc[2], double su[2],
                       double sv[2]) const;
    double distanciaTelaAnel(CAtor* elemento, int i, int x, int y) const;
    /// The pick tolerance of ring i in pixels: its tube's display size, 4 to 7.
    double toleranciaAnel(CAtor* elemento, int i) const;
    /// The angle in degrees of (x, y) about ring i's display centre, in the
    /// ring's display axes; successive values turn the element.
    double anguloArrasteAnel(int elemento, int i, int x, int y) const;
    int indiceAnel(vtkObjectBase* prop) const;
    /// The ring of the study's current box element under (x, y), or -1.
    int pegarAnel(int x, int y) const;
    /// The visible box element under (x, y) (its actor, else its display
    /// rectangle widened by 18 pixels, the nearest centre winning), or -1.
    int pegarElementoCaixa(int x, int y) const;
    /// The visible placed object (kind 16) under (x, y), or -1.
    int pegarElementoFixo(int x, int y) const;
    /// Selects box element i with its handles and tells the main window.
    void selecionarElementoCaixa(int i);
    /// The manipulation widget of the selected box element, when set.
    vtkSmartPointer<vtkInteractorObserver> widgetManipulacao;
    vtkSmartPointer<vtkAssembly> manipulador;
    vtkSmartPointer<vtkActor> aneis[3];
    vtkSmartPointer<vtkActor> seta;
    CAtor* elementoManipulado = nullptr;
    CVolume3d(const CVolume3d&) = delete;
    CVolume3d& operator=(const CVolume3d&) = delete;

    // --- members, in their declared order -----------------------------------
    /// File paths of the text filter layers applied, in order.
    QStringList arquivosFiltro;
    /// The filter layers applied; the first is shown and edited. The records
    /// belong to the study's filter list or to this view.
    std::vector<Filtro*> camadasFiltro;
    vtkSmartPointer<vtkRenderWindow> janela;
    vtkSmartPointer<vtkRenderer> renderizador;
    double angulosPendentes[3] = {0, 0, 0};
    std::int32_t deslocamentoLimiar = 0;
    double fatorOpacidade = 1.0;
    /// Full path of the filter shown (a library file, a case file or the
    /// built-in resource); the transfer-function editor and the filters
    /// panel compare it with library paths (mesmoCaminhoFiltro).
    QString caminhoFiltro;
    /// Copy of the first layer's colour and scalar-opacity nodes before the
    /// opacity factor.
    std::unique_ptr<Filtro> filtroOriginal;
    vtkSmartPointer<vtkPoints> contorno;
    vtkSmartPointer<vtkImageData> imagemEditada;
    bool modoRecorte = false;
    bool recorteMalha = false;
    /// Airway volume in mm³; above 0 the airway colour ramp is applied.
    double volumeVias = 0;
    std::int32_t contagemMinima = 0, baseMarcacao = 0, contagemMaxima = 0, contagemMedia = 0, quartoFaixa = 0;
    vtkSmartPointer<vtkImageData> copiaEditada;
    double posicaoCurva = 0;
    std::int32_t deslocamentoExtra = 0;
    double escalaSalva = 1.0;
    CVolumeCTR* volumeCTR = nullptr;
    vtkSmartPointer<vtkLight> luz;
    bool luzAtiva = false;
    EstadoLuz estadoLuz;
    vtkSmartPointer<vtkImageData> imagemOriginal;
    vtkSmartPointer<vtkOrientationMarkerWidget> marcadorOrientacao;

    /// The patient-range setting (the plan's `projeto` section stores it).
    int faixaPaciente = 0;
    /// The 2D annotation overlay layer exists.
    bool sobreposicaoCriada = false;
    /// Planes, positions and tool of the slice views, as they last told it.
    EstadoCortes estadoCortes;
    /// The study's mapper was put in its CPU ray-cast mode (software
    /// OpenGL renderer).
    bool rayCastCpu = false;
    /// Set once the renderer has been put into a pane.
    bool mostradoNaJanela = false;

    // --- construction and pane ----------------------------------------------
    /// Creates the 2D overlay layer of the view (criarOverlay3d).
    void criarSobreposicao() { criarOverlay3d(); }
    /// The annotation overlay of the pane (`overlay3d`) in a context actor
    /// of the renderer; once: a second call changes nothing.
    void criarOverlay3d();
    /// The annotation overlay of the pane; null before criarOverlay3d.
    vtkSmartPointer<FazDesenho> overlay3d;
    /// Background gradient (black at the bottom, (0.2, 0.3, 0.5) at the
    /// top) and the renderer put into `janela` in place of its first one.
    void configurarFundo();
    /// Puts the renderer back first into `janela` after the pane let it go
    /// (a study that comes back when the next one failed to open); the
    /// colours and camera stay as the user left them. Nothing for a view
    /// never shown.
    void voltarParaJanela();
    /// First background colour from 0-255 components.
    void setCorFundo(double r, double g, double b);
    /// Toggles the logo element, or reads base folder + "/logo3d.png", shows
    /// it 50 pixels high (or wide) in the lower left corner and lists it as
    /// the element "logo".
    void ligarLogomarca();
    /// Creates the orientation cube (face letters by language), or toggles it.
    void criarMarcadorOrientacao();
    /// The cube's faces named after the patient's sides their world axes
    /// point to, in the current language.
    void rotularCubo();
    /// The pane's camera style (CVolume3dInteractorStyle) and volume picker
    /// on `janela`'s interactor,
    /// or on the given one; the study's volume becomes pickable.
    void criarInteracao();
    void criarInteracaoJanela(vtkRenderWindowInteractor* interador);
    /// The actor-moving style on `janela`'s interactor; the study's volume
    /// is not pickable, so picks hit elements only.
    void ativarModoAtores();
    /// The contour-crop style on `janela`'s interactor, cutting the volume
    /// (ativarRecorteImagem) or the chosen mesh (ativarRecorteMalha), with
    /// a world-point picker; `modoRecorte` becomes true.
    void ativarRecorteImagem();
    void ativarRecorteMalha();
    /// Asks the study's mapper for its CPU ray cast when `janela` renders
    /// with a software OpenGL renderer; logs the mode in use. Called by
    /// configurarFundo; true when the CPU mode was chosen.
    bool escolherModoMapper();
    /// The renderer text of `janela` names a software renderer.
    static bool rendererPorSoftware(const QString& relatorio);

    // --- camera -------------------------------------------------------------
    /// Preset view `letra` (see the file comment) about the volume centre.
    void posicionarCamera(char letra, bool renderizar);
    /// The view-up part of a preset.
    void orientarCameraPorLetra(vtkCamera* camera, char letra);
    /// The study's patient axes (the default without a study).
    EixosPaciente eixosDoEstudo() const;
    /// The one-degree nudge that refreshes planes and clipping range.
    void atualizarVista(vtkCamera* camera, bool renderizar);
    void ajustarCamera(vtkCamera* camera, bool resetar, bool ajustarEscala);
    /// Parallel scale = half the volume's upper z bound.
    void ajustarZoom();
    void zoom(double fator);
    /// The camera zoomed by `fator` (zoom), as the analysis positioning asks.
    void aplicarZoom(double fator) { zoom(fator); }
    /// The three orientation angles (degrees) the analysis positioning
    /// writes: the roll that lays its first plane flat on the screen, the
    /// tilt of its second plane and the turn of the first one.
    double angulosOrientacao[3] = {0, 0, 0};
    /// Fly-through: the camera inside the first selected element's curve
    /// at arc length `posicao` (mm), looking forward along it; without a
    /// selection at the slice crossing. The study's walk-through point
    /// takes the camera position. A selected element without a curve, or a
    /// curve without a polyline, leaves the camera; `posicaoCurva` is
    /// stored in every case. At or past the curve's end, where the point
    /// ahead is the end itself, the camera keeps looking the way it came.
    void percorrerCurva(double posicao);

    // --- transfer function and filters --------------------------------------
    void setLimiar(int deslocamento);
    void setOpacidade(double fator);
    /// "shift" of group "Config" of base folder + "/ozradx.ini" (default 0),
    /// overridden by the same key of data folder + "Filtros/" + the study's
    /// scanner model + ".ini" (the model as one safe path component).
    int lerDeslocamentoScanner() const;
    /// One record built from all layers (caller owns it); null without layers.
    std::unique_ptr<Filtro> fundirCamadas() const;
    /// Adds `filtro` to the study's used filters unless one of the same file
    /// name is there; with `substituir` that one is replaced.
    void registrarFiltroEstudo(std::unique_ptr<Filtro> filtro, const QString& caminho, bool substituir);
    /// Every used filter of the study replaced by the library's record of
    /// the same name, when the library has one.
    void atualizarFiltrosEstudo();
    /// Saves the filter being edited: the merged layers, named, to the file
    /// (through a temporary file and a rename, so a failed write leaves the
    /// old file whole) or (noEstudo) to the study's used filters; then its
    /// preview picture. False when there was nothing to save or the file
    /// could not be written; the caller tells the user.
    bool abrirFiltro(const QString& caminho, const QString& descricao, const QString& etiqueta, bool noEstudo);
    /// Makes `copia` the only layer; the view owns it from now on, so an
    /// edit of the layer never touches a library record. Copies the view
    /// made earlier and no layer uses any more are freed. Returns the layer.
    Filtro* usarCopiaUnica(std::unique_ptr<Filtro> copia);
    /// Appends `copia` (owned by the view) to the layers; returns it.
    Filtro* acrescentarCopia(std::unique_ptr<Filtro> copia);
    /// Two filter paths name the same file: compared trimmed, with either
    /// separator, "." and ".." resolved and without regard to case (the data
    /// folder came from a case-blind file system).
    static bool mesmoCaminhoFiltro(const QString& a, const QString& b);
    /// The preview picture of the filter shown: next to a filter file, or
    /// for the built-in filter (and a bare file name) under the data
    /// folder's "filtros/"; empty when no filter is shown.
    QString previaFiltroAtual() const;

    /// The default filter file of a study whose scanner is `aparelho`: the
    /// first that exists of "filtros/Padrao-<model>.flt",
    /// "filtros/default/<model>.f3d", the same with ".flt",
    /// "filtros/FLT016.flt" (data folder), else the first library file, else
    /// the built-in filter (kFiltroEmbutido), so that a study is always shown
    /// in 3D even with an empty data folder. The library is `estudo`'s (none
    /// without one).
    static QString caminhoFiltroPadrao(const QString& aparelho, CVolumeCTR* estudo = nullptr);
    /// The built-in filter resource ":/img/img/FLT020.flt".
    static const char* const kFiltroEmbutido;
    /// First display of the study in the 3D pane: crop state emptied, the
    /// default filter loaded, the volume added and the anterior preset.
    void iniciarVolume3d(double percentual, double sigma);
    void carregarFiltro(const QString& caminho);
    void carregarFiltroEm(const QString& caminho, vtkVolume* volume);
    void adicionarArquivoFiltro(const QString& caminho);
    /// Reads every path of arquivosFiltro as text into one property of
    /// `volume`. A file that cannot be read under its name nor its ".f3d"
    /// name gives the volume the default property and the missing-filter
    /// message; the others are still read.
    void lerFiltroTexto(vtkVolume* volume);
    void aplicarCamadas(bool mesclar, bool aplicarPropriedades, bool todosVolumes, bool colorirCortes);
    void aplicarPreset(bool mesclar, int modo) { aplicarCamadas(mesclar, true, true, modo == 2); }
    void aplicarNivel(int deslocamento, double fator);
    void aplicarEstadoLuz(vtkVolumeProperty* propriedade) const;
    /// The total shift s of the file comment.
    int deslocamentoTotal() const;

    /// The 3D camera takes the slice view's camera: position, focal point,
    /// view-up and roll. Nothing without either camera.
    void copiarCameraCorte(CCorte2d* corte);

    // --- 3D input -----------------------------------------------------------
    /// `imagemEditada` becomes a copy of `imagem` (and `copiaEditada` a copy
    /// of that); with `alimentar` the study's volume mapper renders it.
    /// Null does nothing.
    void definirEntrada3d(vtkImageData* imagem, bool alimentar);
    /// `imagemOriginal` becomes a copy of `imagem`; null does nothing.
    void guardarImagemOriginal(vtkImageData* imagem);
    /// The 3D pane and the axial, sagittal and coronal views show
    /// multi-scale level `nivel` (0 the study's current image) once its
    /// slot holds it (CVolumeCTR::pedirNivel makes it): the slot's image
    /// becomes `imagemOriginal` and the 3D input, and the views' input.
    /// With `nitidez` and `raio` above 0 that image is first sharpened by
    /// the unsharp mask (amount 2 `raio`, deviation `quantidade` / 100,
    /// `limiar` and `limitar` passed on), and the views take the sharpened
    /// image; a mask that fails leaves the image unsharpened. False,
    /// changing nothing, while the slot is empty.
    bool reconstruir(int nivel, bool nitidez = false, double raio = 0, double quantidade = 0, double limiar = 0,
                     bool limitar = true);
    /// The axial, sagittal and coronal views of `estudo` take level `nivel`
    /// as their input (level 0 the study's image stage); false while the
    /// slot is empty.
    static bool entradaCortes(CVolumeCTR* estudo, int nivel);
    /// The pane's resolution and smoothing: the study's source image (the
    /// angulated resample when there is one, else the raw volume) scaled by
    /// `percentual`/100 on every axis when `percentual` is not 0, then
    /// smoothed by a Gaussian of standard deviation `sigma` (mm of voxels)
    /// when `sigma` is not 0; (0, 0) gives the full-resolution input back.
    /// The result is kept as `imagemOriginal` and rendered by the mapper.
    void setResolucao3d(int percentual, double sigma);
    /// The source of the 3D input features: the resample stage's output
    /// when angulated, else the multi-volume slot selected last, else the
    /// raw image. Null without a volume.
    vtkImageData* imagemFonte3d();
    /// The part of the current image inside the oblique crop of the active
    /// slice view (CVolumeCTR::extrairRecorteObliquo, source 0) becomes
    /// `imagemOriginal`, the 3D input and the axial, sagittal and coronal
    /// views' input; nothing when the crop yields no voxels.
    void usarRecorteObliquo();
    /// The part of the 3D input inside the slice-view set's crop box (world
    /// mm, CCortesMPR::caixaRecorte) becomes `imagemOriginal`, the 3D input
    /// and the axial, sagittal and coronal views' input, and the camera
    /// interaction style is installed again (the crop tool had replaced it).
    /// The box is clamped to the image; false, changing nothing, without a
    /// volume or crop box or when the box holds no voxel of the image.
    bool aplicarRecorteVolume();
    /// Opens `caminho` as the study's second volume (a new mapper and
    /// vtkVolume, listed as "Volume2"): ".dquz" MetaImage, ".dfx" VTK XML
    /// image, ".stl" a mesh turned into a volume (volumeDeMalha), anything
    /// else DICOM through the guard; endings in any case. A file that cannot
    /// be read gives a message naming it (and `escolhido`, the file the
    /// user chose, when the folder holding it is read instead) and changes
    /// nothing: a second volume already open stays. False then.
    bool abrirSegundoVolume(const QString& caminho, const QString& escolhido = QString());
    /// A mesh file turned into a volume of `tipoEscalar`: 0.1 mm voxels over
    /// the mesh bounds, 2555 inside and −1024 outside. A grid above 2^30
    /// voxels is refused before allocation; false with the reason in `erro`.
    static bool volumeDeMalha(const QString& caminho, int tipoEscalar, vtkImageData* saida, QString* erro);
    /// Offers to resample `imagem` to the current image's x spacing (asked
    /// through the question seam when the ratio is neither 0 nor 1), then
    /// the second mapper and the coronal, sagittal and axial views' second
    /// image take it.
    void ajustarEscalaImagem(vtkImageData* imagem);
    /// Multi-volume slot `slot` (1 to 10) made when empty: from its file
    /// ("%0/%1-mquz%2.dquz", read by the checked MetaImage reader) when there
    /// is one, else the median over `slot` voxels each way of the angulated
    /// or raw image; it becomes the slot selected last. With `aplicar` the
    /// pass-through stage takes it.
    void obterVolumeMulti(int slot, bool aplicar);
    void carregarVolumeMulti(int slot) { obterVolumeMulti(slot, false); }
    /// The threshold band (tipo 2 between `minimo` and `maximo`, 5 from
    /// `minimo` up, 6 up to `maximo`; others nothing): voxels outside become
    /// 0. Of the image before any band with `usarImagemOriginal`, else of
    /// the pass-through stage's output (that image when the stage is not
    /// fed). The resample stage renders it in the 3D pane and the axial,
    /// coronal and sagittal views.
    void aplicarFaixaLimiar(int tipo, double minimo, double maximo, bool usarImagemOriginal);
    /// The 3D panoramic tool: tipo 0 the unfiltered input again; tipo 1 the
    /// volume straightened along the "Maxila" curve (else the last curve
    /// element after the first): column j the curve at j voxel spacings,
    /// row 60 − t the sample t voxels across it (t from −60 to 59), ±20 mm
    /// about the curve's middle height; samples only inside the image,
    /// others 0. Then the filter "filtros/flt020.flt" of the data folder.
    void pan3d(int tipo);

    // --- contour crop (RecorteContorno.cpp) -------------------------------------
    // The crop style collects `contorno` (world points in drawing order);
    // what lies inside the contour seen along the viewing direction is cut:
    // voxels become kVoxelRecortado, meshes lose the inside part. Volume
    // crops are records replayed on every new 3D input; mesh crops keep the
    // mesh before the cut. One undo stack holds both kinds (0 volume, 1
    // mesh). Every crop operation clears `contorno` when it ends.
    static constexpr int kVoxelRecortado = -1500;
    std::vector<RegistroContorno> recortesVolume;
    std::vector<RegistroRecorteMalha> recortesMalha;
    std::vector<std::int32_t> pilhaDesfazer;
    /// Cuts the 3D input along `contorno` (inside the crop box when the crop
    /// is on); a contour that cuts nothing leaves no record.
    void recortarVolumeDesenhado();
    /// Cuts the chosen mesh element along `contorno`; without one, or when
    /// the cut removes nothing, the user is told and nothing is recorded.
    void recortarMalhaSelecionada();
    /// A mesh element qualifies for the mesh crop.
    bool haMalhaParaRecorte() const;
    /// Undoes the last crop of either kind (volume crops by replaying the
    /// others on the unedited input).
    void desfazerUltimoRecorte();
    /// Drops every volume crop (mesh crops stay) and ends the crop modes;
    /// with `alimentar` the mapper renders the uncut input.
    void desfazerTodosRecortes(bool alimentar);
    void reaplicarRecortesVolume(bool alimentar, bool renderizar);
    /// The contour projected onto the plane through its first point normal
    /// to `direcao`, points closer than 0.35 × the largest voxel spacing
    /// dropped; false for 2 points or fewer, a zero direction or no image.
    static bool projetarContornoImagem(vtkImageData* imagem, vtkPoints* contorno, const double direcao[3],
                                       const int extensao[6], RegistroContorno& registro);
    /// The same for a mesh, with 0.35 × (largest bounds side / 500) as the
    /// spacing, at least 0.35 × 0.01.
    static bool projetarContornoMalha(vtkPolyData* malha, vtkPoints* contorno, const double direcao[3],
                                      RegistroContorno& registro);
    /// The prism of the contour through the whole index range `e`; null
    /// when it cannot be built.
    static vtkSmartPointer<vtkPolyData> extrudarContorno(const RegistroContorno& registro, vtkImageData* imagem,
                                                         const int e[6]);
    /// Cuts `imagem` in place; true when a voxel changed.
    /// With `trechos` the runs of voxels it changed are put there.
    static bool recortarVolumePorContorno(vtkImageData* imagem, const RegistroContorno& registro,
                                          std::vector<RegistroContorno::Trecho>* trechos = nullptr);
    /// Snapshots of the 3D input the last undo falls back to when no crop
    /// is left (nothing in this program takes them yet).
    std::vector<vtkSmartPointer<vtkImageData>> instantaneos;
    void descartarInstantaneos();
    /// The drawing layer of the 3D pane: a pane-0 view record on this
    /// pane's window and renderer, its overlay in the renderer and a
    /// measurement style on the pane's own interactor. A second call
    /// reuses the layer.
    void criarCamadaDesenho();
    std::unique_ptr<CCorte2d> corteDesenhoProprio;
    CCorte2d* corteDesenho = nullptr;
    CQUZDesenhos* overlayDesenho = nullptr;
    vtkSmartPointer<vtkInteractorStyle> estiloDesenho;
    /// Cuts `malha` in place (the part outside the contour's prism stays);
    /// true when it changed.
    static bool recortarMalhaPorContorno(vtkPolyData* malha, const RegistroContorno& registro);
    /// The contour in the element actor's own coordinates.
    static bool contornoNoAtor(const CAtor* elemento, const RegistroContorno& registro, RegistroContorno& local);

    // --- light --------------------------------------------------------------
    /// A positional scene light at (x, y, z) aimed at the volume centre;
    /// (0, 0, 0) switches it off and restores the saved lighting.
    void setLuz(double x, double y, double z);
    void salvarEstadoLuz();
    bool restaurarEstadoLuz();

    // --- captures -----------------------------------------------------------
    /// Writes the picture of `janela` (or only `renderizador`'s viewport of
    /// it, unless `inteira`) to `arquivo` at `dpi`; with `galeria` the main
    /// window adds it to the gallery; the preview of the filter in use is
    /// written when missing. False when nothing was written.
    bool capturarJanela(const QString& arquivo, int lado, vtkRenderer* renderizador, vtkRenderWindow* janela, int dpi,
                        bool galeria, bool inteira);
    /// The capture entry of every pane. Factor -1 is the screen-size
    /// capture of the pane's window (capturarJanela); other factors are
    /// magnifications: the 3D pane by capturarTamanhoReal, the panoramic by
    /// PanControle::capturarPan at scale 2, the cross-sections by
    /// PanControle::capturarCortes, the coronal, sagittal and axial panes
    /// (103 and 203 by the axial view) by CCorte2d::capturarImagem; pane 9
    /// is the view the slice-view set keeps for it; other slice panes take
    /// the screen-size capture, or for a name holding "uhd.jpg" the
    /// print-scale capture at 4 under the ".jpg" name. False when nothing
    /// was written.
    bool capturar(const QString& arquivo, int lado, double fator);
    /// Print-scale capture: the picture is 2 × parallel scale × window dpi
    /// / 25.4 × `fator` pixels high (the renderer's aspect), written at
    /// `fator` × 96 dpi, so it prints at the anatomy's size. A view showing
    /// nothing (height 0) writes nothing and tells the user. Sides above
    /// kLadoMaximoCaptura pixels are scaled down and the dpi with them, so
    /// the printed size stays. It is rendered off screen at that size, so it
    /// shows what a window of that size with the pane's camera shows; the
    /// window and camera are left as they were.
    bool capturarTamanhoReal(const QString& arquivo, int lado, vtkRenderer* renderizador, vtkRenderWindow* janela,
                             double fator);
    static constexpr int kLadoMaximoCaptura = 16384;
    /// The picture size (w × h) and dpi of a print-scale capture of a
    /// `largura` × `altura` renderer; false when it would be empty.
    static bool tamanhoCapturaReal(double escala, int dpi, int largura, int altura, double fator, double& w, double& h,
                                   double& dpiSaida);
    /// The preview picture (BMP, at most 100 × 100) of filter file
    /// `caminhoFiltroArquivo` from the current pane; with `forcar` even when
    /// it exists.
    bool gravarPrevia(const QString& caminhoFiltroArquivo, bool forcar);
    /// Preview name of a filter file: lower case, ".f3d"/".flt" -> ".bmp".
    static QString nomePrevia(const QString& caminhoFiltroArquivo);

private:
    /// The study image the airway worker reads while it runs.
    vtkImageData* m_imagemVias = nullptr;
    /// subtrairFaixa's work.
    void subtrairFaixaNaCaixa(int inicio, int fim, int subtrair);
    /// The mesh element the mesh crop cuts (see recortarMalhaSelecionada).
    CAtor* malhaParaRecorte() const;
    // The edited image as the last cut, replay or undo left it: until
    // another writer changes it, undo restores only the last cut's runs.
    vtkImageData* imagemMarcada = nullptr;
    vtkMTimeType marcaEdicao = 0;
    vtkMTimeType marcaImagemEditada() const;
    void marcarEdicao();
    bool edicaoSemMudancaAlheia() const;
    /// Restores the voxels of `registro`'s runs from `imagemOriginal`;
    /// false, changing nothing, when the runs cannot be trusted.
    bool restaurarTrechos(const RegistroContorno& registro);
    /// After the crops wrote `imagemEditada`: marked modified and as the
    /// crops left it, the copy shares it, with `alimentar` the mapper
    /// renders it; the main window hears of it.
    void editadaMudou(bool alimentar);
    void ativarRecorte(bool malha);
    void iniciar();
    vtkVolume* volumePrincipal() const;
    void renderizarJanela();
    /// Sets the property on the second and extra volumes of the study.
    void aplicarEmTodosVolumes(vtkVolumeProperty* p);
    void mensagemFiltroAusente();

    /// The unturned meshes of the canal-generator elements (their
    /// `malhaOriginal`), kept from each element's first turn.
    std::vector<vtkSmartPointer<vtkPolyData>> m_malhasSemGiro;
    /// Records this view made (loaded files, merged copies).
    std::list<std::unique_ptr<Filtro>> m_filtrosProprios;
    /// The editor's copies (usarCopiaUnica, acrescentarCopia).
    std::list<std::unique_ptr<Filtro>> m_copiasCamadas;
    vtkSmartPointer<vtkObjectBase> m_estilo;
    vtkSmartPointer<vtkObjectBase> m_logo;
    double m_angulacao[3] = {0, 0, 0};
    /// The centre of the last non-zero angulation, which the next one
    /// turns the geometry back about.
    double m_centroAngulacao[3] = {0, 0, 0};
    bool m_centroGuardado = false;
    /// What a preview ends back to.
    bool m_anguladoAntesPrevia = false;
    vtkSmartPointer<vtkTransform> m_transformacaoAntesPrevia;
    /// The turned meshes of kind-14 elements, whose `malha` points at them.
    std::map<const CAtor*, vtkSmartPointer<vtkPolyData>> m_malhasGiradas;
    /// The image the threshold bands are taken of (aplicarFaixaLimiar); a new
    /// angulation forgets it.
    vtkSmartPointer<vtkImageData> m_fonteLimiar;
    /// The first slice image's opacity as the volume cycling last set it,
    /// for a study without slice views.
    double m_opacidadePrimeiro = 1;
};

/// The view-up of a preset view letter alone: "S" and "I" (0, -1, 0), "I"
/// then rolled by 180 degrees; "A", "L", "P" and "R" (0, 0, -1); another
/// letter, or no camera, changes nothing.
void definirViewUpPorLado(vtkCamera* camera, char lado);

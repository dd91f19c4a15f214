#pragma once
// One 2D slice view of the open study in one pane: the study volume resliced
// on a plane by a reslice mapper, shown through an image slice in the image
// renderer (layer 0), with the 2D overlay and the annotation layer in a
// context actor of the overlay renderer (layer 1) above it, a measurement
// interaction style and a curve interaction style.
//
// View ids and kinds: the id is the pane number the view was made with; the
// kind (`ladoVista`) is the id less 100 when above 100, less another 100
// when still above 100: 1 and 101 coronal (plane normal y), 2 and 102
// sagittal (normal x), 3, 103 ("Axial 2") and 203 ("Axial 3") axial (normal
// z), 8 the cross-section pane "Cortes" (never renders its own window: the
// panoramic controller renders it), 4 panoramic; another id keeps itself.
//
// Coordinates are world millimetres. The image slice wraps the study's
// image stage (no copy of the volume) and uses the slice-view set's one
// image property, so window, level, ambient, diffuse, opacity and
// interpolation are common to all views.
//
// The view is handed its study at construction (the study outlives it) and
// hands it on to its overlay and its styles; through it the view reaches the
// set (CVolumeCTR::cortes). Every plane,
// camera-fit and filter operation does nothing on a view without a reslice
// mapper (a study without volume, a view record without window).
//
// Tool codes (the measurement style's): 0 window/level (the image slice is
// pickable only then), 4 free-hand curve (the curve style is installed),
// any other installs the measurement style with that code.
//
// Render statistics: every render is timed with a monotonic clock in
// milliseconds into process-wide counters; at most once per second the
// counters are written to the program log as "[MPR-PERF]" lines and reset.
// UI thread only.

#include <vtkSmartPointer.h>

#include <QString>

class CCortesMPR;
struct Ponto3d;
class CQUZDesenhos;
class CVolumeCTR;
class EventosBezier;
class EventosMouse;
class FazDesenho;
class IEventListener;
class vtkActor;
class vtkCamera;
class vtkContextActor;
class vtkImageActor;
class vtkImageCast;
class vtkImageData;
class vtkImageGaussianSmooth;
class vtkImageMathematics;
class vtkImageMedian3D;
class vtkImageProperty;
class vtkImageReslice;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkImageSliceMapper;
class vtkLinearTransform;
class vtkMatrix4x4;
class vtkPlane;
class vtkPlaneSource;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

class CCorte2d {
public:
    /// The pane view of `id` in `janela` (not owned), built for `estudo`
    /// (may be null: a view of no study shows nothing).
    CCorte2d(vtkRenderWindow* janela, int id, CVolumeCTR* estudo = nullptr);
    /// A picture view (id and kind `id`, 500 for the named picture views)
    /// showing the picture file `arquivo` (local 8-bit encoding) in
    /// `janela`; without a reslice mapper.
    CCorte2d(vtkRenderWindow* janela, int id, const char* arquivo, CVolumeCTR* estudo = nullptr);
    /// A view record without window or pipeline: id 1, kind 1, an overlay
    /// attached to no renderer, a curve style.
    explicit CCorte2d(CVolumeCTR* estudo = nullptr);
    ~CCorte2d();
    CCorte2d(const CCorte2d&) = delete;
    CCorte2d& operator=(const CCorte2d&) = delete;

    // --- fields, in their declared order ----------------------------------
    int idVista = 1;
    bool espelhado = false;         ///< the camera looks from the opposite side
    bool inverterVertical = false;  ///< mirroring also negates the view-up's y
    int ladoVista = 1;
    CVolumeCTR* volume = nullptr;               ///< the study current at construction
    FazDesenho* desenhoContexto = nullptr;      ///< annotation and watermark layer
    int nitidez = 1;                            ///< strength of the two-value sharpen
    double raio = 1.0;                          ///< radius of the two-value sharpen
    int nitidezLigada = 0;                      ///< the two-value sharpen is switched on
    vtkSmartPointer<vtkMatrix4x4> matrizEixos;  ///< reslice axes of the filtered slice
    bool eixosValidos = false;
    double eixosCache[12] = {};  ///< origin, normal, in-plane x, in-plane y
    int modoSlabCache = -1;
    int fatiasSlabCache = -1;
    bool parametrosValidos = false;
    double kCache = 0;
    double desvioCache = 0;
    int nivelNitidez = 0;
    int kernelCache = -1;
    int fonteSliceMapper = 0;
    vtkSmartPointer<vtkImageSlice> imagem;
    vtkSmartPointer<vtkImageSlice> imagem2;
    vtkSmartPointer<EventosMouse> estilo;
    vtkSmartPointer<vtkRenderWindowInteractor> interactor;
    vtkSmartPointer<vtkImageResliceMapper> mapper;      ///< null without volume
    vtkSmartPointer<vtkImageResliceMapper> mapper2;     ///< of the second image
    vtkSmartPointer<vtkRenderer> renderer;              ///< image renderer, layer 0
    vtkSmartPointer<vtkRenderer> rendererSobreposicao;  ///< overlay renderer, layer 1
    vtkSmartPointer<vtkRenderWindow> janela;
    vtkSmartPointer<vtkPlaneSource> contornoPlano;  ///< outline of the slice plane; made on first use
    vtkSmartPointer<vtkActor> atorPlano;
    vtkSmartPointer<vtkImageReslice> reslice;  ///< head of the filtered slice
    CQUZDesenhos* desenhos = nullptr;          ///< the 2D overlay; its owner is this view
    vtkSmartPointer<EventosBezier> estiloCurva;
    int paleta = 0;  ///< colour mode, 0 grey
    // The filtered slice after the reslice head: median, unsharp mask, the
    // slice mapper the image slice shows while the chain is in use.
    vtkSmartPointer<vtkImageCast> imagemCast;
    vtkSmartPointer<vtkImageMedian3D> mediana;
    vtkSmartPointer<vtkImageGaussianSmooth> gaussiana;
    vtkSmartPointer<vtkImageMathematics> detalhe;
    vtkSmartPointer<vtkImageMathematics> detalheEscalado;
    vtkSmartPointer<vtkImageMathematics> realcada;
    vtkSmartPointer<vtkImageSliceMapper> sliceMapper;
    /// The plane angulation's turn of the image slice (null: none). The
    /// filtered slice samples the unturned volume through its inverse, so
    /// that both pipelines show the same turned image.
    vtkSmartPointer<vtkLinearTransform> giroImagem;
    vtkSmartPointer<vtkMatrix4x4> eixosDados;  ///< reslice axes in the volume's own frame

    // --- construction -------------------------------------------------------
    /// Builds the pipeline of a pane view (called by the constructor).
    void montar(vtkRenderWindow* janela, int id);
    /// The scene element and pane name of the view's id ("Coronal",
    /// "Sagital", "Axial", "Pan", "Cortes", "Coronal 2", ..., "2d").
    static QString nomeVista(int id);
    /// The kind of an id (table above).
    static int ladoDoId(int id);

    // --- axis-aligned slice planes --------------------------------------------
    /// Kinds 1..3 with a reslice mapper: the plane through (x, y, z) with the
    /// kind's axis as normal, given to both mappers. Always tells the window
    /// to refresh its slice scroll bars.
    void moverPara(double x, double y, double z);
    /// The plane at `p` along the kind's axis; other kinds do not move.
    void setPosicaoCorte(double p);
    /// The plane origin along the kind's axis; 0 for other kinds or without
    /// a reslice mapper.
    double posicaoCorte() const;
    /// The reslice mapper's plane; null without one.
    vtkPlane* planoCorte() const;
    /// The slice plane through `origem`, `p1` and `p2` (swapped for a
    /// mirrored view, so that the normal faces the mirrored camera), given
    /// to both mappers; its outline follows.
    void definirPlanoPorPontos(const Ponto3d& p1, const Ponto3d& origem, const Ponto3d& p2);
    /// While the plane-outline switch is on: the outline of this view's
    /// slice plane (made on first use, shown in the three main slice views
    /// and the 3D view) takes `normal` and `centro`.
    void atualizarContornoPlano(const double normal[3], const double centro[3]);
    /// The plane's origin to (x, y, z) keeping its normal.
    void setOrigem(double x, double y, double z);
    /// The plane's normal back to the kind's axis, keeping its origin.
    void endireitarPlano();
    /// Crop clipping: the box's bounding planes on both mappers, less the
    /// two across the view's own normal so that the slice stays.
    void setPlanoObliquo(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
    /// Every clipping plane of both mappers removed.
    void removerRecortes();
    /// After the slice plane changed: the rotation references of the three
    /// main overlays follow the planes.
    void atualizarPlano();
    /// The plane refresh, then a render.
    void atualizarTudo();
    /// Both mappers take `plano`; nothing for null or without a mapper. The
    /// camera's depth range takes in the plane at its new place.
    void setPlano(vtkPlane* plano);
    /// The camera's depth range reset about what the view shows now: the
    /// camera does not follow a slice that moves along its view direction,
    /// and a range left about the old slice cuts the new one away (the
    /// pane turns black a few slices on).
    void alcanceNoCorte();
    /// The plane moved by `d` mm along its normal; the window refreshes its
    /// slice scroll bars.
    void empurrarPlano(double d);
    /// The slice plane's origin and normal into `destino`, the normal
    /// negated with `inverter`.
    void copiarPlano(vtkPlane* destino, bool inverter) const;
    /// Oblique slices: the three main planes of the set keep their
    /// orientation and their origins move to (x, y, z); the other main views
    /// are aligned to this view's crossing.
    void moverObliquo(double x, double y, double z);

    // --- cameras --------------------------------------------------------------
    void resetarCamera();
    void ajustarZoom();
    /// xmax for kind 1, ymax for kind 2, zmax for kind 3; 400 otherwise.
    double extensaoEixo() const;
    /// The focal point moves to (x, y, z), the camera keeps its offset.
    void centralizarCamera(double x, double y, double z);
    /// centralizarCamera on the set's slice crossing, then a render.
    void centralizarNoCruzamento();
    /// The camera moves so that its focal point is (x, y, z), keeping its
    /// direction and distance.
    void moverFoco(double x, double y, double z) { centralizarCamera(x, y, z); }
    /// The other two main views' cameras are put in front of their own
    /// planes, looking along their normals from the side they looked from
    /// (kind 2: axial and coronal; 1: axial and sagittal; 3 and id 500:
    /// sagittal and coronal; other kinds nothing).
    void alinharOutrasVistas(bool renderizar = true);
    /// Toggles (alternar) the mirror and turns the camera to the opposite
    /// side (espelharCamera); in angulation mode 2 the plane's normal turns
    /// too and the other views follow.
    void espelhar(bool renderizar = true, bool alternar = true, bool espelharCamera = true);
    /// Plane angulation mode only: the case record keeps the slice crossing
    /// and the turn, and the study turns its images, volume and following
    /// elements by (a, b, c) about the crossing, replacing an earlier turn;
    /// zero angles without `forcar` only store.
    void angularVolume(double a, double b, double c, bool forcar);
    /// The view's rotation in degrees, in (-180, 180], from the direction of
    /// its overlay's horizontal reference line (re-derived from the planes
    /// first in oblique-slice mode); 0 without an overlay.
    double anguloRotacao();
    /// espelhar without toggling, only for a mirrored view.
    void reaplicarEspelho(bool renderizar, bool espelharCamera);

    // --- display --------------------------------------------------------------
    /// Stores strength and radius; (<= 1, <= 1) also switches the sharpen
    /// off.
    void setNitidez(int forca, double r);
    int nitidezAtiva() const { return nitidezLigada; }
    void setNitidezAtiva(int ligada) { nitidezLigada = ligada; }
    /// Switched on, strength non-zero and radius above 1.
    bool nitidezEfetiva() const;
    /// The filtered-slice level, clamped to 0..10; a new level invalidates
    /// the parameter, kernel and source caches.
    void setNivelNitidez(int nivel);
    /// The unsharp-mask gain K and Gaussian deviation sigma of a strength
    /// and radius at display size `tamanho`.
    static void parametrosNitidez(int forca, double r, double tamanho, double& k, double& sigma);
    /// Colour modes 0..4 (0 grey); another value does nothing.
    void setPaleta(int modo);
    /// Window, level, ambient, diffuse and opacity from a 2D filter text
    /// file into `propriedade` (and the set's second property); a missing
    /// file is told to the user. With `renderizar` the views are rendered.
    void carregarFiltro2d(const char* arquivo, vtkImageProperty* propriedade, bool renderizar);
    void carregarFiltro2d(const char* arquivo, bool renderizar);
    /// Writes `propriedade` (the view's own when omitted) and the view's
    /// sharpen strength and radius; a file that cannot be made is skipped.
    void salvarFiltro2d(const char* arquivo);
    void salvarFiltro2d(const char* arquivo, vtkImageProperty* propriedade);
    /// Before each render: the plain reslice or the filtered chain, by the
    /// sharpen, the level and the current drag.
    void atualizarNitidez();
    /// Creates the filtered chain's missing stages (kinds 1..3 only).
    void prepararNitidez();
    /// The image slice back to the reslice mapper, without user matrix.
    void restaurarMapperReslice();
    /// The image slice turned by `giro` (the plane angulation; null none).
    void setGiroImagem(vtkLinearTransform* giro);
    /// The slice mapper gets copies of the reslice mapper's clipping planes.
    void copiarRecortesSliceMapper();
    /// The integer sharpen setting.
    int raioNitidez() const { return nitidez; }
    /// The real sharpen setting.
    double quantidadeNitidez() const { return raio; }
    /// Slab thickness of the reslice mapper (mm), then a render.
    void setEspessura(double mm);
    /// Slab kind by the program's codes: 0 mean, 1 maximum, 2 sum, 3
    /// minimum; then a render. Another code changes nothing.
    void setTipoSlab(int codigo);
    /// The reslice mapper shows `imagem` instead of the study's stage.
    void setImagemMapper(vtkImageData* imagem);
    vtkImageProperty* propriedadeImagem() const;
    /// A second image (a second volume, a mask) over the slice, on the same
    /// plane, through the set's second property; it starts invisible (that
    /// property's opacity 0) and shows when the caller raises the opacity.
    /// Null removes it and makes the first image opaque again.
    void setImagem(vtkImageData* imagem);
    /// The image slice is drawn translucent when its opacity is below 0.999;
    /// a second image (translucent) lies over an opaque one at its own
    /// opacity.
    void atualizarTranslucidez();
    /// The second mapper follows the first (plane, slab); with `reinserir`
    /// a visible second image is put back last in the renderer, so that it
    /// draws over the first.
    void sincronizarSegundaImagem(bool reinserir);
    /// Creates the head of the filtered slice (a 2D reslice of the study's
    /// image stage) when missing; kinds 1..3 with a reslice mapper only.
    void prepararReslice();
    /// Reslice axes and slab count of the filtered slice from the current
    /// plane and camera, set only when they changed.
    void atualizarEixosReslice();

    // --- rendering --------------------------------------------------------------
    /// Renders the view's window (not for kind 8) and accounts the render.
    /// A view whose pane the window does not show (a hidden layout slot,
    /// IEventListener::isJanelaVisivel) renders nothing: the render stays
    /// pending until renderizarPendente, which the pane calls when it shows,
    /// so a hidden pane costs nothing on a scroll and shows the pixels a
    /// render at that moment gives.
    void renderizar();
    /// The render skipped while the pane was hidden, now; nothing when none
    /// is pending.
    void renderizarPendente();
    bool renderPendente() const { return m_renderPendente; }

    // --- captures -------------------------------------------------------------
    /// capturarImagemCompleta with the gallery told.
    bool capturarImagem(const QString& arquivo, vtkRenderer* renderer, vtkRenderWindow* janela, int ampliacao);
    /// Writes what the view shows at a physical scale: the crop box (crop
    /// on) or the current image (crop off) in the view's plane, times
    /// `ampliacao`, becomes pixels at 96 dpi (a size below 1 takes the
    /// pane's), the camera is fitted to it, rendered off screen at that
    /// size and written at 96 × `ampliacao` dpi; while the crop is angled
    /// or in search mode the picture is cut to where the image is drawn. The
    /// pane keeps its size and camera. With `galeria` the window adds a
    /// written file to the gallery. False when nothing was written.
    bool capturarImagemCompleta(const QString& arquivo, vtkRenderer* renderer, vtkRenderWindow* janela, int ampliacao,
                                bool galeria);
    /// The capture's physical width and height in millimetres before
    /// magnification (see capturarImagemCompleta); false without study.
    bool tamanhoCaptura(double& largura, double& altura) const;
    /// Process-wide statistics of the renders (see the header comment).
    void registrarEstatisticaRender(double atualizacao, double render, bool pulado);
    void registrarEstadoVtk(double render);
    /// The monotonic clock of the statistics, in milliseconds; a test may
    /// replace it (null restores the steady clock).
    using Relogio = double (*)();
    static void setRelogio(Relogio relogio);
    static double agoraMs();
    /// Where the "[MPR-PERF]" lines go (the program log); a test may
    /// replace it (null restores the program log).
    using Registro = void (*)(const QString&);
    static void setRegistro(Registro registro);

    // --- tools and styles -------------------------------------------------------
    void setFerramenta(int ferramenta);
    int ferramenta() const;
    /// The actor-moving style on the view's interactor, until
    /// reativarEstilo.
    void usarEstiloAtores();
    void reativarEstilo();
    void restaurarEstilo();

    // --- registration and queries -----------------------------------------------
    void registrarElemento(int id);
    /// A marked point at the world point, through the view's overlay.
    void adicionarPonto(double x, double y, double z, int tipo);
    /// Shows a JPEG or PNG picture in the image renderer, at its printed
    /// size in millimetres when the file gives a resolution, and registers
    /// it as a scene element of pane `id`. Nothing when it cannot be read.
    void carregarImagem(int id, const char* arquivo);
    /// The picture shown by carregarImagem; null before.
    vtkImageActor* imagemFoto() const;
    int larguraJanela() const;
    int alturaJanela() const;
    int lado() const { return ladoVista; }

    /// The slice-view set of the view's study; null when none.
    CCortesMPR* conjunto() const;

    /// The camera to the opposite side of its focal point at the same
    /// distance; with `vertical` the view-up's y is negated. Nothing for null.
    static void inverterCamera(vtkCamera* camera, bool vertical);

private:
    /// The overlay and the annotation layer in one context actor, added to
    /// `onde` (attached to no renderer when null).
    void criarDesenhos(vtkRenderer* onde);
    void criarEstiloCurva();
    IEventListener* ouvinte() const;
    void avisarPosicao() const;
    /// The window shows the pane of this view's render window (true
    /// without a window listener).
    bool paneVisivel() const;
    bool m_renderPendente = false;
    vtkSmartPointer<CQUZDesenhos> m_desenhos;
    vtkSmartPointer<FazDesenho> m_desenhoContexto;
    vtkSmartPointer<vtkContextActor> m_atorContexto;
    vtkSmartPointer<vtkImageActor> m_foto;
};

#pragma once
// The opened study: its volume images and pipeline, views, scene elements,
// case record, marked points and display settings; how it is opened from a
// folder, a volume file or an image stack; the volume files it writes; and
// the cephalometric calculation over its marked points.
//
// A class whose data members other parts of the program read and write
// directly; exactly one is current at a time, published as the settings
// object's `volumeAtual`. Members stand in their declared order. Pointer
// members may be null (a study without a slice-view set,
// without a 3D view, ...); every reader checks. The record stores reach the
// study (its folders, case record, filters, drawings and the calculation)
// through IConsultaEstudo.
//
// Folders: `pastaEstudo` is the folder that was opened (or the folder of
// the opened file); `pastaCaso` holds the case files ("paciente.cef",
// "paciente.plan", "desenhos.dat", the per-case catalogue copies ...): the
// opened folder followed by "_imagens" when a folder was opened, the study
// folder otherwise.
//
// Coordinates of points and planes are world millimetres.

// Owned members (what the controller creates) are freed with it; members
// that somebody else set are left to their owner. The parts the study makes
// for itself (the slice-view set and its views, the 3D view, the element
// list, the panoramic controller, the drawing editors) are handed the study
// when they are made and keep it as a plain pointer: the study outlives
// them. The window owns the open study and destroys the previous one once a
// new one has opened. Destroying a controller first destroys its context
// object (`contexto`), so queued calls, timers and connections bound to it
// go with it, then stops and joins its background loader, so nothing runs
// on a freed study.
//
// Threads: everything runs on the UI thread except the background loader of
// the multi-volume slots (carregarVolumesMulti), which only reads files into
// images of its own; they are put into `imagens` on the UI thread
// (instalarVolumesMulti), never by the loader.

#include "app/CPlano3Pontos.h"
#include "app/Ponto3d.h"
#include "app/TiposEstudo.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/IConsultaEstudo.h"
#include "volume/CurvaObq.h"
#include "volume/EixosPaciente.h"

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vtkSmartPointer.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CBuildPST;
class CCorte2d;
class CDescricao;
class CRegiao;
struct CDesenho;
class QColor;
class CCortesMPR;
class CFatiaCTR;
class CFormBuilder;
class CListaElementos;
class CPaginaImpressao;
struct CRelatorios;
class CVolume3d;
class ConstrutorNiveis;
class CfrmFiltro2d;
class IEventListener;
class IProgressoEstudo;
class MedidaProp;
class PanControle;
class QObject;
class quzVideo;
class vtkAbstractMapper;
class vtkAbstractTransform;
class vtkDataSet;
class vtkActor;
class vtkCommand;
class vtkImageActor;
class vtkAlgorithmOutput;
class vtkImageChangeInformation;
class vtkImageData;
class vtkReamostragemDireta;
class vtkLineSource;
class vtkLinearTransform;
class vtkPlane;
class vtkProp;
class vtkPolyData;
class vtkProp3D;
class vtkRenderWindow;
class vtkSmartVolumeMapper;
class vtkSphereSource;
class vtkVolume;
struct CAtor;
struct CFases;
struct CPosicao;
struct CListaCortes;
struct CPontoCalculado;
struct ConfigImagem2d;
struct EdicaoHistograma;
struct FonteSuperficie;
struct GeometriaAnalise;
struct ListasPontos;
struct PerfilDisplay;
struct Ponto;
struct RegistroCaso;
struct Template;

class CVolumeCTR : public IConsultaEstudo {
public:
    /// The study works with `dados`, the main window's data store (not
    /// owned); without one it makes a store of its own.
    explicit CVolumeCTR(CBuildPST* dados = nullptr);
    ~CVolumeCTR() override;
    CVolumeCTR(const CVolumeCTR&) = delete;
    CVolumeCTR& operator=(const CVolumeCTR&) = delete;

    /// Sphere and three lines of the 3D cursor with their actors.
    struct Cursor3d {
        vtkSmartPointer<vtkSphereSource> esfera;
        vtkSmartPointer<vtkLineSource> linhaX, linhaY, linhaZ;
        vtkSmartPointer<vtkActor> atorEsfera, atorX, atorY, atorZ;
        /// The walk-through point: the camera position the 3D view's
        /// fly-through along a curve set last; (0, 0, 0) before any.
        double ponto[3] = {0, 0, 0};
    };
    static constexpr int kSlotsImagem = 11;

    // --- members, in their declared order ---------------------------------
    CVolume3d* volume3d = nullptr;  ///< the 3D view; made by abrir when null
    CCortesMPR* cortes = nullptr;   ///< the slice-view set (with the drawing editor)
    CFatiaCTR* fatCTR = nullptr;    ///< cross-section renderer; never created
    /// The panoramic controller: the one criarPanControle made (the study
    /// owns it), or one somebody else set (theirs).
    PanControle* panControle = nullptr;
    /// Observes the start, progress and end of every reader of the study.
    vtkSmartPointer<vtkCommand> callbackProgresso;
    /// One line "Id: <id>   Nome: <name>\n" per landmark looked up but not
    /// marked, each line once.
    QString pontosAusentes;
    QString filtro2dAtual;  ///< the 2D filter preset chosen last
    /// The 3D filters this study uses ("filtros.dat" of the case folder), at
    /// most one entry per file name.
    ListaFiltros filtrosUsados;
    ListaFiltros& filtros3d = filtrosUsados;
    bool contextoPendente = false;
    QString contextoChave, contextoGrupo, contextoNome, contextoDescricao;
    int contextoFase = -1;
    bool descricaoPendente = false;
    QString descricaoChave, descricaoGrupo, descricaoNome;
    QString textoDesenho;
    Cursor3d cursor3d;
    /// The volume as read (may be compacted by the open).
    vtkSmartPointer<vtkImageData> imagemBruta;
    /// The volume as read, never compacted. It shares the voxels of the raw
    /// image as read (nothing writes voxels in place; compaction and flips
    /// give the raw image voxels of its own).
    vtkSmartPointer<vtkImageData> imagem2;
    /// The resample stage: fed by the raw stage (estagioImagem) or by an
    /// angulation's reslice of it; null until the first angulation, the
    /// threshold band or a merge feeds it. Once fed its output is the
    /// current image (imagemAtual). At unit magnification it shares the
    /// voxels it is fed (vtkReamostragemDireta).
    vtkSmartPointer<vtkReamostragemDireta> reamostragem;
    /// The resample stage is fed by an angulation reslice (or its preview).
    bool angulado = false;
    /// A pass-through stage the 3D pane's input features (resolution,
    /// multi volumes, sharpening, threshold band) read their source from.
    vtkSmartPointer<vtkImageChangeInformation> estagioInformacao;
    /// The multi-volume display's slots.
    vtkSmartPointer<vtkImageData> imagens[kSlotsImagem];
    /// The current slot; the background loader of the slot files sets it
    /// to 0 when it is done. (The level builder has a marker of its own:
    /// nivelEmConstrucao.)
    std::atomic<int> indiceImagem{0};
    vtkSmartPointer<vtkVolume> volume;
    vtkSmartPointer<vtkSmartVolumeMapper> mapperVolume;
    vtkSmartPointer<vtkVolume> volume2;
    vtkSmartPointer<vtkSmartVolumeMapper> mapperVolume2;
    QList<vtkVolume*> volumesExtras;
    QList<vtkRenderWindow*> janelas3dExtras;
    vtkSmartPointer<vtkImageActor> atorImagem1, atorImagem2;
    /// The raw-volume stage; its output is the current image until the
    /// resample stage is fed.
    vtkSmartPointer<vtkImageChangeInformation> estagioImagem;
    EdicaoHistograma* edicaoHistograma = nullptr;
    quzVideo* video = nullptr;
    /// Bounds of the study in world mm: xmin, xmax, ymin, ymax, zmin, zmax;
    /// zmax > 0 means that a study is shown.
    double limites[6] = {0, 320, 0, 320, 0, 320};
    /// The patient's directions of the world axes, set when a DICOM series
    /// is read (EixosPaciente.h).
    EixosPaciente eixosPaciente;
    /// The occlusogram's movements in millimetres: upper jaw horizontal,
    /// upper jaw vertical, lower jaw horizontal, lower jaw vertical. A
    /// calculated point whose sx, sy or sz holds "[vsh]", "[vsv]", "[vih]"
    /// or "[viv]" is moved by that value along x, y or z.
    double movimentosOclusao[4] = {0, 0, 0, 0};
    QString pastaEstudo;
    QString pastaCaso;
    QString horaEstudo;  ///< "hh:mm:ss" of a DICOM series
    bool recorteLigado = false;
    bool recorteAngulado = false;
    bool alterado = false;
    /// The line that calibration (tool 9) and angulation (tool 10) draw:
    /// first and second world point.
    double linhaCalibracao[6] = {0, 0, 0, 0, 0, 0};
    bool planosNosCortes = true;
    bool angulacaoMPR = false;
    int modoAngulacao = 0;
    /// The volume file already holds the case's angulation (".def").
    bool volumeAngulado = false;
    bool espelharDuplicacao = false;
    /// 0 volume study, 1 mesh opened as the study, 2 picture; set by the
    /// caller before abrir.
    int tipoEstudo = kEstudoVolume;
    /// 1 the volume came from the program's own file, 2 from a
    /// "volumecomp.dquz".
    int volumeProprio = 0;
    CFases* faseAtual = nullptr;  ///< shared with the plan
    CRelatorios* relatorioAtual = nullptr;
    /// The report layout of the last report phase chosen (null: none).
    std::shared_ptr<CPaginaImpressao> layoutRelatorioAtual;
    RegistroCaso* caso = nullptr;    ///< the case record
    ListasPontos* pontos = nullptr;  ///< marked points, curve points, selected cross-sections
    QList<vtkProp*> desenhosAnalise3d;
    QList<vtkProp*> desenhosAnaliseCortes;
    CListaElementos* elementos = nullptr;  ///< the scene element list (made by setListener)
    int elementoSelecionado = -1;
    IProgressoEstudo* progresso = nullptr;  ///< the open-progress dialog; may be null; shared
    CBuildPST* dados = nullptr;             ///< the per-study data store (shared)
    IEventListener* listener = nullptr;     ///< the main window's call-back interface
    /// The finding tag of a drawing just deleted, while the window reads it
    /// (`notificarTagRemovida`); empty otherwise.
    QString tagRemovida;
    /// Tells the window that the finding tag `tag` lost its drawing: the
    /// window updates the findings linked to it (kind 10 of
    /// `objetoAdicionado`). Nothing for an empty tag or without a listener.
    void notificarTagRemovida(const QString& tag);
    /// The panes attached to this study, in attach order (not owned; a pane
    /// leaves the list when it lets the study go).
    QList<CFormBuilder*> formBuilders;
    /// 0, or the slice view (1 coronal, 2 sagittal, 3 axial) that slices the
    /// 3D view; the 3D pane's scroll bar follows that view's.
    int vistaAtual = 0;
    /// 0, or the pane shown expanded: 500 3D, 501 coronal, 502 sagittal,
    /// 503 axial.
    int painelExpandido = 0;
    QList<CListaCortes*> posicoes;             ///< angulation positions (CurvaObq)
    ConfigImagem2d* configImagem2d = nullptr;  ///< 2D display defaults (window 5000, level 1500)
    PerfilDisplay* perfilDisplay = nullptr;    ///< from "exibir_padrao.shw"
    GeometriaAnalise* geometriaAnalise = nullptr;
    CfrmFiltro2d* filtro2d = nullptr;
    /// Opened from one file that is not one of the program's volume files.
    bool arquivoUnico = false;
    QString* nomePacienteDicom = nullptr;
    int fatiaRecorte = 0;
    double espessuraFatia = 1.0;
    double posicaoFatia = 1.0;
    QList<int>* pontosNecessarios = nullptr;
    QList<int>* idsPontosFases = nullptr;
    QList<int>* idsPontosAnalises = nullptr;
    /// The presentations ("Slide/<name>.sld") whose analyses the user works
    /// on, chosen in the main window.
    QStringList analisesSelecionadas;
    MedidaProp* medidaProp = nullptr;
    /// 0 by extension, 1 TIFF stack, 2 BMP stack, 3 DICOM folder, 4 ".raw",
    /// 5 ".vol", 6 ".nrrd".
    int tipoExtensao = 0;
    CAtor* atorCanal = nullptr;  ///< template of a new mandibular canal (red)
    /// The element the next curve drawing creates: the curve commands set
    /// its kind, colour, radius and switches before the drawing starts.
    CAtor* atorPendente = nullptr;
    int planoHSel = 24;  ///< selected horizontal reference plane (a factor id)
    int planoVSel = 36;  ///< selected vertical reference plane (a factor id)
    int disposicao = 0;  ///< layout code of the panes
    /// Where the multi-volume slot files lie ("%0/%1-mquz%2.dquz" with this
    /// folder, the case number and the slot); the case folder when empty.
    QString pastaVolumesMulti;
    /// The export selector of the volume writers (0 the main volume); the
    /// DICOM multi-file options run with it at 0.
    int seletorExportacao = 0;
    /// The occlusogram switches 92, 110, 128 and 129 (current upper, current
    /// lower, four-quadrant upper, four-quadrant lower), set from the
    /// occlusogram window's visibility buttons.
    bool chavesOclusograma[4] = {false, false, false, false};
    /// The leg (control point, world mm) the save-as-template wizard has
    /// current: x, y, z.
    double pernaMarcada[3] = {0, 0, 0};

    // --- lifetime -------------------------------------------------------------
    /// The study's Qt context: a plain QObject that lives exactly as long as
    /// the study (it is the first thing the destructor destroys). Whatever
    /// may outlive the study binds to it: a call queued with it as context,
    /// a timer made under it or a connection to its destroyed() signal is
    /// dropped when the study goes.
    QObject* contexto() const { return m_contexto.get(); }
    /// How many controllers exist in the process (the window holds one, two
    /// while a new study reads).
    static int estudosVivos();
    /// Makes the study's own panoramic controller (replacing the one it made
    /// before) and sets `panControle` to it.
    PanControle* criarPanControle();

    // --- small operations ---------------------------------------------------
    /// Stores the call-back interface and makes a new, empty element list.
    void setListener(IEventListener* ouvinte);
    /// The open-progress value, when there is a dialog.
    void setProgresso(double valor);
    /// The current image: the resample stage's output once fed, else the
    /// raw stage's output (null before a volume is read).
    vtkImageData* imagemAtual();
    /// The raw stage's output (the volume as read, never angulated); null
    /// before a volume is read.
    vtkImageData* imagemCrua();
    /// A new resample stage (the previous one goes) fed by `fonte` (null:
    /// the raw stage), updated; the volume mapper renders it.
    void novaReamostragem(vtkAlgorithmOutput* fonte);
    /// The resample stage's voxels (and its reslice's) go; the stage stays
    /// connected, so whoever still reads it computes them again.
    void liberarReamostragem();

    // --- opening (AberturaEstudo.cpp) -------------------------------------
    /// Opens `caminho` (UTF-8) as this study with compaction level 0..7:
    /// folders, the program's volume files, ".raw", ".vol", ".nrrd", TIFF and
    /// BMP stacks; meshes and pictures (tipoEstudo 1, 2) get the folders and
    /// the views only. Any other path takes the DICOM road (lerDicom,
    /// AberturaDicom.h: read in the DICOM guard's child); a volume file its
    /// reader refused does not. On failure the study holds no
    /// volume, is no longer the published one, the reason is in
    /// `ultimoErro` and false is returned.
    bool abrir(const QString& caminho, int nivel = 0);
    /// Why the last open or volume save failed.
    QString ultimoErro;
    /// The volume was read straight from DICOM: the case has no volume of
    /// its own yet (the save then asks for one to be generated first).
    bool naoConvertido = false;
    /// Reads the project files of the case folder while the study opens:
    /// "paciente.cef" (case record and marked points), "paciente.plan" (the
    /// phases and elements; a reader error is swallowed), the scanner model
    /// from the first DICOM file of the study folder; a case with angles
    /// clears angulacaoMPR. Missing files are skipped.
    void carregarProjeto();
    /// Reads a markups JSON file into the marked points (Marcacoes.cpp):
    /// each defined control point becomes, or updates, a marked landmark
    /// (type 6, pane 9) matched to the point catalogue by label or id, else
    /// to an existing point of the same name key, else gets a new id above
    /// 500000. `substituir` first removes the imported points; `renderizar`
    /// renders the views afterwards. The number of points read; 0 for a
    /// missing, unreadable or damaged file, which changes nothing.
    int lerMarkups(const QString& caminho, bool substituir, bool renderizar);
    /// The index in `elementos` of the first placed object (kind 16) named
    /// "Dente <dente>", ignoring case; -1 when none or without element list.
    int indiceElementoDente(int dente) const;

    // --- project save (ProjetoEstudo.cpp) -------------------------------------
    /// Writes the case project set into the case folder, each file through a
    /// temporary file and a rename, in this order: "paciente.cef" (from a
    /// CopiaProjeto: angulated cases are written unangulated), the ".prop"
    /// files beside the imported models, "paciente.plan", "desenhos.dat"
    /// (when the slice views hold drawings, or to empty an older one),
    /// "posicao.dat" and "filtros.dat", "reload.dat" (volume studies only)
    /// and "projeto.json". A failed file does not stop the others. Only when
    /// every file was written is `alterado` cleared and the window told
    /// (objetoAdicionado 7, 0); otherwise the study stays changed, the files
    /// are listed in `falhasProjeto` and the user is told which. The patient
    /// filters ("fltPac..." with their ".bmp" previews) that no saved view
    /// state names any more are removed from the case folder and from the
    /// used filters. True when everything was written.
    bool salvarProjeto();
    /// The files the last salvarProjeto could not write.
    QStringList falhasProjeto;
    /// Reads a volume file by its ending (any case) into imagemBruta and
    /// imagem2: ".dquz"/".dfx" (MetaImage, then VTK XML), ".raw", ".vol",
    /// ".nrrd". False for other endings and for files refused.
    bool abrirVolumePorExtensao(const QString& caminho);
    bool lerVolumeQuz(const QString& caminho);
    bool lerVolumeDfx(const QString& caminho);
    bool lerVolMorita(const QString& caminho);
    bool lerRawMorita(const QString& caminho);
    /// Reads the "*.tif" (tipo 1) or "*.bmp" (tipo 2) files of pastaEstudo
    /// as a stack.
    bool lerPilha(int tipo);

    // --- crop box and crop mode (RecorteVolume.cpp) -----------------------------
    // The crop box is the slice-view set's twelve doubles: xmin, ymin, xmax,
    // ymax, zmin, zmax, centre x, y, z, sizes along the crop frame's X, Y, Z.
    // A crop never changes voxels: it is clipping planes and the volume
    // mappers' cropping region, removed to undo it.
    /// The crop box covers the scene; in the angled crop its sizes follow
    /// the crop frame.
    void resetarCaixaRecorte();
    /// Stores the flag and applies the crop to the volumes, the slice views
    /// and the elements, or removes it.
    void setRecorte(bool ligar);
    /// The crop is on and angled.
    bool recorteAnguladoAtivo() const;
    /// The axis-aligned crop while the slice planes turn freely (mode 2).
    bool modoRecorteAtivo() const;
    /// Crop frame axes: the unit axes, or in the angled crop the frame of
    /// the sagittal, coronal and axial planes' normals. False without a
    /// slice-view set.
    bool eixosRecorte(Ponto3d& x, Ponto3d& y, Ponto3d& z) const;
    /// The crop rectangle of the view of kind `lado`: its in-plane axes and
    /// the box extents along them.
    bool planoRecorte(int lado, Ponto3d& u, Ponto3d& v, double& largura, double& altura) const;
    /// Scene extents along the crop frame axes.
    void extensaoCenaRecorte(double& sx, double& sy, double& sz) const;
    /// The bounds from the oriented box (angled crop), or the centre and
    /// sizes from the bounds.
    void atualizarLimitesRecorte();
    /// Bounds of the volume and the shown elements, in VTK order.
    void limitesCena(double limitesSaida[6]) const;
    /// The six planes of the oriented crop box (X, Y, Z pairs).
    QList<vtkSmartPointer<vtkPlane>> planosCaixaObliqua(const double* caixa) const;
    /// The four in-plane planes of a view's crop rectangle; empty when it
    /// has none.
    QList<vtkSmartPointer<vtkPlane>> planosRecorteCorte(const CCorte2d* vista) const;
    /// The view's mappers get its crop rectangle's four planes.
    bool recortarCorteNoPlano(CCorte2d* vista) const;
    /// Slab crop of the 3D view behind the slice of view kind `tipo`.
    void recortarPelaFatia(int tipo, bool alinharCamera);
    /// With a crop box, the mapper is clipped to its bounds; without one its
    /// planes are removed and the views rendered.
    void recortarElemento(const double* caixa, vtkAbstractMapper* mapper);
    /// The crop box fitted to the bright content of the shown image.
    void ajustarCaixaConteudo();
    /// The element stays whole in every crop: the current analysis names
    /// its phase's file in an item of kind 4 marked with "+".
    bool isentoDoRecorte(const CAtor* elemento) const;
    /// Plane angulation (degrees) about `centro`: the main slice images,
    /// the volume and the angulation-following elements (kind 4, canal
    /// meshes) get the user transform turning a point about z by c, then x
    /// by a, then y by b (the exact inverse with `inversa`); each call
    /// replaces the previous transforms.
    void aplicarAngulacaoPlano(double a, double b, double c, const Ponto3d& centro, bool inversa = false);

    // --- volume files ---------------------------------------------------------
    /// Exports a volume (see ArquivosVolume.h for the forms): kind 2 the
    /// second volume; else imagem2 (original) or the current image, cropped
    /// to the crop box with `recortar`.
    bool exportarVolume(const QString& caminho, int nivel, bool original, bool recortar, int tipo);
    /// Kind 2: bakes the second volume's placement and writes
    /// "VolumeStitch.dquz" in the case folder.
    bool salvarVolumeStitch(int tipo);

    /// Installs this study's side of the routine actions (RotinasEstudo) as
    /// the open study's; the study takes it back when it is freed.
    void publicarRotinas();
    /// Shows `imagem` as the second volume: on first use its own mapper and
    /// vtkVolume (with the study volume's property) in the 3D view, listed
    /// as the element "Volume2"; later calls replace its image. The current
    /// 3D filter is applied again to all volumes.
    void adicionarVolume2(vtkImageData* imagem);
    /// The image becomes the second image: through the 3D view's scale
    /// matching (CVolume3d::ajustarEscalaImagem) when there is a 3D view,
    /// else straight into the second volume's mapper and the three main
    /// slice views (which keep their slice positions).
    void adotarSegundaImagem(vtkImageData* imagem);
    /// Kind 2 bakes the second volume's placement (its user matrix, world
    /// mm) into its voxels: the second image is resliced through the
    /// placement's inverse (linear, -1500 outside, a grid that holds the
    /// whole placed image) and adopted as in adicionarVolume2; then the user
    /// transforms of the second volume and of the slice views' second-image
    /// slices are cleared, so nothing is moved twice. Other kinds, no second
    /// volume or the identity placement change nothing. False (with
    /// `ultimoErro`) when the reslice cannot run.
    bool fixarVolume2(int tipo);
    /// Reslices the volume mapper's input (kind 1) or the second volume's
    /// image (kind 2) through `t` (output point -> input point, world mm):
    /// linear, -1500 outside, auto-crop. Kind 1: a new unit resample stage
    /// holds the result, feeds the volume mapper and, with slice views, the
    /// three main views; imagemAtual returns it from then on. Kind 2: the
    /// result is adopted as the second image. Other kinds or a null
    /// transform do nothing (false).
    bool aplicarTransformacao(vtkAbstractTransform* t, int tipo);
    /// Welds `primeira` (the image the 3D view shows) with the second
    /// volume into one int16 image on the union of both volumes' bounds
    /// (with `primeira`'s spacing, origin 0): the second volume's placement
    /// is baked first (sampled through while read), images of other types
    /// are converted to int16 while read (no clamping), the image with the
    /// lower z offset has priority (the second one on a tie), -1500 where
    /// neither has a voxel. The work runs as eight x slabs on VTK's SMP back
    /// end. The result is held by a new unit resample stage (imagemAtual
    /// and exports see it), feeds the second volume's mapper and, with
    /// slice views, becomes their second image; it is returned. Null (with
    /// `ultimoErro`) without a second volume or a first image. Throws
    /// std::system_error (resource_unavailable_try_again) when the back end
    /// cannot run the slabs; nothing is changed then. The caller hides the
    /// study volume and renders.
    vtkImageData* fundirVolume(vtkImageData* primeira);

    // --- registration (RegistroEstudo.cpp) ------------------------------------
    // Landmarks by the catalogue's fixed ids, positions in world mm:
    // 10000, 10002, 10004 target (on the study), 10001, 10003, 10005 source
    // (on the element placed); 10006 to 10009 are further pairs.
    /// Rigid landmark registration of `elemento` (a scan, a mesh or the
    /// second volume): the rigid motion L from the source to the target
    /// landmarks is composed after the element's placement (for a volume:
    /// the second volume's, given also to the slice views' second-image
    /// slices), and the element's landmarks (the odd ids 10001 to 10009)
    /// follow it. Sets of different sizes or fewer than three pairs keep
    /// the identity (logged, VTK never sees them). Marks the study changed
    /// and renders.
    void registrarPorPontos(CAtor* elemento);
    /// Surface refinement: each data set goes to a rigid ICP (20
    /// iterations) as its bone surface (an image: the iso-surface at 400,
    /// decimated to at most 100 000 points; a point set as it is); the
    /// study volume is resliced (aplicarTransformacao kind 1) so that the
    /// source's anatomy lands on the target's. False when a data set has no
    /// surface.
    bool refinarRegistro(vtkDataSet* fonte, vtkDataSet* alvo);
    /// The bone surface the refinement gives the ICP (see refinarRegistro).
    static vtkSmartPointer<vtkPolyData> superficieRegistro(vtkDataSet* dados);
    /// Angulation by the landmark pairs of the photographs: per view
    /// (coronal 2904/2905 and 2906/2907 in x, z; sagittal 2900/2901 and
    /// 2902/2903 in y, z; axial 2908/2909 against the horizontal from 2908
    /// toward +x, in x, y) the angle between the pairs (in the program's
    /// degrees, within -180 to 180) and the ratio of their lengths; the photograph elements of that pane are scaled by
    /// the ratio, the volume angulated by (coronal, -sagittal, axial) degrees, which the first angulation position
    /// keeps. A view with an unmarked landmark or a pair of zero length keeps angle 0 and scale 1 and is named in the
    /// log.
    void angularPelaFotografia();

    // --- multi-volume slots -------------------------------------------------
    /// Kind 2 loads slots 5, 6 and 7 from their files and sets indiceImagem
    /// to 0. With `segundoPlano` the files are read on the study's loader
    /// thread and the call returns at once (false when a load is already
    /// running); the images are put in place by instalarVolumesMulti.
    bool carregarVolumesMulti(int tipo, bool segundoPlano);
    /// The file of slot i.
    QString caminhoVolumeMulti(int slot) const;
    /// UI thread: puts the images the loader finished into `imagens`, then
    /// sets indiceImagem to 0. True when it installed something.
    bool instalarVolumesMulti();
    /// True while the loader thread runs.
    bool carregandoVolumesMulti() const;
    /// Waits for the loader thread to finish (then installs its images).
    void aguardarVolumesMulti();
    /// The image of multi-scale level `nivel` (limited to 0 to 10) when it is
    /// there: level 0 is the current image, level n slot n. A slot the
    /// loader is still reading is waited for. Null for a slot not made yet
    /// (pedirNivel makes it) and without a current image.
    vtkImageData* imagemNivel(int nivel);
    /// Asks for level `nivel` on behalf of `dono` (see ConstrutorNiveis):
    /// `continuar` runs at once when the level is there (true returned),
    /// else on the UI thread once the study's level builder has made it
    /// (in slot n, as the median of the current image over n voxels each
    /// way), been cancelled, or the same caller asked for another level.
    bool pedirNivel(int nivel, const void* dono, std::function<void(bool pronto, vtkImageData*)> continuar);
    /// The study's level builder (its worker, queue and marker).
    ConstrutorNiveis* niveis() const { return m_niveis.get(); }
    /// The level the builder is making now, 0 when none (any thread).
    int nivelEmConstrucao() const;
    /// Mode 2 builds levels 5, 6 and 7, in this order, those not made yet;
    /// with `segundoPlano` on the level builder's worker (the call returns
    /// at once), else here. Other modes do nothing.
    void salvarVolume(int modo, bool segundoPlano);

    // --- 3D cursor, camera, render and capture (CenaEstudo.cpp) ---------------
    /// Places the 3D cursor (world mm; with the setting "Flipado" = "S" z
    /// becomes the image's upper z bound - z). Creates it first when the
    /// slice views' tool is 6 or the display profile shows the MPR position;
    /// otherwise nothing happens before it exists.
    void posicionarCursor3d(double x, double y, double z);
    /// Sphere visible = esfera; lines visible = esfera and linhas. Nothing
    /// before the cursor exists.
    void setVisibilidadeCursor(bool esfera, bool linhas);
    /// CVolume3d::posicionarCamera.
    void posicionarCamera3d(char letra, bool renderizar);
    /// Azimuth, elevation and roll (degrees; zero ones skipped) of the 3D
    /// camera, then the 3D view's refresh with render.
    void girarCamera(int azimute, int elevacao, int rolagem);
    /// The endoscopic view: the 3D camera's parallel scale becomes the upper
    /// z bound / 30 and the camera goes 1 mm along the selected curve,
    /// looking along it (at the slice crossing without a selection).
    void ajustarZoom3d();
    /// Renders the 3D view (not for picture studies) and every further 3D
    /// window, when a study is shown (limites zmax > 0). While renders are
    /// held it only notes that they are due.
    void renderizar3d();
    /// A bulk change (the open filling every pane and panel): while held,
    /// renderizar3d and CCortesMPR::renderizarCortes only note that the
    /// views are due, and the last soltarRenders renders what was noted,
    /// once, with the state the change left. Holds nest.
    void segurarRenders();
    void soltarRenders();
    bool rendersSegurados() const { return m_rendersSegurados > 0; }
    /// The last soltarRenders without its renders, for a caller that renders
    /// the views in steps of its own: whether the slice views and the 3D
    /// view were due.
    void soltarRendersSemRenderizar(bool& cortesDevidos, bool& render3dDevido);
    /// While suspended (a held change lets the event loop run, and the user
    /// scrolls a pane meanwhile) renders are made when asked for; what was
    /// noted as due stays due for the change's end.
    void suspenderRenders(bool suspenso);
    /// CCortesMPR::renderizarCortes while renders are held.
    void marcarCortesDevidos() { m_cortesDevidos = true; }

    // --- the cropped part as an image (RecorteObliquo.cpp) ---------------------
    /// The image the 3D view shows: its own displayed image when it has one,
    /// else the current image.
    vtkImageData* imagemExibida();
    /// The part of a source inside the current crop, deep-copied into
    /// `destino` (the caller's): `fonte` 0 the image the 3D view shows, 1
    /// the volume mapper's input, 2 the second volume mapper's input. With
    /// the slab crop, the 2D slab of the sliced view in that view's frame
    /// (eixosReslicePlanoCorte), averaged (the view's slab mode) over
    /// ceil(thickness / step) slices, the step being the spacing along the
    /// view's normal. With the angled crop, the oriented box resampled on
    /// the crop frame: origin the box corner, direction the frame axes,
    /// the source's spacing, at least one sample per axis. Otherwise (and
    /// for a slab whose frame cannot be formed) the block of source voxels
    /// inside the axis-aligned box, indexed (bound - source origin) /
    /// spacing, its first voxel where it stood in the source, -1500 where
    /// the box leaves the source. Nothing for a missing source or
    /// destination, without a slice-view set (no box), or for a box that is
    /// inverted or not finite.
    void extrairRecorteObliquo(int fonte, vtkImageData* destino);

    // --- surfaces from the volume (SuperficieVolume.cpp) -----------------------
    // Both take a ';'-separated text (SuperficieVolume.h), build the surface
    // from the volume mapper's input inside the crop (fonteSuperficie), turn
    // it 180 degrees about x (in the angled crop through the crop frame
    // matrix), make it element `elemento`'s mesh without scalar colouring,
    // mark the study changed and render the 3D and slice views; outlines of a
    // kind-17 element follow with the render. An index outside the list, or
    // an element without a poly-data mapper, stores nothing.
    /// The iso-surfaces at fields 1 and 2 (gerarMalhaLimiar, MalhaLimiar.h);
    /// the element's enclosed volume becomes the mesh's.
    void gerarSuperficieElemento(int elemento, QString parametros);
    /// The surface of the region grown 26-connected from the slices'
    /// crossing point (clamped into the image) within field 1 below and
    /// field 2 above the seed's value. Nothing unless fields 1 and 2 are
    /// numbers and the image has voxels.
    void gerarGeometriaPorRegiao(int elemento, QString parametros);
    /// The image a surface starts from: the volume mapper's input (a
    /// shallow copy) or, with the crop on, its cropped part; in the angled
    /// crop (no slab, six box planes for `iso`) the crop frame with it.
    FonteSuperficie fonteSuperficie(bool iso);
    /// The element's mesh outlines leave the three main slice views.
    void removerContornoMalha(CAtor* elemento);

    // --- models (ImportacaoMalha.cpp) -------------------------------------------
    /// A surface model (".stl", ".pd", ".obj" with or without its ".mtl",
    /// ".ply", ".wrl"; a path ending in "geometria" is an empty special
    /// geometry) as a scene element of the current phase in the 3D view,
    /// with the phase's colour and a texture found beside it; a mesh study
    /// is framed on it. A file of another kind, or one the model guard
    /// refuses (platform/CGuardaMalha.h), adds nothing (no element, no
    /// actor in the 3D view) and is told to the user with the reason.
    void importarMalha(const QString& caminho);
    /// The same; the jaw choice does not change the import.
    void importarMalhaTipo(const QString& caminho, int arcada);
    void importarArquivoMalha(const QString& caminho);

    // --- canal elements (CanaisEstudo.cpp, rules in CanaisEstudo.h) --------------
    /// A canal mesh of the AI segmentation or the canal generator as an
    /// element of kind `tipo` (0 keeps the list's 11); the third argument
    /// is not used. An AI canal gets no phase, no property file and no
    /// slice-view actors; another canal is drawn in the coronal, sagittal
    /// and axial views too. Nothing is rendered.
    void adicionarCanalIA(vtkPolyData* malha, const QString& nome, int, int tipo);
    /// The canal label image of every slice view shows while some canal
    /// element is visible; then the slice views render.
    void atualizarCanaisCortes();

    // --- pictures placed into views (ImagensVistas.cpp) -------------------------
    // Image types: 1 axial view (pane 3), 2 view 103, 3 coronal view (pane
    // 1), 4 view 101, 5 sagittal view (pane 2), 6 no view (pane 4, the
    // panoramic's element), 7 picture view 500. Every step is written to the
    // gallery log.
    /// Places the picture `caminho` (PNG or JPEG, local 8-bit encoding) as an
    /// image element of the type's view and pane, in the current phase;
    /// `flip` is only logged. A file of another kind, or one that does not
    /// decode (cut short, garbage), adds nothing and the user is told why; a
    /// missing target view adds nothing. True when the element was added.
    bool AbrirImagem(const char* caminho, int tipo, bool flip, bool invisivel);
    /// A file dropped on or sent to pane `lado`: ".dquz"/".dcm" are second
    /// volumes, ".stl"/".obj"/".ply" models, anything else a picture of type
    /// 3 (pane 1), 5 (pane 2) or 1; a volume study records it in a new
    /// "Arquivos" phase. A picture that does not decode makes no phase.
    void adicionarImagem(const QString& caminho, int lado);
    /// adicionarImagem on the pane of the slice-view set's current view.
    void abrirImagemNoCorteAtual(const QString& caminho);
    /// Element i's picture back to its view's standard orientation; the
    /// slice views render and the project is marked changed.
    void reorientarImagem(int i);
    /// The first image prop of pane `lado` within 4 mm of the point in each
    /// coordinate (ignoring the pane's own normal axis), or null.
    vtkProp3D* imagemNoPonto(double x, double y, double z, int lado);
    // --- element outlines on the slice views (ContornosElementos.cpp) ----------
    /// Each mesh element (kind 17, or any element with a 3D actor and the
    /// outline flag) shows in the coronal, sagittal and axial views as its
    /// section by the view's cut plane, in its 3D colour; a guide (kind 15)
    /// in yellow. Outlines are 2 pixels wide, opacity 0.65 × the element's
    /// clamped to [0.45, 0.9], visible with the 3D actor, and follow the
    /// actor's placement. An empty mesh shows none. Nothing without the
    /// slice-view set. The slice-view set calls it before it renders.
    /// A placed object (kind 16) with a label image shows as that image
    /// resliced along each plane, value 1 in its 3D colour; an implant
    /// (kind 10 made by criarImplante) as its silhouette from each view's
    /// camera, a handle sphere at its origin and its axis in white, plus
    /// its axis in the 3D view; then the 3D outline of the selected
    /// implant follows it (CVolume3d::atualizarWidget).
    void atualizarContornos();
    // --- implants on the views (ContornosElementos.cpp, ImplantesEstudo.cpp) ---
    // An implant's world placement is A · M: its placement matrix M (row by
    // row in CAtor::matriz, millimetres of the unangulated frame) and then
    // the study's plane angulation A (transformacaoAngulacao), when there is
    // one. View kinds: 1 coronal, 2 sagittal, 3 axial.
    /// The user transform the plane angulation gives the volume, or null.
    vtkLinearTransform* transformacaoAngulacao() const;
    /// The world point p carried back by the inverse of the angulation
    /// (p itself without angulation).
    Ponto3d desfazerAngulacao(const Ponto3d& p) const;
    /// Implant i turns about its centre so that its axis, from the platform
    /// (its wider end, eixoImplante's end 1) to the apex, points along the
    /// world direction `direcao`. Nothing for a bad index, another kind, a
    /// null direction or a mesh without length. The outlines follow, the
    /// study is marked changed and the views render.
    void orientarImplante(int i, const double direcao[3]);
    /// Implant i turns by `graus` about its own x, y or z axis (`eixo` 0..2).
    /// Nothing below 0.001 degrees, for a bad index, another kind or axis.
    /// The outlines follow, the study is marked changed and the views render.
    void girarImplante(int i, int eixo, double graus);
    /// Implant i turns by `graus` about the cut-plane normal of view kind
    /// `tipoVista` (turned toward its camera); the rest as girarImplante.
    void girarImplanteNoCorte(int i, int tipoVista, double graus);
    /// Implant i's world origin moves by `delta` (mm); nothing for a zero
    /// delta (1e-6 per coordinate).
    void moverImplante(int i, const Ponto3d& delta);
    /// Implant i's world origin takes the in-plane coordinates of (a, b, c)
    /// for view kind `tipoVista` (axial x and y, coronal x and z, sagittal
    /// y and z) and keeps the third.
    void posicionarImplanteNoCorte(int i, int tipoVista, double a, double b, double c);
    /// The first visible implant whose handle in view kind `tipoVista` lies
    /// within 14 display pixels of the world point on both display axes, or
    /// -1 (also for another view kind).
    int implanteNoPonto(double x, double y, double z, int tipoVista);
    /// Element i becomes a guide mesh (kind 15) with the actor's opacity,
    /// and its actor's colour when it had none; its yellow outline shows;
    /// with `salvar` its "<name>.prop" is written. Nothing for a bad index
    /// or an element without actor.
    void marcarGuia(int i, bool salvar);
    /// A new implant element (kind 10) from the STL at `caminho` (UTF-8),
    /// centred on its own centre, placed by `matriz` (16 values row by row)
    /// or else at the slice crossing point; `cor` 0xRRGGBB, 0 for the
    /// phase's colour or the default; `opacidade` at most 0 gives 1. Its
    /// 3D actor and axis line join the 3D view, its silhouette, handle and
    /// axis line each main view, and it is appended to the element list
    /// (hidden when its phase is). Null, with the reason in the log, for an
    /// unreadable or empty STL or a study without 3D view or slice-view set.
    CAtor* criarImplante(const QString& caminho, const QString& caminhoGuardado, const QString& nome, int fase,
                         const double* matriz, const double* centro, int cor, double opacidade);
    /// Copies the STL `origem` into "<pastaCaso>/implantes" (pastaEstudo
    /// without a case folder) as "<uuid>_<safe name>" (nomeArquivoSeguro-
    /// Implante) through a temporary file and a rename; `caminho` gets the
    /// copy's path, `caminhoGuardado` "implantes/<name>". False, both empty,
    /// without a folder, for an empty name, a missing file or a failed copy.
    bool copiarImplante(const QString& origem, QString& caminho, QString& caminhoGuardado);
    /// The file a stored implant path names below the case folder (below the
    /// study folder for older cases that kept it there); empty for a path
    /// outside the folder (absolute, with ".."), or without either folder.
    QString caminhoImplanteGuardado(const QString& caminhoGuardado) const;
    /// Every implant entry of the plan becomes an implant of the scene,
    /// unless one with its key (chaveImplante) is there already; an entry
    /// whose file is missing or lies outside the study folder is reported
    /// ("Implant not found: %0" through the listener) and skipped. Then the
    /// outlines are refreshed. Nothing without data store or slice-view set.
    void abrirImplantes();
    /// A new implant from the STL `arquivoStl` (the guide flow): copied into
    /// the study, in the current phase (else the plan's largest phase
    /// number, else 0), placed at the slice crossing; it becomes the
    /// selected element with the 3D widget on it, the study is marked
    /// changed and the views render. A failed copy or an unreadable mesh
    /// warns the user ("Could not copy implant STL." / "Could not open
    /// implant STL.") and leaves no copy. Null when nothing was added.
    CAtor* importarImplante(const QString& arquivoStl);
    /// Implant `elemento` replaced by the mesh of `arquivoStl`, keeping its
    /// placement matrix, phase, colour, opacity and visibility; the old
    /// element and its plan entries go (removerImplante) and the new one is
    /// selected. Failures as importarImplante; null for a bad index, another
    /// kind or a missing file.
    CAtor* substituirImplante(int elemento, const QString& arquivoStl);
    /// Implant `elemento` leaves the 3D view (its actor and axis), the three
    /// main views (silhouette, handle, axis), the plan's implant entries of
    /// its key and the element list (kept in `removidos`, pane 9); the 3D
    /// widget goes off, the selection follows, the study is marked changed
    /// and the views render. False for a bad index or another kind.
    bool removerImplante(int elemento);
    /// Writes a picture of pane `lado` (0: the 3D view; CVolume3d::capturar:
    /// `escala` -1 at screen size, other values the print-scale
    /// magnification) to `caminho`, with
    /// the display profile's hide-on-save flags applied while it is taken;
    /// with `recortar` the empty border is trimmed. The profile's border,
    /// guide and capturing flags are restored and the capture scale is 2
    /// afterwards. False when nothing was written.
    bool capturarImagem3d(const QString& caminho, int lado, int escala, bool recortar);
    /// Slice position of the pane named "X" (coronal, a y), "Y" (sagittal,
    /// an x) or "Z" (axial, a z), read from that slice view (from the 3D
    /// view's slice state while the study has no such view); 0 for other
    /// letters and for studies that are not volumes.
    double posicaoCorteEixo(char letra) const;
    /// The input image of the second volume's mapper, or null.
    vtkImageData* imagemSegundoVolume() const;
    /// The 16-bit voxel of the current image at a world point (index =
    /// trunc((p - origin) / spacing)), or null outside it or for an image
    /// that does not hold 16-bit voxels.
    std::int16_t* voxelEm(double x, double y, double z);
    /// Writes the main volume's transfer functions and lighting as a 3D
    /// filter text file (positions as applied, shift included). Nothing
    /// while the panoramic layout is visible; false when nothing was written
    /// (the old file then stays).
    bool salvarFiltro3d(const QString& caminho);
    /// Loads the 3D filter file into the 3D view's volume property without
    /// registering it among the study's used filters; nothing without a 3D
    /// view or for an empty path.
    void carregarFiltro3d(const QString& caminho);

    // --- phases of the study (FasesEstudo.cpp) --------------------------------
    // Phase ids 8900 to 9100 are reserved for the window's fixed phases
    // (8999 the dynamic report, 8998 the saved positions): a phase made here
    // never takes one of them.

    /// A new phase under `pai` (may be null) named `nome` (Latin-1, cut to
    /// its field), carrying a new view state filled by capturarEstado and
    /// appended to the plan's saved states; id = largest id + 1 (9101 when
    /// that falls in the reserved band), order = id. Appended to the plan;
    /// null without a data store.
    CFases* criarFase(const QString& nome, CFases* pai);
    /// criarFase under faseAtual, then objetoAdicionado(kEventoFaseAdicionada, id).
    CFases* adicionarFaseNome(const QString& nome);
    /// criarFase under `pai`, then objetoAdicionado(kEventoFaseAdicionada, id).
    CFases* adicionarFase(const QString& nome, CFases* pai);
    /// adicionarFaseNome("Nova posicao").
    CFases* adicionarNovaFase();
    /// A phase for a saved screen capture: under faseAtual when it is a
    /// finding (its parent is 8999), else under 8998; nothing (null) when
    /// neither exists. The window is told (5, id) with faseSemEstado raised.
    CFases* adicionarFaseCaptura(const QString& nome);
    /// The phase of finding `chave` in region group `grupo` under 8999,
    /// making the group phase first when missing. With `buscarExistente`
    /// the first finding phase of that group with the key (ignoring case) is
    /// returned, else a new one (`criada` set). Null without data store,
    /// phase 8999 or slice-view set.
    CFases* buscarOuCriarFase(const QString& chave, const QString& grupo, const QString& nomeGrupo,
                              bool buscarExistente, bool* criada = nullptr);
    /// Ties a finished drawing (may be null) to the phase of the pending
    /// description context (event 9) or dictation context (event 6).
    void abrirFaseContexto(CDesenho* desenho);
    // --- the description tool (FerramentaDescricao.cpp) ----------------------
    /// The slice-view tool a catalogue tool name selects (the name trimmed
    /// and lower-cased): -1 (no tool change) for "", "nenhum", "selecionar",
    /// "none" and any unknown name; 15 for a name beginning with
    /// "referencia" or "referência" (a reference arrow) and for "texto";
    /// 5 for a name beginning with "seta"; 1 "medida"; 8 "linha"; 14
    /// "quadro" and "retangulo"; 4 "bezier", "curvas" and "pincel".
    static int codigoFerramenta(const QString& ferramenta);
    /// Arms the drawing tool of a catalogue finding, optionally for a
    /// region of the odontogram (either may be null): its default tool
    /// row's line width and font size, its colour (the first entry of
    /// `listaCores` when that is not 0), its reference as text (with a
    /// region, the reference, a space and the region's abbreviation) and as
    /// tag, its shadow; no description context stays pending. Without a
    /// description nothing but the dictation context is cleared.
    void setFerramentaDescricao(const CDescricao* descricao, const CRegiao* regiao);
    /// The caption the slice views give to the drawings made next: `texto`,
    /// then a blank and the region's abbreviation when a region is given; an
    /// empty text clears it. Nothing without a slice-view set.
    void setTextoPaciente(const QString& texto, const CRegiao* regiao = nullptr);
    /// The general arming. The description context becomes the trimmed
    /// key, group and group name (pending when the key is not empty; the
    /// cursor tip shows them, an empty key hides it) and the dictation
    /// context is cleared. With a slice-view set and its drawing editor:
    /// new text drawings take `texto`; the editor's current colour, text
    /// style and arrow-label style take `cor` (ARGB; 0 keeps the editor's
    /// current colour), `espessura` (1 when 0 or less), `tamanhoFonte` (11
    /// when 0 or less), `negrito`, `sombra`, no italics and "Arial"; the
    /// measurement tool takes the first measurement profile; a known tool
    /// is selected on every slice view (pending drawing kind 9 for a
    /// reference arrow, else 0); new drawings are tagged `tag`.
    void armarFerramentaDescricao(const QString& ferramenta, const QString& texto, const QString& tag, int cor,
                                  int espessura, int tamanhoFonte, bool negrito, bool sombra, const QString& chave,
                                  const QString& grupo, const QString& nomeGrupo);
    /// Merges the installation's reference phases (the protocol phases of
    /// the data folder) into the plan: see sincronizarFasesCom.
    void sincronizarFases();
    /// For each plan phase with a reference phase of the same id, the
    /// reference's name, help, file, icon, highlight flag, element, tool,
    /// kinds and colour are copied (annotation, order, parent, show flag,
    /// finding and view state stay); reference phases the plan lacks are
    /// appended (the plan takes them over).
    void sincronizarFasesCom(const QList<CFases*>& referencia);

    // --- view state (EstadoVistas.cpp) ----------------------------------------
    /// Fills `estado` from the views (cameras, slice positions, window,
    /// crop box, layout, display profile, oblique planes). Null does nothing.
    void capturarEstado(CPosicao* estado);
    /// Applies `estado` to the views. What does not hold (a camera with a
    /// zero or non-finite view-up or scale, non-finite slice positions,
    /// oblique plane points that are not finite or define no plane, an
    /// inverted or non-finite crop box, a layout code that is no layout, a
    /// 3D filter name that is not one safe file name) is skipped; the rest
    /// is applied.
    void restaurarEstado(const CPosicao* estado);

    // --- scene elements (ElementosEstudo.cpp) -----------------------------------
    // Operations on element i of `elementos`; changes mark `alterado` only
    // when the stored value really changed, then render the 3D and the slice
    // views.
    QColor corElemento(int i) const;
    double opacidadeElemento(int i) const;
    double espessuraElemento(int i) const;
    double escalaElemento(int i) const;
    void setCorElemento(int i, const QColor& cor);
    void setOpacidadeElemento(int i, double opacidade);
    /// Opacity of the element's props and derived display objects; never
    /// marks the project changed.
    void aplicarOpacidade(CAtor* a, double opacidade);
    void setEspessuraElemento(int i, double raio);
    void setEscalaElemento(int i, double fator);
    /// Only the image prop's uniform scale; no render, no change mark.
    void setEscalaImagem(int i, double fator);
    /// -2 brings the element's axial view to it, -1 follows its view's
    /// slice, else the slice position p.
    void setPosicaoElemento(int i, double p);
    /// Turns by `angulo` degrees about axis 0 X, 1 Y, 2 Z through the slice
    /// crossing point; implants are never turned here.
    void girarElemento(int i, double angulo, int eixo);
    /// Selects a placed object (kind 16); anything else clears the selection.
    void selecionarObjeto(int i, bool centrar);
    /// Attaches the 3D widget to a visible implant; else clears the selection.
    void ativarWidgetElemento(int i, bool moverCortes);
    void selecionarElemento(int i);
    void mostrarElemento(int i);
    void ocultarElemento(int i);
    /// 1 now hidden, 0 now shown, -1 for an index outside the list; a
    /// toggle marks the study changed (the state is saved with the plan).
    int alternarVisibilidadeElemento(int i);
    /// The show flag of phase `fase` and its descendants becomes `mostrar`;
    /// every element of a listed phase follows its phase's flag.
    void aplicarVisibilidadeFases(int fase, int mostrar, bool renderizar);
    /// Takes the placed objects (kind 16) out of the renderers; the records
    /// stay in the list.
    void limparObjetos();
    /// Renders the 3D view and every slice view.
    void renderizarVistas();
    /// The display profile's `mostrarTodosPontos` (every marked point, or
    /// only the current one), then a render; nothing without a profile.
    void setMostrarTodosPontos(bool mostrar);
    /// A finished curve drawing (world points, at least two) becomes an
    /// element made from the pending element: a polyline, a tube for the
    /// canal kinds 4 and 13, shown in the 3D view and the three main slice
    /// views and announced to the window. Null for fewer than two points.
    CAtor* concluirCurvaPendente(const QList<Ponto3d>& pontos);

    // --- stored curve elements and template files (TemplatesEstudo.cpp) -------
    /// Records of the panoramic pane read from the phases, waiting for the
    /// panoramic (not owned: the phases keep them).
    QList<CAtor*> elementosPan;
    /// A stored element record (of a phase) rebuilt in the views: kinds 4,
    /// 13 and 14 as a tube in the 3D view, any other as a curve of the
    /// current slice view named like the record; the new element takes the
    /// record's kind, its angulation flag, its points (non-finite points are
    /// left out), its colour, opacity, thickness, caption size, status and
    /// measured flag. Null without element list.
    CAtor* reconstruirElemento(const CAtor& registro);
    /// The main view of the slice-view set: the last clicked view, else
    /// the axial; null without a slice-view set.
    CCorte2d* vistaPrincipal() const;
    /// Template `nome` of the data folder's "templates/" (".tpt" added when
    /// the name lacks it; only a safe file name) as a curve element of the
    /// current phase on the main view (adicionarCurvaTemplate, marca 1),
    /// named `nome` (pane 3 while there is no main view); null when it holds
    /// no finite point.
    CAtor* inserirTemplate(const QString& nome);
    /// A curve element (kind 0) of the current phase holding a copy of
    /// `curva`, on pane `lado` (the main view when no view has that id) and
    /// in "Axial 3" (203) when that view exists; line width 2 in the phase's
    /// colour, or the colour of the phase's first element when it has one;
    /// hidden when the phase is. Without that view or the main view the
    /// element is kept in no renderer. Null without element list.
    CAtor* adicionarCurvaTemplate(const Template& curva, const QString& nome, int lado, int marca);
    /// A phase's curve element shown as a tube in the 3D view: a copy on the
    /// main view in the current phase that shares its curve, its second
    /// actor in the 3D view through a tube of the element's thickness (50
    /// sides); hidden when the current phase is. Null for an element without
    /// a curve or without a main view.
    CAtor* adicionarCurvaFase(const CAtor* elemento);
    /// Writes the curve of element `elemento` (below 1 counts as 0) as
    /// template `nome` of the data folder: point i gets landmark id
    /// idsPontos[i] (0 when the list is shorter) and its offset from that
    /// landmark (absolute coordinates for id 0 or a landmark not found).
    /// False without that curve or when the file was not written.
    bool salvarCurvaComoTemplate(int elemento, const QString& nome, const QList<int>& idsPontos);
    /// The same template of element `elemento` (negative counts as 0), one
    /// item per leg (control point) with landmark id idsPontos[i], written
    /// to the file `caminho` as it is (the data folder's "templates/" made
    /// when missing). False without that element's legs, for an empty path
    /// or when the file was not written (an older file is then left whole).
    bool gravarTemplate(int elemento, const QString& caminho, const QList<int>& idsPontos);
    /// The panoramic curve's landmark list (pontos->lista2) from template
    /// "pan.tpt", made with landmarks 1, 68, 35, 24, 25, 39, 70 and 2 when
    /// it holds none: each landmark found and marked (x + y not 0), in
    /// order. False, with the list empty, when "pan.tpt" can be neither
    /// read nor written.
    bool carregarPontosPan();

    // --- scene elements under the mouse of the slice views (ElementosNaVista.cpp)
    // A box element (kind 10) shows on the coronal, sagittal and axial views
    // through one prop each (view-prop triple 3) and one line prop each
    // (triple 6: the segment from its data's first to its last point).
    /// The prop of box element `a` on main view `lado` (1 to 3), or null.
    static vtkProp3D* atorCaixaNaVista(const CAtor* a, int lado);
    /// The line prop of box element `a` on main view `lado`, or null.
    static vtkProp3D* linhaCaixaNaVista(const CAtor* a, int lado);
    /// The world ends of that line; false without a line of two points.
    static bool pontasLinhaCaixa(const CAtor* a, int lado, double p0[3], double p1[3]);
    /// Where a view prop stands: its position, or the centre of its bounds
    /// when it has none (the origin).
    static void posicaoProp(vtkProp3D* prop, double saida[3]);
    /// The first visible box element whose prop on `vista` projects within
    /// 14 pixels of p's display point on both display axes, or -1.
    int elementoNaPosicao(const double p[3], CCorte2d* vista);
    /// The prop of an element of pane `lado` (not a curve) standing within
    /// 4 mm of p on the pane's two in-plane axes, or null.
    vtkProp3D* atorNaPosicao(const double p[3], int lado);
    /// Box element i moves in pane `lado` so that its prop there stands at
    /// p, keeping its coordinate along the pane's normal; every prop of the
    /// element, its transform, matrix and position follow. Marks the study
    /// changed and renders the 3D view.
    void moverElemento(int i, int lado, const double p[3]);
    /// Moves box element i (kind 10) by the world displacement d: its
    /// transform, its matrix's origin; ignored below 1e-6 on every axis.
    void moverElementoCaixa(int i, const double d[3]);
    /// Turns box element i about its own axis `eixo` (0 x, 1 y, 2 z) through
    /// its origin by `graus`; ignored below 0.001 degrees.
    void girarElementoCaixa(int i, int eixo, double graus);
    /// Box element i turns by `graus` about the normal of `vista`'s slice
    /// plane through its centre; below 0.001 degrees nothing happens.
    void girarElementoNaVista(int i, CCorte2d* vista, double graus);

    // --- analysis reports on the views (AnaliseNaVista.cpp) ------------------
    // Angles in degrees taken with 180 / 3.14; positions in world mm.
    /// Applies an analysis: the window is told (kind 2, the report's id),
    /// then by `tipoImagem`: 0 shows or hides the elements of its element
    /// rows, clears, positions and shows it; 1 to 3 and 103 make it current,
    /// clear, position and show it, clip the three main slice views to the
    /// box of `superiorEsquerdo` and `inferiorDireito` (or unclip them) and
    /// select the landmarks 1 and `profInicial`; 4 and 7 put the segment of
    /// `superiorEsquerdo` and `inferiorDireito`, extended by its own length
    /// at both ends, as the panoramic-curve points; any other kind nothing
    /// more. With `renderizar` kinds 0 to 3 and 103 render the views.
    void aplicarRelatorio(CRelatorios* relatorio, bool renderizar);
    /// The 3D camera looks along the analysis's direction (from the planes
    /// of factors `plano` (H) and `planoV` (V), by the letter `lado`), is
    /// rolled so that H lies flat, the 3D view's orientation angles are set
    /// and the crop box frames the report's landmarks, crop on. Without
    /// both planes nothing changes.
    void posicionarVistaRelatorio(CRelatorios* relatorio);
    /// The analysis becomes current, the missing-landmark text is emptied,
    /// its 3D filter loaded (copied once into the scanner's filter folder),
    /// its element rows applied and its factors drawn as lines and planes.
    /// The record stays its caller's (see adotarRelatorio).
    void mostrarRelatorio(CRelatorios* relatorio);
    /// The study takes `relatorio` over (freeing the one it owned) and makes
    /// it current without drawing anything; returns it. Null: nothing.
    CRelatorios* adotarRelatorio(CRelatorios* relatorio);
    /// A line actor from `a` to `b` in the 3D view (width `espessura`, 4
    /// for 0; `estilo` 1 and 2 stippled; colour `cor`), in desenhosAnalise3d.
    void desenharLinhaFator(const Ponto3d& a, const Ponto3d& b, const CPontoCalculado* fator);
    /// A square plane through p1, p2, p3 clipped to the scene's bounds:
    /// `em3d` and not `contorno` the filled plane of the 3D view, `em3d` and
    /// `contorno` its outline, neither on the main slice views
    /// (desenhosAnaliseCortes); `contorno` without `em3d` adds nothing.
    void desenharPlanoFator(const Ponto3d& p1, const Ponto3d& p2, const Ponto3d& p3, const CPontoCalculado* fator,
                            bool em3d, bool contorno);
    /// The analysis drawings leave the 3D view (desenhosAnalise3d emptied)
    /// and, when planosNosCortes is set, the slice views
    /// (desenhosAnaliseCortes emptied); unset, the slice drawings stay.
    void limparDesenhosAnalise();
    /// Loads the analysis filter `filtro` ("<filtro>.flt", or "<name>.f3d"
    /// for a ".f3d" filter) from the data folder's "filtros/<scanner model>/",
    /// copying it (and its ".bmp" preview) there from "filtros/" the first
    /// time. A scanner model or filter name that is not one safe path
    /// component is refused and logged: nothing is copied or loaded. Returns
    /// the path loaded, empty when refused.
    QString carregarFiltroRelatorio(const QString& filtro);
    /// Image kind 9: the pane-9 view looks square at the plane through the
    /// current analysis's `profInicial` Q, `profFinal` and Q moved 10 mm
    /// along x ("A"), y ("L") or z ("R"), from 300 mm before it, with a
    /// multi-touch camera style. Missing landmarks, or three on one line,
    /// leave the view as it was (rendered).
    void mostrarRelatorioPane9();

    // --- commands of the slice views' keys (ComandosCortes.cpp) ---------------
    /// The main view's parallel scale on the three main views, rendered.
    void sincronizarZoomCortes();
    /// The marked point of landmark id `idPonto` (found by the axial
    /// overlay) becomes current: the three main slice planes go through it,
    /// the extra axial view 103 takes its z, the slice views render. Returns
    /// its index in the marked points; when it already is the current one,
    /// or is not marked (negative), nothing else happens. Without the slice
    /// views: -1.
    int selecionarPonto(int idPonto);
    /// True when `idPonto` is one of `pontosNecessarios`.
    bool pontoNecessario(int idPonto) const;
    /// `pontosNecessarios` becomes every id above 0 of `idsPontosFases`,
    /// then of `idsPontosAnalises`, each once.
    void atualizarPontosNecessarios();
    /// The selected curve element duplicated under its own name with no
    /// offset (duplicarCurva), and the slice views render; nothing when the
    /// selected element is not a curve with a point.
    void duplicarCurvaSelecionada();

    // --- element commands of the elements panel (ElementosPainelEstudo.cpp) ----
    /// Lays element i's slice prop flat in its view's plane: panes 1 and 101
    /// (270, 0, 0) on the coronal slice, pane 2 (-90, -90, 0) on the
    /// sagittal slice, panes 3 and 103 (0, 0, 0); renders the slice views
    /// and marks the study changed. Other panes, or no prop: nothing.
    void planificarElemento(int i);
    /// Takes the study's own volume out of the 3D renderer and every element
    /// wrapping it out of the element list (into `removidos`, pane 9); the
    /// number of elements taken out.
    int removerVolumeProprio();
    /// Closes element i's curve, rebuilds it and renders the slice views;
    /// marks the study changed when it was open.
    void fecharCurva(int i);
    /// A new curve in the current phase with the selected element's points
    /// and closed flag, named `nome` (the element's own name when empty).
    /// The mirror line g is (trunc(first x) + trunc(largest x)) / 2 in
    /// integer division (10.7 to 30.2 gives 20); with `espelharDuplicacao`
    /// each x becomes 2g - x. A `valor` not 0 then moves points whose x lies
    /// left of g - 10 by -valor in x, right of g + 10 by +valor in x, the
    /// others by +valor in y. Nothing renders; the study is marked changed.
    /// Null when the selected element has no points.
    CAtor* duplicarCurva(const QString& nome, double valor);
    /// The curves of phase `fase` and of every phase below it take the
    /// in-plane offset (dx, dy) and the turn `angulo` (degrees) and are
    /// rebuilt, each phase once however the plan links them; then, with a
    /// study shown, the outlines, the 3D windows (volume or mesh studies)
    /// and the slice views render. Without curves it only renders.
    void moverOclusograma(int fase, double dx, double dy, double angulo);

    // --- study-level hand-overs to the window (ModosEstudo.cpp) ----------------
    /// The AI dental segmentation asked by the guided implant-guide flow's
    /// automatic mode (volume/SegmentacaoDentesEstudo.h): with a dental
    /// model installed it runs on this study unless the study already holds
    /// its surfaces, and answers whether it holds at least one label
    /// surface now. Without a model (or none installed) it shows the
    /// warning "Segmentacao dental nao esta disponivel nesta compilacao." /
    /// "Dental segmentation is not available in this build." and refuses.
    bool segmentarDentes();
    /// The camera video of the 3D view: the study's recorder takes the file
    /// name, the 3D view's render window, the rate (frames per second), the
    /// quality (0..100), the axis flag and the frame count, in that order,
    /// and records (quzVideo::gravar); its result. False, with the
    /// recorder's line on the standard error output, when the file name is
    /// empty or not a lower-case ".mp4", ".avi" or ".png" name, there is no
    /// 3D render window, or the video could not be written.
    bool gravarVideo(const char* arquivo, int taxa, int qualidade, int eixoVertical, int quadros);
    /// Appends a 3D filter file (8-bit name) that the recorder loads into
    /// the study while recording; null does nothing.
    void adicionarFiltroVideo(const char* arquivoFiltro);
    /// Appends an analysis that the recorder applies (aplicarRelatorio)
    /// while recording; not owned: it must live until the list is cleared.
    void adicionarRelatorioVideo(CRelatorios* relatorio);
    /// Empty the recorder's filter and analysis lists; nothing else clears
    /// them.
    void limparFiltrosVideo();
    void limparRelatoriosVideo();
    /// The interaction mode of every view: 0 the actor-moving style on the
    /// 3D view and every slice view; -1 a plain multi-touch camera style on
    /// every slice view; any other value the 3D camera style and each slice
    /// view's own style back.
    void setModoInteracao(int modo);
    /// The requested render mode of the study's volume mappers (and the
    /// second volume's): 0 ray cast, 1 the default, 3 and 4 passed through;
    /// 2 and other values change nothing; then the 3D view renders. On a
    /// software renderer the default is the CPU ray cast the 3D view chose
    /// (the mapper's own default there is the GPU ray caster, about a second
    /// a frame).
    void setModoRenderizacao(int modo);
    /// The lighting and opacity distance of the study's own volume property
    /// (component 0): ambient, diffuse and specular coefficients, specular
    /// power and scalar-opacity unit distance. Nothing renders; without a
    /// volume nothing changes. A unit distance of 0 or less is refused (VTK
    /// would divide by it).
    void setAmbiente(double valor);
    void setDifuso(double valor);
    void setEspecular(double valor);
    void setPotenciaEspecular(double valor);
    void setDistanciaEscalar(double valor);
    /// The pending description context (key, group, name); false when none
    /// is pending. Reading it leaves it pending.
    bool lerContextoDescricao(QString& chave, QString& grupo, QString& nome) const;
    /// A drawing of the slice views' drawing editor carries `tag` (trimmed,
    /// ignoring case); false for an empty text.
    bool existeDesenhoComTag(const QString& tag) const;
    /// The dictated finding waiting for the window (the dictation sets it
    /// when its finding phase is made): description, region and tooth
    /// references, the dictated excerpt and the phase number.
    bool achadoFaladoPendente = false;
    QString achadoFaladoDescricao, achadoFaladoRegiao, achadoFaladoDente, achadoFaladoTrecho;
    int achadoFaladoFase = 0;
    /// Takes the pending dictated finding (the flag is cleared); false when
    /// none is pending.
    bool tomarAchadoFaladoPendente(QString& descricao, QString& regiao, QString& dente, QString& trecho, int& fase);
    /// The finding drawn in the views, waiting for the findings view:
    /// description reference, region reference and region label. Reading it
    /// leaves the flag set.
    bool achadoDesenhadoFlag = false;
    QString achadoDesenhadoDescricao, achadoDesenhadoRegiao, achadoDesenhadoRotulo;
    bool achadoDesenhadoPendente(QString& descricao, QString& regiao, QString& rotulo) const;
    /// A drawing of the slice views, or of the panoramic when it keeps
    /// drawings of its own, still carries the finding reference `achado`.
    bool temDesenhoComAchado(const QString& achado) const;

    /// The used filters as a JSON array, one object per filter in list
    /// order (Filtro::paraJson).
    QJsonArray filtrosParaJson() const { return ::filtrosParaJson(filtrosUsados); }

    /// Flips the raw volume along `eixo1` (0 x, 1 y, 2 z) and then, when
    /// `eixo2` is not 0, along `eixo2`; the second handle of the raw voxels
    /// (imagem2) shares the result and the raw stage is brought up to date.
    void espelharVolume(int eixo1, int eixo2);

    /// Writes the study's voxels as read (imagem2, else imagemBruta) into
    /// "<pasta>/anonimo" (made when missing) as the series "Paciente QUZ
    /// <i>.dcm", i the slice, in the patient's frame (eixosPaciente) with
    /// the study's DICOM summary after the basic de-identification profile
    /// (salvarSerieDicomAnonima): the same whether the study was opened
    /// from its DICOM files or from its case. 1 when the series was
    /// written; the "No dicom found!" warning and 0 for a study without
    /// voxels; a warning with the reason and 0 when the series could not be
    /// written.
    int exportarDicomAnonimo(const QString& pasta);

    // --- cephalometric calculation ----------------------------------------
    // Landmark and factor definitions come from the data store's point model
    // of the data folder (CBuildPST::pontos) and factor model
    // (CBuildPST::fatores); the marked points from the first list of
    // `pontos`, found by their id. Nothing is cached: every request
    // recomputes from the current marked points. Problems are reported
    // through the listener's log (type 0), or the program log without one;
    // a calculation that refers back to itself, directly or through other
    // points or factors, stops there with the failure result.

    /// See IConsultaEstudo. A calculated point (kind above 0) is computed
    /// (calcularPonto) and its definition's colour becomes blue.
    std::optional<RegistroPonto> buscarPonto(std::int32_t id) override;
    /// The position of a calculated point by its tipoCalculo: 0 (P1.x, P2.y,
    /// P3.z), 1 mid-point (of P1 and P2, and of P3 and P4 where given), 2
    /// meeting point of lines P1-P2 and P3-P4, 5 P3 projected onto segment
    /// P1-P2, 11 P1 projected onto the plane P2 P3 P4, 12 line P2-P1 meeting
    /// the plane of factor pontoF3, 13 P1 projected onto the plane of factor
    /// pontoF3; then moved by aux1..aux3 and the occlusion markers. Another
    /// kind or a missing input gives the origin plus the offsets; a point
    /// that refers to itself gives the origin without offsets.
    Ponto3d calcularPonto(const Ponto* definicao);
    /// The plane of a plane factor (kinds 19, 26, 27, 28, 40 to 44); nothing
    /// for another kind or when a required input is missing; three zero
    /// points for a null factor.
    std::optional<CPlano3Pontos> calcularPlano(const CPontoCalculado* fator);
    /// See IConsultaEstudo. Distances (4, 5, 20), angles (7, 8, 31 to 36,
    /// 39) and factors composed of other factors (9 to 12).
    double calcularFatores(const CPontoCalculado* definicao) override;
    /// The plane of the factor of id `idFator` (calcularPlano); nothing for
    /// an unknown id or a plane whose points are missing.
    std::optional<CPlano3Pontos> planoDoFator(std::int32_t idFator);

    // --- what the records read of the study (IConsultaEstudo) -------------
    QString pastaEstudoConsulta() const override { return pastaEstudo; }
    QString pastaCasoConsulta() const override { return pastaCaso; }
    RegistroCaso* casoConsulta() override { return caso; }
    CBuildPST* dadosConsulta() override { return dados; }
    ListaFiltros& filtrosUsadosConsulta() override { return filtrosUsados; }
    /// The drawing editor's list; null without a slice-view set or editor.
    const QList<CDesenho*>* desenhosConsulta() const override;

private:
    int m_rendersSegurados = 0;
    int m_rendersSuspensos = 0;
    bool m_render3dDevido = false;
    bool m_cortesDevidos = false;
    /// The template of element `elemento` (below 1 counts as 0): its closed
    /// flag and one item per point, offset from landmark idsPontos[i] (none
    /// for 0, a shorter list or a landmark not found). Empty without the
    /// element's curve.
    std::optional<Template> modeloDaCurva(int elemento, const QList<int>& idsPontos);
    const Ponto* definicaoPonto(std::int32_t id) const;
    const CPontoCalculado* definicaoFator(std::int32_t id) const;
    std::optional<Ponto3d> posicao(std::int32_t id);
    /// calcularFatores before its check that the value is finite.
    double valorFator(const CPontoCalculado* definicao);
    double valorAngulo(const CPontoCalculado& f);
    double valorDistanciaPlano(const CPontoCalculado& f);
    /// The log line of the calculation (listener or program log).
    void registrar(const QString& mensagem) const;

    /// `lida`'s voxels as imagemBruta and imagem2 (shared, not copied).
    void guardarVolume(vtkImageData* lida);
    /// Empties what a failed open may have left and unpublishes the study.
    bool falharAbertura(const QString& motivo);
    void pararCarregador();

    std::unique_ptr<CBuildPST> m_dadosProprios;
    // What the controller made itself; public pointers above point at them
    // unless somebody replaced them.
    std::unique_ptr<CVolume3d> m_volume3d;
    std::unique_ptr<CCortesMPR> m_cortes;
    std::unique_ptr<CListaElementos> m_elementos;
    std::unique_ptr<RegistroCaso> m_caso;
    std::unique_ptr<ListasPontos> m_pontos;
    std::unique_ptr<CRelatorios> m_relatorio;
    std::unique_ptr<ConfigImagem2d> m_configImagem2d;
    std::unique_ptr<PerfilDisplay> m_perfilDisplay;
    std::unique_ptr<GeometriaAnalise> m_geometriaAnalise;
    std::unique_ptr<QString> m_nomePacienteDicom;
    std::unique_ptr<QList<int>> m_listasIds[3];
    /// Keeps the analysis drawings alive while desenhosAnalise3d and
    /// desenhosAnaliseCortes name them.
    QList<vtkSmartPointerBase> m_propsAnalise;
    std::unique_ptr<MedidaProp> m_medidaProp;
    std::unique_ptr<CAtor> m_atorCanal;
    std::unique_ptr<CAtor> m_atorPendente;
    std::unique_ptr<class RotinasEstudo> m_rotinas;
    std::unique_ptr<EdicaoHistograma> m_edicaoHistograma;
    std::unique_ptr<quzVideo> m_video;
    /// copiarImplante and criarImplante for the guide flow, with its two
    /// warnings; the copy is removed when the mesh cannot be read.
    CAtor* colocarImplanteCopiado(const QString& arquivoStl, int fase, const double* matriz, int cor, double opacidade);
    /// A new implant becomes the selected element with the widget (hidden:
    /// selected all the same), marked changed, rendered.
    void selecionarImplanteNovo(CAtor* a);
    /// moverOclusograma's walk: phase `fase` and the phases below it, each
    /// visited once.
    void moverCurvasFase(int fase, double dx, double dy, double angulo, QSet<int>& visitadas);
    // Declared last of the owned parts, so it goes first: it holds the
    // study's image and its views' renderers.
    std::unique_ptr<PanControle> m_panControle;
    // Destroyed before anything else (see contexto()).
    std::unique_ptr<QObject> m_contexto;

    // The builder of the multi-scale levels; stopped first when the study goes.
    std::unique_ptr<ConstrutorNiveis> m_niveis;
    // The background loader of the multi-volume slots.
    std::thread m_carregador;
    std::atomic<bool> m_carregando{false};
    std::atomic<bool> m_pararCarregador{false};
    mutable std::mutex m_mutexCarregados;
    /// Images read by the loader, waiting for instalarVolumesMulti.
    QList<QPair<int, vtkSmartPointer<vtkImageData>>> m_carregados;
    /// Calls posted to the UI thread check this token: a study freed before
    /// they run is left alone.
    std::shared_ptr<int> m_vivo = std::make_shared<int>(0);
    /// The mapper's "gradients ready" observer.
    unsigned long m_observadorGradientes = 0;
    /// The mapper's preparation moved on (gradients taken, the full-quality
    /// frame cast): the 3D windows render; once nothing is left to prepare,
    /// what the preparation used for the time being goes back to the system.
    void aoAvancarPreparo3d();
    /// Points and factors being calculated, to stop at a cycle.
    QList<std::int32_t> m_pontosEmCalculo;
    QList<std::int32_t> m_fatoresEmCalculo;
};

/// A saved camera can be restored: the vector is not (0, 0, 0), its
/// components are finite, and the scale is finite and above 0.
bool cameraValida(const Ponto3d& vetor, double escala);

/// The safe part of an implant file's name in the study: every space
/// becomes "_", then every character other than A-Z, a-z, 0-9, "_", "-"
/// and "." is dropped ("My Implant (4.1).stl" gives "My_Implant_4.1.stl").
QString nomeArquivoSeguroImplante(const QString& nome);

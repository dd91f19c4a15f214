#pragma once
// What the routine actions ask of the open study: the density report, the
// registration of a second volume, the mesh and volume exports, the median
// levels, the threshold image, the air-space volume, the endoscopic view and
// the camera presets, and the few facts of the element list the actions
// read. The study implements it; the study's opener installs it
// (definirEstudoRotinas) and takes it back (null) when the study closes.
// Without one installed, the actions that need it do nothing and log that
// the study is missing.
//
// Element indices are positions in the study's element list, 0 first.
// Coordinates are not exchanged: every operation works at the study's own
// current position (slice crossing point, curve, selected element).

#include <QSize>
#include <QString>

#include <functional>

struct CAtor;
class QObject;

class IEstudoRotinas {
public:
    virtual ~IEstudoRotinas();

    /// The density report of a cube of `tamanho` voxels around the slice
    /// crossing point.
    virtual QString medirDensidade(int tamanho) = 0;
    /// Sets the tool of the slice-view set (4: the free-hand curve).
    virtual void definirFerramentaCortes(int ferramenta) = 0;
    /// Hides the first volume's image in the slice views (opacity 0) and,
    /// when the element added last is a volume element, blends both volumes.
    virtual void prepararPosicionamento() = 0;
    /// Refines the second volume's registration onto the study by rigid
    /// iterative closest point.
    virtual void refinarRegistro() = 0;
    /// Resamples the second volume through its registration and writes it
    /// as "VolumeStitch.dquz" in the case folder.
    virtual void salvarVolumeStitch() = 0;

    virtual int numeroElementos() const = 0;
    virtual int tipoElemento(int indice) const = 0;
    virtual void definirTipoElemento(int indice, int tipo) = 0;
    /// The element's file path (empty when it has none).
    virtual QString arquivoElemento(int indice) const = 0;
    virtual bool elementoTemAtor(int indice) const = 0;
    /// The mesh export choices of one element.
    struct ExportacaoMalha {
        QString formato;  ///< "stl", "ply", "obj" or "Manter" (the element's own)
        bool girarX = false, girarY = false, girarZ = false;
        int articulador = 0;      ///< 0 none, 1 BioArt, 2 Type A
        bool posicionado = true;  ///< named "_posicionado" without articulator
    };
    /// Writes the element as a mesh as it stands in the scene, turned and
    /// moved as asked. False (the reason logged) when nothing was written.
    virtual bool exportarMalha(int indice, const ExportacaoMalha& opcoes) = 0;

    /// The case record number (seqAtend).
    virtual unsigned numeroCaso() const = 0;
    /// The case folder.
    virtual QString pastaCaso() const = 0;
    /// Builds and shows the median-filtered level of the volume and writes it
    /// to `caminho` uncompressed; the build may run beside the work: `feito`
    /// (when given) hears on the UI thread whether the file was written.
    virtual void gravarNivelMediana(int nivel, const QString& caminho,
                                    std::function<void(bool gravado)> feito = {}) = 0;
    /// Writes the volume as loaded to `caminho` at compression `nivel`.
    virtual void gravarVolumeCarregado(const QString& caminho, int nivel) = 0;
    /// Shows (true) or hides (false, progress at 100) the progress dialog.
    virtual void mostrarProgresso(bool mostrar) = 0;

    /// Threshold image: mode 2 range, 5 above, 6 below.
    virtual void limiarImagem(int modo, int inferior, int superior, bool imagemOriginal) = 0;
    /// Marks the air space along the study's curve with `nivel`.
    virtual void calcularViasAereas(int modo, int nivel) = 0;
    /// Starts the endoscopic 3D view.
    virtual void ajustarZoom3d() = 0;
    /// Turns the 3D camera to the standard view `vista` ('A' anterior ...).
    virtual void posicionarCamera3d(char vista) = 0;
    /// Writes the skull surface of the current image at iso value 400 as
    /// "Cranio.<formato>" ("ply" or "obj") in the case folder, in the
    /// patient's frame; the file written into `arquivo` (may be null).
    /// False (the reason logged) when nothing was written.
    virtual bool gravarSuperficieCranio(const QString& formato, QString* arquivo = nullptr) = 0;

    /// The selected element, or -1.
    virtual int elementoSelecionado() const = 0;
    /// True when the element is a volume element (a second volume).
    virtual bool elementoEhVolume(int indice) const = 0;
    /// The element's scene actor (not owned), or null.
    virtual CAtor* atorElemento(int indice) const = 0;

    // The slice-view set's moves of an element.
    /// The rotation step, in hundredths of a degree.
    virtual void definirPassoGraus(int centesimos) = 0;
    /// The translation step, in hundredths of a millimetre.
    virtual void definirPassoMM(int centesimos) = 0;
    /// Moves or turns `ator` by one step in the plane of view `tipo` (1
    /// coronal, 2 sagittal, 3 axial): `acao` is "btnGirarE", "btnGirarD",
    /// "btnSobe", "btnDesce", "btnEsquerda" or "btnDireita". Renders the 3D
    /// view and the slice views.
    virtual void moverElemento(CAtor* ator, const QString& acao, int tipo) = 0;
    /// The render-window width of the sagittal view and height of the axial
    /// view, in pixels.
    virtual QSize tamanhoVistas() const = 0;
    /// An object destroyed as soon as the study starts to go (null: none):
    /// the windows that work on the study's elements go with it.
    virtual QObject* contexto() const = 0;
};

/// Installs the open study's implementation (not owned; null: no study);
/// returns the one it replaces.
IEstudoRotinas* definirEstudoRotinas(IEstudoRotinas* estudo);
IEstudoRotinas* estudoRotinas();

#pragma once
// The special-geometry dialog ("Geometria Espacial" / "Spatial Geometry"):
// the user builds a surface out of the open study's volume by two
// thresholds, watches it live as a preview element in the 3D and slice
// views, colours it, makes it transparent, lays a texture over it, keeps the
// settings as named presets, and commits it as a named mesh element written
// into the study folder.
//
// Two kinds: Lesion (type 0, the iso-surfaces at both thresholds, the
// study's gerarSuperficieElemento) and Pulp (type 1, the region grown from
// the slices' crossing point within [seed - initial, seed + final], the
// study's gerarGeometriaPorRegiao). For Lesion the thresholds are the
// slider values divided by 10; for Pulp the slider values themselves.
//
// The preview is an ordinary scene element of the open study (kind 17,
// named "geometria", made by CVolumeCTR::importarMalha), whose index the
// dialog keeps; a commit makes it kind 0 and the next change starts a new
// one. Rebuilds are debounced: every parameter change restarts a 200 ms
// single-shot timer and its timeout rebuilds once. Colour and transparency
// act on the existing actor without a rebuild.
//
// After every rebuild the preview actor's back-face culling is switched off
// (a surface cut open by the crop box shows its inside, which culling would
// hide), and a texture made here has its interpolation switched on (a small
// picture stretched over the surface reads smooth, not in blocks).
//
// Opened from the vectors panel, which keeps one instance with itself as
// parent and calls abrir() each time; closing only hides it. It reaches the
// window through the process-wide listener (menuController "btnCortar" and
// "tabFiltros3d", objetoSelecionado) and the registered main window (its
// elements panel "widElementos" and its 3D filters panel). Questions and
// warnings go through the question seam (app/CInteracaoUsuario.h).
//
// Files: presets in the data folder's "Ozra.dat" (BancoPresetsGeometria);
// texture pictures in the fixed texture folder "C:/quz/3d/texturas" of the
// old layout (here the base folder's "3d/texturas"), imported pictures copied
// there through a temporary file and a rename; committed meshes as ".stl" in
// the study folder, written through a temporary file (a failed write is told
// to the user).
//
// Bad input: everything does nothing without an open study (Generate asks
// the name first). Pictures come from outside and are decoded by Qt's
// checked readers (volume/FiltrosImagem.h), never by VTK's: a damaged or
// unknown file gives the "unsupported format" warning. A committed name
// whose file part is not one safe path component ("..", control
// characters) does nothing; names read from presets (filter, texture) are
// looked up inside their folders only.
//
// UI thread only.

#include "panels/BancoPresetsGeometria.h"

#include <QColor>
#include <QDialog>
#include <QString>

struct CAtor;
class CVolumeCTR;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;
class ReportColorPaletteWidget;
class vtkActor;

/// The controls of the dialog, under their object names (the form object
/// "CfrmGeometriaEspecial", 632 x 404, at most 404 high).
struct CfrmGeometriaEspecialUi {
    QVBoxLayout* verticalLayout = nullptr;
    // preset row
    QHBoxLayout* presetLayout = nullptr;
    QLabel* lblPreset = nullptr;
    QComboBox* cmbPresets = nullptr;
    QLabel* lblTipos = nullptr;
    QComboBox* cmbTipos = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnSalvarComo = nullptr;
    // slider grid: label, slider, value label
    QWidget* widget = nullptr;
    QGridLayout* formLayout = nullptr;
    QLabel* lblThresholdInicial = nullptr;
    QSlider* sldThresholdInicial = nullptr;
    QLabel* lblThresholdInicialValor = nullptr;
    QLabel* lblThresholdFinal = nullptr;
    QSlider* sldThresholdFinal = nullptr;
    QLabel* lblThresholdFinalValor = nullptr;
    QLabel* lblCompactar = nullptr;
    QSlider* sldCompactar = nullptr;
    QLabel* lblCompactarValor = nullptr;
    QLabel* lblSuavizar = nullptr;
    QSlider* sldSuavizar = nullptr;
    QLabel* lblSuavizarValor = nullptr;
    QLabel* lblFeatAngle = nullptr;
    QSlider* sldFeatAngle = nullptr;
    QLabel* lblFeatAngleValor = nullptr;
    QLabel* lblTransparencia = nullptr;
    QSlider* sldTransparencia = nullptr;
    QLabel* lblTransparenciaValor = nullptr;
    // check row
    QHBoxLayout* checksLayout = nullptr;
    QCheckBox* chkInverterX = nullptr;
    QCheckBox* chkInverterY = nullptr;
    QCheckBox* chkInverterZ = nullptr;
    QCheckBox* chkFecharBuracos = nullptr;
    // panel: selected filter, textures, colour
    QFrame* fmePaleta = nullptr;
    QHBoxLayout* paletaLayout = nullptr;
    QLabel* lblFiltroSelecionado = nullptr;
    QLabel* lblFiltroIcon = nullptr;
    QWidget* textureContainer = nullptr;
    QVBoxLayout* textureContainerLayout = nullptr;
    QLabel* lblTexturas = nullptr;
    QWidget* textureRow = nullptr;
    QHBoxLayout* textureRowLayout = nullptr;
    QScrollArea* textureScroll = nullptr;
    QWidget* textureHost = nullptr;
    QHBoxLayout* textureLayout = nullptr;
    QToolButton* btnRemoverTextura = nullptr;
    QLabel* lblCor = nullptr;
    QPushButton* btnCorFrente = nullptr;
    QWidget* paletteHost = nullptr;
    // action and generate rows
    QHBoxLayout* acoesLayout = nullptr;
    QPushButton* btnFiltro3d = nullptr;
    QPushButton* btnRecortar = nullptr;
    QHBoxLayout* gerarLayout = nullptr;
    QPushButton* btnGerar = nullptr;

    /// Builds the controls in `dialogo` with their Portuguese texts.
    void setupUi(QDialog* dialogo);
};

class CfrmGeometriaEspecial : public QDialog {
    Q_OBJECT
public:
    explicit CfrmGeometriaEspecial(QWidget* parent = nullptr);
    ~CfrmGeometriaEspecial() override;

    /// The generated form.
    CfrmGeometriaEspecialUi* ui = nullptr;

    /// Refreshes the preset list, the crop button and the filter icon,
    /// widens the dialog to 800 when narrower, and shows it normal, raised
    /// and active.
    void abrir();
    /// The preview element's index in the open study's element list, or -1
    /// (no study, no list, no preview yet, or the element at that index is
    /// no longer a special-geometry preview of this study).
    int elementoAtual() const;
    /// The parameter text the generators get, from the controls:
    /// "initial;final;compact;smooth;feature angle;close holes" (thresholds
    /// in 'g' form, divided by 10 for Lesion).
    QString parametrosGeometria() const;
    /// btnCorFrente shows `cor`; the palette marks its swatch.
    void atualizarCorBotao();
    /// Loads a preset's 3D filter (a file name of the data folder's
    /// "Filtros/", or its base name with ".flt" or ".f3d"); true for an
    /// empty name or without a study, false when no such file is found.
    bool carregarFiltroPreset(const QString& nome);
    /// Makes the first item of each "lstFiltros" list of `painel` whose path
    /// has the file name `arquivo` (any case) current and selected.
    static void selecionarFiltroNaLista(QWidget* painel, const QString& arquivo);

    // --- textures --------------------------------------------------------------
    /// The texture folder on this platform.
    static QString pastaTexturas();
    /// Rebuilds the gallery from the texture folder.
    void carregarTexturas();
    /// The remove button and the gallery's checked button follow
    /// caminhoTextura (paths compared ignoring case).
    void atualizarBotoesTextura();
    /// Lays the picture at `caminho` over the preview element; renders the
    /// 3D view when `renderizar`. False (the unsupported-format warning for
    /// a picture that cannot be read) when nothing was applied.
    bool aplicarTextura(const QString& caminho, bool renderizar);
    /// Texture coordinates for the actor's surface, projected on a plane;
    /// false without an actor, a poly-data mapper or a surface of at least
    /// three points.
    static bool gerarCoordenadasTextura(vtkActor* ator);

    // --- presets ---------------------------------------------------------------
    bool abrirBancoPresets();
    bool garantirTabelaGeometria();
    bool semearPresets();
    /// Refills cmbPresets: the none entry, then the stored names; the
    /// selection kept when its text is still there.
    void carregarListaPresets();
    /// Stores the controls under `nome` (replacing a row of that name) and
    /// selects it in the refilled list.
    bool salvarPreset(const QString& nome);
    /// Save, Delete and the filter and texture areas follow `nome`.
    void atualizarEstadoExclusaoPreset(const QString& nome);
    /// The database warning for `operacao`, with SQLite's reason.
    void mostrarErroBanco(const QString& operacao);
    /// The none entry, "<Nenhum>" / "<None>".
    static QString textoNenhumPreset();
    /// A name that stands for a stored preset (trimmed: not empty, not
    /// beginning with "<").
    static bool ehPresetNomeado(const QString& nome);

    // --- state, for whoever drives the dialog ------------------------------------
    QColor corAtual() const { return cor; }
    QString texturaAtual() const { return caminhoTextura; }
    int indicePreview() const { return indiceElemento; }
    QButtonGroup* galeria() const { return grupoTexturas; }
    QPushButton* botaoExcluirPreset() const { return btnExcluirPreset; }
    QPushButton* botaoImportarTextura() const { return m_btnImportarTextura; }
    ReportColorPaletteWidget* paletaCores() const { return paleta; }
    QTimer* timer() const { return timerAtualizacao; }
    /// Rebuilds run so far (each builds the preview's surface once).
    int reconstrucoes() const { return m_reconstrucoes; }

private slots:
    void atualizarGeometria();
    void atualizarValoresSliders();
    void solicitarAtualizacaoAutomatica();
    void gerarGeometria();
    void selecionarCorPaleta(QColor cor);
    void alternarRecorte(bool marcado);
    void salvarPresetSelecionado();
    void salvarComo();
    void importarTextura();
    void carregarPreset(QString nome);
    void excluirPreset();
    void selecionarFiltro3d();
    void atualizarFiltroSelecionadoPreview();
    void selecionarTexturaSelecionada();
    void removerTextura();
    void aplicarAparenciaPreview();

private:
    void aplicarTextos();
    void construirTexturas();
    /// The open study, or null.
    static CVolumeCTR* estudo();
    /// The preset the controls hold, named `nome`.
    PresetGeometria presetDosControles(const QString& nome) const;
    /// Whether the preview's actor `a` already shows `cor` and the
    /// transparency (and the element records that colour).
    bool aparenciaAplicada(const CAtor* a) const;
    /// The preview element's actor loses its texture; the 3D view is
    /// rendered. Nothing without a study and its list.
    void tirarTexturaPreview();

    QColor cor = QColor(255, 0, 0);
    ReportColorPaletteWidget* paleta = nullptr;
    QButtonGroup* grupoTexturas = nullptr;
    QString caminhoTextura;
    QPushButton* btnExcluirPreset = nullptr;
    int indiceElemento = -1;
    bool carregandoPreset = false;
    QTimer* timerAtualizacao = nullptr;

    QPushButton* m_btnImportarTextura = nullptr;
    BancoPresetsGeometria m_banco;
    /// The study the preview element was made in.
    CVolumeCTR* m_estudoPreview = nullptr;
    int m_reconstrucoes = 0;
};

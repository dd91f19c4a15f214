#pragma once
// The builder of one view pane of the main window: fills an empty container
// of the form with the pane's VTK render widget, its slice scroll bar, a
// tool column on the right and a bar of small controls on top, and attaches
// the pane to each study that is opened.
//
// Pane numbers (`lado`): 0 3D view, 1 coronal, 2 sagittal, 3 axial,
// 4 panoramic, 8 cross-sections, 101 "Sorriso", 103 "Axi2", 203 "Axi3".
// Until a study is attached the pane shows an empty render window (black);
// the 3D pane (pane 0 not named "outras") holds a placeholder renderer.
// A pane 0 named "outras" in a container named "widOutrasGaleria" is a
// gallery pane: no scroll bar, no bars, no drops, a border-less render
// widget.
//
// Bars: controls are children of the column ("wgToolBar", 24 px wide) and of
// the top bar ("wgBarraTopo", 21 px high), placed by absolute geometry at the
// builder's two cursors. The pin button and the file-prefix combo exist from
// start-up; the thickness, proportion, display and 3D filter controls are
// added when the first study is attached and stay, with their values and
// connections, for every later study.
//
// Attaching: ligarVolume is handed the study (the window's open study);
// the 3D pane hands its render window to the study's 3D view, every other
// pane asks the study's slice-view set for a view of its own. desligarVolume
// (before the study is freed) forgets the study and its view, so the
// builder never reaches a freed view. UI thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vtkSmartPointer.h>

#include <functional>

class CCorte2d;
class CVolumeCTR;
struct ConfigCortesCaptura;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QScrollBar;
class QSpinBox;
class QToolButton;
class QVTKOpenGLNativeWidget;
class QWidget;
class vtkGenericOpenGLRenderWindow;
class vtkRenderWindowInteractor;

/// The cross-section pane's rows-and-columns picker (shown from its matrix
/// combo); the builder only keeps the open one.
class CDimensionGridPopup;
/// The floating window of a pinned pane.
class myWidget;

/// The value of a pane combo's current entry: an entry shown in the
/// interface's language keeps its one value (what the pane compares and what
/// captures and phases store) as its data; an entry the user added is its text.
QString valorCombo(const QComboBox* c);

/// The cross-section series settings the pane's controls give (what the
/// cross-section renderer takes once it is built).
struct ParametrosCortes {
    int direcao = 0;  ///< 0 oblique, 1 axials, 2 "ATM"
    int linhas = 1, colunas = 1;
    int largura = 30, altura = 40;  ///< slice size, mm
    double espessura = 0, passo = 1;
    int paginas = 1, pularNaPrimeira = 0;
    int exibir = 0;  ///< 0 all, 1 selected
    bool reposicionar = false;
};

class CFormBuilder : public QObject {
    Q_OBJECT
public:
    CFormBuilder();
    ~CFormBuilder() override;

    /// Builds the pane in `container` (once, right after construction).
    void criarControles(int lado, const QString& nome, QWidget* container, bool ferramentas3d);
    /// Attaches the pane to `estudo` (nothing without a study or without its
    /// slice-view set). The study outlives the attachment: desligarVolume
    /// runs before it goes.
    void ligarVolume(CVolumeCTR* estudo);
    /// Forgets the attached study and its pane view (the study is about to
    /// go); the controls stay.
    void desligarVolume();
    /// The window's study, which the pane's commands act on while no study
    /// is attached to it (the window fills it; unset: none).
    void definirEstudoJanela(std::function<CVolumeCTR*()> estudo) { m_estudoJanela = std::move(estudo); }
    /// Renders the pane's render window (nothing before criarControles).
    void renderJan();
    /// The render window at its widget's size; false while it cannot draw
    /// (no widget or context yet, zero size). Nothing is rendered.
    bool ajustarJanela();
    /// The builder of the cross-section pane (set on the panoramic and axial
    /// panes).
    void setCortes(CFormBuilder* cortes) { m_cortes = cortes; }
    /// Puts the scroll bar on the view's slice, signals blocked.
    void atualizarScroll();
    /// Range and value of the scroll bar for the pane of letter 'X'
    /// (coronal), 'Y' (sagittal) or 'Z' (axial).
    void ajustarScrollEixo(char letra);

    // Gallery mode: the pane shows one picture instead of a view of the study.
    /// Shows the picture `caminho` (8-bit path) in this pane (pane 500).
    void addJanelaImagem(const QString& caminho);
    /// Builds the window "widOutras" around the pane's container; the
    /// builder frees it (and the container in it) when it goes.
    void preparaJanImagens();
    /// Shows, raises and sizes that window.
    void mostrarJanImagens();
    QWidget* janelaGaleria() const { return m_janelaGaleria; }
    /// The cross-section settings last given by the pane's controls.
    const ParametrosCortes& parametrosCortes() const { return m_parametrosCortes; }
    /// The cut-generation switch: while off, geraCortesPan does nothing, so
    /// that several cross-section controls can change before one generation.
    bool geraCortesLigado = true;
    /// How many times geraCortesPan applied the controls to the cuts.
    int geracoesCortes() const { return m_geracoesCortes; }

    int lado() const { return m_lado; }
    QString nome() const { return m_nome; }
    QWidget* container() const { return m_container; }
    QVTKOpenGLNativeWidget* janelaVTK() const { return janelaVTK_; }
    vtkGenericOpenGLRenderWindow* renderWindow() const;
    QScrollBar* barraRolagem() const { return sb; }
    bool painelGaleria() const { return m_galeria; }
    CCorte2d* corte() const { return m_corte; }
    CVolumeCTR* volume() const { return m_volume; }
    CFormBuilder* builderCortes() const { return m_cortes; }

    // The pane's controls, as the window's control restore and the pane
    // commands address them (null where the pane has none).
    QWidget* wgToolBar = nullptr;
    QWidget* wgBarraTopo = nullptr;
    QLabel* lblEspessuraCortes = nullptr;
    QDoubleSpinBox* cmbCortesEspessura = nullptr;
    QComboBox* cmbCortesRelacao = nullptr;
    CDimensionGridPopup* popupDimensoes = nullptr;
    QComboBox* cmbPan = nullptr;
    QComboBox* cmbAlturaPan = nullptr;
    QComboBox* cmbMapCor = nullptr;
    QLabel* lblProporcao = nullptr;
    QComboBox* cmbTamanhos = nullptr;
    QLabel* lblTipo = nullptr;
    QComboBox* cmbTipos = nullptr;
    QComboBox* cmbDirecao = nullptr;
    QDoubleSpinBox* cmbPasso = nullptr;
    QDoubleSpinBox* spnPaginas = nullptr;
    QCheckBox* chkReposicionarCortes = nullptr;
    QSpinBox* spnQtdPularNaPrimeira = nullptr;
    QComboBox* cmbPrefixo = nullptr;
    QComboBox* cmbTravarPan = nullptr;
    bool matriz = true;
    QString ultimaCaptura;
    QLabel* lblEspessura = nullptr;
    QDoubleSpinBox* spnThickness = nullptr;
    QCheckBox* chkThicknessTodos = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnSalvarHD = nullptr;
    QToolButton* btnPrintScreen = nullptr;
    QToolButton* btnSalvaVideo = nullptr;
    QToolButton* btnExpandir = nullptr;
    QToolButton* btn3dFrente = nullptr;
    QToolButton* btn3dAtras = nullptr;
    QToolButton* btn3dCima = nullptr;
    QToolButton* btn3dAbaixo = nullptr;
    QToolButton* btn3dEsquerda = nullptr;
    QToolButton* btn3dDireita = nullptr;
    QToolButton* btn3dEsquerda45 = nullptr;
    QToolButton* btn3dDireita45 = nullptr;
    QToolButton* btnRecorte3d = nullptr;
    QToolButton* btnRecortePolyData = nullptr;
    QToolButton* btnPan3d = nullptr;
    QToolButton* btnFlipar = nullptr;
    QToolButton* btnPin = nullptr;
    QToolButton* btnEspelhar = nullptr;
    QToolButton* btnFatiar3d = nullptr;
    QToolButton* btnContexto = nullptr;

public slots:
    // Captures and prints (CapturaPainel.cpp). Files go to the study's
    // picture folder (pastaImagensEstudo), never over an existing file.
    /// By the sender's object name: "btnSalvarHD" the high-resolution save
    /// (magnification 4), "btnImprimir" a print (magnification 1, through
    /// the print seam), "btnSalvaVideo" the cross-section video,
    /// "btnPrintScreen" or `janela` the window capture (printScreen),
    /// anything else the plain save (magnification 2); then the shutter.
    /// A slice pane saved while another one slices the 3D view warns and
    /// saves nothing.
    virtual void salvar(bool janela = false, bool semRecortar = false, QString quid = QString());
    /// The pane's window as shown, grab circles hidden, under the name
    /// `quid` + prefix + the pane's tags + "_" + the first free number +
    /// ".jpg" (kept as ultimaCaptura), with its state file; added to the
    /// gallery with `blnAddGaleria`. A panoramic or cross-section pane whose
    /// controller shows several pages writes one page file each
    /// (nomePagina), the first alone added to the gallery.
    virtual void printScreen(bool blnAddGaleria = true, bool semRecortar = false, QString quid = QString());
    // Pane commands.
    virtual void expandir();
    virtual void expandir(QToolButton* btn);
    virtual void verificarExpandido();
    virtual void moverCorte(int valor);
    virtual void soltaScroll();
    virtual void posicionar();
    virtual void interacao();
    virtual void recorte3d();
    virtual void recortePolyData();
    virtual void pan3d();
    virtual void btnFlipar_click();
    virtual void cmbMapCorAlteraIndex(QString send);
    virtual void espelhar();
    virtual void fatiar3d();
    /// The pane's context menu through the window (nothing without a study).
    virtual void Contexto();
    virtual void modoPin();
    virtual void mudaFiltro();
    virtual void ligaCursor();
    virtual void alternarVolume();
    virtual void chkThicknessTodos_click();
    virtual void chkReposicionarCortes_click();
    virtual void cmbPanAlteraIndex(QString send);
    virtual void cmbAlturaPanAlteraIndex(QString send);
    virtual void cmbEspessuraCortesChange(QString send);
    virtual void geraCortesPan(QString send);
    virtual void editarCurvaPanoramica();
    virtual void quadroCorte(QString send);
    virtual void tipoExibicao(QString send);
    virtual void proporcao3d(QString send);
    virtual void spinThickness(QString valor);
    virtual void toggleTravar(QString valor);

public:
    /// The page file of a window capture: "_Pg" + `pagina` before the
    /// capture's sequence number ("a_1x1_30x40_1_3.jpg", page 2:
    /// "a_1x1_30x40_1_Pg2_3.jpg"), else before the extension; `caminho`
    /// unchanged when empty or for a page below 1.
    static QString nomePagina(const QString& caminho, int pagina);
    /// The page of a capture linked to the cross-section pane's pages:
    /// "%0/%1_1x1_%2_1_Pg%3_%4.jpg" (folder, prefix, height or slice size
    /// tag, page, sequence number).
    static QString nomePaginaVinculada(const QString& pasta, const QString& prefixo, const QString& tag, int pagina,
                                       int numero);
    /// The six cross-section settings of the pane's controls as the state
    /// file records them; false when the pane lacks one of them.
    bool configCortesCaptura(ConfigCortesCaptura& cortes) const;

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void abrirPopupDimensoes();
    /// The objects whose events the builder filters (still alive).
    QList<QObject*> objetosObservados() const;

private:
    void criarBarras();
    void criarBotoes3d();
    void ocultarCapturas();
    QToolButton* botaoColuna(const char* nome, const char* icone, const char* pt, const char* en);
    void avancarColuna(int passo) { m_cursorColuna += passo; }
    template <class W>
    W* controleBarra(const char* nome, int largura, int passo);
    QLabel* rotuloBarra(const QString& texto, int largura, int passo);
    /// Every control of the top bar at least as wide as its text needs, the
    /// later ones moved along; run again after controls are added.
    void ajustarLargurasBarra();
    static constexpr const char* kXBarra = "ozraXBarra";
    static constexpr const char* kLarguraBarra = "ozraLarguraBarra";
    void criarControlesEstudo();
    void criarControlesPan();
    void criarControlesCortes();
    /// The study attached to the pane, else the window's study (null without
    /// one).
    CVolumeCTR* estudoAtual() const;
    void registrarLog(const QString& texto) const;
    void observar(QObject* objeto);
    void usarInterador(CCorte2d* corte, vtkRenderWindowInteractor* doWidget);
    /// The capture behind salvar: pane `lado` at magnification `tipo` (1
    /// print, 2 plain, 4 high resolution or video) named `nome` + the pane's
    /// tags (+ page and oblique tags) + "_" + the first free number + ".jpg"
    /// ("video": ".avi"; "imprimir": printed, no file), each picture with
    /// its state file and annotation side file; page by page on the
    /// cross-section pane, with the SD_/SR_ copies on the axial and
    /// panoramic panes; a save from a button is entered in the plan.
    void salvarCaptura(const QString& nome, int lado, int tipo);
    /// The panoramic or axial pane's save page by page when the
    /// cross-section pane asks for two or more pages (nomePaginaVinculada);
    /// false, with nothing done, when it does not apply.
    bool salvarPaginasVinculadas(const QString& nome, int lado, int tipo);
    /// Tells the user that the picture `caminho` was not written, and why
    /// when the write or its folder says (motivoFalhaGravacao).
    void avisarNaoGravada(const QString& caminho) const;
    /// The sender of the salvar running now ("" when called directly).
    QString m_origemCaptura;
    /// The pictures the salvar running now wrote, for its status line.
    QStringList m_capturasGravadas;

    QVTKOpenGLNativeWidget* janelaVTK_ = nullptr;
    QScrollBar* sb = nullptr;
    // Owned here until a pane takes them; the pane may go first.
    QPointer<QWidget> m_esquerda;
    QPointer<QWidget> m_direita;
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> m_renderWindow;
    CCorte2d* m_corte = nullptr;
    QWidget* m_container = nullptr;
    myWidget* m_janelaPin = nullptr;
    bool m_pinado = false;
    QList<QWidget*> m_ocultos;
    int m_lado = 0;
    QString m_nome;
    QString m_prefixo;  ///< the file prefix of the last capture
    int m_cursorColuna = 0;
    int m_cursorBarra = 0;
    int m_tamBotao = 24;
    CVolumeCTR* m_volume = nullptr;
    /// The attached study's life object (CVolumeCTR::contexto): cleared as
    /// soon as that study starts to go.
    QPointer<QObject> m_vidaVolume;
    std::function<CVolumeCTR*()> m_estudoJanela;
    CFormBuilder* m_cortes = nullptr;
    bool m_galeria = false;
    bool m_controlesEstudo = false;
    QList<QPointer<QObject>> m_observados;
    QPointer<QWidget> m_janelaGaleria;
    int m_disposicaoAntes = 0;
    int m_geracoesCortes = 0;
    ParametrosCortes m_parametrosCortes;  ///< layout code before this pane was expanded
    /// The view a scroll of this pane moves (pane 0: the sliced one).
    CCorte2d* vistaDoScroll(CVolumeCTR* estudo) const;
};

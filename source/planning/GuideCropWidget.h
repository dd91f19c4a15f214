#pragma once
// The guided implant-guide panel: six steps (arch, selection mode, teeth,
// import guide, crop, implant), one page per step, a checklist of the six
// that stays shown through the flow, an inline 3D preview of the chosen
// guide mesh, a cancel button and one primary button whose text and state
// follow the step. It holds no flow logic: the main window's step machine
// prepares it for each step, marks the checklist and answers its signals,
// which come only from the user's clicks (a click does not change the
// stored arch, mode or tooth; the receiver calls the setter back).
//
// Step indices here run 0 (arch) to 5 (implant); the window numbers the
// same steps 1 to 6. Arch codes: 0 none, 1 maxilla, 2 mandible, 3 both.
// Mode codes: 0 none, 1 automatic, 2 manual. Checklist entries carry the
// dynamic properties "guideStage" (their index) and "guideChecklistState"
// (0 pending, 1 current, 2 done; absent reads 0). Tooth entries carry their
// FDI number under Qt::UserRole (0 when the label has none).
//
// The guide file comes from outside: it is read by lerMalhaGuia (checked
// readers) for the preview only; a file that cannot be read shows the
// failure text and keeps its path. The file chooser goes through the
// question seam (escolherArquivoUsuario); its folder is remembered in the
// main settings file under "Guia/UltimaPasta".
//
// Its unit also holds the mesh preview helpers that the implant library
// (CDlgImportaImplante, CatalogoImplantes.h) shares with it; they are
// declared after the class. UI thread only.

#include <QList>
#include <QString>
#include <QWidget>

#include <vtkSmartPointer.h>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVTKOpenGLNativeWidget;
class vtkActor;
class vtkDataSet;
class vtkPolyData;
class vtkRenderer;

class GuideCropWidget : public QWidget {
    Q_OBJECT
public:
    /// The text function: (Portuguese text, English text) -> the text shown.
    using Tradutor = std::function<QString(const QString&, const QString&)>;
    /// What the window hands the panel once: its text function (may be
    /// empty: Portuguese) and the host panel's flow button (not owned; may
    /// be null), which gets the flow's tooltip.
    struct ConfiguracaoFluxoGuia {
        Tradutor tradutor;
        QAbstractButton* botaoFluxo = nullptr;
    };

    /// Builds the panel, configured without text function nor host button
    /// (the arch step prepared), and hidden.
    explicit GuideCropWidget(QWidget* parent = nullptr);
    ~GuideCropWidget() override;

    /// Copies the record, chooses every caption again through the new text
    /// function, gives the host button its tooltip and prepares the arch step.
    void configurar(const ConfiguracaoFluxoGuia& configuracao);

    /// Step preparation: the step stored, only its page shown (the implant
    /// step hides them all), title, description, primary text and state.
    void prepararEtapaArcada();
    void prepararEtapaModoSelecao();
    /// `rotulos` fill the tooth list ("Dente 36" carries 36).
    void prepararEtapaDentes(const QStringList& rotulos);
    void prepararEtapaImportacao();
    void prepararEtapaRecorte();
    void prepararEtapaImplante();

    /// The stored arch; its button checked (0 unchecks all); at the arch
    /// step the primary button follows (enabled above 0).
    void setArcada(int arcada);
    int arcada() const { return m_arcada; }
    /// The stored mode; at the mode step the primary button follows.
    void setModoSelecao(int modo);
    int modoSelecao() const { return m_modo; }
    /// Selects the tooth entry whose FDI number is `fdi` (others deselected;
    /// 0 deselects all); at the teeth step the primary button follows.
    void selecionarDente(int fdi);
    /// The FDI number of the selected tooth entry; 0 none.
    int denteSelecionado() const;
    /// Checklist entry `etapa` (0..5; others ignored): checked for state 2,
    /// enabled by `habilitada`, "guideChecklistState" set; without signals.
    void setEstadoEtapa(int etapa, int estado, bool habilitada);
    /// Restyles the checklist: the current entry bold white, done ones blue.
    void atualizarEstiloChecklist(int etapaAtual);
    void setBotaoPrincipalHabilitado(bool habilitado);
    void setTextoBotaoPrincipal(const QString& texto);
    /// The chosen guide file (kept after a failed read); empty when none.
    QString arquivoGuia() const { return m_caminhoGuia; }
    /// The Browse action: the file chooser on the remembered folder, then
    /// the preview of the chosen file. A cancelled chooser changes nothing.
    void procurarArquivoGuia();
    /// Reads `caminho` into the preview and the summary; false (failure text
    /// shown, path kept) for a file that yields no points.
    bool carregarPreviewGuia(const QString& caminho);
    void mostrarEtapaGuia();
    void ocultarEtapaGuia();
    /// The flow from its start, as for a new patient: no arch, mode, tooth
    /// nor guide file (its preview, path field and summary cleared), the
    /// arch step prepared.
    void reiniciar();

    /// The current step index (0..5).
    int etapaAtual() const { return m_etapa; }
    QPushButton* botaoPrincipal() const { return m_botaoPrincipal; }
    /// The same control, by the name the older callers use.
    QPushButton* botaoAvancar() const { return m_botaoPrincipal; }
    QPushButton* botaoCancelar() const { return m_botaoCancelar; }
    QCheckBox* entradaChecklist(int etapa) const { return m_checklist.value(etapa); }
    /// The arch button of id 1..3, the mode button of id 1..2; null otherwise.
    QPushButton* botaoArcada(int id) const;
    QPushButton* botaoModo(int id) const;
    QPushButton* botaoProcurar() const { return m_botaoProcurar; }
    QListWidget* listaDentes() const { return m_listaDentes; }
    /// The preview's renderer (it holds the guide's actor once loaded).
    vtkRenderer* renderizadorPrevia() const;

signals:
    void signalArcadaSelecionada(int arcada);
    void signalModoSelecaoAlterado(int modo);
    void signalAvancar();
    void signalCancelar();
    void signalDenteSelecionado(int fdiLabel);
    void signalChecklistEtapaSelecionada(int etapa);

private:
    QString texto(const char* portugues, const char* ingles) const;
    /// The captions made at construction, chosen again by the text function.
    void aplicarTextosFixos();
    void mostrarPagina(int etapa);
    void prepararEtapa(int etapa, const char* descricaoPt, const char* descricaoEn, const char* principalPt,
                       const char* principalEn, bool habilitado);
    void preencherListaDentes(const QStringList& rotulos);
    void limparPreviewGuia();
    void atualizarResumoArquivo();
    void renderizarPreview();

    Tradutor m_tradutor;
    QAbstractButton* m_botaoFluxo = nullptr;
    int m_etapa = 0;
    QLabel* m_titulo = nullptr;
    QLabel* m_descricao = nullptr;
    QWidget* m_containerChecklist = nullptr;
    QList<QCheckBox*> m_checklist;
    QWidget* m_paginaArcada = nullptr;
    QWidget* m_paginaModo = nullptr;
    QWidget* m_paginaDentes = nullptr;
    QWidget* m_paginaImportacao = nullptr;
    QWidget* m_paginaRecorte = nullptr;
    QPushButton* m_botaoMaxila = nullptr;
    QPushButton* m_botaoMandibula = nullptr;
    QPushButton* m_botaoAmbos = nullptr;
    QButtonGroup* m_grupoArcada = nullptr;
    int m_arcada = 0;
    QPushButton* m_botaoAutomatico = nullptr;
    QPushButton* m_botaoManual = nullptr;
    QButtonGroup* m_grupoModo = nullptr;
    int m_modo = 0;
    QListWidget* m_listaDentes = nullptr;
    QLineEdit* m_campoCaminho = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_resumo = nullptr;
    QPushButton* m_botaoProcurar = nullptr;
    QLabel* m_instrucaoImportacao = nullptr;
    QLabel* m_dicaPrevia = nullptr;
    QLabel* m_textoRecorte = nullptr;
    QPushButton* m_botaoPrincipal = nullptr;
    QPushButton* m_botaoCancelar = nullptr;
    QVTKOpenGLNativeWidget* m_previa = nullptr;
    vtkSmartPointer<vtkRenderer> m_renderizador;
    vtkSmartPointer<vtkActor> m_atorPrevia;
    QString m_caminhoGuia;
    qint64 m_pontos = 0;
    qint64 m_celulas = 0;
    double m_extensao[3] = {0, 0, 0};
    /// The last status text (success, failure or the hint), kept as its two
    /// languages so a new text function chooses it again.
    const char* m_statusPt = nullptr;
    const char* m_statusEn = nullptr;
};

/// The main settings file: "<base folder>/<product name>.ini" of the
/// settings object ($HOME/quz/OzraDxViewer.ini, or the executable's folder
/// in a portable installation with "cd.ini").
QString caminhoIniPrincipal();

/// A guide or implant mesh from outside, by its ending in any case: ".stl"
/// through the checked STL reader (points merged as VTK's STL reader merges
/// them), ".ply" and ".obj" through VTK's readers once the model guard's
/// in-process check has passed (counts against the file's size, every index,
/// negative OBJ ones too, naming a vertex that is there). The path is UTF-8.
/// Null for any other ending and for a refused file (the reason goes to the
/// log; the caller shows its own failure texts); otherwise a new poly data,
/// which may hold no points.
vtkSmartPointer<vtkPolyData> lerMalhaGuia(const QString& caminho);

/// A byte count for people: "0 B" (0 or less), "<n> B" below 1024, then
/// "<x> KB" below 1,048,576 and "<x> MB", x through formatarNumeroCompacto
/// (8192 gives "8 KB", 1,572,864 "1.5 MB").
QString formatarTamanhoArquivo(qint64 bytes);

/// Two decimals in the C form, trailing zeros and then a trailing "." cut
/// (12.5 gives "12.5", 3 "3", 120 "120", 20.25 "20.25").
QString formatarNumeroCompacto(double valor);

/// Points the renderer's active camera at the data set (world units of the
/// data): focal point at the centre of its bounds, looking from three times
/// its largest extent away along +y with z up when z is the longest extent,
/// along +x with y up when y is, else (ties too) along +y with x up; then the
/// camera and its clipping range are reset to the bounds. Nothing for a null
/// renderer or data set, or one without points.
void enquadrarCameraMalha(vtkRenderer* renderizador, vtkDataSet* dados);

/// The lit preview of a mesh, as the guide panel and the implant library
/// show theirs: a new actor (colour r, g, b in 0..1, the ambient, diffuse
/// and specular parts, specular power 18) added to `renderizador`, the
/// camera framed on it (enquadrarCameraMalha) and its extents along x, y
/// and z (|max - min| of the bounds) written to `extensao`. The actor.
vtkSmartPointer<vtkActor> mostrarMalhaPrevia(vtkRenderer* renderizador, vtkPolyData* malha, const double cor[3],
                                             double ambiente, double difusa, double especular, double extensao[3]);

#pragma once
// The findings view of a patient inside the report editor window (the
// window's third page), on one attendance (findings/ReportAttendanceContext.h).
// It holds the top strip (the menus, the clinic, the way back to the
// report), the nine docks around the document and the status strip; the
// docks' contents come with their panels. The document in the centre is a
// working copy of the editor's report on the report canvas, in findings
// mode. The window enters it from the ribbon and leaves it on
// returnRequested.

#include "findings/ReportAttendanceContext.h"
#include "reports/PivexToolState.h"
#include "reports/ui/ReportFindingsPage.h"

#include "stores/CDescricao.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CPaginaImpressao;
struct CDesenho;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class GaleriaOzraViewer;
class QAction;
class QDialog;
class ReportAssetsPanel;
class ReportCanvas;
class ReportPivexDescriptionsPanel;
class ReportPivexToolsPanel;

/// Annotation tool code of a tool name (trimmed, any case), and back.
int toolCodeFromName(const QString& nome);
QString toolNameFromCode(int codigo);
/// The tomography row's text: "-" without images, else the first image's
/// kind, " - " and its file's complete base name (the name alone without a
/// kind).
QString firstImageSummary(const ReportAttendanceContext& contexto);
/// A typed entry such as "11/CX.RES": the trimmed text, whether it has a
/// "/", the tooth before it and the references after it (split at ".",
/// empty ones dropped, kept as typed).
struct ReportPivexTypedEntry {
    QString text;
    bool valid = false;
    QString tooth;
    QStringList references;
};
ReportPivexTypedEntry parseTypedEntry(const QString& texto);
/// A deep copy of a report (every field, every drawing with its nodes, in
/// order) or of one drawing; null for none (ReportPivexWorkingCopy.cpp).
/// Freeing is the pointer's: a report frees its drawings.
std::unique_ptr<CPaginaImpressao> copyReport(const CPaginaImpressao* relatorio);
std::unique_ptr<CDesenho> copyDrawing(const CDesenho* desenho);

class ReportPivexView : public ReportFindingsPage {
    Q_OBJECT

public:
    explicit ReportPivexView(QWidget* parent = nullptr);
    ~ReportPivexView() override;

    /// Marks the view's working copy of the report stale, so that it is
    /// rebuilt the next time the window hands the report over.
    void clearPreviewFlag() override { m_previaValida = false; }
    bool previewValid() const { return m_previaValida; }

    /// Makes the record the view's attendance (its own copy).
    void setAttendanceContext(const ReportAttendanceContext& contexto) override;
    /// Refills the view's widgets from its attendance.
    void reloadFromContext() override;
    const ReportAttendanceContext& attendanceContext() const { return m_contexto; }
    /// Fills the print dock's image list from the attendance's images.
    void refreshPrintImageList();

    /// The document canvas shows a working copy of `relatorio` (without
    /// its preview-only pictures, with the stored findings drawings), made
    /// again only when the copy is stale or the window hands another
    /// report (ReportPivexWorkingCopy.cpp). A report held read-only is
    /// never written by the view; its copy can still be changed here.
    void setReport(const CPaginaImpressao* relatorio, const QString& pastaBase, bool somenteLeitura = false) override;
    /// Appends the findings drawings of the annotations file, each marked
    /// "auto"; false when there was no file to read.
    bool appendStoredAnnotations(CPaginaImpressao* relatorio, const QString& arquivo);
    /// Whether an image of the working copy is unlocked on the document.
    bool hasUnlockedDocumentImages() const override;
    std::unique_ptr<CPaginaImpressao> reportWithUnlockedImages() override;
    bool reportReadOnly() const { return m_relatorioSomenteLeitura; }
    ReportCanvas* documentCanvas() const { return m_canvas; }
    /// The odontogram with its regions, in the odontogram dock.
    ReportPivexAnnotationCanvas* odontogramCanvas() const { return m_odontograma; }
    const CPaginaImpressao* workingReport() const { return m_copia.get(); }
    /// The Tools dock's page: the descriptions tabs over the tools panel.
    ReportPivexDescriptionsPanel* descriptionsPanel() const { return m_descricoes; }
    ReportPivexToolsPanel* toolsPanel() const;
    /// The odontogram's camera buttons P1 to P5.
    const QList<QPushButton*>& cameraButtons() const { return m_botoesCamera; }

    /// The catalogue of the attendance's odontogram type (cached by path).
    const QList<CDescricao>& descriptionCatalogue();
    void reloadDescriptionGroups();
    void fillDescriptionList(const QString& texto);
    /// The odontogram type box of the top strip.
    QComboBox* odontogramTypeBox() const { return m_tipoOdontograma; }
    /// Shows the odontogram of a type (a name or a code, padded or not;
    /// empty for the tomographic one): its picture, its region tree, the
    /// patient's annotations for it and, when the type changed, its
    /// descriptions catalogue (ReportPivexOdontograma.cpp).
    void loadOdontogram(const QString& tipo);
    /// The position of each region of the odontogram's tree, by abbreviation
    /// and by name, refilled whenever a tree is installed.
    const QHash<QString, int>& regionOrder() const { return m_ordemRegioes; }
    void rebuildRegionOrder(const QList<ReportPivexAnnotationCanvas::RegionNode>& arvore);
    /// Registration > Regions: converts the older odontograms that have no
    /// region file yet, opens the regions dialog and reloads the tree when
    /// it changed something.
    void openRegionsEditor();
    /// The colour new annotations take.
    QColor toolColor() const { return m_corFerramenta; }

    void setCloseHook(std::function<void()> gancho) override { m_ganchoFechar = std::move(gancho); }

    /// The docks in creation order, the View menu.
    const QList<QDockWidget*>& docks() const { return m_docks; }
    QMenu* viewMenu() const { return m_menuExibir; }
    /// The default arrangement: the gallery (hidden) over the odontogram,
    /// information beside the tooth findings, the Word preview, on the
    /// left; one tab group on the right with the tools in front.
    void applyDefaultDockLayout();
    void applyDefaultDockSizes();
    void applyLeftColumnHeights();
    /// Whether the object is the view, lies inside it, or is (inside) one
    /// of its docks, floating ones included.
    bool isWithinView(QObject* objeto) const;
    bool overlayDirty() const { return m_overlaySujo; }

    // The findings of the case (ReportPivexFindings.cpp): the marked
    // findings with the teeth and regions they lie on, kept by trimmed
    // reference; the host told through its hooks.
    void setFindingRemovedHook(std::function<void(const QString&)> gancho) override;
    void setFindingsClearedHook(std::function<void()> gancho) override;
    void setReferenceKnownHook(std::function<bool(const QString&)> gancho) override;
    void setDrawnFindingHook(std::function<void(const QString&, const QString&, const QString&)> gancho) override;
    /// Marks the findings of the case's plan ("Novo Detalhe" items).
    void loadPlanFindings();
    /// A finding marked in the main window, on its region; the drawn-finding
    /// hook is not called back and the user's region stays selected.
    void markFindingFromHost(const QString& referencia, const QString& regiaoRef, const QString& regiaoRotulo) override;
    /// A finding deleted in the main window: dropped unless still drawn.
    void removeFindingFromHost(const QString& referencia) override;
    /// Whether either canvas or the host's study still draws the reference.
    bool isFindingStillDrawn(const QString& referencia) const;
    void removeFinding(const QString& referencia);
    void removeFindingAndNotify(const QString& referencia);
    void addMarkedFindingRow(const QString& referencia, const QString& rotulo, const QColor& cor);
    QIcon stampIcon(const QString& pasta, const QString& referencia);
    /// Writes the report's findings drawings when they changed; the dirty
    /// flag goes down only with a written file.
    bool saveFindingsDrawings(const CPaginaImpressao* relatorio, const QString& arquivo);
    QTableWidget* markedTable() const;
    const QSet<QString>& findingReferences() const { return m_referenciasAchados; }
    QStringList findingTeeth(const QString& referencia) const { return m_dentesAchado.value(referencia.trimmed()); }
    QStringList findingRegionTexts(const QString& referencia) const {
        return m_regioesAchado.value(referencia.trimmed());
    }
    QStringList regionFindings(const QString& regiaoRef) const { return m_achadosRegiao.value(regiaoRef.trimmed()); }
    const QString& activeRegionRef() const { return m_regiaoAtivaRef; }
    QPlainTextEdit* observationsEdit() const { return m_observacoes; }
    bool observationsDirty() const { return m_observacoesSujas; }

    // The findings text (ReportPivexFindingsText.cpp): the marked findings
    // as HTML, shown in the Word preview, with the ticked check list for
    // documents.
    /// Regenerates both texts from the table and shows the finding list;
    /// without a list the view's catalogue is used.
    void updateFindingsReport(const QList<CDescricao>* descricoes = nullptr);
    /// The document text when there is one, else the finding list. The
    /// check list is read as it stands now: items ticked since the last
    /// generation are not lost to the document.
    QString findingsHtml() const;
    /// The ticked check-list items' section; empty when none is ticked.
    QString checklistHtml() const;
    static QList<QPair<int, QString>> descriptionGroups(const QList<CDescricao>& descricoes);
    /// Fills the check-list tree from the installation's file, ticks reset.
    void loadChecklist();

    /// The docks' arrangement of the attendance's odontogram type ("tom"
    /// when it has none), kept in the window-geometry file: restored (false
    /// when none is saved or it is not accepted), saved, and reset to the
    /// default (after a question) or without one for the older common key.
    bool restoreDockLayout();
    void saveDockLayout();
    void restoreTabs();
    void restoreWindowPositions();
    /// Marks the arrangement as the user's once a dock is floated, docked
    /// elsewhere, shown or closed by hand (ReportPivexDocas.cpp).
    void watchDockMoves();

    // The chosen finding and tool (ReportPivexFerramentas.cpp): what the
    // next annotation on either canvas will be, the tooth findings and
    // information panels, and the tool state handed to the host.
    /// Stores the hook and hands it the current state at once.
    void setToolArmHook(std::function<void(const PivexToolState&)> gancho) override;
    /// The current choices as the host receives them.
    PivexToolState currentToolState() const;
    void selectTool(int codigo);
    void applyDescription(const QString& referencia, const QString& rotulo, const QColor& cor);
    void armCurrentTool();
    void updateBarRowVisibility();
    void updateFontSizeRowVisibility();
    void showToolInfo(const QString& ferramenta, const QString& rotulo, const QString& imagem);
    void applyLabelOptions();
    QString labelTextFor(const CDescricao& descricao, const QString& reserva) const;
    QString appendToothNumber(const QString& texto, bool acrescentar) const;
    static QList<QColor> colourListFor(const CDescricao& descricao, const QColor& cor);
    QTableWidget* toothFindingsTable() const { return m_tabelaDente; }
    /// One camera position of the odontogram canvas (ReportPivexDocas.cpp).
    struct OdontoCameraPosition {
        bool defined = false;
        int zoomPercent = 100;
        QPointF pan;
        QString odontogramType;  ///< the type code it was recorded on
    };
    const QList<OdontoCameraPosition>& cameraPositions() const { return m_posicoesCamera; }
    /// The display flags and camera positions kept in the window-geometry
    /// file, group "Pivex", written on each change and read once.
    void saveViewFlag(const QString& chave, bool valor);
    void loadViewFlagsAndCameraPositions();
    void updateCameraButtonStyle(int indice);
    void recordCameraPosition(int indice);
    void saveCameraPositions();

    /// The gallery dock: the patient's pictures beside the viewer.
    GaleriaOzraViewer* galleryViewer() const { return m_visorGaleria; }
    ReportAssetsPanel* galleryAssetsPanel() const { return m_painelGaleria; }
    /// The floating image panel (made on first use) and its assets panel.
    QDialog* imagePanelWindow() const { return m_janelaImagens; }
    ReportAssetsPanel* imagePanelAssets() const { return m_painelImagens; }
    void showImagePanel(const QString& titulo, const QString& pesquisa);

    // Findings by voice (ReportPivexVoz.cpp): the host's voice-search
    // controller, made once by its factory; the button shows only with one.
    void attachVoiceSearch(std::function<QObject*(QObject*)> fabrica) override;
    QObject* voiceController() const { return m_controladorVoz; }
    /// Selects on the odontogram the tooth or the region a text names.
    void selectRegionFromSpeech(const QString& texto);
    /// The odontogram's region whose name the text contains (reference,
    /// label), both empty without one.
    QPair<QString, QString> matchRegionByName(const QString& texto) const;

    // The settings (ReportPivexConfiguracoes.cpp).
    /// The attendance's three zooms on the odontogram, the gallery and the
    /// document (100 when not positive).
    void applyZoomSettings();

public slots:
    void refreshToothFindingsPanel();
    void refreshInfoPanel();
    void setSelectedRegionState(const QString& referencia, const QString& rotulo);
    void onOdontoRegionSelected(const QString& referencia, const QString& rotulo);
    void applySelectedDescription();
    void applyMarkedDescription();
    void applyToothFinding();
    void onCanvasSelectionChanged(CDesenho* desenho);
    /// Writes the findings of the attendance; false while nothing could be
    /// written (the findings come with their panels).
    bool saveCurrentState() override;
    /// Removes every finding of the case after the user confirmed.
    void clearAllAnnotations();
    void onAnnotationCreated(const QString& referencia, const QString& rotulo, const QColor& cor);
    void onAnnotationRelocated(const QString& referencia);
    void onOdontoCanvasChanged(const QString& referencia, const QString& regiaoRef, const QString& regiaoRotulo);
    void onDocumentAnnotationRemoved(const QString& referencia);
    void markObservationsDirty() { m_observacoesSujas = true; }
    /// Writes the observation when it changed; a failed write keeps it
    /// changed, so the next save tries again.
    bool saveObservations();
    void openSettingsDialog();
    void gerarJpg();
    void gerarPdf();
    void imprimir();
    void showPendingFeature();
    // Typed entry and the findings lists' menus (ReportPivexTypedEntry.cpp).
    void processTypedEntry();
    void showMarkedContextMenu(const QPoint& ponto);
    void showToothFindingsContextMenu(const QPoint& ponto);
    void changePreviewPage();
    void updatePreviewPageLabel();
    void markOverlayDirty() { m_overlaySujo = true; }
    void onWordTextOptionsToggled();
    /// The help of the current check-list item.
    void showChecklistText();
    // Findings by voice (ReportPivexVoz.cpp).
    void ditarPesquisa();
    void onVozEscutaAlterada(bool ouvindo);
    void onVozParcialAlterado(const QString& texto);
    void onVozFraseReconhecida(const QString& texto, qulonglong sequencia);
    void onVozAchadoIdentificado(const QString& descricaoRef, const QString& regiaoRef, const QString& regiaoLabel,
                                 qulonglong sequencia);
    void onVozErro(const QString& mensagem);

protected:
    bool eventFilter(QObject* observado, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onPrintDockVisibilityChanged(bool visivel);
    /// The type box's choice loaded.
    void changeOdontogramType(int indice);
    void onOdontoPosicaoCameraClicked();
    void onOdontoPosicaoCameraContextMenu(const QPoint& pos);
    void showAssetInGaleriaOzraViewer(const QString& fileName);
    void openAssetFile(const QString& fileName);
    void onGaleriaOzraDockVisibilityChanged(bool visible);
    void onDrawingsActionTriggered(bool marcado);
    void onCenterLinesActionTriggered(bool marcado);
    /// The tool of the clicked tool button on both canvases.
    void setToolFromButton();
    /// The panel's options applied again to both canvases.
    void syncToolOptions();
    /// The descriptions list refilled without a filter, the first "T0"
    /// reference made current (the fill's row stays without one).
    void selectDefaultDescription();
    void chooseColor();
    /// At most one of "Abreviado" and "Nome" is checked, and one stays
    /// checked once the user touched them.
    void onAbbrevCheckToggled(bool marcado);
    void onNameCheckToggled(bool marcado);
    void onAddToothCheckToggled();
    void onTextArrowCheckToggled();

private:
    void buildTopStrip();
    void buildMenus(QMenuBar* menus);
    void buildDocks();
    QWidget* buildPrintDock();
    QWidget* buildDescriptionsPanel();
    QWidget* buildOdontogramPage();
    QWidget* buildGalleryDock();
    /// The gallery on the attendance's folder and gallery zoom.
    void reloadGalleryFromContext();
    /// The attendance's gallery zoom on the viewer (100 when not positive).
    void applyGalleryZoom();
    int cameraButtonIndex() const;
    QDockWidget* dock(const char* nome) const;
    void openDescriptionsList();
    // The findings of the case (ReportPivexFindings.cpp).
    void buildFindingsOfCase();
    QWidget* buildObservationsPanel();
    QWidget* buildToothFindingsPanel();
    QWidget* buildInfoPanel();
    /// The connections of the choices of finding and tool, once built.
    void connectToolChoices();
    /// Steps shared by the apply operations, from the tool on.
    void applyDescriptionValues(const CDescricao& descricao, const QString& referencia, const QString& nome,
                                const QString& ferramenta, const QString& rotulo, const QColor& cor, int espessura,
                                int fonte);
    /// Saves the attendance going, then forgets its findings.
    void leaveAttendance();
    void reloadFindingsOfCase();
    void updateToothPanelHeader();
    void fillToothFindings(const QList<CDescricao>& descricoes);
    /// The tooth list again after a change of the findings.
    void refreshFindings();
    QComboBox* buildOdontogramTypeBox(QWidget* pai);
    /// The type box set to the attendance's type (its change loads it).
    void showContextOdontogramType();
    /// No tool: the tools panel's first button and tool 0 on both canvases.
    void resetOdontogramTool();
    void connectFindingsText();
    // Typed entry and the findings lists' menus (ReportPivexTypedEntry.cpp).
    void connectTypedEntryAndMenus();
    // The output of the working copy (ReportPivexOutput.cpp).
    /// The "Gerar" dock's content: the output buttons over the findings
    /// text's title, order and options.
    QWidget* buildGeneratePanel();
    /// The order box on the stored "OrdemDentes" item (ignoring case, else
    /// the first), without storing it again.
    void showStoredFindingsOrder();
    /// The folder `nome` of the patient folder, made when missing; empty,
    /// and said on the status strip, without a patient folder.
    QString outputFolder(const char* nome);
    // The document page (ReportPivexDocumentPage.cpp).
    QWidget* buildDocumentPage();
    /// Page 1 of the working copy at the attendance's document zoom (100
    /// when that is not above 0).
    void showWorkingCopyFromStart();
    /// With an image unlocked, writes the source report with the unlocked
    /// images' values over the patient's own report file; true when nothing
    /// had to be written (ReportPivexWorkingCopy.cpp).
    bool saveUnlockedImages();
    /// The drawings of the reference removed from both canvases, then the
    /// finding itself, saved, and the host told once.
    void deleteFindingEverywhere(const QString& referencia);
    /// The row under `ponto` selected and the one-action menu popped up;
    /// true with the row's reference when the action was chosen.
    /// The finding words of a spoken text into the search field.
    void putSpeechIntoSearch(const QString& texto);
    bool askDeleteFromRow(QTableWidget* tabela, const QPoint& ponto, const QString& acaoTexto, int coluna, int papel,
                          QString& referencia);

    ReportAttendanceContext m_contexto;
    std::function<void()> m_ganchoFechar;
    QLabel* m_rotuloClinica = nullptr;
    QPushButton* m_voltar = nullptr;
    QComboBox* m_tipoOdontograma = nullptr;
    QHash<QString, int> m_ordemRegioes;
    /// The odontogram type whose dock arrangement is shown, and whether it
    /// is other than the default (a saved one, or docks the user moved);
    /// m_arranjando while the view lays the docks out itself.
    QString m_tipoDoArranjo = QStringLiteral("tom");
    bool m_arranjoRestaurado = false;
    bool m_arranjando = false;
    QMenu* m_menuExibir = nullptr;
    QMainWindow* m_interna = nullptr;
    QList<QDockWidget*> m_docks;
    QLineEdit* m_filtroImpressao = nullptr;
    QListWidget* printImageList = nullptr;
    ReportCanvas* m_canvas = nullptr;
    QPushButton* m_paginaAnterior = nullptr;
    QPushButton* m_paginaSeguinte = nullptr;
    QLabel* m_rotuloPagina = nullptr;
    ReportPivexAnnotationCanvas* m_odontograma = nullptr;
    ReportPivexDescriptionsPanel* m_descricoes = nullptr;
    QList<QPushButton*> m_botoesCamera;
    QList<OdontoCameraPosition> m_posicoesCamera;
    QAction* m_acaoDesenhos = nullptr;
    QAction* m_acaoRetaHV = nullptr;
    GaleriaOzraViewer* m_visorGaleria = nullptr;
    ReportAssetsPanel* m_painelGaleria = nullptr;
    QDialog* m_janelaImagens = nullptr;
    ReportAssetsPanel* m_painelImagens = nullptr;
    bool m_galeriaNaPrimeiraExibicao = true;
    QColor m_corFerramenta{0x00, 0x80, 0x80};
    std::unique_ptr<CPaginaImpressao> m_copia;
    const CPaginaImpressao* m_origem = nullptr;  ///< compared, never read
    /// The source report as it was copied, what the report file is written from.
    std::unique_ptr<CPaginaImpressao> m_fonte;
    bool m_relatorioSomenteLeitura = false;
    bool printImagesPending = true;
    bool m_tamanhosNaPrimeiraExibicao = true;
    bool m_previaValida = false;
    bool m_overlaySujo = false;
    // The annotations file that did not read whole, when one did not: the
    // drawings read from it are shown, and never written back over it.
    QString m_anotacoesDanificadas;

    // The findings of the case.
    std::function<void(const QString&)> m_ganchoAchadoRemovido;
    std::function<void()> m_ganchoAchadosLimpos;
    std::function<bool(const QString&)> m_ganchoReferenciaConhecida;
    std::function<void(const QString&, const QString&, const QString&)> m_ganchoAchadoDesenhado;
    QSet<QString> m_referenciasAchados;
    QHash<QString, QStringList> m_dentesAchado;
    QHash<QString, QStringList> m_regioesAchado;
    QHash<QString, QStringList> m_achadosRegiao;
    QString m_regiaoAtivaRef, m_regiaoAtivaRotulo;
    bool m_aplicandoAchadoHost = false;
    QLabel* m_cabecalhoDente = nullptr;

    // The chosen finding and tool.
    std::function<void(const PivexToolState&)> m_ganchoFerramenta;
    QLabel* m_contagemDente = nullptr;
    QTableWidget* m_tabelaDente = nullptr;
    /// Tool, text, arrow, add-tooth and tomography rows.
    QLabel* m_infoValores[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QPlainTextEdit* m_observacoes = nullptr;
    bool m_observacoesSujas = false;

    // The findings text and its options in the "Gerar" dock.
    QComboBox* m_ordemAchados = nullptr;
    QCheckBox* m_apenasNumeroDente = nullptr;
    QCheckBox* m_coresNoWord = nullptr;
    QString m_findingsListHtml;
    QString m_findingsDocumentHtml;
    QString m_findingsBodyHtml;  ///< the document text before its check list

    // Findings by voice.
    QObject* m_controladorVoz = nullptr;
    qulonglong m_ultimaSequenciaVoz = 0;
    bool m_descricaoEscolhidaVoz = false;
    /// Reference (or label) of the region last selected from speech.
    QString m_ultimaRegiaoFalada;
    bool m_fraseTerminada = false;
    bool m_regiaoDaFrase = false;
};

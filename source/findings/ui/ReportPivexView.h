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
#include "reports/ui/ReportFindingsPage.h"

#include "stores/CDescricao.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CPaginaImpressao;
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
class ReportCanvas;
class ReportPivexAnnotationCanvas;
class ReportPivexDescriptionsPanel;
class ReportPivexToolsPanel;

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

    /// The document canvas shows a deep copy of `relatorio`, made again
    /// only when the copy is stale or the window hands another report.
    void setReport(const CPaginaImpressao* relatorio, const QString& pastaBase) override;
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
    void markFindingFromHost(const QString& referencia, const QString& regiaoRef, const QString& regiaoRotulo);
    /// A finding deleted in the main window: dropped unless still drawn.
    void removeFindingFromHost(const QString& referencia);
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

    /// The docks' arrangement of the attendance's odontogram type ("tom"
    /// when it has none), kept in the window-geometry file: restored (false
    /// when none is saved or it is not accepted), saved, and reset to the
    /// default (after a question) or without one for the older common key.
    bool restoreDockLayout();
    void saveDockLayout();
    void restoreTabs();
    void restoreWindowPositions();

public slots:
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

protected:
    bool eventFilter(QObject* observado, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onPrintDockVisibilityChanged(bool visivel);
    /// The tool of the clicked tool button on both canvases.
    void setToolFromButton();
    /// The panel's options applied again to the odontogram canvas.
    void syncToolOptions();
    void chooseColor();
    /// Exactly one of "Abreviado" and "Nome" stays checked.
    void onAbbrevCheckToggled(bool marcado);
    void onNameCheckToggled(bool marcado);

private:
    void buildTopStrip();
    void buildMenus(QMenuBar* menus);
    void buildDocks();
    QWidget* buildPrintDock();
    QWidget* buildDescriptionsPanel();
    QWidget* buildOdontogramPage();
    QDockWidget* dock(const char* nome) const;
    void openDescriptionsList();
    void openRegionsEditor();
    // The findings of the case (ReportPivexFindings.cpp).
    void buildFindingsOfCase();
    QWidget* buildObservationsPanel();
    QWidget* buildToothPanel();
    /// Saves the attendance going, then forgets its findings.
    void leaveAttendance();
    void reloadFindingsOfCase();
    void setActiveRegion(const QString& referencia, const QString& rotulo);
    void updateToothPanelHeader();
    void fillToothFindings(const QList<CDescricao>& descricoes);
    /// The tooth list again after a change of the findings.
    void refreshFindings();
    // Typed entry and the findings lists' menus (ReportPivexTypedEntry.cpp).
    void connectTypedEntryAndMenus();
    // The output of the working copy (ReportPivexOutput.cpp).
    void addGenerateButtons();
    /// The folder `nome` of the patient folder, made when missing; empty,
    /// and said on the status strip, without a patient folder.
    QString outputFolder(const char* nome);
    // The document page (ReportPivexDocumentPage.cpp).
    QWidget* buildDocumentPage();
    /// Page 1 of the working copy at the attendance's document zoom (100
    /// when that is not above 0).
    void showWorkingCopyFromStart();
    /// The drawings of the reference removed from both canvases, then the
    /// finding itself, saved, and the host told once.
    void deleteFindingEverywhere(const QString& referencia);
    /// The row under `ponto` selected and the one-action menu popped up;
    /// true with the row's reference when the action was chosen.
    bool askDeleteFromRow(QTableWidget* tabela, const QPoint& ponto, const QString& acaoTexto, int coluna, int papel,
                          QString& referencia);

    ReportAttendanceContext m_contexto;
    std::function<void()> m_ganchoFechar;
    QLabel* m_rotuloClinica = nullptr;
    QPushButton* m_voltar = nullptr;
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
    /// A camera position of the odontogram: none recorded yet.
    struct PosicaoCamera {
        bool definida = false;
        int zoom = 100;
        QPointF deslocamento;
    };
    QList<QPushButton*> m_botoesCamera;
    QList<PosicaoCamera> m_posicoesCamera;
    QColor m_corFerramenta{0x00, 0x80, 0x80};
    std::unique_ptr<CPaginaImpressao> m_copia;
    const CPaginaImpressao* m_origem = nullptr;  ///< compared, never read
    bool printImagesPending = true;
    bool m_tamanhosNaPrimeiraExibicao = true;
    bool m_previaValida = false;
    bool m_overlaySujo = false;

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
    QPlainTextEdit* m_observacoes = nullptr;
    bool m_observacoesSujas = false;
};

#pragma once
// The panoramic side panel: the embedded oblique and panoramic protocol
// panel, a one-row toolbar of report commands for the selected template or
// report group, and the templates tree, which lists the report templates
// and report groups of the treatment plan. The tree's contents belong to
// the main window (it clears and fills it); the panel adds nothing itself.
// Most operations forward to the oblique panel, so that the window need
// not know its inner form.

#include <QPoint>
#include <QString>
#include <QWidget>

class CObliquoWidget;
class CVolumeCTR;
class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct CFases;

/// The panel's form: one pointer per object.
struct FormPan {
    QVBoxLayout* verticalLayout_12 = nullptr;
    QFrame* fmePan_2 = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    CObliquoWidget* widObliquo = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QStackedWidget* swFerramentasFases = nullptr;
    QWidget* page_3 = nullptr;
    QWidget* page_4 = nullptr;
    QHBoxLayout* horizontalLayout_9 = nullptr;
    QToolButton* btnCriarTemplate = nullptr;
    QToolButton* btnGerar = nullptr;
    QToolButton* btnGerarPasso = nullptr;
    QToolButton* btnEditar = nullptr;
    QToolButton* btnRelImprimir = nullptr;
    QToolButton* btnVisualizar = nullptr;
    QToolButton* btnJPG = nullptr;
    QToolButton* btnBMP = nullptr;
    QToolButton* btnPDF = nullptr;
    QToolButton* btnPivex = nullptr;
    QLabel* lblSelecioneTemplate = nullptr;
    QTreeWidget* tvwTemplates = nullptr;

    void setupUi(QWidget* painel);
};

class CPanWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPanWidget(QWidget* parent = nullptr);
    ~CPanWidget() override;

    QTreeWidget* arvoreTemplates() const;
    /// The window: its selecionaFase takes the tree's clicks, and the
    /// oblique panel calls its slots. Null connects nothing.
    void conectarSelecaoFase(QObject* janela);
    void mostrarArvoreTemplates(bool mostrar);
    /// Toolbar visibility for the selected phase: `grupo` a report group,
    /// `relatorio` a report of the selection is shown.
    void configurarFerramentasFase(bool grupo, bool relatorio, bool comPivex);
    void ativarPosicaoObliquo(CFases* fase);
    void atualizarEstadoObliquos();
    /// Fills the oblique tree once with the protocol phases.
    void setupTabela(CVolumeCTR* estudo, QList<CFases*> fases);
    /// The default oblique protocols, appended to `fases`.
    void carregarObliquos(QList<CFases*> fases);
    void menuControllerPan(QString ch);
    /// Presses the oblique panel's finish and draw-arch buttons.
    void gerarPanoramica();
    void desenharObliquo();
    /// The oblique protocol of type `id` becomes the current one.
    void trocaObliquo(int id);
    void setImagemObliquo(QString caminho);
    void setVoltarMPRHabilitado(bool habilitado);
    void mostrarVoltarMPR(bool mostrar);

    /// Shows or hides, enables or disables the embedded oblique panel.
    void mostrarObliquo(bool mostrar);
    bool obliquoVisivel() const;
    void setObliquoHabilitado(bool habilitado);

    CObliquoWidget* obliquo() const;
    FormPan* ui = nullptr;

signals:
    void signalTemplateClicked(QTreeWidgetItem* item, int coluna);
    void signalTemplateDoubleClicked(QTreeWidgetItem* item, int coluna);
    void signalTemplateContextMenu(QPoint pt);
    void signalToolbarAction(QString objectName);
    void signalReportAction(QString action);

public slots:
    void onTemplateClicked(QTreeWidgetItem* item, int coluna);
    void onTemplateDoubleClicked(QTreeWidgetItem* item, int coluna);
    void onTemplateContextMenu(QPoint pt);
    void onToolbarPressed();
};

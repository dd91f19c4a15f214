#pragma once
// The oblique and panoramic protocol panel, embedded in the panoramic side
// panel. It lists the oblique protocols of the open study beside the plain
// MPR entry, switches the slice-view set to the chosen protocol's
// angulation position with its mirror options and orientation letters, and
// guides the user through composing a panoramic or oblique cut: position the
// volume, apply the angulation, draw the arch, finish.
//
// It never includes the window: the window's operations are reached by name
// on the object handed over by setJanela (its slots), the rest through the
// study's IEventListener.

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class CVolumeCTR;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct CFases;

/// The panel's form "Obliquo": one pointer per object, owned by the panel's
/// widgets.
struct FormObliquo {
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* fmePan_2 = nullptr;
    QCheckBox* chkEspelharAntes = nullptr;
    QPushButton* btnVoltarMPR = nullptr;
    QLabel* label = nullptr;
    QComboBox* cmbLegenda4 = nullptr;
    QComboBox* cmbLegenda1 = nullptr;
    QComboBox* cmbLegenda3 = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cmbLegenda2 = nullptr;
    QCheckBox* chkEspelharDepois = nullptr;
    QLabel* lblAjuda_2 = nullptr;
    QTreeWidget* grdObliquo = nullptr;
    QFrame* fmePan = nullptr;
    QPushButton* btnPanVoltar = nullptr;
    QPushButton* btnPanPosicaoCabeca = nullptr;
    QPushButton* btnPanAplicarAngulacao = nullptr;
    QPushButton* btnPanDesenhaObliquo = nullptr;
    QPushButton* btnPanGerar = nullptr;
    QLabel* lblPassos_3 = nullptr;
    QCheckBox* chkUsarCentro = nullptr;

    void setupUi(QWidget* painel);
};

class CObliquoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CObliquoWidget(QWidget* parent = nullptr);
    ~CObliquoWidget() override;

    /// The window whose slots the panel calls by name (not owned; may be null).
    void setJanela(QObject* janela) { m_janela = janela; }

    /// The window's study and its protocol list: an empty tree is filled,
    /// creating the default protocols first when the list is empty.
    void prepararTabela(CVolumeCTR* estudo, QList<CFases*> fases);
    /// The default protocol phases: appended to `fases`, to the window's
    /// phase tree and to the study's plan.
    void carregarObliquos(QList<CFases*>& fases);
    /// A phase whose stored view state names an oblique protocol selects it.
    void ativarPosicao(CFases* fase);
    /// The tree entry of protocol type `tipo` becomes current and is applied.
    void selecionarPorTipo(int tipo);
    void gerarPanoramica();
    void desenharObliquo();
    /// The help picture, scaled to its label keeping its aspect ratio.
    void setImagemObliquo(const QString& caminho);
    /// The slice views were turned while positioning: drawing and finishing
    /// wait for the angulation to be applied.
    void marcarAngulacaoPendente();

    /// The untranslated name of a protocol in the interface language.
    static QString traduzirProtocolo(const QString& nome);
    /// The key of a tree entry: its what's-this text, else its column-0 text.
    static QString chaveItem(const QTreeWidgetItem* item);

    FormObliquo* ui = nullptr;
    CVolumeCTR* volume = nullptr;
    bool estadoSalvo = false;
    double angulacaoSalva[3] = {0, 0, 0};
    bool anguladoSalvo = false;
    int layoutSalvo = 0;
    bool chaveSalva1 = false;
    bool chaveSalva2 = false;
    int posicaoSalva = -1;
    bool posicionando = false;
    bool angulacaoPendente = false;

public slots:
    virtual void selecionaObliquo(QTreeWidgetItem* item, int coluna);
    virtual void espelharClicado(bool marcado);
    virtual void usarCentro(bool marcado);
    virtual void trocaObliquo(int i);
    virtual void trocaLegenda(QString texto);

    void contextMenuObliquo(QPoint pt);
    void editarCurva();
    void setupTabela(QTreeWidget* tv, QList<CFases*> lstFases);
    void excluirObliquo();
    void atualizarEstadoObliquos();
    void menuControllerPan();
    void menuControllerPan(QString ch);

private:
    void resetarEstado();
    void preservarVistas();
    void aplicarProtocolo(int j, int i);
    void salvarAngulacao();
    void restaurarAngulacao();
    void iniciarPosicionamento();
    /// A window slot by name; false when there is no window or no such slot.
    bool chamarJanela(const char* slot, const QString& argumento = QString());
    bool chamarJanela(const char* slot, int argumento);
    void preencherLegendas();

    QObject* m_janela = nullptr;
};

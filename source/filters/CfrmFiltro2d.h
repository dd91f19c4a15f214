#pragma once
// The 2D filter panel: window and level, sharpening, image factors and slab
// of the grey-value 2D views, applied to one of three target groups: the
// main slice views ("MPR", 3), the panoramic ("Pan", 4) or its
// cross-sections ("Cortes", 8). It hosts the 2D histogram panel. The open
// study gives it its views; the host Cwid2dFilter embeds its `widget_2`.

#include "stores/CFiltroPreset.h"
#include "views/slices/PanControle.h"

#include <QList>
#include <QMainWindow>

class CHistograma2dWidget;
class CVolumeCTR;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class vtkImageData;
class vtkImageProperty;
class vtkRenderWindow;

/// The controls of the form "frmFiltro2d" that the panel works with.
struct FormFiltro2d {
    QWidget* widget_2 = nullptr;
    QPushButton* btnFiltros2 = nullptr;
    QFrame* fmePreset2d = nullptr;
    QTreeWidget* tvwFiltros = nullptr;
    QListWidget* lstWindowLevel = nullptr;
    QListWidget* lstSharpen = nullptr;
    QListWidget* lstBar = nullptr;
    QFrame* frame = nullptr;
    QPushButton* btnF1_1 = nullptr;
    QPushButton* btnF1_2 = nullptr;
    QPushButton* btnF1_3 = nullptr;
    QPushButton* btnF1_4 = nullptr;
    QPushButton* btnF1_Off = nullptr;
    QPushButton* btnHistograma2d = nullptr;
    QFrame* fmeHistograma2d = nullptr;
    QVBoxLayout* verticalLayoutHistograma2d = nullptr;
    QPushButton* btnAvancado2d = nullptr;
    QFrame* fmeAvancado2d = nullptr;
    QToolButton* btnToMPR = nullptr;
    QToolButton* btnToPan = nullptr;
    QToolButton* btnToCortes = nullptr;
    QToolButton* btnAplicar = nullptr;
    QSlider* sldPercentagem = nullptr;
    QLineEdit* txtPercentagem = nullptr;
    QSlider* sldWindow = nullptr;
    QLineEdit* txtWindow = nullptr;
    QSlider* sldLevel = nullptr;
    QLineEdit* txtLevel = nullptr;
    QCheckBox* chkAjusteFino = nullptr;
    QCheckBox* chkSharpenNovo = nullptr;
    QCheckBox* chkSharpenAntigo = nullptr;
    QCheckBox* chkMultiQUZ3D = nullptr;
    QSlider* sldAmount = nullptr;
    QLineEdit* txtAmount = nullptr;
    QSlider* sldRadius = nullptr;
    QLineEdit* txtRadius = nullptr;
    QSlider* sldMultiQUZ = nullptr;
    QLineEdit* txtMultiQUZ = nullptr;
    QSlider* sldAmbiente = nullptr;
    QLineEdit* txtAmbiente = nullptr;
    QSlider* sldDifuso = nullptr;
    QLineEdit* txtDifuso = nullptr;
    QSlider* sldOpacidade = nullptr;
    QLineEdit* txtOpacidade = nullptr;
    QLineEdit* txtThickMpr = nullptr;
    QLineEdit* txtThickPan = nullptr;
    QLineEdit* txtThickCortes = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnSalvarComo = nullptr;

    /// Builds the form on `janela` (its central widget holds `widget_2`).
    void montar(QMainWindow* janela);
};

class CfrmFiltro2d : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmFiltro2d(QWidget* parent = nullptr);
    ~CfrmFiltro2d() override;

    int janelaAlvo = 3;
    QString textoSemGrupo;
    QString textoGrupo;
    FormFiltro2d* ui = nullptr;
    CHistograma2dWidget* histograma = nullptr;
    /// The presets of the preset tree; a preset item holds its index here
    /// as item data of the status-tip role.
    QList<CFiltroPreset> presets;

    /// The preset a tree item stands for; null for group items and bad
    /// indices.
    const CFiltroPreset* presetDoItem(const QTreeWidgetItem* item) const;

    /// The target every operation works on: the cross-section renderer's
    /// display mode when it is 4 or 8, else `janelaAlvo`.
    int alvoEfetivo() const;

    // --- presets (PresetsPainel.cpp) ---------------------------------------------
    /// The tree shows the study's scanner presets (else the whole library).
    bool formaAparelho = false;
    /// The window and level from before the first blooming preset.
    double janelaAnteriorBar = 0, nivelAnteriorBar = 0;
    /// Fills the preset tree in the complete or the scanner form.
    void preencherArvore(bool aparelho);
    /// Fills the window/level, sharpen and blooming lists.
    void preencherListas();
    /// The study's scanner folder name; empty without a study or summary.
    QString pastaAparelho() const;
    /// The folder the tree's current form was listed from.
    QString pastaFormaAtual() const;
    /// Reads a preset file, checking it first: false (and the user told
    /// why) for a file that is missing, of the wrong size, not a number
    /// list, or holds values no display could use.
    /// Reads a preset file into `p` (CFiltroPreset::carregar); when it did not
    /// give all three blocks the user is told once, naming the file and what
    /// is missing. An empty path reads nothing.
    CFiltroPreset::Leitura lerPreset(const QString& caminho, CFiltroPreset& p);
    /// Where the user is asked for a file name to save a preset to.
    QString pastaFiltros() const;

public slots:
    virtual void cancelar();
    virtual void aplicar();
    virtual void sldParametros(int);
    virtual void sldSolto();
    virtual void soltaPercentagem();
    virtual void alteraPercentagem(int valor);
    virtual void carregaProps();
    virtual void btnTrocaJanela();
    virtual void btnAccordeonClick();
    virtual void ajusteFino();
    /// The background colour of every slice view, chosen by the user.
    virtual void setFundo();
    virtual void onHistogramaWindowLevelEdited(int windowValue, int levelValue);

    // Presets.
    void selecionaFiltro(QTreeWidgetItem* item, int coluna);
    void lstPresetClick();
    void sincronizarPresetWindowLevelAtivo();
    void btnFiltroEspecialClick();
    void contextMenuFiltros(QPoint pt);
    void pAddAction_Click();
    void excluir();
    void pTodosAction_Click();
    void salvar();
    void salvarComo();
    void salvarComo(QString* arq);
    void setFiltro(QString send);

    // Sharpen modes (ModosNitidez.cpp).
    void setSharpenAntigo(bool checked);
    void setSharpenNovo(bool checked);
    void setMultiQUZ();
    /// The multi-scale level the 3D view and the slice inputs show (screen
    /// mode); the slider returns to it when a build is cancelled.
    int nivelEmUso() const { return m_nivelEmUso; }
    void atualizaJanela(vtkRenderWindow* rw);
    void atualizaAxi();
    void atualizaSagi();
    void atualizaCoro();
    void aplicaUnsharp(vtkRenderWindow* rw, int v1, double v2);

    void resetarParaNovoPaciente();
    void atualizarWL();
    void atualizarWL(bool forcarHistograma);
    double getAmount() const;
    double getRadius() const;
    int getMultiQUZ() const;
    QTreeWidget* getLista() const;
    QWidget* getJanelaProp() const;
    /// Presets and the advanced section side by side.
    void setHLayout();
    void setVLayout() {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    // The panel keeps these events to itself.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent*) override {}
    void resizeEvent(QResizeEvent*) override {}
    void closeEvent(QCloseEvent*) override {}

public:
    /// Screen sharpen in effect: "SharpenAntigo" is "S" or the open study's
    /// layout mode is 0.
    static bool modoTela();
    /// The check boxes of the sharpen modes, signals blocked.
    void marcarNitidez(bool tela, bool forcado);

private:
    /// Applies a preset's block for `alvo` (3 slice views, 4 panoramic, 8
    /// cross-sections) with sharpening on and renders; false, changing
    /// nothing, when the file did not give that block.
    bool aplicarPresetAlvo(const CFiltroPreset& p, const CFiltroPreset::Leitura& lido, int alvo);
    /// The three blocks as the views show them and the thickness boxes say.
    CFiltroPreset presetDasVistas() const;
    /// The thickness of the three blocks into their boxes.
    void mostrarEspessuras(const CFiltroPreset& p);
    /// `mm` into the thickness spin box of the panes of the main views.
    void espessuraNosPaineis(double mm);
    /// The target of a preset list or special button (3 without the panoramic).
    int alvoPreset() const;
    QString m_listaMenu;  ///< object name of the list the context menu was asked on
    CVolumeCTR* estudo() const;
    bool panVisivel() const;
    /// The accordion: `corpo` toggles, the other two bodies close.
    void alternarSecao(QFrame* corpo);
    void estilizarCabecalhos();
    /// The sliders' values into their text boxes, signals blocked.
    void copiarParaTextos();
    /// A window and level the panes use into the sliders, their boxes and the
    /// histogram, applying nothing.
    void mostrarJanelaNivel(double janela, double nivel);
    /// Sharpen pair on (amount, radius) of the three main views.
    void nitidezMpr(int amount, double radius);
    void aplicarPropriedade(vtkImageProperty* p, bool janelaMinima) const;
    /// The sharpen pair and the sliders' window and level into the
    /// panoramic controller's settings of a target.
    void definirPan(PanControle::Exibicao* ex, int amount, double radius) const;
    /// Recomputes the histogram of the study image when it is to be shown
    /// and the image changed since the last time.
    void calcularHistograma(bool forcar);

    /// The panoramic on multi-scale level `nivel` when it is shown.
    void nivelNaPanoramica(int nivel);
    /// Drops the panel's request of a level still being built (the wait
    /// cursor goes with it).
    void soltarPedidoNivel();
    /// The wait cursor shows exactly while the panel waits on `estudo` for
    /// a level (null: it waits for none).
    void esperarNivel(CVolumeCTR* estudo);
    int m_pedidoNivel = 0;  ///< the panel's latest level request
    int m_nivelEmUso = 0;
    /// The study the panel waits on for a level, null when it waits for none.
    CVolumeCTR* m_estudoNivel = nullptr;
    vtkImageData* m_imagemHistograma = nullptr;
    unsigned long m_versaoHistograma = 0;
};

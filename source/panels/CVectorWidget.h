#pragma once
// The vectors and canals panel of the "Endo" tab ("widVector"): the user
// traces root canals and other canal curves through the slice views in a
// numbered sequence (1 region, 2 preset, 3 position, 4 angulate planes,
// 5 mirror, 6 mark, 7 finish), sees the study's canal elements with their
// visibility, sets the selected canal's colour, thickness and transparency,
// puts distance marks along it, lets the panoramic cuts follow it and saves
// the current look as a named preset.
//
// The panel owns no element data: canals are elements of the open study
// (kinds 4, 13 and 14). A canal row keeps its element's index under
// Qt::StatusTipRole (item data role 4). The panel has no signals: it acts
// through the study's element operations, by slot name on the registered
// main window (angularPelaMPR, adicionarCurva), through the process-wide
// listener (menuController), and asks the elements panel ("widElementos")
// to delete an element.
//
// Distances are world millimetres along the canal; sldMedida holds tenths
// of a millimetre. A canal's marks (CAtor::marcas) are positions along it,
// the first being the origin of the distances shown.
//
// Bad input: every slot checks the study, its element list, the needed
// control and a current row whose index names an element; otherwise it does
// nothing (a row that names no element is removed where it is met). A typed
// distance that is not a number does nothing. Dialogs go through the
// question seams, so a cancelled one changes nothing.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class CVolumeCTR;
class CfrmGeometriaEspecial;
class ListaVetores;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QToolButton;
struct CAtor;

/// The controls of the vectors panel, under their object names.
struct CVectorWidgetUi {
    QFrame* fmeCanalMand = nullptr;
    QWidget* widSubCanal = nullptr;
    QLabel* label_29 = nullptr;
    QPushButton* btnRemoverPresetCanal = nullptr;
    QComboBox* cmbCanais = nullptr;
    QWidget* widget = nullptr;
    QDoubleSpinBox* spbCanalEsp = nullptr;
    QLabel* label_13 = nullptr;
    QPushButton* btnCanalCor = nullptr;
    QCheckBox* ckbContorno = nullptr;
    QSlider* sldCanalTrans = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_9d = nullptr;
    QPushButton* btnSalvarCanalComo = nullptr;
    QCheckBox* chkMarcarSemAjustar = nullptr;
    QCheckBox* chkCanalMPR = nullptr;
    QCheckBox* chkOcultarMedidasCurva = nullptr;
    QFrame* frame = nullptr;
    QToolButton* btnCanalEndo = nullptr;
    QLabel* lblt3 = nullptr;
    QLabel* lblPosLabel = nullptr;
    QToolButton* btnAngular_Canal = nullptr;
    QPushButton* btnFinalizarCanal = nullptr;
    QToolButton* btnEspelharCanal = nullptr;
    QLabel* lblt3_2 = nullptr;
    QLabel* lblt3_3 = nullptr;
    QLabel* lblt3_4 = nullptr;
    QLabel* lblt3_5 = nullptr;
    QListWidget* lstCanal = nullptr;
    QPushButton* btnPlanoAxial = nullptr;
    QPushButton* btnPlanoSagital = nullptr;
    QPushButton* btnPlanoCoronal = nullptr;
    QPushButton* btnPlanoDesligar = nullptr;
    QPushButton* btnGeometriaEspecial = nullptr;
    QLabel* label_30 = nullptr;
    QComboBox* cmbRegiao = nullptr;
    QSlider* sldMedida = nullptr;
    QPushButton* btnAddMedida = nullptr;
    QPushButton* btnCleanMedida = nullptr;
    QLabel* lblMedsCanal = nullptr;
    QListWidget* lstMedidas = nullptr;
    QLineEdit* txtMedida = nullptr;
    QPushButton* btnMostrarTodos = nullptr;

    /// Builds the controls in `painel` (object name "CVectorWidget" for the
    /// form, 569 x 788; the geometry is the layouts'). Texts holding both
    /// languages joined by "||" are split by the window translation.
    void setupUi(QWidget* painel);
};

class CVectorWidget : public QWidget {
    Q_OBJECT
public:
    explicit CVectorWidget(QWidget* parent = nullptr);
    ~CVectorWidget() override;

    CVectorWidgetUi* ui = nullptr;

    /// After a study opens: remembers `estudo` (the window's), loads the
    /// "ven" presets of the data folder's "Vetores/", fills cmbCanais
    /// (signals blocked) and hides the plane buttons.
    void carregarPresetsVetores(CVolumeCTR* estudo);
    /// Rebuilds lstCanal from the study's canal elements.
    void preencherListaCanais();
    /// Appends a copy of `item` (text and element index) to lstCanal and
    /// makes it current, unselected. `item` stays the caller's.
    void adicionarItemCanal(const QListWidgetItem* item);
    /// "%0 " with the region chosen; empty while the first entry
    /// ("Todas"/"All") is chosen.
    QString nomeCanalComRegiao() const;
    /// The thickness of the canal being marked (spbCanalEsp).
    double espessuraCanal() const;
    /// Shows or hides the four plane buttons.
    void mostrarBotoesPlanos(bool mostrar);
    /// The control refresh: btnAngular_Canal checked exactly while the
    /// study angulates its planes in kind 1; the MPR and hide-measures boxes
    /// from the display profile (signals blocked).
    void atualizarBotoesCanal();
    /// The study the panel works on (null before carregarPresetsVetores).
    CVolumeCTR* estudo() const { return m_estudo; }
    const ListaVetores* presets() const { return m_presets.get(); }
    /// Length (mm) of the spline through the element's control points;
    /// 0 below two points.
    static double comprimentoSpline(const CAtor* a);

public slots:
    void salvarVetorComo();
    void cmbCanaisClique(QString texto);
    void selecionaCanal(QListWidgetItem* item);
    void selecionaCanalDuploClique(QListWidgetItem* item);
    void setCanalEsp(QString send);
    void setCanalTrans(int valor);
    void setNovaMedida(int valor);
    void soltaMedida();
    void setCanalCor();
    void excluirCanal();
    void atualizarElementos();
    void menuControllerVector();
    void contextMenuCanal(QPoint pt);
    void abrirGeometriaEspecial();

protected:
    /// Return or Enter in txtMedida moves the last mark to the typed
    /// distance from the first; every other event passes on.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    CVolumeCTR* m_estudo = nullptr;
    std::unique_ptr<ListaVetores> m_presets;
    QPointer<CfrmGeometriaEspecial> m_geometria;
    QButtonGroup* m_grupoPlanos = nullptr;

    /// The current row's element index when it names an element, else -1.
    int elementoAtual() const;
    CAtor* elemento(int i) const;
    void executarComando(const QString& nome);
    void planoAoLongoDoCanal(int modo);
    void desligarPlanos();
    void renomearCanal(QListWidgetItem* item);
    void mostrarCor(const QColor& cor);
    void preencherComboPresets();
    void renderizarCortes();
    /// Calls a slot of the registered main window by name.
    bool chamarJanela(const char* slot, const QString& argumento);
};

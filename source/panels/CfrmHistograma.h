#pragma once
// The 3D transfer-function editor ("frmHistograma"): the density/opacity
// curve of the open study's 3D filter with its coloured points, drawn over
// the study's density histogram, and the filter's rendering properties.
// Every edit is applied at once to the 3D view (and, with "Apply to MPR", to
// the slice views); "Save" writes the filter back to its library file and
// "Save As" to a new ".f3d".
//
// What it edits belongs to others: the active stack (`camadasFiltro`) and
// the base copy (`filtroOriginal`) of the study's 3D view, and the filter
// library of the study's data store (`CBuildPST::filtros`, each record
// named by its full path). The stack holds copies the view owns, so a
// library record changes only through a save followed by a new reading of
// the library.
//
// Coordinates: chart pixels have their origin at the top left of
// `widGrafico`; filter units are density (HU, the study's scalar values)
// and opacity 0 (bottom) to 1 (top). The chart spans the study's scalar
// range at the time the histogram was taken.
//
// Opacity scale (`sldProp`): the opacities of the edited filter are the
// base copy's times the slider / 100, so moving it never compounds. The base
// copy is taken again (and the slider put back to 100) whenever it stops
// describing the edited filter: a point added or deleted, a point of another
// filter grabbed, another filter selected.
//
// Rendering: a burst of mouse moves applies the stack once per event-loop
// turn, at the last position (the chart itself repaints through update()).
//
// The study is the one published as current (`configuracaoGlobal()->
// volumeAtual`); when it changes, the histogram is taken again when the
// window is next shown. Without a study, a 3D view or a library every
// command does nothing. Questions go through the seams: colours through
// escolherCorUsuario, the save file through escolherArquivoSalvarUsuario,
// failures through mostrarAviso. UI thread only.

#include "panels/CFPoint.h"
#include "panels/HistogramaVolume3d.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <vtkWeakPointer.h>

#include <array>

class CVolume3d;
class CVolumeCTR;
class Filtro;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTextEdit;
class vtkImageData;

/// The controls of the form, by the object names they carry.
struct FormHistograma {
    QLabel* label = nullptr;
    QComboBox* cmbFiltro = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cmbAdd = nullptr;
    QPushButton* btnAdd = nullptr;
    QLabel* label_10 = nullptr;
    QComboBox* cmbMovimento = nullptr;
    QCheckBox* ckbOrdem = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QCheckBox* chkAplicar3d = nullptr;
    QCheckBox* chkAplicar2d = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tab = nullptr;
    QLabel* lblCores = nullptr;
    QWidget* widGrafico = nullptr;
    QSlider* sldProp = nullptr;
    QLabel* lblProp = nullptr;
    QWidget* tab_2 = nullptr;
    QComboBox* cmbInterType = nullptr;
    QComboBox* cmbColorSpace = nullptr;
    QCheckBox* ckbShade = nullptr;
    QCheckBox* ckbGradientOpacity = nullptr;
    QCheckBox* ckbClamping = nullptr;
    QSlider* sldAmbient = nullptr;
    QLabel* lblAmbient = nullptr;
    QSlider* sldDiffuse = nullptr;
    QLabel* lblDiffuse = nullptr;
    QSlider* sldSpecular = nullptr;
    QLabel* lblSpecular = nullptr;
    QSlider* sldSpecularPower = nullptr;
    QLabel* lblSpecularPower = nullptr;
    QSlider* sldDistance = nullptr;
    QLabel* lblDistance = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QLineEdit* txtTag = nullptr;
};

class CfrmHistograma : public QMainWindow {
    Q_OBJECT
public:
    /// Builds the form, fills the filter lists from the current study's
    /// library (selecting the 3D view's current filter, whose copy becomes
    /// the whole stack without being applied) and takes the histogram.
    explicit CfrmHistograma(QWidget* parent = nullptr);
    ~CfrmHistograma() override;

    FormHistograma ui;

    // --- chart geometry (pixels; recomputed on resize) ---------------------
    double gridX = 0, gridY = 0;
    double scaleX = 1;  ///< pixels per HU
    double scaleY = 1;  ///< pixels per opacity unit
    double colourBarScale = 1;

    // --- histogram -----------------------------------------------------------
    std::array<float, kBinsHistograma3d> histograma{};
    float histogramaMax = 0;
    double densidadeMin = 0, densidadeMax = 0;
    int binSpacing = 1;
    /// The width of a bin in HU (see HistogramaVolume3d).
    double larguraBin = 1;

    // --- interaction ---------------------------------------------------------
    int filtroSelecionado = -1;  ///< stack index of the filter last grabbed
    int pontoSelecionado = -1;   ///< -1 none, -2 the centre mark
    QList<int> selecao;          ///< selected points of filtroSelecionado
    bool arrastando = false;
    double ultimoX = 0, ultimoY = 0;  ///< last pointer position, filter units
    bool carregando = false;
    int marcaX = 0, marcaY = 0;  ///< the centre mark, pixels

    /// The coordinate mapping (see the file comment); truncation toward 0.
    QPoint filterToPoint(const CFPoint* p) const;
    CFPoint pointToFilter(QPoint ponto) const;

    /// Times the stack was applied to the views (tests and benchmarks).
    int aplicacoes() const { return m_aplicacoes; }

public slots:
    virtual void novo();
    virtual void salvar();
    virtual void cancelar();
    virtual void adicionar();
    virtual void selecionaFiltro(QString send);
    virtual void checkOrdem();
    virtual void comboPropriedades(QString send);
    virtual void checkPropriedades();
    virtual void sldPropriedades(int valor);
    virtual void atualizarFiltroHisto();
    void alteraIndex(int index);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void montarFormulario();
    void preencherListas();
    void preencherPropriedades(const Filtro& f);
    void calcularHistograma();
    void calcularGeometria();
    void pintarGrafico();
    void pintarEixos();
    /// The stack entry edited by the property controls.
    Filtro* filtroEditado() const;
    /// The base copy taken from `f`'s points; the slider back to 100.
    void tomarBase(const Filtro& f);
    /// Applies the stack at the end of this event-loop turn (once).
    void agendarAplicacao();
    /// Saves the stack to `caminho`; tells the user when it fails.
    bool gravarFiltro(const QString& caminho);
    /// The filter folder of the data folder, found whatever its case.
    static QString pastaFiltros();
    CVolumeCTR* estudo() const;
    CVolume3d* vista() const;

    /// The filter `selecao` indexes into (-1 none).
    int m_filtroSelecao = -1;
    bool m_aplicacaoPendente = false;
    int m_aplicacoes = 0;
    /// The image the histogram was taken from, and its time stamp.
    vtkWeakPointer<vtkImageData> m_imagemHistograma;
    unsigned long m_versaoHistograma = 0;
};

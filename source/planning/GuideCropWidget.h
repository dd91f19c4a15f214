#pragma once
// The implant-guide crop panel, placed in the canal section of the elements
// panel after the pins. It reports the steps of the guided implant-guide
// flow through its signals; the main window runs the flow.
//
// Its unit also holds the mesh preview helpers that the implant library
// (CDlgImportaImplante, CatalogoImplantes.h) shares with it; they are
// declared after the class.

#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <vtkSmartPointer.h>

#include <functional>

class QToolButton;
class vtkDataSet;
class vtkPolyData;
class vtkRenderer;

class GuideCropWidget : public QWidget {
    Q_OBJECT
public:
    explicit GuideCropWidget(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("GuideCropWidget"));
        m_avancar = new QPushButton(QStringLiteral(">>"), this);
        m_avancar->setObjectName(QStringLiteral("btnAvancarGuia"));
        m_avancar->setEnabled(false);
        (new QVBoxLayout(this))->addWidget(m_avancar);
        connect(m_avancar, &QPushButton::clicked, this, &GuideCropWidget::signalAvancar);
    }
    /// The control that takes the flow to its next step; enabled once the
    /// step's choice is made.
    QPushButton* botaoAvancar() const { return m_avancar; }
    void setAvancarHabilitado(bool habilitado) { m_avancar->setEnabled(habilitado); }
    /// The text chooser (Portuguese, English) → the text of the interface language.
    using EscolherTexto = std::function<QString(const QString&, const QString&)>;
    void setEscolherTexto(EscolherTexto f) { m_texto = std::move(f); }
    /// The elements panel's add-implant button, which the flow checks.
    void setBotaoAdicionarImplante(QToolButton* b) { m_botaoImplante = b; }
    QToolButton* botaoAdicionarImplante() const { return m_botaoImplante; }
    /// The tooth (FDI) the flow's teeth step checks; 0 none.
    void selecionarDente(int fdi) { m_dente = fdi; }
    int denteSelecionado() const { return m_dente; }

signals:
    void signalArcadaSelecionada(int arcada);
    void signalModoSelecaoAlterado(int modo);
    void signalAvancar();
    void signalDenteSelecionado(int fdi);
    void signalChecklistEtapaSelecionada(int etapa);
    void signalCancelar();

private:
    EscolherTexto m_texto;
    QToolButton* m_botaoImplante = nullptr;
    QPushButton* m_avancar = nullptr;
    int m_dente = 0;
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

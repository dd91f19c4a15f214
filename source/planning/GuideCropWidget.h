#pragma once
// The implant-guide crop panel, placed in the canal section of the elements
// panel after the pins. It reports the steps of the guided implant-guide
// flow through its signals; the main window runs the flow.

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

class QToolButton;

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

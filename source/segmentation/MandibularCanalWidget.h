#pragma once
// The mandibular-canal panel, created by the main window in the canal
// section of the elements panel. It exposes its AI button, which the
// elements panel shows above it.

#include "app/Log.h"
#include "app/Traducao.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <QColor>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

class CVolumeCTR;
class QTabWidget;
class QTreeWidget;

class MandibularCanalWidget : public QWidget {
    Q_OBJECT
public:
    explicit MandibularCanalWidget(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("MandibularCanalWidget"));
        m_botaoIA = new QToolButton(parent ? parent : this);
        m_botaoIA->setObjectName(QStringLiteral("btnACCCanalIA"));
        m_botaoIA->setText(QStringLiteral("Canal IA"));
    }
    QToolButton* botaoIA() const { return m_botaoIA; }
    /// What the window hands over, in this order: the current-study query,
    /// its segmentation tool button, main tab widget, elements tab and
    /// elements tree; then five callbacks.
    struct Contexto {
        std::function<CVolumeCTR*()> estudoAtual;
        QToolButton* botaoFerramenta = nullptr;
        QTabWidget* abas = nullptr;
        QWidget* abaAtores = nullptr;
        QTreeWidget* arvoreElementos = nullptr;
        std::function<void()> atualizarListasElementos;
        std::function<void()> atualizarPanoramica;
        std::function<void()> cursorPincel;
        std::function<void()> abrirSecaoElementos;
        std::function<QString(const QString&, const QString&)> textoIdioma;
    };
    void setContexto(Contexto c) { m_contexto = std::move(c); }
    const Contexto& contexto() const { return m_contexto; }
    /// Selects the panel's canal tab (the panel has no other page yet) and
    /// shows the panel, which says in a plain line that automatic canal
    /// generation is not available yet; the log says it too.
    void abrirAbaCanal() {
        m_abaCanalAberta = true;
        if (!m_aviso) {
            auto* l = new QVBoxLayout(this);
            l->setContentsMargins(4, 4, 4, 4);
            m_aviso = new QLabel(this);
            m_aviso->setObjectName(QStringLiteral("lblCanalIndisponivel"));
            m_aviso->setTextFormat(Qt::PlainText);
            m_aviso->setWordWrap(true);
            l->addWidget(m_aviso);
        }
        m_aviso->setText(textoIdioma(QStringLiteral("A geracao automatica do canal ainda nao esta disponivel."),
                                     QStringLiteral("Automatic canal generation is not available yet.")));
        gravarLog(QStringLiteral("MandibularCanalWidget: automatic canal generation is not available yet"));
        show();
        raise();
    }
    /// The line the panel shows (empty before abrirAbaCanal).
    QString aviso() const { return m_aviso ? m_aviso->text() : QString(); }
    /// Leaves the brush editing of the canal mask. The panel has no brush
    /// editing yet, so there is nothing to leave; the calls are counted.
    void desligarEdicao() { ++m_edicoesDesligadas; }
    int edicoesDesligadas() const { return m_edicoesDesligadas; }
    bool abaCanalAberta() const { return m_abaCanalAberta; }
    /// Opens the canal tab and shows the panel (the elements panel's
    /// accordion calls it by name).
    Q_INVOKABLE void openCanalTab() {
        abrirAbaCanal();
        show();
    }
    /// The canal being worked on is let go: the panel's colour and opacity
    /// go back to their defaults, (255, 77, 77) and 0.5, and it hides.
    void limparCanalAtual() {
        m_canalExibido = true;
        m_cor = QColor(255, 77, 77);
        m_opacidade = 0.5;
        hide();
    }
    QColor corCanal() const { return m_cor; }
    double opacidadeCanal() const { return m_opacidade; }
    void setCorCanal(const QColor& cor, double opacidade) {
        m_cor = cor;
        m_opacidade = opacidade;
    }
    /// Whether the canal is drawn (follows its scene element's visibility).
    void setCanalExibido(bool exibido) { m_canalExibido = exibido; }
    bool canalExibido() const { return m_canalExibido; }
    /// A new study: the previous study's canal is forgotten.
    void esquecerCanal() { m_canalExibido = true; }
    /// Saves the panel's canal mask with the study. The panel builds no
    /// canal mask yet: there is nothing to write, which is a whole save.
    bool salvarCanais() { return true; }

    /// Whether a canal mask file of the study exists. The panel writes no
    /// mask file yet, so there is none.
    bool existeCanalSalvo() const { return false; }
    /// Loads the saved canal mask when there is one; whether a mask is held
    /// afterwards. Nothing is saved yet: only a mask handed in counts.
    bool possuiCanal() { return m_mascara != nullptr; }
    /// The canal label mask (label 5 the canal, unsigned 8-bit, world
    /// millimetres), or null.
    vtkImageData* mascaraCanal() const { return m_mascara; }
    /// The canal mask to show (the panel does not make one yet; tests and
    /// the canal generator hand it in). Null forgets it.
    void setMascaraCanal(vtkImageData* mascara) { m_mascara = mascara; }

private:
    QToolButton* m_botaoIA = nullptr;
    bool m_canalExibido = true;
    bool m_abaCanalAberta = false;
    QLabel* m_aviso = nullptr;
    int m_edicoesDesligadas = 0;
    QColor m_cor{255, 77, 77};
    double m_opacidade = 0.5;
    Contexto m_contexto;
    vtkSmartPointer<vtkImageData> m_mascara;
};

#pragma once
// The planning phases panel of the "Planejamento" tab: phase tree,
// comments, findings per phase. Created by the main window's form with its
// tab page as parent. So far: its phases tree (filled by the main window),
// its report frame and the current phase (none).

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

class CPlanejamentoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPlanejamentoWidget(QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        arvoreFases = new QTreeWidget(this);
        arvoreFases->setObjectName(QStringLiteral("arvoreFases"));
        arvoreFases->setColumnCount(3);
        l->addWidget(arvoreFases);
        m_frameLaudo = new QFrame(this);
        m_frameLaudo->setObjectName(QStringLiteral("frameLaudo"));
        l->addWidget(m_frameLaudo);
        m_confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
        m_confirmar->setObjectName(QStringLiteral("btnConfirmar"));
        l->addWidget(m_confirmar);
        // A click on a phase is the window's to handle.
        connect(arvoreFases, &QTreeWidget::itemClicked, this, &CPlanejamentoWidget::signalSelecionaFase);
        connect(m_confirmar, &QPushButton::pressed, this, &CPlanejamentoWidget::signalConfirmarFase);
    }

    /// The phases tree: column 0 the phase, 1 its show check box, 2 its
    /// add button.
    QTreeWidget* arvoreFases = nullptr;

    /// The phases tree's header hidden, the name column taking the room
    /// left by the two narrow widget columns.
    void ajustarCabecalhoFases() {
        arvoreFases->setHeaderHidden(true);
        arvoreFases->header()->setStretchLastSection(false);
        arvoreFases->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        arvoreFases->setColumnWidth(1, 24);
        arvoreFases->setColumnWidth(2, 24);
    }

    QFrame* frameLaudo() const { return m_frameLaudo; }
    /// The phase item selected in the tree; null without a study.
    QTreeWidgetItem* faseAtual() const { return nullptr; }
    /// The panel's texts in English (a language other than Portuguese).
    void textosIniciais() { m_textosIngleses = true; }
    bool textosIngleses() const { return m_textosIngleses; }

public slots:
    /// A double click on a phase (or on a template of the panoramic panel).
    /// The phase editing it opens is not built: the item is only kept.
    void faseDuploClique(QTreeWidgetItem* item, int coluna) {
        Q_UNUSED(coluna)
        m_ultimoDuploClique = item;
    }

public:
    QTreeWidgetItem* ultimoDuploClique() const { return m_ultimoDuploClique; }
    /// The phases context menu over `arvore` at `pt`. The menu is not built:
    /// the tree it was asked over is only kept.
    void exibirMenuFases(QTreeWidget* arvore, const QPoint& pt) {
        Q_UNUSED(pt)
        m_ultimoMenuSobre = arvore;
    }
    QTreeWidget* ultimoMenuSobre() const { return m_ultimoMenuSobre; }

    /// The spoken-report history: an entry per dictated finding that became
    /// a finding phase, written with the case. The panel keeps the entries
    /// in memory; writing them to the case folder and reading them back
    /// come with the planning panel.
    struct EntradaHistorico {
        QString texto;
        int fase = 0;
    };
    void registrarHistoricoLaudoFalado(const QString& texto, int fase) { m_historico.append({texto, fase}); }
    /// A request to write the history: counted here; the file itself
    /// ("laudo_falado_historico.json") comes with the planning panel.
    void salvarHistoricoLaudoFalado() { ++m_pedidosSalvarHistorico; }
    int pedidosSalvarHistorico() const { return m_pedidosSalvarHistorico; }
    /// The entries of phase `fase` leave the history.
    void removerHistoricoFase(int fase, bool salvar) {
        Q_UNUSED(salvar)
        for (int i = m_historico.size() - 1; i >= 0; --i)
            if (m_historico.at(i).fase == fase) m_historico.removeAt(i);
    }
    const QList<EntradaHistorico>& historicoLaudoFalado() const { return m_historico; }

signals:
    /// A report phase was removed by the history (its number).
    void signalFaseLaudoRemovidaPorHistorico(int fase);
    void signalSelecionaFase(QTreeWidgetItem* item, int coluna);
    void signalConfirmarFase();
    // The comments box and the report buttons are not built yet, so nothing
    // emits these so far.
    void signalSalvarComentario();
    /// A report command for the window's report launcher.
    void signalReportAction(QString acao);

private:
    QFrame* m_frameLaudo = nullptr;
    QPushButton* m_confirmar = nullptr;
    bool m_textosIngleses = false;
    QTreeWidgetItem* m_ultimoDuploClique = nullptr;
    QTreeWidget* m_ultimoMenuSobre = nullptr;
    QList<EntradaHistorico> m_historico;
    int m_pedidosSalvarHistorico = 0;
};

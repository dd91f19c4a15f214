#pragma once
// The planning panel ("widPlanejamento" of the main window's planning tab):
// the case's phases as a tree ("tvwFases"), a help box and a comments box
// for the chosen phase, and a collapsible report section that hosts the
// dynamic report form. The panel owns no phase data: the window fills the
// tree and answers its signals. The panel decides the tree's header, which
// context menu an item gets, what a double click on a phase that names a
// pane configuration does to that pane's controls, when the comments are
// to be saved (the comments box is about to lose focus), how the two
// accordion sections open and close, and keeps the case's pending
// spoken-report history (records of dictated findings drawn, written to
// the case folder when the project is saved).
//
// Tree items: column 0 the phase description with the phase id under
// Qt::StatusTipRole (0: no phase); column 1 the show check box with the
// phase's file name under Qt::StatusTipRole; column 2 the "+" button.
//
// Pane numbers (`lado`) of the double click: 0 3D, 1 coronal, 2 sagittal,
// 3 axial, 4 panoramic, 8 cross-sections.
//
// The panel never includes the window: what it asks of the window (the
// panes' visibility, the pane builders, the anonymous mode, the open
// study) comes through ChamadasPlanejamento, and the window's commands run
// by slot name on the window object handed over there. Without a window
// every operation that needs one does nothing.

#include "panels/RegistroHistoricoLaudoFalado.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

class CVolumeCTR;
class QFrame;
class QMenu;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

/// What the planning panel asks of the main window.
struct ChamadasPlanejamento {
    /// Receives the menu commands by slot name: menuController(),
    /// removerNode(), removerTodosSubs(), sincronizarFasesGUI(),
    /// carregarFases(), duplicaRelatorio(), grupoRelPaciente() and
    /// garantirLaudoDinamicoPlanejamento().
    QPointer<QObject> janela;
    std::function<bool()> panVisivel;
    std::function<bool()> cortesVisivel;
    std::function<bool()> modoAnonimo;
    /// Sets pane 0, 1, 2, 3, 4 or 8 up from the parts of a phase's name
    /// ("Cortes_3x4_40_2": prefix, matrix, size and step); the panel has
    /// checked that the pane is shown.
    std::function<void(int lado, const QStringList& partes)> aplicarFaseNoLado;
    /// The open study; without it, the study the settings object publishes.
    std::function<CVolumeCTR*()> estudo;
};

/// The generated form of the panel, in declaration order.
struct FormularioPlanejamento {
    QVBoxLayout* verticalLayout_17 = nullptr;
    QPushButton* btnACCPlanejamento = nullptr;
    QFrame* fmeHoldPlanejamento = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QTreeWidget* tvwFases = nullptr;
    QTextEdit* lblAjuda = nullptr;
    QTextEdit* txtComentarios = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnACCLaudo = nullptr;
    QFrame* fmeHoldLaudo = nullptr;
    QVBoxLayout* verticalLayout_18 = nullptr;
    QFrame* frame_5 = nullptr;
    void setupUi(QWidget* painel);
};

class CPlanejamentoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPlanejamentoWidget(QWidget* parent = nullptr);
    ~CPlanejamentoWidget() override;

    /// The window's side, handed over once it exists.
    void setChamadas(ChamadasPlanejamento chamadas);

    /// Builds and runs the context menu for the current item of `arvore`
    /// (the file, phase or group-root form); nothing for a null tree, no
    /// current item or no window.
    void exibirMenuFases(QTreeWidget* arvore);
    /// Header column 2 "+", column widths 350, 16 and 8.
    void ajustarCabecalhoFases();
    QTreeWidgetItem* faseAtual() const;
    QTreeWidget* arvoreFases() const;
    void setAjuda(const QString& html);
    void setComentarios(const QString& html);
    QString textoComentarios() const;
    /// The boxes' English default texts (a language other than Portuguese).
    void textosIniciais();
    /// The report section's body, host of the dynamic report form.
    QWidget* frameLaudo() const;
    bool laudoAberto() const;
    /// The accordion step of the named header button, as if pressed.
    void abrirAcordeon(const QString& nomeBotao);

    // --- the spoken-report history -----------------------------------------
    /// A dictated finding was drawn: kept pending while a case folder is
    /// open (nothing kept otherwise), stamped with the local time.
    void registrarHistoricoLaudoFalado(const QString& descricao, const QString& dente, const QString& regiao,
                                       const QString& trecho, int numeroFase);
    /// The project was saved: every pending record appended to the case's
    /// history file in order, then the pending list emptied (also when a
    /// write failed, or without a case folder).
    void salvarHistoricoLaudoFalado();
    /// A finding drawing or phase `numeroFase` went: its first pending
    /// record and its first file element are taken out; with `notificar`
    /// the first slice-view drawing of that phase is deleted and
    /// signalFaseLaudoRemovidaPorHistorico emitted. False for a negative
    /// number or when nothing was taken out.
    bool removerHistoricoFase(int numeroFase, bool notificar);
    /// Another study opens: the pending records are dropped unwritten.
    void limparHistoricoLaudoFalado();
    /// The pending records, in registration order.
    const QList<RegistroHistoricoLaudoFalado*>& historicoPendente() const { return m_pendentes; }

signals:
    void signalSelecionaFase(QTreeWidgetItem* item, int coluna);
    void signalConfirmarFase();
    void signalSalvarComentario();
    /// A report command for the window's report launcher.
    void signalReportAction(QString acao);
    void signalFaseLaudoRemovidaPorHistorico(int numeroFase);

public slots:
    /// A phase whose name encodes a pane configuration sets that pane up.
    void faseDuploClique(QTreeWidgetItem* item, int coluna);
    void onAccordionPressed();
    void onTxtComentariosFocusAboutToChange();
    void onContextMenuFases(QPoint pt);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    CVolumeCTR* estudoAberto() const;
    QString pastaCasoAberta() const;
    void preencherMenuArquivo(QMenu* menu);
    void preencherMenuFase(QMenu* menu);
    void preencherMenuGrupo(QMenu* menu);
    /// An action of the menu whose trigger calls `slot` on the window.
    void acaoJanela(QMenu* menu, const QString& texto, const char* nome, const char* slot);
    void acaoRelatorio(QMenu* menu, const QString& texto, const QString& acao);
    void estilizarAcordeao();

    std::unique_ptr<FormularioPlanejamento> m_ui;
    QList<RegistroHistoricoLaudoFalado*> m_pendentes;
    ChamadasPlanejamento m_chamadas;
};

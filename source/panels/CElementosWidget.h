#pragma once
// The scene elements panel of the "Elem." tab: the element tree and the
// element and canal lists. Created by the main window's form with its tab
// page as parent.
//
// It holds the containers the main window fills at construction: the canal
// section (where the mandibular-canal and guide panels live), the
// add-implant button and the routine list "lstRotinas"; and the element
// list "lstAtores", the canal list "lstCanais" and the element tree, whose
// rows the main window writes. The commands of a row (select, show/hide,
// colour, delete) act on the current study's element list.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

struct CAtor;
class QAbstractButton;
class QColor;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QTreeWidget;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QVBoxLayout;

class CElementosWidget : public QWidget {
    Q_OBJECT
public:
    explicit CElementosWidget(QWidget* parent = nullptr);

    void criarArvoreElementos() {}
    void abrirSecaoCanal(bool aberta);
    /// Opens the accordion section whose header button is `botao`
    /// ("btnACCElementos", "btnACCCanalIA"). The panel's accordion is not
    /// built: the name is only kept.
    void abrirAcordeon(const QString& botao) { m_acordeonAberto = botao; }
    QString acordeonAberto() const { return m_acordeonAberto; }
    void mostrarSubCanal(bool mostrar);
    /// The canal section's container (the parent of the canal and guide panels).
    QWidget* containerSecaoCanal() const { return m_secaoCanal; }
    /// Called when the canal section closes.
    void setCallbackElemento(std::function<void()> fechar) { m_fecharCanal = std::move(fechar); }
    /// Places the AI canal panel (and its button) at the top of the canal section.
    void inserirSecaoCanalIA(QWidget* canal, QAbstractButton* botaoIA, bool visivel);
    QToolButton* botaoAdicionarImplante() const { return m_btnAdicionarImplante; }
    /// Places a panel right after the pins section, at the end of the canal section.
    void inserirWidgetAposPinos(QWidget* w);
    void abrirSecaoPinos(bool aberta) { m_pinosAbertos = aberta; }
    bool secaoPinosAberta() const { return m_pinosAbertos; }
    void conectarSinais(QObject* janela) { Q_UNUSED(janela) }
    void inicializarCorCanal() {}
    void traduzirBotoesSecoes() {}
    void traduzirArvoreElementos() {}
    /// Empties the routine list.
    void configurarListaRotinas();
    /// Appends an item to the routine list (which takes it).
    void adicionarItemRotina(QListWidgetItem* item);
    QListWidget* listaRotinas() const { return m_lstRotinas; }
    /// A row for a scene element, with the on/off icon `icone`; the text is
    /// the element's name until the window writes the row's own.
    void adicionaListaAtores(CAtor* ator, const QString& icone);
    const QList<CAtor*>& atoresListados() const { return m_atores; }
    /// The element list and its row of `ator` (null when not listed).
    QListWidget* listaElementos() const { return m_lstAtores; }
    QListWidgetItem* linhaDoElemento(const CAtor* ator) const;
    /// The canal list: one row per canal element, its data (role 4) the
    /// element's index.
    QListWidget* listaCanais() const { return m_lstCanais; }
    /// The canal presets (index 0: none) and the canal thickness.
    QComboBox* comboPresetCanal() const { return m_cmbPresetCanal; }
    QDoubleSpinBox* espessuraCanal() const { return m_spbEspessuraCanal; }
    /// The element tree: one entry per listed element under its phase text.
    QTreeWidget* arvoreElementos() const { return m_arvore; }
    void atualizarArvoreElementos();
    /// Element `indice` of the study's list (-2: none) becomes the selected
    /// one and its row the current row.
    void selecionarElemento(int indice);
    int elementoSelecionado() const { return m_selecionado; }
    /// Clears the row selection (the study's selection too).
    void limparSelecao();
    /// Shows or hides the element of a row; its icon follows ("ligado.png" /
    /// "desligado.png"). Returns 1 now hidden, 0 now shown, -1 no such row.
    int alternarVisibilidade(int linha);
    /// The element of a row takes colour `cor`.
    void definirCor(int linha, const QColor& cor);
    /// Takes the selected rows' elements out of the views and the study's
    /// list, and their rows out of the panel.
    void excluirSelecionados();
    /// Forgets every element row (the study lets its elements go).
    void limparElementos();
    /// The index in the study's element list of a row's element (-1 none).
    int indiceDaLinha(int linha) const;
    /// The canal angulation button's and the show-canal-in-MPR box's states.
    void setAngularCanalMarcado(bool marcado) { m_angularCanal = marcado; }
    bool angularCanalMarcado() const { return m_angularCanal; }
    void setCanalNaMPR(bool marcado) { m_canalNaMPR = marcado; }
    bool canalNaMPR() const { return m_canalNaMPR; }
    /// "Marcar sem ajustar": canal points go where clicked.
    bool marcarSemAjustar() const;

signals:
    void signalAbrirCanalMandibular();
    /// A control of the panel was used: its object name, no parameters.
    void signalMenuController(QString ch, QString parametros);

private:
    QVBoxLayout* m_layoutCanal = nullptr;
    QWidget* m_secaoCanal = nullptr;
    QToolButton* m_btnAdicionarImplante = nullptr;
    QListWidget* m_lstRotinas = nullptr;
    QListWidget* m_lstAtores = nullptr;
    QListWidget* m_lstCanais = nullptr;
    QTreeWidget* m_arvore = nullptr;
    QComboBox* m_cmbPresetCanal = nullptr;
    QDoubleSpinBox* m_spbEspessuraCanal = nullptr;
    QCheckBox* m_chkMarcarSemAjustar = nullptr;
    /// A row was clicked: its element becomes the study's selection.
    void linhaClicada(QListWidgetItem* item);
    std::function<void()> m_fecharCanal;
    bool m_pinosAbertos = true;
    QList<CAtor*> m_atores;
    int m_selecionado = -1;
    bool m_angularCanal = false;
    bool m_canalNaMPR = false;
    QString m_acordeonAberto;
};

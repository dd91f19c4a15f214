#pragma once
// The scene elements panel of the "Elem." tab: the element tree and the
// element and canal lists. Created by the main window's form with its tab
// page as parent.
//
// So far it holds the containers the main window fills at construction:
// the canal section (where the mandibular-canal and guide panels live), the
// add-implant button and the routine list "lstRotinas".

#include <QList>
#include <QWidget>

#include <functional>

struct CAtor;
class QAbstractButton;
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
    /// A row for a scene element, with the on/off icon `icone`.
    void adicionaListaAtores(CAtor* ator, const QString& icone);
    const QList<CAtor*>& atoresListados() const { return m_atores; }
    /// The row of element `indice` becomes the current one (-2: none).
    void selecionarElemento(int indice) { m_selecionado = indice < 0 ? -1 : indice; }
    int elementoSelecionado() const { return m_selecionado; }
    /// The canal angulation button's and the show-canal-in-MPR box's states.
    void setAngularCanalMarcado(bool marcado) { m_angularCanal = marcado; }
    bool angularCanalMarcado() const { return m_angularCanal; }
    void setCanalNaMPR(bool marcado) { m_canalNaMPR = marcado; }
    bool canalNaMPR() const { return m_canalNaMPR; }

signals:
    void signalAbrirCanalMandibular();

private:
    QVBoxLayout* m_layoutCanal = nullptr;
    QWidget* m_secaoCanal = nullptr;
    QToolButton* m_btnAdicionarImplante = nullptr;
    QListWidget* m_lstRotinas = nullptr;
    std::function<void()> m_fecharCanal;
    bool m_pinosAbertos = true;
    QList<CAtor*> m_atores;
    int m_selecionado = -1;
    bool m_angularCanal = false;
    bool m_canalNaMPR = false;
};

#pragma once
// The 3D filter gallery panel of the "3D" tab: filters, lights, landmark
// points and the tools grid. Created by the main window's form with its tab
// page as parent. So far: the filter gallery (the tree `twFiltros` of the
// data folder's "Filtros/", one icon list per sub-folder group, each icon
// the filter's ".bmp" thumbnail; a double click applies the filter to the
// open study's 3D view), which section is open and whether the lifelike
// render tool and sections are shown.

#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class CFiltrosFavoritosWidget;
class CfrmHistograma;

#include <array>
#include <functional>

class CVolumeCTR;
class CBuildPST;

class CFiltros3dWidget : public QWidget {
    Q_OBJECT
public:
    explicit CFiltros3dWidget(QWidget* parent = nullptr);

    enum class Secao { Nenhuma, Filtros, Luzes, Pontos };
    /// Opens one section (filters if asked, else lights, else the landmark
    /// points) and collapses the others.
    void abrirAcordeon(bool filtros, bool luzes, bool pontos) {
        m_secao = filtros ? Secao::Filtros : luzes ? Secao::Luzes : pontos ? Secao::Pontos : Secao::Nenhuma;
    }
    Secao secaoAberta() const { return m_secao; }
    void mostrarFerramentaRealista(bool mostrar) { m_ferramentaRealista = mostrar; }
    void mostrarSecoesRealista(bool mostrar) { m_secoesRealista = mostrar; }
    bool ferramentaRealistaVisivel() const { return m_ferramentaRealista; }
    bool secoesRealistaVisiveis() const { return m_secoesRealista; }
    void traduzirTextos() {}
    /// (Re)loads the gallery from the data folder's "Filtros/" (the
    /// "*.flt" and "*.f3d" files, sub-folders as groups). Lists are rebuilt,
    /// so the current list is none afterwards.
    void carregarFiltros3d();
    /// The gallery tree ("twFiltros").
    QTreeWidget* arvoreFiltros() const { return m_twFiltros; }
    /// The favourites tree ("twFavoritos") and its list (a double click
    /// applies the favourite, mode 0).
    QTreeWidget* arvoreFavoritos() const { return m_twFavoritos; }
    CFiltrosFavoritosWidget* favoritos = nullptr;
    /// The transfer-function editor of the panel's top-level window
    /// ("frmHistograma"): the one there is reused, else one is made with
    /// that window as parent; shown normal, raised and activated.
    CfrmHistograma* abrirEditorFiltro();
    /// Applies the library filter named by `caminho` (a path relative to
    /// "filtros/", an absolute path or a bare file name) to the open study's
    /// 3D view; mode 2 also colours the slice views. Nothing when no study
    /// with a 3D view is open or no library record matches.
    void aplicarFiltro3d(const QString& caminho, int modo);
    void configurarGradePontos() {}
    /// The landmark grid's current landmark (idPonto 0: the definition at
    /// index `seq` of the pending list).
    void selecionarPontoAtual(int idPonto, int seq) {
        m_pontoAtual = idPonto;
        m_seqPonto = seq;
    }
    int pontoAtual() const { return m_pontoAtual; }
    int seqPontoAtual() const { return m_seqPonto; }
    /// The patient range of the 3D view.
    void setShiftPaciente(double valor) { m_shiftPaciente = valor; }
    double shiftPaciente() const { return m_shiftPaciente; }

    /// Runs one of the panel's filter actions by name ("actionCadastro3D",
    /// "pRepararFiltros", "pGaleriaPaciente", "pLimparVideo", "pAddVideo",
    /// "pAplicarMPR", "pBloquearFiltro", "pDesbloquearFiltro",
    /// "pAtualizarIcone", "btnShiftPadrao"): true for those names, whatever
    /// they could do, and false for any other, which the window's dispatcher
    /// then handles. `parametros` is not used.
    bool executarAcaoFiltro(const QString& nome, const QString& parametros);
    /// The names executarAcaoFiltro takes.
    static QStringList acoesFiltro();
    /// The filters marked for the camera videos (file names in the data
    /// folder's "Filtros/").
    const QStringList& listaFiltrosVideo() const { return m_filtrosVideo; }
    /// The filter chosen in the last list the user touched: the first
    /// selected item's stored path, else (with `usarAtual`) the current
    /// item's; empty without such a list or item.
    QString filtroSelecionado(bool usarAtual = false) const;

    /// What the panel asks of the window, held by value: queries (entries 1
    /// to 4), one action per tool of the tools grid (entries 5 to 19) and the
    /// filter-change notification (entry 20). Empty entries are not called.
    struct Callbacks {
        std::function<CVolumeCTR*()> estudoAtual;  ///< 1
        std::function<CBuildPST*()> dados;         ///< 2
        std::function<void()> consulta3, consulta4;
        /// Entry 5 + i is ferramentas[i].
        std::array<std::function<void()>, 15> ferramentas;
        /// 20: filter name, density shift, transparency, patient range.
        std::function<void(const QString&, double, double, double)> filtroAlterado;
    };
    void setCallbacks(Callbacks c) { m_callbacks = std::move(c); }
    const Callbacks& callbacks() const { return m_callbacks; }
    /// A tool of the grid used: runs entry `entrada` (5 to 19) when the window
    /// gave one; false when that entry is empty or out of range.
    bool acionarFerramenta(int entrada) {
        if (entrada < 5 || entrada > 19) return false;
        const auto& f = m_callbacks.ferramentas[static_cast<size_t>(entrada - 5)];
        if (!f) return false;
        f();
        return true;
    }
    /// The chosen filter changed: tells the window, when it asked to be told.
    bool notificarFiltroAlterado(const QString& filtro, double shift, double transparencia, double faixa) {
        if (!m_callbacks.filtroAlterado) return false;
        m_callbacks.filtroAlterado(filtro, shift, transparencia, faixa);
        return true;
    }

signals:
    void signalAdicionarAnalise();

public slots:
    /// A gallery item double-clicked: its filter is applied (mode 0).
    void onSelecionaFiltroItem(QListWidgetItem* item);
    /// A gallery item clicked: its list becomes the current one.
    void onCliqueFiltro(QListWidgetItem* item);
    /// A favourite double-clicked: its filter is applied (mode 0).
    void onFavoritoDoubleClicked(QString nomeFiltro);

private:
    QTreeWidget* m_twFiltros = nullptr;
    QTreeWidget* m_twFavoritos = nullptr;
    /// The gallery list the user last touched; null after every reload.
    QListWidget* m_listaFiltrosAtual = nullptr;
    Secao m_secao = Secao::Nenhuma;
    bool m_ferramentaRealista = true;
    bool m_secoesRealista = true;
    int m_pontoAtual = -1;
    int m_seqPonto = -1;
    double m_shiftPaciente = 0;
    QStringList m_filtrosVideo;
    Callbacks m_callbacks;
};

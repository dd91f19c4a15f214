#pragma once
// The 3D filters panel of the "3D" tab: it drives the open study's volume
// rendering. The filter library (data folder's "Filtros/") as an icon
// gallery grouped by sub-folder, applied to the 3D view (and on request to
// the slice views); a context menu of filter actions (edit, scanner
// default, favourites, video list, lock, thumbnail); the controls that
// shape the rendering (threshold shift with fine tuning, transparency,
// patient range, noise reduction, smoothing, background colour); the
// favourites list and the tools panel above the sections.
//
// The panel never owns the study: it reaches the volume, the data store and
// the window through the call-back record (CallbacksFiltros3d), each empty
// member with its fallback. Without a volume with a 3D view every handler
// does nothing; a path that matches no library record applies nothing. Only
// library records are applied, and a gallery, favourite or special-geometry
// name becomes a path inside "Filtros/" only. Menus, colours, questions and
// dialogs go through the user-interaction seams. UI thread only.

#include "panels/CallbacksFiltros3d.h"
#include "panels/FormularioFiltros3d.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QAbstractItemModel;
class QModelIndex;
class QSplitter;
class QTreeWidget;
class CFiltrosFavoritosWidget;
class CfrmHistograma;
class FerramentasWidget;
struct Ponto;

class CFiltros3dWidget : public QWidget {
    Q_OBJECT
public:
    explicit CFiltros3dWidget(QWidget* parent = nullptr);
    ~CFiltros3dWidget() override;

    /// The form (owned).
    std::unique_ptr<FormularioFiltros3d> ui;

    enum class Secao { Nenhuma, Filtros, Luzes, Pontos };
    /// Opens one section (filters if asked, else lights, else the landmark
    /// points while pontosDisponiveis holds) and closes all others, the
    /// lifelike-render sections included; the six headers are restyled.
    void abrirAcordeon(bool filtros, bool luzes, bool pontos);
    /// The open one of the filters, lights and landmark sections (none when
    /// a lifelike-render section or nothing is open).
    Secao secaoAberta() const;
    /// Shows or hides the tools panel's "btnFerramenta_solumbra" button.
    void mostrarFerramentaSolumbra(bool mostrar);
    /// The lifelike-render headers: the appearance header follows `mostrar`,
    /// the lights and camera headers stay hidden; false also hides the three
    /// frames; a header is styled open when shown with its frame shown.
    void mostrarSecoesSolumbra(bool mostrar);
    bool ferramentaSolumbraVisivel() const { return m_ferramentaSolumbra; }
    bool secoesSolumbraVisiveis() const { return m_secoesSolumbra; }

    // --- landmark points ---------------------------------------------------
    /// `grdPontos` shows `modelo` (the case's landmark model, not owned);
    /// its current-row changes reach onPontosCurrentChanged once.
    void setModeloPontos(QAbstractItemModel* modelo);
    /// `grdPontos` selects whole rows, one at a time.
    void configurarGradePontos();
    /// `grdPontos`' columns fit their contents.
    void ajustarColunasPontos();
    /// Repaints `grdPontos` at once.
    void repintarPontos();
    /// Schedules a repaint of `grdPontos`' viewport.
    void atualizarPontos();
    /// Whether the landmark section may open: false hides its header and
    /// its section, and abrirAcordeon never opens it.
    void setPontosDisponiveis(bool disponivel);
    /// Shows or hides the analysis button, the grid and the instruction.
    void mostrarControlesPontos(bool mostrar);
    /// Makes a landmark current. idPonto not 0: the grid's row for that id
    /// becomes current. Otherwise row `linha` of the case landmark model:
    /// its library landmark becomes the slice views' pending definition,
    /// the row is selected, `lblPontos` shows the instruction with the
    /// landmark's name and description (HTML-escaped, so catalogue text
    /// shows literally) and the landmark's 3D filter ("Filtros/<name>.flt",
    /// else ".f3d", never a path outside "Filtros/") is loaded into the 3D
    /// view. Nothing without the data store, the volume and its slice views;
    /// a row outside the model or an id the catalogue lacks changes nothing.
    void selecionarPontoAtual(int idPonto, int linha);
    /// The arguments of the last selecionarPontoAtual call (-1 before one).
    int pontoAtual() const { return m_pontoAtual; }
    int seqPontoAtual() const { return m_seqPonto; }
    /// The bilingual texts set by language.
    void traduzirTextos();
    /// (Re)loads the favourites and the gallery from the data folder's
    /// "Filtros/" ("*.flt" and "*.f3d", sub-folders as groups). Lists are
    /// rebuilt, so the current list is none afterwards.
    void carregarFiltros3d();
    QTreeWidget* arvoreFiltros() const;
    QTreeWidget* arvoreFavoritos() const;
    CFiltrosFavoritosWidget* favoritos = nullptr;
    FerramentasWidget* ferramentas = nullptr;
    /// Whether the landmark-point section may open (setPontosDisponiveis).
    bool pontosDisponiveis = true;
    /// The transfer-function editor of the panel's top-level window
    /// ("frmHistograma"): the one there is reused, else one is made with
    /// that window as parent; shown normal, raised and activated.
    CfrmHistograma* abrirEditorFiltro();
    /// Applies the library filter named by `caminho` (a path relative to
    /// "filtros/", an absolute path inside it or a bare file name) to the
    /// open study's 3D view; mode 2 also colours the slice views. Nothing
    /// when no study with a 3D view is open or no library record matches.
    void aplicarFiltro3d(const QString& caminho, int modo);
    /// aplicarFiltro3d in mode 0 (the special-geometry window).
    void aplicarFiltro(const QString& nome) { aplicarFiltro3d(nome, 0); }
    /// Puts the stored patient range into its slider, signals blocked.
    void setShiftPaciente(int valor);
    int shiftPaciente() const;
    /// The threshold shift from outside (the scanner window): moves the
    /// slider, or re-applies the shift when it already shows `valor`.
    void setShiftFiltro(int valor);

    /// Runs one of the panel's filter actions by name ("actionCadastro3D",
    /// "pRepararFiltros", "pGaleriaPaciente", "pLimparVideo", "pAddVideo",
    /// "pAplicarMPR", "pBloquearFiltro", "pDesbloquearFiltro",
    /// "pAtualizarIcone", "btnShiftPadrao"): true for those names, false for
    /// any other, which the window's dispatcher then handles. `parametros`
    /// is not used.
    bool executarAcaoFiltro(const QString& nome, const QString& parametros);
    /// The names executarAcaoFiltro takes.
    static QStringList acoesFiltro();
    /// The filters marked for the camera videos, in the order added
    /// (duplicates kept).
    QStringList listaFiltrosVideo() const { return m_filtrosVideo; }
    /// The filter chosen in the last list the user touched: the first
    /// selected item's stored path, else (with `usarAtual`) the current
    /// item's; empty without such a list or item.
    QString filtroSelecionado(bool usarAtual = false) const;

    void setCallbacks(const CallbacksFiltros3d& c);
    const CallbacksFiltros3d& callbacks() const { return m_callbacks; }

    /// The sliders' style sheets (the window's layout switch).
    void aplicarEstiloControles(const QString& estiloSliders, const QString& estiloSliderVertical);
    /// `frameFiltro` becomes the splitter's next widget (null: nothing).
    void adicionarAoSplitterFiltros(QSplitter* splitter);
    /// `frameFiltro` back into `holdFltPrincipal`.
    void reanexarFrameFiltro();
    void mostrarFrameFiltro(bool mostrar);

    /// The segmentation chooser of the tools panel's "segmentacao" tool.
    void escolherSegmentacao();

signals:
    void signalAdicionarAnalise();

public slots:
    void onSelecionaFiltroItem(QListWidgetItem* item);
    void onCliqueFiltro(QListWidgetItem* item);
    void onContextMenuFiltros(QPoint pt);
    void onFavoritoDoubleClicked(QString nomeFiltro);
    void onShiftPadraoPressed();
    void onAcordeonPressed();
    void onLimparPlanosERecortePressed();
    void onSetCorFundo();
    void onSetReducaoRuido(int);
    void onSetGaussian(int);
    void onSetShiftFiltroGUI(int valor);
    void onSldShiftRelease();
    void onAjusteFino();
    void onSetShiftAlturaFiltro(int valor);
    void onSetShiftPaciente(int);
    /// A press on a grid row, and the grid's current-row change (the
    /// current row when valid, else the previous one): an unmarked landmark
    /// becomes the pending one (selecionarPontoAtual(0, row)); a marked one
    /// becomes the current marked point, the cameras centre on it when
    /// call-back 3 says so, and the 3D cursor goes to it.
    void onPontosPressed(const QModelIndex& indice);
    void onPontosCurrentChanged(const QModelIndex& atual, const QModelIndex& anterior);
    /// Selects the first landmark from the current row on (then from row 0)
    /// whose name holds `texto`, any case; nothing for an empty text.
    void onPesquisarPontoTextChanged(const QString& texto);
    /// A light slider moved: its spin box follows and the light goes to the
    /// three spin-box values (world mm).
    void onLuzSliderMoved(int valor);
    /// "Ok", "Reset" or a spin box's edit: the sliders take the spin-box
    /// values (Reset: all 0) and the light goes there; (0, 0, 0) removes it.
    void onAplicarLuz();
    /// "Posição MPR" / "Com Linhas": the 3D cursor at the slice crossing or
    /// away at (-1000, -1000, -1000), its sphere and lines shown as ticked.
    void onChkPosicaoCirculoClicked();
    /// The cursor sphere's radius becomes valor / 100 mm.
    void onSetTamanhoEsfera(int valor);
    void editarFiltroSelecionado();
    void defineFiltroPadraoSelecionado();

private:
    // Call-back members with their fallbacks.
    CVolumeCTR* volume() const;
    CBuildPST* dados() const;
    bool panoramicaVisivel() const;
    /// The volume when it has its 3D view, else null.
    CVolumeCTR* volumeCom3d() const;
    void sincronizarFiltroAtual(QString nome);
    void definirBloqueioFiltro(bool bloquear);
    void atualizarIconeFiltro();
    void construirFerramentas();
    void mostrarAnalises(CVolumeCTR* estudo, bool mostrar);
    /// Renders the 3D view unless re-applying its layers already did.
    void renderizarSeSemCamadas(CVolumeCTR* estudo);

    QListWidget* listaFiltrosAtual = nullptr;
    /// The landmark definition of the catalogue for the case model's row.
    const Ponto* definicaoDaLinha(int linha) const;
    /// Makes `linha` the grid's current row.
    void selecionarLinhaGrade(int linha);
    void escolherLinhaPonto(int linha);
    void restilizarCabecalhos();

    bool m_ferramentaSolumbra = true;
    bool m_secoesSolumbra = true;
    int m_pontoAtual = -1;
    int m_seqPonto = -1;
    QStringList m_filtrosVideo;
    CallbacksFiltros3d m_callbacks;
};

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
class QModelIndex;
class QSplitter;
class QTreeWidget;
class CFiltrosFavoritosWidget;
class CfrmHistograma;
class FerramentasWidget;

class CFiltros3dWidget : public QWidget {
    Q_OBJECT
public:
    explicit CFiltros3dWidget(QWidget* parent = nullptr);
    ~CFiltros3dWidget() override;

    /// The form (owned).
    std::unique_ptr<FormularioFiltros3d> ui;

    enum class Secao { Nenhuma, Filtros, Luzes, Pontos };
    /// Opens one section (filters if asked, else lights, else the landmark
    /// points) and collapses the others.
    void abrirAcordeon(bool filtros, bool luzes, bool pontos);
    Secao secaoAberta() const { return m_secao; }
    void mostrarFerramentaRealista(bool mostrar);
    void mostrarSecoesRealista(bool mostrar);
    bool ferramentaRealistaVisivel() const { return m_ferramentaRealista; }
    bool secoesRealistaVisiveis() const { return m_secoesRealista; }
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
    /// Whether the landmark-point section may open.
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
    void configurarGradePontos() {}
    /// The landmark grid's current landmark (idPonto 0: the definition at
    /// index `seq` of the pending list).
    void selecionarPontoAtual(int idPonto, int seq) {
        m_pontoAtual = idPonto;
        m_seqPonto = seq;
    }
    int pontoAtual() const { return m_pontoAtual; }
    int seqPontoAtual() const { return m_seqPonto; }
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
    Secao m_secao = Secao::Nenhuma;
    bool m_ferramentaRealista = true;
    bool m_secoesRealista = true;
    int m_pontoAtual = -1;
    int m_seqPonto = -1;
    QStringList m_filtrosVideo;
    CallbacksFiltros3d m_callbacks;
};

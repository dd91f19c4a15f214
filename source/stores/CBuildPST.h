#pragma once
// The data store behind an open study: one object per main window that
// hands out the catalogue models (landmark points, analyses, factors,
// normal ranges, video scripts, measurement styles), the record lists (3D
// filters, 2D presets, saved view states, DICOM summary, print layouts,
// curve presets, templates, regions, descriptions, recent cases, work
// orders), the treatment-plan object and the case-file object.
//
// Every member is created the first time somebody asks for it and then
// kept: a getter never fails, never reloads and returns the same object on
// every call. The reloading operations put a new member in place; the one
// they replace is kept alive (forms keep the lists they were given) and
// freed only with the store, which lives as long as the main window.
//
// The records the store made or was handed go with the store too, each
// once, whatever list holds it then: the landmark points of both point
// models (those a case's copy replaced included; through the points'
// arena, which frees them with the last point model), the plan's reference
// phases, the view states read from a case's "posicao.dat", and the phases
// and states handed over by adotarFase and adotarPosicao (the study's new
// phases, the window's default and root phases, a plan read from its file,
// with its implant entries), with the scene-element records those
// phases hold (CFases::atores, made by the plan's reader). Until then none
// is freed when it
// leaves a list: the tree, the panels and the forms keep pointers to them.
// Records a caller only puts in a list stay the caller's.
//
// One store serves every study opened in its window, one at a time: opening a
// study first lets go of what the store held for the one before
// (esquecerEstudo), then points the catalogues at the study's per-case copies
// in its case folder (caminhosArquivos); saving writes the copies back (salvarArquivosCaso)
// together with the project JSON (exportarProjetoJson). The open study is
// the settings object's `volumeAtual`.
//
// Per-case copies in the case folder:
//   "pontos.dat"              both point models         read only
//   "relatorios.dat"          the analysis model        read only
//   "fatores.dat"             the factor model          read only
//   "fatoresNormalidade.dat"  the normal-range model    read only
//   "posicao.dat"             the saved view states     read and written
//   "filtros.dat"             the study's used filters  read and written
//                             (a missing one starts as a copy of the data
//                             folder's "filtrosviewer.dat")

#include "app/Traducao.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ElementoDicom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class CArquivoCaso;
class CCatalogoDescricoes;
class CCatalogoRegioes;
class CDescricao;
class CFatoresNormalidadePST;
class CFatoresPST;
class CGravaVideoPST;
class CMedidaPropPST;
class CPaginaImpressao;
class CPontosPST;
class CRegiao;
class CRelatoriosPST;
class ListaImpressao;
class ListaVetores;
struct CFiltroPreset;
struct CFases;
struct CPosicao;
struct CAtor;
struct Ponto;
struct CVetor;
struct ItemProcesso;
struct Template;

class CBuildPST {
public:
    CBuildPST();
    ~CBuildPST();
    CBuildPST(const CBuildPST&) = delete;
    CBuildPST& operator=(const CBuildPST&) = delete;

    // --- members, created on first use --------------------------------------
    /// The landmark points of the open case (icons and the points of kind
    /// 0), with the ten registration points ("Reg Left n", "Reg Right n",
    /// ids 10000 to 10009).
    CPontosPST* pontosCaso();
    /// Every landmark point of the data folder, sorted by id, with the
    /// registration points.
    CPontosPST* pontos();
    /// Every analysis of the data folder and the entry "Nenhum".
    CRelatoriosPST* relatorios();
    /// The factor definitions of the data folder.
    CFatoresPST* fatores();
    /// The 3D filter library of the data folder (listarFiltros3d).
    ListaFiltros* filtros();
    /// The object that reads and writes the binary case file.
    CArquivoCaso* arquivoCaso();
    /// The recent cases (listaRecentes).
    QStringList* recentes();
    /// The templates of the data folder (never freed).
    QList<Template*>* templates();
    /// The treatment-plan object, made on first use with the installation's
    /// reference phases (ozra::plano::lerFasesReferencia); its phase list
    /// is its first member (`fases`).
    CPlanoTratamento* fases();
    /// The layout templates of the data folder (the `modelos` list of the
    /// print-layout list).
    QList<CPaginaImpressao*>* layoutsImpressao();
    /// The layouts of the open case's folder (the `doCaso` list of the same
    /// print-layout list; empty while no study is open).
    QList<CPaginaImpressao*>* layoutsImpressaoCaso();
    /// The normal ranges of the data folder.
    CFatoresNormalidadePST* fatoresNormalidade();
    /// The study's saved view states, in the order of "posicao.dat"; empty
    /// at first. The records are never freed (phases point at them).
    QList<CPosicao*>* posicoes();
    /// The DICOM summary of the study open when it is first asked for
    /// (listarResumoDicomAtual).
    ResumoDicom* resumoDicom();
    /// The 2D filter presets of the data folder (listarFiltros2d).
    QList<CFiltroPreset>* presetsFiltro2d();
    /// The video scripts.
    CGravaVideoPST* gravaVideo();
    /// The regions of the data folder's region catalogue.
    QList<CRegiao>* regioes();
    /// The descriptions of the data folder's description catalogue.
    QList<CDescricao>* descricoes();
    /// The file of the description catalogue (read at first when needed).
    QString caminhoDescricoes();
    /// The measurement styles.
    CMedidaPropPST* medidasProp();
    /// The curve presets of the family "vec".
    std::vector<CVetor>* vetores();
    /// The work-order list of the start pages, empty at first.
    QList<ItemProcesso>* processos();
    /// The process types of the work-order list (id, name, the clinic they
    /// were fetched for in `codigo`), empty at first and kept for the life
    /// of the store: the same list as processos().
    QList<ItemProcesso>* listaProcessos() { return processos(); }
    /// Appends the entry (id, name, clinic id) to `lista`.
    static void adicionarProcesso(QList<ItemProcesso>* lista, std::int32_t id, const QString& nome,
                                  std::int32_t idClinica);

    // --- reloading -------------------------------------------------------------
    /// A new empty plan (before the phases of a plan are read again).
    void novoPlano();
    /// A freshly listed set of 2D presets.
    void iniciarPresetsFiltro2d();
    /// A freshly loaded 3D filter library.
    void iniciarFiltros();
    /// A freshly built video-script model holding every script of the data
    /// folder (a model narrowed by CGravaVideoPST::filtrar is replaced).
    void recarregarVideos();
    /// A freshly listed print-layout list.
    void recarregarLayoutsImpressao();
    /// Forgets the DICOM summary: the next resumoDicom builds the summary of
    /// the study open then.
    void esquecerResumoDicom();
    /// Takes `resumo` as the summary of the study open now (made elsewhere,
    /// as resumoDicom would make it).
    void adotarResumoDicom(ResumoDicom resumo);

    // --- one study at a time ---------------------------------------------------
    /// What the store holds for the open study alone (the plan's lists, its
    /// implant entries among them, and the saved view states), as a value:
    /// the window keeps it while another study opens and puts it back when
    /// that open is cancelled or fails.
    struct EstadoEstudo {
        CPlanoTratamento plano;
        QList<CPosicao*> posicoes;
        bool copiaPosicoes = false;
    };
    EstadoEstudo estadoEstudo();
    void restaurarEstadoEstudo(const EstadoEstudo& estado);
    /// Lets go of everything the store holds for the study that was open,
    /// before the next one reads its case: the plan starts again from the
    /// installation's reference phases (read anew, so nothing the last study
    /// attached to them, a model or a curve, comes along), the view states,
    /// the DICOM summary and the case's print layouts are forgotten, and the
    /// per-case catalogue copies go back to the data folder's. A study whose
    /// case holds no plan or no copy of its own then shows none of the one
    /// before, and its save writes none of it. The records let go stay alive
    /// until the store goes (see the file comment).
    void esquecerEstudo();

    // --- ownership ---------------------------------------------------------------
    /// Hands `fase` (made with new) to the store, which frees it when it
    /// goes, with the scene-element records it holds then; handing it
    /// again changes nothing. Its view state is not handed with it.
    void adotarFase(CFases* fase);
    /// Hands `posicao` (made with new) to the store, likewise.
    void adotarPosicao(CPosicao* posicao);
    /// Hands every phase and implant entry the plan holds now to the store:
    /// after a plan was read from its file, whose reader made them all.
    void adotarFasesPlano();

    // --- per-case copies ---------------------------------------------------------
    /// Points the store at the case folder `pastaCaso` (a whole path): every
    /// copy the folder holds replaces the contents of its members (see the
    /// file comment); "filtros.dat" (after the copy of "filtrosviewer.dat"
    /// when it is missing) becomes the open study's used-filter list.
    ///
    /// A copy the folder lacks leaves its member as it is, unless the member
    /// holds an earlier case's copy: then it goes back to the data folder's
    /// catalogue (the saved view states to an empty list, the used filters to
    /// none), so nothing of the previous patient is carried into this case
    /// or written into it by the next save. An empty `pastaCaso` (no case)
    /// holds no copy and is never read or written. Both point models always
    /// end with the registration points, never twice.
    void caminhosArquivos(const QString& pastaCaso);

    /// Hands the 3D filter of every saved view state, in list order, to the
    /// 3D view's filter opening (ozra::estudo::abrirFiltro3dEstudo) with its
    /// name as path and source, the name "none" and loading on, so that the
    /// view adds it to the study's used filters. No view states, no call.
    void registrarFiltrosPosicoes();

    /// Writes the saved view states to "posicao.dat" and the open study's
    /// used filters to "filtros.dat" of `pastaCaso`, each through a
    /// temporary file and a rename. Every copy that could not be written is
    /// logged and listed in `falhas`; then, with `avisar`, the warning
    /// "ltr.erroSalvar" ("Erro ao salvar! Caminho invalido!" / "Error while
    /// saving! Invalid Path!") is shown once (a caller that reports a whole
    /// save itself passes false). Returns whether every copy was written.
    /// The catalogue copies are never written.
    bool salvarArquivosCaso(const QString& pastaCaso, QStringList* falhas = nullptr, bool avisar = true);

    /// Writes the project JSON to `caminho` (indented UTF-8, through a
    /// temporary file and a rename): "projeto" (the open study's case
    /// header), "filtrosUsados", "fases", "relatorios", "fatores", "pontos"
    /// (the data folder's point model), "vetores" and "desenhos" (the slice
    /// views' drawings; an empty array without). Nothing reads it back.
    /// Returns false, with the reason in `erro`, when it was not written.
    bool exportarProjetoJson(const QString& caminho, QString* erro = nullptr);

private:
    /// Keeps a replaced member alive until the store goes.
    template <class T>
    void aposentar(std::unique_ptr<T>& membro) {
        if (membro) m_aposentados.emplace_back(std::move(membro));
    }
    void esvaziarPosicoes();
    /// The points the two point models hold now go to the points' arena
    /// (ArenaRegistros.h), whoever put them in the list: before a case's copy
    /// replaces them, and when the store goes.
    void adotarPontos();

    std::unique_ptr<CPontosPST> m_pontosCaso;
    std::unique_ptr<CPontosPST> m_pontos;
    std::unique_ptr<CRelatoriosPST> m_relatorios;
    std::unique_ptr<CFatoresPST> m_fatores;
    std::unique_ptr<ListaFiltros> m_filtros;
    std::unique_ptr<CArquivoCaso> m_arquivoCaso;
    std::unique_ptr<QStringList> m_recentes;
    std::unique_ptr<QList<Template*>> m_templates;
    std::unique_ptr<CPlanoTratamento> m_fases;
    std::unique_ptr<ListaImpressao> m_layoutsImpressao;
    std::unique_ptr<CFatoresNormalidadePST> m_fatoresNormalidade;
    std::unique_ptr<QList<CPosicao*>> m_posicoes;
    std::unique_ptr<ResumoDicom> m_resumoDicom;
    std::unique_ptr<QList<CFiltroPreset>> m_presetsFiltro2d;
    std::unique_ptr<CGravaVideoPST> m_gravaVideo;
    std::unique_ptr<CCatalogoRegioes> m_regioes;
    std::unique_ptr<CCatalogoDescricoes> m_descricoes;
    std::unique_ptr<CMedidaPropPST> m_medidasProp;
    std::unique_ptr<ListaVetores> m_vetores;
    std::unique_ptr<QList<ItemProcesso>> m_processos;

    /// Members replaced by the reloading operations.
    std::vector<std::shared_ptr<void>> m_aposentados;
    /// What the store frees when it goes (see the file comment).
    std::unordered_set<CFases*> m_fasesProprias;
    std::unordered_set<CPosicao*> m_posicoesProprias;
    std::unordered_set<CAtor*> m_implantesProprios;

    /// Which members hold a case's copy rather than the data folder's
    /// catalogue.
    bool m_copiaPontos = false;
    bool m_copiaRelatorios = false;
    bool m_copiaFatores = false;
    bool m_copiaNormalidade = false;
    bool m_copiaPosicoes = false;
};

/// The settings object's interface translation table.
TabelaTraducao* listaTraducaoAtual();

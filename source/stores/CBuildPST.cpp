/*
 * Holds the models and lists one main window works on, swaps them as cases open and close, and
 * writes back the parts a case keeps. Getters build their member on first call and later return
 * that same object; the reload methods move the old object into a retired list and call the getter
 * again, so pointers handed out earlier stay valid. Opening a case goes through esquecerEstudo,
 * then caminhosArquivos, whose m_copia flags remember which members hold a case's data and must go
 * back to the data folder's. Phases, view states and implant entries sit in the lists as plain
 * pointers, so the store also keeps them in sets of its own and frees them from there in the
 * destructor.
 */
#include "stores/CBuildPST.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/CamposFixos.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "stores/AberturaFiltro3d.h"
#include "stores/ArenaRegistros.h"
#include "stores/ArquivosRegistro.h"
#include "stores/CArquivoCaso.h"
#include "stores/CAtor.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/CFases.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CGravaVideoPST.h"
#include "stores/CMedidaPropPST.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/DesenhosJson.h"
#include "stores/IConsultaEstudo.h"
#include "stores/ItemProcesso.h"
#include "stores/LeituraPlano.h"
#include "stores/ListaImpressao.h"
#include "stores/ListaRecentes.h"
#include "stores/ListaVetores.h"
#include "stores/PresetsFiltro2d.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "stores/Template.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
/// The registration point pairs both point models carry.
constexpr int kParesRegistro = 5;

// The arguments are used only when the member is still empty; on later calls they are ignored. The
// pointer returned stays the member's until aposentar moves the object away.
template <class T, class... Args>
T* criarSeVazio(std::unique_ptr<T>& membro, Args&&... args) {
    if (!membro) membro = std::make_unique<T>(std::forward<Args>(args)...);
    return membro.get();
}

/// The file `nome` of the case folder; empty without a folder (never a
/// name relative to the working folder).
QString arquivoDaPasta(const QString& pasta, const char* nome) {
    if (pasta.isEmpty()) return QString();
    return QDir(pasta).filePath(QString::fromLatin1(nome));
}

/// Copies `origem` to `destino` through a temporary file and a rename;
/// false when the source cannot be read or the copy not written.
bool copiarArquivo(const QString& origem, const QString& destino) {
    // Refuses a folder or a missing path before opening. The whole file is read into memory, which
    // suits small catalogue files.
    if (!QFileInfo(origem).isFile()) return false;
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return ozra::plataforma::gravarArquivoSeguro(destino, f.readAll());
}
}  // namespace

// Defined here, like the destructor, because the header only forward-declares most member types
// and unique_ptr needs the complete type wherever it may destroy one.
CBuildPST::CBuildPST() = default;

CBuildPST::~CBuildPST() {
    // Must run before the lists below are cleared: it finds the points by walking those lists.
    adotarPontos();
    // The lists go first, so that no model or plan is left holding a freed
    // record while the members are destroyed.
    for (CPontosPST* modelo : {m_pontos.get(), m_pontosCaso.get()})
        if (modelo) modelo->lista.clear();
    // Tests the member instead of calling fases(), which would read the reference phases just to
    // throw them away.
    if (m_fases) {
        m_fases->fases.clear();
        m_fases->fasesArquivo.clear();
        m_fases->implantes.clear();
    }
    if (m_posicoes) m_posicoes->clear();
    // The scene-element records of the store's phases are the plan reader's
    // (the scene keeps copies of its own); a record two phases share goes
    // once.
    std::unordered_set<CAtor*> atores;
    // The scene elements are gathered before any phase is deleted, since the lists naming them go
    // with the phases. The set also covers an implant entry that a phase holds too: it is inserted
    // twice but deleted once.
    for (CFases* f : m_fasesProprias) atores.insert(f->atores.cbegin(), f->atores.cend());
    atores.insert(m_implantesProprios.cbegin(), m_implantesProprios.cend());
    atores.erase(nullptr);
    for (CFases* f : m_fasesProprias) delete f;
    for (CAtor* a : atores) delete a;
    for (CPosicao* p : m_posicoesProprias) delete p;
}

// --- members ---------------------------------------------------------------

CPontosPST* CBuildPST::pontosCaso() {
    if (!m_pontosCaso) {
        m_pontosCaso = std::make_unique<CPontosPST>(1, nullptr);
        // Five pairs make ten points, a left and a right one for each number.
        m_pontosCaso->adicionarPontosRegistro(kParesRegistro);
    }
    return m_pontosCaso.get();
}

CPontosPST* CBuildPST::pontos() {
    if (!m_pontos) {
        m_pontos = std::make_unique<CPontosPST>();
        m_pontos->adicionarPontosRegistro(kParesRegistro);
    }
    return m_pontos.get();
}

CRelatoriosPST* CBuildPST::relatorios() {
    return criarSeVazio(m_relatorios);
}

CFatoresPST* CBuildPST::fatores() {
    return criarSeVazio(m_fatores);
}

ListaFiltros* CBuildPST::filtros() {
    // A snapshot of the library at this moment: later changes in the data folder show up only
    // after iniciarFiltros.
    if (!m_filtros) m_filtros = std::make_unique<ListaFiltros>(listarFiltros3d());
    return m_filtros.get();
}

CArquivoCaso* CBuildPST::arquivoCaso() {
    return criarSeVazio(m_arquivoCaso);
}

QStringList* CBuildPST::recentes() {
    // No method of this class replaces this list, so whoever changes the recent cases has to
    // update this object too.
    if (!m_recentes) m_recentes = std::make_unique<QStringList>(listaRecentes());
    return m_recentes.get();
}

QList<Template*>* CBuildPST::templates() {
    if (!m_templates) m_templates = std::make_unique<QList<Template*>>(listaTemplates());
    return m_templates.get();
}

CPlanoTratamento* CBuildPST::fases() {
    if (!m_fases) {
        // A new plan starts from the installation's reference phases.
        m_fases = std::make_unique<CPlanoTratamento>();
        // Each record goes to two places: the plan, which shows it, and the owned set, which frees
        // it. A phase put only in the plan would leak once the plan's lists are replaced.
        for (CFases* f : ozra::plano::lerFasesReferencia()) {
            adicionarFasePlano(m_fases.get(), f);
            m_fasesProprias.insert(f);
        }
    }
    return m_fases.get();
}

QList<CPaginaImpressao*>* CBuildPST::layoutsImpressao() {
    // Points inside the same ListaImpressao that layoutsImpressaoCaso uses, so
    // recarregarLayoutsImpressao replaces both lists at once and earlier pointers keep showing the
    // retired ones.
    return &criarSeVazio(m_layoutsImpressao)->modelos;
}

QList<CPaginaImpressao*>* CBuildPST::layoutsImpressaoCaso() {
    return &criarSeVazio(m_layoutsImpressao)->doCaso;
}

CFatoresNormalidadePST* CBuildPST::fatoresNormalidade() {
    return criarSeVazio(m_fatoresNormalidade);
}

QList<CPosicao*>* CBuildPST::posicoes() {
    return criarSeVazio(m_posicoes);
}

ResumoDicom* CBuildPST::resumoDicom() {
    if (!m_resumoDicom) m_resumoDicom = std::make_unique<ResumoDicom>(listarResumoDicomAtual());
    return m_resumoDicom.get();
}

QList<CFiltroPreset>* CBuildPST::presetsFiltro2d() {
    if (!m_presetsFiltro2d) m_presetsFiltro2d = std::make_unique<QList<CFiltroPreset>>(listarFiltros2d());
    return m_presetsFiltro2d.get();
}

CGravaVideoPST* CBuildPST::gravaVideo() {
    return criarSeVazio(m_gravaVideo);
}

QList<CRegiao>* CBuildPST::regioes() {
    return &criarSeVazio(m_regioes)->lista;
}

QList<CDescricao>* CBuildPST::descricoes() {
    return &criarSeVazio(m_descricoes)->lista;
}

QString CBuildPST::caminhoDescricoes() {
    return criarSeVazio(m_descricoes)->caminho;
}

CMedidaPropPST* CBuildPST::medidasProp() {
    return criarSeVazio(m_medidasProp);
}

std::vector<CVetor>* CBuildPST::vetores() {
    // The family name matters only for whichever call creates the list; exportarProjetoJson passes
    // the same one, so the order of the two calls makes no difference.
    return &criarSeVazio(m_vetores, QStringLiteral("vec"))->vetores;
}

void CBuildPST::adicionarProcesso(QList<ItemProcesso>* lista, std::int32_t id, const QString& nome,
                                  std::int32_t idClinica) {
    adicionarItemProcesso(lista, id, nome, idClinica);
}

QList<ItemProcesso>* CBuildPST::processos() {
    return criarSeVazio(m_processos);
}

// --- reloading -----------------------------------------------------------------

void CBuildPST::novoPlano() {
    // Moving the plan out leaves m_fases null, which is what makes the next call build a new one.
    // That plan is not bare: fases() fills it with the reference phases. If no plan existed yet,
    // nothing is retired.
    aposentar(m_fases);
    fases();
}

void CBuildPST::iniciarPresetsFiltro2d() {
    aposentar(m_presetsFiltro2d);
    presetsFiltro2d();
}

void CBuildPST::iniciarFiltros() {
    aposentar(m_filtros);
    filtros();
}

void CBuildPST::recarregarVideos() {
    aposentar(m_gravaVideo);
    gravaVideo();
}

void CBuildPST::recarregarLayoutsImpressao() {
    aposentar(m_layoutsImpressao);
    layoutsImpressao();
}

void CBuildPST::esquecerResumoDicom() {
    aposentar(m_resumoDicom);
}

void CBuildPST::adotarResumoDicom(ResumoDicom resumo) {
    // Retired rather than overwritten, so a pointer from an earlier resumoDicom() still shows the
    // old summary.
    aposentar(m_resumoDicom);
    m_resumoDicom = std::make_unique<ResumoDicom>(std::move(resumo));
}

// Copies lists of pointers, not the records. The snapshot stays usable after esquecerEstudo
// because that method only empties lists and frees no phase or view state. Calling this on a fresh
// store creates the plan and the view-state list.
CBuildPST::EstadoEstudo CBuildPST::estadoEstudo() {
    EstadoEstudo e;
    e.plano = *fases();
    e.posicoes = *posicoes();
    e.copiaPosicoes = m_copiaPosicoes;
    return e;
}

// Assigns into the existing plan and list instead of replacing them, so pointers obtained from
// fases() and posicoes() see the restored contents.
void CBuildPST::restaurarEstadoEstudo(const EstadoEstudo& estado) {
    *fases() = estado.plano;
    *posicoes() = estado.posicoes;
    // The flag has to travel with the list: it tells the next caminhosArquivos whether these
    // states came from a case file and must be emptied when the new folder has none.
    m_copiaPosicoes = estado.copiaPosicoes;
}

void CBuildPST::esquecerEstudo() {
    // The plan object stays the same (every reader asks fases() anew); its
    // lists start again from fresh reference phases.
    CPlanoTratamento* plano = fases();
    *plano = CPlanoTratamento();
    // Same pairing of plan and owned set as in fases(). The phases let go above remain in the
    // owned set, so pointers to them still hold.
    for (CFases* f : ozra::plano::lerFasesReferencia()) {
        adicionarFasePlano(plano, f);
        m_fasesProprias.insert(f);
    }
    esvaziarPosicoes();
    // Cleared together with the list, so the caminhosArquivos call below finds nothing left to do
    // for the view states.
    m_copiaPosicoes = false;
    esquecerResumoDicom();
    // Only a list already in use is rebuilt; otherwise the first request will list the layouts
    // anyway.
    if (m_layoutsImpressao) recarregarLayoutsImpressao();
    // The catalogues read from the last case's copies go back to the data
    // folder's (an empty case folder holds no copy).
    caminhosArquivos(QString());
}

void CBuildPST::esvaziarPosicoes() {
    // The records are not freed yet: phases of the plan may still point at
    // them.
    posicoes()->clear();
}

// Reads the members directly, so a model nobody asked for is not created here.
void CBuildPST::adotarPontos() {
    for (const CPontosPST* modelo : {m_pontos.get(), m_pontosCaso.get()})
        if (modelo)
            for (Ponto* p : modelo->lista) ArenaRegistros<Ponto>::adotar(p);
}

// --- ownership -------------------------------------------------------------------

void CBuildPST::adotarFase(CFases* fase) {
    if (fase) m_fasesProprias.insert(fase);
}

void CBuildPST::adotarPosicao(CPosicao* posicao) {
    if (posicao) m_posicoesProprias.insert(posicao);
}

// Takes what the plan holds at this moment, so it must be called before novoPlano, esquecerEstudo
// or a removal drops an entry; one dropped earlier is missed. Null implant entries may enter the
// set, as the destructor removes them.
void CBuildPST::adotarFasesPlano() {
    for (CFases* f : fases()->fases) adotarFase(f);
    // The implant entries the reader kept for the next save: nothing else
    // frees them once a later read or a removed implant drops them.
    m_implantesProprios.insert(fases()->implantes.cbegin(), fases()->implantes.cend());
}

// --- per-case copies ------------------------------------------------------------

void CBuildPST::caminhosArquivos(const QString& pastaCaso) {
    // False for an empty path too, so without a case folder no copy is loaded. Each catalogue
    // below then takes one of three ways. Example: case A has "pontos.dat", so it is loaded and
    // the flag set; case B has none, so the data folder's points return and the flag is cleared;
    // case C has none either, and the points are left alone.
    const auto existe = [](const QString& caminho) { return QFileInfo(caminho).isFile(); };

    // Both point models take the same copy.
    CPontosPST* geral = pontos();
    CPontosPST* doCaso = pontosCaso();
    const QString pontosDat = arquivoDaPasta(pastaCaso, "pontos.dat");
    // Has to come before either branch: both replace the lists, and the old points could no longer
    // be reached through them afterwards.
    if (existe(pontosDat) || m_copiaPontos) adotarPontos();
    if (existe(pontosDat)) {
        geral->carregarCopia(pontosDat, false);
        doCaso->carregarCopia(pontosDat, false);
        m_copiaPontos = true;
    } else if (m_copiaPontos) {
        geral->carregar();
        // A per-case model returns to its group 0 points. Any other is emptied by hand, so the
        // reset has to be announced here as well.
        if (doCaso->porCaso()) {
            doCaso->carregarGrupo(0);
        } else {
            doCaso->lista.clear();
            doCaso->anunciarReinicio();
        }
        m_copiaPontos = false;
    }
    // Runs whichever branch was taken, because a list just loaded or emptied may lack the
    // registration points.
    geral->adicionarPontosRegistro(kParesRegistro);
    doCaso->adicionarPontosRegistro(kParesRegistro);

    CRelatoriosPST* analises = relatorios();
    const QString relatoriosDat = arquivoDaPasta(pastaCaso, "relatorios.dat");
    if (existe(relatoriosDat)) {
        analises->carregarCopia(relatoriosDat, false);
        m_copiaRelatorios = true;
    } else if (m_copiaRelatorios) {
        // A fresh listing of the data folder ("Nenhum" included); the
        // earlier records stay alive for the rows that point at them.
        const CRelatoriosPST dadosPasta;
        // Only the contents change; the model object stays, so pointers from relatorios() remain
        // valid.
        analises->lista = dadosPasta.lista;
        analises->anunciarReinicio();
        m_copiaRelatorios = false;
    }

    CFatoresPST* definicoes = fatores();
    const QString fatoresDat = arquivoDaPasta(pastaCaso, "fatores.dat");
    if (existe(fatoresDat)) {
        definicoes->carregarArquivo(fatoresDat);
        m_copiaFatores = true;
    } else if (m_copiaFatores) {
        definicoes->carregar(definicoes->caminhoPasta());
        m_copiaFatores = false;
    }

    CFatoresNormalidadePST* normalidades = fatoresNormalidade();
    const QString normalidadeDat = arquivoDaPasta(pastaCaso, "fatoresNormalidade.dat");
    if (existe(normalidadeDat)) {
        normalidades->carregarArquivo(normalidadeDat);
        m_copiaNormalidade = true;
    } else if (m_copiaNormalidade) {
        normalidades->carregar(normalidades->caminhoPasta());
        m_copiaNormalidade = false;
    }

    const QString posicaoDat = arquivoDaPasta(pastaCaso, "posicao.dat");
    if (existe(posicaoDat)) {
        // Emptied first so that the file's states replace the earlier ones instead of following
        // them.
        esvaziarPosicoes();
        carregarPosicoes(posicoes(), posicaoDat);
        // Adopted at once, because esvaziarPosicoes only clears the list and the records would
        // then have no owner.
        for (CPosicao* p : *posicoes()) adotarPosicao(p);
        m_copiaPosicoes = true;
    } else if (m_copiaPosicoes) {
        // View states have no data-folder catalogue to return to, so the list just becomes empty.
        esvaziarPosicoes();
        m_copiaPosicoes = false;
    }

    const QString filtrosDat = arquivoDaPasta(pastaCaso, "filtros.dat");
    // Called for its effect alone: the library is listed now if it was not yet, even when there is
    // no case folder.
    filtros();
    // Without a case folder, no filter file is created and the open study's used filters are left
    // untouched.
    if (filtrosDat.isEmpty()) return;
    // The result is not checked; what the read below returns decides the list.
    if (!existe(filtrosDat)) copiarArquivo(caminhoDados(QStringLiteral("filtrosviewer.dat")), filtrosDat);
    if (IConsultaEstudo* estudo = estudoConsultado()) {
        // When the read fails the list is cleared, so neither a partial result nor earlier filters
        // remain in use.
        if (!lerListaFiltros(estudo->filtrosUsadosConsulta(), filtrosDat)) estudo->filtrosUsadosConsulta().clear();
    }
}

// Works on the list as it stands, so it has an effect only after caminhosArquivos or a restored
// state has filled it.
void CBuildPST::registrarFiltrosPosicoes() {
    for (const CPosicao* p : *posicoes()) {
        if (!p) continue;
        const QString filtro = ozra::binario::textoCampo(p->filtro3d, ozra::binario::Codificacao::Latin1);
        ozra::estudo::abrirFiltro3dEstudo(filtro, filtro, QStringLiteral("none"), true);
    }
}

bool CBuildPST::salvarArquivosCaso(const QString& pastaCaso, QStringList* falhas, bool avisar) {
    QStringList erros;
    const QString posicaoDat = arquivoDaPasta(pastaCaso, "posicao.dat");
    // Success is counted only if the file is really there afterwards. With an empty folder the
    // path is empty, so this counts as a failure and the method returns false. The used filters
    // are still tried after a failure here.
    if (!salvarPosicoes(*posicoes(), posicaoDat) || !QFileInfo(posicaoDat).isFile()) erros << posicaoDat;

    filtros();
    // With no study open there are no used filters to write, and that is not counted as a failure.
    if (IConsultaEstudo* estudo = estudoConsultado()) {
        const QString filtrosDat = arquivoDaPasta(pastaCaso, "filtros.dat");
        if (!salvarListaFiltros(estudo->filtrosUsadosConsulta(), filtrosDat)) erros << filtrosDat;
    }

    if (!erros.isEmpty()) {
        // Each failure is logged even when the caller has turned the warning off.
        for (const QString& e : erros) gravarLog(QStringLiteral("Copia do caso nao gravada: %1").arg(e));
        if (avisar)
            avisoTraduzido(textoIdioma(QStringLiteral("Erro ao salvar! Caminho invalido!"),
                                       QStringLiteral("Error while saving! Invalid Path!")),
                           QStringLiteral("ltr.erroSalvar"), erros.join(QLatin1Char('\n')));
    }
    // Overwrites the caller's list, with an empty one on success; entries from an earlier call do
    // not add up.
    if (falhas) *falhas = erros;
    return erros.isEmpty();
}

bool CBuildPST::exportarProjetoJson(const QString& caminho, QString* erro) {
    IConsultaEstudo* estudo = estudoConsultado();
    // Null both without an open study and when the study has no case; "projeto" is then an empty
    // object. The keys written are the same in either situation, so the shape of the file does not
    // depend on what is open.
    const RegistroCaso* caso = estudo ? estudo->casoConsulta() : nullptr;
    QJsonObject o;
    o.insert(QStringLiteral("projeto"), caso ? caso->paraJson() : QJsonObject());
    o.insert(QStringLiteral("filtrosUsados"), estudo ? filtrosParaJson(estudo->filtrosUsadosConsulta()) : QJsonArray());
    o.insert(QStringLiteral("fases"), fasesParaJson(fases()->fases));
    o.insert(QStringLiteral("relatorios"), relatorios()->paraJson());
    o.insert(QStringLiteral("fatores"), fatores()->paraJson());
    o.insert(QStringLiteral("pontos"), pontos()->paraJson());
    // Needs the whole ListaVetores, while vetores() gives only its inner vector. Like the getters
    // used above, this creates the member if needed, so an export can load catalogues not used so
    // far.
    o.insert(QStringLiteral("vetores"), vetoresParaJson(*criarSeVazio(m_vetores, QStringLiteral("vec"))));
    const QList<CDesenho*>* desenhos = estudo ? estudo->desenhosConsulta() : nullptr;
    o.insert(QStringLiteral("desenhos"), desenhos ? desenhosParaJson(*desenhos) : QJsonArray());
    return ozra::plataforma::gravarArquivoSeguro(caminho, QJsonDocument(o).toJson(QJsonDocument::Indented), erro);
}

TabelaTraducao* listaTraducaoAtual() {
    // Asked of the settings object on each call and not kept here.
    return configuracaoGlobal()->listaTraducao();
}

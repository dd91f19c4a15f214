// The phases the study creates: plain and capture phases, finding phases
// with their region groups, the tie of a finished drawing to a pending
// finding or dictation context, and the merge with the reference phases.
#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/CDescricao.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRegiao.h"
#include "stores/LeituraPlano.h"
#include "stores/ListaRegistros.h"
#include "views/slices/CCortesMPR.h"

#include <cstring>

namespace {

// Number of the root phase that findings and their region groups hang from; buscarOuCriarFase
// gives up when the study has no phase with it.
constexpr std::int32_t kRaizLaudo = 8999;
// Fallback parent for a capture whose current phase is not a direct child of kRaizLaudo.
constexpr std::int32_t kRaizSalvos = 8998;
constexpr std::int32_t kReservadoInicio = 8900;
constexpr std::int32_t kReservadoFim = 9100;

/// The next free id, outside the reserved band of the fixed phases.
std::int32_t proximoIdFase(const QList<CFases*>& fases) {
    // A highest id of 42 gives 43. A highest of 8999 gives 9000, which falls in the band, so the
    // result is 9101 and the phase after that gets 9102.
    const std::int32_t id = maiorId(fases) + 1;
    return id >= kReservadoInicio && id <= kReservadoFim ? kReservadoFim + 1 : id;
}

// Looks one level up and compares numbers, so a grandchild of pai does not count; a null phase or
// one without a parent gives false.
bool filhoDe(const CFases* f, std::int32_t pai) {
    return f && f->pai && f->pai->numero == pai;
}

}  // namespace

// Builds a phase around a position filled by capturarEstado and registers both with dados. The
// listener is not told here: adicionarFase does that, while abrirFaseContexto sends events of its
// own. Returns null without dados.
CFases* CVolumeCTR::criarFase(const QString& nome, CFases* pai) {
    if (!dados) return nullptr;
    auto* estado = new CPosicao();
    capturarEstado(estado);
    auto* fase = new CFases();
    fase->pai = pai;
    fase->setDescricao(nome);
    dados->posicoes()->append(estado);
    dados->adotarPosicao(estado);
    fase->posicao = estado;
    QList<CFases*>& fases = dados->fases()->fases;
    // The number is worked out before the phase joins the list, so its own unset number does not
    // take part in the search for the highest id.
    fase->numero = proximoIdFase(fases);
    fase->ordem = fase->numero;
    fases.append(fase);
    dados->adotarFase(fase);
    return fase;
}

// The event goes out once the phase is in the list, so a listener can look it up by the number it
// receives.
CFases* CVolumeCTR::adicionarFase(const QString& nome, CFases* pai) {
    CFases* fase = criarFase(nome, pai);
    if (fase && listener) listener->objetoAdicionado(kEventoFaseAdicionada, fase->numero);
    return fase;
}

// The current phase becomes the parent; when there is none, the new phase has no parent.
CFases* CVolumeCTR::adicionarFaseNome(const QString& nome) {
    return adicionarFase(nome, faseAtual);
}

CFases* CVolumeCTR::adicionarNovaFase() {
    return adicionarFaseNome(QStringLiteral("Nova posicao"));
}

CFases* CVolumeCTR::adicionarFaseCaptura(const QString& nome) {
    if (!dados) return nullptr;
    // With a region group of the report current, the capture goes into that group. With a finding
    // inside the group current, the parent is the group and not the root, so the capture goes to
    // kRaizSalvos.
    CFases* pai = filhoDe(faseAtual, kRaizLaudo) ? faseAtual : buscarPorIdLista(dados->fases()->fases, kRaizSalvos);
    if (!pai) return nullptr;
    // The flag stays raised through both the state capture and the listener's event, and is
    // lowered even when adicionarFase returns null.
    if (cortes) cortes->faseSemEstado = true;
    CFases* fase = adicionarFase(nome, pai);
    if (cortes) cortes->faseSemEstado = false;
    return fase;
}

// Finds or creates the finding's phase, below the report root or below a region group that is
// itself created on demand. criada speaks of the finding's phase alone, not of a group made on the
// way. No event is sent; that is left to the caller.
CFases* CVolumeCTR::buscarOuCriarFase(const QString& chave, const QString& grupo, const QString& nomeGrupo,
                                      bool buscarExistente, bool* criada) {
    if (criada) *criada = false;
    if (!dados || !cortes) return nullptr;
    QList<CFases*>& fases = dados->fases()->fases;
    CFases* raiz = buscarPorIdLista(fases, kRaizLaudo);
    if (!raiz) return nullptr;

    // The catalogue changes just the displayed name; achado keeps the key, which is what later
    // searches compare.
    QString nome = chave;
    const CDescricao descricao = buscarDescricaoPorNome(*dados->descricoes(), chave);
    if (!descricao.nome.isEmpty()) nome = descricao.nome;

    CFases* pai = raiz;
    if (!grupo.isEmpty()) {
        CFases* grupoFase = nullptr;
        // Findings inside a group carry the same regiao as the group, so the test for a direct
        // child of the root is what tells the group from its contents.
        for (CFases* f : fases)
            if (filhoDe(f, kRaizLaudo) && f->regiao.compare(grupo, Qt::CaseInsensitive) == 0) {
                grupoFase = f;
                break;
            }
        if (!grupoFase) {
            QString nomeFaseGrupo = nomeGrupo.trimmed();
            if (nomeFaseGrupo.isEmpty()) {
                nomeFaseGrupo = grupo;
                const CRegiao regiao = buscarRegiao(*dados->regioes(), grupo);
                if (!regiao.nome.isEmpty()) nomeFaseGrupo = regiao.nome;
            }
            grupoFase = criarFase(nomeFaseGrupo, raiz);
            // An empty achado keeps the group from being taken for a finding when a non-empty key
            // is searched directly under the root.
            grupoFase->achado.clear();
            grupoFase->regiao = grupo;
        }
        pai = grupoFase;
    }

    // The parent is part of the match, so one finding in two regions has two phases.
    if (buscarExistente) {
        for (CFases* f : fases)
            if (f && f->pai == pai && f->achado.compare(chave, Qt::CaseInsensitive) == 0) return f;
    }
    // dados was checked at the top, so criarFase does not return null here.
    CFases* fase = criarFase(nome, pai);
    fase->achado = chave;
    fase->regiao = grupo;
    if (criada) *criada = true;
    return fase;
}

// A pending description takes precedence over a dictation context, and one call serves at most one
// of them. Without a listener neither is served.
void CVolumeCTR::abrirFaseContexto(CDesenho* desenho) {
    if (descricaoPendente && listener) {
        bool criada = false;
        CFases* fase = buscarOuCriarFase(descricaoChave, descricaoGrupo, descricaoNome, true, &criada);
        if (!fase) return;
        // Just a newly created phase takes the drawing and becomes current; for one that already
        // existed, the event below is all that happens.
        if (criada) {
            if (desenho) desenho->Fase = fase->numero;
            faseAtual = fase;
        }
        listener->objetoAdicionado(kEventoAchadoPendente, fase->numero);
        return;
    }
    if (contextoPendente && listener) {
        // Cleared first so that a failed creation does not leave the number of an earlier phase
        // behind; the event below is sent in either case.
        contextoFase = -1;
        // A dictation context always opens a phase of its own.
        CFases* fase = buscarOuCriarFase(contextoChave, contextoGrupo, QString(), false);
        if (fase) {
            contextoFase = fase->numero;
            if (desenho) {
                desenho->IdOrigemLaudoFalado = fase->numero;
                desenho->Fase = fase->numero;
            }
            faseAtual = fase;
        }
        listener->objetoAdicionado(kEventoHistoricoLaudoPendente, 0);
    }
}

void CVolumeCTR::sincronizarFases() {
    if (!dados) return;
    // A fresh plan's phases: the reference plan's and the protocols.
    const QList<CFases*> referencia = ozra::plano::lerFasesReferencia();
    sincronizarFasesCom(referencia);
    // Reference phases that were not taken over belong to nobody else.
    QList<CFases*>& fases = dados->fases()->fases;
    for (CFases* r : referencia)
        if (!fases.contains(r)) delete r;
}

void CVolumeCTR::sincronizarFasesCom(const QList<CFases*>& referencia) {
    if (!dados) return;
    QList<CFases*>& fases = dados->fases()->fases;
    // Phases present on both sides take over the descriptive fields copied here, while number,
    // parent, position, finding and region stay as the study has them.
    for (CFases* f : fases) {
        const CFases* r = f ? buscarPorIdLista(referencia, f->numero) : nullptr;
        // A phase may be the same object in both lists, and memcpy must not be given overlapping
        // memory.
        if (!r || r == f) continue;
        // sizeof is taken on the member, so this copies the whole fixed array; it would copy too
        // little if the field became a pointer.
        std::memcpy(f->ajuda, r->ajuda, sizeof f->ajuda);
        std::memcpy(f->arquivo, r->arquivo, sizeof f->arquivo);
        std::memcpy(f->descricao, r->descricao, sizeof f->descricao);
        std::memcpy(f->icone, r->icone, sizeof f->icone);
        f->destacar = r->destacar;
        f->elemento = r->elemento;
        f->ferramentaPadrao = r->ferramentaPadrao;
        f->tipoElemento = r->tipoElemento;
        f->tipoImagem = r->tipoImagem;
        f->cor = r->cor;
    }
    for (CFases* r : referencia)
        if (r && !buscarPorIdLista(fases, r->numero)) fases.append(r);
}

// A case's treatment plan ("paciente.plan"), read as opening the case reads
// it, without a study: the phases with their scene-element records, the
// implants, and every section that needs a study passed over. Every phase
// and element read must be one: the lists hold no null record.
#include "NucleoFuzz.h"

#include "stores/CAtor.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <QtGlobal>

#include <unordered_set>

namespace {
/// Frees what the reader made: the phases, the elements they hold and the
/// implants, each once.
void liberar(CPlanoTratamento& plano) {
    std::unordered_set<CFases*> fases(plano.fases.cbegin(), plano.fases.cend());
    fases.insert(plano.fasesArquivo.cbegin(), plano.fasesArquivo.cend());
    std::unordered_set<CAtor*> atores(plano.implantes.cbegin(), plano.implantes.cend());
    for (const CFases* f : fases)
        if (f) atores.insert(f->atores.cbegin(), f->atores.cend());
    plano.fases.clear();
    plano.fasesArquivo.clear();
    plano.implantes.clear();
    for (CFases* f : fases) delete f;
    for (CAtor* a : atores) delete a;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("paciente.plan"));
    CPlanoTratamento plano;
    carregarPlano(&plano, caminho, nullptr, nullptr);
    for (const CFases* f : plano.fases) {
        if (!f) ozra::fuzz::falha(QStringLiteral("the plan holds a null phase"));
        for (const CAtor* a : f->atores)
            if (!a) ozra::fuzz::falha(QStringLiteral("a phase holds a null element"));
    }
    for (const CAtor* a : plano.implantes)
        if (!a) ozra::fuzz::falha(QStringLiteral("the plan holds a null implant"));
    liberar(plano);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // A plan the program writes: a phase with one curve element.
    CPlanoTratamento plano;
    auto* fase = new CFases();
    fase->numero = 12;
    fase->setDescricao(QStringLiteral("Canal"));
    plano.fases << fase;
    const QString c = ozra::fuzz::pastaPrivada() + QStringLiteral("/escrito.plan");
    QString erro;
    if (!salvarPlano(&plano, c, nullptr, nullptr, &erro))
        ozra::fuzz::falha(QStringLiteral("cannot write the seed plan: %1").arg(erro));
    liberar(plano);
    ozra::fuzz::copiarSemente(c, pasta, QStringLiteral("escrito.plan"));
}

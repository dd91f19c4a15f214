// The findings the findings view reads from a case's plan
// ("paciente.plan"): the items and details under the report root. Every
// finding read has its reference, and reading the same bytes again gives
// the same findings.
#include "NucleoFuzz.h"

#include "findings/AchadosDoCaso.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("paciente.plan"));
    const QList<QPair<QString, QString>> achados = readPlanFindings(QFileInfo(caminho).absolutePath());
    if (readPlanFindings(QFileInfo(caminho).absolutePath()) != achados)
        ozra::fuzz::falha(QStringLiteral("the same plan read twice gives other findings"));
    for (const auto& a : achados)
        if (a.first.isEmpty()) ozra::fuzz::falha(QStringLiteral("a finding without its reference"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // A plan the program writes: the report root, an item and its detail.
    CPlanoTratamento plano;
    const struct {
        int id;
        int pai;
        const char* achado;
        const char* regiao;
    } fases[] = {{kFaseRaizLaudo, 0, "", ""}, {10, kFaseRaizLaudo, "CX", "D11"}, {11, 10, "FR", "D21"}};
    for (const auto& f : fases) {
        auto* fase = new CFases();
        fase->numero = f.id;
        fase->achado = QLatin1String(f.achado);
        fase->regiao = QLatin1String(f.regiao);
        for (CFases* p : plano.fases)
            if (p->numero == f.pai) fase->pai = p;
        plano.fases << fase;
    }
    const QString c = ozra::fuzz::pastaPrivada() + QStringLiteral("/achados.plan");
    QString erro;
    const bool ok = salvarPlano(&plano, c, nullptr, nullptr, &erro);
    qDeleteAll(plano.fases);
    if (!ok) ozra::fuzz::falha(QStringLiteral("cannot write the seed plan: %1").arg(erro));
    ozra::fuzz::copiarSemente(c, pasta, QStringLiteral("achados.plan"));
}

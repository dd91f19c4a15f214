// The protocol list ("protocolos.xml") read into phases under the four
// fixed groups, as the plan's reading does.
#include "NucleoFuzz.h"

#include "stores/CFases.h"
#include "stores/Protocolos.h"

#include <QSet>
#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("protocolos.xml"));
    QList<CFases*> fases;
    for (int n : {251, 252, 253, 254}) {
        auto* f = new CFases();
        f->numero = n;
        fases.append(f);
    }
    std::int32_t proximo = primeiroIdProtocolo();
    const std::int32_t inicio = proximo;
    lerProtocolos(&proximo, caminho, &fases);
    // Every protocol takes a number, the ones not added again too (a
    // protocol whose number a protocol phase, kind 10, already has): no two
    // phases of kind 10 share one. (A protocol's own "TipoElemento" may give
    // it another kind.)
    if (proximo - inicio < fases.size() - 4)
        ozra::fuzz::falha(
            QStringLiteral("%1 numbers given for %2 protocols").arg(proximo - inicio).arg(fases.size() - 4));
    QSet<std::int32_t> numeros;
    for (int i = 4; i < fases.size(); ++i) {
        const CFases* f = fases.at(i);
        if (!f) ozra::fuzz::falha(QStringLiteral("a null protocol phase"));
        if (f->tipoElemento != 10) continue;
        if (numeros.contains(f->numero)) ozra::fuzz::falha(QStringLiteral("protocol %1 added twice").arg(f->numero));
        numeros.insert(f->numero);
    }
    qDeleteAll(fases);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::copiarSemente(QStringLiteral(OZRA_SOURCE_DIR "/data/arquivos/protocolos.xml"), pasta,
                              QStringLiteral("protocolos.xml"));
    for (const char* n : {"protocolos.xml", "protocolos_cortado.xml"})
        ozra::fuzz::copiarSemente(QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/") + QLatin1String(n), pasta,
                                  QStringLiteral("teste-") + QLatin1String(n));
}

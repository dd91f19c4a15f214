// The reference plan (the phases of a treatment plan, an XML file of the
// data folder that a user may replace) and the protocol list it names.
#include "NucleoFuzz.h"

#include "stores/CFases.h"
#include "stores/LeituraPlano.h"

#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("OzraDxViewer.xml"));
    const QList<CFases*> fases = ozra::plano::lerFasesReferencia(caminho);
    for (const CFases* f : fases)
        if (!f) ozra::fuzz::falha(QStringLiteral("a phase list holds a null phase"));
    qDeleteAll(fases);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::copiarSemente(QStringLiteral(OZRA_SOURCE_DIR "/data/arquivos/OzraDxViewer.xml"), pasta,
                              QStringLiteral("OzraDxViewer.xml"));
}

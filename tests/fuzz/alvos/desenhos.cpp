// The drawing sheets of a case and the print layouts ("ArrayOfDesenho"
// XML): every drawing read is a drawing.
#include "NucleoFuzz.h"

#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("desenhos.xml"));
    QList<CDesenho*> itens;
    carregarArrayOfDesenho(caminho, itens);
    // The null check has to come before the cleanup, because deleting a null pointer does nothing
    // and would hide it. The drawings belong to this function once read, so it frees them itself.
    for (const CDesenho* d : itens)
        if (!d) ozra::fuzz::falha(QStringLiteral("a sheet holds a null drawing"));
    qDeleteAll(itens);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QString dados = QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/");
    // Only the last part of each path names the seed, so desenhos/desenhos_dois.xml becomes
    // desenhos_dois.xml.
    for (const char* n : {"desenhos/desenhos_dois.xml", "desenhos/desenhos_vazio.xml", "impressao/layout_um.rel"})
        ozra::fuzz::copiarSemente(dados + QLatin1String(n), pasta, QFileInfo(QLatin1String(n)).fileName());
}

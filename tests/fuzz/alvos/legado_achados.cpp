// The older installation's region, description and group files (.NET
// binary serialisation): whatever the bytes, each reader either refuses
// them with a reason or gives a record that writes out as valid JSON.
#include "NucleoFuzz.h"

#include "findings/ConversaoLegado.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>

namespace {

void conferir(bool ok, const JsonOrdenado& j, const QString& erro, const char* leitor) {
    if (!ok) {
        if (erro.isEmpty()) ozra::fuzz::falha(QStringLiteral("%1 refused without a reason").arg(QLatin1String(leitor)));
        return;
    }
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(j.texto(), &e);
    if (e.error != QJsonParseError::NoError || !d.isObject())
        ozra::fuzz::falha(QStringLiteral("%1 wrote JSON that does not parse").arg(QLatin1String(leitor)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    JsonOrdenado j;
    QString erro;
    conferir(lerRegiaoLegado(bytes, QStringLiteral("f.ldr"), QStringLiteral("adulto"), j, &erro), j, erro, "region");
    erro.clear();
    conferir(lerDescricaoLegado(bytes, QStringLiteral("f.ldd"), j, &erro), j, erro, "description");
    erro.clear();
    conferir(lerGrupoLegado(bytes, j, &erro), j, erro, "group");
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // The fixtures written by the real formatter are the target's seed files
    // (SEMENTES); a bare header and end make one more.
    QByteArray minimo;
    minimo.append('\0');
    const char cabecalho[] = {1, 0, 0, 0, -1, -1, -1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 11};
    minimo.append(cabecalho, sizeof cabecalho);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("vazio.ldr"), minimo);
}

// The 3D filter files from outside: the text form (".flt", exactly that
// case) and the binary one, current and old layout (any other ending). The
// first byte picks the ending. A filter read is then written out as JSON,
// which walks every field and point the views would use.
#include "NucleoFuzz.h"

#include "stores/Filtro.h"

#include <QDir>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const QString fim = (dados[0] & 1) ? QStringLiteral(".flt") : QStringLiteral(".f3d");
    const QString caminho = ozra::fuzz::gravarEntrada(dados + 1, tamanho - 1, QStringLiteral("filtro") + fim);
    Filtro f;
    if (f.carregar(caminho)) (void)QJsonDocument(f.paraJson()).toJson();
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QString dados = QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/");
    ozra::fuzz::copiarSemente(dados + QStringLiteral("filtro_antigo.f3d"), pasta, QStringLiteral("antigo.bin"));
    ozra::fuzz::copiarSemente(dados + QStringLiteral("filtro_novo.f3d"), pasta, QStringLiteral("novo.bin"));
    // The shipped text filters, behind the byte that asks for ".flt".
    const QDir filtros(QStringLiteral(OZRA_SOURCE_DIR "/data/arquivos/filtros"));
    for (const QString& n : filtros.entryList({QStringLiteral("*.flt")}, QDir::Files)) {
        QFile f(filtros.filePath(n));
        if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read %1").arg(f.fileName()));
        ozra::fuzz::gravarSemente(pasta, n, QByteArray(1, 1) + f.readAll());
    }
    // A filter the program writes, in the binary form.
    Filtro g;
    g.color = {PontoCor{0, 0, 0, 0, 0.5, 0.0}, PontoCor{1000, 1, 1, 1, 0.5, 0.0}};
    g.scalarOpacity = {PontoOpacidade{0, 0, 0.5, 0.0}, PontoOpacidade{1000, 1, 0.5, 0.0}};
    const QString escrito = ozra::fuzz::pastaPrivada() + QStringLiteral("/escrito.f3d");
    if (!g.salvar(escrito)) ozra::fuzz::falha(QStringLiteral("cannot write the seed filter"));
    QFile f(escrito);
    if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read the seed filter"));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("escrito.bin"), QByteArray(1, 0) + f.readAll());
}

// The JSON record files of the data folder a user may copy from elsewhere,
// read by the stores that list them; the first byte picks the store: a
// video script (".gvd"), a measurement profile (".mdp"), the description
// catalogue ("descricoes.json") or the region catalogue ("regioes.json",
// read from the data folder where the program looks for it).
#include "NucleoFuzz.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/CGravaVideoPST.h"
#include "stores/CMedidaPropPST.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <memory>

// The first byte, modulo 4, chooses the reader, and the bytes after it, possibly none, become that
// reader's file: a first byte of 6 gives 6 % 4 = 2, the description catalogue. An input without
// even that byte is passed over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const int tipo = dados[0] % 4;
    const std::uint8_t* corpo = dados + 1;
    const std::size_t n = tamanho - 1;
    switch (tipo) {
        case 0: {
            // Being static, the store is built once and serves every later input of this kind in
            // the same process, so anything it keeps carries over between inputs.
            static CGravaVideoPST roteiros;
            std::unique_ptr<CGravaVideo> r(
                roteiros.ler(ozra::fuzz::gravarEntrada(corpo, n, QStringLiteral("1.gvd")), false));
            // Even broken bytes must yield a record, so null is a failure. The record is then
            // turned back into JSON, and the text dropped, to run the writer on whatever values
            // were read.
            if (!r) ozra::fuzz::falha(QStringLiteral("a script file gave no record"));
            (void)QJsonDocument(r->paraJson()).toJson();
            break;
        }
        case 1: {
            static CMedidaPropPST perfis;
            std::unique_ptr<MedidaProp> r(
                perfis.ler(ozra::fuzz::gravarEntrada(corpo, n, QStringLiteral("1.mdp")), false));
            if (!r) ozra::fuzz::falha(QStringLiteral("a profile file gave no record"));
            (void)QJsonDocument(r->paraJson()).toJson();
            break;
        }
        case 2: {
            CCatalogoDescricoes c;
            c.carregar(ozra::fuzz::gravarEntrada(corpo, n, QStringLiteral("descricoes.json")));
            break;
        }
        case 3: {
            // The region catalogue's constructor takes no path, so the file has to be in place
            // before the object is made.
            const QString arquivo = caminhoDados(QStringLiteral("regioes.json"));
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            QFile f(arquivo);
            if (!f.open(QIODevice::WriteOnly) ||
                f.write(reinterpret_cast<const char*>(corpo), static_cast<qint64>(n)) != static_cast<qint64>(n))
                ozra::fuzz::falha(QStringLiteral("cannot write %1").arg(arquivo));
            // QFile buffers its writes; closing puts the bytes on disk before the catalogue opens
            // the same file.
            f.close();
            CCatalogoRegioes c;
            break;
        }
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // The kind goes in front as a raw byte, matching the layout the target function takes apart.
    const auto semente = [&](const char* nome, char tipo, const QByteArray& b) {
        ozra::fuzz::gravarSemente(pasta, QLatin1String(nome), QByteArray(1, tipo) + b);
    };
    semente("roteiro.gvd", 0,
            R"({"id": 7, "nome": "Rotação \"3D\"", "inicio": -45, "fim": 315, "eixo": 1, "avaliacao": 12,)"
            R"( "tempo": 2.75, "complemento": "linha 1\nlinha 2", "janela": 4})");
    semente("roteiro-tipos.gvd", 0, R"({"id": "3", "nome": 5, "tempo": 1.5})");
    semente("perfil.mdp", 1, R"({"id": 20, "nome": "0,00mm", "casas": 2, "cor": 255, "fonte": "Arial"})");
    semente("descricoes.json", 2, R"([{"nome": "Cárie", "texto": "a", "filhos": [{"nome": "x"}]}, 3, {"nome": 4}])");
    semente("regioes.json", 3,
            R"([{"x": 10, "y": 20, "x2": 30, "y2": 40, "ordem": 1, "giroPadrao": 90, "nome": "Dente 11",)"
            R"( "abreviado": "11", "prefixo": "D"}, []])");
    const QString dados = QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/");
    // This fixture is optional: if it cannot be opened the seed is skipped, and the ones above
    // remain.
    QFile n(dados + QStringLiteral("normalidades.json"));
    if (n.open(QIODevice::ReadOnly)) semente("normalidades.json", 2, n.readAll());
}

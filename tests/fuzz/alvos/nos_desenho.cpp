// The side file of an odontogram's annotations (".nos" JSON beside the
// drawing sheet): whatever it holds, the drawings keep their kinds and every
// point given back is a finite number.
#include "NucleoFuzz.h"

#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/NosDesenho.h"

#include <QFile>

#include <cmath>

namespace {

/// The sheet the inputs are read against: a stroke, a line and a
/// three-point arrow, written once to the target's own folder.
QList<CDesenho*> folhaTeste(const QString& caminho) {
    QList<CDesenho*> itens;
    for (int tipo : {1, 2, 16}) {
        auto* d = new CDesenho();
        d->tipo = tipo;
        d->x2 = 10 * tipo;
        d->y2 = 5;
        CDesenho n;
        n.x2 = tipo;
        if (tipo != 2) d->filhos.push_back(n);
        itens.append(d);
    }
    salvarArrayOfDesenho(caminho, itens);
    return itens;
}

QByteArray bytesDe(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString caminho;
QByteArray folha;

}  // namespace

void ozraFuzzIniciar() {
    caminho = ozra::fuzz::pastaPrivada() + QStringLiteral("/folha.pt");
    qDeleteAll(folhaTeste(caminho));
    folha = bytesDe(caminho);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    QList<CDesenho*> itens;
    carregarArrayOfDesenho(caminho, itens);
    aplicarNosDesenho(QByteArray(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho)), folha, itens);
    const int tipos[] = {1, 2, 16};
    if (itens.size() != 3) ozra::fuzz::falha(QStringLiteral("the sheet lost a drawing"));
    for (int i = 0; i < itens.size(); ++i) {
        if (itens[i]->tipo != tipos[i]) ozra::fuzz::falha(QStringLiteral("a drawing changed its kind"));
        for (const CDesenho& n : itens[i]->filhos)
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.x2) || !std::isfinite(n.y2))
                ozra::fuzz::falha(QStringLiteral("a point that is not a number"));
    }
    qDeleteAll(itens);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // A side file written for the target's sheet, and one of no drawing.
    const QString sementeFolha = pasta + QStringLiteral("/folha.pt");
    QList<CDesenho*> itens = folhaTeste(sementeFolha);
    salvarNosDesenho(sementeFolha, itens);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("nos_validos.json"), bytesDe(caminhoNosDesenho(sementeFolha)));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("nos_vazios.json"), "{\"desenhos\": []}");
    QFile::remove(sementeFolha);
    QFile::remove(caminhoNosDesenho(sementeFolha));
    qDeleteAll(itens);
}

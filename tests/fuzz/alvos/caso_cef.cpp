// The binary case file ("paciente.cef", every version, and its XML form):
// the case record and the two point lists. Every point read must be a
// point: the lists hold no null record.
#include "NucleoFuzz.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"

#include <QDir>
#include <QtGlobal>

namespace {
struct Listas : ListasPontos {
    Listas() { iniciarRegistroListas(this); }
    ~Listas() {
        qDeleteAll(lista1);
        qDeleteAll(lista2);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("paciente.cef"));
    RegistroCaso caso;
    Listas listas;
    carregarCaso(caminho, &caso, &listas);
    for (const QList<RegistroPonto*>* l : {&listas.lista1, &listas.lista2})
        for (const RegistroPonto* p : *l)
            if (!p) ozra::fuzz::falha(QStringLiteral("a point list holds a null record"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QDir casos(QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/casos"));
    for (const QString& n : casos.entryList({QStringLiteral("*.cef")}, QDir::Files))
        ozra::fuzz::copiarSemente(casos.filePath(n), pasta, n);
    ozra::fuzz::copiarSemente(QStringLiteral(OZRA_SOURCE_DIR "/tests/stores/data/caso.bin"), pasta,
                              QStringLiteral("caso.bin"));
    // A case the program writes, with points in both lists.
    Listas listas;
    for (int i = 0; i < 3; ++i) {
        auto* r = new RegistroPonto();
        definirPonto(r, i, 2.0 * i, 3.0 * i);
        adicionarRegistroPonto(i % 2 ? &listas.lista2 : &listas.lista1, r);
    }
    RegistroCaso caso;
    const QString c = ozra::fuzz::pastaPrivada() + QStringLiteral("/escrito.cef");
    QString erro;
    if (!salvarCaso(c, listas, caso, &erro))
        ozra::fuzz::falha(QStringLiteral("cannot write the seed case: %1").arg(erro));
    ozra::fuzz::copiarSemente(c, pasta, QStringLiteral("escrito.cef"));
}

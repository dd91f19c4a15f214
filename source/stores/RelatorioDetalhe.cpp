/*
 * Converts one report detail row to its stored image and back, and to JSON. paraBytes and deBytes
 * share one set of offsets and must change together. The cached factor pointer is in neither form:
 * a whole read clears it, while a partial read keeps it.
 */
#include "stores/RelatorioDetalhe.h"

#include "app/CamposFixos.h"

#include <cstring>

using namespace ozra::binario;

RelatorioDetalhe::RelatorioDetalhe()
    : fator(0), tipo(0), texto{}, ponto(0), mostraNomePonto(false), reservado{}, definicaoCache(nullptr) {}

QJsonObject RelatorioDetalhe::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("fator"), fator);
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("ponto"), ponto);
    o.insert(QStringLiteral("formatacao"), formatacao.paraJson());
    o.insert(QStringLiteral("mostraNomePonto"), mostraNomePonto);
    return o;
}

QByteArray RelatorioDetalhe::paraBytes() const {
    char d[TAMANHO] = {};
    gravarI32(d, 0, fator);
    gravarI32(d, 4, tipo);
    gravarCampo(d, 8, texto);
    formatacao.gravar(d, 208);
    gravarI32(d, 240, ponto);
    d[244] = mostraNomePonto ? 1 : 0;
    // Carried through unchanged, so reserved bytes read from a file survive a save.
    std::memcpy(d + 245, reservado, sizeof reservado);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void RelatorioDetalhe::deBytes(const char* d) {
    fator = lerI32(d, 0);
    tipo = lerI32(d, 4);
    lerCampo(d, 8, texto);
    formatacao.ler(d, 208);
    ponto = lerI32(d, 240);
    mostraNomePonto = d[244] != 0;
    std::memcpy(reservado, d + 245, sizeof reservado);
    definicaoCache = nullptr;
}

void RelatorioDetalhe::lerBytes(const char* dados, std::size_t n) {
    // deBytes sets the cached pointer to null, so it is held here and put back after the overlay.
    CPontoCalculado* cache = definicaoCache;
    sobreporBytes(*this, dados, n);
    definicaoCache = cache;
}

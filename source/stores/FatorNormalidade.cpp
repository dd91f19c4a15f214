/*
 * Converts a normal-range record to and from its 1120-byte image, field by field; paraBytes and
 * deBytes must keep the same offsets.
 */
#include "stores/FatorNormalidade.h"

#include "app/CamposFixos.h"

#include <cstring>

using namespace ozra::binario;

FatorNormalidade::FatorNormalidade() {
    // Clears what the member constructors set as well, so the colour must be rebuilt and the sex
    // set after this line.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    cor = CorBinaria();
    sexo[0] = 'M';
}

QByteArray FatorNormalidade::paraBytes() const {
    char d[TAMANHO] = {};
    gravarI32(d, 0, id);
    gravarI32(d, 4, fator);
    gravarCampo(d, 8, sexo);
    gravarI32(d, 20, tabela);
    gravarI32(d, 24, raca);
    cor.gravar(d, 28);
    gravarCampo(d, 44, descricao);
    gravarF64(d, 544, idadeInicio);
    gravarF64(d, 552, idadeFim);
    gravarF64(d, 560, valorInicio);
    gravarF64(d, 568, valorFim);
    gravarCampo(d, 576, variacao);
    gravarCampo(d, 596, normal);
    gravarI32(d, 616, codigo);
    std::memcpy(d + 620, reservado, sizeof reservado);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

// Needs 1120 readable bytes at d, since the last copy ends at 620 + 500; lerBytes is the entry
// that takes a length.
void FatorNormalidade::deBytes(const char* d) {
    id = lerI32(d, 0);
    fator = lerI32(d, 4);
    lerCampo(d, 8, sexo);
    tabela = lerI32(d, 20);
    raca = lerI32(d, 24);
    cor = CorBinaria::ler(d, 28);
    lerCampo(d, 44, descricao);
    idadeInicio = lerF64(d, 544);
    idadeFim = lerF64(d, 552);
    valorInicio = lerF64(d, 560);
    valorFim = lerF64(d, 568);
    lerCampo(d, 576, variacao);
    lerCampo(d, 596, normal);
    codigo = lerI32(d, 616);
    std::memcpy(reservado, d + 620, sizeof reservado);
}

void FatorNormalidade::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

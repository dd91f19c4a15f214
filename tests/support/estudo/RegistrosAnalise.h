#pragma once
// Analysis catalogue records made for the tests: a landmark definition and
// a factor over up to three points, owned by the caller (usually appended
// to a data store's model, which frees them).

#include "app/CamposFixos.h"
#include "stores/CPontoCalculado.h"
#include "stores/Ponto.h"

#include <QString>

#include <array>

namespace ozra::teste {

/// Landmark `id` named "Ponto <id>" with the abbreviation `sigla`.
inline Ponto* novoMarco(int id, const QString& sigla) {
    auto* p = new Ponto();
    p->id = id;
    ozra::binario::definirCampo(p->nome, QStringLiteral("Ponto %1").arg(id), ozra::binario::Codificacao::Utf8);
    ozra::binario::definirCampo(p->sigla, sigla, ozra::binario::Codificacao::Utf8);
    return p;
}

/// Factor `id` of `tipoCalculo` over ponto1..ponto3 and fator1.
inline CPontoCalculado* novoFator(int id, int tipoCalculo, std::array<int, 3> pontos, int fator1 = 0) {
    auto* f = new CPontoCalculado();
    f->id = id;
    f->tipoCalculo = tipoCalculo;
    f->ponto1 = pontos[0];
    f->ponto2 = pontos[1];
    f->ponto3 = pontos[2];
    f->fator1 = fator1;
    return f;
}

}  // namespace ozra::teste

#pragma once
// The point lists of a study (or of an oblique curve).
//
// `lista1` and `lista2` are the two counted lists that the case file stores
// after its header (the marked points and measurements, then the panoramic
// curve points); `posicoes` holds the selected cross-section positions
// (curve parameter of each selected cut), of which the first
// `quantidadePosicoes` are in use. The lists hold pointers only: whoever
// puts a record in owns it.

#include "app/RegistroPonto.h"

#include <QList>

#include <cstdint>

struct ListasPontos {
    static constexpr int MAX_POSICOES = 500;

    QList<RegistroPonto*> lista1;
    QList<RegistroPonto*> lista2;
    double posicoes[MAX_POSICOES] = {};
    std::int32_t quantidadePosicoes = 0;
};

/// Both lists empty and the count 0; the position array is left as it is.
void iniciarRegistroListas(ListasPontos* listas);
/// Empties the first list (the records themselves stay with their owner)
/// and sets the count to 0; the second list is left as it is.
void limparRegistroListas(ListasPontos* listas);
/// Appends the pointer; the list owns nothing beyond the pointer.
void adicionarRegistroPonto(QList<RegistroPonto*>* lista, RegistroPonto* registro);

/*
 * Resets and fills the point lists without ever deleting a record.
 */
#include "app/ListasPontos.h"

void iniciarRegistroListas(ListasPontos* listas) {
    listas->lista1.clear();
    listas->lista2.clear();
    listas->quantidadePosicoes = 0;
}

// Accepts null and does nothing then, unlike iniciarRegistroListas.
void limparRegistroListas(ListasPontos* listas) {
    if (!listas) return;
    listas->lista1.clear();
    listas->quantidadePosicoes = 0;
}

void adicionarRegistroPonto(QList<RegistroPonto*>* lista, RegistroPonto* registro) {
    lista->append(registro);
}

/*
 * Keeps a curve's cut selection as a sorted list that doubles as a set. Every insertion goes
 * through a linear search for an equal value first, and removal goes through the shared
 * removerValor, so toggling is just one lookup followed by one of the two.
 */
#include "stores/CListaCortes.h"

#include "app/CamposFixos.h"

using namespace ozra::binario;

CListaCortes::CListaCortes() {
    iniciarRegistroListas(&pontos);
}

int CListaCortes::indicePosicao(double x) const {
    for (int i = 0; i < selecao.size(); ++i)
        if (selecao.at(i) == x) return i;
    return -1;
}

void CListaCortes::removerPosicao(double x) {
    removerValor(&selecao, x);
}

void CListaCortes::limparPosicoes() {
    selecao.clear();
}

void CListaCortes::adicionarPosicao(double x) {
    // The duplicate test must come first, since the loop below would insert an equal value again.
    // With 1 and 3 selected, adding 2 stops at index 1 and gives 1, 2, 3.
    if (indicePosicao(x) >= 0) return;
    for (int i = 0; i < selecao.size(); ++i) {
        if (selecao.at(i) > x) {
            selecao.insert(i, x);
            return;
        }
    }
    selecao.append(x);
}

void CListaCortes::alternarPosicao(double x) {
    if (indicePosicao(x) >= 0)
        removerPosicao(x);
    else
        adicionarPosicao(x);
}

void definirLetraOrientacao(CListaCortes* e, int posicao, const QString& texto) {
    char* campos[4] = {e->legenda1, e->legenda2, e->legenda3, e->legenda4};
    // The range check keeps posicao - 1 within indexes 0 to 3.
    if (posicao < 1 || posicao > 4) return;
    gravarTexto(campos[posicao - 1], 0, 2, texto.left(1), Codificacao::Latin1);
}

bool removerValor(QList<double>* lista, double x) {
    for (int i = 0; i < lista->size(); ++i) {
        if (lista->at(i) == x) {
            lista->removeAt(i);
            return true;
        }
    }
    return false;
}

QString nomeCurva(const CListaCortes* e) {
    return textoCampo(e->nome, Codificacao::Latin1);
}

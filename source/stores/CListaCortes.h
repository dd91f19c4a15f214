#pragma once
// One oblique curve of a study: the curve along which the cross-section
// views are cut, with its name and angles, the height of its cuts, the
// labels of the four sides of its cross-sections, two mirror switches, the
// positions (curve parameter) of the cuts the user selected along it, its
// point lists and the scene elements placed on it.
//
// The selection is kept in ascending order without repetitions by the
// operations below; positions are compared for exact equality (a NaN
// position never equals anything). The entry owns its selection, point
// lists and element list object, not the element records: those the plan
// reader makes for it are freed with the study's positions
// (liberarPosicoesObliquas, volume/caso/PlanoTratamentoArquivo.h).

#include "app/ListasPontos.h"

#include <QList>
#include <QString>

#include <cstdint>

struct CAtor;

struct CListaCortes {
    std::int32_t idobq = 0;
    char nome[52] = {};  ///< Latin-1
    double angx = 0, angy = 0, angz = 0;
    double alturaCorte = 0;
    double meioArco = 0;
    double reservado = 0;
    char legenda1[2] = {'V', 0};
    char legenda2[2] = {'D', 0};
    char legenda3[2] = {'E', 0};
    char legenda4[2] = {'V', 0};
    bool espelharAntes = true;
    bool espelharDepois = false;
    QList<double> selecao;
    ListasPontos pontos;
    QList<CAtor*> elementos;

    /// The defaults; the point lists initialised by iniciarRegistroListas.
    CListaCortes();

    /// Index of the first selected position equal to x, or -1.
    int indicePosicao(double x) const;
    /// Removes x from the selection when it is there.
    void removerPosicao(double x);
    void limparPosicoes();
    /// Inserts x before the first larger position (at the end when none is
    /// larger), unless x is already selected.
    void adicionarPosicao(double x);
    /// Removes x when selected, else adds it.
    void alternarPosicao(double x);
};

/// Position 1 to 4: stores the first character of `texto` (Latin-1) as
/// legenda1..legenda4; an empty text empties the label; other positions
/// change nothing.
void definirLetraOrientacao(CListaCortes* entrada, int posicao, const QString& texto);
/// Removes the first element equal to x; false when there is none.
bool removerValor(QList<double>* lista, double x);
/// The entry's name (Latin-1).
QString nomeCurva(const CListaCortes* entrada);

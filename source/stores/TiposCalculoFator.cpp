/*
 * Holds the texts and inputs behind the factor editor's three lists, in constant tables where an
 * entry's position is its stored code. Lookups by code check the range and hand out references
 * into these tables, while the list functions walk a whole table in order, so that the position of
 * a list item equals its code. For a calculation type, entradasTipoCalculo gives the inputs in row
 * order; rotuloEntrada captions each, and posicaoRotulo and posicaoLista place it by its row.
 */
#include "stores/TiposCalculoFator.h"

#include "app/Traducao.h"

#include <array>
#include <initializer_list>

namespace ozra::fatores {

namespace {

// Shared result for a code outside a table. It has static storage because the lookups return it by
// reference.
const TextoItem kVazio{"", ""};

const std::array<TextoItem, kTiposFator> kTipos{{
    {"Fator", "Factor"},
    {"Gráfico", "Chart"},
    {"Gráfico 3d", "3D Chart"},
}};

const std::array<TextoItem, kEstilosLinha> kEstilos{{
    {"Solida", "Solid"},
    {"Traço", "Dash"},
    {"Ponto", "Dot"},
    {"Traço Ponto", "Dash Dot"},
    {"Traço Ponto Ponto", "Dash Dot Dot"},
}};

using E = Entrada;

// The initializer_list only views an array that lives as long as the kCalculos entry it was
// written in. Copying a TipoCalculo does not copy the inputs, so anything kept elsewhere needs a
// container of its own, as entradasTipoCalculo makes.
struct TipoCalculo {
    TextoItem texto;
    std::initializer_list<Entrada> entradas;
};

// Inserting or moving an entry shifts the codes after it, and with them the numbers listed in
// defineFatorPlano. A new type goes at the end together with a larger kTiposCalculo: a surplus
// entry does not compile, but a missing one would silently leave a blank last element. The order
// inside the braces is the row order, not the enum order: type 27 puts Fator1 and Fator2 on rows 0
// and 1 (y 10 and 40) and Ponto1 on row 2 (y 70).
const std::array<TipoCalculo, kTiposCalculo> kCalculos{{
    {{"Linha (G)", "Line (G)"}, {E::Ponto1, E::Ponto2}},
    {{"Curva (G)", "Curve (G)"}, {E::Ponto1, E::Ponto2, E::Ponto3, E::Ponto4}},
    {{"Ponto/Circulo (G)", "Point/Circle (G)"}, {E::Ponto1}},
    {{"Reservado (G)", "Reserved (G)"}, {}},
    {{"Ponto a Linha (G/F)", "Point to Line (G/F)"}, {E::Ponto1, E::Fator1}},
    {{"Ponto a Ponto (F)", "Point to Point (F)"}, {E::Ponto1, E::Ponto2}},
    {{"Ponto a Ponto paralelo a linha (F)", "Point to Point parallel to line (F)"}, {E::Ponto1, E::Fator1}},
    {{"Ângulo 2 Fatores (F)", "Angle 2 Factors (F)"}, {E::Fator1, E::Fator2}},
    {{"Ângulo 2 Fatores - 90º (F)", "Angle 2 Factors - 90º (F)"}, {E::Fator1, E::Fator2}},
    {{"[Primeiro Fator] - [Segundo Fator] (F)", "[First Factor] - [Second Factor] (F)"}, {E::Fator1, E::Fator2}},
    {{"[Fator 1]+[Fator 2]+[Fator 3]+[Fator 4] (F)", "[Factor 1]+[Factor 2]+[Factor 3]+[Factor 4] (F)"},
     {E::Fator1, E::Fator2, E::Fator3, E::Fator4}},
    {{"[Fator 1]*100/[Fator 2] (F)", "[Factor 1]*100/[Factor 2] (F)"}, {E::Fator1, E::Fator2}},
    {{"1: [Fator 2]/[Fator 1] (F)", "1: [Factor 2]/[Factor 1] (F)"}, {E::Fator1, E::Fator2}},
    {{"Cabecalho (F)", "Header (F)"}, {}},
    {{"Formula (F)", "Formula (F)"}, {}},
    {{"Sub-Total (F)", "Sub-Total (F)"}, {}},
    {{"Total (F)", "Total (F)"}, {}},
    {{"Titulo (F)", "Title (F)"}, {}},
    {{"Normalidade de um Fator (F)", "Normality of a Factor (F)"}, {E::Fator1}},
    {{"Plano (F)", "Plane (F)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"Ponto ao Plano (F)", "Point to Plane (F)"}, {E::Ponto1, E::Fator1}},
    {{"Plano Perpendicular a Outro Plano (F)", "Plane Perpendicular to Another Plane (F)"}, {E::Fator1, E::Fator2}},
    {{"Plano Paralelo a Outro Plano (F)", "Plane Parallel to Another Plane (F)"}, {E::Fator1, E::Fator2}},
    {{"Linha Perpendicular (F)", "Perpendicular Line (F)"}, {E::Ponto1, E::Fator1}},
    {{"Linha Por Ponto Perpendicular a Plano (F)", "Line Through Point Perpendicular to Plane (F)"},
     {E::Ponto1, E::Fator1}},
    {{"Linha Por Ponto Paralelo a Linha (F)", "Line Through Point Parallel to Line (F)"}, {E::Ponto1, E::Fator1}},
    {{"Plano Por 2 Pontos Perpendiculares a 1 Plano (F)", "Plane Through 2 Points Perpendicular to 1 Plane (F)"},
     {E::Ponto1, E::Ponto2, E::Fator1}},
    {{"Plano Por Ponto Perpendicular a 2 Planos (F)", "Plane Through Point Perpendicular to 2 Planes (F)"},
     {E::Fator1, E::Fator2, E::Ponto1}},
    {{"Plano Por Ponto Paralelo a Plano (F)", "Plane Through Point Parallel to Plane (F)"}, {E::Ponto1, E::Fator1}},
    {{"Ângulo 3 Pontos (F)", "Angle 3 Points (F)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"Ângulo 3 Pontos - 90º (F)", "Angle 3 Points - 90º (F)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"Ângulo 4 pontos (F)", "Angle 4 Points (F)"}, {E::Ponto1, E::Ponto2, E::Ponto3, E::Ponto4}},
    {{"Ângulo - Desenho (G)", "Angle - Drawing (G)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"Ângulo - Desenho + 90º (G)", "Angle - Drawing + 90º (G)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"Ângulo - Desenho - 90º (G)", "Angle - Drawing - 90º (G)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"180º - Ângulo Desenho (G)", "180º - Angle Drawing (G)"}, {E::Ponto1, E::Ponto2, E::Ponto3}},
    {{"180º - Ângulo 2 Fatores (F)", "180º - Angle 2 Factors (F)"}, {E::Fator1, E::Fator2}},
    {{"Linha 3d (G)", "Line 3D (G)"}, {E::Ponto1, E::Ponto2}},
    {{"Comprimento do Elemento (F)", "Element Length (F)"}, {}},
    {{"Ângulo 4 pontos + Parametro (F)", "Angle 4 Points + Parameter (F)"},
     {E::Ponto1, E::Ponto2, E::Ponto3, E::Ponto4}},
    {{"Plano H Selecionado (F)", "Selected Plane H (F)"}, {}},
    {{"Plano V Selecionado (F)", "Selected Plane V (F)"}, {}},
    {{"Axial por ponto (F)", "Axial by point (F)"}, {E::Ponto1}},
    {{"Coronal por ponto (F)", "Coronal by point (F)"}, {E::Ponto1}},
    {{"Sagital por Ponto (F)", "Sagittal by Point (F)"}, {E::Ponto1}},
}};

// The sign is tested before the cast, since -1 as a size_t would be a huge index. Both branches
// are const TextoItem lvalues, so the reference returned is to the table entry or kVazio, never to
// a temporary.
template <class Lista>
const TextoItem& item(const Lista& lista, int valor) {
    return valor >= 0 && valor < static_cast<int>(lista.size()) ? lista[static_cast<std::size_t>(valor)] : kVazio;
}

// The literals hold UTF-8; read as Latin-1, the "á" of "Gráfico" would come out as two characters.
QString textoEscolhido(const TextoItem& t) {
    return textoIdioma(QString::fromUtf8(t.portugues), QString::fromUtf8(t.ingles));
}

template <class Lista, class Texto>
QStringList textos(const Lista& lista, Texto texto) {
    QStringList saida;
    for (const auto& e : lista) saida << textoEscolhido(texto(e));
    return saida;
}

// Top of row 0 and the distance between rows, shared by labels and lists so that both stay on the
// same line.
constexpr int kLinhaY0 = 10;
constexpr int kPassoLinha = 30;

}  // namespace

const TextoItem& tipoFator(int valor) {
    return item(kTipos, valor);
}

const TextoItem& estiloLinha(int valor) {
    return item(kEstilos, valor);
}

// Repeats the range test of item() because the elements here are TipoCalculo, with the text one
// level down.
const TextoItem& tipoCalculo(int valor) {
    return valor >= 0 && valor < kTiposCalculo ? kCalculos[static_cast<std::size_t>(valor)].texto : kVazio;
}

QStringList textosTiposFator() {
    return textos(kTipos, [](const TextoItem& t) -> const TextoItem& { return t; });
}

QStringList textosEstilosLinha() {
    return textos(kEstilos, [](const TextoItem& t) -> const TextoItem& { return t; });
}

QStringList textosTiposCalculo() {
    return textos(kCalculos, [](const TipoCalculo& t) -> const TextoItem& { return t.texto; });
}

// A code out of range and a type without inputs both give an empty list, so the result alone does
// not tell them apart.
QList<Entrada> entradasTipoCalculo(int valor) {
    if (valor < 0 || valor >= kTiposCalculo) return {};
    const auto& e = kCalculos[static_cast<std::size_t>(valor)].entradas;
    return QList<Entrada>(e.begin(), e.end());
}

// Relies on Entrada naming the four points before the four factors: Ponto3 is 2 and gives "Ponto 3
// : ", Fator1 is 4 and gives 4 - 3 = 1, "Fator 1 : ".
QString rotuloEntrada(Entrada entrada) {
    const int n = static_cast<int>(entrada);
    return n < 4 ? QStringLiteral("Ponto %1 : ").arg(n + 1) : QStringLiteral("Fator %1 : ").arg(n - 3);
}

QRect posicaoRotulo(int linha) {
    return QRect(10, kLinhaY0 + kPassoLinha * linha, 51, 20);
}

// The label ends at x 10 + 51 = 61, which leaves 4 pixels before the list; a height of 22 in steps
// of 30 leaves 8 between rows.
QRect posicaoLista(int linha) {
    return QRect(65, kLinhaY0 + kPassoLinha * linha, 211, 22);
}

// The numbers are positions in kCalculos, for instance 19 "Plano (F)" and 42 "Axial por ponto
// (F)", so a new plane type must be added here too. Codes outside the table give false.
bool defineFatorPlano(int valor) {
    for (const int t : {19, 20, 21, 22, 24, 26, 27, 28, 39, 40, 41, 42, 43, 44})
        if (valor == t) return true;
    return false;
}

}  // namespace ozra::fatores

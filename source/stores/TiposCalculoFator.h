#pragma once
// The three small codes of a factor definition (CPontoCalculado) that the
// factor editor offers as drop-down lists and stores as the position of the
// chosen item: the kind (`tipo`), the line style (`estilo`) and the
// calculation type (`tipoCalculo`). One table holds their stored values,
// their texts in both interface languages and, for each calculation type,
// which point and factor inputs of the editor it uses, top row first.
//
// The values are stored in the record files, so the numbering is fixed
// (value 3, "Reservado (G)", uses no input). The texts are used as they
// stand, with "º" (U+00BA) in values 8, 30 and 33 to 36. A value outside a
// list's range has no text and no inputs.
//
// Placement (the factor editor's inputs group, in pixels of that group):
// rows at y 10, 40, 70 and 100; an input's label at x 10 (51 x 20), its list
// at x 65 (211 x 22).

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ozra::fatores {

/// One of the eight inputs of the factor editor: the record's ponto1 ..
/// ponto4 (lists cmbPonto1 .. cmbPonto4) and fator1 .. fator4 (cmbFator1 ..
/// cmbFator4).
enum class Entrada { Ponto1, Ponto2, Ponto3, Ponto4, Fator1, Fator2, Fator3, Fator4 };

/// An item of one of the lists: its Portuguese and English text (UTF-8).
struct TextoItem {
    const char* portugues;
    const char* ingles;
};

constexpr int kTiposFator = 3;
constexpr int kEstilosLinha = 5;
constexpr int kTiposCalculo = 45;

/// The kinds: 0 "Fator", 1 "Gráfico", 2 "Gráfico 3d".
const TextoItem& tipoFator(int valor);
/// The line styles: 0 "Solida" .. 4 "Traço Ponto Ponto".
const TextoItem& estiloLinha(int valor);
/// The calculation types 0 .. 44.
const TextoItem& tipoCalculo(int valor);

/// The texts of each list in value order, each chosen by the interface
/// language (textoIdioma): what the editor puts into cmbTipo, cmbEstilo and
/// cmbTipoCalculo.
QStringList textosTiposFator();
QStringList textosEstilosLinha();
QStringList textosTiposCalculo();

/// The inputs a calculation type uses, top row first; empty for a type
/// without inputs and for a value outside 0 .. 44.
QList<Entrada> entradasTipoCalculo(int valor);

/// The caption of an input: "Ponto 1 : " .. "Fator 4 : " (both languages).
QString rotuloEntrada(Entrada entrada);
/// Where an input shown on row `linha` (0 at the top) stands: its label and
/// its list, in the inputs group's coordinates.
QRect posicaoRotulo(int linha);
QRect posicaoLista(int linha);

/// Whether a factor of this calculation type stands for a plane that an
/// evaluation may take as its horizontal or vertical reference: 19 to 22,
/// 24, 26 to 28 and 39 to 44.
bool defineFatorPlano(int valor);

}  // namespace ozra::fatores

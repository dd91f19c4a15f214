#pragma once
// The pieces every analysis-table editor shares (the landmark, factor,
// normal-value, evaluation, race and variable editors and the evaluation's
// detail panel): filling and reading the lists that stand for other records,
// the number formats of the forms, the colour button, and telling the user
// that a record was saved or that its file was not written or removed.
//
// Record lists: an optional empty item with data 0 first, then one item per
// record, its name as text and its id as item data (Qt::UserRole), sorted
// by text. Showing selects the item whose data equals the stored id, and no
// item (index -1) when none matches; reading gives the current item's data,
// 0 for the empty item or none.
//
// Numbers: doubles are shown in the general format with up to six
// significant digits, integers in decimal; typed decimals accept "," for
// "."; what reads as no number becomes 0.
//
// Colour buttons: the colour dialog goes through the question seam
// (escolherCorUsuario), white first; the choice shows as the button's style
// sheet "background-color: rgb(r, g, b)". A cancelled dialog keeps the
// button's colour (it does not turn it black).
//
// Messages: everything reaches the user through the main window's tray
// balloon (IEventListener::mensagemTrayIcon) or the question seam, so tests
// answer and read them.

#include "app/CamposFixos.h"
#include "stores/ListaRegistros.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CBuildPST;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QTableView;
class QWidget;

namespace ozra::analise {

/// A record as a list shows it: its name and its id.
using ItemRegistro = QPair<QString, int>;

/// A list or a line edit of the form, named `nome`, child of `pai`.
QComboBox* novaLista(QWidget* pai, const char* nome);
QLineEdit* novaCaixa(QWidget* pai, const char* nome);

/// Fills `combo` with the records, sorted by text; with a non-null `vazio`
/// an item of that text and data 0 comes first (" -- Nenhum -- ", or an
/// empty text).
void preencherListaRegistros(QComboBox* combo, QList<ItemRegistro> itens, const QString& vazio = QString());
/// Selects the item whose data equals `valor`; none (index -1) when no item
/// has it.
void selecionarPorDado(QComboBox* combo, int valor);
/// The current item's data as an integer; 0 with no current item or data
/// that is no number.
int dadoInteiro(const QComboBox* combo);

/// A double as the forms show it ("10.5", "8.25", "1e+07").
QString textoNumero(double valor);
/// A typed decimal: "," read as "."; 0 when it is no number.
double lerNumero(const QString& texto);
/// A typed integer; 0 when it is no number.
int lerInteiro(const QString& texto);

/// Shows `cor` on the button (style sheet and automatic background fill).
void definirCorBotao(QPushButton* botao, const QColor& cor);
/// The colour the button shows (black when none was set).
QColor corBotao(const QPushButton* botao);
/// Asks the user for a colour (white first, `pai` as parent) and shows it on
/// the button. Returns false, leaving the button as it was, when cancelled.
bool escolherCorBotao(QPushButton* botao, QWidget* pai);

/// How an editor reports a save.
enum class AvisoSalvo { Bandeja, Caixa };
/// "Registro salvo com sucesso!" (key "ltr.registroSalvo"), titled with the
/// editor's Portuguese name: as the main window's tray balloon, or as a
/// message box (also when no main window listens).
void informarSalvo(const QString& titulo, AvisoSalvo modo);
/// Tells the user, in the interface language, that the record file at
/// `caminho` was not written (the old file is left as it was).
void informarFalhaGravacao(const QString& caminho);
/// Tells the user that the record file at `caminho` could not be removed.
void informarFalhaExclusao(const QString& caminho);
/// Removes a record file. True when it is gone: removed now or missing
/// already (a missing file removes only the list entry); false for an
/// empty path or a file that stays.
bool removerArquivoRegistro(const QString& caminho);

/// The list's context menu: with a current row of `tabela`, pops up the one
/// entry "Excluir" at `ponto` (the table viewport's coordinates) through the
/// question seam; true when it was chosen.
bool escolherExcluir(QWidget* pai, QTableView* tabela, const QPoint& ponto);

/// The data store of the open study (its tables of points, factors and
/// evaluations, into which the editors put a saved record by id:
/// substituirOuAcrescentar); null when no study is open.
CBuildPST* dadosDoEstudoAberto();

/// Tells the user, in one message in the interface language, that the
/// record files at `caminhos` were not written (a renumbering that wrote the
/// others); nothing when the list is empty.
void informarFalhasGravacao(const QStringList& caminhos);
/// The label a form layout made for `campo` (the label whose buddy it is,
/// among the siblings of `campo`); null when there is none. How an editor
/// names or hides the rows the base window (CJanelaTabela) laid out.
QLabel* rotuloDoCampo(const QWidget* campo);

/// The text of a record's fixed-width field as the forms show it (UTF-8).
template <std::size_t N>
QString textoCampoUtf8(const char (&campo)[N]) {
    return ozra::binario::textoCampo(campo, ozra::binario::Codificacao::Utf8);
}
/// Stores typed text in a record's fixed-width field: UTF-8, cut at N - 1
/// bytes on a character boundary, zero-terminated.
template <std::size_t N>
void definirCampoUtf8(char (&campo)[N], const QString& texto) {
    ozra::binario::definirCampo(campo, texto, ozra::binario::Codificacao::Utf8);
}
/// Tells the user that a run of copies stopped at the record file
/// `caminho`, which was not written, naming the files the run had written
/// before it (`gravados`, whole paths; "nenhum" / "none" when empty).
void informarFalhaCopia(const QString& caminho, const QStringList& gravados);

/// A label of the form, named `nome`, child of `pai`.
QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& texto);
/// Puts a saved record into `tabela`, the open study's table of its kind:
/// the entry with its id replaced by it, else appended; the table's views
/// are told. Nothing for a null table.
template <class Modelo, class T>
void entregarNaTabela(Modelo* tabela, T* registro) {
    if (!tabela || !registro) return;
    substituirOuAcrescentar(tabela->lista, registro);
    tabela->anunciarReinicio();
}

}  // namespace ozra::analise

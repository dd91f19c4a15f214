#pragma once
// The window every analysis-table editor is made of (landmark points,
// calculated points, variables, factors, normal values, evaluations,
// races): a QMainWindow over one record store, which each editor fills with
// the controls of its own record.
//
// What the base gives, so an editor adds only what its record needs:
// - a new window per request, with the main window as parent, shown without
//   modality; closing it ("Fechar", `cancelar`, or the title bar) hides it
//   and it stays a child of its parent. UI thread only.
// - the tabs "Cadastro" (`tabCadastro`, current at start: the record form,
//   whose controls the editor puts into areaCadastro()) and "Lista"
//   (`tab_2`: `tableView`, whole-row single selection, and with a search the
//   box `txtBusca`, its label `label_7` "Nome :" and `btnBusca`).
// - `txtId` (disabled, "ID :") and `txtNome` ("Nome :") on top of the form,
//   and the buttons `btnNovo`, `btnSalvar`, `btnCancelar`; the button and
//   label captions follow the interface language.
// - the routes: the buttons act on pressed(), Return in `txtBusca` searches,
//   a double click on a row of the list calls `seleciona`, a right click
//   pops up the menu "Excluir" at the mouse (through the question seam) and
//   calls `excluirRegistro` when it is chosen; without a current row
//   nothing happens.
// - mostrarId: the id box of a record, with the next free id on disk for a
//   record not saved yet (id 0).
// - selecionarCadastro: "Cadastro" to the front.
//
// The editor's slots are virtual and overridable; the base's own do what
// every editor does the same (cancelar closes; Buscar, seleciona,
// excluirRegistro, novo and salvar do nothing until an editor says what).

#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class QWidget;

class CJanelaTabela : public QMainWindow {
    Q_OBJECT
public:
    /// How the editor lists its records.
    enum class Lista { ComBusca, SemBusca };

    /// `nomeObjeto`: the form's object name ("frmRelatorios"); `titulo`:
    /// the window title, already in the interface language.
    CJanelaTabela(QWidget* pai, const QString& nomeObjeto, const QString& titulo, Lista lista);

    QTabWidget* tabWidget = nullptr;
    QWidget* tabCadastro = nullptr;
    QWidget* tab_2 = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtNome = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QTableView* tableView = nullptr;
    QLineEdit* txtBusca = nullptr;  ///< null without a search
    QPushButton* btnBusca = nullptr;
    QLabel* label_7 = nullptr;

    using QMainWindow::contextMenuEvent;

public slots:
    virtual void salvar() {}
    virtual void cancelar();
    virtual void novo() {}
    virtual void Buscar() {}
    virtual void seleciona(const QModelIndex& indice) {}
    /// The list's menu at `ponto` (the table viewport's coordinates).
    virtual void contextMenuEvent(const QPoint& ponto);
    virtual void excluirRegistro() {}

protected:
    /// The record form below the id and the name; the editor adds its rows.
    QVBoxLayout* areaCadastro() const { return m_area; }
    /// The id box: `id`, or `proximoLivre` for a record not saved yet (0).
    void mostrarId(int id, int proximoLivre);
    void selecionarCadastro();
    /// The id of the row the user sees at `indice` (column 0 of the shown
    /// model); 0 for no row.
    int idDaLinha(const QModelIndex& indice) const;
    /// The id of the current row of the list as shown; false with none.
    bool idLinhaAtual(int* id) const;

private:
    QVBoxLayout* m_area = nullptr;
};

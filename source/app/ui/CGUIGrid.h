#pragma once
// The grid tool window: a dialog with rows of a caption (right-aligned, first
// column) and a control (second column), ended by an "Ok" row.
//
// Every button press of the program's tool windows reaches processarAcoes(),
// which hands the object name of the button that sent it to the dispatcher
// the main window installs (definirDespachante): the object names are the
// interface between the windows built here and the actions behind them.

#include <QDialog>
#include <QString>

#include <functional>

class QGridLayout;
class QListWidgetItem;
class QVBoxLayout;

class CGUIGrid : public QDialog {
    Q_OBJECT
public:
    /// Runs the action of a button, given the window and the button's object name.
    using Despachante = std::function<void(CGUIGrid* grade, const QString& nomeBotao)>;

    /// A child of `pai` or, without one, a tool window of the main window;
    /// titled, at least 300 × 150.
    explicit CGUIGrid(const QString& titulo, QWidget* pai = nullptr);
    ~CGUIGrid() override;

    /// Adds one row: `legenda` as a right-aligned label in the first column
    /// when not empty, `controle` (may be null) in the second column (the
    /// first when `tipo` is 2), `extra` right-aligned in the first column.
    void adicionarControle(const QString& legenda, QWidget* controle, int tipo = 0, QWidget* extra = nullptr);
    /// The closing row: an empty label and an "Ok" button that accepts.
    void adicionarBotaoOk();
    /// Shows the window (non-modal).
    void mostrar();
    /// Runs the window modally through the user-interaction seam; its result.
    int executar();

    /// Installs the dispatcher of button presses; returns the one replaced.
    static Despachante definirDespachante(Despachante despachante);

public slots:
    /// The action of the button that sent the press, chosen by its object name.
    void processarAcoes();
    /// Refills the list "galeria" with the group held by the current entry of
    /// the combo box "cmbGrupos".
    void cmbGrupoFiltroClique(const QString& texto);
    /// Loads the filter whose path the item holds (status-tip role) and
    /// renders the 3D view.
    void galeriaItemClique(QListWidgetItem* item);

private:
    QVBoxLayout* m_vertical;
    QGridLayout* m_grade;
    int m_linha = 0;
};

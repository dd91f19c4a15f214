#pragma once
// The grid tool window: a dialog whose content is a grid of rows, each a
// caption and a control, closed by one button below the grid.
//
// The grid has three columns: column 0 holds the caption of slider rows,
// column 1 the caption of ordinary rows (right-aligned) or the slider of a
// slider row, column 2 the control of ordinary rows or the value label of a
// slider row. Columns without widgets take no room. The routine actions read
// some controls by their cell, so these places are part of the contract
// with the action dispatcher.
//
// Every button press and slider release of the program's grid windows
// reaches processarAcoes(), which hands the object name of the control that
// sent it to the dispatcher the program installs (definirDespachante): the
// object names are the interface between the windows built here and the
// actions behind them.
//
// The virtual slots girarE, sldChange and lwItemClique do nothing here; the
// study dialogs built on the grid override them.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QGridLayout;
class QListWidgetItem;
class QVBoxLayout;

class CGUIGrid : public QDialog {
    Q_OBJECT
public:
    /// Runs the action of a control, given the window and the control's object name.
    using Despachante = std::function<void(CGUIGrid* grade, const QString& nomeBotao)>;

    /// A child of `pai` or, without one, a tool window of the main window
    /// (no parent while there is none); titled, at least 300 × 150.
    explicit CGUIGrid(const QString& titulo, QWidget* pai = nullptr);
    ~CGUIGrid() override;

    /// Adds one ordinary row: `legenda` as a right-aligned label in column 1
    /// when not empty, `controle` (may be null) in column 2 (column 1 when
    /// `tipo` is 2), `extra` right-aligned in column 1. The control is kept
    /// in controles() for controlePorNome.
    void adicionarControle(const QString& legenda, QWidget* controle, int tipo = 0, QWidget* extra = nullptr);
    /// Places each non-null widget in columns 0, 1 and 2 of the next row,
    /// without alignment; nothing is kept in controles() (slider rows and
    /// the rows of the study dialogs).
    void adicionarLinha(QWidget* a, QWidget* b, QWidget* c);
    /// The closing row of a confirmation window: an empty label in column 2
    /// and, below the grid, the default button "Ok" that accepts.
    void adicionarBotaoOk();
    /// The same closing row with a button "Fechar" / "Close" that closes
    /// (hides) the window.
    void adicionarBotaoFechar();
    /// Shows the window (non-modal), first grown to fit its rows.
    void mostrar();
    /// Runs the window modally through the user-interaction seam, first
    /// grown to fit its rows, and returns its result when it is closed.
    int mostrarModal();
    /// The same as mostrarModal.
    int executar() { return mostrarModal(); }

    /// The first control added through adicionarControle (or a closing row)
    /// whose object name equals `nome` exactly; null when there is none.
    QWidget* controlePorNome(const QString& nome) const;
    /// The widget standing in the cell, or null.
    QWidget* controleNaCelula(int linha, int coluna) const;
    const QList<QWidget*>& controles() const { return m_controles; }
    QGridLayout* grade() const { return m_grade; }
    /// The next free row of the grid.
    int linhaAtual() const { return m_linha; }

    /// Installs the dispatcher of control actions; returns the one replaced.
    static Despachante definirDespachante(Despachante despachante);

public slots:
    /// The action of the control that sent the signal, chosen by its object name.
    void processarAcoes();
    /// Refills the list "galeria" with the group held by the current entry of
    /// the combo box "cmbGrupos".
    void cmbGrupoFiltroClique(const QString& texto);
    /// Loads the filter whose path the item holds (status-tip role) and
    /// renders the 3D view.
    void galeriaItemClique(QListWidgetItem* item);
    /// A slider's value label: when `wid` is a label whose buddy is a slider,
    /// it reads a space followed by the slider's value. Anything else is ignored.
    void onMapped(QWidget* wid);
    virtual void girarE();
    virtual void sldChange(int v);
    virtual void lwItemClique(int row);

private:
    void ajustarAoConteudo();
    void adicionarLinhaFechamento(QWidget* botao);

    QVBoxLayout* m_vertical;
    QGridLayout* m_grade;
    int m_linha = 0;
    QList<QWidget*> m_controles;
};

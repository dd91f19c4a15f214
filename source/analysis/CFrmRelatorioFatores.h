#pragma once
// The factors window: the rows of one factor-table evaluation of the open
// study with each factor's measured value, a status colour and the
// description of the patient's normal range in which the value falls
// (CRelatoriosDetalhePST in its evaluation mode, four columns "Texto",
// "Fator", "Status", "Descricao"). It edits nothing.
//
// Opened by the main window when a factor-table evaluation is chosen in the
// evaluations panel (`selecionaAvaliacao`): a new window per choice, hidden
// on close. A study must be open when it is made: it takes the evaluation
// table, the factors and the normal ranges of the open study's data store.
//
// Controls: `cmbRelatorios` (label `label` "Relatório :") with every
// evaluation of the study's table in the table's order (its last entry is
// the table's "Nenhum", which shows nothing), and the table `grdLista`.

#include <QMainWindow>

class CRelatoriosDetalhePST;
class CRelatoriosPST;
class QComboBox;
class QLabel;
class QTableView;
struct CRelatorios;

class CFrmRelatorioFatores : public QMainWindow {
    Q_OBJECT
public:
    explicit CFrmRelatorioFatores(QWidget* pai = nullptr);

    /// The rows are evaluated (value, status, range) from now on.
    void ativarModoDetalhe() { m_modo = 1; }
    /// Shows that evaluation's rows; the title and the combo stay.
    void mostrarAvaliacao(CRelatorios* relatorio);

    int modo() const { return m_modo; }
    CRelatoriosDetalhePST* modeloDetalhes() const { return m_modelo; }

    QLabel* label = nullptr;
    QComboBox* cmbRelatorios = nullptr;
    QTableView* grdLista = nullptr;

public slots:
    /// Shows the evaluation chosen in the combo and takes its name as the
    /// title; the last entry ("Nenhum") and no entry change nothing.
    virtual void relatorioAlteraIndex(const QString& texto);

private:
    CRelatoriosPST* m_relatorios = nullptr;
    CRelatoriosDetalhePST* m_modelo = nullptr;
    int m_modo = 0;
};

#pragma once
// The calculated point editor: the points of the analysis protocol that are
// worked out from other points (and, for two types, from a factor) rather
// than marked by the clinician. Each is a Ponto record of kind 1 in
// "Pontos/<id>.pto", beside the landmark points (kind 0) with which it
// shares one id sequence. The editor records the calculation type
// (`cmbTipo`, stored as its position 0 to 13) and its inputs; working the
// points out is done by the parts that evaluate them. An analysis-table
// editor (CJanelaTabela); no XML copy is written.
//
// Opened, a new window each time, by the landmark editor's button and by
// the main window's records menu (the registration `editorPontosCalculados`
// in app/ui/AbridoresJanelas.h).
//
// Lists: `cmbPonto1` to `cmbPonto4` hold an empty entry (data 0) and every
// point of either kind, `cmbFator1` an empty entry and every factor; each
// sorted by text. The types 12 ("Linha ao plano") and 13 store the id of
// `cmbFator1`'s factor in `pontoF3` instead of `cmbPonto3`'s point. What
// each type enables follows the list position, the same in both interface
// languages (tipoAlteraIndex). An id in no list shows no entry and saves 0;
// a stored type outside the list shows none and is kept as stored.
//
// The list tab lists the calculated points of every group, sorted by
// sequence; the search keeps the calculated points whose id is the text or
// whose name holds it.
//
// Saving writes the form into the current record (texts longer than their
// fields cut on a UTF-8 boundary, "," read as ".", what is no number 0,
// `tipo` 1), reloads the lists and the list, shows the first calculated
// point, puts the record into the open study's point table by id and says
// so in the main window's tray ("Ponto Calculado"). When the file cannot be
// written the user is told which, the record is taken back as it was, the
// old file stays, nothing is reloaded and no success is shown. Deleting
// removes "<id>.pto" only (a file that stays is told) and leaves the study's
// table as it is.

#include "analysis/CJanelaTabela.h"

class CFatoresPST;
class CPontosPST;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
struct Ponto;

class CfrmPontosCalculados : public CJanelaTabela {
    Q_OBJECT
public:
    explicit CfrmPontosCalculados(QWidget* pai = nullptr);

    /// Fills the form from `registro` (a record of id 0 shows the next free
    /// id of "Pontos/"); it becomes the current record.
    void mostrarRegistro(Ponto* registro);

    Ponto* ponto() const { return m_ponto; }
    /// The working list (the one the list actions load).
    CPontosPST* modelo() const { return m_modelo; }
    CFatoresPST* fatores() const { return m_fatores; }

    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    /// "Ponto 2 : ", object name "label_7" (the base's member label_7 is the
    /// search label of the list, here named "label_8").
    QLabel* lblPonto2 = nullptr;
    QLabel* lblPonto3 = nullptr;
    QLabel* lblPonto4 = nullptr;
    QLabel* lblPonto4_2 = nullptr;
    QLabel* lblAux1 = nullptr;
    QLabel* lblAux2 = nullptr;
    QLabel* lblAux3 = nullptr;
    QLabel* lblAux1_2 = nullptr;
    QLabel* lblAux1_3 = nullptr;
    QLabel* lblAux1_4 = nullptr;
    QLineEdit* txtSigla = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbPonto1 = nullptr;
    QComboBox* cmbPonto2 = nullptr;
    QComboBox* cmbPonto3 = nullptr;
    QComboBox* cmbPonto4 = nullptr;
    QComboBox* cmbFator1 = nullptr;
    QLineEdit* txtAux1 = nullptr;
    QLineEdit* txtAux2 = nullptr;
    QLineEdit* txtAux3 = nullptr;
    QLineEdit* txtSx = nullptr;
    QLineEdit* txtSy = nullptr;
    QLineEdit* txtSz = nullptr;

public slots:
    /// Refills the point and factor lists from the files.
    virtual void CarregarPontos();
    /// Enables and relabels the inputs for the type at the current position
    /// of `cmbTipo` (the text is not looked at).
    virtual void tipoAlteraIndex(const QString& texto);
    void salvar() override;
    void cancelar() override;
    void novo() override;
    void Buscar() override;
    void seleciona(const QModelIndex& indice) override;
    /// Reloads the list tab and shows its first point (a fresh one when
    /// there is none).
    virtual void ListaPontos();
    void contextMenuEvent(const QPoint& ponto) override;
    void excluirRegistro() override;

private:
    /// The working list becomes `novo`; the one it replaces is freed unless
    /// the table still shows it.
    void trocarModelo(CPontosPST* novo);
    /// The table shows `modelo`: the id and the name.
    void mostrarNaTabela(QAbstractItemModel* modelo);
    void descartarSeSolto(QAbstractItemModel* modelo);

    Ponto* m_ponto = nullptr;
    CPontosPST* m_modelo = nullptr;
    CFatoresPST* m_fatores = nullptr;
};

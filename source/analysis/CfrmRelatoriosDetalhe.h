#pragma once
// The detail panel of an evaluation: the ordered rows (RelatorioDetalhe) of
// one evaluation (CRelatorios), each a factor, a point, a text or an image
// name. The evaluation editor (CfrmRelatorios) makes it, places it in its
// record tab and hands it the evaluation it shows; the panel writes the
// whole evaluation, rows included, to "Relatorios/<id>.rel" and then asks
// the evaluation editor to refresh.
//
// Controls (object names): frame with btnNovo, btnCancelar, btnSalvar;
// cmbRelatorios (label_22 "Avaliação:"); tableView (the rows: "Texto",
// "Fator"); groupBox " Detalhes " with cmbFatores, cmbTipo ("Nenhum",
// "Fator", "Ponto", "Texto", "Imagem/stl"), txtTexto, cmbFonte ("Arial"),
// txtTamanho, cmbPontos and ckbExibePonto. A single click on a row makes it
// current; the list's menu "Excluir" removes the selected row and writes the
// evaluation at once.
//
// Lists: cmbFatores holds the factors whose kind fits the evaluation's
// (plain factors for a factor table, charts and 3D charts for a chart);
// cmbPontos every point; both sorted by name, with no empty entry.
//
// Texts longer than their fields (texto 200 bytes, fonte 24) are cut on a
// UTF-8 boundary; the form then shows what was stored. A write that fails
// is told to the user with the file's name: the row is taken back as it
// was, the old file stays, the open study's table is not changed and no
// success is reported.

#include <QModelIndex>
#include <QPoint>
#include <QWidget>

class CBuildPST;
class CFatoresPST;
class CPontosPST;
class CRelatoriosDetalhePST;
class CRelatoriosPST;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;
struct CRelatorios;
struct RelatorioDetalhe;

class CfrmRelatoriosDetalhe : public QWidget {
    Q_OBJECT
public:
    explicit CfrmRelatoriosDetalhe(QWidget* pai = nullptr);

    /// Keeps the store and fills the lists (evaluations, rows, points).
    void prepararDetalhes(CBuildPST* dados);
    /// Fills the row controls from `linha`.
    void mostrarLinha(const RelatorioDetalhe* linha);

    CRelatorios* relatorio() const { return m_relatorio; }
    RelatorioDetalhe* linhaAtual() const { return m_linha; }
    CRelatoriosDetalhePST* modeloDetalhes() const { return m_modelo; }

    QFrame* frame = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnSalvar = nullptr;
    QComboBox* cmbRelatorios = nullptr;
    QLabel* label_22 = nullptr;
    QTableView* tableView = nullptr;
    QGroupBox* groupBox = nullptr;
    QComboBox* cmbFatores = nullptr;
    QComboBox* cmbTipo = nullptr;
    QTextEdit* txtTexto = nullptr;
    QComboBox* cmbFonte = nullptr;
    QLineEdit* txtTamanho = nullptr;
    QComboBox* cmbPontos = nullptr;
    QCheckBox* ckbExibePonto = nullptr;

    using QWidget::contextMenuEvent;

public slots:
    virtual void ListaRelatorioDetalhe();
    virtual void CarregarFatores();
    virtual void CarregarRelatorios();
    virtual void CarregarPontos();
    virtual void relatorioAlteraIndex(const QString& texto);
    virtual void salvar();
    virtual void cancelar();
    virtual void novo();
    virtual void seleciona(const QModelIndex& indice);
    virtual void contextMenuEvent(const QPoint& ponto);
    virtual void excluirRegistro();
    /// Writes the evaluation (record, row count, rows); true when written.
    /// On success the open study's table receives it, the rows are listed
    /// again and the evaluation editor refreshes.
    virtual bool salvaArquivo();
    /// Asks the evaluation editor that holds this panel (else the first
    /// "frmRelatorios" window of the application) to refresh.
    void atualizaRelatorios();
    /// Makes `relatorio` current, selects it in cmbRelatorios (listing the
    /// store's evaluations again when it is not there yet) and lists its
    /// rows.
    void setaRelatorio(CRelatorios* relatorio);

private:
    CBuildPST* m_dados = nullptr;
    CRelatorios* m_relatorio = nullptr;
    RelatorioDetalhe* m_linha = nullptr;
    CRelatoriosDetalhePST* m_modelo = nullptr;
    CFatoresPST* m_fatores = nullptr;
    CRelatoriosPST* m_relatorios = nullptr;
    CPontosPST* m_pontos = nullptr;
};

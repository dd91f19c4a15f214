#pragma once
// The evaluation editor: the named analyses (CRelatorios) of the analysis
// protocol, each a factor table or a chart with its side, horizontal and
// vertical reference planes, 3D filter, view kind, the landmark points that
// bound its image, slices before and after, mirroring, three angles and a
// left and a right point. Its detail rows are edited in the embedded panel
// CfrmRelatoriosDetalhe. An analysis-table editor (CJanelaTabela) over the
// evaluation table of the main window's data store ("Relatorios/<id>.rel",
// shared with the open study).
//
// Opened by the main window: the records menu (`novoRelatorio`, through the
// registration in app/ui/AbridoresJanelas.h) and the evaluations panel
// (`editaRelatorio`, on the evaluation chosen there).
//
// Lists: `cmbPlano` and `cmbPlanoV` hold the factors that define a plane
// (ozra::fatores::defineFatorPlano), with no empty entry; `cmbFiltro` the
// 3D filters of "Filtros/" (".flt" names without their extension, ".f3d"
// names with it) after "Sem Filtro" and an empty entry; the six point
// lists " -- Nenhum -- " and every landmark point. An id that is in no list
// shows no entry and is saved as 0 unless one is chosen.
//
// Saving: a filter name over 19 characters is refused ("Nome do filtro muito
// extenso"); names longer than their fields are cut on a UTF-8 boundary and
// the form then shows what was stored. When the file cannot be written the
// user is told which, the record is taken back as it was, the old file
// stays, the open study's table is not changed and no success is shown; the
// form keeps what was typed. A record file that cannot be removed is told
// too, and the record stays listed.

#include "analysis/CJanelaTabela.h"

class CBuildPST;
class CRelatoriosPST;
class CfrmRelatoriosDetalhe;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct CRelatorios;

class CfrmRelatorios : public CJanelaTabela {
    Q_OBJECT
public:
    explicit CfrmRelatorios(QWidget* pai = nullptr);

    /// Works on `dados`'s evaluation table: its first record (a new one when
    /// it is empty) is shown, the lists are filled.
    void prepararEdicao(CBuildPST* dados);
    /// The record of that id becomes current (a new empty one when none has
    /// it) and is shown.
    void editarRelatorio(int id);
    /// Fills the form from `registro`, then hands it to the detail panel.
    void mostrarRegistro(CRelatorios* registro);
    /// Shows the model again, keeps the current record (or the model's one
    /// with its id) and shows it. Called by the detail panel after a save.
    void atualizarLista();

    CBuildPST* dados() const { return m_dados; }
    CRelatorios* relatorio() const { return m_relatorio; }
    /// The id of the current record (-1 before prepararEdicao).
    int relatorioEditado() const;
    CRelatoriosPST* modelo() const { return m_modelo; }
    CfrmRelatoriosDetalhe* detalhes() const { return m_detalhes; }

    QLineEdit* txtNomeEng = nullptr;
    QLineEdit* txtNomeEspa = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbLado = nullptr;
    QComboBox* cmbPlano = nullptr;
    QComboBox* cmbPlanoV = nullptr;
    QComboBox* cmbFiltro = nullptr;
    QComboBox* cmbTipoImg = nullptr;
    QComboBox* cmbImgSE = nullptr;
    QComboBox* cmbImgID = nullptr;
    QComboBox* cmbImgPI = nullptr;
    QComboBox* cmbImgPF = nullptr;
    QLineEdit* txtCortesAntes = nullptr;
    QLineEdit* txtCortesDepois = nullptr;
    QCheckBox* chkEspelhado = nullptr;
    QLineEdit* txtOrdem = nullptr;
    QLineEdit* txtAngH = nullptr;
    QLineEdit* txtAngV = nullptr;
    QLineEdit* txtAngE = nullptr;
    QComboBox* cmbPontoEsq = nullptr;
    QComboBox* cmbPontoDir = nullptr;
    QLabel* label_20 = nullptr;
    QPushButton* btnDetalhes = nullptr;
    QWidget* widDetalhesHolder = nullptr;

public slots:
    void salvar() override;
    void cancelar() override;
    void novo() override;
    void Buscar() override;
    void seleciona(const QModelIndex& indice) override;
    virtual void abrirDetalhes();
    virtual void ListaLadosPlanos();
    void contextMenuEvent(const QPoint& ponto) override;
    void excluirRegistro() override;
    virtual void ListarPontos();

private:
    CBuildPST* m_dados = nullptr;
    CRelatorios* m_relatorio = nullptr;
    CRelatoriosPST* m_modelo = nullptr;
    CfrmRelatoriosDetalhe* m_detalhes = nullptr;
    CRelatoriosPST* m_busca = nullptr;  ///< the last search's model, shown instead of m_modelo
};

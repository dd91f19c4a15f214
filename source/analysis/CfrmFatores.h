#pragma once
// The factor editor: the factors (CPontoCalculado) of the analysis protocol,
// one "Fatores/<id>.ftr" file of 728 bytes per factor in the data folder. A
// factor is a measurement (a number worked out from landmark points, lines,
// planes or other factors) or a drawing (a line, curve, point, circle or
// angle); its kind and calculation type (stores/TiposCalculoFator.h) say
// which, and from which inputs. An analysis-table editor (CJanelaTabela).
//
// Opened by the main window: the records menu (`novoFator`, registered in
// app/ui/AbridoresJanelas.h) and the study command "actionSelecionar_Fatores",
// which puts it into selection mode (modoSelecao): only the list stays, and a
// double-click appends the factor as a detail row to the open study's current
// evaluation, which is drawn again; the window stays open and nothing is
// written. Without a study or without a current evaluation the double-click
// adds nothing (logged).
//
// Form (object names, beside the base's): cmbTipo (kind), cmbTipoCalculo (the
// 45 calculation types), btnCor, txtSequencia, txtNomeEng, txtNomeEspa,
// btnNormalidade (the normal values editor on this factor), btnExportar
// ("Exportar AI"); groupFator2 (measurement settings, kind 0: cmbPosicaoImp,
// ckbInverteSinal, ckbConsideraDE, ckbConsideraAcAb, ckbConsideraZ,
// txtDesvioX/Y/Z, txtTexto); groupGrafico (drawing settings, kinds 1 and 2:
// cmbP1R1, cmbP2R1, cmbP1R2, cmbP2R2, txtParametro1/2, txtEspessura,
// cmbEstilo, ckbVertical); groupPontos (cmbPonto1..4 and cmbFator1..4 with
// lblPonto1..4 and lblFator1..4, of which the calculation type shows its
// inputs in rows from the top, at the group's pixel positions of
// TiposCalculoFator). The point and factor lists hold an empty entry (id 0)
// first, then every point or factor by name; an id in no list shows no entry
// and is saved as 0 unless one is chosen.
//
// The list: a click on a header sorts by that column (ascending); the menu's
// "Excluir" removes the factor of the current row as shown (nothing without
// a current row); the search keeps the factor of an id typed as a number, or
// the factors whose name holds the text in any letter case.
//
// Saving: decimals accept ","; what reads as no number is stored as 0; texts
// longer than their fields (name 52 bytes, text 23, English and Spanish names
// 50, with the terminating zero) are cut on a UTF-8 boundary and the form
// then shows what was stored. When the file cannot be written the user is
// told which, the record is taken back as it was, the old file stays, the
// open study's factor list is not changed and no success is shown. A file
// that cannot be removed is told, and the factor stays listed. "Exportar AI"
// writes "normalidades.json" in the data folder for the listed factors, with
// the open study's normal values (without a study, those of the data
// folder); a file that cannot be written is told.

#include "analysis/CJanelaTabela.h"

#include <QList>

#include <functional>
#include <memory>

class CFatoresPST;
class CPontosPST;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSortFilterProxyModel;
struct CPontoCalculado;

class CfrmFatores : public CJanelaTabela {
    Q_OBJECT
public:
    explicit CfrmFatores(QWidget* pai = nullptr);
    ~CfrmFatores() override;

    /// What a double-click on a row does in selection mode: adds the factor
    /// `fator` (its id) to the open study's current evaluation. The window
    /// hands it; the editor knows no study.
    using AcrescentarFator = std::function<void(int fator)>;
    /// Selection mode: the tab "Cadastro" goes away, and a double-click on a
    /// row hands its factor to `acrescentar` (nothing happens without one).
    /// There is no way back in the same window.
    void modoSelecao(AcrescentarFator acrescentar);
    bool emModoSelecao() const { return m_selecao; }
    /// Fills the form from `registro`; a new one (id 0) shows the next free
    /// id in the id and the sequence boxes.
    void mostrarRegistro(const CPontoCalculado& registro);

    CPontoCalculado* registro() const { return m_registro; }
    CFatoresPST* modelo() const { return m_modelo; }

    QPushButton* btnExportar = nullptr;
    QPushButton* btnNormalidade = nullptr;
    QPushButton* btnCor = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbTipoCalculo = nullptr;
    QLineEdit* txtSequencia = nullptr;
    QLineEdit* txtNomeEng = nullptr;
    QLineEdit* txtNomeEspa = nullptr;

    QGroupBox* groupFator2 = nullptr;
    QComboBox* cmbPosicaoImp = nullptr;
    QCheckBox* ckbInverteSinal = nullptr;
    QCheckBox* ckbConsideraDE = nullptr;
    QCheckBox* ckbConsideraAcAb = nullptr;
    QCheckBox* ckbConsideraZ = nullptr;
    QLineEdit* txtDesvioX = nullptr;
    QLineEdit* txtDesvioY = nullptr;
    QLineEdit* txtDesvioZ = nullptr;
    QLineEdit* txtTexto = nullptr;

    QGroupBox* groupGrafico = nullptr;
    QComboBox* cmbP1R1 = nullptr;
    QComboBox* cmbP2R1 = nullptr;
    QComboBox* cmbP1R2 = nullptr;
    QComboBox* cmbP2R2 = nullptr;
    QLineEdit* txtParametro1 = nullptr;
    QLineEdit* txtParametro2 = nullptr;
    QLineEdit* txtEspessura = nullptr;
    QComboBox* cmbEstilo = nullptr;
    QCheckBox* ckbVertical = nullptr;

    QGroupBox* groupPontos = nullptr;
    QLabel* lblPonto[4] = {};
    QComboBox* cmbPonto[4] = {};  ///< cmbPonto1 .. cmbPonto4
    QLabel* lblFator[4] = {};
    QComboBox* cmbFator[4] = {};  ///< cmbFator1 .. cmbFator4

public slots:
    virtual void CarregarPontosFatores();
    virtual void AlteraCor();
    virtual void tipoAlteraIndex(const QString&);
    virtual void tipoCalculoAlteraIndex(const QString&);
    void salvar() override;
    void cancelar() override;
    void novo() override;
    void Buscar() override;
    virtual void normalidades();
    virtual void exportarAI();
    void seleciona(const QModelIndex& indice) override;
    void contextMenuEvent(const QPoint& ponto) override;
    virtual void clickHeader(int coluna);
    void excluirRegistro() override;
    virtual void escondePontosFatores();

private:
    /// The nine point lists and the four factor lists.
    QList<QComboBox*> listasPontos() const;
    QList<QComboBox*> listasFatores() const;
    void trocarModelo(CFatoresPST* modelo);

    CPontoCalculado* m_registro = nullptr;
    /// The new record the form owns until it is saved; saved, it lives on
    /// with the records of the stores (the open study's list may hold it).
    std::unique_ptr<CPontoCalculado> m_novo;
    CFatoresPST* m_modelo = nullptr;
    CPontosPST* m_pontos = nullptr;
    QSortFilterProxyModel* m_ordenado = nullptr;
    bool m_selecao = false;
    AcrescentarFator m_acrescentar;
};

#pragma once
// The landmark point editor: the catalogue of landmark points of the
// analysis protocol (name, abbreviation, description, sequence number,
// group, colour, three 3D filters, and a drawing tool with up to six
// reference points, each with an x, y, z offset). An analysis-table editor
// (CJanelaTabela) over the point store CPontosPST: one "Pontos/<id>.pto"
// record of kind 0 per point, with the XML copy "Pontos/<id>.xml" that every
// save writes. Calculated points (kind 1) share the folder and the ids; this
// editor lists points of kind 0 and below, of every group ("SEG", "4qjx",
// "cef"), and saves every point with kind 0.
//
// Opened by the main window's records menu (`novoPonto`, through the
// registration in app/ui/AbridoresJanelas.h); its button `btnCalculado`
// opens what is registered as the calculated point editor, over this window.
//
// The working list: a CPontosPST that the list actions replace (opening, the
// list, a search, a double click and a fresh record reload it from the
// folder); "Corrigir Sequencias" renumbers the records it holds. The table
// may show another model (the last search's, or a list shown before).
//
// Texts are stored as UTF-8 in their fixed fields, cut at width - 1 bytes on
// a character boundary. A tool or filter is found again by that rule: the
// item whose text, cut to the 20-byte field, equals the stored text (so
// "Linha Paralela Movel", 20 bytes, is selected again); when none matches
// the list keeps the item it had. A reference point list selects the item
// whose data is the stored id, none when no point has it (saved as 0).
//
// Saving: when "<id>.pto" cannot be written the user is told which file,
// the record is taken back as it was, the old file stays byte-identical,
// and nothing else happens; when only the XML copy fails the user is told
// that, the record stays saved and no success is shown. A renumbering tells
// in one message the files it could not write (their records keep their
// sequence), and a record file that cannot be removed is told too.

#include "analysis/CJanelaTabela.h"

#include <array>

class CPontosPST;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
struct Ponto;

class CfrmPontos : public CJanelaTabela {
    Q_OBJECT
public:
    explicit CfrmPontos(QWidget* pai = nullptr);

    /// Fills the form from `registro`; a record of id 0 (not saved yet)
    /// reloads the working list and shows the next free id on disk and the
    /// sequence after the listed points.
    void mostrarRegistro(Ponto* registro);

    Ponto* ponto() const { return m_ponto; }
    /// The working list (see the file comment).
    CPontosPST* listaTrabalho() const { return m_lista; }
    /// Set by `novo`, cleared by a save: a save of a new record refills the
    /// lists and reloads the list.
    bool novoRegistro() const { return m_novo; }

    QLineEdit* txtSigla = nullptr;
    QLineEdit* txtSequencia = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QPushButton* btnCalculado = nullptr;
    std::array<QComboBox*, 3> cmbFiltro{};  ///< cmbFiltro1 .. cmbFiltro3
    QPushButton* btnCor = nullptr;
    QComboBox* cmbGrupo = nullptr;
    QLabel* lblMsg = nullptr;
    QWidget* tab_3 = nullptr;  ///< "Ferramentas"
    QComboBox* cmbFerramentas = nullptr;
    std::array<QComboBox*, 6> cmbPonto{};  ///< cmbPonto1 .. cmbPonto6
    /// txtDesvioX1, txtDesvioY1, txtDesvioZ1 .. txtDesvioZ6: [reference][x, y, z]
    std::array<std::array<QLineEdit*, 3>, 6> txtDesvio{};
    QPushButton* btnCorrigirSeq = nullptr;

public slots:
    /// Refills the reference point lists (every point of every kind), the
    /// filter lists and the group list.
    virtual void CarregarPontos();
    virtual void abrirCalculados();
    void salvar() override;
    void cancelar() override;
    void novo() override;
    void Buscar() override;
    virtual void AlteraCor();
    void seleciona(const QModelIndex& indice) override;
    /// Reloads the working list, shows it (or the search), and shows its
    /// first record (a fresh one when it is empty).
    virtual void ListaPontos();
    void contextMenuEvent(const QPoint& ponto) override;
    void excluirRegistro() override;
    /// The working list's records by id get the sequences 1, 11, 21, ...,
    /// each written to its record file.
    virtual void corrigirSeq();

private:
    /// The working list becomes `nova` (every point of kind 0 when null).
    void trocarLista(CPontosPST* nova = nullptr);
    /// The table shows `modelo`; the model it showed is freed when nothing
    /// else holds it.
    void mostrarModelo(CPontosPST* modelo);
    void liberarSeSolto(CPontosPST* modelo);

    Ponto* m_ponto = nullptr;
    CPontosPST* m_lista = nullptr;
    bool m_novo = false;
};

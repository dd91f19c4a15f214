#pragma once
// The normal values editor: the value ranges (FatorNormalidade) of the
// factors of the analysis protocol, one "FatoresNormalidade/<id>.ftn" file of
// 1120 bytes per range in the data folder. For a factor, a race, a sex and a
// norm table (0 "Padrão", the one an evaluation compares with; 1 "Michigan")
// it lists the ranges, each with an age band, a start and an end value, a
// variation and a normal text, a code, a description and a colour.
//
// Opened by the main window's records menu (`fatorNormalidade`, registered in
// app/ui/AbridoresJanelas.h) and by the factor editor's "Normalidades", which
// selects its factor (setaFator; an unsaved factor, id 0, selects none and
// lists nothing). A new window per request, shown without modality; "Fechar"
// hides it.
//
// Form (object names): one tab "Cadastro" holding the buttons btnNovo,
// btnSalvar, btnCancelar; cmbFatores (every factor, sorted by name, no empty
// entry) with the factor search txtBusca / btnBusca; tableView (the listed
// ranges: "ID", "Descricao", "Normal", "Variacao", "V. Inicial", "V. Final");
// the group groupBox " Detalhes " (txtId, txtCodigo, txtDescricao,
// txtIdadeIni, txtIdadeFim, txtValorIni, txtValorFim, txtVariacao, txtNormal,
// btnCor), disabled until a row is clicked or "Novo" is pressed; the group
// groupBox_2 "Filtros" (cmbRaca, cmbSexo "Masculino" / "Feminino", cmbTabela,
// ckbSexoOposto, ckbTodasRacas, btnClone). The four lists filter the table
// and give a saved range its factor, race, sex and table. A single click on a
// row loads it. The table's menu: "Excluir" (the current row; nothing
// without one), "Excluir todas" (every listed range), "Copiar para sexo
// oposto" (every listed range, copied with the other sex).
//
// Saving writes the range and, as the boxes say, copies for the opposite sex
// and for every other race, each a new record with the next free id on disk.
// Copies ("Copiar para sexo oposto", cloning, the boxes) check each write:
// the first that fails stops the run and the user is told which file failed
// and which were already written. When the range itself cannot be written
// the user is told, the record is taken back, no copy is made and the old
// file stays. Texts longer than their fields (description 500 bytes,
// variation and normal 20, with the terminating zero) are cut on a UTF-8
// boundary. Messages are boxes titled "Protocolo VOK", through the question
// seam; the clone's factor is chosen through its item request.

#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>

#include <memory>

class CFatoresNormalidadePST;
class CFatoresPST;
class CRacaPST;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
struct FatorNormalidade;

class CfrmFatoresNormalidade : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmFatoresNormalidade(QWidget* pai = nullptr);
    ~CfrmFatoresNormalidade() override;

    /// Fills the form from `registro` (a new one, id 0, shows the next free
    /// id); the four filter lists are not changed.
    void mostrarRegistro(const FatorNormalidade* registro);

    /// The range the form shows (a listed one or a new one); never null
    /// after construction.
    FatorNormalidade* registro() const { return m_registro; }
    /// The ranges the table lists, in order.
    QList<FatorNormalidade*> listados() const;

    QTabWidget* tabWidget = nullptr;
    QWidget* tabCadastro = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnSalvar = nullptr;
    QLabel* label_22 = nullptr;
    QComboBox* cmbFatores = nullptr;
    QTableView* tableView = nullptr;
    QLabel* label_6 = nullptr;
    QLineEdit* txtBusca = nullptr;
    QPushButton* btnBusca = nullptr;
    QFrame* line = nullptr;
    QLabel* label_3 = nullptr;
    QGroupBox* groupBox = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QTextEdit* txtDescricao = nullptr;
    QLineEdit* txtIdadeIni = nullptr;
    QLineEdit* txtIdadeFim = nullptr;
    QLineEdit* txtValorIni = nullptr;
    QLineEdit* txtValorFim = nullptr;
    QLineEdit* txtVariacao = nullptr;
    QLineEdit* txtNormal = nullptr;
    QPushButton* btnCor = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QComboBox* cmbRaca = nullptr;
    QComboBox* cmbSexo = nullptr;
    QComboBox* cmbTabela = nullptr;
    QCheckBox* ckbSexoOposto = nullptr;
    QCheckBox* ckbTodasRacas = nullptr;
    QPushButton* btnClone = nullptr;

    using QMainWindow::contextMenuEvent;

public slots:
    virtual void ListaParametros();
    virtual void CarregarFatoresRaca();
    virtual void AlteraCor();
    virtual void fatorAlteraIndex(const QString&);
    virtual void racaAlteraIndex(const QString&);
    virtual void sexoAlteraIndex(const QString&);
    virtual void tabelaAlteraIndex(const QString&);
    virtual void salvar();
    virtual void cancelar();
    virtual void Buscar();
    virtual void novo();
    /// Selects the factor of that id in cmbFatores (none when no factor has
    /// it) and lists its ranges.
    virtual void setaFator(int fator);
    virtual void seleciona(const QModelIndex& indice);
    /// The table's menu at `ponto` (the table viewport's coordinates).
    virtual void contextMenuEvent(const QPoint& ponto);
    virtual void excluirRegistro();
    virtual void excluirTodas();
    virtual void copiarParaSexoOposto();
    virtual void clonarFator();

private:
    /// Writes each copy under the next free id, in order, until one fails
    /// (told, naming `gravados` and the failed file). Appends the paths
    /// written to `gravados`; false when a write failed.
    bool gravarCopias(const QList<FatorNormalidade>& copias, QStringList& gravados);
    void trocarModelo(CFatoresNormalidadePST* modelo);

    bool m_pronto = false;
    FatorNormalidade* m_registro = nullptr;
    std::unique_ptr<FatorNormalidade> m_novo;  ///< the new range the form owns
    CFatoresNormalidadePST* m_normalidades = nullptr;
    CRacaPST* m_racas = nullptr;
    CFatoresPST* m_fatores = nullptr;
};

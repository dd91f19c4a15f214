#pragma once
// The patient record form: the local patient records ("Paciente/<id>.pac"
// of the data folder, CPacientePST), one patient edited on the first tab,
// the list searched on the second (by id or name) with a context menu that
// deletes a record. The form can fill a new record from the open study's
// DICOM files and import a patient's data from the older clinic server.
//
// The study comes through the hooks the window hands (LigacoesPaciente): the
// form knows no window. Without an open study Save writes the patient file
// only, and New and the DICOM fill take nothing from a study. With one, Save
// copies the patient into the case record, saves the study's project and
// refreshes the window's caption; a save that cannot be read back, or whose
// project save fails, is told and the form stays open.
//
// The DICOM fill reads the study folder's headers through the DICOM guard's
// child (one call for every candidate; a file that kills the child counts as
// unreadable), never in this process.

#include "stores/ElementoDicom.h"

#include <QDate>
#include <QMainWindow>
#include <QModelIndex>

#include <functional>
#include <memory>

class CPacientePST;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
struct Paciente;
struct RegistroCaso;

/// What the form asks of the open study; an empty hook answers "no study".
struct LigacoesPaciente {
    /// The open study's case record; null with no study.
    std::function<RegistroCaso*()> caso;
    /// The folder the open study was read from.
    std::function<QString()> pastaEstudo;
    /// The open study's DICOM summary (empty with none).
    std::function<ResumoDicom()> resumoDicom;
    /// Saves the study's project; false when it was not written.
    std::function<bool()> salvarProjeto;
    /// Refreshes the window's patient caption.
    std::function<void()> atualizarLegenda;
    /// Opens the scanner threshold window (a case whose scanner has no
    /// settings file yet).
    std::function<void()> abrirAparelho;
};

class CfrmPaciente : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmPaciente(QWidget* pai = nullptr, LigacoesPaciente ligacoes = {});
    ~CfrmPaciente() override;

    void mostrarRegistro(const Paciente& registro);
    /// Fills the current record from the open study and shows it.
    void preencherDoDicom();

    /// The record shown (never null).
    Paciente* registroAtual() const { return m_atual; }
    CPacientePST* modelo() const { return m_modelo; }

    QTabWidget* tabWidget = nullptr;
    QLineEdit* txtId = nullptr;
    QPushButton* btnFromZentrova = nullptr;
    QDateTimeEdit* dateDataAtend = nullptr;
    QLabel* label_7 = nullptr;
    QLineEdit* txtNome = nullptr;
    QDateEdit* dateDataNasc = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* lblIdade = nullptr;
    QComboBox* cmbSexo = nullptr;
    QComboBox* cmbRaca = nullptr;
    QLineEdit* txtIndicacao = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QLineEdit* txtBusca = nullptr;
    QPushButton* btnBusca = nullptr;
    QTableView* tableView = nullptr;

public slots:
    void salvar();
    void cancelar();
    void novo();
    void Buscar();
    void seleciona(QModelIndex index);
    void contextMenuEvent(QPoint e);
    void excluirRegistro();
    void listaRaca();
    void fromZentrova();

private:
    void montarFormulario();
    /// Replaces the table model by a new store of every patient.
    void recarregarModelo();
    /// A fresh record becomes the current one.
    void novoRegistro();
    RegistroCaso* caso() const;

    LigacoesPaciente m_ligacoes;
    Paciente* m_atual = nullptr;
    std::unique_ptr<Paciente> m_novo;  ///< the current record when it is not the store's
    CPacientePST* m_modelo = nullptr;
};

/// The DICOM patient name as the form shows it: "_" as spaces; with "^",
/// the second component, a space and the first.
QString nomePacienteDicom(const QString& nome);

/// The leading decimal number of a text (0 when it does not start with one).
int numeroInicial(const QString& texto);

/// The age label: years, "a " or "y ", months and "m"; empty for 0 or more
/// than 100 years; a null text when either date is invalid (the label then
/// keeps its text).
QString textoIdadePaciente(const QDate& nascimento, const QDate& atendimento);

#pragma once
// What the windows of the work orders and of the cloud workstation ask of
// the main window they work for: its open operations, its data store, the
// open case's record and the appointment the work-order list last opened.
// The main window implements it; the work-order list window keeps the one
// it was made for (`CFrmProcessos::janelaPrincipal`), and a test hands a
// fake. It grows as those windows need more of the main window.
//
// Threads: the user-interface thread only.

#include <QString>

class CBuildPST;
class QWidget;
struct RegistroCaso;

class IJanelaPrincipal {
public:
    virtual ~IJanelaPrincipal();

    /// The main window as a widget: the parent of the windows it opens.
    virtual QWidget* widgetJanelaPrincipal() = 0;

    /// Opens a study from a volume file, a case folder or an image (a
    /// ".cef" or ".plan" file by its folder); afterwards it is the current
    /// study.
    virtual void abrirG(QString arq) = 0;
    /// The same, opening the path as the file type `tpExtensao` (3: DICOM).
    virtual void abrirG(QString arq, int tpExtensao) = 0;
    /// Adds a model file (STL, PLY, OBJ, WRL) to the open study as a scene
    /// element in a new phase named `fase` (a default name when empty);
    /// `supinf` 1 the upper arch, 2 the lower one, 0 neither. With no study
    /// open the file opens as the study.
    virtual void adicionarModeloArquivo(const QString& arquivo, int supinf, const QString& fase) = 0;

    /// The window's data store (never null while the window lives).
    virtual CBuildPST* dados() const = 0;
    /// Whether a study is open (a current volume).
    virtual bool temEstudoAberto() const = 0;
    /// The open study's case record; null when no study is open or it has
    /// none.
    virtual const RegistroCaso* casoAberto() const = 0;

    /// The appointment the work-order list last opened: its attendance
    /// number (0: none), patient and indication, written by the list when a
    /// row is opened and read back by its send mode.
    virtual int seqAtendAtual() const = 0;
    virtual void setSeqAtendAtual(int seqAtend) = 0;
    virtual QString pacienteAtual() const = 0;
    virtual void setPacienteAtual(const QString& paciente) = 0;
    virtual QString indicacaoAtual() const = 0;
    virtual void setIndicacaoAtual(const QString& indicacao) = 0;

    // --- opening a work order's case ---------------------------------------
    // A window that cannot open studies (a test's, a tool's) keeps these
    // answers: nothing opens, nothing is saved.

    /// The open command `ch` ("actionAbrir_DICOM": a DICOM series) from the
    /// open dialog; `oquefechar` closes once a file was chosen. True when a
    /// study was opened by it.
    virtual bool abrirPastaBln(QString ch, QWidget* oquefechar);
    /// The same without a window to close and without an answer.
    virtual void abrirPasta(QString ch);
    /// Saves the open case; false when nothing (or not all) was written.
    virtual bool salvar();
    /// The open study's folder (empty with none), and a new one for it.
    virtual QString pastaEstudoAberto() const;
    virtual void definirPastaEstudoAberto(const QString& pasta);
    /// Marks the open study as changed (to be saved).
    virtual void marcarEstudoAlterado();
    /// The open case's record to fill in; null with no study or none.
    virtual RegistroCaso* casoAbertoEditavel();
};

#pragma once
// The legacy start page: a frameless top-level window, object name
// "frmInicio", that lies over the main window and leads the user into a
// study. Six tabs: recent cases, the patients of the DICOM folders,
// examples, courses, the work orders of a back end and a PACS query.
//
// The same class is a hidden back end for the welcome page and the
// workstation pages, which borrow its controls by object name and connect
// to its slots by signature: the object names and slot signatures below are
// a contract, and every slot works whether or not the page is shown.
//
// It reaches the main window through its port (portas/IJanelaInicio.h):
// `janela`, set by the creator, never owned. Paths go to the window as the
// page finds them. Patients' DICOM headers are read by the DICOM guard's
// child (workstation/PacienteDicom.h): a damaged file gives an empty row and
// the list goes on. Texts from files are shown as plain text.
//
// The two "Download" buttons bring the examples package and a named course
// through the data-package downloader (workstation/ui/DownloadsInicio.h)
// and say how it ended. The PACS tab's "Baixar" (`btnBaixarPacs_Click`)
// does nothing here: a double-click on a listed patient retrieves it.
//
// The PACS query and retrieve run on a worker behind a progress dialog with
// Cancel, the window painting meanwhile; a retrieve that brings images
// closes the page the user asked from (this page, or the welcome or PACS
// page that hosts it hidden) and opens the folder. What the user typed into
// the PACS tab (host, port, the two AE titles, the receiving port and the
// patient name) is kept in the settings "Inicio/Pacs..." whenever a field
// is left changed and after a query or retrieve that worked, and shown at
// the next start; without them the shipped values stand.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>

class CBuildPST;
class IJanelaInicio;
class QCheckBox;
class QComboBox;
class QCommandLinkButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

/// The sort key of a case folder: single digits (and the word "3a") are
/// padded, so "Caso 2" comes before "Caso 10" and "3a" between 3 and 4.
QString chaveOrdemCaso(const QString& caminho);

class CfrmInicio : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmInicio(QWidget* parent = nullptr);
    ~CfrmInicio() override;

    /// The main window's open operations; set by the creator.
    IJanelaInicio* janela = nullptr;

    /// Shows and hides the tabs and the DICOM folder button by the settings
    /// "Inicio/Recentes", "Inicio/Exemplos", "Inicio/Cursos",
    /// "Inicio/OzraCloud", "Inicio/Pacs" and "Inicio/AbrirPastaDicom"
    /// (exactly "N" hides; missing shows). The main window calls it again
    /// after its settings dialog.
    void aplicarAbasVisiveis();
    /// Clears `grid` and gives it `linhas` rows and the six patient columns.
    static void prepararGradePacientes(QTableWidget* grid, int linhas);
    /// Appends "<representative file>;<folder>" for every folder under
    /// `pasta` (recursively, a folder named exactly "bk" skipped) that holds
    /// at least three entries matching "*.cef", "*.dcm" or "*." ("." and ".."
    /// included); the third is the representative.
    static void coletarPastasPacientes(const QString& pasta, QStringList* lista);

    /// The icon list the context-menu actions act on.
    QListWidget* listaAtual = nullptr;
    QString enderecoServidor;
    QString tipoUsuario;
    QString hashUsuario;

public slots:
    virtual void fechar();
    virtual void abrirFb();
    virtual void abrirQUZ();
    virtual void abrirYtube();
    virtual void abrirArquivo();
    virtual void abrirDicom();
    virtual void abrirForm();
    virtual void abrirPastaImagens();
    virtual void removerItem();
    virtual void abrirEspecial();
    virtual void selecionaRecente(QListWidgetItem* item);
    virtual void lstExamplesDoubleClick(QListWidgetItem* item);
    virtual void selecionaWeb(QListWidgetItem* item);
    virtual void contextMenuRecentes(QPoint pt);
    virtual void btnLoginClick();
    virtual void btnProcessosClick();
    virtual void btnPesquisarClick();
    virtual void abrirWeb(QString* str);
    virtual void abrirCloud(bool grid);
    virtual void changeToEnglish();
    void popularGrid(QString val, bool gridArqs);
    virtual void baixarPaciente(QString* str);
    void baixarPacienteCloud(QString str, int idClinica, int seqAtend, QString dataAtend);
    virtual void parseServidorSO();
    virtual void parseProcessos();
    virtual void trocouTab(int t);
    virtual void btnExemplosClick();
    virtual void btnDICOMClick();
    virtual void btnUltimaClick();
    virtual void btnDownloadExemplosClick();
    virtual void btnBaixarAbrirClick();
    virtual void btnConverterClick();
    virtual void btnQuery_Click();
    virtual void lvwPacientesPacs_Click(QListWidgetItem* item);
    virtual void lvwStudies_DblClick(QListWidgetItem* item);
    virtual void btnBaixarPacs_Click();
    virtual void pastaClick(int idx);
    virtual void grdPacientesDblClick(QModelIndex idx);
    void setRecentes(CBuildPST* build);
    /// A recent path's card text (name, date and indication on three
    /// lines) and, in `previa`, the picture its card shows.
    static QString lerRecente(const QString& caminho, QString* previa);
    /// Opens the images folder of a card's path (its "_imagens" folder when
    /// there is one) in the desktop's file manager, a share as "file://...".
    static void abrirPastaImagensDe(QString caminho);
    void escondeServicos();
    void popularExemplos(int tipo);
    void popularPastas(QString* pasta, QListWidget* ctr);
    void listarPastas();
    void listarPastasCursos();
    void listarPacientesDicom();
    void parseListaClinicas();

private:
    struct Controles;
    void montar();
    void ligar();
    /// Shows or hides one managed page, back at its canonical place.
    void mostrarAba(QWidget* pagina, bool mostrar);
    /// "abrirAvancado" = "S" in memory when the options box is ticked.
    void pedirOpcoesSeMarcado();
    /// Opens the maker's page of the setting `chave` (http(s) only).
    void abrirPaginaFabricante(const QString& chave);
    /// The PACS tab's fields from their settings, and back.
    void carregarCamposPacs();
    void gravarCamposPacs();

    Controles* ui = nullptr;
    CBuildPST* build = nullptr;
    QWidget* pai = nullptr;
    QList<QWidget*> abasTodas;
    QList<QWidget*> abasGeridas;
    QHash<QWidget*, QString> titulosAbas;
};

#pragma once
// The report editor window: a ribbon over a stack of three pages (the
// editing page with the page thumbnails, the canvas, the tool strip and the
// properties and images tabs; the template gallery; the findings view).
// Windows are made by the report action dispatcher (executarPedido, which
// the main window installs as the report editor) and destroy themselves
// when closed; the newest one is the current editor.
//
// The window's document flow: which report is open and from which file,
// the changed mark and the title, the save question, New, Open, the three
// saves (Save, Save As, Save into the patient's folder with a new number),
// the template gallery, another report of the patient chosen in the ribbon,
// export and print, and closing. Every question, message and file dialog
// goes through the question seam (app/CInteracaoUsuario.h).
//
// A report begun from New, the blank document or a gallery template has no
// file of its own yet: its first Save is a Save As that starts in the
// patient folder, so neither the report opened before nor the shared
// template is overwritten. So is every Save of a report that is not the
// patient's own (a template of the data folder opened for the patient):
// work on a patient never writes a shared template, and what the findings
// view keeps for it waits in the case until the patient has a copy of the
// report (Save to patient, Save As into the case), then goes with it. A save that cannot write says which file and
// why, and leaves the changed mark. Save into the patient never replaces a
// file: a number whose report or preview already exists is skipped.

#include "reports/ReportEditorRequest.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>

struct CDesenho;
struct ReportAttendanceContext;
class CPaginaImpressao;
class QAction;
class QButtonGroup;
class QIcon;
class QImage;
class QLabel;
class QLayout;
class QMenu;
class QScrollArea;
class QSplitter;
class QDialog;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class ReportAssetsPanel;
class ReportCanvas;
class ReportObjectPropertiesPanel;
class ReportPagePanel;
class ReportFindingsPage;
class ReportRibbonWidget;
class ReportTemplateGalleryWidget;

class ReportEditorWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ReportEditorWindow(QWidget* parent = nullptr);
    ~ReportEditorWindow() override;

    /// The report editor the main window installs (instalarEditorRelatorio):
    /// opens a window for "criar", "editar", "visualizar" and "pivex" (the
    /// report, then its findings view), and a hidden one for the document
    /// models; runs the one-shot actions without one. True when carried out.
    static bool executarPedido(const ReportEditorRequest& pedido);
    /// The newest window still open, or null.
    static ReportEditorWindow* currentEditor();
    /// Closes the current window; false when it refused (its question was
    /// cancelled), true when there was none.
    static bool closeCurrentEditor();
    /// Closes every open editor window, in turn; false at the first that
    /// refuses (those closed before stay closed).
    static bool closeAllEditors();
    /// A finding drawn in the main window's views (description reference,
    /// region reference, region label), handed to the current window's
    /// findings view; nothing without a window or a view.
    static void forwardFindingMarked(const QString& descricaoRef, const QString& regiaoRef, const QString& regiaoLabel);
    /// A finding removed there, handed on likewise.
    static void forwardFindingRemoved(const QString& descricaoRef);

    /// The tool strip's icon: the file's picture when it gives a 22 × 22
    /// one, else a glyph drawn for the tool name (either language).
    static QIcon reportToolIcon(const QString& nomeFerramenta, const QString& arquivoIcone);
    /// The report file a reference names (x.rel, x.rel.xml, x.xml or the
    /// preview x.jpg), as an absolute path; a name that exists in no form
    /// points to a ".rel.xml" file. Endings in any case.
    static QString resolveReportFile(const QString& referencia);
    /// The title name of a report file: "x.rel" for x.rel.xml, x.xml and x.
    static QString reportDisplayFileName(const QString& caminho);
    /// The first free export name "<stem>_NN_trab.<ext>" in `pasta`.
    static QString exportFileName(const CPaginaImpressao* documento, const QString& pasta, const QString& extensao);
    /// The numbered name a save into `pastaPaciente` takes for the report
    /// reference `referencia`: "<base>_NN" (no extension), never one whose
    /// ".rel", ".rel.xml" or ".jpg" exists.
    static QString patientReportBase(const QString& referencia, const QString& pastaPaciente);
    static QStringList preferredFontFamilies();

    /// Loads the request's report (resolved); false, with nothing changed,
    /// when it is missing or unreadable.
    bool openReportFile(const ReportEditorRequest& pedido, bool somenteLeitura);
    /// Shows the template gallery of the data folder's "Impressao/".
    void showTemplateGallery(const ReportEditorRequest& pedido);
    /// The one way a document becomes the window's: the window owns it and
    /// frees the one it replaces.
    void setReport(CPaginaImpressao* documento, const ReportEditorRequest& pedido);
    /// The save question; true when the window may go on (No, or Yes with
    /// a save that succeeded).
    bool maybeSave();
    void updateWindowTitle();
    /// The report reference: the document's file, else the request's path.
    QString reportReference() const;

    CPaginaImpressao* report() const { return m_documento.get(); }
    const ReportEditorRequest& currentRequest() const { return m_pedido; }
    bool isModified() const { return m_modificado; }
    bool isReadOnly() const { return m_somenteLeitura; }
    QString statusText() const;
    ReportCanvas* canvas() const { return m_canvas; }
    ReportAssetsPanel* assetsPanel() const { return m_painelImagens; }
    ReportObjectPropertiesPanel* propertiesPanel() const { return m_painelPropriedades; }
    ReportRibbonWidget* ribbon() const { return m_ribbon; }
    ReportPagePanel* pagePanel() const { return m_painelPaginas; }
    ReportTemplateGalleryWidget* templateGallery() const { return m_galeria; }
    QStackedWidget* pageStack() const { return m_pilha; }
    QTabWidget* rightTabs() const { return m_abas; }
    QButtonGroup* toolButtons() const { return m_ferramentas; }
    /// The last successful save's or export's files (report, preview).
    QStringList lastWrittenFiles() const { return m_gravados; }

    // The Edit and Tools dialogs and edits (ReportEditorDialogos.cpp). The
    // dialogs run through the question seam's executarDialogo, their
    // messages through mostrarAviso, the colour through escolherCorUsuario.
    /// The find and replace dialog ("Localizar e Substituir").
    void localizarSubstituir();
    /// Selects the next object (after the selected one, wrapping round to
    /// it) whose text holds `texto`, any case; a message when none does.
    void localizarProximo(const QString& texto);
    /// Replaces `texto` (any case) by `substituto` in every object's text;
    /// nothing on a read-only window. Reports how many objects changed.
    void substituirTudo(const QString& texto, const QString& substituto);
    /// The report properties dialog: name, size, background as "#AARRGGBB",
    /// resolution and group.
    void propriedadesRelatorio();
    /// The object list dialog: "1 - Linha", ...; OK selects the row's object.
    void listaObjetos();
    /// Empties the selected object's point list as one undo step.
    void removerPontosAuxiliares();
    /// Appends `texto` on a line of its own to the selected text box.
    void inserirAutoTexto(const QString& texto);
    /// The logo picture to insert: the first file, by name, of the first
    /// pattern ("cabec*", "logo*"; the black variant "cabec_b*", "cabe*_b*")
    /// matched in any case in the patient folder, then in the report's
    /// folder; else the picture selected in the image panel; else empty.
    QString procurarLogomarca(bool fundoPreto) const;
    /// Whether `arquivo` lies inside `pasta`, comparing canonical paths in
    /// any case ("/p/../q" is not inside "/p"); false for an empty text.
    static bool caminhoDentroDaPasta(const QString& arquivo, const QString& pasta);
    /// A plain new widget, child of `pagina`, laid out by `layout`.
    static QWidget* criarWidgetComLayout(QWidget* pagina, QLayout* layout);

    // Pages (ReportEditorPaginas.cpp).
    /// Offers one page per further picture of the page-1 picture's
    /// "_Pg<n>" series found beside it (question "Multiplas paginas"), made
    /// with the canvas's page operations as one undo step; every decision
    /// goes to the patient folder's "_pg_debug.txt". True when accepted.
    static bool expandCortesPagination(CPaginaImpressao* documento, ReportCanvas* canvas, const QString& pastaPaciente);
    /// Appends one line to "_pg_debug.txt" in `pastaPaciente`; nothing for
    /// an empty folder or a file that cannot be opened.
    static void appendPaginationDebug(const QString& pastaPaciente, const QString& linha);
    /// Page `pagina` (0: every object) at thumbnail size: 150 × 200 at
    /// most, the page's proportions kept (141 × 200 for A4), white behind.
    static QImage renderPageThumbnail(CPaginaImpressao* documento, const QString& pastaBase, int pagina);

    // Menus (ReportEditorMenus.cpp).
    QMenu* toolsMenu() const { return m_menuFerramentas; }
    QMenu* cadastroMenu() const { return m_menuCadastro; }
    QMenu* laudoMenu() const { return m_menuLaudo; }

public slots:
    void newReport();
    void openReport();
    void saveReport();
    void saveReportToPatient();
    void saveReportAs();
    void exportJpg();
    void exportBmp();
    void exportPdf();
    void printReport();
    void changePatientReport(QString patientPath);
    void changePage(int page);
    void addPage();
    void removePage(int page);
    void copyPage(int page);
    void pastePage();
    void duplicatePage(int page);
    void markDirty();
    void refreshActiveThumbnail();
    void refreshThumbnails();
    void setToolFromAction();
    void updateSelection(CDesenho* des);
    void insertAsset(QString fileName);
    void syncFromPropertyPanel();
    void syncFromRibbon();
    void showStatusMessage(QString text);
    /// The properties dialog of the canvas's selected object (nothing
    /// without one); modal, it returns when the dialog closes.
    void openPropertiesDialog();
    /// "Preparar no OzraDx": the picture's state file from the object, then
    /// the host window's abrirImagemNoOzraDx, queued.
    void openImageInOzra(QString imagePath);
    void onGalleryTemplateChosen(QString relPath);
    void onGalleryBlankDocumentChosen();
    void onGalleryBackRequested();

    // The findings view (ReportEditorPivex.cpp).
    /// Enters the findings view on the attendance of the request and the
    /// report file; the window's own shortcuts rest while it is shown.
    void openPivex();
    /// Back from the findings view to the report page.
    void returnFromPivex();
    /// Takes the shortcuts off the window's actions (kept to give back
    /// exactly), or gives them back.
    void setShortcutsSuspended(bool suspensos);

    // Documents generated from the findings (ReportEditorDocumentos.cpp).
    /// The dispatcher's "gerardocumento" (filled from the spoken report)
    /// and "abrirmodelosdocumento" on a window that is not shown: a blank
    /// report, then the document models.
    void gerarDocumentoEmBranco(const ReportEditorRequest& pedido, bool preencherComTranscricao);
    /// The findings view loaded without being shown, then the models.
    void gerarDocumentoDireto();
    /// The "Modelos de Documento" dialog with the models gallery.
    void onGerarDocumentoRequested();
    void onDocxTemplateChosen(QString path);
    void onDocxDocumentChosen(QString path);
    void onDocxModeloCriado(QString path, QString prompt, QString arquivoDeRegras);
    void onDocxBlankDocumentChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void construirMenus();
    void construirMenusEdicao();
    void inserirLogomarca(bool fundoPreto);
    void construirCentro();
    QToolButton* criarBotaoFerramenta(int codigo, const QString& dica, const QString& icone);
    void ligarSinais();
    void selecionarFerramenta(int codigo);
    void copiar();
    void colar();
    void excluir();
    void limpar();
    void prepararGravacao();
    bool gravar(const QString& caminho, QString* erro);
    /// Writes the report to `caminho`, which it then names as its own file;
    /// a failure is said and changes nothing.
    bool gravarArquivoProprio(const QString& caminho);
    bool salvarRelatorio();
    bool salvarComo();
    bool salvarNoPaciente();
    /// The open report is not the patient's own (a shared template, or a
    /// report of another folder): nothing of the patient is written there.
    bool relatorioCompartilhado() const;
    /// The file the findings drawn on the open report are kept in for the
    /// patient (ReportEditorPivex.cpp).
    QString arquivoAchados() const;
    /// The attendance the findings view works on, its findings file the
    /// one above.
    ReportAttendanceContext contextoAtendimento() const;
    /// The findings kept in `antes` (the file before the save) given to the
    /// report just written to `relatorio`, in the patient folder; moved
    /// when `pendentes` (they waited in the case for this copy).
    bool levarAchados(const QString& antes, bool pendentes, const QString& relatorio);
    void exportar(const char* subpasta, const char* extensao, const QString& ok, const QString& falha);
    void avisarFalha(const QString& titulo, const QString& caminho, const QString& erro);
    void preencherSeletores();
    void atualizarPaginas();
    void mostrarEdicao();
    void mostrarPronto();
    static bool gravarPrevia(CPaginaImpressao* documento, const QString& pastaPaciente, const QString& caminho);

    ReportEditorRequest m_pedido;
    std::unique_ptr<CPaginaImpressao> m_documento;
    bool m_modificado = false;
    bool m_somenteLeitura = false;
    // The document has no file of its own yet (New, the blank document, a
    // gallery template): its first Save asks for a name.
    bool m_semArquivoProprio = false;
    // The file the document was read from did not read whole (cut short,
    // garbage in it): nothing is ever written over it, by any save.
    QString m_arquivoDanificado;
    /// Read-only, or read from a damaged file: the findings view then never
    /// writes the report.
    bool relatorioIntocavel() const { return m_somenteLeitura || !m_arquivoDanificado.isEmpty(); }
    bool m_suprimirPaciente = false;
    // A save into the patient is running: a second save and closing wait.
    bool m_salvandoPaciente = false;
    // The patient's last copy of a shared report, written by Save to
    // patient: the findings drawn on the shared report are kept beside it.
    QString m_copiaPaciente;
    QStackedWidget* m_pilha = nullptr;
    QWidget* m_paginaEdicao = nullptr;
    ReportTemplateGalleryWidget* m_galeria = nullptr;
    ReportFindingsPage* m_pivex = nullptr;  ///< null: no findings view installed
    /// The next generated document is filled from the spoken report.
    bool m_preencherComTranscricao = false;
    /// The models dialog while it runs.
    QPointer<QDialog> m_dialogoModelos;
    /// The patient folder of the attendance the models dialog serves.
    QString m_pastaPacienteDocumento;
    void openDocumentEditor(const QString& html, const QMap<QString, QString>& placeholders,
                            const QString& pastaPaciente, bool comCabecalho, const QString& caminhoDocumento,
                            const QString& regrasModelo, const QString& transcricao, const QString& arquivoRegras);
    /// The placeholders of the attendance (`comDicom`: a model's fourteen).
    QMap<QString, QString> placeholdersAtendimento(bool comDicom) const;
    QHash<QAction*, QList<QKeySequence>> m_atalhosSuspensos;
    ReportRibbonWidget* m_ribbon = nullptr;
    ReportCanvas* m_canvas = nullptr;
    ReportObjectPropertiesPanel* m_painelPropriedades = nullptr;
    ReportAssetsPanel* m_painelImagens = nullptr;
    ReportPagePanel* m_painelPaginas = nullptr;
    QTabWidget* m_abas = nullptr;
    QSplitter* m_divisor = nullptr;
    QLabel* m_status = nullptr;
    QButtonGroup* m_ferramentas = nullptr;
    QMenu* m_menuArquivo = nullptr;
    QAction* m_acaoNovo = nullptr;
    QAction* m_acaoAbrir = nullptr;
    QAction* m_acaoSalvar = nullptr;
    QAction* m_acaoDesfazer = nullptr;
    QAction* m_acaoRefazer = nullptr;
    QAction* m_acaoCopiar = nullptr;
    QAction* m_acaoColar = nullptr;
    QAction* m_acaoExcluir = nullptr;
    QAction* m_acaoSelecionarTodos = nullptr;
    QAction* m_acaoLimpar = nullptr;
    QAction* m_acaoPropriedades = nullptr;
    QMenu* m_menuFerramentas = nullptr;
    QMenu* m_menuCadastro = nullptr;
    QMenu* m_menuLaudo = nullptr;
    QStringList m_gravados;
};

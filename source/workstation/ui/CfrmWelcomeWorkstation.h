#pragma once
// The welcome page: a frameless, translucent, rounded top-level window,
// object name "frmWelcomeWorkstation", that the main window shows at
// start-up without a file and on its Home command while "RecursosNovos" is
// "S". Recent cases as cards with their previews, the open-file and
// open-DICOM buttons, a context menu on each card, the hover glow of its
// buttons and the background picture behind the current tab.
//
// It reaches the main window through the start pages' port
// (portas/IJanelaInicio.h): `janela`, set by the creator, never owned;
// without it the page opens nothing and logs that. The five other tabs are
// built in code (AbasBoasVindas.cpp): the patients of the DICOM folders with
// a preview, the example and course cards with their downloads, the cloud
// sign-in, and the PACS query. The patients and PACS tabs borrow their
// controls from two hidden legacy start pages (`CfrmInicio`), the back
// ends, which are never shown and live as long as the page.
//
// Case folders come from anywhere (downloaded ones too): their names and
// doctors show as plain text, their pictures pass the header check before a
// decoder sees them and are decoded at card size, and the walk below a
// folder follows no link and skips what it cannot read.
//
// Closing only hides the page (delete-on-close off): the window shows the
// same instance again and refills its cards.

#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QString>

class CBuildPST;
class BrilhoHover;
class CfrmInicio;
class CfrmWorkstationBase;
class IJanelaInicio;
class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGraphicsDropShadowEffect;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPropertyAnimation;
class QPushButton;
class QTabWidget;
class QTableWidget;
class Ui_frmWelcomeWorkstation;
class QLayout;

/// Empties `layout`: deletes every widget it holds and empties the layouts
/// inside it the same way. Nothing for null.
void limparLayout(QLayout* layout);
/// The card-list look of the examples and courses lists.
void configurarListaCartoes(QListWidget* lista);
/// The 236 x 184 card preview of the picture `caminho`.
QPixmap gerarPreviewCartao(const QString& caminho);
/// Lays `fundo` under the grid's horizontal header inside `interno`.
void posicionarFundoCabecalho(QTableWidget* grid, QFrame* interno, QWidget* fundo);
class CfrmWelcomeWorkstation;
/// The cloud sign-in of the welcome page's cloud tab: saves the account
/// (the password kept only with `lembrar` ticked), then opens the cloud
/// workstation, which takes this run's password from memory.
void entrarNuvem(CfrmWelcomeWorkstation* pagina, QLineEdit* email, QLineEdit* senha, QLabel* erro, QCheckBox* lembrar);

class CfrmWelcomeWorkstation : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmWelcomeWorkstation(QWidget* parent = nullptr);
    ~CfrmWelcomeWorkstation() override;

    /// The main window's open operations; set by the creator.
    IJanelaInicio* janela = nullptr;
    /// The data store of the recents, set by `popularRecentes`.
    CBuildPST* build = nullptr;
    /// The icon list of the last context menu.
    QListWidget* listaAtual = nullptr;
    /// The patients tab's search and folder fill, counted until that tab is
    /// built: `trocouTab` runs them.
    int pesquisasPacientes = 0;
    int carregamentosPastasPacientes = 0;

    /// Remembers `b` and rebuilds one card per entry of its recent list, the
    /// first one marked.
    void popularRecentes(CBuildPST* b);
    /// Rebuilds `lista` from the case folders (folders holding
    /// "paciente.cef") below `pasta`, in natural order: cards on the
    /// examples list, icon items on any other.
    void popularListaCasos(const QString& pasta, QListWidget* lista);
    /// The picture that stands for the case `arquivo` of folder `pasta`.
    static QString caminhoPreview(const QString& arquivo, const QString& pasta);
    /// The 236 x 184 preview of a card: the picture fitted and centred on
    /// "#020b12"; a picture refused by its header check or not decoded
    /// gives a full "#122233" preview.
    static QPixmap montarPreview(const QString& caminho, const QString& naoUsado = QString());
    /// The layer of `fundo` (at 0.6 opacity over `cor`) behind `frame`'s
    /// contents, rebuilt only when the frame's size or the picture changes.
    static void aplicarFundoPagina(QFrame* frame, const QPixmap& fundo, const QColor& cor);
    /// The glow of `w`: a drop shadow animated between rest and hover.
    void aplicarEfeitoHover(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio, const QColor& corFim);
    void animarHover(QWidget* w, bool sob);
    void carregarLogo();
    void atualizarFundoAba();
    /// The final texts, in the user's language.
    void aplicarIdioma();
    /// The courses combo: "Todos" and the sub-folders of the courses folder.
    void popularComboCursos();
    /// The examples again, when the examples tab has listed them (a case
    /// made after that shows its card).
    void atualizarExemplosListados();
    /// The patients tab's folder fill, ending with the search.
    void carregarPastasPacientes();

    QListWidget* listaExemplos() const { return m_listaExemplos; }
    QListWidget* listaCursos() const { return m_listaCursos; }
    /// The hidden back ends of the patients and PACS tabs (their tabs are
    /// built for them when they are not yet).
    CfrmInicio* retaguardaPacientes();
    CfrmInicio* retaguardaPacs();
    /// Builds tab `indice` (1 to 5) unless it is built: the patients, cloud
    /// and PACS tabs are built on their first visit.
    void garantirAba(int indice);
    bool abaMontada(int indice) const;

    /// The preview panel from the patients grid's current row; emptied
    /// without one.
    void atualizarPreviewPaciente();
    void limparPreview();
    /// The factories of the tabs' side buttons, cards and footers.
    QPushButton* criarBotaoLateral(const QString& texto, QWidget* pai);
    QFrame* criarCartao(QWidget* pai);
    QFrame* criarRodape(QWidget* aba);

public slots:
    virtual void fechar();
    virtual void abrirArquivo();
    virtual void abrirDicom();
    virtual void selecionaRecente(QListWidgetItem* item);
    virtual void lstRecentesDoubleClick(QListWidgetItem* item);
    virtual void trocouTab(int indice);
    virtual void selecionarRecente(QListWidgetItem* item);
    virtual void minimizar();
    virtual void abrirAbaPacientes();
    virtual void abrirAbaExemplos();
    virtual void abrirAbaCursos();
    virtual void abrirAbaCloud();
    virtual void abrirAbaPacs();
    virtual void pesquisarPacientes();
    virtual void abrirPacienteTabela(QModelIndex indice);
    virtual void carregarExemplos();
    virtual void carregarExemplosDicom();
    virtual void baixarExemplos();
    virtual void procurarExemplos();
    virtual void carregarCursos();
    virtual void baixarCurso();
    /// The PACS tab's "Baixar": retrieves and opens the current patient, as
    /// a double-click on it does.
    virtual void baixarPacs();
    virtual void abrirItemLista(QListWidgetItem* item);
    virtual void contextMenuRecentes(QPoint pt);
    virtual void abrirForm();
    virtual void abrirPastaImagens();
    virtual void removerItem();
    virtual void abrirEspecial();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void montarAbas();
    void montarAba(int indice);
    void montarAbaPacientes(QFrame* corpo);
    void montarAbaExemplos(QFrame* corpo);
    void montarAbaCursos(QFrame* corpo);
    void montarAbaCloud(QFrame* corpo);
    void montarAbaPacs(QFrame* corpo);
    CfrmInicio* criarRetaguarda();
    /// The back ends open through the page's main window.
    void sincronizarRetaguardas();
    void selecionarCartaoExemplo(QListWidgetItem* item);
    QWidget* montarCartao(QListWidgetItem* item, QListWidget* lista, const QString& nome, const QString& data,
                          const QString& doutor, const QString& figura, const char* folha);
    /// Shows a workstation page over the main window and closes this page.
    void abrirPaginaWorkstation(CfrmWorkstationBase* pagina);
    void abrirAbaInicio(const QString& aba);
    bool podeAbrir(const QString& oque) const;

    Ui_frmWelcomeWorkstation* ui = nullptr;
    bool pacientesVisitado = false;
    bool cursosVisitado = false;
    bool exemplosVisitado = false;
    bool arrastando = false;
    QString caminhoFundo;
    QPixmap imagemFundo;
    QPoint posicaoArrasto;
    /// The glow of the buttons and cards; a child made before them.
    BrilhoHover* m_brilho = nullptr;
    QListWidget* m_listaExemplos = nullptr;
    QListWidget* m_listaCursos = nullptr;
    QComboBox* m_cmbPastaCurso = nullptr;
    QLineEdit* m_txtCurso = nullptr;
    CfrmInicio* m_retaguardaPacientes = nullptr;
    CfrmInicio* m_retaguardaPacs = nullptr;
    /// The tabs built so far (1 to 5).
    QSet<int> m_abasMontadas;
    QComboBox* m_cmbPasta = nullptr;
    QLineEdit* m_txtNome = nullptr;
    QTableWidget* m_grdPacientes = nullptr;
    QLabel* m_previewImagem = nullptr;
    QLabel* m_previewNome = nullptr;
    QLabel* m_previewData = nullptr;
    QLabel* m_previewIndicacao = nullptr;
    QLabel* m_previewPasta = nullptr;
};

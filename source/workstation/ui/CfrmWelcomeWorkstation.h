#pragma once
// The welcome page: a frameless, translucent, rounded top-level window,
// object name "frmWelcomeWorkstation", that the main window shows at
// start-up without a file and on its Home command while "RecursosNovos" is
// "S". Recent cases as cards with their previews, the open-file and
// open-DICOM buttons, a context menu on each card, the hover glow of its
// buttons and the background picture behind the current tab.
//
// It reaches the main window through the start pages' port
// (mainwindow/IJanelaInicio.h): `janela`, set by the creator, never owned.
// The patients, examples, courses, cloud and PACS tabs hold placeholders in
// this version; the workstation pages say they are not available.
//
// Closing only hides the page (delete-on-close off): the window shows the
// same instance again and refills its cards.

#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QString>

class CBuildPST;
class CfrmInicio;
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

    /// One card per recent path of `b` (read as the legacy page reads it),
    /// each with its preview from `gerarPreviewCartao`.
    static void popularRecentes(CfrmWelcomeWorkstation* pagina, CBuildPST* b);
    /// The 236 x 184 preview of a card: the picture fitted and centred on
    /// "#020b12"; an unreadable picture gives a full "#122233" preview.
    static QPixmap gerarPreviewCartao(const QString& caminho);
    /// The layer of `fundo` (at 0.6 opacity over `cor`) behind `frame`'s
    /// contents, rebuilt only when the frame's size or the picture changes.
    static void aplicarFundoPagina(QFrame* frame, const QPixmap& fundo, const QColor& cor);
    /// The glow of `w`: a drop shadow animated between rest and hover.
    void instalarEfeitoHover(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio, const QColor& corFim);
    void animarHover(QWidget* w, bool sob);
    void carregarLogo();
    void atualizarFundo();
    /// The tab contents; placeholders until the tabs are built.
    void montarAbas();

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
    struct Form;
    void montarForm();
    void traduzir();
    void avisarIndisponivel();
    void abrirAbaInicio(const QString& aba);

    Form* ui = nullptr;
    bool arrastando = false;
    QString caminhoFundo;
    QPixmap imagemFundo;
    QPoint posicaoArrasto;
    QHash<QWidget*, QGraphicsDropShadowEffect*> efeitosHover;
    QHash<QWidget*, QPropertyAnimation*> animacoesBlur, animacoesCor, animacoesDeslocamento;
};

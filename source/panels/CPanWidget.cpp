/*
 * Builds the panel that stacks the oblique protocol widget over a report toolbar and a template
 * tree, and links them to the window. One button table drives three steps: setupUi creates the
 * buttons from it, the constructor connects them, and the click handler looks up the report action
 * in it. Tree and toolbar events leave as signals, while the oblique calls are forwarded to the
 * embedded widget. conectarSelecaoFase hands over the window, which the oblique widget needs
 * before it can call window slots by name.
 */
#include "panels/CPanWidget.h"

#include "app/Traducao.h"
#include "panels/CObliquoWidget.h"
#include "panels/FormularioPaineis.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

/// The toolbar in layout order: object name, icon, tool tip (Portuguese,
/// English), report action.
struct BotaoRelatorio {
    // A pointer to member, so that one loop can fill the named FormPan fields and another can read
    // them back.
    QToolButton* FormPan::*membro;
    const char* nome;
    const char* icone;
    // Null leaves the button without an icon.
    const char* dica;
    const char* dicaIngles;
    // Null means that a click emits no signalReportAction.
    const char* acao;
};

// Row order is the left-to-right order on the toolbar. The name is also what signalToolbarAction
// carries, so changing it changes what receivers get.
const BotaoRelatorio kBotoes[] = {
    {&FormPan::btnCriarTemplate, "btnCriarTemplate", nullptr, "Criar", "Create", "criar"},
    {&FormPan::btnGerar, "btnGerar", ":/img/img/gerarImagens.png", "Gerar", "Generate", nullptr},
    {&FormPan::btnGerarPasso, "btnGerarPasso", ":/img/img/gerarImagensPassoPasso.png", "Passo a Passo", "Step by Step",
     nullptr},
    {&FormPan::btnEditar, "btnEditar", ":/img/img/editarRelatorio.png", "Editar", "Edit", "editar"},
    {&FormPan::btnRelImprimir, "btnRelImprimir", ":/img/img/printer32.png", "Imprimir", "Print", "imprimir"},
    {&FormPan::btnVisualizar, "btnVisualizar", ":/img/img/visualizaImpressao.png", "Visualizar", "Preview",
     "visualizar"},
    {&FormPan::btnJPG, "btnJPG", ":/img/img/jpeg.png", "JPG", "JPG", "jpg"},
    {&FormPan::btnBMP, "btnBMP", ":/img/img/bmp.png", "BMP", "BMP", "bmp"},
    {&FormPan::btnPDF, "btnPDF", ":/img/img/pdf.png", "PDF", "PDF", "pdf"},
    {&FormPan::btnPivex, "btnPivex", ":/img/img/pivex.png", "Pivex", "Pivex", "pivex"},
};

using ozra::paineis::moldura;

using ozra::paineis::layoutSemMargens;

}  // namespace

void FormPan::setupUi(QWidget* p) {
    p->setObjectName(QStringLiteral("CPanWidget"));
    p->resize(569, 788);
    verticalLayout_12 = layoutSemMargens<QVBoxLayout>(p, "verticalLayout_12");

    fmePan_2 = moldura(p, "fmePan_2");
    fmePan_2->setMinimumHeight(370);
    horizontalLayout_7 = new QHBoxLayout(fmePan_2);
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    widObliquo = new CObliquoWidget(fmePan_2);
    widObliquo->setObjectName(QStringLiteral("widObliquo"));
    horizontalLayout_7->addWidget(widObliquo);
    verticalLayout_12->addWidget(fmePan_2);

    frame_2 = moldura(p, "frame_2");
    frame_2->setFixedHeight(40);
    horizontalLayout_8 = layoutSemMargens<QHBoxLayout>(frame_2, "horizontalLayout_8");
    swFerramentasFases = new QStackedWidget(frame_2);
    swFerramentasFases->setObjectName(QStringLiteral("swFerramentasFases"));
    swFerramentasFases->setFixedHeight(42);
    swFerramentasFases->setLineWidth(0);
    // Both pages start without a parent; addWidget below gives them to the stack, which then owns
    // them.
    page_3 = new QWidget();
    page_3->setObjectName(QStringLiteral("page_3"));
    page_4 = new QWidget();
    page_4->setObjectName(QStringLiteral("page_4"));
    swFerramentasFases->addWidget(page_3);
    swFerramentasFases->addWidget(page_4);
    swFerramentasFases->setCurrentWidget(page_3);
    horizontalLayout_8->addWidget(swFerramentasFases);
    verticalLayout_12->addWidget(frame_2);

    horizontalLayout_9 = layoutSemMargens<QHBoxLayout>(page_3, "horizontalLayout_9");
    for (const BotaoRelatorio& b : kBotoes) {
        auto* t = new QToolButton(page_3);
        t->setObjectName(QLatin1String(b.nome));
        t->setFixedSize(42, 38);
        t->setCursor(Qt::PointingHandCursor);
        t->setIconSize(QSize(32, 32));
        // The language is chosen once, while the form is built; a later language change does not
        // reach this text by itself.
        t->setToolTip(textoIdioma(QString::fromUtf8(b.dica), QString::fromUtf8(b.dicaIngles)));
        if (b.icone) t->setIcon(QIcon(QLatin1String(b.icone)));
        // Fills the FormPan field named by the row. The code after the loop and the constructor's
        // connects dereference these fields, so this must come first.
        this->*b.membro = t;
        horizontalLayout_9->addWidget(t);
    }
    btnCriarTemplate->setText(QStringLiteral("+"));
    QFont negrito = btnCriarTemplate->font();
    negrito.setPointSize(14);
    negrito.setBold(true);
    btnCriarTemplate->setFont(negrito);
    lblSelecioneTemplate = new QLabel(page_3);
    lblSelecioneTemplate->setObjectName(QStringLiteral("lblSelecioneTemplate"));
    lblSelecioneTemplate->setIndent(6);
    horizontalLayout_9->addWidget(lblSelecioneTemplate);
    // The expanding spacer takes the leftover width and keeps the buttons and the label packed to
    // the left.
    horizontalLayout_9->addItem(new QSpacerItem(105, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    tvwTemplates = new QTreeWidget(p);
    tvwTemplates->setObjectName(QStringLiteral("tvwTemplates"));
    tvwTemplates->headerItem()->setText(0, QStringLiteral("Template"));
    tvwTemplates->headerItem()->setText(1, QStringLiteral("X"));
    // Without this policy Qt does not emit customContextMenuRequested, and the constructor's
    // connection to it would stay silent.
    tvwTemplates->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window puts a show box and an add button in columns 1 and 2.
    tvwTemplates->setColumnCount(3);
    verticalLayout_12->addWidget(tvwTemplates);
}

CPanWidget::CPanWidget(QWidget* parent) : QWidget(parent), ui(new FormPan) {
    // Must run before the connects, which dereference the widgets it creates.
    ui->setupUi(this);
    connect(ui->tvwTemplates, &QTreeWidget::itemClicked, this, &CPanWidget::onTemplateClicked);
    connect(ui->tvwTemplates, &QTreeWidget::itemDoubleClicked, this, &CPanWidget::onTemplateDoubleClicked);
    connect(ui->tvwTemplates, &QTreeWidget::customContextMenuRequested, this, &CPanWidget::onTemplateContextMenu);
    for (const BotaoRelatorio& b : kBotoes)
        connect(ui->*b.membro, &QToolButton::clicked, this, &CPanWidget::onToolbarPressed);
    ui->lblSelecioneTemplate->setText(textoIdioma(QStringLiteral("Selecione um template da lista abaixo"),
                                                  QStringLiteral("Select a template from the list below")));
}

// Frees the form object; the child widgets go later, in the QWidget base destructor. The accessors
// must not be called from then on, since they go through ui.
CPanWidget::~CPanWidget() {
    delete ui;
}

QTreeWidget* CPanWidget::arvoreTemplates() const {
    return ui->tvwTemplates;
}

CObliquoWidget* CPanWidget::obliquo() const {
    return ui->widObliquo;
}

void CPanWidget::conectarSelecaoFase(QObject* janela) {
    if (!janela) return;
    // Set before the slot check, so the oblique widget gets its window even when that window has
    // no selecionaFase slot.
    ui->widObliquo->setJanela(janela);
    // indexOfSlot compares the normalized signature, hence no spaces and no parameter names in the
    // string.
    if (janela->metaObject()->indexOfSlot("selecionaFase(QTreeWidgetItem*,int)") < 0) return;
    // Connected by name because the window is known here just as a QObject. UniqueConnection keeps
    // a repeated call with the same window from running selecionaFase twice per click.
    connect(ui->tvwTemplates, SIGNAL(itemClicked(QTreeWidgetItem*, int)), janela,
            SLOT(selecionaFase(QTreeWidgetItem*, int)), Qt::UniqueConnection);
}

void CPanWidget::mostrarArvoreTemplates(bool mostrar) {
    ui->tvwTemplates->setVisible(mostrar);
}

// With grupo the two generate buttons show, with relatorio the edit, print and export ones; both
// may be on. For example, false, true, false shows the report buttons without btnPivex and hides
// the hint label, which needs both flags off. btnCriarTemplate is left as it is.
void CPanWidget::configurarFerramentasFase(bool grupo, bool relatorio, bool comPivex) {
    ui->btnGerar->setVisible(grupo);
    ui->btnGerarPasso->setVisible(grupo);
    for (QToolButton* b : {ui->btnEditar, ui->btnRelImprimir, ui->btnVisualizar, ui->btnJPG, ui->btnBMP, ui->btnPDF})
        b->setVisible(relatorio);
    ui->btnPivex->setVisible(relatorio && comPivex);
    ui->lblSelecioneTemplate->setVisible(!grupo && !relatorio);
}

void CPanWidget::ativarPosicaoObliquo(CFases* fase) {
    ui->widObliquo->ativarPosicao(fase);
}

void CPanWidget::atualizarEstadoObliquos() {
    ui->widObliquo->atualizarEstadoObliquos();
}

void CPanWidget::setupTabela(CVolumeCTR* estudo, QList<CFases*> fases) {
    ui->widObliquo->prepararTabela(estudo, fases);
}

void CPanWidget::carregarObliquos(QList<CFases*> fases) {
    ui->widObliquo->carregarObliquos(fases);
}

void CPanWidget::menuControllerPan(QString ch) {
    ui->widObliquo->menuControllerPan(ch);
}

void CPanWidget::gerarPanoramica() {
    ui->widObliquo->gerarPanoramica();
}

void CPanWidget::desenharObliquo() {
    ui->widObliquo->desenharObliquo();
}

// The id is a protocol type, not a row of the protocol tree.
void CPanWidget::trocaObliquo(int id) {
    ui->widObliquo->selecionarPorTipo(id);
}

void CPanWidget::setImagemObliquo(QString caminho) {
    ui->widObliquo->setImagemObliquo(caminho);
}

// Qt keeps a child disabled while its parent is, so true takes effect only once the oblique widget
// itself is enabled.
void CPanWidget::setVoltarMPRHabilitado(bool habilitado) {
    ui->widObliquo->ui->btnVoltarMPR->setEnabled(habilitado);
}

void CPanWidget::mostrarVoltarMPR(bool mostrar) {
    ui->widObliquo->ui->btnVoltarMPR->setVisible(mostrar);
}

// The frame around the widget stays in the layout with its minimum height of 370.
void CPanWidget::mostrarObliquo(bool mostrar) {
    ui->widObliquo->setVisible(mostrar);
}

// Reads the widget's own hidden flag. isVisible would also give false whenever a parent is hidden,
// for instance while this panel is not on screen.
bool CPanWidget::obliquoVisivel() const {
    return !ui->widObliquo->isHidden();
}

void CPanWidget::setObliquoHabilitado(bool habilitado) {
    ui->widObliquo->setEnabled(habilitado);
}

void CPanWidget::onTemplateClicked(QTreeWidgetItem* item, int coluna) {
    emit signalTemplateClicked(item, coluna);
}

void CPanWidget::onTemplateDoubleClicked(QTreeWidgetItem* item, int coluna) {
    emit signalTemplateDoubleClicked(item, coluna);
}

// The point is in the coordinates of the tree's viewport, so a receiver has to map it from there
// to place a menu.
void CPanWidget::onTemplateContextMenu(QPoint pt) {
    emit signalTemplateContextMenu(pt);
}

void CPanWidget::onToolbarPressed() {
    QObject* s = sender();
    // sender() is null when the slot is called directly rather than through a signal.
    if (!s) return;
    if (auto* b = qobject_cast<QAbstractButton*>(s)) b->setDown(false);
    const QString nome = s->objectName();
    // The button name always goes out first, then the report action if the row has one: btnPDF
    // emits "btnPDF" and then "pdf", while btnGerar emits just its name.
    emit signalToolbarAction(nome);
    for (const BotaoRelatorio& b : kBotoes)
        if (nome == QLatin1String(b.nome) && b.acao) emit signalReportAction(QLatin1String(b.acao));
}

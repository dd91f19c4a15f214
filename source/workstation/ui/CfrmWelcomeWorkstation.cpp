#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include "analysis/CfrmDicomInfo.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "mainwindow/IJanelaInicio.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "workstation/ui/CfrmInicio.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

const QSize kPreview(236, 184);
/// The item role that marks the selected card (the cards' "selectedCard").
constexpr int kPapelSelecionado = Qt::UserRole + 1;

const char* const kTransparente = "background: transparent;";
const char* const kMolduraRecentes =
    "QFrame { background: rgba(9,16,24,205); border: 1px solid #1d3f56; border-radius: 16px; }";
const char* const kListaRecentes =
    "QListWidget { background: transparent; border: none; border-radius: 0px; padding: 0px; outline: 0; color: "
    "white;}QListWidget::item { background: transparent; border: none;}";
const char* const kBotaoPadrao =
    "QPushButton { text-align: left; color: white; padding: 9px 14px 9px 14px; border: 1px solid #1d3f56; "
    "border-radius: 10px; background: #1b222b; background-color: #1b222b; background-image: none; font: 700 10pt "
    "\"Segoe UI\";}QPushButton:hover, QPushButton:pressed, QPushButton:checked { background: #232b35; "
    "background-color: #232b35; background-image: none;}";

// The window-level sheet of the form: the palette of the page and the rule
// that styles every "btnFechar" (the tab footers' close buttons too).
const char* const kFolhaJanela =
    "QMainWindow#frmWelcomeWorkstation { background: transparent; }"
    "QWidget#centralWidget { background: #2d2927; border-radius: 16px; }"
    "QFrame#headerFrame { background: #2d2927; border-bottom: none; border-top-left-radius: 16px; "
    "border-top-right-radius: 16px; }"
    "QTabWidget#tabWidget { background: #2d2927; border: none; margin: 0px; padding: 0px; }"
    "QTabWidget#tabWidget::pane { background: transparent; border: none; margin: 0px; padding: 0px; }"
    "QTabWidget#tabWidget QStackedWidget, QTabWidget#tabWidget > QWidget { background: transparent; }"
    "QTabWidget#tabWidget::tab-bar { alignment: left; left: 0px; top: 0px; }"
    "QLabel#lblLogo { min-width: 300px; max-width: 300px; min-height: 52px; max-height: 52px; }"
    "QLabel#lblVersao { color: #97adc4; background: transparent; border: none; font: 10pt \"Consolas\"; }"
    "QTabBar { background: #2d2927; border: none; margin: 0px; }"
    "QTabBar::tab { color: #9db2c7; min-width: 68px; max-height: 28px; padding: 6px 10px; margin-right: 2px; "
    "border-top-left-radius: 8px; border-top-right-radius: 8px; border: none; background: rgba(255, 255, 255, 8); }"
    "QTabBar::tab:selected { color: white; background: rgba(31, 181, 229, 40); }"
    "QTabBar::tab:hover:!selected { color: #e7f8ff; background: rgba(255, 255, 255, 14); }"
    "QFrame#bodyFrame, QFrame#shellBodyPacientes, QFrame#shellBodyExemplos, QFrame#shellBodyCursos, "
    "QFrame#shellBodyCloud, QFrame#shellBodyPacs { border-top: 1px solid #153249; border-bottom: 1px solid #153249; }"
    "QFrame#sidePanel { border-left: 1px solid #153249; background: transparent; }"
    "QLabel#lblImportTitle { color: white; font: 700 14pt \"Segoe UI\"; border-bottom: 1px solid #1d425a; "
    "padding-bottom: 10px; background: transparent; }"
    "QLabel#lblArquivoTexto, QLabel#lblDicomTexto { color: #9bb0c2; font: 10pt \"Segoe UI\"; background: "
    "transparent; }"
    "QCheckBox#chkAvancado { color: #9bb0c2; spacing: 10px; font: 10pt \"Segoe UI\"; background: transparent; }"
    "QCheckBox#chkAvancado::indicator { width: 16px; height: 16px; border-radius: 4px; }"
    "QCheckBox#chkAvancado::indicator:unchecked { border: 1px solid #50708a; background: rgba(0, 0, 0, 70); }"
    "QCheckBox#chkAvancado::indicator:checked { border: 1px solid #1fb5e5; background: #0a8bb4; }"
    "QFrame#footerFrame { background: rgba(10, 22, 35, 180); border-top: 1px solid #153249; "
    "border-bottom-left-radius: 16px; border-bottom-right-radius: 16px; }"
    "QLabel#lblDatasetTitulo { color: #7d94aa; font: 10pt \"Consolas\"; background: transparent; }"
    "QLabel#lblDatasetPath { color: #aac6d8; font: 10pt \"Consolas\"; background: transparent; }"
    "QPushButton#btnFechar { min-width: 118px; min-height: 40px; color: #e6f4ff; border: 1px solid #58718a; "
    "border-radius: 10px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4b5f76, stop:1 #324557); "
    "font: 11pt \"Segoe UI\"; }"
    "QLabel#tituloAba { color: white; font: 700 16pt \"Segoe UI\"; background: transparent; }"
    "QLabel#subtituloAba { color: #a9bdd0; font: 10pt \"Segoe UI\"; background: transparent; }";

template <class T>
T* criar(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QFrame* quadro(QWidget* pai, const char* nome) {
    auto* f = criar<QFrame>(pai, nome);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

/// The product's name in the bundle's picture names.
QString nomeProduto() {
    return QGuiApplication::applicationDisplayName().toLower();
}

}  // namespace

struct CfrmWelcomeWorkstation::Form {
    QWidget* centralWidget = nullptr;
    QFrame *headerFrame = nullptr, *bodyFrame = nullptr, *contentFrame = nullptr, *sidePanel = nullptr,
           *footerFrame = nullptr;
    QLabel *lblLogo = nullptr, *lblVersao = nullptr, *lblImportTitle = nullptr, *lblArquivoTexto = nullptr,
           *lblDicomTexto = nullptr, *lblDatasetTitulo = nullptr, *lblDatasetPath = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget *tabRecentes = nullptr, *tabPacientes = nullptr, *tabExemplosNova = nullptr, *tabCursosNova = nullptr,
            *tabCloudNova = nullptr, *tabPacsNova = nullptr;
    QFrame *shellBodyPacientes = nullptr, *shellBodyExemplos = nullptr, *shellBodyCursos = nullptr,
           *shellBodyCloud = nullptr, *shellBodyPacs = nullptr;
    QListWidget* lstRecentes = nullptr;
    QPushButton *btnAbrirArquivo = nullptr, *btnAbrirDicom = nullptr, *btnFechar = nullptr;
    QCheckBox* chkAvancado = nullptr;

    QFrame* corpo(int i) const {
        switch (i) {
            case 0: return bodyFrame;
            case 1: return shellBodyPacientes;
            case 2: return shellBodyExemplos;
            case 3: return shellBodyCursos;
            case 4: return shellBodyCloud;
            case 5: return shellBodyPacs;
            default: return nullptr;
        }
    }
};

void CfrmWelcomeWorkstation::montarForm() {
    ui = new Form;
    Form& f = *ui;
    resize(1188, 676);
    setMinimumSize(1090, 640);
    f.centralWidget = criar<QWidget>(this, "centralWidget");
    auto* vc = new QVBoxLayout(f.centralWidget);
    vc->setContentsMargins(0, 0, 0, 0);
    vc->setSpacing(0);

    f.headerFrame = quadro(f.centralWidget, "headerFrame");
    auto* hh = new QHBoxLayout(f.headerFrame);
    hh->setContentsMargins(18, 10, 18, 10);
    f.lblLogo = criar<QLabel>(f.headerFrame, "lblLogo");
    f.lblLogo->setFixedSize(300, 52);
    hh->addWidget(f.lblLogo);
    hh->addStretch(1);
    f.lblVersao = criar<QLabel>(f.headerFrame, "lblVersao");
    f.lblVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hh->addWidget(f.lblVersao);
    hh->addSpacing(12);
    vc->addWidget(f.headerFrame);

    f.tabWidget = criar<QTabWidget>(f.centralWidget, "tabWidget");
    vc->addWidget(f.tabWidget, 1);

    // Recents: the cards and the side panel with the open buttons, then the footer.
    f.tabRecentes = criar<QWidget>(nullptr, "tabRecentes");
    auto* vr = new QVBoxLayout(f.tabRecentes);
    vr->setContentsMargins(0, 0, 0, 0);
    vr->setSpacing(0);
    f.bodyFrame = quadro(f.tabRecentes, "bodyFrame");
    auto* hb = new QHBoxLayout(f.bodyFrame);
    hb->setContentsMargins(18, 14, 18, 14);
    hb->setSpacing(16);
    f.contentFrame = quadro(f.bodyFrame, "contentFrame");
    f.contentFrame->setStyleSheet(QLatin1String(kTransparente));
    auto* vl = new QVBoxLayout(f.contentFrame);
    vl->setContentsMargins(0, 0, 0, 0);
    f.lstRecentes = criar<QListWidget>(f.contentFrame, "lstRecentes");
    f.lstRecentes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.lstRecentes->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    f.lstRecentes->setViewMode(QListView::IconMode);
    f.lstRecentes->setUniformItemSizes(false);
    vl->addWidget(f.lstRecentes);
    hb->addWidget(f.contentFrame, 1);
    f.sidePanel = quadro(f.bodyFrame, "sidePanel");
    f.sidePanel->setFixedWidth(300);
    auto* vs = new QVBoxLayout(f.sidePanel);
    vs->setContentsMargins(18, 4, 0, 4);
    vs->setSpacing(8);
    f.lblImportTitle = criar<QLabel>(f.sidePanel, "lblImportTitle");
    f.btnAbrirArquivo = criar<QPushButton>(f.sidePanel, "btnAbrirArquivo");
    f.lblArquivoTexto = criar<QLabel>(f.sidePanel, "lblArquivoTexto");
    f.btnAbrirDicom = criar<QPushButton>(f.sidePanel, "btnAbrirDicom");
    f.lblDicomTexto = criar<QLabel>(f.sidePanel, "lblDicomTexto");
    f.chkAvancado = criar<QCheckBox>(f.sidePanel, "chkAvancado");
    for (QLabel* l : {f.lblArquivoTexto, f.lblDicomTexto}) l->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{f.lblImportTitle, f.btnAbrirArquivo, f.lblArquivoTexto,
                                                      f.btnAbrirDicom, f.lblDicomTexto, f.chkAvancado})
        vs->addWidget(w);
    vs->addStretch(1);
    hb->addWidget(f.sidePanel);
    vr->addWidget(f.bodyFrame, 1);
    f.footerFrame = quadro(f.tabRecentes, "footerFrame");
    auto* hf = new QHBoxLayout(f.footerFrame);
    hf->setContentsMargins(22, 12, 22, 12);
    hf->setSpacing(8);
    f.lblDatasetTitulo = criar<QLabel>(f.footerFrame, "lblDatasetTitulo");
    f.lblDatasetPath = criar<QLabel>(f.footerFrame, "lblDatasetPath");
    f.btnFechar = criar<QPushButton>(f.footerFrame, "btnFechar");
    hf->addWidget(f.lblDatasetTitulo);
    hf->addWidget(f.lblDatasetPath, 1);
    hf->addWidget(f.btnFechar);
    vr->addWidget(f.footerFrame);
    f.tabWidget->addTab(f.tabRecentes, QString());

    // The other five tabs: one body frame each, with a horizontal layout.
    const struct {
        QWidget** aba;
        const char* nomeAba;
        QFrame** corpo;
        const char* nomeCorpo;
    } abas[] = {{&f.tabPacientes, "tabPacientes", &f.shellBodyPacientes, "shellBodyPacientes"},
                {&f.tabExemplosNova, "tabExemplosNova", &f.shellBodyExemplos, "shellBodyExemplos"},
                {&f.tabCursosNova, "tabCursosNova", &f.shellBodyCursos, "shellBodyCursos"},
                {&f.tabCloudNova, "tabCloudNova", &f.shellBodyCloud, "shellBodyCloud"},
                {&f.tabPacsNova, "tabPacsNova", &f.shellBodyPacs, "shellBodyPacs"}};
    for (const auto& a : abas) {
        *a.aba = criar<QWidget>(nullptr, a.nomeAba);
        auto* v = new QVBoxLayout(*a.aba);
        v->setContentsMargins(0, 0, 0, 0);
        *a.corpo = quadro(*a.aba, a.nomeCorpo);
        new QHBoxLayout(*a.corpo);
        v->addWidget(*a.corpo);
        f.tabWidget->addTab(*a.aba, QString());
    }
    setCentralWidget(f.centralWidget);
    setStyleSheet(QLatin1String(kFolhaJanela));
}

void CfrmWelcomeWorkstation::montarAbas() {
    // Placeholders: the five tabs are not built in this version.
    for (int i = 1; i <= 5; ++i) {
        QFrame* corpo = ui->corpo(i);
        auto* v = new QVBoxLayout;
        v->setContentsMargins(28, 24, 28, 24);
        auto* titulo = new QLabel(corpo);
        titulo->setObjectName(QStringLiteral("tituloAba"));
        titulo->setText(ui->tabWidget->tabText(i));
        auto* sub = new QLabel(corpo);
        sub->setObjectName(QStringLiteral("subtituloAba"));
        sub->setText(textoIdioma(QStringLiteral("Esta aba não está disponível nesta versão."),
                                 QStringLiteral("This tab is not available in this version.")));
        v->addWidget(titulo);
        v->addWidget(sub);
        v->addStretch(1);
        static_cast<QHBoxLayout*>(corpo->layout())->addLayout(v, 1);
    }
}

void CfrmWelcomeWorkstation::traduzir() {
    QTabWidget* t = ui->tabWidget;
    t->setTabText(0, textoIdioma(QStringLiteral("Recentes"), QStringLiteral("Recents")));
    t->setTabText(1, textoIdioma(QStringLiteral("Pacientes"), QStringLiteral("Patients")));
    t->setTabText(2, textoIdioma(QStringLiteral("Exemplos"), QStringLiteral("Examples")));
    t->setTabText(3, textoIdioma(QStringLiteral("Cursos"), QStringLiteral("Courses")));
    t->setTabText(4, QStringLiteral("Ozra Cloud"));
    t->setTabText(5, QStringLiteral("PACS"));
    for (int i = 1; i <= 5; ++i)
        if (auto* l = ui->corpo(i)->findChild<QLabel*>(QStringLiteral("tituloAba"))) l->setText(t->tabText(i));
    ui->lblVersao->setText(QStringLiteral("Vers.: ") + QCoreApplication::applicationVersion());
    ui->lblImportTitle->setText(textoIdioma(QStringLiteral("Importar Dataset"), QStringLiteral("Import Data")));
    ui->btnAbrirArquivo->setText(textoIdioma(QStringLiteral("Abrir Arquivo"), QStringLiteral("Open File")));
    ui->lblArquivoTexto->setText(textoIdioma(QStringLiteral("Um volume, um caso, uma imagem ou um DICOM único."),
                                             QStringLiteral("A volume, a case, a picture or a single DICOM.")));
    ui->btnAbrirDicom->setText(textoIdioma(QStringLiteral("Abrir DICOM"), QStringLiteral("Open DICOM")));
    ui->lblDicomTexto->setText(textoIdioma(QStringLiteral("Uma pasta com a série DICOM do exame."),
                                           QStringLiteral("A folder with the study's DICOM series.")));
    ui->chkAvancado->setText(textoIdioma(QStringLiteral("Abertura avançada"), QStringLiteral("Advanced open")));
    ui->lblDatasetTitulo->setText(textoIdioma(QStringLiteral("Dataset:"), QStringLiteral("Dataset:")));
    ui->btnFechar->setText(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    atualizarFundo();
}

CfrmWelcomeWorkstation::CfrmWelcomeWorkstation(QWidget* parent) : QMainWindow(parent) {
    montarForm();
    setObjectName(QStringLiteral("frmWelcomeWorkstation"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    carregarLogo();
    montarAbas();
    traduzir();
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    connect(ui->btnFechar, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::fechar);
    connect(ui->btnAbrirArquivo, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::abrirArquivo);
    connect(ui->btnAbrirDicom, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::abrirDicom);
    connect(ui->lstRecentes, &QListWidget::itemClicked, this, &CfrmWelcomeWorkstation::selecionarRecente);
    connect(ui->lstRecentes, &QListWidget::itemDoubleClicked, this, &CfrmWelcomeWorkstation::lstRecentesDoubleClick);
    ui->lstRecentes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->lstRecentes, &QWidget::customContextMenuRequested, this, &CfrmWelcomeWorkstation::contextMenuRecentes);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CfrmWelcomeWorkstation::trocouTab);

    // The recents list inside its own rounded frame.
    QWidget* paiLista = ui->lstRecentes->parentWidget();
    if (auto* v = paiLista ? qobject_cast<QVBoxLayout*>(paiLista->layout()) : nullptr) {
        v->removeWidget(ui->lstRecentes);
        auto* moldura = new QFrame(paiLista);
        moldura->setObjectName(QStringLiteral("molduraRecentes"));
        moldura->setAttribute(Qt::WA_StyledBackground, true);
        moldura->setStyleSheet(QLatin1String(kMolduraRecentes));
        auto* vm = new QVBoxLayout(moldura);
        vm->setContentsMargins(3, 3, 3, 3);
        vm->setSpacing(0);
        vm->addWidget(ui->lstRecentes, 1);
        v->addWidget(moldura, 0);
    }
    QListWidget* l = ui->lstRecentes;
    l->setSpacing(8);
    l->setResizeMode(QListView::Adjust);
    l->setMovement(QListView::Static);
    l->setWrapping(true);
    l->setFlow(QListView::LeftToRight);
    // The card's three lines (name, date, indication) under its preview.
    l->setWordWrap(true);
    l->setGridSize(QSize(256, 280));
    l->setIconSize(kPreview);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->verticalScrollBar()->setSingleStep(24);
    l->verticalScrollBar()->setPageStep(120);
    l->setAttribute(Qt::WA_StyledBackground, true);
    l->setStyleSheet(QLatin1String(kListaRecentes));

    ui->tabWidget->tabBar()->setDrawBase(false);
    for (QPushButton* b : {ui->btnAbrirArquivo, ui->btnAbrirDicom}) {
        b->setLayoutDirection(Qt::LeftToRight);
        b->setAttribute(Qt::WA_StyledBackground, true);
        b->setStyleSheet(QLatin1String(kBotaoPadrao));
        instalarEfeitoHover(b, 0, 22, QColor(0, 0, 0, 0), QColor(31, 181, 229, 110));
    }
    ui->btnFechar->setAttribute(Qt::WA_StyledBackground, true);
    ui->btnFechar->setStyleSheet(QString());
    instalarEfeitoHover(ui->btnFechar, 0, 18, QColor(0, 0, 0, 0), QColor(31, 181, 229, 90));
    ui->lblDatasetTitulo->show();
    ui->lblDatasetPath->show();
    atualizarFundo();
    QTimer::singleShot(0, this, [this] { update(); });
    ui->chkAvancado->setToolTip(textoIdioma(QStringLiteral("Use esta opção se o DICOM não abre de modo normal."),
                                            QStringLiteral("Use this option if your DICOM is not opening normally.")));
}

CfrmWelcomeWorkstation::~CfrmWelcomeWorkstation() {
    delete ui;
}

// --- look ------------------------------------------------------------------------------

void CfrmWelcomeWorkstation::instalarEfeitoHover(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio,
                                                 const QColor& corFim) {
    if (!w) return;
    auto* efeito = new QGraphicsDropShadowEffect(w);
    efeito->setBlurRadius(blurInicio);
    efeito->setOffset(0, 0);
    efeito->setColor(corInicio);
    w->setGraphicsEffect(efeito);
    w->setProperty("hoverBlurStart", blurInicio);
    w->setProperty("hoverBlurEnd", blurFim);
    w->setProperty("hoverColorStart", corInicio);
    w->setProperty("hoverColorEnd", corFim);
    w->installEventFilter(this);
    auto animacao = [&](const char* propriedade) {
        auto* a = new QPropertyAnimation(efeito, propriedade, w);
        a->setDuration(180);
        a->setEasingCurve(QEasingCurve::OutCubic);
        return a;
    };
    efeitosHover.insert(w, efeito);
    animacoesBlur.insert(w, animacao("blurRadius"));
    animacoesCor.insert(w, animacao("color"));
    animacoesDeslocamento.insert(w, animacao("offset"));
}

void CfrmWelcomeWorkstation::animarHover(QWidget* w, bool sob) {
    if (!w || !efeitosHover.contains(w) || !animacoesBlur.contains(w) || !animacoesCor.contains(w) ||
        !animacoesDeslocamento.contains(w))
        return;
    QGraphicsDropShadowEffect* efeito = efeitosHover.value(w);
    // Each animation restarts from where the effect stands, so a quick
    // in-and-out reverses the glow instead of jumping.
    auto rodar = [](QPropertyAnimation* a, const QVariant& de, const QVariant& para) {
        a->stop();
        a->setStartValue(de);
        a->setEndValue(para);
        a->start();
    };
    rodar(animacoesBlur.value(w), efeito->blurRadius(), w->property(sob ? "hoverBlurEnd" : "hoverBlurStart"));
    rodar(animacoesCor.value(w), efeito->color(), w->property(sob ? "hoverColorEnd" : "hoverColorStart"));
    rodar(animacoesDeslocamento.value(w), efeito->offset(), sob ? QPointF(0, 4) : QPointF(0, 0));
}

void CfrmWelcomeWorkstation::carregarLogo() {
    const QString nome = nomeProduto();
    QPixmap logo(QStringLiteral(":/img/img/icone%0.png").arg(nome).toLower());
    if (logo.isNull()) logo.load(QStringLiteral(":/img/img/logo%0.png").arg(nome).toLower());
    ui->lblLogo->setStyleSheet(QLatin1String(kTransparente));
    ui->lblLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (logo.isNull()) {
        ui->lblLogo->clear();
        return;
    }
    ui->lblLogo->setPixmap(logo.scaled(ui->lblLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CfrmWelcomeWorkstation::atualizarFundo() {
    if (!ui || !ui->bodyFrame) return;
    const QString caminho = QStringLiteral(":/img/img/inicio%0.png").arg(nomeProduto()).toLower();
    if (caminho != caminhoFundo) {
        caminhoFundo = caminho;
        imagemFundo = QPixmap(caminho);
    }
    if (QFrame* corpo = ui->corpo(ui->tabWidget->currentIndex()))
        aplicarFundoPagina(corpo, imagemFundo, QColor(QStringLiteral("#2d2927")));
}

void CfrmWelcomeWorkstation::aplicarFundoPagina(QFrame* frame, const QPixmap& fundo, const QColor& cor) {
    if (!frame) return;
    auto* camada = frame->findChild<QLabel*>(QStringLiteral("welcomeBackgroundLayer"));
    if (!camada) {
        camada = new QLabel(frame);
        camada->setObjectName(QStringLiteral("welcomeBackgroundLayer"));
        camada->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        camada->setScaledContents(true);
        camada->lower();
    }
    const QSize tamanho = frame->size();
    if (camada->property("backgroundSize").toSize() == tamanho &&
        camada->property("backgroundKey").toLongLong() == fundo.cacheKey())
        return;
    camada->setProperty("backgroundSize", tamanho);
    camada->setProperty("backgroundKey", fundo.cacheKey());
    camada->setGeometry(frame->rect());
    QPixmap camadaPix(tamanho.isEmpty() ? QSize(1, 1) : tamanho);
    camadaPix.fill(cor);
    if (!fundo.isNull() && !tamanho.isEmpty()) {
        const QPixmap escalada = fundo.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter p(&camadaPix);
        p.setOpacity(0.6);
        p.drawPixmap(0, 0, escalada);
    }
    camada->setPixmap(camadaPix);
    camada->show();
    frame->setAutoFillBackground(false);
    camada->lower();
}

QPixmap CfrmWelcomeWorkstation::gerarPreviewCartao(const QString& caminho) {
    QPixmap imagem;
    if (!imagem.load(caminho)) {
        imagem = QPixmap(kPreview);
        imagem.fill(QColor(QStringLiteral("#122233")));
    }
    const QPixmap escalada = imagem.scaled(kPreview, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap resultado(kPreview);
    resultado.fill(QColor(QStringLiteral("#020b12")));
    QPainter p(&resultado);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize alvo = imagem.size().scaled(kPreview, Qt::KeepAspectRatio);
    const QRect r((kPreview.width() - alvo.width()) / 2, (kPreview.height() - alvo.height()) / 2, alvo.width(),
                  alvo.height());
    p.drawPixmap(r, escalada);
    return resultado;
}

// --- recents -----------------------------------------------------------------------------

void CfrmWelcomeWorkstation::popularRecentes(CfrmWelcomeWorkstation* pagina, CBuildPST* b) {
    if (!pagina) return;
    pagina->build = b;
    QListWidget* lista = pagina->ui->lstRecentes;
    lista->clear();
    pagina->ui->lblDatasetPath->clear();
    if (!b) return;
    for (const QString& caminho : *b->recentes()) {
        QString previa;
        auto* item = new QListWidgetItem(CfrmInicio::lerRecente(caminho, &previa));
        item->setToolTip(caminho);
        item->setStatusTip(caminho);
        item->setIcon(QIcon(gerarPreviewCartao(previa)));
        item->setForeground(Qt::white);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lista->addItem(item);
    }
}

void CfrmWelcomeWorkstation::selecionarRecente(QListWidgetItem* item) {
    for (int i = 0; i < ui->lstRecentes->count(); ++i) {
        QListWidgetItem* it = ui->lstRecentes->item(i);
        it->setData(kPapelSelecionado, it == item);
    }
    ui->lblDatasetPath->setText(item ? item->toolTip() : QString());
}

void CfrmWelcomeWorkstation::selecionaRecente(QListWidgetItem* item) {
    if (!item) return;
    if (ui->chkAvancado->isChecked())
        configuracaoGlobal()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
    const QString caminho = item->toolTip();
    QString alvo;
    if (QFileInfo::exists(caminho))
        alvo = caminho;
    else
        for (const char* v : {"_imagens/volume.dquz", "_imagens/volumecomp.dquz", "_imagens/volume.raw"})
            if (QFileInfo::exists(caminho + QLatin1String(v))) {
                alvo = caminho + QStringLiteral("_imagens");
                break;
            }
    if (!alvo.isEmpty()) {
        close();
        if (janela) janela->abrirG(alvo);
        return;
    }
    if (janela)
        janela->showMessage(textoIdioma(QStringLiteral("Arquivo ou pasta inexistente!"),
                                        QStringLiteral("File or folder does not exists!")),
                            QStringLiteral("msg.arqOuPastaExiste"), QString());
}

void CfrmWelcomeWorkstation::lstRecentesDoubleClick(QListWidgetItem* item) {
    selecionaRecente(item);
}

void CfrmWelcomeWorkstation::removerItem() {
    const int linha = ui->lstRecentes->currentRow();
    if (linha < 0) return;
    delete ui->lstRecentes->takeItem(linha);
    if (build) removerRecente(*build->recentes(), linha);
    ui->lblDatasetPath->clear();
}

void CfrmWelcomeWorkstation::trocouTab(int) {
    atualizarFundo();
}

void CfrmWelcomeWorkstation::minimizar() {
    showMinimized();
}

// --- open actions ---------------------------------------------------------------------------

void CfrmWelcomeWorkstation::fechar() {
    close();
}

void CfrmWelcomeWorkstation::abrirArquivo() {
    close();
    if (janela) janela->abrirPasta(QStringLiteral("actionAbrir_DICOM_single_file"));
}

void CfrmWelcomeWorkstation::abrirDicom() {
    if (ui->chkAvancado->isChecked())
        configuracaoGlobal()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
    if (janela) janela->abrirPastaBln(QStringLiteral("actionAbrir_DICOM"), this);
}

void CfrmWelcomeWorkstation::abrirItemLista(QListWidgetItem* item) {
    if (!item) return;
    QString caminho = item->toolTip();
    if (caminho.isEmpty()) caminho = item->data(Qt::UserRole).toString();
    if (caminho.isEmpty()) return;
    // A course's exercise volume is copied in once; the student's copy stays.
    if (sender() && sender()->objectName() == QLatin1String("listaCursos")) {
        const QString exercicio = caminho + QStringLiteral(" - Exercicio/Volume.dquz");
        const QString alvo = caminho + QStringLiteral("/Volume.dquz");
        if (QFileInfo(exercicio).isFile() && !QFileInfo::exists(alvo)) QFile::copy(exercicio, alvo);
    }
    close();
    if (janela) janela->abrirG(QString::fromLatin1(caminho.toLatin1()));
}

void CfrmWelcomeWorkstation::abrirEspecial() {
    close();
    if (!listaAtual || listaAtual->selectedItems().isEmpty()) return;
    if (janela) janela->abrirG(QString::fromLatin1(listaAtual->selectedItems().first()->toolTip().toLatin1()), 3);
}

void CfrmWelcomeWorkstation::abrirForm() {
    QListWidgetItem* item = listaAtual ? listaAtual->currentItem() : nullptr;
    if (!item) return;
    auto* info = new CfrmDicomInfo(this);
    info->carregarArquivo(item->toolTip());
    info->show();
}

void CfrmWelcomeWorkstation::abrirPastaImagens() {
    QListWidgetItem* item = listaAtual ? listaAtual->currentItem() : nullptr;
    if (item) CfrmInicio::abrirPastaImagensDe(item->toolTip());
}

void CfrmWelcomeWorkstation::contextMenuRecentes(QPoint) {
    auto* lista = qobject_cast<QListWidget*>(sender());
    if (!lista || !lista->currentItem()) return;
    listaAtual = lista;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuCartao"));
    menu->addAction(QStringLiteral("Dicom Info"), this, &CfrmWelcomeWorkstation::abrirForm);
    menu->addAction(
        cfg->traduzir(QStringLiteral("Abrir Pasta de imagens"), QStringLiteral("ltr.abrirPastaImagens"), QString()),
        this, &CfrmWelcomeWorkstation::abrirPastaImagens);
    if (listaAtual == ui->lstRecentes)
        menu->addAction(cfg->traduzir(QStringLiteral("Remover"), QStringLiteral("ltr.remover"), QString()), this,
                        &CfrmWelcomeWorkstation::removerItem);
    menu->addAction(
        cfg->traduzir(textoIdioma(QStringLiteral("Abrir como Dicom FX"), QStringLiteral("Open as Dicom FX")),
                      QStringLiteral("ltr.abrirDicomFX"), QString()),
        this, &CfrmWelcomeWorkstation::abrirEspecial);
    if (QAction* a = escolherMenuUsuario(menu, QCursor::pos())) a->trigger();
    delete menu;
}

// --- tab openers ------------------------------------------------------------------------------

void CfrmWelcomeWorkstation::avisarIndisponivel() {
    gravarLog(QStringLiteral("[OzraDxViewer] frmWelcomeWorkstation: pagina de estacao nao disponivel nesta versao"));
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("Esta função não está disponível nesta versão."),
                             QStringLiteral("This function is not available in this version.")));
}

void CfrmWelcomeWorkstation::abrirAbaPacientes() {
    avisarIndisponivel();
}
void CfrmWelcomeWorkstation::abrirAbaCloud() {
    avisarIndisponivel();
}
void CfrmWelcomeWorkstation::abrirAbaPacs() {
    avisarIndisponivel();
}
void CfrmWelcomeWorkstation::abrirAbaExemplos() {
    abrirAbaInicio(QStringLiteral("tabExemplos"));
}
void CfrmWelcomeWorkstation::abrirAbaCursos() {
    abrirAbaInicio(QStringLiteral("tabCursos"));
}

void CfrmWelcomeWorkstation::abrirAbaInicio(const QString& nomeAba) {
    CfrmInicio* inicio = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmInicio") && !w->property("hiddenWelcomeBackend").toBool())
            if ((inicio = qobject_cast<CfrmInicio*>(w))) break;
    if (!inicio) {
        inicio = new CfrmInicio(parentWidget());
        inicio->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        inicio->janela = janela;
    }
    inicio->show();
    QCoreApplication::processEvents();
    if (build) inicio->setRecentes(build);
    auto* abas = inicio->findChild<QTabWidget*>(QStringLiteral("tabInicio"));
    auto* pagina = inicio->findChild<QWidget*>(nomeAba);
    if (abas && pagina && abas->indexOf(pagina) >= 0) abas->setCurrentWidget(pagina);
    close();
}

// --- events ------------------------------------------------------------------------------------

bool CfrmWelcomeWorkstation::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && efeitosHover.contains(w)) {
        if (e->type() == QEvent::Enter) animarHover(w, true);
        if (e->type() == QEvent::Leave) animarHover(w, false);
    }
    if (w && o->property("hiddenWelcomeBackend").toBool() && e->type() == QEvent::Show) {
        w->setGeometry(-20000, -20000, 1, 1);
        w->hide();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void CfrmWelcomeWorkstation::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton &&
        ui->headerFrame->geometry().contains(ui->centralWidget->mapFrom(this, e->pos()))) {
        arrastando = true;
        posicaoArrasto = e->globalPos() - frameGeometry().topLeft();
        e->accept();
        return;
    }
    QMainWindow::mousePressEvent(e);
}

void CfrmWelcomeWorkstation::mouseMoveEvent(QMouseEvent* e) {
    if (arrastando && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPos() - posicaoArrasto);
        e->accept();
        return;
    }
    QMainWindow::mouseMoveEvent(e);
}

void CfrmWelcomeWorkstation::mouseReleaseEvent(QMouseEvent* e) {
    arrastando = false;
    QMainWindow::mouseReleaseEvent(e);
}

void CfrmWelcomeWorkstation::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    atualizarFundo();
}

void CfrmWelcomeWorkstation::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    atualizarFundo();
    QTimer::singleShot(0, this, [this] {
        atualizarFundo();
        if (QWidget* p = ui->lstRecentes->parentWidget()) p->updateGeometry();
        update();
    });
}

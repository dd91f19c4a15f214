/*
 * Builds the welcome window's widget tree in code, styles it with one sheet and fills in its
 * texts. setupUi creates the widgets from the outside in and ends by calling retranslateUi, which
 * writes into widgets that must already exist. The helpers give widgets the object names by which
 * the sheet's "#" selectors find them. A tab's number links three places: the order of the addTab
 * calls, the title array in retranslateUi and the switch in corpo; a change to one must be made in
 * the other two.
 */
#include "workstation/ui/Ui_frmWelcomeWorkstation.h"
#include "app/Traducao.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One sheet for the whole window; the page adds the sheets of its working
// pages and the cards carry their own.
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
    "QTabBar::base { background: transparent; border: none; }"
    "QTabBar::tab { color: #9db2c7; min-width: 68px; max-height: 28px; padding: 6px 10px; margin-right: 2px; "
    "border-top-left-radius: 8px; border-top-right-radius: 8px; border: none; background: rgba(255, 255, 255, 8); }"
    "QTabBar::tab:selected { color: white; background: rgba(23, 114, 160, 55); }"
    "QTabBar::tab:hover:!selected { color: #e7f8ff; background: rgba(255, 255, 255, 14); }"
    "QFrame#bodyFrame, QFrame#shellBodyPacientes, QFrame#shellBodyExemplos, QFrame#shellBodyCursos, "
    "QFrame#shellBodyCloud, QFrame#shellBodyPacs { border-top: 1px solid #153249; border-bottom: 1px solid #153249; }"
    "QListWidget#lstRecentes, QListWidget#lstRecentes::item { background: transparent; border: none; outline: 0; "
    "color: white; }"
    "QScrollBar:vertical { background: rgb(22, 28, 34); width: 14px; margin: 8px 0px 8px 2px; border-radius: 8px; }"
    "QScrollBar::handle:vertical { background: rgb(52, 108, 138); min-height: 72px; border-radius: 8px; }"
    "QScrollBar::handle:vertical:hover { background: rgb(68, 132, 166); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
    "QFrame#recentCard { background: rgba(255, 255, 255, 10); border: 1px solid #1d3f56; border-radius: 12px; }"
    "QFrame#recentCard[selectedCard=\"true\"] { background: rgba(11, 114, 170, 50); border: 2px solid #1fb5e5; }"
    "QLabel#recentPreview { border: none; border-radius: 0px; background: #020b12; }"
    "QLabel#recentName { color: white; font: 700 8pt \"Segoe UI\"; background: transparent; padding-left: 6px; "
    "padding-right: 6px; }"
    "QLabel#recentDate { color: #28bae6; font: 8pt \"Consolas\"; background: transparent; }"
    "QLabel#recentDoctor { color: #8ea6bc; font: 7pt \"Segoe UI\"; background: transparent; padding-left: 6px; "
    "padding-right: 6px; }"
    "QFrame#sidePanel { border-left: 1px solid #153249; background: transparent; }"
    "QLabel#lblImportTitle { color: white; font: 700 14pt \"Segoe UI\"; border-bottom: 1px solid #1d425a; "
    "padding-bottom: 10px; background: transparent; }"
    "QPushButton#btnAbrirArquivo, QPushButton#btnAbrirDicom { text-align: left; color: white; "
    "padding: 16px 20px 16px 24px; border: 1px solid #1d3f56; border-radius: 12px; background: #2d2927; "
    "background-image: none; font: 700 14pt \"Segoe UI\"; }"
    "QPushButton#btnAbrirArquivo:hover, QPushButton#btnAbrirArquivo:pressed, QPushButton#btnAbrirArquivo:checked, "
    "QPushButton#btnAbrirDicom:hover, QPushButton#btnAbrirDicom:pressed, QPushButton#btnAbrirDicom:checked { "
    "background: #2d2927; background-image: none; }"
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

// Creates a widget and names it in one step, so no "#" rule of the sheet misses it for want of a
// name. A given parent owns the widget; with a null parent it has no owner until something adopts
// it, as addTab does for the tab pages.
template <class T>
T* criar(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// A named frame without a shape of its own, which leaves its borders to the sheet.
QFrame* quadro(QWidget* pai, const char* nome) {
    auto* f = criar<QFrame>(pai, nome);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// The shared look of the two import buttons. The 82-pixel minimum height leaves room for the
// 44-pixel icon; the text is set later by retranslateUi.
QPushButton* botaoImportar(QWidget* pai, const char* nome) {
    auto* b = criar<QPushButton>(pai, nome);
    b->setMinimumHeight(82);
    b->setIcon(QIcon(QStringLiteral(":/img/img/abrir.png")));
    b->setIconSize(QSize(44, 44));
    return b;
}

}  // namespace

// Runs once per form object: a second call would overwrite the member pointers with new widgets.
// The order matters at the end, where the texts need the finished tabs.
void Ui_frmWelcomeWorkstation::setupUi(QMainWindow* janela) {
    // A name given by the caller is kept, but the sheet's QMainWindow rule selects
    // "frmWelcomeWorkstation", so a window with another name does not get the transparent
    // background.
    if (janela->objectName().isEmpty()) janela->setObjectName(QStringLiteral("frmWelcomeWorkstation"));
    janela->resize(1188, 676);
    janela->setMinimumSize(1090, 640);

    centralWidget = criar<QWidget>(janela, "centralWidget");
    auto* vc = new QVBoxLayout(centralWidget);
    // No margins or spacing, so the header and tabs reach the rounded edges of the central widget.
    vc->setContentsMargins(0, 0, 0, 0);
    vc->setSpacing(0);

    headerFrame = quadro(centralWidget, "headerFrame");
    auto* hh = new QHBoxLayout(headerFrame);
    hh->setContentsMargins(18, 10, 18, 10);
    lblLogo = criar<QLabel>(headerFrame, "lblLogo");
    hh->addWidget(lblLogo);
    // Takes up the free width, holding the logo at the left and pushing the version to the right.
    hh->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lblVersao = criar<QLabel>(headerFrame, "lblVersao");
    lblVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hh->addWidget(lblVersao);
    hh->addItem(new QSpacerItem(12, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    hh->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    vc->addWidget(headerFrame);

    tabWidget = criar<QTabWidget>(centralWidget, "tabWidget");
    tabWidget->setDocumentMode(true);
    // Stretch 1 gives the tabs the height that the header leaves, also when the window grows.
    vc->addWidget(tabWidget, 1);

    // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
    tabRecentes = criar<QWidget>(nullptr, "tabRecentes");
    auto* vr = new QVBoxLayout(tabRecentes);
    vr->setContentsMargins(0, 0, 0, 0);
    vr->setSpacing(0);
    bodyFrame = quadro(tabRecentes, "bodyFrame");
    auto* hb = new QHBoxLayout(bodyFrame);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->setSpacing(0);
    contentFrame = quadro(bodyFrame, "contentFrame");
    auto* vl = new QVBoxLayout(contentFrame);
    vl->setContentsMargins(18, 18, 18, 18);
    lstRecentes = criar<QListWidget>(contentFrame, "lstRecentes");
    lstRecentes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolls smoothly by pixels instead of jumping a whole item at a time.
    lstRecentes->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Icon mode places the items from left to right and wraps them into rows, so the list grows
    // downwards and can do without a horizontal bar.
    lstRecentes->setViewMode(QListView::IconMode);
    // Qt may take one item's size for all of them when this is true; false lets items differ in
    // size.
    lstRecentes->setUniformItemSizes(false);
    vl->addWidget(lstRecentes);
    hb->addWidget(contentFrame, 1);
    sidePanel = quadro(bodyFrame, "sidePanel");
    // The fixed width makes the list absorb every change of the window's width. At the starting
    // 1188 pixels the list's frame gets about 1188 - 344 = 844, and at the minimum of 1090 about
    // 746.
    sidePanel->setFixedWidth(344);
    auto* vs = new QVBoxLayout(sidePanel);
    vs->setContentsMargins(24, 24, 24, 24);
    lblImportTitle = criar<QLabel>(sidePanel, "lblImportTitle");
    btnAbrirArquivo = botaoImportar(sidePanel, "btnAbrirArquivo");
    lblArquivoTexto = criar<QLabel>(sidePanel, "lblArquivoTexto");
    // Without wrapping, a long text would be cut off: the panel leaves about 344 - 2 * 24 = 296
    // pixels for a line.
    lblArquivoTexto->setWordWrap(true);
    btnAbrirDicom = botaoImportar(sidePanel, "btnAbrirDicom");
    lblDicomTexto = criar<QLabel>(sidePanel, "lblDicomTexto");
    lblDicomTexto->setWordWrap(true);
    chkAvancado = criar<QCheckBox>(sidePanel, "chkAvancado");
    // The order here is the order on screen, from top to bottom. The casts are needed because a
    // braced list in a range for must have a single element type.
    for (QWidget* w : {static_cast<QWidget*>(lblImportTitle), static_cast<QWidget*>(btnAbrirArquivo),
                       static_cast<QWidget*>(lblArquivoTexto), static_cast<QWidget*>(btnAbrirDicom),
                       static_cast<QWidget*>(lblDicomTexto), static_cast<QWidget*>(chkAvancado)})
        vs->addWidget(w);
    // Collects the height left over below the controls, which keeps them together at the top of
    // the panel.
    vs->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    hb->addWidget(sidePanel);
    vr->addWidget(bodyFrame, 1);
    footerFrame = quadro(tabRecentes, "footerFrame");
    auto* hf = new QHBoxLayout(footerFrame);
    hf->setContentsMargins(22, 12, 22, 12);
    lblDatasetTitulo = criar<QLabel>(footerFrame, "lblDatasetTitulo");
    lblDatasetPath = criar<QLabel>(footerFrame, "lblDatasetPath");
    btnFechar = criar<QPushButton>(footerFrame, "btnFechar");
    hf->addWidget(lblDatasetTitulo);
    hf->addWidget(lblDatasetPath);
    // Separates the dataset texts at the left from the close button at the right.
    hf->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hf->addWidget(btnFechar);
    vr->addWidget(footerFrame);
    // Becomes tab 0. The title stays empty until retranslateUi sets it by index.
    tabWidget->addTab(tabRecentes, QString());

    // Each row holds the addresses of two member pointers, so the loop below can fill the members
    // themselves. The rows become tabs 1 to 5 in this order: the third one, tabCursosNova, is tab
    // 3, gets the title "Cursos" and has its body returned by corpo(3).
    const struct {
        QWidget** aba;
        const char* nomeAba;
        QFrame** corpo;
        const char* nomeCorpo;
    } abas[] = {{&tabPacientes, "tabPacientes", &shellBodyPacientes, "shellBodyPacientes"},
                {&tabExemplosNova, "tabExemplosNova", &shellBodyExemplos, "shellBodyExemplos"},
                {&tabCursosNova, "tabCursosNova", &shellBodyCursos, "shellBodyCursos"},
                {&tabCloudNova, "tabCloudNova", &shellBodyCloud, "shellBodyCloud"},
                {&tabPacsNova, "tabPacsNova", &shellBodyPacs, "shellBodyPacs"}};
    for (const auto& a : abas) {
        *a.aba = criar<QWidget>(nullptr, a.nomeAba);
        auto* v = new QVBoxLayout(*a.aba);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        *a.corpo = quadro(*a.aba, a.nomeCorpo);
        // The body already owns this empty layout, and Qt accepts only one layout per widget.
        // Content must therefore be added through the body's layout(), as a second layout would be
        // refused. Its margins are not set, so they remain those of the style.
        auto* h = new QHBoxLayout(*a.corpo);
        h->setSpacing(0);
        v->addWidget(*a.corpo);
        tabWidget->addTab(*a.aba, QString());
    }
    janela->setCentralWidget(centralWidget);
    // Set on the window, the sheet also reaches widgets added below it later. Renaming an object
    // without changing its selector here silently removes its style.
    janela->setStyleSheet(QLatin1String(kFolhaJanela));
    // Must follow the last addTab: setTabText ignores an index that has no tab, and the title
    // would stay empty.
    retranslateUi(janela);
    tabWidget->setCurrentIndex(0);
}

// Creates nothing, so it can run again after a change of language, but only after setupUi, since
// the pointers are null before. It also puts the version and dataset path labels back to "Vers.:"
// and "-", so values shown there must be written again after each call.
void Ui_frmWelcomeWorkstation::retranslateUi(QMainWindow* janela) {
    // Without a matching translation, Qt returns the source text itself, so a text with "||" then
    // still holds both languages.
    const auto tr = [](const char* texto) { return QCoreApplication::translate("frmWelcomeWorkstation", texto); };
    janela->setWindowTitle(tr("Welcome"));
    const char* const abas[] = {"Recentes", "Pacientes", "Exemplos", "Cursos", "Ozra Cloud", "PACS"};
    // The bound 6 is the length of the array above and must change with it.
    for (int i = 0; i < 6; ++i) tabWidget->setTabText(i, tr(abas[i]));
    // Setting a text clears whatever a QLabel showed, even an empty text, so a logo picture has to
    // be set after this call.
    lblLogo->setText(QString());
    lblVersao->setText(tr("Vers.:"));
    // Both languages go to textoIdioma as separate arguments, so this text carries no "||" to
    // split.
    lblImportTitle->setText(textoIdioma(QStringLiteral("Importar Dataset :"), QStringLiteral("Import dataset:")));
    btnAbrirArquivo->setText(tr("Abrir Arquivo||Open File"));
    lblArquivoTexto->setText(tr("Clique aqui para abrir um arquivo STL, DICOM ou uma imagem."));
    btnAbrirDicom->setText(tr("Abrir Pasta DICOM||Open DICOM Folder"));
    lblDicomTexto->setText(
        tr("Clique aqui para importar uma pasta com múltiplos arquivos DICOM.||Click here to import "
           "a folder with multiple DICOM files."));
    chkAvancado->setText(tr("Mostrar opções ao abrir...||Show options when opening..."));
    lblDatasetTitulo->setText(tr("Dataset :"));
    lblDatasetPath->setText(tr("-"));
    btnFechar->setText(tr("Fechar||Close"));
}

// Gives access to a body by tab number without handing over ownership. Body 0 already holds the
// recent cases list and the side panel, while 1 to 5 come with an empty layout. Before setupUi the
// result is null for these numbers too.
QFrame* Ui_frmWelcomeWorkstation::corpo(int indice) const {
    switch (indice) {
        case 0: return bodyFrame;
        case 1: return shellBodyPacientes;
        case 2: return shellBodyExemplos;
        case 3: return shellBodyCursos;
        case 4: return shellBodyCloud;
        case 5: return shellBodyPacs;
        default: return nullptr;
    }
}

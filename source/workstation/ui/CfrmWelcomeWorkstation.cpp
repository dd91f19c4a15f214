/*
 * Runs the frameless start window, from which a dataset is picked and handed to the main window
 * through `janela`. popularRecentes and popularListaCasos turn paths into list items by reading
 * each case's paciente.cef and choosing a preview picture, and the full path travels in the item's
 * tooltip, where the open and menu actions find it again. A click marks a recent card, a double
 * click opens it, and the context menu stores the list it was opened on in `listaAtual` before its
 * actions run. Tab changes pass through trocouTab, which loads the patient, example and course
 * pages on their first visit. Closing hides the window without destroying it, so several actions
 * close it first and go on using its members.
 */
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/BrilhoHover.h"
#include "workstation/ui/CfrmWorkstationBase.h"

#include "analysis/CfrmDicomInfo.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/NomePessoa.h"
#include "app/RecusaImagem.h"
#include "app/TextoWindows1252.h"
#include "app/Traducao.h"
#include "app/Versao.h"
#include "cloud/ui/Workstation.h"
#include "portas/IJanelaInicio.h"
#include "stores/ArquivoCaso.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "stores/RegistroCaso.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/Ui_frmWelcomeWorkstation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// Size of every picture montarPreview returns. The width is also what a card has left inside its
// margins: 252 minus 8 on each side is 236.
const QSize kPreview(236, 184);
/// Cards: the list item's size and the width names and doctors are elided to.
const QSize kItemCartao(252, 276);
// The 236 pixel label less the 6 pixels of padding that its sheet puts on each side. Change it
// together with the padding in kNomeCartao and kDoutorCartao, or elided text gets clipped.
constexpr int kLarguraTexto = 224;

const char* const kTransparente = "background: transparent;";
// Named: a bare "QFrame" rule here would win over the window's card rules
// for every card inside (the nearer sheet wins), and no card would show its mark.
const char* const kMolduraRecentes =
    "QFrame#molduraRecentes { background: rgba(9,16,24,205); border: 1px solid #1d3f56; border-radius: 16px; }";
const char* const kListaRecentes =
    "QListWidget { background: transparent; border: none; border-radius: 0px; padding: 0px; outline: 0; color: "
    "white;}QListWidget::item { background: transparent; border: none;}";
const char* const kBotaoPadrao =
    "QPushButton { text-align: left; color: white; padding: 9px 14px 9px 14px; border: 1px solid #1d3f56; "
    "border-radius: 10px; background: #1b222b; background-color: #1b222b; background-image: none; font: 700 10pt "
    "\"Segoe UI\";}QPushButton:hover, QPushButton:pressed, QPushButton:checked { background: #232b35; "
    "background-color: #232b35; background-image: none;}";
// The example cards' own look; the recent cards take the window's rules.
const char* const kCartaoExemplo =
    "QFrame#recentCard { background: rgba(9,16,24,205); border: 1px solid #1d3f56; border-radius: 12px; }"
    "QFrame#recentCard[selectedCard=\"true\"] { background: rgba(11, 114, 170, 50); border: 2px solid #1fb5e5; }";
const char* const kPreviewCartao = "border: none; background: transparent;";
const char* const kNomeCartao =
    "background: transparent; border: none; color: white; font: 700 8pt \"Segoe UI\"; padding-left: 6px; "
    "padding-right: 6px;";
const char* const kDataCartao = "background: transparent; border: none; color: #28bae6; font: 8pt \"Consolas\";";
const char* const kDoutorCartao =
    "background: transparent; border: none; color: #8ea6bc; font: 7pt \"Segoe UI\"; padding-left: 6px; "
    "padding-right: 6px;";

/// The product's name in the bundle's picture names.
QString nomeProduto() {
    // Lower case because Qt resource paths are case sensitive: a display name "Demo" has to find
    // "iconedemo.png".
    return QGuiApplication::applicationDisplayName().toLower();
}

QString nomeDoCaso(const RegistroCaso& c) {
    return RegistroCaso::texto(c.paciente);
}

QString doutorDoCaso(const RegistroCaso& c) {
    return textoWindows1252(c.indicacao, sizeof c.indicacao);
}

/// The case record of a folder: read from `arquivo`, cleared when it cannot be.
RegistroCaso lerRegistro(const QString& arquivo) {
    RegistroCaso caso;
    // limpar() is evaluated as an argument, so the record is already blank when loading starts.
    // The result of the load is not passed on: callers notice an unreadable case by its empty name
    // and show the path in its place.
    carregarCaso(arquivo, caso.limpar());
    return caso;
}

/// The case folders below `pasta` (not `pasta` itself), at any depth:
/// hidden and system entries left out, no link followed (a link loop or a
/// link out of the tree cannot make the walk endless), and a folder that
/// cannot be read or entered skipped with what lies below it.
void coletarCasos(const QString& pasta, QStringList* casos, int profundidade = 0) {
    // Deeper than any case tree; a guard should a file system loop without links.
    if (profundidade > 64) return;
    // Leaving out QDir::Hidden and QDir::System is what skips hidden and system folders. The name
    // order here does not reach the user, since popularListaCasos sorts the whole result again.
    const QFileInfoList filhos =
        QDir(pasta).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& f : filhos) {
        if (f.isSymLink() || !f.isReadable() || !f.isExecutable()) continue;
        const QString caminho = f.filePath();
        // A folder counts as a case when it holds a regular file paciente.cef. The walk still goes
        // into it, so with A/paciente.cef and A/B/paciente.cef both A and A/B are listed.
        if (QFileInfo(caminho + QStringLiteral("/paciente.cef")).isFile()) casos->append(caminho);
        coletarCasos(caminho, casos, profundidade + 1);
    }
}

}  // namespace

// Empties a layout but keeps the layout object itself, so it can be filled again. Widgets are
// deleted at once, not through deleteLater, so this must not run from a signal of a widget inside
// the layout.
void limparLayout(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) delete w;
        // A nested layout is its own layout item: the recursion empties it and the delete below
        // then frees it. Without the recursion its widgets would stay on screen, owned by their
        // parent.
        if (QLayout* filho = item->layout()) limparLayout(filho);
        delete item;
    }
}

// Runs the general screen translation first and then sets the texts below, so these win where both
// touch the same widget. The tab numbers 0 to 5 are the ones trocouTab switches on; reordering
// tabs means changing both.
void CfrmWelcomeWorkstation::aplicarIdioma() {
    configuracaoGlobal()->traduzirTela(this);
    QTabWidget* t = ui->tabWidget;
    t->setTabText(0, textoIdioma(QStringLiteral("Recentes"), QStringLiteral("Recents")));
    t->setTabText(1, textoIdioma(QStringLiteral("Pacientes"), QStringLiteral("Patients")));
    t->setTabText(2, textoIdioma(QStringLiteral("Exemplos"), QStringLiteral("Examples")));
    t->setTabText(3, textoIdioma(QStringLiteral("Cursos"), QStringLiteral("Courses")));
    t->setTabText(4, QStringLiteral("Ozra Cloud"));
    t->setTabText(5, QStringLiteral("PACS"));
    ui->lblVersao->setText(QStringLiteral("Vers.: ") + versaoPrograma());
    ui->lblImportTitle->setText(textoIdioma(QStringLiteral("Importar Dataset :"), QStringLiteral("Import Data :")));
    ui->btnAbrirArquivo->setText(textoIdioma(QStringLiteral("Abrir Arquivo"), QStringLiteral("Open File")));
    ui->lblArquivoTexto->setText(
        textoIdioma(QStringLiteral("Clique aqui para abrir um arquivo STL, DICOM ou uma imagem."),
                    QStringLiteral("Click here to open an STL, DICOM or image file.")));
    ui->btnAbrirDicom->setText(textoIdioma(QStringLiteral("Abrir Pasta DICOM"), QStringLiteral("Open DICOM Folder")));
    ui->lblDicomTexto->setText(
        textoIdioma(QStringLiteral("Clique aqui para importar uma pasta com múltiplos arquivos DICOM."),
                    QStringLiteral("Click here to import a folder with multiple DICOM files.")));
    ui->chkAvancado->setText(
        textoIdioma(QStringLiteral("Mostrar opções ao abrir..."), QStringLiteral("Show options before loading...")));
    ui->btnFechar->setText(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    ui->lblDatasetTitulo->setText(QStringLiteral("Dataset :"));
    atualizarFundoAba();
}

CfrmWelcomeWorkstation::CfrmWelcomeWorkstation(QWidget* parent) : QMainWindow(parent), m_brilho(new BrilhoHover(this)) {
    ui = new Ui_frmWelcomeWorkstation;
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmWelcomeWorkstation"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // close() must leave the object alive: abrirArquivo, selecionaRecente and others still read
    // `janela` after closing, and the window can be shown again later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    carregarLogo();
    montarAbas();
    aplicarIdioma();
    // Centres the window in the area the task bar leaves free. A 1200 by 800 window on a free area
    // of 1920 by 1040 gives (959,519) minus (599,399), so its corner goes to (360,120). With no
    // screen at all it stays where it is.
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    connect(ui->btnFechar, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::fechar);
    connect(ui->btnAbrirArquivo, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::abrirArquivo);
    connect(ui->btnAbrirDicom, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::abrirDicom);
    // A single click just marks the card and shows its path; opening is left to the double click
    // connected next.
    connect(ui->lstRecentes, &QListWidget::itemClicked, this, &CfrmWelcomeWorkstation::selecionarRecente);
    connect(ui->lstRecentes, &QListWidget::itemDoubleClicked, this, &CfrmWelcomeWorkstation::lstRecentesDoubleClick);
    // Without this policy the list would not emit customContextMenuRequested, and the connection
    // below would stay silent.
    ui->lstRecentes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->lstRecentes, &QWidget::customContextMenuRequested, this, &CfrmWelcomeWorkstation::contextMenuRecentes);
    // Connected after montarAbas and aplicarIdioma, so tab changes made while the form is being
    // built do not start loading pages through this connection.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CfrmWelcomeWorkstation::trocouTab);

    // The recents list inside its own rounded frame.
    QWidget* paiLista = ui->lstRecentes->parentWidget();
    // Moves the list out of its layout and into a new frame, which is appended at the end of that
    // layout. If the parent's layout is not a vertical box the cast gives null, and the list stays
    // where it was, without a frame.
    if (auto* v = paiLista ? qobject_cast<QVBoxLayout*>(paiLista->layout()) : nullptr) {
        v->removeWidget(ui->lstRecentes);
        auto* moldura = new QFrame(paiLista);
        // The selector in kMolduraRecentes matches this object name; renaming one without the
        // other loses the border and the background.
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
    l->setWordWrap(true);
    // Four pixels larger than kItemCartao in each direction (252 by 276), which leaves a gap
    // between neighbouring cards.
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
        // At rest the glow has blur 0 and a fully transparent colour, so nothing shows until the
        // pointer enters the button.
        aplicarEfeitoHover(b, 0, 22, QColor(0, 0, 0, 0), QColor(31, 181, 229, 110));
    }
    ui->btnFechar->setAttribute(Qt::WA_StyledBackground, true);
    // An empty sheet drops any rules set on the button itself, leaving it to the ones it inherits
    // from the window.
    ui->btnFechar->setStyleSheet(QString());
    aplicarEfeitoHover(ui->btnFechar, 0, 18, QColor(0, 0, 0, 0), QColor(31, 181, 229, 90));
    ui->lblDatasetTitulo->show();
    ui->lblDatasetPath->show();
    atualizarFundoAba();
    // Queued so the repaint happens once control is back in the event loop. With `this` as
    // context, the call is dropped if the window is destroyed before then.
    QTimer::singleShot(0, this, [this] { update(); });
    ui->chkAvancado->setToolTip(textoIdioma(QStringLiteral("Use esta opção se o DICOM não abre de modo normal."),
                                            QStringLiteral("Use this option if your DICOM is not opening normally.")));
}

CfrmWelcomeWorkstation::~CfrmWelcomeWorkstation() {
    delete ui;
}

// --- look ------------------------------------------------------------------------------

void CfrmWelcomeWorkstation::aplicarEfeitoHover(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio,
                                                const QColor& corFim) {
    m_brilho->registrar(w, blurInicio, blurFim, corInicio, corFim);
}

void CfrmWelcomeWorkstation::animarHover(QWidget* w, bool sob) {
    m_brilho->animar(w, sob);
}

void CfrmWelcomeWorkstation::carregarLogo() {
    const QString nome = nomeProduto();
    // Tries the "icone" picture first and the "logo" picture second. When neither exists the label
    // is left empty, so a product without artwork still starts.
    QPixmap logo(QStringLiteral(":/img/img/icone%0.png").arg(nome).toLower());
    if (logo.isNull()) logo.load(QStringLiteral(":/img/img/logo%0.png").arg(nome).toLower());
    ui->lblLogo->setStyleSheet(QLatin1String(kTransparente));
    ui->lblLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (logo.isNull()) {
        ui->lblLogo->clear();
        return;
    }
    // Scaled once to the label's size at construction; resizeEvent redraws the page background but
    // not the logo.
    ui->lblLogo->setPixmap(logo.scaled(ui->lblLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Paints the background of the current tab's page and no other; the rest get theirs when trocouTab
// makes them current. It is called on language, tab, resize and show events, so it has to be cheap
// when nothing changed, and it returns early while the form is not built yet.
void CfrmWelcomeWorkstation::atualizarFundoAba() {
    if (!ui || !ui->bodyFrame) return;
    const QString caminho = QStringLiteral(":/img/img/inicio%0.png").arg(nomeProduto()).toLower();
    // The path is remembered even when the picture turns out to be missing, so a failed load is
    // not tried again on every resize. A changed display name gives a new path and so a new load.
    if (caminho != caminhoFundo) {
        caminhoFundo = caminho;
        imagemFundo = QPixmap(caminho);
    }
    if (QFrame* corpo = ui->corpo(ui->tabWidget->currentIndex()))
        aplicarFundoPagina(corpo, imagemFundo, QColor(QStringLiteral("#2d2927")));
}

// Draws the page background on a label that lies behind the frame's other children. The label is
// found again by its object name, so repeated calls reuse one layer rather than piling up new
// ones.
void CfrmWelcomeWorkstation::aplicarFundoPagina(QFrame* frame, const QPixmap& fundo, const QColor& cor) {
    if (!frame) return;
    auto* camada = frame->findChild<QLabel*>(QStringLiteral("welcomeBackgroundLayer"));
    if (!camada) {
        camada = new QLabel(frame);
        camada->setObjectName(QStringLiteral("welcomeBackgroundLayer"));
        // The layer covers the whole frame, so mouse events have to pass through it.
        camada->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        camada->setScaledContents(true);
        camada->lower();
    }
    const QSize tamanho = frame->size();
    // Skips the costly scaling when neither the size nor the picture changed. A new label has no
    // properties yet, so its stored size reads as invalid and the first call draws. `cor` is not
    // part of the test, which works because atualizarFundoAba passes one fixed colour; a caller
    // that varies it must add it here.
    if (camada->property("backgroundSize").toSize() == tamanho &&
        camada->property("backgroundKey").toLongLong() == fundo.cacheKey())
        return;
    camada->setProperty("backgroundSize", tamanho);
    camada->setProperty("backgroundKey", fundo.cacheKey());
    camada->setGeometry(frame->rect());
    // An empty frame still gets a 1 by 1 pixmap, because filling or painting on a pixmap without
    // pixels does nothing useful. The label stretches it to its own size.
    QPixmap camadaPix(tamanho.isEmpty() ? QSize(1, 1) : tamanho);
    camadaPix.fill(cor);
    if (!fundo.isNull() && !tamanho.isEmpty()) {
        const QPixmap escalada = fundo.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter p(&camadaPix);
        // The picture is mixed 60 to 40 with `cor`: a white pixel over a red channel of 45 becomes
        // 0.6 * 255 + 0.4 * 45 = 171, which tones bright pictures down behind the text.
        p.setOpacity(0.6);
        p.drawPixmap(0, 0, escalada);
    }
    camada->setPixmap(camadaPix);
    camada->show();
    frame->setAutoFillBackground(false);
    camada->lower();
}

// Returns a pixmap of exactly kPreview whatever the input: a refused, missing or undecodable
// picture becomes a plain dark blue rectangle, so callers need no error handling.
QPixmap CfrmWelcomeWorkstation::montarPreview(const QString& caminho, const QString&) {
    // The header is judged before any decoder runs, and the picture is
    // decoded straight at the size it shows at: a case folder from outside
    // can hold a lying or a huge picture.
    QImage imagem;
    if (motivoRecusa(caminho, formatoImagemLida(caminho)).isEmpty()) {
        QImageReader leitor(caminho);
        const QSize original = leitor.size();
        // A 4000 by 1000 picture is decoded at 236 by 59. The lower bound of one pixel matters for
        // extreme shapes: 10000 by 10 would round to 236 by 0, an empty size, and is read at 236
        // by 1 instead. When the header gives no size, the picture is decoded at its full size.
        if (original.isValid() && !original.isEmpty())
            leitor.setScaledSize(original.scaled(kPreview, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        imagem = leitor.read();
    }
    if (imagem.isNull()) {
        imagem = QImage(kPreview, QImage::Format_RGB32);
        imagem.fill(QColor(QStringLiteral("#122233")));
    }
    // Needed for pictures whose size was not known before decoding; those already read at the
    // target size come out unchanged.
    const QImage escalada = imagem.scaled(kPreview, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap resultado(kPreview);
    resultado.fill(QColor(QStringLiteral("#020b12")));
    QPainter p(&resultado);
    // Centres the picture and leaves bars in the fill colour: one of 236 by 59 is drawn at x 0 and
    // y (184 - 59) / 2 = 62.
    p.drawImage((kPreview.width() - escalada.width()) / 2, (kPreview.height() - escalada.height()) / 2, escalada);
    return resultado;
}

QString CfrmWelcomeWorkstation::caminhoPreview(const QString& arquivo, const QString& pasta) {
    // The choice runs from specific to general: an image entry is its own preview, an STL file
    // takes a shared picture, and anything else is looked up in its folder. An empty `arquivo`, as
    // popularListaCasos passes, goes straight to the folder search.
    const QString minusculo = arquivo.toLower();
    if (minusculo.endsWith(QLatin1String(".jpg")) || minusculo.endsWith(QLatin1String(".png"))) return arquivo;
    if (minusculo.endsWith(QLatin1String(".stl"))) return caminhoDados(QStringLiteral("img/MF.jpg"));
    // The first hit wins, and the sibling folder comes before the case folder. For "/d/case1" that
    // means "/d/case1_imagens/fs.jpg", its inicio.png, then "/d/case1/fs.jpg" and its inicio.png.
    for (const char* sufixo : {"_imagens/fs.jpg", "_imagens/inicio.png", "/fs.jpg", "/inicio.png"}) {
        const QString c = pasta + QLatin1String(sufixo);
        if (QFileInfo::exists(c)) return c;
    }
    return caminhoDados(QStringLiteral("img/ffr.jpg"));
}

// --- cards ---------------------------------------------------------------------------------

QWidget* CfrmWelcomeWorkstation::montarCartao(QListWidgetItem* item, QListWidget* lista, const QString& nome,
                                              const QString& data, const QString& doutor, const QString& figura,
                                              const char* folha) {
    // A widget placed on an item does not size it, so the item must state the card's size itself.
    item->setSizeHint(kItemCartao);
    item->setData(Qt::UserRole + 1, data);
    item->setData(Qt::UserRole + 2, doutor);
    // A screen reader reads the card as its patient, date and doctor.
    const QString nomeCartao = QStringList{nomePessoaDicom(nome), data, doutor}
                                   .filter(QRegularExpression(QStringLiteral("\\S")))
                                   .join(QStringLiteral(", "));
    // Blank parts are filtered out before joining, so a card with no date is read as "name,
    // doctor" without an empty pause between two commas.
    item->setData(Qt::AccessibleTextRole, nomeCartao);
    // The item must be in the list before setItemWidget can attach the card to it. From here on
    // the list owns the item.
    lista->addItem(item);
    auto* cartao = new QFrame;
    cartao->setObjectName(QStringLiteral("recentCard"));
    cartao->setAccessibleName(nomeCartao);
    // Style sheet rules select on this property; selecionarRecente switches it later.
    cartao->setProperty("selectedCard", false);
    cartao->setAttribute(Qt::WA_StyledBackground, true);
    // A null `folha` leaves the card to the rules inherited from the window.
    if (folha) cartao->setStyleSheet(QLatin1String(folha));
    auto* v = new QVBoxLayout(cartao);
    v->setContentsMargins(8, 8, 8, 14);
    v->setSpacing(2);
    const auto rotulo = [cartao](const char* nomeObjeto, const char* estilo, const QSize& tamanho) {
        auto* l = new QLabel(cartao);
        l->setObjectName(QLatin1String(nomeObjeto));
        l->setStyleSheet(QLatin1String(estilo));
        l->setFixedSize(tamanho);
        l->setAlignment(Qt::AlignCenter);
        // Names and doctors come from case files of anywhere: never markup.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        return l;
    };
    QLabel* previa = rotulo("recentPreview", kPreviewCartao, kPreview);
    previa->setFrameShape(QFrame::NoFrame);
    previa->setScaledContents(false);
    previa->setPixmap(montarPreview(figura));
    QLabel* lNome = rotulo("recentName", kNomeCartao, QSize(236, 24));
    QLabel* lData = rotulo("recentDate", kDataCartao, QSize(236, 16));
    QLabel* lDoutor = rotulo("recentDoctor", kDoutorCartao, QSize(236, 16));
    // Elided in the fonts their sheets give them (the fallback font where
    // "Segoe UI" is missing), so the whole text fits the card.
    lNome->ensurePolished();
    lDoutor->ensurePolished();
    lNome->setText(lNome->fontMetrics().elidedText(nomePessoaDicom(nome), Qt::ElideRight, kLarguraTexto));
    lData->setText(data);
    lDoutor->setText(lDoutor->fontMetrics().elidedText(doutor, Qt::ElideRight, kLarguraTexto));
    v->addWidget(previa);
    v->addSpacing(18);
    v->addWidget(lNome);
    v->addSpacing(2);
    v->addWidget(lData);
    v->addSpacing(1);
    v->addWidget(lDoutor);
    aplicarEfeitoHover(cartao, 0, 20, QColor(0, 0, 0, 0), QColor(31, 181, 229, 95));
    // The card was created without a parent; this call hands it to the list, which deletes it
    // together with its item.
    lista->setItemWidget(item, cartao);
    return cartao;
}

void CfrmWelcomeWorkstation::popularRecentes(CBuildPST* b) {
    // Kept even when null: removerItem and abrirAbaInicio test it before they touch the recents
    // store.
    build = b;
    QListWidget* lista = ui->lstRecentes;
    lista->clear();
    if (!b || !b->recentes()) {
        ui->lblDatasetPath->setText(QStringLiteral("-"));
        return;
    }
    // Each entry gets exactly one card, in store order, even if its files are gone. removerItem
    // depends on this, since it uses the card's row as the index into the store; skipping or
    // sorting entries here would make it remove the wrong one.
    for (const QString& entrada : *b->recentes()) {
        const QFileInfo info(entrada);
        // A folder entry is its own case folder; for a file entry it is the folder the file lies
        // in. A record in the sibling "_imagens" folder is preferred to one inside the folder
        // itself.
        const QString pasta = info.isDir() ? entrada : info.absolutePath();
        const QString emImagens = pasta + QStringLiteral("_imagens/paciente.cef");
        RegistroCaso caso =
            lerRegistro(QFileInfo::exists(emImagens) ? emImagens : pasta + QStringLiteral("/paciente.cef"));
        // A single picture or STL file is named by its path, so it does not appear under the
        // patient of a record that happens to lie in the same folder.
        const QString minusculo = entrada.toLower();
        if (minusculo.endsWith(QLatin1String(".jpg")) || minusculo.endsWith(QLatin1String(".png")) ||
            minusculo.endsWith(QLatin1String(".stl")))
            caso.setNome(entrada);
        QString nome = nomeDoCaso(caso);
        if (nome.isEmpty()) nome = entrada;
        auto* item = new QListWidgetItem;
        item->setToolTip(entrada);
        item->setData(Qt::UserRole, entrada);
        montarCartao(item, lista, nome, caso.dataFormatada(), doutorDoCaso(caso), caminhoPreview(entrada, pasta),
                     nullptr);
    }
    if (lista->count() > 0) {
        // Setting the row does not emit itemClicked, so the card is marked and the path label
        // filled by the explicit call.
        lista->setCurrentRow(0);
        selecionarRecente(lista->item(0));
    } else {
        ui->lblDatasetPath->setText(QStringLiteral("-"));
    }
}

void CfrmWelcomeWorkstation::popularListaCasos(const QString& pasta, QListWidget* lista) {
    if (!lista) return;
    lista->clear();
    QStringList casos;
    // Cleaned once at the root, the walk's paths need no cleaning after: a
    // case below a hidden data folder keeps its "/." in the path.
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) coletarCasos(QDir::cleanPath(pasta), &casos);
    QStringList entradas;
    // Key and path are joined into one string so that a plain string sort orders by key and, for
    // equal keys, by path.
    for (const QString& c : qAsConst(casos)) entradas << chaveOrdemCaso(c) + QLatin1Char(';') + c;
    std::sort(entradas.begin(), entradas.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    for (const QString& e : qAsConst(entradas)) {
        // Cuts at the first semicolon, so one in the path does no harm: "001;/d/a;b" gives back
        // "/d/a;b". The sort key itself must not contain one.
        const QString caso = e.mid(e.indexOf(QLatin1Char(';')) + 1);
        const RegistroCaso registro = lerRegistro(caso + QStringLiteral("/paciente.cef"));
        QString nome = nomeDoCaso(registro);
        if (nome.isEmpty()) nome = caso;
        const QString data = registro.dataFormatada();
        const QString doutor = doutorDoCaso(registro);
        // The three text lines serve the lists without cards, which show them beside the icon.
        auto* item = new QListWidgetItem(nome + QLatin1Char('\n') + data + QLatin1Char('\n') + doutor);
        item->setToolTip(caso);
        item->setData(Qt::UserRole, caso);
        const QString figura = caminhoPreview(QString(), caso);
        // The examples list gets full cards with their own sheet; the other lists get a plain item
        // with an icon and white text.
        if (lista == m_listaExemplos) {
            montarCartao(item, lista, nome, data, doutor, figura, kCartaoExemplo);
        } else {
            item->setIcon(QIcon(montarPreview(figura)));
            item->setForeground(Qt::white);
            lista->addItem(item);
        }
    }
}

// Changes appearance and the path label but opens nothing; selecionaRecente, one letter shorter,
// is the one that opens. A null item unmarks every card and shows "-".
void CfrmWelcomeWorkstation::selecionarRecente(QListWidgetItem* item) {
    for (int i = 0; i < ui->lstRecentes->count(); ++i) {
        QListWidgetItem* it = ui->lstRecentes->item(i);
        QWidget* cartao = ui->lstRecentes->itemWidget(it);
        if (!cartao) continue;
        cartao->setProperty("selectedCard", it == item);
        // Qt does not re-evaluate property selectors when a property changes. Taking the style off
        // and putting it back makes the selected border appear or disappear.
        cartao->style()->unpolish(cartao);
        cartao->style()->polish(cartao);
        cartao->update();
    }
    if (!item) {
        ui->lblDatasetPath->setText(QStringLiteral("-"));
        return;
    }
    const QString caminho = item->data(Qt::UserRole).toString();
    ui->lblDatasetPath->setText(caminho.isEmpty() ? item->toolTip() : caminho);
}

// Every path that goes to abrirG from here passes this test first, because `janela` may be null;
// the refusal is written to the log with the path.
bool CfrmWelcomeWorkstation::podeAbrir(const QString& oque) const {
    if (janela) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] frmWelcomeWorkstation: sem janela principal, nao abre %1").arg(oque));
    return false;
}

void CfrmWelcomeWorkstation::selecionaRecente(QListWidgetItem* item) {
    if (!item) return;
    // Written before abrirG runs, so the setting is in place when the dataset loads. An unticked
    // box writes nothing.
    if (ui->chkAvancado->isChecked())
        configuracaoGlobal()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
    const QString caminho = item->toolTip();
    if (!podeAbrir(caminho)) return;
    QString alvo;
    // The path itself wins if it exists. Otherwise the sibling folder is accepted when it holds
    // one of the three volume files: with "/d/case1" gone but "/d/case1_imagens/volume.raw"
    // present, "/d/case1_imagens" is opened.
    if (QFileInfo::exists(caminho))
        alvo = caminho;
    else if (QFileInfo::exists(caminho + QStringLiteral("_imagens/volume.dquz")) ||
             QFileInfo::exists(caminho + QStringLiteral("_imagens/volumecomp.dquz")) ||
             QFileInfo::exists(caminho + QStringLiteral("_imagens/volume.raw")))
        alvo = caminho + QStringLiteral("_imagens");
    if (!alvo.isEmpty()) {
        close();
        janela->abrirG(alvo);
        return;
    }
    // Reached when neither place exists. The window has not been closed at this point, so the user
    // can pick another card.
    janela->showMessage(
        textoIdioma(QStringLiteral("Arquivo ou pasta inexistente!"), QStringLiteral("File or folder does not exists!")),
        QStringLiteral("msg.arqOuPastaExiste"), QString());
}

void CfrmWelcomeWorkstation::lstRecentesDoubleClick(QListWidgetItem* item) {
    selecionaRecente(item);
}

void CfrmWelcomeWorkstation::removerItem() {
    // Only a recent card is removed, and only with the list it stands for:
    // a menu opened on another list, or a page without its store, removes
    // nothing the user did not choose.
    if (!build || (listaAtual && listaAtual != ui->lstRecentes)) return;
    const int linha = ui->lstRecentes->currentIndex().row();
    if (linha < 0) return;
    // takeItem gives up ownership, so the item has to be deleted here.
    delete ui->lstRecentes->takeItem(linha);
    // The row was read before the card went, and it is the same index in the store. recentes()
    // cannot be null here as long as popularRecentes filled the list, since it leaves the list
    // empty without a store and the row check has then already returned.
    removerRecente(*build->recentes(), linha);
    // Marks whichever card became current after the removal; when the last one is gone the item is
    // null and the label shows "-".
    selecionarRecente(ui->lstRecentes->currentItem());
}

void CfrmWelcomeWorkstation::trocouTab(int indice) {
    garantirAba(indice);
    sincronizarRetaguardas();
    atualizarFundoAba();
    switch (indice) {
        case 1:
            if (!pacientesVisitado) {
                // Set before loading starts, so a tab change that arrives during the load takes
                // the search branch and does not load the folders twice. Later visits repeat the
                // search, while examples and courses keep what their first visit loaded.
                pacientesVisitado = true;
                carregarPastasPacientes();
            } else {
                pesquisarPacientes();
            }
            break;
        case 2:
            if (!exemplosVisitado) {
                exemplosVisitado = true;
                carregarExemplos();
            }
            break;
        case 3:
            if (!cursosVisitado) {
                cursosVisitado = true;
                popularComboCursos();
            }
            break;
        case 4:
            // Without a workstation window, "outside the list" means signed in.
            if (janela && !workstationAtual() && workstationForaDaLista()) {
                // The cloud window opens from the event loop, after this tab change has finished.
                // The pointer is copied for the lambda, and the call is dropped if this window is
                // destroyed first.
                IJanelaInicio* j = janela;
                QTimer::singleShot(0, this, [j] { j->abrirOzraCloud(true); });
            }
            break;
        default: break;
    }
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
    // Unlike abrirArquivo, this does not close the window; it passes itself along with the action
    // name.
    if (janela) janela->abrirPastaBln(QStringLiteral("actionAbrir_DICOM"), this);
}

void CfrmWelcomeWorkstation::abrirItemLista(QListWidgetItem* item) {
    if (!item) return;
    QString caminho = item->toolTip();
    if (caminho.isEmpty()) caminho = item->data(Qt::UserRole).toString();
    if (caminho.isEmpty()) return;
    // A course's exercise volume is copied in once; the student's copy stays.
    if (sender() && sender()->objectName() == QLatin1String("listaCursos")) {
        // The exercise sits in a sibling folder: "/d/C1 - Exercicio/Volume.dquz" is copied to
        // "/d/C1/Volume.dquz". The list is recognised through sender(), so a direct call, which
        // has no sender, copies nothing. A failed copy does not stop the case from opening.
        const QString exercicio = caminho + QStringLiteral(" - Exercicio/Volume.dquz");
        const QString alvo = caminho + QStringLiteral("/Volume.dquz");
        if (QFileInfo(exercicio).isFile() && !QFileInfo::exists(alvo)) QFile::copy(exercicio, alvo);
    }
    close();
    if (podeAbrir(caminho)) janela->abrirG(caminho);
}

// Works on the list stored by contextMenuRecentes and takes its selected item, not its current
// one. The window closes even when nothing is selected.
void CfrmWelcomeWorkstation::abrirEspecial() {
    close();
    if (!listaAtual || listaAtual->selectedItems().isEmpty()) return;
    const QString caminho = listaAtual->selectedItems().first()->toolTip();
    if (podeAbrir(caminho)) janela->abrirG(caminho, 3);
}

void CfrmWelcomeWorkstation::abrirForm() {
    QListWidgetItem* item = listaAtual ? listaAtual->currentItem() : nullptr;
    if (!item) return;
    // A child of this window, so it is freed with it at the latest. This window stays open behind
    // it.
    auto* info = new CfrmDicomInfo(this);
    info->carregarArquivo(item->toolTip());
    info->show();
}

void CfrmWelcomeWorkstation::abrirPastaImagens() {
    QListWidgetItem* item = listaAtual ? listaAtual->currentItem() : nullptr;
    if (item) CfrmInicio::abrirPastaImagensDe(item->toolTip());
}

// Learns from sender() which list asked, so one slot can serve several lists; a direct call does
// nothing. The position argument is ignored, because the menu opens at the mouse cursor.
void CfrmWelcomeWorkstation::contextMenuRecentes(QPoint) {
    auto* lista = qobject_cast<QListWidget*>(sender());
    if (!lista || !lista->currentItem()) return;
    // Must be set before the menu opens: the action slots take no argument and find their item
    // through this member.
    listaAtual = lista;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuCartao"));
    menu->addAction(QStringLiteral("Dicom Info"), this, &CfrmWelcomeWorkstation::abrirForm);
    menu->addAction(
        cfg->traduzir(QStringLiteral("Abrir Pasta de imagens"), QStringLiteral("ltr.abrirPastaImagens"), QString()),
        this, &CfrmWelcomeWorkstation::abrirPastaImagens);
    // Offered for the recents alone, matching the test at the top of removerItem.
    if (listaAtual == ui->lstRecentes)
        menu->addAction(cfg->traduzir(QStringLiteral("Remover"), QStringLiteral("ltr.remover"), QString()), this,
                        &CfrmWelcomeWorkstation::removerItem);
    menu->addAction(
        cfg->traduzir(textoIdioma(QStringLiteral("Abrir como Dicom FX"), QStringLiteral("Open as Dicom FX")),
                      QStringLiteral("ltr.abrirDicomFX"), QString()),
        this, &CfrmWelcomeWorkstation::abrirEspecial);
    // The actions belong to the menu, so the chosen one has to be triggered before the menu is
    // deleted. Null means the menu was dismissed.
    if (QAction* a = escolherMenuUsuario(menu, QCursor::pos())) a->trigger();
    delete menu;
}

// --- tab openers ------------------------------------------------------------------------------

void CfrmWelcomeWorkstation::abrirAbaPacientes() {
    // The page takes this window's parent as its own, not this window, so it does not disappear
    // when this one closes.
    abrirPaginaWorkstation(new CfrmPacientesWorkstation(parentWidget(), janela));
}
void CfrmWelcomeWorkstation::abrirAbaCloud() {
    abrirPaginaWorkstation(new CfrmCloudWorkstation(parentWidget(), janela));
}
void CfrmWelcomeWorkstation::abrirAbaPacs() {
    abrirPaginaWorkstation(new CfrmPacsWorkstation(parentWidget(), janela));
}
void CfrmWelcomeWorkstation::abrirPaginaWorkstation(CfrmWorkstationBase* pagina) {
    // Shown before this window closes, so a window stays visible throughout; Qt can end the
    // application when the last visible one closes.
    pagina->show();
    close();
}
void CfrmWelcomeWorkstation::abrirAbaExemplos() {
    abrirAbaInicio(QStringLiteral("tabExemplos"));
}
void CfrmWelcomeWorkstation::abrirAbaCursos() {
    abrirAbaInicio(QStringLiteral("tabCursos"));
}

void CfrmWelcomeWorkstation::abrirAbaInicio(const QString& nomeAba) {
    CfrmInicio* inicio = nullptr;
    // Reuses an open CfrmInicio if there is one. Those carrying the hiddenWelcomeBackend property
    // are passed over, since eventFilter keeps them out of sight and showing one would display
    // nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmInicio") && !w->property("hiddenWelcomeBackend").toBool())
            if ((inicio = qobject_cast<CfrmInicio*>(w))) break;
    if (!inicio) {
        inicio = new CfrmInicio(parentWidget());
        inicio->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        inicio->janela = janela;
    }
    inicio->show();
    // Lets the pending show and layout events run before the recents and the tab are set.
    QCoreApplication::processEvents();
    if (build) inicio->setRecentes(build);
    auto* abas = inicio->findChild<QTabWidget*>(QStringLiteral("tabInicio"));
    auto* pagina = inicio->findChild<QWidget*>(nomeAba);
    // Checks that the named widget really is a page of this tab widget; a name that is not found
    // leaves the current tab as it was.
    if (abas && pagina && abas->indexOf(pagina) >= 0) abas->setCurrentWidget(pagina);
    close();
}

// --- events ------------------------------------------------------------------------------------

bool CfrmWelcomeWorkstation::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    // Keeps flagged helper windows invisible even when some code shows them: they shrink to one
    // pixel far off the screen, are hidden again, and the show event goes no further. This works
    // for objects that have this window installed as event filter.
    if (w && o->property("hiddenWelcomeBackend").toBool() && e->type() == QEvent::Show) {
        w->setGeometry(-20000, -20000, 1, 1);
        w->hide();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void CfrmWelcomeWorkstation::mousePressEvent(QMouseEvent* e) {
    // A frameless window has no title bar to drag, so the header takes its place. The header's
    // geometry is relative to its parent, hence the mapping of the click position into
    // centralWidget first.
    if (e->button() == Qt::LeftButton &&
        ui->headerFrame->geometry().contains(ui->centralWidget->mapFrom(this, e->pos()))) {
        arrastando = true;
        // Distance from the window's corner to the pointer, held constant during the drag. A press
        // at (500,320) on a window at (360,120) stores (140,200); moving the pointer to (510,330)
        // puts the window at (370,130).
        posicaoArrasto = e->globalPos() - frameGeometry().topLeft();
        e->accept();
        return;
    }
    QMainWindow::mousePressEvent(e);
}

void CfrmWelcomeWorkstation::mouseMoveEvent(QMouseEvent* e) {
    // The button state is tested as well, so the window does not stick to the pointer if the
    // release event went elsewhere.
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
    atualizarFundoAba();
}

void CfrmWelcomeWorkstation::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    sincronizarRetaguardas();
    atualizarFundoAba();
    // The page frames may not have their final size during the show event itself. The second pass
    // runs from the event loop, and the size test in aplicarFundoPagina makes it cheap when
    // nothing moved.
    QTimer::singleShot(0, this, [this] {
        atualizarFundoAba();
        if (QWidget* p = ui->lstRecentes->parentWidget()) p->updateGeometry();
        update();
    });
}

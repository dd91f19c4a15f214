/*
 * Builds frameless windows around a hidden start page, whose controls are moved into a new body
 * while its slots go on doing the work. The base constructor makes header, body and footer. A page
 * constructor then hosts the back end, selects a tab, takes controls by name and swaps the footer;
 * hosting has to come first, because each lookup goes through the back end. Clicks on the new
 * buttons call back end slots directly, and the back end's Close event returns through the event
 * filter to close the page. Page, back end and buttons are deleted together.
 */
#include "workstation/ui/CfrmWorkstationBase.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/Versao.h"
#include "workstation/ui/BrilhoHover.h"
#include "workstation/ui/CfrmInicio.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Bare declarations, put inside a "#centralRoot" selector by montarJanela, so that the colour and
// the rounded corners stay on that widget and do not spread to its children.
const char* const kJanela = "background-color: #2d2927; border-radius: 16px;";
const char* const kRotuloCabecalho =
    "QLabel { color: #97adc4; font: 10pt \"Consolas\"; background: transparent; border: none; }";
const char* const kFechar =
    "QPushButton { color: white; background: #1b222b; border: 1px solid #5f87aa; border-radius: 10px; padding: 8px "
    "18px; font: 11pt \"Segoe UI\";}QPushButton:hover, QPushButton:pressed { background: #232b35;}";
const char* const kAcao =
    "QPushButton { color: white; background: #12202c; border: 1px solid #1d3f56; border-radius: 8px; padding: 4px "
    "12px; font: 10pt \"Segoe UI\";}QPushButton:hover, QPushButton:pressed { background: #1a2b39;}";
// QLabel derives from QFrame, so the QFrame rule of kCartao also matches labels inside the card.
// Their own "border: none" keeps them from being drawn with the card's border.
const char* const kRotulo =
    "QLabel { color: #a9bdd0; background: transparent; border: none; font: 10pt \"Segoe UI\"; }";
const char* const kCampo =
    "QComboBox, QLineEdit { color: #d8e8f6; background: #2d2927; border: 1px solid #1d3f56; border-radius: 6px; "
    "padding: 3px 6px; font: 10pt \"Segoe UI\";}";
const char* const kLista =
    "QListWidget, QTableWidget { background: rgba(5,14,22,150); color: #d8e8f6; border: 1px solid #1d3f56; "
    "border-radius: 6px; font: 10pt \"Segoe UI\"; }QHeaderView::section { background: #12202c; color: #9bb0c2; "
    "border: none; padding: 4px; }";
const char* const kTitulo = "QLabel { color: white; font: 700 16pt \"Segoe UI\"; background: transparent; }";
const char* const kTexto = "QLabel { color: #9bb0c2; font: 10pt \"Segoe UI\"; background: transparent; }";
const char* const kCartao =
    "QFrame { background-color: rgba(255,255,255,10); border: 1px solid #1d3f56; border-radius: 12px; }";
// This QFrame rule reaches the labels of the right column as well, so those labels set their own
// border.
const char* const kColunaDireita = "QFrame { border-left: 1px solid #153249; background: transparent; }";

// Alpha 0, fully transparent: the start colour of the hover effects registered here, which end at
// alpha 90 or 95.
const QColor kSemBrilho(0, 0, 0, 0);
const QColor kBrilhoFechar(31, 181, 229, 90);
const QColor kBrilhoAcao(31, 181, 229, 95);

// Chooses the image resources by application: a display name "Abc" leads to
// ":/img/img/inicioabc.png". Resource paths are case-sensitive, so the files have to carry the
// lower-case name. Qt returns the application name when no display name was set.
QString produto() {
    return QGuiApplication::applicationDisplayName().toLower();
}

/// A transparent column of the body, laid out vertically.
QVBoxLayout* coluna(QFrame* corpo, int espaco) {
    auto* c = new QFrame(corpo);
    c->setAttribute(Qt::WA_StyledBackground, true);
    c->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* v = new QVBoxLayout(c);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(espaco);
    corpo->layout()->addWidget(c);
    // The cast relies on montarJanela giving the body a QHBoxLayout. The stretch can be set only
    // after addWidget, since setStretchFactor looks the widget up in the layout.
    static_cast<QHBoxLayout*>(corpo->layout())->setStretchFactor(c, 1);
    return v;
}

/// The one column of the cloud and PACS pages.
QVBoxLayout* colunaUnica(QFrame* corpo) {
    // Overrides the 24-pixel margins and 16-pixel spacing from montarJanela for the whole body,
    // not just for this column.
    corpo->layout()->setContentsMargins(12, 10, 12, 10);
    corpo->layout()->setSpacing(0);
    return coluna(corpo, 6);
}

// The row joins the column before it is filled, so a widget added to it is reparented to the
// column's frame at once. The column layout owns the row.
QHBoxLayout* linha(QVBoxLayout* v) {
    auto* h = new QHBoxLayout();
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    v->addLayout(h);
    return h;
}

}  // namespace

// Can be called repeatedly: the first call creates the layer, later ones find it by name and
// replace its picture and geometry. The search stops at direct children, so a layer inside a
// nested widget is not mistaken for this one. A null widget is ignored.
void aplicarFundoWorkstation(QWidget* w, const QPixmap& imagem, const QColor& cor) {
    if (!w) return;
    auto* camada = w->findChild<QLabel*>(QStringLiteral("workstationBackgroundLayer"), Qt::FindDirectChildrenOnly);
    if (!camada) {
        camada = new QLabel(w);
        camada->setObjectName(QStringLiteral("workstationBackgroundLayer"));
        camada->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // Until the next redraw, a picture of the old size is stretched over the label instead of
        // leaving part of it bare.
        camada->setScaledContents(true);
    }
    const QSize tamanho = w->size();
    // A pixmap of empty size is null and cannot be painted on, so an unsized widget gets one pixel
    // of plain colour and the image is skipped.
    QPixmap quadro(tamanho.isEmpty() ? QSize(1, 1) : tamanho);
    quadro.fill(cor);
    if (!imagem.isNull() && !tamanho.isEmpty()) {
        QPainter p(&quadro);
        p.setOpacity(0.56);
        // Proportions are given up to cover the area: an 800x600 image on a 1188x528 body is
        // stretched to exactly 1188x528.
        p.drawPixmap(0, 0, imagem.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    camada->setPixmap(quadro);
    // The layer belongs to no layout, so nothing else resizes it with the widget.
    camada->setGeometry(w->rect());
    // A child created after its parent became visible stays hidden until it is shown.
    camada->show();
    // A new child goes on top of its siblings; without lowering, the layer would cover the
    // controls already there.
    camada->lower();
}

// The hover helper has to exist before montarJanela, which registers the Close button with it
// through criarRodape. After this constructor the body has an empty layout for the page class to
// fill.
CfrmWorkstationBase::CfrmWorkstationBase(QWidget* pai, IJanelaInicio* janela)
    : QMainWindow(pai), m_janela(janela), m_brilho(new BrilhoHover(this)) {
    montarJanela();
}

CfrmWorkstationBase::~CfrmWorkstationBase() = default;

void CfrmWorkstationBase::montarJanela() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Leaves the corners outside the 16-pixel radius see-through; otherwise the window would show
    // as a full rectangle.
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Closing deletes the page and, with it, the back end and the buttons. A page therefore has to
    // be made with new, and a pointer to it is invalid once it has closed.
    setAttribute(Qt::WA_DeleteOnClose, true);
    resize(1188, 676);
    setMinimumSize(1090, 640);
    centralRoot = new QWidget(this);
    centralRoot->setObjectName(QStringLiteral("centralRoot"));
    centralRoot->setAttribute(Qt::WA_StyledBackground, true);
    centralRoot->setStyleSheet(QStringLiteral("#centralRoot { %1 }").arg(QLatin1String(kJanela)));
    setCentralWidget(centralRoot);
    auto* v = new QVBoxLayout(centralRoot);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    headerFrame = new QFrame(centralRoot);
    headerFrame->setObjectName(QStringLiteral("headerFrame"));
    headerFrame->setFixedHeight(72);
    auto* h = new QHBoxLayout(headerFrame);
    h->setContentsMargins(14, 10, 20, 10);
    h->setSpacing(12);
    lblLogo = new QLabel(headerFrame);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setFixedSize(300, 52);
    lblLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblLogo->setStyleSheet(QStringLiteral("background: transparent;"));
    h->addWidget(lblLogo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    h->addStretch(1);
    lblVersao = new QLabel(headerFrame);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setStyleSheet(QLatin1String(kRotuloCabecalho));
    lblVersao->setText(textoIdioma(QStringLiteral("Vers.: "), QStringLiteral("Ver.: ")) + versaoPrograma());
    h->addWidget(lblVersao, 0, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(headerFrame);

    bodyFrame = new QFrame(centralRoot);
    bodyFrame->setObjectName(QStringLiteral("bodyFrame"));
    bodyFrame->setFrameShape(QFrame::NoFrame);
    auto* corpo = new QHBoxLayout(bodyFrame);
    corpo->setContentsMargins(24, 24, 24, 24);
    corpo->setSpacing(16);
    // The body is the one stretching part: header and footer have fixed heights, so at the initial
    // size it gets 676 - 72 - 76 = 528 pixels.
    v->addWidget(bodyFrame, 1);

    footerFrame = criarRodape(true, centralRoot);
    v->addWidget(footerFrame);

    carregarLogo();
    // Centres the window on the area free of taskbars. With an available area of 1920x1080 at the
    // origin, (959, 539) - (593, 337) puts the top left corner at (366, 202). Without a screen the
    // position is left alone.
    if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->availableGeometry().center() - rect().center());
    // The layout has not run yet, so this picture has a provisional size; showEvent draws it again
    // at the real one.
    atualizarFundo();
}

// Tries the "icone" image first and the "logo" image second. With neither, the label is emptied
// but keeps its fixed 300x52 space, so the header does not shift.
void CfrmWorkstationBase::carregarLogo() {
    QPixmap logo(QStringLiteral(":/img/img/icone%0.png").arg(produto()));
    if (logo.isNull()) logo.load(QStringLiteral(":/img/img/logo%0.png").arg(produto()));
    if (logo.isNull()) {
        lblLogo->clear();
        return;
    }
    // Fits the image inside the label without distortion: 600x200 becomes 156x52, limited by the
    // height.
    lblLogo->setPixmap(logo.scaled(lblLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Overwrites the member pointers to the footer's widgets but leaves footerFrame and the layout to
// the caller. Without the dataset labels their pointers are not touched, so trocarRodape clears
// them itself.
QFrame* CfrmWorkstationBase::criarRodape(bool comDataset, QWidget* pai) {
    auto* rodape = new QFrame(pai);
    rodape->setObjectName(QStringLiteral("footerFrame"));
    rodape->setFixedHeight(76);
    auto* h = new QHBoxLayout(rodape);
    h->setContentsMargins(22, 12, 22, 12);
    h->setSpacing(8);
    if (comDataset) {
        lblDatasetTitulo = new QLabel(textoIdioma(QStringLiteral("Dataset :"), QStringLiteral("Dataset :")), rodape);
        lblDatasetTitulo->setObjectName(QStringLiteral("lblDatasetTitulo"));
        lblDatasetValor = new QLabel(QStringLiteral("-"), rodape);
        lblDatasetValor->setObjectName(QStringLiteral("lblDatasetValor"));
        for (QLabel* l : {lblDatasetTitulo, lblDatasetValor}) {
            l->setStyleSheet(QLatin1String(kRotuloCabecalho));
            h->addWidget(l);
        }
    }
    // Pushes the Close button to the right edge, with or without labels on the left.
    h->addStretch(1);
    auto* fechar = new QPushButton(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), rodape);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setMinimumSize(118, 40);
    fechar->setStyleSheet(QLatin1String(kFechar));
    connect(fechar, &QPushButton::clicked, this, &CfrmWorkstationBase::fechar);
    registrarEfeitoHover(fechar, 0, 18, kSemBrilho, kBrilhoFechar);
    h->addWidget(fechar);
    btnFechar = fechar;
    return rodape;
}

// Page constructors call this near their end. The new footer is appended to the root layout, which
// is the right place because the footer is its last item.
void CfrmWorkstationBase::trocarRodape() {
    auto* v = static_cast<QVBoxLayout*>(centralRoot->layout());
    v->removeWidget(footerFrame);
    // deleteLater leaves the old footer alive until the event loop runs, so it is hidden to keep
    // it from being painted meanwhile.
    footerFrame->hide();
    footerFrame->deleteLater();
    // Both labels die with the old footer, and the new one has none; left alone, the pointers
    // would dangle. btnFechar needs no reset because criarRodape assigns it again.
    lblDatasetTitulo = lblDatasetValor = nullptr;
    footerFrame = criarRodape(false, centralRoot);
    v->addWidget(footerFrame);
}

void CfrmWorkstationBase::registrarEfeitoHover(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio,
                                               const QColor& corFim) {
    m_brilho->registrar(w, blurInicio, blurFim, corInicio, corFim);
}

// The action must not be empty, as calling an empty std::function throws. The page is the
// connection's context, so the action cannot run after the page is gone.
QPushButton* CfrmWorkstationBase::botaoAcao(const QString& texto, QWidget* pai, std::function<void()> acao) {
    auto* b = new QPushButton(texto, pai);
    b->setIcon(QIcon());
    b->setMinimumHeight(30);
    b->setStyleSheet(QLatin1String(kAcao));
    registrarEfeitoHover(b, 0, 20, kSemBrilho, kBrilhoAcao);
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { acao(); });
    return b;
}

QPushButton* CfrmWorkstationBase::botaoOk(QWidget* pai, const char* nome, std::function<void()> acao) {
    QPushButton* ok = botaoAcao(QStringLiteral("Ok"), pai, std::move(acao));
    ok->setObjectName(QLatin1String(nome));
    // Lowers the minimum height of 30 set by botaoAcao to 26; minimum and maximum width together
    // fix the width at 74.
    ok->setMinimumSize(74, 26);
    ok->setMaximumWidth(74);
    return ok;
}

void CfrmWorkstationBase::atualizarFundo() {
    // The body is null until montarJanela has created it, and resize handling can reach this
    // method too.
    if (!bodyFrame) return;
    // When the image resource is missing the pixmap is null, and the body shows the plain colour,
    // the same as the window's.
    aplicarFundoWorkstation(bodyFrame, QPixmap(QStringLiteral(":/img/img/inicio%0.png").arg(produto())),
                            QColor(QStringLiteral("#2d2927")));
}

// Has to run before selecionarAbaBackend, widgetBackend or tomar can find anything, and once per
// page: a second call would replace m_backend and leave the first start page as an unused child.
void CfrmWorkstationBase::hospedarBackend() {
    auto* r = new CfrmInicio(this);
    r->janela = m_janela;
    m_backend = r;
    // A child of the page, never a window, never on the screen.
    r->setWindowFlags(Qt::FramelessWindowHint);
    r->setAttribute(Qt::WA_DontShowOnScreen, true);
    r->setAttribute(Qt::WA_ShowWithoutActivating, true);
    r->setGeometry(-20000, -20000, 1, 1);
    r->hide();
    // Lets eventFilter see the back end's Close and Show events.
    r->installEventFilter(this);
}

// Does nothing when the tab widget or the page is missing, or when the named widget is not itself
// a page of the tabs (indexOf gives -1).
void CfrmWorkstationBase::selecionarAbaBackend(const QString& nome) {
    auto* abas = qobject_cast<QTabWidget*>(widgetBackend(QStringLiteral("tabInicio")));
    QWidget* pagina = widgetBackend(nome);
    if (abas && pagina && abas->indexOf(pagina) >= 0) abas->setCurrentWidget(pagina);
}

// Searches below the back end only. A control already moved into the page's body is no longer
// found here, so each can be taken once; later searches have to start from the page.
QWidget* CfrmWorkstationBase::widgetBackend(const QString& nome) const {
    return m_backend ? m_backend->findChild<QWidget*>(nome) : nullptr;
}

void CfrmWorkstationBase::fechar() {
    close();
}

bool CfrmWorkstationBase::eventFilter(QObject* o, QEvent* e) {
    if (m_backend && o == m_backend) {
        // The Close event itself goes on to the back end. Closing the page right here would delete
        // the back end, its child, while its own close is still running, hence the zero timer.
        if (e->type() == QEvent::Close) {
            // Not inside the back end's own close: the page goes after it.
            QTimer::singleShot(0, this, &CfrmWorkstationBase::close);
        } else if (e->type() == QEvent::Show) {
            // If something shows the back end, it is put off-screen and hidden again, and
            // returning true keeps the event from reaching it.
            m_backend->setGeometry(-20000, -20000, 1, 1);
            m_backend->hide();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void CfrmWorkstationBase::mousePressEvent(QMouseEvent* e) {
    // The header's geometry is in centralRoot's coordinates, so the position is mapped there
    // before the test. Labels pass mouse presses on to their parent, so dragging by the logo works
    // as well.
    if (e->button() == Qt::LeftButton && headerFrame->geometry().contains(centralRoot->mapFrom(this, e->pos()))) {
        m_arrastando = true;
        // Keeps the distance from the window's corner to the pointer. With the window at (366,
        // 202), a press at (400, 220) stores (34, 18); moving to (500, 300) then puts the window
        // at (466, 282).
        m_deslocamentoArrasto = e->globalPos() - frameGeometry().topLeft();
        e->accept();
        return;
    }
    QMainWindow::mousePressEvent(e);
}

void CfrmWorkstationBase::mouseMoveEvent(QMouseEvent* e) {
    if (m_arrastando) {
        move(e->globalPos() - m_deslocamentoArrasto);
        e->accept();
        return;
    }
    QMainWindow::mouseMoveEvent(e);
}

void CfrmWorkstationBase::mouseReleaseEvent(QMouseEvent* e) {
    // The release of any button ends the drag, not just that of the left one.
    m_arrastando = false;
    QMainWindow::mouseReleaseEvent(e);
}

void CfrmWorkstationBase::resizeEvent(QResizeEvent* e) {
    atualizarFundo();
    QMainWindow::resizeEvent(e);
    // The body takes its new size once the layout has run.
    QTimer::singleShot(0, this, &CfrmWorkstationBase::atualizarFundo);
}

void CfrmWorkstationBase::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    atualizarFundo();
    QTimer::singleShot(0, this, [this] {
        // Runs after the pending layout work of the first show, when the body has its final size.
        atualizarFundo();
        update();
    });
}

// --- the pages ------------------------------------------------------------------------------

namespace {

template <class T>
T* tomar(CfrmWorkstationBase* pagina, const char* nome, const char* estilo = nullptr) {
    auto* w = qobject_cast<T*>(pagina->widgetBackend(QLatin1String(nome)));
    if (w && estilo) w->setStyleSheet(QLatin1String(estilo));
    return w;
}

// Skipping null lets a row be built without a control the back end lacks.
void por(QHBoxLayout* h, QWidget* w, int esticar = 0) {
    if (w) h->addWidget(w, esticar);
}

}  // namespace

CfrmPacientesWorkstation::CfrmPacientesWorkstation(QWidget* pai, IJanelaInicio* janela)
    : CfrmWorkstationBase(pai, janela) {
    setObjectName(QStringLiteral("frmPacientesWorkstation"));
    hospedarBackend();
    selecionarAbaBackend(QStringLiteral("tabPaciente"));

    // The left column has stretch 1 and the right one none, so extra width goes to the search and
    // the table.
    QVBoxLayout* esquerda = coluna(bodyFrame, 14);
    QWidget* col = esquerda->parentWidget();
    auto* titulo = new QLabel(textoIdioma(QStringLiteral("Pacientes"), QStringLiteral("Patients")), col);
    titulo->setStyleSheet(QLatin1String(kTitulo));
    esquerda->addWidget(titulo);
    auto* texto = new QLabel(textoIdioma(QStringLiteral("Pesquise por pasta e nome usando a mesma listagem local do "
                                                        "modulo legado."),
                                         QStringLiteral("Search by folder and name using the same local listing from "
                                                        "the legacy module.")),
                             col);
    texto->setWordWrap(true);
    texto->setStyleSheet(QLatin1String(kTexto));
    esquerda->addWidget(texto);
    auto* cartao = new QFrame(col);
    cartao->setStyleSheet(QLatin1String(kCartao));
    auto* hc = new QHBoxLayout(cartao);
    hc->setContentsMargins(16, 14, 16, 14);
    hc->setSpacing(10);
    por(hc, tomar<QLabel>(this, "lblPasta", kRotulo));
    // The folder box and the name field share the free width of the card 1 to 2.
    por(hc, tomar<QComboBox>(this, "cmbPasta", kCampo), 1);
    por(hc, tomar<QLabel>(this, "lblCodigoNome", kRotulo));
    por(hc, tomar<QLineEdit>(this, "txtNome", kCampo), 2);
    // The back end's own button is reused here, so its existing connections still answer the
    // click; just its look and glow are new.
    if (auto* pesquisar = tomar<QPushButton>(this, "btnPesquisar")) {
        pesquisar->setIcon(QIcon());
        pesquisar->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; color: white; background: #12202c; "
                           "border: 1px solid #1d3f56; border-radius: 8px; padding: 4px 12px; "
                           "}QPushButton:hover { background: #35302d; }"));
        registrarEfeitoHover(pesquisar, 0, 20, kSemBrilho, kBrilhoAcao);
        hc->addWidget(pesquisar);
    }
    esquerda->addWidget(cartao);
    if (auto* grade = tomar<QTableWidget>(this, "grdPacientes", kLista)) {
        grade->verticalHeader()->hide();
        esquerda->addWidget(grade, 1);
    }

    auto* direita = new QFrame(bodyFrame);
    direita->setStyleSheet(QLatin1String(kColunaDireita));
    direita->setMinimumWidth(290);
    direita->setMaximumWidth(330);
    auto* vd = new QVBoxLayout(direita);
    vd->setContentsMargins(24, 0, 0, 0);
    vd->setSpacing(12);
    auto* acoes = new QLabel(textoIdioma(QStringLiteral("Acoes"), QStringLiteral("Actions")), direita);
    acoes->setStyleSheet(
        QStringLiteral("QLabel { color: white; font: 700 14pt \"Segoe UI\"; border: none; "
                       "border-bottom: 1px solid #153249; background: transparent; }"));
    vd->addWidget(acoes);
    auto* explica = new QLabel(
        textoIdioma(QStringLiteral("Esta janela usa a mesma logica funcional do modulo legado de pacientes, mas em uma "
                                   "janela moderna dedicada."),
                    QStringLiteral("This window uses the same functional logic as the legacy patients module in a "
                                   "dedicated modern shell.")),
        direita);
    explica->setWordWrap(true);
    explica->setStyleSheet(
        QStringLiteral("QLabel { color: #9bb0c2; font: 10pt \"Segoe UI\"; border: none; "
                       "background: transparent; }"));
    vd->addWidget(explica);
    vd->addStretch(1);
    bodyFrame->layout()->addWidget(direita);

    trocarRodape();
    // Both calls come after the combo box and the table have been moved into the body.
    backend()->listarPastas();
    backend()->listarPacientesDicom();
    bodyFrame->updateGeometry();
    atualizarFundo();
}

CfrmCloudWorkstation::CfrmCloudWorkstation(QWidget* pai, IJanelaInicio* janela) : CfrmWorkstationBase(pai, janela) {
    setObjectName(QStringLiteral("frmCloudWorkstation"));
    hospedarBackend();
    selecionarAbaBackend(QStringLiteral("tab_2"));
    QVBoxLayout* v = colunaUnica(bodyFrame);
    QWidget* col = v->parentWidget();
    // The button actions below keep this raw pointer. It stays valid for them because the back end
    // is a child of the page, as the buttons' column is.
    CfrmInicio* r = backend();

    QHBoxLayout* l1 = linha(v);
    por(l1, tomar<QLabel>(this, "lblApp", kRotulo));
    por(l1, tomar<QLineEdit>(this, "txtApp", kCampo));
    l1->addSpacing(26);
    por(l1, tomar<QLabel>(this, "lblClinica", kRotulo));
    por(l1, tomar<QComboBox>(this, "cmbClinica", kCampo), 1);
    l1->addSpacing(22);
    por(l1, tomar<QLabel>(this, "lblPesquisa_3", kRotulo));
    por(l1, tomar<QComboBox>(this, "cmbProcessos", kCampo));

    QHBoxLayout* l2 = linha(v);
    por(l2, tomar<QLabel>(this, "lblUsuario", kRotulo));
    por(l2, tomar<QLineEdit>(this, "txtUsuario", kCampo));
    l2->addStretch(1);
    por(l2, tomar<QLabel>(this, "lblPesquisa_4", kRotulo));
    por(l2, tomar<QComboBox>(this, "cmbSituacao", kCampo));

    QHBoxLayout* l3 = linha(v);
    por(l3, tomar<QLabel>(this, "lblSenha", kRotulo));
    por(l3, tomar<QLineEdit>(this, "txtSenha", kCampo));
    l3->addSpacing(18);
    if (auto* sync = tomar<QCheckBox>(this, "chkSistemaExterno")) {
        sync->setStyleSheet(QStringLiteral("QCheckBox { color: #c4d6e6; background: transparent; }"));
        l3->addWidget(sync);
    }
    l3->addStretch(1);
    por(l3, tomar<QLabel>(this, "lblPesquisa", kRotulo));
    por(l3, tomar<QLineEdit>(this, "txtNomePac", kCampo));
    // This button ends the row of the password and the name filter, and calls the back end's login
    // slot.
    l3->addWidget(botaoOk(col, "btnOkCloud", [r] { r->btnLoginClick(); }));

    // The list alone stretches, so it takes the height that the three rows above and the buttons
    // below leave over.
    if (auto* lista = tomar<QListWidget>(this, "lstWeb", kLista)) v->addWidget(lista, 1);

    auto* botoes = new QHBoxLayout();
    botoes->setContentsMargins(0, 4, 0, 0);
    botoes->setSpacing(10);
    QPushButton* baixar = botaoAcao(textoIdioma(QStringLiteral("Baixar/Abrir"), QStringLiteral("Download/Open")), col,
                                    [r] { r->btnBaixarAbrirClick(); });
    baixar->setObjectName(QStringLiteral("btnBaixarAbrirCloud"));
    QPushButton* salvarComo = botaoAcao(textoIdioma(QStringLiteral("Salvar como..."), QStringLiteral("Save as...")),
                                        col, [r] { r->btnConverterClick(); });
    salvarComo->setObjectName(QStringLiteral("btnSalvarComoCloud"));
    QPushButton* processos =
        botaoAcao(textoIdioma(QStringLiteral("Visualizar Processos"), QStringLiteral("View Processes")), col,
                  [r] { r->btnProcessosClick(); });
    processos->setObjectName(QStringLiteral("btnProcessosCloud"));
    botoes->addWidget(baixar);
    botoes->addWidget(salvarComo);
    botoes->addStretch(1);
    botoes->addWidget(processos);
    v->addLayout(botoes);

    // The tab handler below gets the index that is really current. If "tab_2" was not found
    // earlier, that is the tab the back end already had open.
    trocarRodape();
    // The back end prepares its cloud tab as it does when that tab is chosen.
    if (auto* abas = qobject_cast<QTabWidget*>(widgetBackend(QStringLiteral("tabInicio"))))
        r->trocouTab(abas->currentIndex());
}

CfrmPacsWorkstation::CfrmPacsWorkstation(QWidget* pai, IJanelaInicio* janela) : CfrmWorkstationBase(pai, janela) {
    setObjectName(QStringLiteral("frmPacsWorkstation"));
    hospedarBackend();
    selecionarAbaBackend(QStringLiteral("tab_3"));
    QVBoxLayout* v = colunaUnica(bodyFrame);
    QWidget* col = v->parentWidget();
    CfrmInicio* r = backend();

    QHBoxLayout* l1 = linha(v);
    por(l1, tomar<QLabel>(this, "lblApp_2", kRotulo));
    por(l1, tomar<QLineEdit>(this, "txtPACSID", kCampo));
    l1->addSpacing(10);
    por(l1, tomar<QLabel>(this, "lblPesquisa_2", kRotulo));
    por(l1, tomar<QLineEdit>(this, "txtNomePacPacs", kCampo));
    l1->addSpacing(8);
    l1->addWidget(botaoOk(col, "btnOkPacs", [r] { r->btnQuery_Click(); }));
    l1->addStretch(1);

    QHBoxLayout* l2 = linha(v);
    // Label and field names in display order. They go in as pairs, so a missing control drops out
    // alone and its partner stays.
    const std::pair<const char*, const char*> pares[] = {{"lblApp_4", "txtServidorPacs"},
                                                         {"lblApp_5", "txtPortaPacs"},
                                                         {"lblApp_6", "txtAETitle"},
                                                         {"lblApp_8", "txtCallAPP"},
                                                         {"lblApp_7", "txtPortaSCP"}};
    for (const auto& [rotulo, campo] : pares) {
        por(l2, tomar<QLabel>(this, rotulo, kRotulo));
        por(l2, tomar<QLineEdit>(this, campo, kCampo));
        // Puts 10 pixels after each pair except the last, four gaps for five pairs. The test names
        // the last field, so reordering or extending the table means changing it too.
        if (QLatin1String(campo) != QLatin1String("txtPortaSCP")) l2->addSpacing(10);
    }
    l2->addStretch(1);

    // Both lists have stretch 1 and share the remaining height equally, with the label between
    // them.
    if (auto* pacientes = tomar<QListWidget>(this, "lvwPacientesPacs", kLista)) v->addWidget(pacientes, 1);
    if (auto* rotulo = tomar<QLabel>(this, "lblApp_3", kRotulo)) v->addWidget(rotulo);
    if (auto* estudos = tomar<QListWidget>(this, "lvwStudies", kLista)) v->addWidget(estudos, 1);

    auto* botoes = new QHBoxLayout();
    botoes->setContentsMargins(0, 4, 0, 0);
    // The legacy button's slot does nothing; this one retrieves.
    QPushButton* baixar = botaoAcao(textoIdioma(QStringLiteral("Baixar"), QStringLiteral("Download")), col,
                                    [this, r] { baixarSelecionadoPacs(r, this); });
    baixar->setObjectName(QStringLiteral("btnBaixarPacsPagina"));
    botoes->addWidget(baixar);
    botoes->addStretch(1);
    v->addLayout(botoes);

    trocarRodape();
}

// Returns silently without a back end or a widget to search. The search starts at `onde` because
// the PACS page has moved the lists out of the back end.
void baixarSelecionadoPacs(CfrmInicio* backend, QWidget* onde) {
    if (!backend || !onde) return;
    // A study chosen below comes first, else the chosen patient.
    QListWidgetItem* item = nullptr;
    for (const char* nome : {"lvwStudies", "lvwPacientesPacs"}) {
        auto* l = onde->findChild<QListWidget*>(QLatin1String(nome));
        // The first hit wins: with a current row in both lists, the study is kept and the patient
        // is passed over. The current item counts here, whether or not it is highlighted as
        // selected.
        if (!item && l && l->currentItem()) item = l->currentItem();
    }
    if (!item) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("Selecione um paciente da lista."),
                                 QStringLiteral("Select a patient of the list.")));
        return;
    }
    // Study and patient items go to the same slot, which has to tell them apart.
    backend->lvwStudies_DblClick(item);
}

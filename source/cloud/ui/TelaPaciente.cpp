// The patient screen: its top bar and tabs, opening an appointment from a
// list row or by uid, the way back to the list, and the load of the
// appointment's storage list into the DICOM tab's folder cards
// (CardsArquivos.cpp). The conversation of the chat tab lives in
// ConversaChatPaciente.cpp and SocketChatPaciente.cpp.
#include "app/Traducao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kAbaAtiva = QStringLiteral(
    "QPushButton { background: transparent; color: white; font: 600 9pt \"Segoe UI\"; border: none; border-bottom: "
    "2px solid #1FB5E5; padding: 8px 20px; }");
const QString kAbaInativa = QStringLiteral(
    "QPushButton { background: rgba(0, 0, 0, 40); color: #8B95A0; font: 9pt \"Segoe UI\"; border: none; "
    "border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 8px 20px; }QPushButton:hover { color: "
    "#d8e8f6; }");

/// Item data role 4 of the back end's cells: the hidden value of a cell.
constexpr int kPapelOculto = Qt::StatusTipRole;

}  // namespace

// Builds the page once and hands it to m_telas. The bar and tab strip go first because
// mostrarAbaPacienteDicom, called last, styles the tab buttons and selects a page; its null checks
// would silently skip whichever of them did not exist yet.
void CfrmProcessosWorkstation::montarTelaPaciente() {
    m_telaPaciente = new QWidget(m_telas);
    m_telaPaciente->setObjectName(QStringLiteral("telaPacienteWorkstation"));
    // This label is in no layout, so nothing in the layout below resizes it with the screen.
    m_fundoPaciente = criarFundoTela(m_telaPaciente);
    m_telaPaciente->installEventFilter(this);
    auto* l = new QVBoxLayout(m_telaPaciente);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    montarBarraTelaPaciente(l);
    montarAbasTelaPaciente(l);
    m_abasPaciente = new QStackedWidget(m_telaPaciente);
    m_abasPaciente->setObjectName(QStringLiteral("abasPaciente"));
    QWidget* dicom = montarAbaDicom(m_abasPaciente);
    auto* chat = new QWidget(m_abasPaciente);
    chat->setObjectName(QStringLiteral("abaChatPaciente"));
    montarAbaChatPaciente(chat);
    // The order fixes the page indexes: DICOM is 0 and the chat is 1, and the two tab methods
    // select by these numbers.
    m_abasPaciente->addWidget(dicom);
    m_abasPaciente->addWidget(chat);
    l->addWidget(m_abasPaciente, 1);
    m_telas->addWidget(m_telaPaciente);
    mostrarAbaPacienteDicom();
}

void CfrmProcessosWorkstation::montarBarraTelaPaciente(QVBoxLayout* layout) {
    auto* barra = new QFrame(m_telaPaciente);
    barra->setObjectName(QStringLiteral("barraTelaPaciente"));
    barra->setFixedHeight(54);
    barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The rule names the object because QLabel is a QFrame too: a bare QFrame selector would also
    // paint the gradient and the border on the title labels.
    barra->setStyleSheet(QStringLiteral(
        "QFrame#barraTelaPaciente { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(45, 65, 80, "
        "225), stop:1 rgba(25, 40, 50, 225)); border-bottom: 1px solid rgba(255, 255, 255, 30); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(12);
    auto* voltar = new QPushButton(barra);
    voltar->setObjectName(QStringLiteral("btnVoltarPaciente"));
    voltar->setFixedSize(26, 26);
    voltar->setToolTip(textoIdioma(QStringLiteral("Voltar"), QStringLiteral("Back")));
    voltar->setStyleSheet(
        QStringLiteral("QPushButton { background: #3a3a3a; border: 1px solid #1E1E1E; "
                       "border-radius: 4px; }QPushButton:hover { border-color: #1FB5E5; }"));
    // A new pixmap holds undefined pixels, so it is made transparent before the arrow is drawn: a
    // triangle with its tip at the left, (2, 6), and its base on x = 8.
    QPixmap seta(12, 12);
    seta.fill(Qt::transparent);
    {
        // The painter is destroyed at the end of this block, so the drawing is finished before the
        // pixmap is copied into the icon.
        QPainter p(&seta);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(QStringLiteral("#E6E6E6")));
        const QPointF pontos[] = {{8, 1}, {8, 11}, {2, 6}};
        p.drawPolygon(pontos, 3);
    }
    voltar->setIcon(QIcon(seta));
    voltar->setIconSize(QSize(12, 12));
    connect(voltar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::voltarDaTelaPaciente);
    l->addWidget(voltar);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_lblTituloPaciente = new QLabel(barra);
    m_lblTituloPaciente->setObjectName(QStringLiteral("lblTituloPaciente"));
    m_lblSubtituloPaciente = new QLabel(barra);
    m_lblSubtituloPaciente->setObjectName(QStringLiteral("lblSubtituloPaciente"));
    // Server text: never read as markup.
    for (QLabel* r : {m_lblTituloPaciente, m_lblSubtituloPaciente}) r->setTextFormat(Qt::PlainText);
    m_lblTituloPaciente->setStyleSheet(
        QStringLiteral("QLabel { color: white; font: 700 11pt \"Segoe UI\"; background: transparent; border: none; }"));
    m_lblSubtituloPaciente->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; border: none; }"));
    textos->addWidget(m_lblTituloPaciente);
    textos->addWidget(m_lblSubtituloPaciente);
    l->addLayout(textos, 1);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::montarAbasTelaPaciente(QVBoxLayout* layout) {
    auto* barra = new QFrame(m_telaPaciente);
    barra->setObjectName(QStringLiteral("abasTelaPaciente"));
    barra->setStyleSheet(
        QStringLiteral("QFrame#abasTelaPaciente { background: rgba(30, 45, 55, 210); "
                       "border-bottom: 1px solid rgba(255, 255, 255, 20); }"));
    auto* l = new QHBoxLayout(barra);
    // No bottom margin, so that the active tab's underline reaches the lower edge of the strip.
    l->setContentsMargins(14, 8, 14, 0);
    l->setSpacing(2);
    m_btnAbaDicom = new QPushButton(QStringLiteral("DICOM"), barra);
    m_btnAbaDicom->setObjectName(QStringLiteral("btnAbaDicom"));
    connect(m_btnAbaDicom, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarAbaPacienteDicom);
    l->addWidget(m_btnAbaDicom);
    m_btnAbaChat = new QPushButton(textoIdioma(QStringLiteral("Conversa"), QStringLiteral("Chat")), barra);
    m_btnAbaChat->setObjectName(QStringLiteral("btnAbaChat"));
    connect(m_btnAbaChat, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarAbaPacienteChat);
    l->addWidget(m_btnAbaChat);
    // The badge is a child of the strip but is not added to its layout, which therefore neither
    // reserves room for it nor places it. Being transparent to the mouse, it lets a click on it
    // reach the widget underneath.
    m_badgeChat = new QLabel(barra);
    m_badgeChat->setObjectName(QStringLiteral("badgeChatPaciente"));
    m_badgeChat->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badgeChat->setAlignment(Qt::AlignCenter);
    // Height and minimum width are both 18 and the radius is 9, so a short text sits in a circle
    // and a longer one stretches it into a pill.
    m_badgeChat->setFixedHeight(18);
    m_badgeChat->setMinimumWidth(18);
    m_badgeChat->setStyleSheet(
        QStringLiteral("QLabel { background: #E53935; color: white; font: bold 8pt; "
                       "border-radius: 9px; padding: 0px 4px; }"));
    m_badgeChat->hide();
    l->addStretch(1);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::mostrarAbaPacienteDicom() {
    if (m_abasPaciente) m_abasPaciente->setCurrentIndex(0);
    if (m_btnAbaDicom) m_btnAbaDicom->setStyleSheet(kAbaAtiva);
    if (m_btnAbaChat) m_btnAbaChat->setStyleSheet(kAbaInativa);
}

// Sets seguirFinal before concluirMostrarAbaChat, so that the work done there already finds it
// true.
void CfrmProcessosWorkstation::mostrarAbaPacienteChat() {
    // The tab switch here; marking read, loading and the socket and poll in
    // ConversaChatPaciente.cpp.
    m_conversa.estado().seguirFinal = true;
    if (m_abasPaciente && m_abasPaciente->count() > 1) m_abasPaciente->setCurrentIndex(1);
    if (m_btnAbaChat) m_btnAbaChat->setStyleSheet(kAbaAtiva);
    if (m_btnAbaDicom) m_btnAbaDicom->setStyleSheet(kAbaInativa);
    concluirMostrarAbaChat();
}

// Column 1 holds the patient's name; a click on another column opens nothing.
void CfrmProcessosWorkstation::abrirTelaPacientePorClique(int linha, int coluna) {
    if (coluna == 1) abrirTelaPacientePorLinha(linha, false);
}

// Collects the appointment from the row's cells. The visible texts are the name (1), the clinic
// (6) and the process (8); the hidden values are the uid behind the date (3), the clinic's id (6)
// and the sequence number (0). Columns 1, 3 and 6 must have items, or nothing opens; without
// column 0 the sequence number is -1, and without column 8 the subtitle has a blank there.
void CfrmProcessosWorkstation::abrirTelaPacientePorLinha(int linha, bool abrirChat) {
    if (!m_grdProcessos || !m_telaPaciente) return;
    const QTableWidgetItem* data = m_grdProcessos->item(linha, 3);
    const QTableWidgetItem* clinica = m_grdProcessos->item(linha, 6);
    const QTableWidgetItem* nome = m_grdProcessos->item(linha, 1);
    if (!data || !clinica || !nome) return;
    const QTableWidgetItem* processo = m_grdProcessos->item(linha, 8);
    const QTableWidgetItem* codigo = m_grdProcessos->item(linha, 0);
    const QString uid = data->data(kPapelOculto).toString();
    // The three-argument arg() fills all places in one pass, so a "%2" inside a clinic's name
    // stays as text. Clinic "Norte", process "RM" and uid "A1" give "Norte · RM   #A1".
    const QString subtitulo =
        QStringLiteral("%1 \u00b7 %2   #%3").arg(clinica->text(), processo ? processo->text() : QString(), uid);
    abrirTelaPaciente(uid, clinica->data(kPapelOculto).toString().toInt(),
                      codigo ? codigo->data(kPapelOculto).toInt() : -1, nome->text(), subtitulo, abrirChat);
}

// Switches the window to another appointment: leave the old conversation, set the new identity,
// enter the new conversation, show the screen, then load the files. m_abrindoPaciente stays up
// through the whole sequence, the file request included, so a second opening meanwhile is ignored.
void CfrmProcessosWorkstation::abrirTelaPaciente(const QString& uid, int idClinica, int seqAtend,
                                                 const QString& paciente, const QString& subtitulo, bool abrirChat) {
    if (!m_telaPaciente || !m_telas || m_abrindoPaciente) return;
    m_abrindoPaciente = true;
    QPointer<CfrmProcessosWorkstation> eu(this);
    // No playback goes on into another appointment's conversation.
    pararPlayersAudio();
    // Must run before the fields below change: m_uidAtendimentoAtual still names the appointment
    // being left. entrarNoAtendimentoChat needs the reverse, the new uid and the account's store
    // already in place.
    sairDoAtendimentoChat();
    m_uidAtendimentoAtual = uid;
    m_idClinicaAtual = idClinica;
    m_seqAtendAtual = seqAtend;
    m_lblTituloPaciente->setText(paciente);
    m_lblSubtituloPaciente->setText(subtitulo);
    // carregarArquivosPaciente stores an answer only on success, so without this a failed load
    // would leave the previous appointment's answer here.
    m_respostaArquivos.clear();
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (!email.isEmpty()) m_bancoChat.abrirConta(email);
    entrarNoAtendimentoChat();
    // The notifications' timer rests while an appointment is open; voltarDaTelaPaciente starts it
    // again.
    if (m_timerNotificacoes) m_timerNotificacoes->stop();
    mostrarTela(Tela::Paciente);
    if (abrirChat)
        mostrarAbaPacienteChat();
    else
        mostrarAbaPacienteDicom();
    carregarArquivosPaciente();
    // The window can be gone once the file request returns. From here on members are touched, so a
    // null pointer ends the method, with no flag left to reset.
    if (!eu) return;
    iniciarTimer(m_timerPollChat);
    // The zero timer defers the prefetch until control is back in the event loop, after
    // m_abrindoPaciente has dropped. With the window as its context, it does not fire if the
    // window is deleted first.
    if (!m_conversa.estado().carregada)
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::prefetchConversaChatPaciente);
    m_abrindoPaciente = false;
}

// Fills the DICOM tab in two stages, first what is found locally, then the server's list. The
// request is synchronous: the method returns only after an answer, a failure or the time-out
// (20000 ms by default).
void CfrmProcessosWorkstation::carregarArquivosPaciente() {
    const QString base = urlBaseNuvem();
    if (m_uidAtendimentoAtual.isEmpty() || base.isEmpty() || m_abandonada) return;
    m_arquivosPaciente.clear();
    carregarVolumesLocais(m_uidAtendimentoAtual);
    // The recent cases are searched only when the local volumes gave no folder.
    if (m_pastaLocalArquivos.isEmpty()) procurarCasoNosRecentes(m_uidAtendimentoAtual);
    m_lblStatusArquivos->setText(
        textoIdioma(QStringLiteral("Carregando arquivos..."), QStringLiteral("Loading files...")));
    m_lblStatusArquivos->show();
    QString resposta;
    QString erro;
    bool ok = false;
    {
        // The guard lives for the request alone: it is released at the end of this block, before
        // the result is shown.
        GuardaOcupado guarda(this);
        // The uid is one path segment, so it is percent-encoded: "a/b" becomes "a%2Fb" and adds no
        // level to the path.
        ok = requisicaoSincrona(base + QStringLiteral("/api/v1/Storage/Lista/") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual)),
                                QString(), std::nullopt, &resposta, &erro, temposNuvem().requisicaoMs);
    }
    if (!ok) {
        // The request's own error text is preferred; the general sentence stands in when there is
        // none. The cards are then drawn from the list emptied above, and the status stays
        // visible.
        m_lblStatusArquivos->setText(erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao carregar arquivos."),
                                                                  QStringLiteral("Failed to load files."))
                                                    : erro);
        renderizarCardsArquivosPaciente();
        return;
    }
    // The raw answer is kept beside the list parsed from it, so the two change together here.
    m_respostaArquivos = resposta;
    m_arquivosPaciente = lerListaArquivosNuvem(resposta.toUtf8());
    renderizarCardsArquivosPaciente();
    // An empty list keeps the status label up with its explanation; otherwise the label gives way
    // to the cards.
    if (m_arquivosPaciente.isEmpty())
        m_lblStatusArquivos->setText(textoIdioma(QStringLiteral("Nenhum arquivo disponível para este atendimento."),
                                                 QStringLiteral("No files available for this appointment.")));
    else
        m_lblStatusArquivos->hide();
}

// The chat is stopped before the screen changes: pararChatNaVolta stops the poll timer, drops a
// pending poll, aborts the one in flight and closes the socket. The unread notifications are then
// asked for at once instead of at the restarted timer's first tick.
void CfrmProcessosWorkstation::voltarDaTelaPaciente() {
    pararChatNaVolta();
    mostrarTela(Tela::Lista);
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    // The list is refreshed only if the back end supplies filtroVolume and it returns 0 or more;
    // an unset function must not be called. The refresh runs from the event loop, after this
    // method has returned.
    if (m_retaguarda.filtroVolume && m_retaguarda.filtroVolume() >= 0)
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::btnAtualizarClick);
}

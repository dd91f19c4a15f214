// The conversation of the appointment on the patient screen: its newest
// page fetched and merged, older pages on demand, the loading step, the
// unread count and the two watermarks, and where a conversation is kept
// while the user is at another appointment (the process-wide map and the
// account's chat cache, both holding only its newest messages).
//
// Every fetch here is synchronous and waits in a nested event loop, so
// socket frames, poll ticks and clicks re-enter: `m_carregandoUltimaPagina`
// turns a nested page-0 fetch into `m_recargaPendente`, `carregando` ends a
// nested loading step at once, `carregandoAntigas` refuses a second older
// page.
#include "app/Traducao.h"
#include "cloud/ConversaChat.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <climits>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Page 0 holds the newest messages and higher numbers go further back. The uid is percent-encoded,
// so a slash inside it cannot split the path: uid "a/b", access 7 and page 0 end in "/a%2Fb/7/0".
// The encoded form is plain ASCII, so fromLatin1 loses nothing.
QString enderecoPaginaChat(const QString& base, const QString& uid, qint32 idAcesso, qint32 pagina) {
    return base + QStringLiteral("/api/v1/Chat/ListGroupMessage/") + QString::fromLatin1(QUrl::toPercentEncoding(uid)) +
           QLatin1Char('/') + QString::number(idAcesso) + QLatin1Char('/') + QString::number(pagina);
}

}  // namespace

void CfrmProcessosWorkstation::montarAbaChatPaciente(QWidget* aba) {
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The presence strip starts hidden with an empty row layout, so it takes no height in the tab
    // until something shows it.
    m_painelPresencaChat = new QWidget(aba);
    m_painelPresencaChat->setObjectName(QStringLiteral("painelPresencaChatPaciente"));
    m_painelPresencaChat->setAttribute(Qt::WA_StyledBackground);
    m_painelPresencaChat->setStyleSheet(
        QStringLiteral("QWidget#painelPresencaChatPaciente { background: rgba(30, 45, 55, 180); border-bottom: 1px "
                       "solid rgba(255, 255, 255, 20); }"));
    m_painelPresencaChat->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* lp = new QHBoxLayout(m_painelPresencaChat);
    lp->setContentsMargins(10, 6, 10, 6);
    lp->setSpacing(6);
    m_painelPresencaChat->hide();
    l->addWidget(m_painelPresencaChat);
    m_scrollThreadChat = new QScrollArea(aba);
    m_scrollThreadChat->setObjectName(QStringLiteral("scrollThreadChatPaciente"));
    m_scrollThreadChat->setWidgetResizable(true);
    m_scrollThreadChat->setFrameShape(QFrame::NoFrame);
    m_scrollThreadChat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollThreadChat->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 11px; background: transparent; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 5px; min-height: 24px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,90); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    auto* conteudo = new QWidget(m_scrollThreadChat);
    conteudo->setObjectName(QStringLiteral("threadChatPaciente"));
    m_layoutThreadChat = new QVBoxLayout(conteudo);
    m_layoutThreadChat->setContentsMargins(14, 10, 14, 10);
    m_layoutThreadChat->setSpacing(2);
    // The stretch takes the spare height, so when the conversation is shorter than the view,
    // widgets added after it rest at the bottom, next to the composer.
    m_layoutThreadChat->addStretch(1);
    m_scrollThreadChat->setWidget(conteudo);
    l->addWidget(m_scrollThreadChat, 1);
    QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
    // The range changes only once the layout has measured new content, which is later than the
    // call that added the widgets. Scrolling that depends on the final height therefore hangs on
    // this signal.
    connect(barra, &QScrollBar::rangeChanged, this, &CfrmProcessosWorkstation::scrollThreadChatPacienteRangeAlterado);
    connect(barra, &QScrollBar::valueChanged, this, &CfrmProcessosWorkstation::scrollThreadChatPacienteValorAlterado);
    m_lblStatusChat = new QLabel(aba);
    m_lblStatusChat->setObjectName(QStringLiteral("lblStatusChatPaciente"));
    // Server and network texts: never read as markup.
    m_lblStatusChat->setTextFormat(Qt::PlainText);
    m_lblStatusChat->setWordWrap(true);
    m_lblStatusChat->setAlignment(Qt::AlignCenter);
    m_lblStatusChat->setStyleSheet(QStringLiteral(
        "QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; padding: 2px 14px; }"));
    m_lblStatusChat->hide();
    l->addWidget(m_lblStatusChat);
    montarComposerChatPaciente(aba, l);
    // The overlay is a child of the tab but is not in its layout, so it can cover the other
    // widgets. Nothing resizes it automatically; garantirConversaChatPacienteCarregada sets its
    // geometry each time before showing it.
    auto* overlay = new QLabel(
        textoIdioma(QStringLiteral("Carregando conversa..."), QStringLiteral("Loading conversation...")), aba);
    overlay->setAlignment(Qt::AlignCenter);
    overlay->setObjectName(QStringLiteral("overlayCarregandoChat"));
    overlay->setStyleSheet(
        QStringLiteral("QLabel#overlayCarregandoChat { background: rgba(15, 20, 25, 200); color: "
                       "#8B95A0; font: 9pt \"Segoe UI\"; }"));
    overlay->hide();
    m_overlayChat = overlay;
}

void CfrmProcessosWorkstation::mostrarStatusChat(const QString& texto) {
    if (!m_lblStatusChat) return;
    m_lblStatusChat->setText(texto);
    m_lblStatusChat->show();
}

void CfrmProcessosWorkstation::esconderStatusChat() {
    if (m_lblStatusChat) m_lblStatusChat->hide();
}

void CfrmProcessosWorkstation::renderizarThreadChatPacienteAdiado() {
    renderizarThreadChatPaciente();
}

qint64 CfrmProcessosWorkstation::maiorIdHeldChat() const {
    return m_conversa.maiorIdHeld();
}

// Draws the badge from the unread count in the conversation state; it never changes that count, so
// callers update the state first.
void CfrmProcessosWorkstation::atualizarBadgeChat() {
    if (!m_badgeChat) return;
    if (m_conversa.estado().naoLidas < 1) {
        m_badgeChat->hide();
        return;
    }
    m_badgeChat->setText(QString::number(m_conversa.estado().naoLidas));
    // The size must follow the new text before the move below, which uses the width. With the
    // button's right edge at 119 and a badge 18 wide, x becomes 110, so the badge straddles the
    // button's corner.
    m_badgeChat->adjustSize();
    m_badgeChat->show();
    if (m_btnAbaChat) {
        const QRect r = m_btnAbaChat->geometry();
        m_badgeChat->move(r.right() - m_badgeChat->width() / 2, r.top());
        m_badgeChat->raise();
    }
}

// Returns true only when the request succeeded. False also covers a call refused up front:
// suspended or abandoned window, tab not built, no access id, no base address, or a page-0 fetch
// already running.
bool CfrmProcessosWorkstation::carregarUltimaPaginaChatPaciente() {
    if (m_suspenso || !m_layoutThreadChat || m_sessao->idAcesso() <= 0 || m_abandonada) return false;
    if (m_carregandoUltimaPagina) {
        m_recargaPendente = true;
        return false;
    }
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return false;
    // The request runs a nested event loop in which the window can be destroyed. Members may be
    // touched afterwards only once this pointer has been checked.
    QPointer<CfrmProcessosWorkstation> eu(this);
    m_carregandoUltimaPagina = true;
    // Uid and access id are copied before the wait, because both members can change during it. The
    // merge compares these copies with the current values to recognise a reply for another
    // appointment.
    const QString uid = m_uidAtendimentoAtual;
    const qint32 id = m_sessao->idAcesso();
    QString resposta;
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        ok = requisicaoSincrona(enderecoPaginaChat(base, uid, id, 0), QString(), std::nullopt, &resposta, &erro,
                                temposNuvem().requisicaoMs);
    }
    if (!eu) return false;
    if (ok) {
        aplicarUltimaPaginaChatPaciente(resposta.toUtf8(), uid, id, m_txtUsuario ? m_txtUsuario->text() : QString());
        // The poll is queued rather than called, so it starts from the event loop after this
        // function has cleared m_carregandoUltimaPagina.
        if (m_pollPendente) {
            m_pollPendente = false;
            QTimer::singleShot(0, this, &CfrmProcessosWorkstation::pollChatPaciente);
        }
    } else {
        mostrarStatusChat(erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao carregar a conversa."),
                                                       QStringLiteral("Failed to load the conversation."))
                                         : erro);
        if (m_recargaPendente) {
            m_recargaPendente = false;
            QTimer::singleShot(0, this, [this] { carregarUltimaPaginaChatPaciente(); });
        }
    }
    m_carregandoUltimaPagina = false;
    // True tells that the request succeeded, not that its page was merged:
    // aplicarUltimaPaginaChatPaciente may have dropped it. The loading step compares generations
    // for that reason.
    return ok;
}

void CfrmProcessosWorkstation::aplicarUltimaPaginaChatPaciente(const QByteArray& corpo, const QString& uid,
                                                               qint32 idAcesso, const QString& email) {
    // A page requested for appointment A that arrives when B is open stops here, before it can
    // touch B's messages, badge or watermarks.
    if (uid != m_uidAtendimentoAtual || idAcesso != m_sessao->idAcesso() || !m_txtUsuario ||
        m_txtUsuario->text() != email)
        return;
    esconderStatusChat();
    // Tab index 1 is the chat. A page merged while another tab is in front must not count as seen,
    // so the same flag steers both the merge and the seen watermark.
    const bool vista = m_abasPaciente && m_abasPaciente->currentIndex() == 1;
    const bool lidoMudou = m_conversa.aplicarUltimaPagina(lerMensagensChatPaciente(lerPaginaChat(corpo)), vista);
    atualizarBadgeChat();
    if (vista) registrarVistoChatPaciente(m_conversa.estado().maiorIdLido);
    renderizarThreadChatPaciente();
    if (lidoMudou) salvarCacheConversaChatPaciente();
}

// Fetches the next older page and puts it in front of the messages held. It returns at once when
// the history is complete or another older page is on its way.
void CfrmProcessosWorkstation::carregarPaginaAntigaChatPaciente() {
    ConversaChatPaciente& c = m_conversa.estado();
    if (m_suspenso || !m_layoutThreadChat || m_sessao->idAcesso() <= 0 || c.todasCarregadas || c.carregandoAntigas ||
        m_abandonada)
        return;
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    c.carregandoAntigas = true;
    const QString uid = m_uidAtendimentoAtual;
    QString resposta;
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        ok = requisicaoSincrona(enderecoPaginaChat(base, uid, m_sessao->idAcesso(), c.proximaPagina), QString(),
                                std::nullopt, &resposta, &erro, temposNuvem().requisicaoMs);
    }
    if (!eu) return;
    if (!ok || uid != m_uidAtendimentoAtual) {
        // Silent: scrolling to the top again retries. A page of the
        // appointment left meanwhile belongs to no conversation on screen.
        m_conversa.estado().carregandoAntigas = false;
        return;
    }
    const QJsonArray pagina = lerPaginaChat(resposta.toUtf8());
    // A page that is not full is the last one. If the history ends exactly on a full page, this
    // stays false and the next request returns an empty page, which then sets it.
    if (pagina.size() < kMensagensPorPagina) c.todasCarregadas = true;
    if (pagina.isEmpty()) {
        c.carregandoAntigas = false;
        return;
    }
    const QList<SMensagemChat> antigas = lerMensagensChatPaciente(pagina);
    if (m_scrollThreadChat) {
        const QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
        // The distance from the bottom is kept because older messages grow the content upwards.
        // With maximum 1000 and value 0 it is 1000; if the new page adds 600, the same message
        // then sits at value 600.
        c.posicaoRolagem = barra->maximum() - barra->value();
    }
    c.restaurarRolagem = true;
    // The older page goes in front, which keeps the list running from oldest to newest.
    c.mensagens = antigas + c.mensagens;
    // The counter advances only after a page has been merged, so a failed request for page 3 asks
    // for page 3 again.
    ++c.proximaPagina;
    renderizarThreadChatPaciente();
    salvarCacheConversaChatPaciente();
    // Cleared last, so a call that arrives while the thread is being redrawn is still refused.
    c.carregandoAntigas = false;
}

// Loads the conversation once: it returns immediately when carregada is set, and a failed fetch
// leaves that flag unset so that a later call tries again.
void CfrmProcessosWorkstation::garantirConversaChatPacienteCarregada(bool mostrarOverlay) {
    ConversaChatPaciente& c = m_conversa.estado();
    if (c.carregada) return;
    // The overlay is used only when there is nothing to show. Messages restored from the map or
    // the cache stay visible while the newest page is fetched.
    const bool overlay = mostrarOverlay && c.mensagens.isEmpty() && m_overlayChat;
    if (overlay) {
        if (QWidget* pai = m_overlayChat->parentWidget()) m_overlayChat->setGeometry(pai->rect());
        m_overlayChat->raise();
        m_overlayChat->show();
    }
    // A step already running is further down this very call stack (all of
    // it is on the UI thread): it cannot finish before this one returns, so
    // waiting for it could only run out the whole wait with the window
    // frozen. It finishes the load itself once the stack unwinds.
    if (c.carregando) {
        if (overlay) m_overlayChat->hide();
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    // The generation rises each time an appointment is entered and on logout. A uid comparison
    // would miss a user who left and came back during the wait; a generation that went from 4 to 6
    // does not.
    const int geracao = m_geracaoConversa;
    // Set before processEvents, since an event handled there can call this function again and must
    // find the step already running.
    c.carregando = true;
    if (overlay) esconderStatusChat();
    // Lets the overlay paint before the request starts. The handled events can also close the
    // window, hence the check that follows.
    QCoreApplication::processEvents();
    if (!eu) return;
    obterAcessoLogadoChatPaciente();
    if (!eu) return;
    const bool ok = carregarUltimaPaginaChatPaciente();
    if (!eu) return;
    // The user may have moved to another appointment while this waited: its
    // page was dropped, and the conversation now open is not loaded by it.
    const bool mesma = geracao == m_geracaoConversa;
    if (ok && mesma) {
        m_conversa.estado().carregada = true;
        conectarSocketChatPaciente();
    }
    if (overlay) m_overlayChat->hide();
    m_conversa.estado().carregando = false;
    // The conversation now open may have had its own load turned away by the carregando check
    // above, so a fresh one is queued for it. It runs after this stack has unwound, and only if
    // the patient screen is still showing.
    if (!mesma && !m_conversa.estado().carregada && telaAtual() == Tela::Paciente)
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::prefetchConversaChatPaciente);
}

void CfrmProcessosWorkstation::prefetchConversaChatPaciente() {
    garantirConversaChatPacienteCarregada(false);
}

void CfrmProcessosWorkstation::concluirMostrarAbaChat() {
    // What is already held is drawn and marked as seen first, so the user does not face an empty
    // tab during the fetch below.
    renderizarThreadChatPaciente();
    marcarConversaChatPacienteComoVista();
    QPointer<CfrmProcessosWorkstation> eu(this);
    garantirConversaChatPacienteCarregada(true);
    if (!eu) return;
    // Deferred by one turn of the event loop, so the layout can process the new messages before
    // the bottom is looked up.
    QTimer::singleShot(0, this, &CfrmProcessosWorkstation::rolarThreadChatPacienteParaFinal);
    // The loading step connects only when it has fetched the page itself. For a conversation
    // already loaded it returns early, and this call is the one that asks for the socket.
    conectarSocketChatPaciente();
    iniciarTimer(m_timerPollChat);
}

void CfrmProcessosWorkstation::marcarConversaChatPacienteComoVista() {
    // The read mark only moves up: with 120 stored and 118 as the highest id held, it stays at
    // 120.
    m_conversa.estado().maiorIdLido = qMax(m_conversa.estado().maiorIdLido, maiorIdHeldChat());
    m_conversa.estado().naoLidas = 0;
    if (m_badgeChat) m_badgeChat->hide();
    registrarVistoChatPaciente(m_conversa.estado().maiorIdLido);
    salvarCacheConversaChatPaciente();
}

void CfrmProcessosWorkstation::registrarVistoChatPaciente(qint64 idMsg) {
    m_conversa.estado().maiorIdVisto = qMax(m_conversa.estado().maiorIdVisto, idMsg);
    // The action cells and the notification badge are rebuilt only when conversaVista reports
    // true, which spares the redraw on the many calls that change nothing there.
    if (!m_notificacoes.conversaVista(m_uidAtendimentoAtual)) return;
    montarCelulasAcoes();
    atualizarBadgeNotificacoes();
}

void CfrmProcessosWorkstation::salvarCacheConversaChatPaciente() {
    // An empty uid means no appointment is open, as after sairConversaChatPaciente, and there
    // would be no key to store the conversation under.
    if (!m_bancoChat.estaAberto() || m_uidAtendimentoAtual.isEmpty()) return;
    m_bancoChat.salvarConversa(m_uidAtendimentoAtual, m_conversa.paraGuardar());
}

// Files the conversation in both places under m_uidAtendimentoAtual, so it must run while that
// still names the appointment being left.
void CfrmProcessosWorkstation::salvarConversaAtendimentoAnterior() {
    m_conversa.guardarNoMapa(m_uidAtendimentoAtual);
    salvarCacheConversaChatPaciente();
}

void CfrmProcessosWorkstation::restaurarHistoricoChatPacienteNovoAtendimento() {
    m_conversa.restaurar(m_uidAtendimentoAtual, m_bancoChat);
}

void CfrmProcessosWorkstation::sairDoAtendimentoChat() {
    salvarConversaAtendimentoAnterior();
}

// Expects m_uidAtendimentoAtual to name the new appointment already, because the restore looks the
// conversation up by it. The new generation makes a load still waiting for the previous
// appointment recognise itself as stale.
void CfrmProcessosWorkstation::entrarNoAtendimentoChat() {
    ++m_geracaoConversa;
    m_pollPendente = false;
    fecharSocketChatPaciente();
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    // The account's cache has to be open before the restore below, which reads from it.
    if (!email.isEmpty()) m_bancoChat.abrirConta(email);
    restaurarHistoricoChatPacienteNovoAtendimento();
    reiniciarDesenhoChatPaciente();
    QTimer::singleShot(0, this, &CfrmProcessosWorkstation::renderizarThreadChatPacienteAdiado);
    atualizarBadgeChat();
}

void CfrmProcessosWorkstation::abrirTelaPacienteNoChat(const QString& uid, int idClinica, int seqAtend,
                                                       const QString& paciente, const QString& subtitulo) {
    abrirTelaPaciente(uid, idClinica, seqAtend, paciente, subtitulo, true);
}

void CfrmProcessosWorkstation::sairConversaChatPaciente() {
    // Saving comes before the uid is cleared; afterwards the cache write would return early and
    // the map would be given an empty key.
    salvarConversaAtendimentoAnterior();
    fecharSocketChatPaciente();
    if (m_timerPollChat) m_timerPollChat->stop();
    m_uidAtendimentoAtual.clear();
    m_idClinicaAtual = -1;
    m_seqAtendAtual = -1;
    // With this cleared, the next loading step fetches the newest page again instead of returning
    // early.
    m_conversa.estado().carregada = false;
}

// Nothing is saved here, unlike when leaving an appointment. The socket and the poll are stopped
// before the access and the conversation state are reset, and the new generation keeps a load
// still waiting from marking the emptied conversation as loaded.
void CfrmProcessosWorkstation::reiniciarChatNoLogout() {
    fecharSocketChatPaciente();
    abortarPollChat();
    m_sessao->esquecerAcesso();
    ++m_geracaoConversa;
    m_pollPendente = false;
    m_conversa.reiniciar();
}

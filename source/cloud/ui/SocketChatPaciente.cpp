// What keeps the open conversation current: the chat socket, whose every
// frame but presence makes the window fetch the newest page again, and the
// poll, which fetches it every few seconds whether or not the socket is up.
// Both need the access id, the number by which the cloud knows the
// signed-in user in the chat.
//
// A frame is never a request of its own: page-0 fetches collapse while one
// runs (ConversaChatPaciente.cpp), and at most one poll is in flight.
#include "app/Traducao.h"
#include "cloud/ConversaChat.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

void CfrmProcessosWorkstation::criarSocketsChatENotificacoes() {
    connect(m_timerPollChat, &QTimer::timeout, this, &CfrmProcessosWorkstation::pollChatPaciente);
    m_socketChatPaciente = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socketChatPaciente->setObjectName(QStringLiteral("socketChatPaciente"));
    // A frame is only ever a short notice; one above this is hostile and
    // closes the socket (close code 1009) instead of filling the memory.
    m_socketChatPaciente->setMaxAllowedIncomingMessageSize(kMaximoQuadroSocketChat);
    m_socketChatPaciente->setMaxAllowedIncomingFrameSize(kMaximoQuadroSocketChat);
    connect(m_socketChatPaciente, &QWebSocket::textMessageReceived, this,
            &CfrmProcessosWorkstation::chatPacienteMensagemRecebida);
    connect(m_socketChatPaciente, &QWebSocket::disconnected, this,
            &CfrmProcessosWorkstation::chatPacienteSocketDesconectado);
    connect(m_socketChatPaciente, &QWebSocket::connected, this, &CfrmProcessosWorkstation::chatPacienteSocketConectado);
    connect(m_socketChatPaciente, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &CfrmProcessosWorkstation::chatPacienteSocketErro);
    // The notifications' socket is made here with the same settings; its
    // handlers and its opening belong to the notifications.
    m_socketNotificacoes = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socketNotificacoes->setObjectName(QStringLiteral("socketNotificacoes"));
    m_socketNotificacoes->setMaxAllowedIncomingMessageSize(kMaximoQuadroSocketChat);
    m_socketNotificacoes->setMaxAllowedIncomingFrameSize(kMaximoQuadroSocketChat);
}

void CfrmProcessosWorkstation::obterAcessoLogadoChatPaciente() {
    if (m_sessao->idAcesso() > 0 || !m_txtUsuario || !m_txtSenha) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    QString erro;
    const bool ok = m_sessao->obterIdAcesso(m_txtUsuario->text(), m_txtSenha->text(), &erro);
    if (!eu || ok) return;
    mostrarStatusChat(erro.isEmpty() ? textoIdioma(QString::fromUtf8("Não foi possível identificar o usuário logado."),
                                                   QStringLiteral("Could not identify the logged in user."))
                                     : erro);
}

void CfrmProcessosWorkstation::conectarSocketChatPaciente() {
    if (!m_socketChatPaciente || m_uidAtendimentoAtual.isEmpty() || m_sessao->idAcesso() <= 0 || m_abandonada) return;
    if (m_socketChatPaciente->state() != QAbstractSocket::UnconnectedState) return;
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return;
    const QUrl url(enderecoSocketChat(base, m_uidAtendimentoAtual, m_sessao->idAcesso()));
    if (!enderecoSocketChatPermitido(url)) return;
    m_socketChatPaciente->open(url);
}

void CfrmProcessosWorkstation::fecharSocketChatPaciente() {
    // Only an open socket can carry the close frame; one still connecting
    // (its TLS handshake under way) is dropped.
    if (m_socketChatPaciente && m_socketChatPaciente->state() == QAbstractSocket::ConnectedState)
        m_socketChatPaciente->close(QWebSocketProtocol::CloseCodeNormal, QString());
    else if (m_socketChatPaciente && m_socketChatPaciente->state() != QAbstractSocket::UnconnectedState)
        m_socketChatPaciente->abort();
    m_usuariosOnlineChat.clear();
    renderizarPainelPresencaChat();
}

void CfrmProcessosWorkstation::chatPacienteMensagemRecebida(const QString& mensagem) {
    const QuadroSocketChat q = lerQuadroSocketChat(mensagem);
    if (q.tipo == QLatin1String("presence")) {
        m_usuariosOnlineChat = q.usuarios;
        renderizarPainelPresencaChat();
        return;
    }
    carregarUltimaPaginaChatPaciente();
}

void CfrmProcessosWorkstation::chatPacienteSocketConectado() {
    esconderStatusChat();
}

void CfrmProcessosWorkstation::chatPacienteSocketDesconectado() {
    m_usuariosOnlineChat.clear();
    renderizarPainelPresencaChat();
}

void CfrmProcessosWorkstation::chatPacienteSocketErro(QAbstractSocket::SocketError) {
    if (!m_lblStatusChat || !m_socketChatPaciente) return;
    mostrarStatusChat(
        textoIdioma(QString::fromUtf8("Tempo real indisponível (%0) - mensagens continuam atualizando a cada poucos "
                                      "segundos."),
                    QStringLiteral("Real-time unavailable (%0) - messages keep updating every few seconds."))
            .replace(QStringLiteral("%0"), m_socketChatPaciente->errorString()));
}

void CfrmProcessosWorkstation::pollChatPaciente() {
    if (m_suspenso) {
        m_pollPendente = true;
        return;
    }
    if (telaAtual() != Tela::Paciente || m_sessao->idAcesso() <= 0 || m_uidAtendimentoAtual.isEmpty() ||
        !m_txtUsuario || !m_txtSenha || m_abandonada)
        return;
    if (m_carregandoUltimaPagina || m_respostaPollChat) {
        m_pollPendente = true;
        return;
    }
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return;
    const QString uid = m_uidAtendimentoAtual;
    const QString email = m_txtUsuario->text();
    const qint32 id = m_sessao->idAcesso();
    const int geracao = m_geracaoConversa;
    QNetworkRequest pedido(QUrl(base + QStringLiteral("/api/v1/Chat/ListGroupMessage/") +
                                QString::fromLatin1(QUrl::toPercentEncoding(uid)) + QLatin1Char('/') +
                                QString::number(id) + QStringLiteral("/0")));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* r = gerenciadorRede()->get(pedido);
    m_respostaPollChat = r;
    auto* limite = new QTimer(r);
    limite->setSingleShot(true);
    connect(limite, &QTimer::timeout, r, &QNetworkReply::abort);
    limite->start(temposNuvem().abortoPollChatMs);
    connect(r, &QNetworkReply::finished, this,
            [this, uid, email, id, geracao] { concluirPollChatPaciente(uid, email, id, geracao); });
}

void CfrmProcessosWorkstation::concluirPollChatPaciente(const QString& uid, const QString& email, qint32 idAcesso,
                                                        int geracao) {
    if (!m_respostaPollChat) return;
    QNetworkReply* r = m_respostaPollChat;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect is not followed and is no page: it reads as a failure.
    const bool erro = r->error() != QNetworkReply::NoError || status < 200 || status >= 300;
    const QByteArray corpo = erro ? QByteArray() : r->readAll();
    r->deleteLater();
    m_respostaPollChat = nullptr;
    if (geracao == m_geracaoConversa) {
        if (erro)
            mostrarStatusChat(textoIdioma(QStringLiteral("Falha ao atualizar a conversa."),
                                          QStringLiteral("Failed to update the conversation.")));
        else if (m_suspenso)
            m_pollPendente = true;
        else
            aplicarUltimaPaginaChatPaciente(corpo, uid, idAcesso, email);
    }
    if (m_pollPendente) {
        m_pollPendente = false;
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::pollChatPaciente);
    }
}

void CfrmProcessosWorkstation::abortarPollChat() {
    // Aborted on purpose: no failure to show, nothing to apply.
    if (!m_respostaPollChat) return;
    QNetworkReply* r = m_respostaPollChat;
    m_respostaPollChat = nullptr;
    disconnect(r, nullptr, this, nullptr);
    r->abort();
    r->deleteLater();
}

void CfrmProcessosWorkstation::pararChatNaVolta() {
    if (m_timerPollChat) m_timerPollChat->stop();
    m_pollPendente = false;
    abortarPollChat();
    fecharSocketChatPaciente();
}

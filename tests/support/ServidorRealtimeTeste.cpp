/*
 * Plays the server side of a realtime transcription WebSocket on a free local port, with or
 * without TLS. Text frames from clients are parsed and kept in arrival order, and a commit frame
 * takes the next scripted reply, sent after its delay as deltas and then the completed transcript.
 * It has no thread of its own: accepting, reading and the timed replies need the event loop of the
 * thread it lives on, so a test that blocks that thread gets no answer.
 */
#include "support/ServidorRealtimeTeste.h"

#include "platform/JsonExterno.h"
#include "support/ServidorHttpTeste.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace ozra::teste {

ServidorRealtimeTeste::ServidorRealtimeTeste(bool tls)
    : m_servidor(std::make_unique<QWebSocketServer>(
          QStringLiteral("realtime-teste"), tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode)) {
    if (tls) {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(ServidorHttpTeste::certificado());
        c.setPrivateKey(ServidorHttpTeste::chavePrivada());
        // The server asks the client for no certificate; the client must still trust this one, for
        // instance through `ConfiancaCertificadoTeste`.
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_servidor->setSslConfiguration(c);
    }
    connect(m_servidor.get(), &QWebSocketServer::newConnection, this, [this] {
        // Sends and closes go to the newest connection only, as each accepted socket replaces
        // `m_cliente`; frames from earlier sockets are still recorded.
        while (QWebSocket* s = m_servidor->nextPendingConnection()) {
            ++m_conexoes;
            s->setParent(this);
            m_cliente = s;
            m_pedido = s->request();
            connect(s, &QWebSocket::textMessageReceived, this, [this](const QString& texto) {
                const QJsonObject o = ozra::plataforma::lerJson(texto.toUtf8()).object();
                // Recording and the signal come before the reply, so a slot called directly by the
                // signal can still add to `respostas` the answer to this very commit.
                m_quadros << o;
                emit quadroRecebido(o);
                if (o.value(QStringLiteral("type")).toString() == QLatin1String("input_audio_buffer.commit"))
                    responderCommit();
            });
            connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
            // A negative delay sends no confirmation, while 0 sends it on a later turn of the
            // event loop. The type is copied now, so changing it later affects only later
            // connections, and with the socket as context the timer dies with it.
            if (atrasoConfirmacaoMs >= 0) {
                const QString tipo = tipoConfirmacao;
                QTimer::singleShot(atrasoConfirmacaoMs, s,
                                   [s, tipo] { s->sendTextMessage(QStringLiteral("{\"type\":\"%1\"}").arg(tipo)); });
            }
        }
    });
    m_servidor->listen(QHostAddress::LocalHost, 0);
}

ServidorRealtimeTeste::~ServidorRealtimeTeste() {
    // The connections go before the listener, both before the application.
    if (m_cliente) m_cliente->abort();
    // `abort` may already have scheduled `deleteLater`; deleting here does not wait for an event
    // loop that may never run again.
    delete m_cliente.data();
    m_servidor->close();
}

bool ServidorRealtimeTeste::ouvindo() const {
    return m_servidor->isListening();
}

QString ServidorRealtimeTeste::base() const {
    const bool tls = m_servidor->secureMode() == QWebSocketServer::SecureMode;
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_servidor->serverPort());
}

QList<QJsonObject> ServidorRealtimeTeste::quadrosDoTipo(const QString& tipo) const {
    QList<QJsonObject> r;
    for (const QJsonObject& o : m_quadros)
        if (o.value(QStringLiteral("type")).toString() == tipo) r << o;
    return r;
}

// Joins the audio of the append frames in arrival order. A frame whose base64 is malformed adds
// nothing, rather than a partly decoded piece.
QByteArray ServidorRealtimeTeste::audioRecebido() const {
    QByteArray pcm;
    for (const QJsonObject& o : quadrosDoTipo(QStringLiteral("input_audio_buffer.append")))
        pcm += QByteArray::fromBase64(o.value(QStringLiteral("audio")).toString().toLatin1(),
                                      QByteArray::AbortOnBase64DecodingErrors);
    return pcm;
}

void ServidorRealtimeTeste::enviar(const QString& texto) {
    if (m_cliente) m_cliente->sendTextMessage(texto);
}

// An empty `mensagem` leaves the "message" field out altogether instead of sending it empty.
void ServidorRealtimeTeste::enviarErro(const QString& mensagem) {
    QJsonObject erro{{QStringLiteral("type"), QStringLiteral("invalid_request_error")}};
    if (!mensagem.isEmpty()) erro.insert(QStringLiteral("message"), mensagem);
    enviar(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("error"), erro}})
            .toJson(QJsonDocument::Compact)));
}

void ServidorRealtimeTeste::fechar() {
    if (m_cliente) m_cliente->close();
}

// Each commit uses up one reply; with none left it is recorded but gets no answer. The delays run
// independently: two commits arriving together with delays of 200 and 50 ms are answered second
// first.
void ServidorRealtimeTeste::responderCommit() {
    if (respostas.isEmpty() || !m_cliente) return;
    const RespostaCommit r = respostas.takeFirst();
    // The reply stays bound to the socket current at the commit: if that one is gone when the
    // timer fires, the reply is dropped, not sent to a newer connection.
    QPointer<QWebSocket> s = m_cliente;
    QTimer::singleShot(r.atrasoMs, this, [s, r] {
        if (!s) return;
        for (const QString& d : r.deltas)
            s->sendTextMessage(QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("type"),
                                           QStringLiteral("conversation.item.input_audio_transcription.delta")},
                                          {QStringLiteral("item_id"), r.item},
                                          {QStringLiteral("delta"), d}})
                    .toJson(QJsonDocument::Compact)));
        s->sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("type"),
                                       QStringLiteral("conversation.item.input_audio_transcription.completed")},
                                      {QStringLiteral("item_id"), r.item},
                                      {QStringLiteral("transcript"), r.transcricao}})
                .toJson(QJsonDocument::Compact)));
    });
}

}  // namespace ozra::teste

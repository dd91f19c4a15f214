#pragma once
// The realtime transcription service as the tests play it: a
// QWebSocketServer on 127.0.0.1 (plain, or TLS with the certificate of the
// HTTPS test server, which `ConfiancaCertificadoTeste` makes trusted) on the
// thread that made it. It records the opening request and every text frame,
// confirms the session after a set delay (or never), answers each commit
// with scripted deltas and one completed event, and sends on request an
// error event, any raw frame, or closes the connection.

#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QWebSocket;
class QWebSocketServer;

namespace ozra::teste {

/// How the server answers one commit.
struct RespostaCommit {
    QString item;
    QStringList deltas;
    QString transcricao;
    int atrasoMs = 0;  ///< from the commit to the first delta
};

class ServidorRealtimeTeste : public QObject {
    Q_OBJECT
public:
    explicit ServidorRealtimeTeste(bool tls = false);
    ~ServidorRealtimeTeste() override;

    bool ouvindo() const;
    /// "http://127.0.0.1:<port>" or "https://…": the provider base setting.
    QString base() const;

    /// Milliseconds from the connection to the confirmation; negative: never.
    int atrasoConfirmacaoMs = 0;
    QString tipoConfirmacao = QStringLiteral("session.updated");
    /// Taken in order, one per commit; a commit beyond them is not answered.
    QList<RespostaCommit> respostas;

    // What arrived.
    int conexoes() const { return m_conexoes; }
    QNetworkRequest pedido() const { return m_pedido; }
    QList<QJsonObject> quadros() const { return m_quadros; }
    QList<QJsonObject> quadrosDoTipo(const QString& tipo) const;
    /// The PCM of every append, in order, decoded.
    QByteArray audioRecebido() const;

    // Actions on the open connection.
    void enviar(const QString& texto);
    void enviarErro(const QString& mensagem);  ///< an empty text: no "message"
    void fechar();

signals:
    void quadroRecebido(const QJsonObject& quadro);

private:
    void responderCommit();

    std::unique_ptr<QWebSocketServer> m_servidor;
    QPointer<QWebSocket> m_cliente;
    QNetworkRequest m_pedido;
    QList<QJsonObject> m_quadros;
    int m_conexoes = 0;
};

}  // namespace ozra::teste

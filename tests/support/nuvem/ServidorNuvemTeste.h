#pragma once
// A cloud back end of our own on 127.0.0.1, for the tests of the cloud
// workstation and for a hand run (the program servidor-nuvem-teste). The
// maker's service is not part of this system; this one speaks the requests,
// bodies and answers the cloud clients rely on:
// - REST under "api/v1/" with JSON bodies, over HTTPS (a certificate made by
//   Debian's openssl for this process, trusted only through
//   `ConfiancaCertificadoTeste`) or, for a hand run, plain HTTP;
// - the two WebSocket endpoints on the same base, "ws/chat?uid=…&id=…" and
//   "ws/notificacoes?id=…" (wss over TLS): text frames both ways, sent with
//   http().enviarWebSocket and read with http().mensagensWebSocket;
// - the file-storage service on a port of its own (the storage list's links
//   point there);
// - every request recorded whole (ServidorHttpTeste);
// - uploads into an appointment's storage and new appointments, each body
//   checked as the cloud reads it (every account has the access id 55);
// - per route a fault in place of the answer (`falhar`).
//
// The back end issues no token: every request for an account carries
// "email" and "senha" in its JSON body, checked each time. Its data (accounts,
// clinics, appointments, files) lives in memory behind one lock; the replies
// are made on the server's thread.

#include "support/ServidorHttpTeste.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace ozra::teste {

/// One account of the test cloud.
struct ContaNuvemTeste {
    QString email;
    QString senha;
    /// "P" asks for a password change at the next sign-in; anything else
    /// (empty too) signs in normally.
    QString status;
    QString nome;
    QString telefone;
};

/// What a route answers in place of its normal reply.
enum class FalhaNuvem {
    Nenhuma,
    Erro500Message,           ///< 500 {"Message": texto}
    Erro500ExceptionMessage,  ///< 500 {"ExceptionMessage": texto}
    Html,                     ///< 200 with an HTML page
    JsonMalformado,           ///< 200 with JSON cut in the middle of a value
    Truncado,                 ///< 200 announcing more bytes than it sends, then closing
    Mudo,                     ///< takes the request and never answers
    Redirecionar,             ///< 302 to the same path on another loopback port
    Gigante,                  ///< 200 whose body never ends
    /// The appointment list answers its first page for every page asked.
    RepetirPrimeiraPagina,
    /// 200 {"Total": texto}, the text as it stands in the JSON.
    ValorTotal,
    /// The normal reply, texto milliseconds late.
    Lento,
};

class ServidorNuvemTeste {
public:
    /// `primeiraPorta` 0 takes free ports; else the REST service listens on
    /// it and the storage on the next one.
    explicit ServidorNuvemTeste(ServidorHttpTeste::Protocolo protocolo = ServidorHttpTeste::Protocolo::Https,
                                quint16 primeiraPorta = 0);
    ~ServidorNuvemTeste();
    ServidorNuvemTeste(const ServidorNuvemTeste&) = delete;
    ServidorNuvemTeste& operator=(const ServidorNuvemTeste&) = delete;

    /// The REST base, "https://127.0.0.1:<port>" without a trailing "/".
    QString base() const;
    /// The storage service's base, likewise.
    QString baseArmazenamento() const;
    bool ouvindo() const;

    void adicionarConta(const ContaNuvemTeste& conta);
    /// The account as it is now (a password change or a sign-up changes
    /// it); an empty e-mail when there is none.
    ContaNuvemTeste conta(const QString& email) const;
    void adicionarClinica(int id, const QString& nome);
    /// One row of the appointment list, as the list answers it.
    void adicionarAtendimento(const QJsonObject& linha);
    /// A file of an appointment's storage, served by the storage port;
    /// listed with its "Date" when `data` is valid. The upload route
    /// ("api/v1/Storage/Upload/<uid>/<folder>/dcm", multipart) stores files
    /// the same way, dated at their arrival.
    void adicionarArquivo(const QString& uid, const QString& serie, const QString& nome, const QByteArray& dados,
                          const QDateTime& data = QDateTime());
    /// Position pictures and voice messages uploaded from now on are also
    /// stored in `outro`, and their links point to its storage: Qt's media
    /// player fetches through its own HTTP client, which trusts no test
    /// certificate, so a TLS cloud hands them out from a plain HTTP one.
    /// `outro` outlives this server.
    void espelharMidiaChat(ServidorNuvemTeste& outro);
    /// The names stored for `uid` in folder `serie`, in order.
    QStringList arquivos(const QString& uid, const QString& serie) const;
    /// Accounts, clinics, appointments and files for a hand run and the
    /// end-to-end tests: "dentista@clinica.test" / "senha-dentista" and
    /// "primeiro@clinica.test" / "senha-provisoria" (status "P").
    void carregarExemplo();

    /// The group chat of appointment `uid`: a message written by account
    /// `email` (its access id is the one PostAcessoLogado answers), with
    /// `data` as its ISO date; its id, the next of the whole cloud. With
    /// `anunciar` every open chat socket gets {"type":"message","uid":…}.
    qint64 publicarMensagemChat(const QString& uid, const QString& email, const QString& texto,
                                const QString& data = QStringLiteral("2026-12-28T10:00:00"), bool anunciar = true);
    /// PostTemAcesso answers false for `email` and `uid` from now on (every
    /// account may see every appointment otherwise).
    void negarAcesso(const QString& email, const QString& uid);
    /// The shares and invitations of `uid` held now (the sharing routes
    /// under "api/v1/Compartilhamento/"; a share is listed for its receiver
    /// with "Compartilhado" true and announced on the notification socket,
    /// as is a chat message; "api/v1/Chat/ListaNaoLidas" answers the
    /// messages of other accounts beyond the watermarks sent and the shares
    /// beyond the seen share id).
    int compartilhamentos(const QString& uid) const;
    /// The messages of `uid` held now.
    int mensagensChat(const QString& uid) const;
    /// The access id the chat gives `email` (0 for an unknown account).
    int idAcessoChat(const QString& email) const;

    /// `caminho` (as "/api/v1/Clinica/PostListaAcesso") answers with the
    /// fault until it is set back to `Nenhuma`. `texto` is the message of
    /// the two 500 faults.
    void falhar(const QByteArray& caminho, FalhaNuvem falha, const QString& texto = QString());

    QList<PedidoHttp> pedidos() const;
    QList<PedidoHttp> pedidos(const QByteArray& caminho) const;
    /// Connections that reached the port a redirect points to.
    /// The requests other than the appointment list's own page and count
    /// requests and the notifications' (the unread query, the access id it
    /// resolves and the push socket): what a sign-in or an account action
    /// sends.
    int pedidosForaDaLista() const;
    int conexoesDesvio() const;
    /// The server under it (its own scripts take precedence over the cloud).
    ServidorHttpTeste& http();

    struct Dados;

private:
    std::unique_ptr<ServidorHttpTeste> m_http;
    std::unique_ptr<ServidorHttpTeste> m_desvio;
    std::shared_ptr<Dados> m_dados;
};

}  // namespace ozra::teste

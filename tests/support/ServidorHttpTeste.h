#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of every web peer.
//
// It runs on a thread of its own, so a caller that blocks its thread while
// it waits (a blocking download, a request made from a worker) still gets
// its answer. Each path may have its scripted reply (status, headers, body
// in pieces with delays, a stall, an early close, more bytes than it
// announces, a redirect, no answer at all); other paths get the default
// reply. Every request is kept whole (method, target, headers, body by
// Content-Length) with the connection it came on, and the server counts the
// connections open at once and the requests being answered at once (from
// its arrival to the reply's last byte). It may listen on several ports,
// which a client takes for several hosts. The TLS variant speaks HTTPS with
// a certificate
// for 127.0.0.1 made by Debian's `openssl` for this test process; a client
// trusts it only through `ConfiancaCertificadoTeste`.
//
// Every reply closes its connection once sent (or stays silent and open,
// when scripted so); all members may be used from any thread.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace ozra::teste {

struct PedidoHttp {
    QByteArray metodo;
    QByteArray alvo;                          ///< the path with its query, as sent
    QMap<QByteArray, QByteArray> cabecalhos;  ///< names in lower case
    QByteArray corpo;                         ///< the body, or its first `guardarCorpoAte` bytes
    qint64 tamanhoCorpo = 0;                  ///< the body's whole size (its Content-Length)
    int conexao = 0;                          ///< the connection's number, from 1 in order of arrival
    int porta = 0;                            ///< the index of the port it came to
};

/// One part of a multipart/form-data body.
struct ParteFormulario {
    QByteArray disposicao;  ///< its Content-Disposition header's value
    QByteArray corpo;
};

/// A piece of a reply's body, sent `atrasoMs` after the one before.
struct PedacoResposta {
    int atrasoMs = 0;
    QByteArray dados;
};

/// What the server answers to one request.
struct RespostaRoteiro {
    int status = 200;
    /// Headers beside Content-Length and Connection, in order.
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QList<PedacoResposta> pedacos;
    /// The Content-Length sent: -1 the body's real size, -2 none (the body
    /// ends with the connection), any other value as it stands.
    qint64 tamanhoAnunciado = -1;
    /// After the last piece: close the connection, or stay silent with it
    /// open until the client goes.
    bool calarNoFim = false;
    /// Take the request and never answer.
    bool semResposta = false;
    /// Wait before the status line.
    int atrasoInicioMs = 0;
    /// Wait before the status line (after `atrasoInicioMs`) until this holds,
    /// asked on the server's thread every few milliseconds: an answer held
    /// until the test's own condition (the client's other requests have
    /// arrived, the test has acted), which no load can reorder. It starts
    /// anyway after 30 s, so that a client that never meets it fails.
    std::function<bool()> iniciarQuando;
    /// After the last piece, send it again and again until the client goes
    /// (a body that never ends).
    bool repetirUltimo = false;
    /// The body in HTTP chunks (Transfer-Encoding: chunked, no
    /// Content-Length): each piece one chunk, the last chunk sent after the
    /// last piece unless `semBlocoFinal` (a stream cut mid-way) or
    /// `calarNoFim`.
    bool emBlocos = false;
    bool semBlocoFinal = false;

    /// The whole body at once.
    static RespostaRoteiro texto(int status, const QByteArray& corpo,
                                 const QByteArray& tipo = "text/plain; charset=utf-8");
    static RespostaRoteiro json(int status, const QByteArray& corpo);
    /// A redirect with an empty body.
    static RespostaRoteiro redirecionar(int status, const QByteArray& destino);
    /// `corpo` in `n` pieces, `intervaloMs` apart (the first one too).
    static RespostaRoteiro gotejar(const QByteArray& corpo, int n, int intervaloMs);
    /// Announces `anunciado` bytes, sends `inicio` and then nothing.
    static RespostaRoteiro travar(const QByteArray& inicio, qint64 anunciado);
    /// Announces `anunciado` bytes, sends `inicio` and closes. The client
    /// may send the request again on its own: see `pedidosDeEnviosCortados`.
    static RespostaRoteiro cortar(const QByteArray& inicio, qint64 anunciado);
    static RespostaRoteiro mudo();
    /// A 200 without a Content-Length whose body is `pedaco` repeated
    /// until the client closes the connection.
    static RespostaRoteiro semFim(const QByteArray& pedaco);
    /// A 200 "text/event-stream" in chunks, one per piece, each sent its
    /// delay after the one before (server-sent events as a streaming API
    /// sends them).
    static RespostaRoteiro eventos(const QList<PedacoResposta>& pedacos);

    RespostaRoteiro& com(const QByteArray& nome, const QByteArray& valor);
    QByteArray corpo() const;
};

class ServidorHttpTeste {
public:
    enum class Protocolo { Http, Https };
    /// `primeiraPorta` above 0 listens on that port and the ones after it
    /// (a hand run's fixed address); 0 takes free ports.
    explicit ServidorHttpTeste(Protocolo protocolo = Protocolo::Http, int portas = 1, quint16 primeiraPorta = 0);
    ~ServidorHttpTeste();
    ServidorHttpTeste(const ServidorHttpTeste&) = delete;
    ServidorHttpTeste& operator=(const ServidorHttpTeste&) = delete;

    /// "http://127.0.0.1:<port>/" (or https) of the port of index `indice`.
    QString base(int indice = 0) const;
    quint16 porta(int indice = 0) const;

    /// The reply to paths without a script of their own (at first
    /// `RespostaRoteiro::texto(200, "ok")`).
    void responderPadrao(const RespostaRoteiro& resposta);
    /// The reply to `caminho` (the target without its query). The last
    /// script given for a path, fixed or made per request, is the one used.
    void roteiro(const QByteArray& caminho, const RespostaRoteiro& resposta);
    /// The reply to `caminho` made from each request by `responder`, on the
    /// server's thread (a reply computed from the body, a count of calls).
    using Responder = std::function<RespostaRoteiro(const PedidoHttp&)>;
    void roteiroDinamico(const QByteArray& caminho, Responder responder);
    /// The reply to every path without a script of its own, made per
    /// request (a service that reads the path's own segments); it takes the
    /// place of `responderPadrao`.
    void responderPadraoDinamico(Responder responder);
    /// Keeps at most `bytes` of every request body from now on, counting
    /// and dropping the rest (a large upload that need not fill the memory).
    void guardarCorpoAte(qint64 bytes);
    /// Connections opened from now on read at most `bytesPorPasso` bytes
    /// every `intervaloMs` on average, kept in wall time however loaded the
    /// machine (a slow peer: the sender's upload progress moves steadily but
    /// slowly); 0 reads at full speed again. Only the first `ateBytes` bytes
    /// of a connection are read so; the rest comes at full speed.
    void lerDevagar(qint64 bytesPorPasso, int intervaloMs, qint64 ateBytes = std::numeric_limits<qint64>::max());
    /// Whether every port listens.
    bool ouvindo() const;

    /// Requests to `caminho` that ask for a WebSocket upgrade are accepted
    /// (101, RFC 6455 handshake) and the connection stays open for text
    /// frames both ways; the upgrade request is recorded like any other.
    void aceitarWebSocket(const QByteArray& caminho);
    /// Sends `texto` as one text frame on every open socket of `caminho`;
    /// the number of sockets it went to.
    int enviarWebSocket(const QByteArray& caminho, const QByteArray& texto);
    /// Upgrades to `caminho` are refused from now on (the request gets the
    /// path's normal reply); sockets already open stay.
    void recusarWebSocket(const QByteArray& caminho);
    /// `enviarWebSocket` without waiting for it: safe from a responder, on
    /// the server's own thread.
    void anunciarWebSocket(const QByteArray& caminho, const QByteArray& texto);
    /// The text frames clients sent, in order: (path, text).
    QList<QPair<QByteArray, QByteArray>> mensagensWebSocket() const;

    /// Every request so far, in order of arrival.
    QList<PedidoHttp> pedidos() const;
    /// The requests whose path (without the query) is `caminho`.
    QList<PedidoHttp> pedidos(const QByteArray& caminho) const;
    /// The most connections that were open at once.
    int maximoConexoes() const;
    /// Connections open now.
    int conexoesAbertas() const;
    /// The most requests being answered at once, on every port or on one.
    int maximoSimultaneos() const;
    int maximoSimultaneos(int indicePorta) const;
    /// Waits (without an event loop) until `n` requests arrived.
    bool esperarPedidos(int n, int limiteMs) const;

    /// The certificate of the TLS variant (the same for the whole process).
    static QSslCertificate certificado();
    /// Its private key, for the other TLS test servers of this process.
    static QSslKey chavePrivada();

    /// The parts of a multipart/form-data request, in order.
    static QList<ParteFormulario> partes(const PedidoHttp& p);

    struct Estado;

private:
    std::shared_ptr<Estado> m_estado;
};

/// While alive, the test server's certificate is a trusted authority for
/// every request of this process.
class ConfiancaCertificadoTeste {
public:
    ConfiancaCertificadoTeste();
    ~ConfiancaCertificadoTeste();

private:
    QSslConfiguration m_anterior;
};

/// Whether `pedidos` requests are what `envios` sends of the client make
/// to answers that `cortar` cuts short. Qt's HTTP layer sends a request
/// again, up to three times, when the connection ends before the answer
/// does and the layer had not yet begun to read that answer. It has not
/// when the answer was already there as it finished writing the request
/// and looked once (it reads it then without noting that it reads): on
/// 127.0.0.1, with this server's thread in the same process, a loaded
/// machine lets the whole cut answer arrive in that moment. A complete
/// answer ends before the connection does, so only a cut one is sent again.
::testing::AssertionResult pedidosDeEnviosCortados(qsizetype pedidos, int envios);

}  // namespace ozra::teste

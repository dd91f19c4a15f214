#include "support/ServidorHttpTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>

namespace ozra::teste {

namespace {

/// The certificate and key of the TLS variant, made once per process.
struct Credencial {
    QSslCertificate certificado;
    QSslKey chave;
};

// The first call runs openssl and may take seconds; later calls get the same object. When openssl
// fails, the running test is marked failed and both members stay null for the rest of the process.
// The files are read into memory before the temporary folder goes.
const Credencial& credencial() {
    static const Credencial c = [] {
        Credencial r;
        QTemporaryDir pasta;
        const QString cert = pasta.filePath(QStringLiteral("cert.pem"));
        const QString chave = pasta.filePath(QStringLiteral("chave.pem"));
        QProcess openssl;
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), chave, QStringLiteral("-out"), cert});
        // waitForFinished is also false when openssl could not be started, so a machine without it
        // ends here too.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            ADD_FAILURE() << "openssl did not make the test certificate: "
                          << openssl.readAllStandardError().toStdString();
            return r;
        }
        QFile fc(cert), fk(chave);
        if (fc.open(QIODevice::ReadOnly)) r.certificado = QSslCertificate(fc.readAll(), QSsl::Pem);
        if (fk.open(QIODevice::ReadOnly)) r.chave = QSslKey(fk.readAll(), QSsl::Rsa, QSsl::Pem);
        EXPECT_FALSE(r.certificado.isNull());
        EXPECT_FALSE(r.chave.isNull());
        return r;
    }();
    return c;
}

QByteArray razao(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Scripts and WebSocket paths are keyed without the query: "/a?b=1" is looked up as "/a".
QByteArray semConsulta(const QByteArray& alvo) {
    const int q = alvo.indexOf('?');
    return q < 0 ? alvo : alvo.left(q);
}

}  // namespace

// An empty body adds no piece and an empty type no header, so the other makers can start from here
// and add their own.
RespostaRoteiro RespostaRoteiro::texto(int status, const QByteArray& corpo, const QByteArray& tipo) {
    RespostaRoteiro r;
    r.status = status;
    if (!tipo.isEmpty()) r.cabecalhos.append({"Content-Type", tipo});
    if (!corpo.isEmpty()) r.pedacos.append({0, corpo});
    return r;
}

RespostaRoteiro RespostaRoteiro::json(int status, const QByteArray& corpo) {
    return texto(status, corpo, "application/json; charset=utf-8");
}

RespostaRoteiro RespostaRoteiro::redirecionar(int status, const QByteArray& destino) {
    return texto(status, QByteArray(), QByteArray()).com("Location", destino);
}

// The step is rounded up, so no more than `n` pieces come out: 10 bytes in 4 give a step of (10 +
// 3) / 4 = 3 and pieces of 3, 3, 3 and 1. An empty body gives none. Each piece waits `intervaloMs`
// after the one before, the first one too.
RespostaRoteiro RespostaRoteiro::gotejar(const QByteArray& corpo, int n, int intervaloMs) {
    RespostaRoteiro r = texto(200, QByteArray(), "application/octet-stream");
    const int passo = (corpo.size() + n - 1) / qMax(1, n);
    for (int i = 0; i < corpo.size(); i += passo) r.pedacos.append({intervaloMs, corpo.mid(i, passo)});
    return r;
}

// With `anunciado` above the size of `inicio`, the client waits for bytes that never come on a
// connection left open. The request counts as being answered until that connection ends.
RespostaRoteiro RespostaRoteiro::travar(const QByteArray& inicio, qint64 anunciado) {
    RespostaRoteiro r = texto(200, inicio, "application/octet-stream");
    r.tamanhoAnunciado = anunciado;
    r.calarNoFim = true;
    return r;
}

// As travar, but the connection is closed after `inicio`, so the client sees a body shorter than
// its Content-Length.
RespostaRoteiro RespostaRoteiro::cortar(const QByteArray& inicio, qint64 anunciado) {
    RespostaRoteiro r = texto(200, inicio, "application/octet-stream");
    r.tamanhoAnunciado = anunciado;
    return r;
}

RespostaRoteiro RespostaRoteiro::mudo() {
    RespostaRoteiro r;
    r.semResposta = true;
    return r;
}

// The size -2 leaves Content-Length out, so nothing tells the client where the body ends, and the
// last piece is sent again until the client goes.
RespostaRoteiro RespostaRoteiro::semFim(const QByteArray& pedaco) {
    RespostaRoteiro r = texto(200, pedaco, "application/json");
    r.tamanhoAnunciado = -2;
    r.repetirUltimo = true;
    return r;
}

// The body goes out chunked, as its length is not announced; each piece keeps its own delay.
RespostaRoteiro RespostaRoteiro::eventos(const QList<PedacoResposta>& pedacos) {
    RespostaRoteiro r = texto(200, QByteArray(), "text/event-stream");
    r.pedacos = pedacos;
    r.emBlocos = true;
    return r;
}

// Appends without looking for the same name, so a header given twice is sent twice. Returns the
// reply itself so calls can be chained.
RespostaRoteiro& RespostaRoteiro::com(const QByteArray& nome, const QByteArray& valor) {
    cabecalhos.append({nome, valor});
    return *this;
}

QByteArray RespostaRoteiro::corpo() const {
    QByteArray b;
    for (const PedacoResposta& p : pedacos) b += p.dados;
    return b;
}

class NucleoServidor;

// What both threads share. The mutex guards the scripts, the records and the counters; the atomics
// are read without it. `protocolo`, `portas` and `ouvindo` are set by the constructor and only
// read afterwards.
struct ServidorHttpTeste::Estado {
    mutable std::mutex mutex;
    // Notified after a request is recorded; esperarPedidos waits on it.
    mutable std::condition_variable chegou;
    QList<PedidoHttp> pedidos;
    QMap<QByteArray, RespostaRoteiro> roteiros;
    QMap<QByteArray, ServidorHttpTeste::Responder> dinamicos;
    ServidorHttpTeste::Responder padraoDinamico;
    bool ouvindo = false;
    QList<QByteArray> caminhosWebSocket;
    QList<QPair<QByteArray, QByteArray>> mensagensWebSocket;
    /// Open sockets by path; on the server's thread only.
    QMap<QByteArray, QList<QPointer<QTcpSocket>>> socketsWebSocket;
    // The reply of last resort, for a path with no script and no responder when no default
    // responder is set either.
    RespostaRoteiro padrao = RespostaRoteiro::texto(200, "ok");
    /// Body bytes kept per request; the rest is counted and dropped.
    std::atomic<qint64> corpoGuardado{std::numeric_limits<qint64>::max()};
    /// Above 0: connections opened from now on read this many bytes every
    /// `intervaloLeitura` ms on average (a slow peer; the sender's progress
    /// slows with it).
    std::atomic<qint64> bytesPorLeitura{0};
    std::atomic<int> intervaloLeitura{0};
    /// The bytes of a connection read at that pace; the rest at full speed.
    std::atomic<qint64> limiteLeituraLenta{std::numeric_limits<qint64>::max()};
    // Connections from their acceptance until their socket is destroyed; `maximo` is the highest
    // that count has been.
    int abertas = 0;
    int maximo = 0;
    int conexoes = 0;
    // Requests from the moment their reply is chosen until its end. An idle connection adds to
    // `abertas` but not here.
    int emAndamento = 0;
    int maximoAndamento = 0;
    // One entry per port, made by the constructor before any listener exists: ler indexes both
    // lists without checking their size.
    QList<int> emAndamentoPorta;
    QList<int> maximoAndamentoPorta;
    Protocolo protocolo = Protocolo::Http;
    QList<quint16> portas;
    QThread fio;
    QObject* raiz = nullptr;  ///< on the server's thread; owns the listeners
};

/// The listening socket and its connections, on the server's thread.
class NucleoServidor : public QTcpServer {
public:
    NucleoServidor(ServidorHttpTeste::Estado* e, int indice, QObject* pai)
        : QTcpServer(pai), m_estado(e), m_indice(indice) {
        // One signal may stand for several connections, so the queue is emptied each time.
        QObject::connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) aceitar(s);
        });
    }

protected:
    // Plain HTTP keeps Qt's own socket. For HTTPS the socket is made here, with its certificate
    // and key set before the handshake starts, and put in the pending queue so that aceitar gets
    // it like any other.
    void incomingConnection(qintptr descritor) override {
        if (m_estado->protocolo == ServidorHttpTeste::Protocolo::Http) {
            QTcpServer::incomingConnection(descritor);
            return;
        }
        auto* s = new QSslSocket(this);
        if (!s->setSocketDescriptor(descritor)) {
            delete s;
            return;
        }
        s->setLocalCertificate(credencial().certificado);
        s->setPrivateKey(credencial().chave);
        addPendingConnection(s);
        s->startServerEncryption();
    }

private:
    // Sets up one connection. Its reading state lives in shared pointers held by the handlers
    // connected to the socket, so it goes when the socket does and needs no table of connections.
    void aceitar(QTcpSocket* s) {
        int numero = 0;
        {
            std::lock_guard<std::mutex> trava(m_estado->mutex);
            numero = ++m_estado->conexoes;
            m_estado->maximo = qMax(m_estado->maximo, ++m_estado->abertas);
        }
        ServidorHttpTeste::Estado* e = m_estado;
        // Captures the Estado and not `this`: when the server is taken down, its child sockets are
        // destroyed by the base class, after the members of NucleoServidor are gone.
        QObject::connect(s, &QObject::destroyed, [e] {
            std::lock_guard<std::mutex> trava(e->mutex);
            --e->abertas;
        });
        // Deleting the socket on disconnection is what fires the destroyed handlers, and so what
        // lowers the counters.
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        auto descartados = std::make_shared<qint64>(0);
        auto respondido = std::make_shared<bool>(false);
        // A request is being answered from its arrival to its last byte,
        // or to the connection's end.
        auto andamento = std::make_shared<std::function<void()>>();
        // Empty until ler has a request to answer. If the connection dies before the reply's end,
        // this is what takes the request off the count.
        QObject::connect(s, &QObject::destroyed, [andamento] {
            if (*andamento) (*andamento)();
        });
        const qint64 passo = m_estado->bytesPorLeitura.load();
        const int intervalo = m_estado->intervaloLeitura.load();
        const qint64 limiteLento = m_estado->limiteLeituraLenta.load();
        // The pace is kept in wall time from the first byte: a turn that
        // comes late on a loaded machine reads what the turns it missed
        // would have read. Read a fixed step per turn, the peer would slow
        // down with the load, and the sender, whose kernel holds megabytes
        // it already counted as sent, would see no progress for seconds.
        if (passo > 0) s->setReadBufferSize(passo * 8);
        auto relogio = std::make_shared<QElapsedTimer>();
        auto lidos = std::make_shared<qint64>(0);
        auto esperando = std::make_shared<bool>(false);
        // Owned by the connection below; the timer's copy dies with `s` too.
        auto receber = std::make_shared<std::function<void()>>();
        // The function calls itself again from a timer. Holding its own shared pointer would be a
        // cycle that never frees it, so it captures a plain pointer and the readyRead connection
        // keeps it alive.
        std::function<void()>* receberBruto = receber.get();
        *receber = [this, s, buffer, descartados, respondido, andamento, numero, passo, intervalo, limiteLento, relogio,
                    lidos, esperando, receberBruto] {
            // New bytes stay in the socket until the timer's turn, or each readyRead would read
            // ahead of the pace.
            if (*esperando) return;
            const bool lento = passo > 0 && *lidos < limiteLento;
            // Past the slow part the buffer limit is lifted (0 is no limit), and the rest comes in
            // at full speed.
            if (passo > 0 && !lento) s->setReadBufferSize(0);
            if (lento && !s->property("ozraWebSocket").isValid()) {
                if (!relogio->isValid()) relogio->start();
                // What should have been read by now, the first turn counting at once. With 1000
                // bytes every 10 ms, 0 ms gives 1000 and 25 ms gives (25 / 10 + 1) * 1000 = 3000,
                // so a turn that has read 1000 asks for 2000. The qMax keeps an interval of 0 from
                // dividing by zero.
                const qint64 devidos = (relogio->elapsed() / qMax(intervalo, 1) + 1) * passo;
                const QByteArray parte = s->read(qMax<qint64>(0, devidos - *lidos));
                *lidos += parte.size();
                *buffer += parte;
                *esperando = true;
                // Needed even if nothing new arrives: readyRead comes only for new data, and bytes
                // left behind by the pace would otherwise wait for ever.
                QTimer::singleShot(intervalo, s, [esperando, receberBruto] {
                    *esperando = false;
                    (*receberBruto)();
                });
            } else {
                *buffer += s->readAll();
            }
            // abrirWebSocket sets this property; from then on the bytes are frames, no longer
            // HTTP.
            if (s->property("ozraWebSocket").isValid()) {
                lerQuadros(s, *buffer);
                return;
            }
            // One request per connection: the reply says "Connection: close", and whatever follows
            // the first request is not parsed.
            if (!*respondido) ler(s, *buffer, *descartados, *respondido, *andamento, numero);
        };
        QObject::connect(s, &QTcpSocket::readyRead, s, [receber] { (*receber)(); });
    }

    // Called again with each batch of bytes. It starts over from the header each time and returns
    // without a trace, apart from dropped body bytes, until header and body are complete.
    void ler(QTcpSocket* s, QByteArray& buffer, qint64& descartados, bool& respondido, std::function<void()>& andamento,
             int numero) {
        const int fimCabecalho = buffer.indexOf("\r\n\r\n");
        if (fimCabecalho < 0) return;
        PedidoHttp p;
        p.conexao = numero;
        p.porta = m_indice;
        const QList<QByteArray> linhas = buffer.left(fimCabecalho).split('\n');
        const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
        p.metodo = primeira.value(0);
        p.alvo = primeira.value(1);
        for (int k = 1; k < linhas.size(); ++k) {
            const int dp = linhas[k].indexOf(':');
            // Names are stored in lower case, so every lookup below must use lower case too.
            if (dp > 0) p.cabecalhos.insert(linhas[k].left(dp).trimmed().toLower(), linhas[k].mid(dp + 1).trimmed());
        }
        // Without a Content-Length the body is taken as empty and the request is complete at the
        // end of its header.
        const qint64 tamanho = p.cabecalhos.value("content-length", "0").toLongLong();
        const qint64 guardar = qMin(tamanho, m_estado->corpoGuardado.load());
        // Bytes beyond the limit are counted and cut at each batch, so a large upload never piles
        // up. With a body of 1000 and a limit of 100, a first batch of 300 keeps 100 and counts
        // 200; the next 700 are all counted, and 100 + 900 = 1000 completes the request. `corpo`
        // then has 100 bytes and `tamanhoCorpo` says 1000.
        if (buffer.size() - fimCabecalho - 4 > guardar) {
            descartados += buffer.size() - fimCabecalho - 4 - guardar;
            buffer.truncate(int(fimCabecalho + 4 + guardar));
        }
        if (buffer.size() - fimCabecalho - 4 + descartados < tamanho) return;
        p.corpo = buffer.mid(fimCabecalho + 4, int(guardar));
        p.tamanhoCorpo = tamanho;
        buffer.clear();
        respondido = true;
        // An upgrade on a path that is not accepted falls through and gets an ordinary HTTP reply,
        // which the client takes as a refusal.
        if (p.cabecalhos.value("upgrade").toLower() == "websocket") {
            bool aceito = false;
            {
                std::lock_guard<std::mutex> trava(m_estado->mutex);
                aceito = m_estado->caminhosWebSocket.contains(semConsulta(p.alvo));
                if (aceito) m_estado->pedidos << p;
            }
            if (aceito) {
                m_estado->chegou.notify_all();
                abrirWebSocket(s, p);
                return;
            }
        }
        RespostaRoteiro r;
        ServidorHttpTeste::Responder dinamico;
        {
            std::lock_guard<std::mutex> trava(m_estado->mutex);
            // The order of choice is the path's responder, the path's fixed reply, the default
            // responder, then the default reply.
            dinamico = m_estado->dinamicos.value(semConsulta(p.alvo));
            if (!dinamico && !m_estado->roteiros.contains(semConsulta(p.alvo))) dinamico = m_estado->padraoDinamico;
        }
        // Made outside the lock: the responder may ask the server.
        if (dinamico) r = dinamico(p);
        {
            std::lock_guard<std::mutex> trava(m_estado->mutex);
            // Recorded after the responder has run, so a responder that asks for the requests does
            // not find its own there yet, but before a byte of the reply is sent: a client that
            // has its answer is already on record.
            m_estado->pedidos << p;
            if (!dinamico) r = m_estado->roteiros.value(semConsulta(p.alvo), m_estado->padrao);
            ServidorHttpTeste::Estado* e = m_estado;
            const int i = m_indice;
            e->maximoAndamento = qMax(e->maximoAndamento, ++e->emAndamento);
            e->maximoAndamentoPorta[i] = qMax(e->maximoAndamentoPorta[i], ++e->emAndamentoPorta[i]);
            // Undoes both increments. It is run once, by terminar at the reply's end or by the
            // socket's destroyed handler.
            andamento = [e, i] {
                std::lock_guard<std::mutex> t(e->mutex);
                --e->emAndamento;
                --e->emAndamentoPorta[i];
            };
        }
        m_estado->chegou.notify_all();
        // The reply is copied into shared ownership because timers may still be sending it after
        // the test has set another script for the path.
        responder(s, std::make_shared<const RespostaRoteiro>(r), &andamento);
    }

    void abrirWebSocket(QTcpSocket* s, const PedidoHttp& p) {
        // The client compares this hash of its own key with the one it expects, and gives up the
        // connection when they differ.
        const QByteArray aceite =
            QCryptographicHash::hash(p.cabecalhos.value("sec-websocket-key") + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                     QCryptographicHash::Sha1)
                .toBase64();
        s->write(
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            aceite + "\r\n\r\n");
        // Marks the connection as a WebSocket for the reader and keeps the path under which its
        // messages are recorded.
        s->setProperty("ozraWebSocket", semConsulta(p.alvo));
        // Entries are not removed when a socket closes: the QPointer turns null once it is
        // deleted, and the senders skip it.
        m_estado->socketsWebSocket[semConsulta(p.alvo)] << QPointer<QTcpSocket>(s);
    }

    /// The client's frames (masked, RFC 6455): text is recorded, a ping
    /// answered, a close answered and the connection ended.
    void lerQuadros(QTcpSocket* s, QByteArray& b) {
        // A batch may hold several frames or part of one. An incomplete frame stays in the buffer,
        // and the next batch parses it again from its first byte.
        while (b.size() >= 2) {
            const int opcode = static_cast<quint8>(b[0]) & 0x0F;
            const bool mascara = static_cast<quint8>(b[1]) & 0x80;
            qint64 n = static_cast<quint8>(b[1]) & 0x7F;
            int pos = 2;
            // Lengths up to 125 fit in the second byte; 126 announces two more bytes and 127
            // eight, the highest first. A length of 300 comes as 126, 1, 44: (1 << 8) | 44 = 300.
            if (n == 126) {
                if (b.size() < 4) return;
                n = (static_cast<quint8>(b[2]) << 8) | static_cast<quint8>(b[3]);
                pos = 4;
            } else if (n == 127) {
                if (b.size() < 10) return;
                n = 0;
                for (int i = 2; i < 10; ++i) n = (n << 8) | static_cast<quint8>(b[i]);
                pos = 10;
            }
            const int chave = pos;
            if (mascara) pos += 4;
            // Above 16 MiB, or negative because the top bit of the eight bytes was set, the
            // connection is dropped. The casts to int below rely on this limit.
            if (n < 0 || n > (1 << 24)) {
                s->abort();
                return;
            }
            // `pos` already counts the four mask bytes, so past this line both the key and the
            // payload are in the buffer.
            if (b.size() < pos + n) return;
            QByteArray carga = b.mid(pos, static_cast<int>(n));
            if (mascara)
                for (int i = 0; i < carga.size(); ++i) carga[i] = static_cast<char>(carga[i] ^ b[chave + (i % 4)]);
            b.remove(0, pos + static_cast<int>(n));
            // The frame has left the buffer by now, so an opcode not handled here is simply
            // skipped.
            if (opcode == 1) {
                std::lock_guard<std::mutex> trava(m_estado->mutex);
                m_estado->mensagensWebSocket.append({s->property("ozraWebSocket").toByteArray(), carga});
            } else if (opcode == 9) {
                s->write(quadro(10, carga));
            } else if (opcode == 8) {
                // The answer repeats the first two bytes of the client's payload, which carry the
                // close code; an empty payload gets an empty answer.
                s->write(quadro(8, carga.left(2)));
                s->disconnectFromHost();
                return;
            }
        }
    }

public:
    /// One unmasked frame of the server.
    static QByteArray quadro(int opcode, const QByteArray& carga) {
        QByteArray q;
        // The high bit marks the frame as the last of its message, so text (opcode 1) starts with
        // 0x81.
        q += static_cast<char>(0x80 | opcode);
        const qint64 n = carga.size();
        // The shortest form that fits, as the protocol asks: 300 bytes are announced as 126, 1,
        // 44, and 70000 take the eight-byte form.
        if (n < 126) {
            q += static_cast<char>(n);
        } else if (n < 65536) {
            q += static_cast<char>(126);
            q += static_cast<char>((n >> 8) & 0xFF);
            q += static_cast<char>(n & 0xFF);
        } else {
            q += static_cast<char>(127);
            for (int i = 7; i >= 0; --i) q += static_cast<char>((n >> (8 * i)) & 0xFF);
        }
        return q + carga;
    }

private:
    using Fim = std::function<void()>*;

    /// Ends the request's time of being answered, once.
    static void terminar(Fim fim) {
        // The function is taken out and the slot emptied before the call, so neither a second call
        // nor the destroyed handler can lower the counters again. A moved-from std::function may
        // hold anything, hence the explicit null.
        if (!*fim) return;
        const std::function<void()> f = std::move(*fim);
        *fim = nullptr;
        f();
    }

    static void responder(QTcpSocket* s, std::shared_ptr<const RespostaRoteiro> r, Fim fim) {
        // Nothing is written and `fim` is not run: the request counts as being answered until the
        // client closes.
        if (r->semResposta) return;
        QPointer<QTcpSocket> ps(s);
        const auto inicio = [ps, r, fim] {
            if (!ps) return;
            QByteArray cab = "HTTP/1.1 " + QByteArray::number(r->status) + ' ' + razao(r->status) + "\r\n";
            for (const auto& [nome, valor] : r->cabecalhos) cab += nome + ": " + valor + "\r\n";
            if (r->emBlocos) {
                cab += "Transfer-Encoding: chunked\r\n";
            } else if (r->tamanhoAnunciado != -2) {
                // A size of -1 announces the real one, the sum of all pieces; any other value is
                // sent as it is, even when the body does not match it.
                const qint64 n = r->tamanhoAnunciado == -1 ? r->corpo().size() : r->tamanhoAnunciado;
                cab += "Content-Length: " + QByteArray::number(n) + "\r\n";
            }
            cab += "Connection: close\r\n\r\n";
            ps->write(cab);
            enviarPedaco(ps, r, 0, fim);
        };
        const auto quando = [ps, r, inicio] {
            if (!ps) return;
            // Runs on the server's thread, so a condition that blocks would hold up all the
            // connections of this server.
            if (!r->iniciarQuando || r->iniciarQuando()) {
                inicio();
                return;
            }
            // Asked again every 5 ms; the timer goes with the socket.
            auto* t = new QTimer(ps);
            auto relogio = std::make_shared<QElapsedTimer>();
            relogio->start();
            QObject::connect(t, &QTimer::timeout, t, [t, r, inicio, relogio] {
                // After 30 s the reply starts even if the condition never came true, so a test
                // waiting on it ends.
                if (!r->iniciarQuando() && relogio->elapsed() < 30000) return;
                t->stop();
                t->deleteLater();
                inicio();
            });
            t->start(5);
        };
        // The delay comes first, and only after it is the condition asked for the first time.
        if (r->atrasoInicioMs > 0)
            QTimer::singleShot(r->atrasoInicioMs, s, quando);
        else
            quando();
    }

    // `fim` lives as long as the socket (the socket's destroyed handler owns
    // it), so the steps only use it while the socket is there.
    static void enviarPedaco(QPointer<QTcpSocket> s, std::shared_ptr<const RespostaRoteiro> r, int i, Fim fim) {
        if (!s) return;
        if (i >= r->pedacos.size() && r->repetirUltimo && !r->pedacos.isEmpty()) {
            // The client went: the endless body ends with it.
            if (s->state() != QAbstractSocket::ConnectedState) return;
            // Only what the client takes is queued: the rest waits a little.
            const int espera = s->bytesToWrite() > (1 << 20) ? 2 : 0;
            // The index of the last piece sends that piece again. Going through a timer even with
            // a wait of 0 returns to the event loop each time, so the endless body neither deepens
            // the stack nor starves other connections. With over 1 MiB still unsent it waits 2 ms.
            QTimer::singleShot(espera, s.data(), [s, r, fim] { enviarPedaco(s, r, r->pedacos.size() - 1, fim); });
            return;
        }
        if (i >= r->pedacos.size()) {
            // A silent end leaves the connection open and the request on the count.
            if (!r->calarNoFim) {
                // The empty chunk tells the client the body is whole; without it the close looks
                // like a broken reply.
                if (r->emBlocos && !r->semBlocoFinal) s->write("0\r\n\r\n");
                // Taken off the count before the close, so a client that sees the connection end
                // and asks again does not look like two requests at once. disconnectFromHost still
                // sends what is queued.
                terminar(fim);
                s->disconnectFromHost();
            }
            return;
        }
        const auto passo = [s, r, i, fim] {
            if (!s || (r->repetirUltimo && s->state() != QAbstractSocket::ConnectedState)) return;
            // In a chunked body the size goes before the piece in hexadecimal: 26 bytes are
            // announced as "1a".
            const QByteArray& d = r->pedacos[i].dados;
            // An empty chunk would end the body: an empty piece sends nothing.
            if (!r->emBlocos)
                s->write(d);
            else if (!d.isEmpty())
                s->write(QByteArray::number(d.size(), 16) + "\r\n" + d + "\r\n");
            enviarPedaco(s, r, i + 1, fim);
        };
        if (r->pedacos[i].atrasoMs > 0)
            QTimer::singleShot(r->pedacos[i].atrasoMs, s.data(), passo);
        else
            passo();
    }

    ServidorHttpTeste::Estado* m_estado;
    int m_indice;
};

ServidorHttpTeste::ServidorHttpTeste(Protocolo protocolo, int portas, quint16 primeiraPorta)
    : m_estado(std::make_shared<Estado>()) {
    Estado* e = m_estado.get();
    e->protocolo = protocolo;
    // Made here, on the test's thread, so that the first connection does not hold the server's
    // thread while openssl runs.
    if (protocolo == Protocolo::Https) (void)credencial();
    for (int i = 0; i < portas; ++i) {
        e->emAndamentoPorta << 0;
        e->maximoAndamentoPorta << 0;
    }
    e->fio.start();
    e->raiz = new QObject;
    // The root has no parent, as an object with one cannot be moved. Calls invoked on it from here
    // on run on the server's thread, where sockets and timers must be made.
    e->raiz->moveToThread(&e->fio);
    bool ouvindo = true;
    QMetaObject::invokeMethod(
        e->raiz,
        [e, portas, primeiraPorta, &ouvindo] {
            for (int i = 0; i < portas; ++i) {
                auto* n = new NucleoServidor(e, i, e->raiz);
                // Port 0 lets the system pick a free one, read back below; a fixed first port of
                // 8000 gives 8000, 8001 and so on.
                const quint16 pedida = primeiraPorta > 0 ? static_cast<quint16>(primeiraPorta + i) : 0;
                // listen stands before the && so that the remaining ports are still tried after
                // one has failed.
                ouvindo = n->listen(QHostAddress::LocalHost, pedida) && ouvindo;
                e->portas << n->serverPort();
            }
        },
        Qt::BlockingQueuedConnection);
    e->ouvindo = ouvindo;
    // A fixed port may be taken: the hand run reports it; a test fails.
    if (primeiraPorta == 0) {
        EXPECT_TRUE(ouvindo);
    }
}

bool ServidorHttpTeste::ouvindo() const {
    return m_estado->ouvindo;
}

ServidorHttpTeste::~ServidorHttpTeste() {
    // The root is deleted on its own thread, since its listeners, sockets and timers belong there.
    // The call blocks until that is done, and only then is the loop ended; the sockets' destroyed
    // handlers still use the Estado. Run from the server's own thread, for instance in a
    // responder, this would deadlock.
    Estado* e = m_estado.get();
    QMetaObject::invokeMethod(
        e->raiz, [e] { delete e->raiz; }, Qt::BlockingQueuedConnection);
    e->fio.quit();
    e->fio.wait();
}

QString ServidorHttpTeste::base(int indice) const {
    const char* esquema = m_estado->protocolo == Protocolo::Https ? "https" : "http";
    return QStringLiteral("%1://127.0.0.1:%2/").arg(QLatin1String(esquema)).arg(porta(indice));
}

quint16 ServidorHttpTeste::porta(int indice) const {
    // An index out of range gives 0.
    return m_estado->portas.value(indice);
}

void ServidorHttpTeste::guardarCorpoAte(qint64 bytes) {
    m_estado->corpoGuardado = bytes;
}

void ServidorHttpTeste::lerDevagar(qint64 bytesPorPasso, int intervaloMs, qint64 ateBytes) {
    // The pace itself is stored last, as it turns slow reading on: a connection that finds it set
    // also finds the limit and the interval.
    m_estado->limiteLeituraLenta = ateBytes;
    m_estado->intervaloLeitura = intervaloMs;
    m_estado->bytesPorLeitura = bytesPorPasso;
}

void ServidorHttpTeste::responderPadrao(const RespostaRoteiro& resposta) {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    m_estado->padrao = resposta;
}

void ServidorHttpTeste::roteiro(const QByteArray& caminho, const RespostaRoteiro& resposta) {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    // ler asks the responders first, so an old one left here would hide the new reply.
    m_estado->dinamicos.remove(caminho);
    m_estado->roteiros.insert(caminho, resposta);
}

void ServidorHttpTeste::roteiroDinamico(const QByteArray& caminho, Responder responder) {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    m_estado->roteiros.remove(caminho);
    m_estado->dinamicos.insert(caminho, std::move(responder));
}

void ServidorHttpTeste::aceitarWebSocket(const QByteArray& caminho) {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    if (!m_estado->caminhosWebSocket.contains(caminho)) m_estado->caminhosWebSocket << caminho;
}

// Sends to the open sockets of the path and gives how many there were. It waits for the server's
// thread, so it must not be called from a responder, which runs on that thread and would wait for
// itself.
int ServidorHttpTeste::enviarWebSocket(const QByteArray& caminho, const QByteArray& texto) {
    Estado* e = m_estado.get();
    int enviados = 0;
    QMetaObject::invokeMethod(
        e->raiz,
        [e, caminho, texto, &enviados] {
            for (const QPointer<QTcpSocket>& s : e->socketsWebSocket.value(caminho))
                if (s && s->state() == QAbstractSocket::ConnectedState) {
                    s->write(NucleoServidor::quadro(1, texto));
                    ++enviados;
                }
        },
        Qt::BlockingQueuedConnection);
    return enviados;
}

// Only later upgrades are refused; sockets already open on the path stay open.
void ServidorHttpTeste::recusarWebSocket(const QByteArray& caminho) {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    m_estado->caminhosWebSocket.removeAll(caminho);
}

// As enviarWebSocket, but queued without waiting, so a responder may call it too. Hence the path
// and text are captured by copy, and nobody learns how many sockets got the text.
void ServidorHttpTeste::anunciarWebSocket(const QByteArray& caminho, const QByteArray& texto) {
    Estado* e = m_estado.get();
    QMetaObject::invokeMethod(
        e->raiz,
        [e, caminho, texto] {
            for (const QPointer<QTcpSocket>& s : e->socketsWebSocket.value(caminho))
                if (s && s->state() == QAbstractSocket::ConnectedState) s->write(NucleoServidor::quadro(1, texto));
        },
        Qt::QueuedConnection);
}

QList<QPair<QByteArray, QByteArray>> ServidorHttpTeste::mensagensWebSocket() const {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    return m_estado->mensagensWebSocket;
}

void ServidorHttpTeste::responderPadraoDinamico(Responder responder) {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    m_estado->padraoDinamico = std::move(responder);
}

QList<PedidoHttp> ServidorHttpTeste::pedidos() const {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    return m_estado->pedidos;
}

QList<PedidoHttp> ServidorHttpTeste::pedidos(const QByteArray& caminho) const {
    QList<PedidoHttp> r;
    // The copy comes from the other overload, which takes the lock; taking it here as well would
    // deadlock, as the mutex is not recursive.
    for (const PedidoHttp& p : pedidos())
        if (semConsulta(p.alvo) == caminho) r << p;
    return r;
}

int ServidorHttpTeste::maximoConexoes() const {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    return m_estado->maximo;
}

int ServidorHttpTeste::conexoesAbertas() const {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    return m_estado->abertas;
}

int ServidorHttpTeste::maximoSimultaneos() const {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    return m_estado->maximoAndamento;
}

int ServidorHttpTeste::maximoSimultaneos(int indicePorta) const {
    std::lock_guard<std::mutex> trava(m_estado->mutex);
    return m_estado->maximoAndamentoPorta.value(indicePorta);
}

// Counts all requests since the server was made, not those after the call: to wait for one more,
// pass the current number plus one. False means the time ran out.
bool ServidorHttpTeste::esperarPedidos(int n, int limiteMs) const {
    std::unique_lock<std::mutex> trava(m_estado->mutex);
    return m_estado->chegou.wait_for(trava, std::chrono::milliseconds(limiteMs),
                                     [this, n] { return m_estado->pedidos.size() >= n; });
}

QSslCertificate ServidorHttpTeste::certificado() {
    return credencial().certificado;
}

QSslKey ServidorHttpTeste::chavePrivada() {
    return credencial().chave;
}

// Splits a multipart/form-data body into its parts; any other content type gives an empty list. A
// part with no mark after it is left out.
QList<ParteFormulario> ServidorHttpTeste::partes(const PedidoHttp& p) {
    QList<ParteFormulario> r;
    QByteArray tipo = p.cabecalhos.value("content-type");
    const int i = tipo.indexOf("boundary=");
    if (!tipo.startsWith("multipart/form-data") || i < 0) return r;
    QByteArray fronteira = tipo.mid(i + 9).trimmed();
    // The boundary may come quoted: "abc" with its quotes becomes abc.
    if (fronteira.startsWith('"')) fronteira = fronteira.mid(1, fronteira.size() - 2);
    const QByteArray marca = "--" + fronteira;
    int pos = p.corpo.indexOf(marca);
    while (pos >= 0) {
        const int inicio = pos + marca.size();
        // Two dashes right after a mark make it the closing one.
        if (p.corpo.mid(inicio, 2) == "--") break;
        // The line break before a mark belongs to the mark, so it is searched for along with it
        // and stays out of the part's content.
        const int fim = p.corpo.indexOf("\r\n" + marca, inicio);
        if (fim < 0) break;
        // The 2 skips the line break that ends the mark's own line.
        const QByteArray bloco = p.corpo.mid(inicio + 2, fim - inicio - 2);
        const int sep = bloco.indexOf("\r\n\r\n");
        ParteFormulario parte;
        for (const QByteArray& linha : bloco.left(sep).split('\n')) {
            const int dp = linha.indexOf(':');
            if (dp > 0 && linha.left(dp).trimmed().toLower() == "content-disposition")
                parte.disposicao = linha.mid(dp + 1).trimmed();
        }
        parte.corpo = sep >= 0 ? bloco.mid(sep + 4) : QByteArray();
        r << parte;
        // Steps over the line break, so `pos` is again at the start of a mark, as the loop
        // expects.
        pos = fim + 2;
    }
    return r;
}

// Adds the test certificate to the default TLS settings of the whole process while the object
// lives. Nested ones must end in reverse order, as each puts back the settings it found.
ConfiancaCertificadoTeste::ConfiancaCertificadoTeste() : m_anterior(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration c = m_anterior;
    c.addCaCertificate(ServidorHttpTeste::certificado());
    QSslConfiguration::setDefaultConfiguration(c);
}

ConfiancaCertificadoTeste::~ConfiancaCertificadoTeste() {
    QSslConfiguration::setDefaultConfiguration(m_anterior);
}

::testing::AssertionResult pedidosDeEnviosCortados(qsizetype pedidos, int envios) {
    // The first try and Qt's three more.
    constexpr int kPorEnvio = 4;
    // For 2 sends, from 2 to 8 requests pass. The widening to qsizetype comes before the product,
    // so it cannot overflow an int.
    if (pedidos >= envios && pedidos <= qsizetype(envios) * kPorEnvio) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << pedidos << " requests for " << envios << " sends of a request cut short "
                                         << "(each one to " << kPorEnvio << ")";
}

}  // namespace ozra::teste

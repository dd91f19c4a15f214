#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the window's web peers: it keeps
// every request whole (method, target, headers, body by Content-Length) and
// answers each with one reply, or never answers when `mudo` is set.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace ozra::teste {

struct PedidoHttp {
    QByteArray metodo;
    QByteArray alvo;                          ///< the path with its query, as sent
    QMap<QByteArray, QByteArray> cabecalhos;  ///< names in lower case
    QByteArray corpo;
};

/// One part of a multipart/form-data body.
struct ParteFormulario {
    QByteArray disposicao;  ///< its Content-Disposition header's value
    QByteArray corpo;
};

class ServidorHttpTeste {
public:
    QByteArray status = "200 OK";
    QByteArray tipo = "text/plain; charset=utf-8";
    QByteArray resposta = "ok";
    bool mudo = false;
    QList<PedidoHttp> pedidos;

    ServidorHttpTeste() {
        EXPECT_TRUE(m_servidor.listen(QHostAddress::LocalHost));
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    ler(s, *buffer);
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_servidor.serverPort()); }

    /// The parts of a multipart/form-data request, in order.
    static QList<ParteFormulario> partes(const PedidoHttp& p) {
        QList<ParteFormulario> r;
        QByteArray tipo = p.cabecalhos.value("content-type");
        const int i = tipo.indexOf("boundary=");
        if (!tipo.startsWith("multipart/form-data") || i < 0) return r;
        QByteArray fronteira = tipo.mid(i + 9).trimmed();
        if (fronteira.startsWith('"')) fronteira = fronteira.mid(1, fronteira.size() - 2);
        const QByteArray marca = "--" + fronteira;
        int pos = p.corpo.indexOf(marca);
        while (pos >= 0) {
            const int inicio = pos + marca.size();
            if (p.corpo.mid(inicio, 2) == "--") break;
            const int fim = p.corpo.indexOf("\r\n" + marca, inicio);
            if (fim < 0) break;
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
            pos = fim + 2;
        }
        return r;
    }

private:
    void ler(QTcpSocket* s, QByteArray& buffer) {
        const int fimCabecalho = buffer.indexOf("\r\n\r\n");
        if (fimCabecalho < 0) return;
        PedidoHttp p;
        const QList<QByteArray> linhas = buffer.left(fimCabecalho).split('\n');
        const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
        p.metodo = primeira.value(0);
        p.alvo = primeira.value(1);
        for (int k = 1; k < linhas.size(); ++k) {
            const int dp = linhas[k].indexOf(':');
            if (dp > 0) p.cabecalhos.insert(linhas[k].left(dp).trimmed().toLower(), linhas[k].mid(dp + 1).trimmed());
        }
        const int tamanho = p.cabecalhos.value("content-length", "0").toInt();
        if (buffer.size() < fimCabecalho + 4 + tamanho) return;
        p.corpo = buffer.mid(fimCabecalho + 4, tamanho);
        buffer.remove(0, fimCabecalho + 4 + tamanho);
        pedidos << p;
        if (mudo) return;
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + tipo + "\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(resposta.size()) + "\r\n\r\n" + resposta);
        s->disconnectFromHost();
    }

    QTcpServer m_servidor;
};

}  // namespace ozra::teste

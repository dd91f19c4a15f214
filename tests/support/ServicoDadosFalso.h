#pragma once
// The maker's data and download services played by the HTTP test server on
// 127.0.0.1: the data service answers "cli/p/getdados.aspx" with the
// manifest set here (or a scripted reply), the download service
// "install/getfile.aspx" with the file named by its "f" parameter (404 for
// any other), and the settings point the program at both. What the tests
// set is read on the server's thread under a lock.

#include "app/CConfiguracaoGlobal.h"
#include "support/ServidorHttpTeste.h"

#include <QMap>
#include <QUrl>
#include <QUrlQuery>

#include <mutex>
#include <optional>

namespace ozra::teste {

class ServicoDadosFalso {
public:
    ServidorHttpTeste servidor;

    ServicoDadosFalso() {
        servidor.roteiroDinamico("/cli/p/getdados.aspx", [this](const PedidoHttp&) {
            std::lock_guard<std::mutex> l(m_mutex);
            return m_respostaManifesto ? *m_respostaManifesto : RespostaRoteiro::texto(200, m_manifesto, "text/xml");
        });
        servidor.roteiroDinamico("/install/getfile.aspx", [this](const PedidoHttp& p) {
            const QString f = parametro(p, "f");
            std::lock_guard<std::mutex> l(m_mutex);
            const auto it = m_arquivos.constFind(f);
            return it == m_arquivos.constEnd() ? RespostaRoteiro::texto(404, "nao encontrado") : it.value();
        });
    }

    /// The settings of both services, pointing here.
    void configurar(CConfiguracaoGlobal* c) const {
        c->gravarValor(QStringLiteral("EnderecoServicoDados"), servidor.base(), false);
        c->gravarValor(QStringLiteral("EnderecoServicoDownload"), servidor.base(), false);
    }

    /// The manifest every later manifest request gets.
    void manifesto(const QByteArray& xml) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_manifesto = xml;
        m_respostaManifesto.reset();
    }
    /// A scripted reply to the manifest requests instead.
    void respostaManifesto(const RespostaRoteiro& r) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_respostaManifesto = r;
    }
    /// The file of remote name `nome` (as the "f" parameter decodes).
    void arquivo(const QString& nome, const QByteArray& dados) { resposta(nome, RespostaRoteiro::texto(200, dados)); }
    void resposta(const QString& nome, const RespostaRoteiro& r) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_arquivos.insert(nome, r);
    }

    QList<PedidoHttp> pedidosManifesto() const { return servidor.pedidos("/cli/p/getdados.aspx"); }
    QList<PedidoHttp> pedidosArquivo() const { return servidor.pedidos("/install/getfile.aspx"); }
    /// The "f" of every file request, in order.
    QStringList arquivosPedidos() const {
        QStringList r;
        for (const PedidoHttp& p : pedidosArquivo()) r << parametro(p, "f");
        return r;
    }

    /// A query parameter of a request, decoded.
    static QString parametro(const PedidoHttp& p, const char* nome) {
        return QUrlQuery(QUrl(QStringLiteral("http://x") + QString::fromLatin1(p.alvo)))
            .queryItemValue(QLatin1String(nome), QUrl::FullyDecoded);
    }

    /// A manifest of (name, size[, date]) entries.
    struct Entrada {
        QByteArray nome;
        qint64 tamanho;
        QByteArray data;
    };
    static QByteArray montarManifesto(const QList<Entrada>& entradas) {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<arqs>";
        for (const Entrada& e : entradas) {
            x += "<file><Id>1</Id><name>" + e.nome + "</name><size>" + QByteArray::number(e.tamanho) + "</size>";
            if (!e.data.isEmpty()) x += "<date>" + e.data + "</date>";
            x += "</file>";
        }
        return x + "</arqs>";
    }

private:
    mutable std::mutex m_mutex;
    QByteArray m_manifesto = "<arqs/>";
    std::optional<RespostaRoteiro> m_respostaManifesto;
    QMap<QString, RespostaRoteiro> m_arquivos;
};

}  // namespace ozra::teste

// The parallel list download of DownloadArquivo.h.
#include "web/DownloadArquivo.h"

#include "web/EnderecoWeb.h"
#include "web/RecepcaoDownload.h"
#include "web/RequisicaoHttp.h"

#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <list>
#include <map>
#include <memory>

namespace {

constexpr int kMaxTransferencias = 20;
/// The network layer opens at most six connections to one host and queues
/// the rest: a queued transfer's idle time-out would run while it waits.
constexpr int kMaxPorHost = 6;

/// The network layer's connection pool is per scheme, host and port.
QString chaveHost(const QUrl& url) {
    const QString esquema = url.scheme().toLower();
    return esquema + QLatin1Char(':') + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(esquema == QLatin1String("https") ? 443 : 80));
}

class ExecucaoLista {
public:
    explicit ExecucaoLista(const QList<QPair<QString, QString>>& pares)
        : m_pendentes(pares.begin(), pares.end()), m_restantes(pares.size()) {}

    void executar() {
        iniciarProximas();
        if (m_restantes > 0) m_laco.exec();
    }

private:
    struct Transferencia {
        QString host;
        std::unique_ptr<RecepcaoDownload> recepcao;
    };

    void iniciarProximas() {
        auto it = m_pendentes.begin();
        while (int(m_ativas.size()) < kMaxTransferencias && it != m_pendentes.end()) {
            const QUrl url(it->first);
            const QString host = chaveHost(url);
            if (enderecoWebValido(url) && m_porHost.value(host) >= kMaxPorHost) {
                ++it;  // its host is busy: a later pair may go to another one
                continue;
            }
            const QString alvo = it->second;
            it = m_pendentes.erase(it);
            if (!iniciar(url, host, alvo)) --m_restantes;
        }
    }

    bool iniciar(const QUrl& url, const QString& host, const QString& alvo) {
        if (!enderecoWebValido(url)) return false;
        auto recepcao = std::make_unique<RecepcaoDownload>(alvo, kLimiteArquivoPadrao, false, true, true);
        if (!recepcao->abrirTemporario()) return false;
        QNetworkReply* resposta = gerenciadorRede()->get(QNetworkRequest(url));
        recepcao->acompanhar(resposta);
        m_ativas.emplace(resposta, Transferencia{host, std::move(recepcao)});
        ++m_porHost[host];
        // Queued: an abort inside the transfer's own handlers finishes the
        // reply at once, and its record must outlive those handlers.
        QObject::connect(
            resposta, &QNetworkReply::finished, resposta, [this, resposta] { concluir(resposta); },
            Qt::QueuedConnection);
        return true;
    }

    void concluir(QNetworkReply* resposta) {
        auto it = m_ativas.find(resposta);
        if (it == m_ativas.end()) return;
        it->second.recepcao->concluir(resposta);
        --m_porHost[it->second.host];
        m_ativas.erase(it);
        resposta->deleteLater();
        --m_restantes;
        iniciarProximas();
        if (m_restantes <= 0) m_laco.quit();
    }

    std::list<QPair<QString, QString>> m_pendentes;
    int m_restantes;
    std::map<QNetworkReply*, Transferencia> m_ativas;
    QHash<QString, int> m_porHost;
    QEventLoop m_laco;
};

}  // namespace

void baixarListaParalela(const QList<QPair<QString, QString>>& pares) {
    if (pares.isEmpty()) return;
    ExecucaoLista execucao(pares);
    execucao.executar();
}

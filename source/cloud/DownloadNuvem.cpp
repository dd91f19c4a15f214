/*
 * Transfers cloud files to disk through a bounded queue, and small bodies to memory.
 * baixarArquivosNuvem first sorts the list into failed, already present and pending files, then
 * gives the pending ones to ExecucaoNuvem, which the single-file download also uses with one
 * entry. There each finished reply frees a slot, the next file is started, and the local event
 * loop ends when no transfer is left. Progress is counted in listed bytes, and a file that fails
 * counts with its whole size.
 */
#include "cloud/DownloadNuvem.h"

#include "platform/NomesSeguros.h"
#include "web/EnderecoWeb.h"
#include "web/RecepcaoDownload.h"
#include "web/RequisicaoHttp.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>

#include <list>
#include <map>
#include <memory>

void ControleDownloadNuvem::cancelar() {
    // Set before the aborts, so that the replies ending because of them start no further transfer.
    cancelamentoPedido = true;
    // A copy: an abort finishes its reply, whose end removes it from the
    // list.
    const QList<QPointer<QNetworkReply>> respostas = emAndamento;
    for (const QPointer<QNetworkReply>& r : respostas)
        if (r && !r->isFinished()) r->abort();
}

namespace {

// A transfer not yet started; limite is both the most bytes accepted and the file's share of the
// progress.
struct Pendente {
    QString link;
    QString destino;
    qint64 limite = 0;
};

/// Runs the pending transfers, at most `maximo` at once, on a manager of
/// its own, and waits for them in a local event loop.
class ExecucaoNuvem {
public:
    ExecucaoNuvem(std::list<Pendente> pendentes, int maximo, qint64 feito, qint64 total,
                  std::function<void(int)> progresso, ControleDownloadNuvem* controle)
        : m_pendentes(std::move(pendentes)),
          m_maximo(maximo),
          m_feito(feito),
          m_total(total),
          m_progresso(std::move(progresso)),
          m_controle(controle),
          m_rede(novoGerenciadorRede(nullptr)) {}

    /// True when any transfer failed or was not started.
    bool executar(QStringList* concluidos) {
        m_concluidos = concluidos;
        // Reports the part already done before any transfer; as m_ultimo starts at -1, even 0
        // percent is reported.
        informar();
        iniciarProximos();
        // When no transfer could be started, no finished signal would come to end the loop, so it
        // is not entered.
        if (!m_ativos.empty()) m_laco.exec();
        // Given up by a cancel: never requested, so not done.
        if (!m_pendentes.empty()) m_falhou = true;
        return m_falhou;
    }

    /// The reply of the transfer running now (a single download's caller
    /// aborts it).
    std::function<void(QNetworkReply*)> aoIniciar;

private:
    // A running transfer's record. It owns the reception, so erasing the record in concluir also
    // ends the reception.
    struct Ativo {
        std::unique_ptr<RecepcaoDownload> recepcao;
        QString destino;
        qint64 limite = 0;
        qint64 recebidos = 0;
    };

    bool cancelado() const { return m_controle && m_controle->cancelamentoPedido; }

    void iniciarProximos() {
        // A file that fails to start takes no slot; the loop goes straight on to the next one.
        while (!cancelado() && !m_pendentes.empty() && int(m_ativos.size()) < m_maximo) {
            const Pendente p = m_pendentes.front();
            m_pendentes.pop_front();
            if (!iniciar(p)) {
                m_falhou = true;
                // Counted as if done, so that one refused file does not keep the percentage below
                // 100.
                m_feito += p.limite;
                informar();
            }
        }
    }

    bool iniciar(const Pendente& p) {
        // Strict parsing makes a malformed link invalid instead of repairing it into another
        // address.
        const QUrl url(p.link, QUrl::StrictMode);
        if (!enderecoWebValido(url)) return false;
        auto recepcao = std::make_unique<RecepcaoDownload>(p.destino, p.limite, false, true, false);
        // The temporary file comes first: when it cannot be opened, no request is sent.
        if (!recepcao->abrirTemporario()) return false;
        QNetworkReply* resposta = m_rede->get(QNetworkRequest(url));
        recepcao->acompanhar(resposta);
        // Registered before the handlers are connected, since both look the transfer up by its
        // reply.
        m_ativos.emplace(resposta, Ativo{std::move(recepcao), p.destino, p.limite, 0});
        if (m_controle) m_controle->emAndamento.append(resposta);
        if (aoIniciar) aoIniciar(resposta);
        QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta, [this, resposta](qint64 n, qint64) {
            auto it = m_ativos.find(resposta);
            if (it == m_ativos.end()) return;
            // Bounded by the file's own limit, so one transfer cannot add more than its share to
            // the total.
            it->second.recebidos = qBound<qint64>(0, n, it->second.limite);
            informar();
        });
        // Queued: an abort inside the transfer's own handlers finishes the
        // reply at once, and its record must outlive those handlers.
        QObject::connect(
            resposta, &QNetworkReply::finished, resposta, [this, resposta] { concluir(resposta); },
            Qt::QueuedConnection);
        return true;
    }

    void concluir(QNetworkReply* resposta) {
        // The lookup lets a reply be concluded just once: with its record gone, a second call does
        // nothing.
        auto it = m_ativos.find(resposta);
        if (it == m_ativos.end()) return;
        // A reply aborted from outside (the cancel) has nothing to read;
        // the reception's end removes its temporary file.
        const bool abortada = resposta->error() == QNetworkReply::OperationCanceledError;
        if (!abortada && it->second.recepcao->concluir(resposta)) {
            if (m_concluidos) m_concluidos->append(it->second.destino);
        } else {
            m_falhou = true;
        }
        // The full size takes the place of the running count in recebidos. The record is erased
        // before informar runs, or these bytes would be added twice.
        m_feito += it->second.limite;
        m_ativos.erase(it);
        if (m_controle) m_controle->emAndamento.removeAll(resposta);
        resposta->deleteLater();
        informar();
        iniciarProximos();
        // Tested after iniciarProximos, so the loop ends only when nothing took the freed slot.
        if (m_ativos.empty()) m_laco.quit();
    }

    void informar() {
        if (!m_progresso || m_total <= 0) return;
        qint64 feito = m_feito;
        for (const auto& a : m_ativos) feito += a.second.recebidos;
        // With 30 bytes done, 20 arriving and a total of 200 this gives 25. Integer division
        // rounds down, so 100 is not shown before the sum reaches the total.
        const int p = int(qBound<qint64>(0, feito * 100 / m_total, 100));
        // Reports only growth, which also spares the callback repeated calls with the same
        // percentage.
        if (p <= m_ultimo) return;
        m_ultimo = p;
        m_progresso(p);
    }

    std::list<Pendente> m_pendentes;
    int m_maximo;
    qint64 m_feito;
    qint64 m_total;
    std::function<void(int)> m_progresso;
    ControleDownloadNuvem* m_controle;
    std::unique_ptr<QNetworkAccessManager> m_rede;
    // Declared after m_rede and therefore destroyed before it: receptions still held end while the
    // manager and its replies exist.
    std::map<QNetworkReply*, Ativo> m_ativos;
    QStringList* m_concluidos = nullptr;
    QEventLoop m_laco;
    bool m_falhou = false;
    int m_ultimo = -1;
};

/// The free bytes of the disk that holds `pasta`, or of its nearest
/// existing parent; -1 when unknown.
qint64 espacoLivre(QString pasta) {
    // Climbs to a folder that exists: for /a/b/c with only /a present it stops at /a. A path that
    // is its own parent ends the climb.
    while (!pasta.isEmpty() && !QFileInfo(pasta).isDir()) {
        const QString pai = QFileInfo(pasta).path();
        if (pai == pasta) break;
        pasta = pai;
    }
    const QStorageInfo s(pasta);
    return s.isValid() ? s.bytesAvailable() : -1;
}

}  // namespace

bool baixarArquivosNuvem(const QVector<SArquivoNuvem>& arquivos, const QString& uid, const QString& raiz, qint64 total,
                         QStringList* concluidos, ControleDownloadNuvem& controle) {
    bool falhou = false;
    qint64 feito = 0;
    qint64 aBaixar = 0;
    std::list<Pendente> pendentes;
    const QString armazenamento = urlArmazenamentoNuvem();
    // Each folder is judged once (a case holds hundreds of files in one):
    // inside the root before it is made, so that a link on the way is
    // never followed to make folders elsewhere, and again once made.
    QHash<QString, bool> pastas;
    for (const SArquivoNuvem& a : arquivos) {
        // A negative listed size gives no path, so the file is counted as failed below and adds
        // nothing to the progress.
        const QString relativo = a.tamanho >= 0 ? caminhoRelativoArquivoNuvem(a.link, uid, armazenamento) : QString();
        QString destino = relativo.isEmpty() || raiz.isEmpty() ? QString() : raiz + relativo;
        if (!destino.isEmpty()) {
            const QString pasta = QFileInfo(destino).path();
            auto it = pastas.find(pasta);
            if (it == pastas.end())
                it = pastas.insert(pasta, ozra::plataforma::caminhoDentroDe(raiz, pasta) && QDir().mkpath(pasta) &&
                                              ozra::plataforma::caminhoDentroDe(raiz, pasta));
            // A name that is a link already is judged itself.
            if (!it.value() || (QFileInfo(destino).isSymLink() && !ozra::plataforma::caminhoDentroDe(raiz, destino)))
                destino.clear();
        }
        if (destino.isEmpty()) {
            falhou = true;
            feito += qMax<qint64>(0, a.tamanho);
            continue;
        }
        const QFileInfo existente(destino);
        // The match is by size alone. The file adds to the progress but not to the space needed,
        // and it is not appended to concluidos.
        if (existente.isFile() && existente.size() == a.tamanho) {
            feito += a.tamanho;
            continue;
        }
        pendentes.push_back({a.link, destino, a.tamanho});
        aBaixar += a.tamanho;
    }
    if (pendentes.empty()) return falhou;
    const qint64 livre = espacoLivre(raiz);
    // Unknown free space (-1) does not refuse the run. The sum covers only the files still to be
    // fetched, and the refusal is for the whole run.
    if (livre >= 0 && aBaixar > livre) return true;
    ExecucaoNuvem execucao(std::move(pendentes), kDownloadsSimultaneosNuvem, feito, total, controle.progresso,
                           &controle);
    // executar stands on the left on purpose: with falhou first, an earlier failure would
    // short-circuit the expression and no transfer would run.
    return execucao.executar(concluidos) || falhou;
}

bool baixarArquivoComProgresso(const QString& url, const QString& destino, const QString& raiz, qint64 feito,
                               qint64 total, const std::function<void(int)>& progresso, QPointer<QNetworkReply>* atual,
                               qint64 limite) {
    const QString armazenamento = urlArmazenamentoNuvem();
    // The added slash makes the match end at a path boundary, so an address that merely continues
    // the storage service's text is refused.
    if (armazenamento.isEmpty() || !url.startsWith(armazenamento + QLatin1Char('/'))) return false;
    if (raiz.isEmpty() || !ozra::plataforma::ehNomeArquivoSeguro(QFileInfo(destino).fileName()) ||
        !ozra::plataforma::caminhoDentroDe(raiz, destino))
        return false;
    // One entry, one slot and no shared control: the caller stops this transfer by aborting the
    // reply it gets through atual.
    ExecucaoNuvem execucao({{url, destino, limite}}, 1, feito, total, progresso, nullptr);
    execucao.aoIniciar = [atual](QNetworkReply* r) {
        if (atual) *atual = r;
    };
    const bool falhou = execucao.executar(nullptr);
    if (atual) atual->clear();
    return !falhou;
}

QByteArray baixarBytes(const QString& url, int limiteMs, qint64 maximo) {
    const QUrl endereco(url, QUrl::StrictMode);
    if (!enderecoWebValido(endereco)) return QByteArray();
    std::unique_ptr<QNetworkAccessManager> rede(novoGerenciadorRede(nullptr));
    QNetworkReply* resposta = rede->get(QNetworkRequest(endereco));
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    bool excedeu = false;
    // Nothing is read until the end, so bytesAvailable is the whole body received so far. An
    // announced length above the maximum ends the transfer as soon as the headers arrive.
    const auto conferir = [&] {
        const QVariant anunciado = resposta->header(QNetworkRequest::ContentLengthHeader);
        if ((anunciado.isValid() && anunciado.toLongLong() > maximo) || resposta->bytesAvailable() > maximo) {
            excedeu = true;
            resposta->abort();
        }
    };
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, &laco, conferir);
    QObject::connect(resposta, &QNetworkReply::readyRead, &laco, conferir);
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // The timer is started once and not renewed by arriving data, so it bounds the whole request
    // and not just its idle time.
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    limite.start(limiteMs);
    // A reply already finished would send no further signal to leave the loop before the timer.
    if (!resposta->isFinished()) laco.exec();
    QByteArray corpo;
    // Still unfinished here means the timer ended the loop; what arrived is dropped and the result
    // stays empty.
    if (!resposta->isFinished()) {
        resposta->abort();
    } else if (!excedeu) {
        corpo = resposta->readAll();
        // Checks the size once more on the bytes actually read, so a body above the maximum is
        // returned as empty, never cut short.
        if (corpo.size() > maximo) corpo.clear();
    }
    resposta->deleteLater();
    return corpo;
}

/*
 * Sends local files to a cloud folder in parallel multipart requests while a local event loop
 * waits for them. enviarArquivosDicom filters the paths and drops what the cloud already holds;
 * enviarLotesArquivos groups the rest into batches and posts them. A finished reply takes itself
 * off the running list, starts the next batch and, once the list is empty, ends the loop. The
 * first failure aborts the other requests and supplies the error text. The public cancel flag is
 * read but not cleared here, so it must be false before a transfer begins.
 */
#include "cloud/EnvioArquivosNuvem.h"

#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "web/AcessoNuvem.h"
#include "web/LimitesRede.h"
#include "web/RequisicaoHttp.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr int kArquivosPorLote = 12;
constexpr qint64 kBytesPorLote = qint64(64) << 20;
constexpr int kPedidosSimultaneos = 6;
/// Of a failed answer only its message is read; the rest is dropped as it
/// arrives, so that a hostile server cannot fill the memory.
constexpr qint64 kLimiteCorpoErro = 64 * 1024;

// Built once, on first use. Entries must be lower case and without the dot, because
// extensaoBloqueada lowers each name part before the lookup.
const QSet<QString>& tiposBloqueados() {
    static const QSet<QString> tipos{"exe", "com", "scr",    "pif",  "dll", "sys",   "cpl",   "ocx", "drv", "app",
                                     "apk", "sh",  "bash",   "bat",  "cmd", "vbs",   "vbe",   "js",  "jse", "wsf",
                                     "wsh", "ps1", "psm1",   "py",   "pl",  "rb",    "php",   "jar", "hta", "msi",
                                     "msp", "msc", "deb",    "rpm",  "dmg", "pkg",   "lnk",   "url", "reg", "inf",
                                     "scf", "sct", "gadget", "html", "htm", "xhtml", "shtml", "svg"};
    return tipos;
}

/// The file name as it goes into the part's header: a double quote or a
/// line break in a local name would end the header early.
QString nomeNoCabecalho(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("%22"));
    n.remove(QLatin1Char('\r'));
    n.remove(QLatin1Char('\n'));
    return n;
}

}  // namespace

// The QFile is a child of corpo, so it lives as long as the body that reads from it. An empty file
// returns 0 and is a valid part, so callers must test for a negative result, not for zero.
qint64 anexarArquivoMultipart(QHttpMultiPart* corpo, const QString& caminho, int indice) {
    auto* arquivo = new QFile(caminho, corpo);
    if (!arquivo->open(QIODevice::ReadOnly)) {
        delete arquivo;
        return -1;
    }
    QHttpPart parte;
    // The number goes in before the name: arg() also searches text inserted by an earlier arg(),
    // and a name may hold "%1" or the "%22" written by nomeNoCabecalho.
    parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral("form-data; name=\"arquivo%1\"; filename=\"%2\"")
                        .arg(indice)
                        .arg(nomeNoCabecalho(QFileInfo(caminho).fileName())));
    parte.setBodyDevice(arquivo);
    corpo->append(parte);
    return arquivo->size();
}

namespace {

/// The files of appointment `uid` stored in "00", by name (a later one of
/// the same name replaces an earlier one); empty when the list cannot be
/// read, so that everything is sent.
QHash<QString, SArquivoNuvem> arquivosArmazenados(const QString& uid) {
    QHash<QString, SArquivoNuvem> porNome;
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return porNome;
    QString resposta;
    if (!requisicaoSincrona(
            base + QStringLiteral("/api/v1/Storage/Lista/") + QString::fromLatin1(QUrl::toPercentEncoding(uid)),
            QString(), std::nullopt, &resposta, nullptr, temposRede().requisicaoMs))
        return porNome;
    for (const SArquivoNuvem& a : lerListaArquivosNuvem(resposta.toUtf8()))
        if (a.pasta == QLatin1String("00")) porNome.insert(a.nome, a);
    return porNome;
}

/// Whether the local file is already in the cloud: same name and size, and
/// not changed since the stored copy's date (when the list gives one).
bool jaArmazenado(const QFileInfo& local, const QHash<QString, SArquivoNuvem>& armazenados) {
    const auto it = armazenados.constFind(local.fileName());
    // A path that no longer exists counts as not stored, so it reaches the transfer, where it
    // fails to open and can be named to the caller.
    if (it == armazenados.constEnd() || !local.exists() || local.size() != it->tamanho) return false;
    // The list gives whole seconds: a file written in the second it was
    // stored counts as not changed since.
    return !it->data.isValid() || local.lastModified().toSecsSinceEpoch() <= it->data.toSecsSinceEpoch();
}

}  // namespace

bool extensaoBloqueada(const QString& nome) {
    const QStringList partes = nome.split(QLatin1Char('.'));
    // Starts at 1 to skip the part before the first dot: "laudo.exe.dcm" is refused for its middle
    // part, while a file named just "exe" passes.
    for (int i = 1; i < partes.size(); ++i)
        if (tiposBloqueados().contains(partes[i].trimmed().toLower())) return true;
    return false;
}

QVector<SLoteEnvio> montarLotesEnvio(const QStringList& caminhos) {
    QVector<SLoteEnvio> lotes;
    SLoteEnvio atual;
    for (const QString& c : caminhos) {
        const qint64 tamanho = QFileInfo(c).size();
        // Closes the batch before a file that would overfill it. Files of 40, 30, 100 and 5 MiB
        // give four batches: 40 + 30 passes 64, the 100 travels alone, and the 5 starts afresh.
        // The isEmpty test keeps an empty batch from being stored when the first file is itself
        // too large.
        if (!atual.arquivos.isEmpty() &&
            (atual.arquivos.size() >= kArquivosPorLote || atual.total + tamanho > kBytesPorLote)) {
            lotes << atual;
            atual = SLoteEnvio();
        }
        atual.arquivos << c;
        atual.total += tamanho;
        if (tamanho > kBytesPorLote) {
            lotes << atual;
            atual = SLoteEnvio();
        }
    }
    if (!atual.arquivos.isEmpty()) lotes << atual;
    return lotes;
}

CEnvioArquivosNuvem::CEnvioArquivosNuvem(QObject* pai) : QObject(pai) {}

bool CEnvioArquivosNuvem::enviarArquivosDicom(const QString& uid, const QStringList& caminhos,
                                              const Progresso& progresso, QString* erro, QStringList* recusados) {
    // Cleared before the early returns, so that pedidosUltimoEnvio() does not show the count of a
    // previous upload.
    m_pedidos = 0;
    if (uid.isEmpty() || caminhos.isEmpty()) return false;
    QStringList envio;
    QStringList grandes;
    for (const QString& c : caminhos) {
        const QFileInfo info(c);
        // The type test comes before the size test, so a blocked file above the limit is only
        // listed as refused and does not cancel the upload. A file of exactly 1,073,741,824 bytes
        // still passes.
        if (extensaoBloqueada(info.fileName())) {
            if (recusados) recusados->append(info.fileName());
        } else if (info.size() <= kLimiteArquivoEnvio) {
            envio << c;
        } else {
            grandes << info.fileName();
        }
    }
    if (!grandes.isEmpty()) {
        if (erro)
            *erro = textoIdioma(
                        QString::fromUtf8(
                            "Estes arquivos passam do limite de 1 GB por arquivo e o envio foi cancelado: %0"),
                        QStringLiteral("These files exceed the 1 GB per-file limit and the upload was canceled: %0"))
                        .replace(QLatin1String("%0"), grandes.join(QStringLiteral(", ")));
        return false;
    }
    if (envio.isEmpty()) {
        if (erro)
            *erro = textoIdioma(
                QString::fromUtf8("Nenhum arquivo da pasta pode ser enviado (tipo de arquivo não permitido)."),
                QStringLiteral("No file in the folder can be uploaded (file type not allowed)."));
        return false;
    }
    const QHash<QString, SArquivoNuvem> armazenados = arquivosArmazenados(uid);
    QStringList pendentes;
    for (const QString& c : envio)
        if (!jaArmazenado(QFileInfo(c), armazenados)) pendentes << c;
    if (pendentes.isEmpty()) return true;
    const QString url = urlBaseNuvem() + QStringLiteral("/api/v1/Storage/Upload/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(uid)) + QStringLiteral("/00/dcm");
    return enviarLotesArquivos(url, pendentes, progresso, erro, recusados);
}

// The flag stops batches not yet posted; the aborts end those in flight, which their finished
// handler counts as failures. The loop walks a copy because that handler removes entries from the
// member list while abort() is still running.
void CEnvioArquivosNuvem::cancelarEnviosEmAndamento() {
    cancelamentoEnvioSolicitado = true;
    // Aborting finishes the reply at once, which takes it off the list.
    const QList<QPointer<QNetworkReply>> respostas = respostasEnvioEmAndamento;
    for (const QPointer<QNetworkReply>& r : respostas)
        if (r) r->abort();
}

bool CEnvioArquivosNuvem::enviarLotesArquivos(const QString& url, const QStringList& caminhos,
                                              const Progresso& progresso, QString* erro, QStringList* naoAbertos) {
    m_pedidos = 0;
    if (caminhos.isEmpty()) return true;
    const QUrl endereco(url);
    const QString esquema = endereco.scheme().toLower();
    if (!endereco.isValid() || endereco.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Falha ao enviar os arquivos."),
                                QStringLiteral("Failed to upload the files."));
        return false;
    }
    const QVector<SLoteEnvio> lotes = montarLotesEnvio(caminhos);
    qint64 totalGeral = 0;
    for (const SLoteEnvio& l : lotes) totalGeral += l.total;

    // One posted request. The running list and the finished handler share ownership, so the raw
    // pointer used by the other slots stays valid until the reply is deleted.
    struct Envio {
        int lote = 0;
        QNetworkReply* resposta = nullptr;
        QTimer* timer = nullptr;
        qint64 enviados = 0;
        bool esgotado = false;
        QByteArray corpoErro;
    };
    // State shared by the lambdas of one transfer. proximo is the index of the next batch to post;
    // concluidos counts the bytes of failed batches too, so 100 percent does not by itself mean
    // success.
    struct Estado {
        bool falhou = false;
        int proximo = 0;
        QList<std::shared_ptr<Envio>> rodando;
        QString erro;
        qint64 concluidos = 0;
        int ultimoPercentual = 0;
    };
    auto estado = std::make_shared<Estado>();
    std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QEventLoop laco;

    // With 100 MiB finished, 55 MiB sent by running requests and 200 MiB in total, this reports
    // 77. Multipart headers add to the sent bytes, hence the upper bound of 100. ultimoPercentual
    // starts at 0, so 0 itself is not reported.
    const auto atualizarProgresso = [estado, totalGeral, &progresso] {
        if (!progresso || totalGeral <= 0) return;
        qint64 bytes = estado->concluidos;
        for (const auto& e : estado->rodando) bytes += e->enviados;
        const int pct = int(qBound<qint64>(0, bytes * 100 / totalGeral, 100));
        if (pct <= estado->ultimoPercentual) return;
        estado->ultimoPercentual = pct;
        progresso(pct);
    };
    const auto abortarOutros = [estado](const Envio* exceto) {
        const auto rodando = estado->rodando;
        for (const auto& e : rodando)
            if (e.get() != exceto && e->resposta) e->resposta->abort();
    };

    std::function<void()> iniciar;
    iniciar = [&, estado] {
        // A cancel asked before a batch went (while the stored files were
        // listed, or between batches) starts no more of them.
        while (!estado->falhou && !cancelamentoEnvioSolicitado && estado->proximo < lotes.size() &&
               estado->rodando.size() < kPedidosSimultaneos) {
            const int indice = estado->proximo++;
            const SLoteEnvio& lote = lotes[indice];
            auto* corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            int abertos = 0;
            for (int i = 0; i < lote.arquivos.size(); ++i) {
                if (anexarArquivoMultipart(corpo, lote.arquivos[i], i) < 0) {
                    if (naoAbertos) naoAbertos->append(QFileInfo(lote.arquivos[i]).fileName());
                    continue;
                }
                ++abertos;
            }
            // One batch without a readable file fails the whole transfer. If batch 0 is running
            // and batch 1 has none, batch 0 is aborted here and its finished handler runs before
            // abortarOutros returns.
            if (abertos == 0) {
                delete corpo;
                estado->falhou = true;
                if (estado->erro.isEmpty())
                    estado->erro = textoIdioma(QString::fromUtf8("Não foi possível abrir os arquivos selecionados."),
                                               QStringLiteral("Could not open the selected files."));
                estado->concluidos += lote.total;
                abortarOutros(nullptr);
                break;
            }
            auto envio = std::make_shared<Envio>();
            envio->lote = indice;
            envio->resposta = gerenciador->post(QNetworkRequest(endereco), corpo);
            // Until here the body has no owner, hence the delete above. As a child of the reply it
            // is freed, with its open files, when the reply is.
            corpo->setParent(envio->resposta);
            ++m_pedidos;
            envio->timer = new QTimer;
            envio->timer->setSingleShot(true);
            // This limits idle time, not the length of the upload, since each uploadProgress
            // restarts the timer. The wait for the answer after the last sent byte falls under the
            // same interval.
            envio->timer->setInterval(temposRede().envioOciosoMs.load());
            QNetworkReply* r = envio->resposta;
            Envio* e = envio.get();
            QObject::connect(envio->timer, &QTimer::timeout, r, [e, r] {
                // Set before abort(), because the finished handler runs inside that call and reads
                // it to report a timeout.
                e->esgotado = true;
                r->abort();
            });
            QObject::connect(r, &QNetworkReply::uploadProgress, r, [e, atualizarProgresso](qint64 enviados, qint64) {
                e->enviados = qMax(e->enviados, enviados);
                e->timer->start();
                atualizarProgresso();
            });
            QObject::connect(r, &QNetworkReply::readyRead, r, [e, r] {
                if (!r->isOpen()) return;
                const QByteArray pedaco = r->readAll();
                if (e->corpoErro.size() < kLimiteCorpoErro) e->corpoErro += pedaco.left(kLimiteCorpoErro);
            });
            // The finished handler holds the upload: it takes itself off the
            // running list before it is done with it.
            QObject::connect(r, &QNetworkReply::finished, r, [&, estado, envio, e, r] {
                // An aborted reply is closed: it has nothing left to read.
                if (r->isOpen()) e->corpoErro += r->readAll().left(kLimiteCorpoErro);
                e->timer->stop();
                const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // A redirect or another non-2xx status without a network
                // error is no acceptance: the files did not land.
                const bool ok = !e->esgotado && r->error() == QNetworkReply::NoError && status >= 200 && status < 300;
                // Only the first failure writes the error. falhou is set before the others are
                // aborted, so their handlers skip this block and cannot replace the message with
                // their own cancellation text.
                if (!ok && !estado->falhou) {
                    estado->falhou = true;
                    if (e->esgotado) {
                        estado->erro = textoIdioma(QString::fromUtf8("Tempo de conexão esgotado."),
                                                   QStringLiteral("Connection timed out."));
                    } else {
                        estado->erro = lerErroNuvem(e->corpoErro);
                        if (estado->erro.isEmpty() && r->error() != QNetworkReply::NoError)
                            estado->erro = r->errorString();
                    }
                    abortarOutros(e);
                }
                estado->concluidos += lotes[e->lote].total;
                respostasEnvioEmAndamento.removeAll(QPointer<QNetworkReply>(r));
                for (int k = 0; k < estado->rodando.size(); ++k)
                    if (estado->rodando[k].get() == e) {
                        estado->rodando.removeAt(k);
                        break;
                    }
                e->timer->deleteLater();
                r->deleteLater();
                atualizarProgresso();
                // Refills before the emptiness test; in the reverse order the loop could end with
                // batches still waiting. Of eight batches, six start at once and each of the first
                // two to succeed lets in one more.
                iniciar();
                if (estado->rodando.isEmpty()) laco.quit();
            });
            respostasEnvioEmAndamento.append(QPointer<QNetworkReply>(r));
            estado->rodando << envio;
            envio->timer->start();
        }
    };
    iniciar();
    // The list can already be empty here, when a batch could not be opened. A quit() called before
    // exec() has no effect, so entering the loop then would leave nothing to end it.
    if (!estado->rodando.isEmpty()) laco.exec();
    // The replies and timers were handed to deleteLater; the manager goes
    // now, which takes any reply still left with it.
    if (estado->falhou) {
        if (erro)
            *erro = estado->erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao enviar os arquivos."),
                                                         QStringLiteral("Failed to upload the files."))
                                           : estado->erro;
        return false;
    }
    // Cancelled before every batch went: not a success.
    if (cancelamentoEnvioSolicitado && estado->proximo < lotes.size()) {
        if (erro) *erro = textoIdioma(QStringLiteral("Envio cancelado."), QStringLiteral("Upload canceled."));
        return false;
    }
    return true;
}

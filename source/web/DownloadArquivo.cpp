/*
 * Fetches single files, or a body as text, and puts a file in place only once it is complete.
 * requisicaoWeb waits in the calling thread's event loop, while baixarArquivoDireto runs the
 * transfer on a private thread and joins it; both open the temporary file first, let
 * RecepcaoDownload follow the reply, wait, and then have it conclude. baixarArquivo adds the age
 * check and the change of host in front of the direct download. baixarValidarSubstituir works with
 * whatever downloader and validator it is given, and replaces the target last.
 */
#include "web/DownloadArquivo.h"

#include "app/CConfiguracaoGlobal.h"
#include "web/EnderecoWeb.h"
#include "web/EsperaResposta.h"
#include "web/RecepcaoDownload.h"
#include "web/RequisicaoHttp.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <new>
#include <thread>

namespace {

/// The copy step of `baixarValidarSubstituir`.
constexpr qint64 kPedacoCopia = 1 << 20;

struct LiberarResposta {
    void operator()(QNetworkReply* r) const { r->deleteLater(); }
};

// Trouble with the local file gives 3; the default gathers the remaining failures as 2, the code
// of a failed download.
int codigoBaixarArquivo(RecepcaoDownload::Falha f) {
    switch (f) {
        case RecepcaoDownload::Falha::Nenhuma: return 0;
        case RecepcaoDownload::Falha::ArquivoTemporario:
        case RecepcaoDownload::Falha::Escrita:
        case RecepcaoDownload::Falha::Renomear: return 3;
        default: return 2;
    }
}

}  // namespace

bool arquivoAtual(const QString& caminho, double idadeDias) {
    // Written as a negated comparison so that NaN, like zero and negative limits, means never
    // current.
    if (!(idadeDias > 0)) return false;
    const QFileInfo info(caminho);
    if (!info.exists()) return false;
    // Counts calendar days, not spans of 24 hours: a file written just before midnight is one day
    // old just after it. A limit of 0.5 therefore refuses yesterday's file (1 > 0.5) and accepts
    // today's (0), and a file dated in the future gives a negative count and passes.
    const qint64 dias = info.lastModified().date().daysTo(QDate::currentDate());
    return double(dias) <= idadeDias;
}

unsigned requisicaoWeb(const QString& url, const QString& alvo, double idadeDias, QString* texto, qint64 limiteBytes,
                       const std::atomic<bool>* cancelar) {
    // Returns before `texto` is cleared, so with a current target the caller's text stays as it
    // was.
    if (!alvo.isEmpty() && arquivoAtual(alvo, idadeDias)) return 0;
    const QUrl endereco(url);
    if (!enderecoWebValido(endereco)) return 1;
    if (texto) texto->clear();
    RecepcaoDownload recepcao(alvo, limiteBytes, texto != nullptr, !alvo.isEmpty(), true);
    // Opened before the request goes out, so a folder that cannot be written costs no transfer.
    if (!alvo.isEmpty() && !recepcao.abrirTemporario()) return 1;
    std::unique_ptr<QNetworkReply, LiberarResposta> resposta(gerenciadorRede()->get(QNetworkRequest(endereco)));
    // A request refused at once may already be finished here, so there is nothing left to follow
    // or wait for.
    if (resposta->isFinished() && resposta->error() != QNetworkReply::NoError) return 1;
    recepcao.acompanhar(resposta.get());
    OpcoesEspera espera;
    espera.cancelar = cancelar;
    espera.entradaUsuario = true;
    // Only a cancellation leaves here; after any other end of the wait, concluir decides whether
    // the answer counts.
    if (esperarResposta(resposta.get(), espera) == FimEspera::Cancelada) return 1;
    if (!recepcao.concluir(resposta.get())) return 1;
    if (texto) texto->append(QString::fromUtf8(recepcao.corpo()));
    return 0;
}

// Takes a snapshot of the settings. aplicar then works on these fields alone and reads no settings
// itself, so one snapshot can serve many addresses.
SegundoDownload SegundoDownload::atual() {
    SegundoDownload r;
    r.segundo = hostFabricante(HostFabricante::SegundoDownload);
    r.ativo = configuracaoGlobal()->valor(QStringLiteral("dw")) == QLatin1String("2") && !r.segundo.isEmpty();
    // The two patterns stay empty when the replacement is off; aplicar returns the address before
    // it would look at them.
    if (!r.ativo) return r;
    r.host = hostFabricante(HostFabricante::ServicoDados);
    r.dominio = hostFabricante(HostFabricante::Dominio);
    return r;
}

QString SegundoDownload::aplicar(const QString& url) const {
    if (!ativo) return url;
    QString r = url;
    // An empty pattern would match between every two characters.
    if (!host.isEmpty()) r.replace(host, segundo, Qt::CaseSensitive);
    if (!dominio.isEmpty()) r.replace(dominio, segundo, Qt::CaseSensitive);
    return r;
}

QString enderecoSegundoDownload(const QString& url) {
    return SegundoDownload::atual().aplicar(url);
}

int baixarArquivo(const QByteArray& url, const QByteArray& caminho, double idadeDias) {
    const QString alvo = QFile::decodeName(caminho);
    // Tested on the calling thread, so a current file costs neither a thread nor a look at the
    // settings.
    if (arquivoAtual(alvo, idadeDias)) return 0;
    return baixarArquivoDireto(QUrl(enderecoSegundoDownload(QString::fromLatin1(url))), alvo);
}

int baixarArquivoDireto(const QUrl& endereco, const QString& alvo, qint64 limiteBytes,
                        const std::atomic<bool>* cancelar) {
    if (!enderecoWebValido(endereco)) return 3;
    int resultado = 3;
    // The caller waits without dispatching events, on whatever thread it
    // is: the transfer needs an event loop, so it runs on a thread of its
    // own with a manager of that thread.
    std::thread fio([&resultado, &alvo, &endereco, limiteBytes, cancelar] {
        // An exception that left the thread's function would end the program, so running out of
        // memory becomes code 1 here.
        try {
            // The manager belongs to the thread that makes it, so it is created in here. Being
            // declared first, it is destroyed last, after the reply that is its child.
            const std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
            QNetworkAccessManager& rede = *gerenciador;
            // The file keeps the time of its transfer, as the system's own
            // download service leaves it.
            RecepcaoDownload recepcao(alvo, limiteBytes, false, true, false);
            if (!recepcao.abrirTemporario()) {
                resultado = 3;
                return;
            }
            QNetworkRequest pedido(endereco);
            // Keeps a cached copy from being taken for a fresh download.
            pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            const std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
            recepcao.acompanhar(resposta.get());
            OpcoesEspera espera;
            espera.cancelar = cancelar;
            // A cancelled transfer gives the same 2 as a failed one; a caller that must tell them
            // apart looks at its own flag.
            if (esperarResposta(resposta.get(), espera) == FimEspera::Cancelada) {
                resultado = 2;
                return;
            }
            recepcao.concluir(resposta.get());
            // The code comes from the recorded failure, not from what concluir returns, because a
            // plain yes or no could not tell 2 from 3.
            resultado = codigoBaixarArquivo(recepcao.falha());
        } catch (const std::bad_alloc&) {
            resultado = 1;
        }
    });
    // The lambda refers to this function's locals and parameters, so the function may not return
    // before the thread ends; the join also makes `resultado` visible here.
    fio.join();
    return resultado;
}

int baixarArquivo(const QByteArray& url, const QByteArray& caminho) {
    return baixarArquivo(url, caminho, 0);
}

bool baixarValidarSubstituir(const QString& url, const QString& alvo, const BaixadorArquivo& baixador,
                             const ValidadorArquivo& validador) {
    const QString pasta = QFileInfo(alvo).absolutePath();
    if (!QDir().mkpath(pasta)) return false;
    // Removed with its payload on every return.
    QTemporaryDir temporaria(QDir(pasta).filePath(QStringLiteral(".download-XXXXXX")));
    if (!temporaria.isValid()) return false;
    const QString carga = temporaria.filePath(QStringLiteral("payload"));
    // An empty std::function throws when called, so a missing downloader is turned into a plain
    // failure, as is a missing validator below.
    if (!baixador || baixador(url, carga) != 0) return false;
    if (!validador || !validador(carga)) return false;
    QFile origem(carga);
    QSaveFile destino(alvo);
    // With the fallback, Qt would write straight into the target where it cannot create a
    // temporary file beside it, and a failed copy would then damage the old content.
    destino.setDirectWriteFallback(false);
    if (!origem.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly)) return false;
    const qint64 tamanho = origem.size();
    qint64 copiados = 0;
    // A payload of 2.5 MiB is copied as 1, 1 and 0.5 MiB; an empty one skips the loop and commits
    // an empty target. A return from inside the loop drops the save file uncommitted, which leaves
    // the target alone.
    while (copiados < tamanho) {
        const QByteArray pedaco = origem.read(kPedacoCopia);
        if (pedaco.isEmpty()) return false;  // a read error, or the payload shrank
        if (destino.write(pedaco) != pedaco.size()) return false;
        copiados += pedaco.size();
    }
    // The replacement happens here; until then the new content exists only under a temporary name.
    return destino.commit();
}

void aplicarDataModif(const QString& caminho, const QString& data) {
    if (data.size() <= 15) return;
    // A text of 17 or 18 characters is also read with the minute format, does not match it, and so
    // changes nothing.
    const QString formato =
        data.size() == 19 ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy HH:mm");
    const QDateTime momento = QDateTime::fromString(data, formato);
    if (!momento.isValid()) return;
    // The first entry is the access time and the second the modification time; the text carries no
    // fraction of a second, so both get zero nanoseconds.
    struct timespec tempos[2];
    tempos[0].tv_sec = time_t(momento.toSecsSinceEpoch());
    tempos[0].tv_nsec = 0;
    tempos[1] = tempos[0];
    (void)::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), tempos, 0);
}

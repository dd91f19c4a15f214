#include "web/RecepcaoDownload.h"

#include "web/DownloadArquivo.h"
#include "web/LimitesRede.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace {

/// How far the network layer may read ahead of the file.
constexpr qint64 kBufferLeitura = qint64(4) << 20;

/// The free bytes of the disk that holds `pasta`; -1 when unknown.
qint64 espacoLivre(const QString& pasta) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &s) != 0) return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

}  // namespace

RecepcaoDownload::RecepcaoDownload(const QString& alvo, qint64 limiteArquivo, bool memoria, bool exigir2xx,
                                   bool dataServidor)
    : m_alvo(alvo),
      m_limiteArquivo(limiteArquivo),
      m_memoria(memoria),
      m_exigir2xx(exigir2xx),
      m_dataServidor(dataServidor) {
    if (!alvo.isEmpty()) m_temporario = alvo + QStringLiteral(".download");
    m_ocioso.setSingleShot(true);
}

RecepcaoDownload::~RecepcaoDownload() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_criado) ::unlink(QFile::encodeName(m_temporario).constData());
}

bool RecepcaoDownload::abrirTemporario() {
    if (m_temporario.isEmpty()) return false;
    const QByteArray nome = QFile::encodeName(m_temporario);
    // What lies under the name (an old temporary file, a link someone
    // planted) is removed, never opened: the new file is ours alone.
    if (::unlink(nome.constData()) != 0 && errno != ENOENT) {
        m_falha = Falha::ArquivoTemporario;
        return false;
    }
    m_fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_falha = Falha::ArquivoTemporario;
        return false;
    }
    m_criado = true;
    return true;
}

void RecepcaoDownload::acompanhar(QNetworkReply* resposta) {
    // A thread that Qt did not start (a std::thread) gets its event
    // dispatcher with its first event loop; the idle timer needs it now.
    if (!QAbstractEventDispatcher::instance()) QEventLoop primeiro;
    // To a file, the network layer holds at most a few MiB ahead of the
    // disk (it would otherwise take the whole answer into memory while the
    // file is written); a body kept in memory is left to it whole.
    if (m_fd >= 0) resposta->setReadBufferSize(kBufferLeitura);
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, &m_ocioso, [this, resposta] { cabecalhos(resposta); });
    QObject::connect(resposta, &QNetworkReply::readyRead, &m_ocioso, [this, resposta] { receber(resposta); });
    QObject::connect(resposta, &QNetworkReply::downloadProgress, &m_ocioso,
                     [this] { m_ocioso.start(temposRede().ociosoMs.load()); });
    QObject::connect(&m_ocioso, &QTimer::timeout, resposta, [this, resposta] { falhar(Falha::Esgotada, resposta); });
    m_ocioso.start(temposRede().ociosoMs.load());
}

void RecepcaoDownload::falhar(Falha f, QNetworkReply* resposta) {
    if (m_falha != Falha::Nenhuma) return;
    m_falha = f;
    m_ocioso.stop();
    if (!resposta->isFinished()) resposta->abort();
}

void RecepcaoDownload::cabecalhos(QNetworkReply* resposta) {
    const QVariant anunciado = resposta->header(QNetworkRequest::ContentLengthHeader);
    if (!anunciado.isValid()) return;
    const qint64 n = anunciado.toLongLong();
    if (m_fd >= 0 && n > m_limiteArquivo) return falhar(Falha::Tamanho, resposta);
    if (m_memoria && n > kLimiteCorpoMemoria) return falhar(Falha::Tamanho, resposta);
    if (m_fd >= 0) {
        const qint64 livre = espacoLivre(QFileInfo(m_temporario).absolutePath());
        if (livre >= 0 && n > livre) return falhar(Falha::Espaco, resposta);
    }
}

bool RecepcaoDownload::gravar(const char* dados, qint64 tamanho) {
    while (tamanho > 0) {
        const ssize_t n = ::write(m_fd, dados, size_t(tamanho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dados += n;
        tamanho -= n;
    }
    return true;
}

void RecepcaoDownload::receber(QNetworkReply* resposta) {
    if (m_falha != Falha::Nenhuma) return;
    m_ocioso.start(temposRede().ociosoMs.load());
    // A body kept in memory alone waits in the network layer until the end
    // (one copy, no growing buffer of ours); only its size is watched.
    if (m_fd < 0 && m_memoria) {
        if (resposta->bytesAvailable() > kLimiteCorpoMemoria) falhar(Falha::Tamanho, resposta);
        return;
    }
    const QByteArray pedaco = resposta->readAll();
    if (pedaco.isEmpty()) return;
    m_recebidos += pedaco.size();
    if (m_fd >= 0 && m_recebidos > m_limiteArquivo) return falhar(Falha::Tamanho, resposta);
    if (m_memoria && m_recebidos > kLimiteCorpoMemoria) return falhar(Falha::Tamanho, resposta);
    if (m_fd >= 0 && !gravar(pedaco.constData(), pedaco.size())) return falhar(Falha::Escrita, resposta);
    if (m_memoria) m_corpo += pedaco;
}

bool RecepcaoDownload::concluir(QNetworkReply* resposta) {
    m_ocioso.stop();
    if (m_fd >= 0 || !m_memoria) {
        receber(resposta);
        m_ocioso.stop();
    } else if (m_falha == Falha::Nenhuma) {
        m_corpo = resposta->readAll();
        m_recebidos = m_corpo.size();
        if (m_recebidos > kLimiteCorpoMemoria) m_falha = Falha::Tamanho;
    }
    if (m_falha != Falha::Nenhuma) return false;
    if (resposta->error() != QNetworkReply::NoError) {
        m_falha = Falha::Rede;
        return false;
    }
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_exigir2xx && (status < 200 || status > 299)) {
        m_falha = Falha::Status;
        return false;
    }
    const QVariant anunciado = resposta->header(QNetworkRequest::ContentLengthHeader);
    if (anunciado.isValid() && anunciado.toLongLong() != m_recebidos) {
        m_falha = Falha::Truncada;
        return false;
    }
    if (m_fd < 0) return true;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        m_falha = Falha::Escrita;
        return false;
    }
    // One step replaces the old target: it is never deleted first.
    if (::rename(QFile::encodeName(m_temporario).constData(), QFile::encodeName(m_alvo).constData()) != 0) {
        m_falha = Falha::Renomear;
        return false;
    }
    m_criado = false;
    if (m_dataServidor) aplicarDataModif(m_alvo, QString::fromLatin1(resposta->rawHeader("DataModif")));
    return true;
}

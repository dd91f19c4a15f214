// The thumbnail cache: memory, then the disk cache, then the storage
// service; every picture judged before it is decoded.
#include "cloud/ui/MiniaturasNuvem.h"

#include "app/RecusaImagem.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

// Turns a link and a side in pixels into a rounded square picture, with the network reached only
// through the Busca given to the constructor. Disk files and downloads go through the same
// decoding, but only downloads are rounded, because the disk holds pictures already rounded. Link
// and side together form the key, so one picture at two sizes makes two entries.
constexpr qint64 kPixelsMaximosMiniatura = qint64(64) << 20;
constexpr int kLimiteMiniaturaMs = 8000;

QString chaveMiniatura(const QString& link, int lado) {
    return QStringLiteral("%1@%2").arg(link).arg(lado);
}

}  // namespace

MiniaturasNuvem::MiniaturasNuvem(const QString& pastaDisco, Busca busca)
    : m_pastaDisco(pastaDisco), m_busca(std::move(busca)) {}

QString MiniaturasNuvem::arquivo(const QString& link, int lado) const {
    const QByteArray sha =
        QCryptographicHash::hash(chaveMiniatura(link, lado).toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_pastaDisco + QString::fromLatin1(sha) + QStringLiteral(".png");
}

QImage MiniaturasNuvem::decodificar(const QByteArray& dados, int lado) {
    if (dados.isEmpty() || !motivoRecusaDados(dados).isEmpty()) return QImage();
    QByteArray copia = dados;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    const QSize tamanho = leitor.size();
    if (!tamanho.isValid() || qint64(tamanho.width()) * tamanho.height() > kPixelsMaximosMiniatura) return QImage();
    // Decodes at a size whose shorter side is lado: 4000 x 3000 for a side of 60 gives 80 x 60.
    leitor.setScaledSize(tamanho.scaled(lado, lado, Qt::KeepAspectRatioByExpanding));
    return leitor.read();
}

QPixmap MiniaturasNuvem::arredondar(const QPixmap& origem, int lado, int raio) {
    if (origem.isNull() || lado <= 0) return QPixmap();
    const QPixmap escalada = origem.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap r(lado, lado);
    r.fill(Qt::transparent);
    QPainter p(&r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath recorte;
    recorte.addRoundedRect(QRectF(0, 0, lado, lado), raio, raio);
    p.setClipPath(recorte);
    // The offset is zero or negative, which trims the overhang equally: 80 x 60 in a square of 60
    // is drawn at x = -10.
    p.drawPixmap((lado - escalada.width()) / 2, (lado - escalada.height()) / 2, escalada);
    p.end();
    return r;
}

// A remembered failure counts as cached too, since its key is in memory with a null pixmap. The
// disk file is only looked for, not decoded.
bool MiniaturasNuvem::emCache(const QString& link, int lado) const {
    return m_memoria.contains(chaveMiniatura(link, lado)) || QFileInfo(arquivo(link, lado)).isFile();
}

QPixmap MiniaturasNuvem::miniatura(const QString& link, int lado) {
    const QString chave = chaveMiniatura(link, lado);
    const auto lembrada = m_memoria.constFind(chave);
    if (lembrada != m_memoria.constEnd()) return lembrada.value();
    const QString caminho = arquivo(link, lado);
    // Our own cache, written by us as PNG; still read through the check.
    QFile disco(caminho);
    // A missing file has size 0 and passes the first test; open then fails and the code goes on to
    // the download.
    if (disco.size() <= kMaximoMiniaturaNuvem && disco.open(QIODevice::ReadOnly)) {
        const QImage img = decodificar(disco.readAll(), lado);
        // A disk file that does not decode is not an error: the picture is fetched again and, if
        // that succeeds, saved over it.
        if (!img.isNull()) {
            const QPixmap p = QPixmap::fromImage(img);
            m_memoria.insert(chave, p);
            return p;
        }
    }
    QPixmap resultado;
    // Only the storage service's own links are fetched.
    const QString armazenamento = urlArmazenamentoNuvem();
    if (m_busca && !armazenamento.isEmpty() && link.startsWith(armazenamento + QLatin1Char('/'))) {
        const QImage img = decodificar(m_busca(link, kLimiteMiniaturaMs, kMaximoMiniaturaNuvem), lado);
        // A null image passes through both calls as a null pixmap. The corner radius is 8 up to a
        // side of 60, and 12 above.
        resultado = arredondar(QPixmap::fromImage(img), lado, lado <= 60 ? 8 : 12);
    }
    // Stored even when null, which also covers links that were not allowed to be fetched.
    m_memoria.insert(chave, resultado);
    if (!resultado.isNull()) resultado.save(caminho, "PNG");
    return resultado;
}

// The thumbnails of remote pictures (the folder cards' image): kept in
// memory for the window's life and on disk across runs, keyed by link and
// side, so that a redraw at the same size asks nothing of the network.
//
// The picture is outside input: its header is judged before any decoder
// sees it (app/RecusaImagem.h), a picture stating more than 64 megapixels
// is refused, and what is decoded is decoded at the card's size.
#include "app/CConfiguracaoGlobal.h"
#include "app/RecusaImagem.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qint64 kPixelsMaximosMiniatura = qint64(64) << 20;
constexpr int kLimiteMiniaturaMs = 8000;

QString chaveMiniatura(const QString& link, int lado) {
    return QStringLiteral("%1@%2").arg(link).arg(lado);
}

QString arquivoMiniatura(const QString& chave) {
    const QByteArray sha = QCryptographicHash::hash(chave.toUtf8(), QCryptographicHash::Sha1).toHex();
    return caminhoDados(QStringLiteral("cache/thumbnails/")) + QString::fromLatin1(sha) + QStringLiteral(".png");
}

/// `dados` decoded to cover `lado` x `lado` (its aspect kept), or null.
QImage decodificarMiniatura(const QByteArray& dados, int lado) {
    if (dados.isEmpty() || !motivoRecusaDados(dados).isEmpty()) return QImage();
    QByteArray copia = dados;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    const QSize tamanho = leitor.size();
    if (!tamanho.isValid() || qint64(tamanho.width()) * tamanho.height() > kPixelsMaximosMiniatura) return QImage();
    leitor.setScaledSize(tamanho.scaled(lado, lado, Qt::KeepAspectRatioByExpanding));
    return leitor.read();
}

}  // namespace

QImage CfrmProcessosWorkstation::decodificarImagemNuvem(const QByteArray& dados, int lado) {
    return decodificarMiniatura(dados, lado);
}

QPixmap CfrmProcessosWorkstation::arredondarMiniatura(const QPixmap& origem, int lado, int raio) {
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
    p.drawPixmap((lado - escalada.width()) / 2, (lado - escalada.height()) / 2, escalada);
    p.end();
    return r;
}

bool CfrmProcessosWorkstation::miniaturaEmCache(const QString& link, int lado) const {
    const QString chave = chaveMiniatura(link, lado);
    return m_miniaturas.contains(chave) || QFileInfo(arquivoMiniatura(chave)).isFile();
}

QPixmap CfrmProcessosWorkstation::miniaturaRemota(const QString& link, int lado) {
    const QString chave = chaveMiniatura(link, lado);
    const auto lembrada = m_miniaturas.constFind(chave);
    if (lembrada != m_miniaturas.constEnd()) return lembrada.value();
    const QString arquivo = arquivoMiniatura(chave);
    // Our own cache, written by us as PNG; still read through the check.
    QFile disco(arquivo);
    if (disco.size() <= kMaximoMiniaturaNuvem && disco.open(QIODevice::ReadOnly)) {
        const QImage img = decodificarMiniatura(disco.readAll(), lado);
        if (!img.isNull()) {
            const QPixmap p = QPixmap::fromImage(img);
            m_miniaturas.insert(chave, p);
            return p;
        }
    }
    QPixmap resultado;
    // Only the storage service's own links are fetched.
    const QString armazenamento = urlArmazenamentoNuvem();
    if (!armazenamento.isEmpty() && link.startsWith(armazenamento + QLatin1Char('/'))) {
        GuardaOcupado ocupado(this);
        const QImage img = decodificarMiniatura(baixarBytes(link, kLimiteMiniaturaMs, kMaximoMiniaturaNuvem), lado);
        resultado = arredondarMiniatura(QPixmap::fromImage(img), lado, lado <= 60 ? 8 : 12);
    }
    m_miniaturas.insert(chave, resultado);
    if (!resultado.isNull()) resultado.save(arquivo, "PNG");
    return resultado;
}

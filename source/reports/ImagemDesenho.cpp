#include "reports/ImagemDesenho.h"

#include "app/RecusaImagem.h"
#include "reports/CamposRelatorio.h"
#include "reports/MarcadoresRelatorio.h"
#include "stores/AssinaturaArquivo.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <list>

namespace {

constexpr std::int64_t kOrcamentoArquivos = 256LL * 1024 * 1024;
constexpr std::int64_t kOrcamentoPreviews = 64LL * 1024 * 1024;
constexpr int kLadoMaximoPreview = 4096;

const QString kTrava = QStringLiteral("OZ_PREVIEW_LOCK=");

int arredondar(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

/// Pictures by key, least recently used dropped once `orcamento` bytes are
/// held. A picture larger than the whole budget is handed out, not kept.
class CacheImagens {
public:
    explicit CacheImagens(std::int64_t orcamento) { m_estado.orcamento = orcamento; }

    struct Entrada {
        QString chave;
        QImage imagem;
        AssinaturaArquivo arquivo;  ///< of the file decoded (none for a preview)
        std::int64_t custo = 0;
    };

    /// The entry of `chave`, made the most recently used; null when none.
    Entrada* buscar(const QString& chave) {
        const auto it = m_indice.find(chave);
        if (it == m_indice.end()) return nullptr;
        m_lista.splice(m_lista.begin(), m_lista, it.value());
        return &m_lista.front();
    }
    void guardar(Entrada e) {
        remover(e.chave);
        e.custo = e.imagem.sizeInBytes() + 2LL * e.chave.size();
        if (e.custo > m_estado.orcamento) return;
        m_lista.push_front(std::move(e));
        m_indice.insert(m_lista.front().chave, m_lista.begin());
        m_estado.bytes += m_lista.front().custo;
        while (m_estado.bytes > m_estado.orcamento && !m_lista.empty()) remover(m_lista.back().chave);
    }
    void remover(const QString& chave) {
        const auto it = m_indice.find(chave);
        if (it == m_indice.end()) return;
        m_estado.bytes -= it.value()->custo;
        m_lista.erase(it.value());
        m_indice.erase(it);
    }
    void contarDecodificacao() { ++m_estado.decodificacoes; }
    EstadoCacheImagens estado() const {
        EstadoCacheImagens e = m_estado;
        e.entradas = static_cast<int>(m_lista.size());
        return e;
    }

private:
    std::list<Entrada> m_lista;
    QHash<QString, std::list<Entrada>::iterator> m_indice;
    EstadoCacheImagens m_estado;
};

CacheImagens& cacheArquivos() {
    static CacheImagens c(kOrcamentoArquivos);
    return c;
}

CacheImagens& cachePreviews() {
    static CacheImagens c(kOrcamentoPreviews);
    return c;
}

/// Objects the system locked to their preview: base folder and reference.
QSet<QString>& chavesFallback() {
    static QSet<QString> s;
    return s;
}

bool janelaAtiva(const CDesenho& d) {
    return d.corteX < d.corteX2 && d.corteY < d.corteY2;
}

bool modoPercentual(const CDesenho& d) {
    return std::int64_t(d.corteX2) - d.corteX <= 1000 && std::int64_t(d.corteY2) - d.corteY <= 1000;
}

QImage decodificar(QIODevice* dispositivo, const QByteArray& formato) {
    QImageReader leitor(dispositivo, formato);
    leitor.setDecideFormatFromContent(false);
    return leitor.read();
}

}  // namespace

QString estiloImagem(const CDesenho* objeto) {
    if (!objeto) return QStringLiteral("N");
    const QString e = objeto->estiloImagem.trimmed().toUpper();
    return e.isEmpty() ? QStringLiteral("N") : e;
}

QRectF escalarRetangulo(const QRectF& retangulo, double fator) {
    const double f = std::max(fator, 0.001);
    const QSizeF tamanho = retangulo.size() * f;
    QRectF r(QPointF(), tamanho);
    r.moveCenter(retangulo.center());
    return r;
}

QRectF retanguloCorte(const CDesenho* objeto, const QRectF& colocacao, const QSize& tamanhoImagem) {
    if (!objeto || colocacao.isNull() || colocacao.width() <= 0 || colocacao.height() <= 0 || !janelaAtiva(*objeto))
        return colocacao;
    double dx = 100, dy = 100;
    if (!modoPercentual(*objeto)) {
        if (tamanhoImagem.isEmpty()) return colocacao;
        dx = std::max(tamanhoImagem.width(), 1);
        dy = std::max(tamanhoImagem.height(), 1);
    }
    const QPointF a(colocacao.left() + colocacao.width() * objeto->corteX / dx,
                    colocacao.top() + colocacao.height() * objeto->corteY / dy);
    const QPointF b(colocacao.left() + colocacao.width() * objeto->corteX2 / dx,
                    colocacao.top() + colocacao.height() * objeto->corteY2 / dy);
    return QRectF(a, b).normalized();
}

QRect janelaRecorte(const CDesenho* objeto, const QSize& tamanhoImagem) {
    const QRect inteira(QPoint(0, 0), tamanhoImagem);
    if (!objeto || tamanhoImagem.isEmpty() || !janelaAtiva(*objeto)) return inteira;
    const int w = tamanhoImagem.width(), h = tamanhoImagem.height();
    if (modoPercentual(*objeto)) {
        const int nw = std::max(1, arredondar(w * (double(objeto->corteX2) - objeto->corteX) / 100.0));
        const int nh = std::max(1, arredondar(h * (double(objeto->corteY2) - objeto->corteY) / 100.0));
        const int sx = arredondar((double(objeto->panX) + objeto->corteX) / 100.0 * w);
        const int sy = arredondar((double(objeto->panY) + objeto->corteY) / 100.0 * h);
        return QRect(sx, sy, nw, nh);
    }
    const int x0 = std::clamp(objeto->corteX, 0, w - 1);
    const int y0 = std::clamp(objeto->corteY, 0, h - 1);
    const int x1 = std::min(objeto->corteX2, w);
    const int y1 = std::min(objeto->corteY2, h);
    const QRect janela(x0, y0, std::max(x0 + 1, x1) - x0, std::max(y0 + 1, y1) - y0);
    return janela.width() > 1 && janela.height() > 1 ? janela : inteira;
}

QImage recortarImagem(const CDesenho* objeto, const QImage& imagem) {
    if (!objeto || imagem.isNull() || !janelaAtiva(*objeto)) return imagem;
    const QRect janela = janelaRecorte(objeto, imagem.size());
    if (!modoPercentual(*objeto)) return janela == imagem.rect() ? imagem : imagem.copy(janela);
    QImage r(janela.size(), QImage::Format_ARGB32);
    if (r.isNull()) return QImage();
    r.fill(Qt::transparent);
    r.setDotsPerMeterX(imagem.dotsPerMeterX());
    r.setDotsPerMeterY(imagem.dotsPerMeterY());
    // The part of the window inside the picture, at its place in the window.
    QPainter p(&r);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(-janela.topLeft(), imagem);
    return r;
}

QImage carregarImagemCache(const QString& caminho) {
    AssinaturaArquivo assinatura;
    if (!assinaturaArquivo(caminho, &assinatura)) return {};
    CacheImagens& cache = cacheArquivos();
    if (CacheImagens::Entrada* e = cache.buscar(caminho))
        if (e->arquivo == assinatura) return e->imagem;
    const QByteArray formato = formatoImagemLida(caminho);
    if (!motivoRecusa(caminho, formato).isEmpty()) return {};
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    QImage imagem = decodificar(&arquivo, formato);
    cache.contarDecodificacao();
    if (imagem.isNull()) return {};
    cache.guardar({caminho, imagem, assinatura, 0});
    return imagem;
}

QImage imagemPreview(const CDesenho* objeto) {
    if (!objeto || objeto->previewImagemB64.trimmed().isEmpty()) return {};
    const QString& texto = objeto->previewImagemB64;
    CacheImagens& cache = cachePreviews();
    if (CacheImagens::Entrada* e = cache.buscar(texto)) return e->imagem;
    // Writers may break base64 into lines; anything else that is not of the
    // alphabet makes the preview undecodable.
    QByteArray b64 = texto.toLatin1();
    b64.replace('\r', QByteArray()).replace('\n', QByteArray()).replace(' ', QByteArray()).replace('\t', QByteArray());
    const auto decodificado = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    QImage imagem;
    if (decodificado && motivoRecusaDados(decodificado.decoded).isEmpty()) {
        QByteArray bytes = decodificado.decoded;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray formato = QImageReader::imageFormat(&buffer);
        buffer.seek(0);
        imagem = decodificar(&buffer, formato);
        cache.contarDecodificacao();
    }
    cache.guardar({texto, imagem, AssinaturaArquivo(), 0});
    return imagem;
}

bool previewTravado(const CDesenho* objeto, bool padrao) {
    if (!objeto || objeto->tag.trimmed().isEmpty()) return padrao;
    bool achado = false;
    const QString valor = valorMarcador(objeto->tag, kTrava, &achado);
    if (!achado) return padrao;
    return valor == QLatin1String("1") || valor.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           valor.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

void definirPreviewTravado(CDesenho* objeto, bool travado) {
    if (!objeto) return;
    objeto->tag = substituirMarcador(objeto->tag, kTrava, kTrava + (travado ? QLatin1Char('1') : QLatin1Char('0')));
}

QImage carregarImagemDesenho(CDesenho* objeto, const QString& texto, const CPaginaImpressao* documento,
                             const QString& pastaBase, bool* previewUsado, QString* resolvido) {
    if (previewUsado) *previewUsado = false;
    const QString caminho = resolverCaminhoImagem(texto, documento, pastaBase);
    if (resolvido) *resolvido = caminho;
    const QString base = pastaBase.isEmpty() ? QString() : QDir(pastaBase).absolutePath().toLower();
    const QString chave = base + QLatin1Char('|') + QString(texto.trimmed()).replace(QLatin1Char('\\'), '/').toLower();
    if (previewTravado(objeto, false)) {
        const QImage preview = imagemPreview(objeto);
        if (!preview.isNull()) {
            if (previewUsado) *previewUsado = true;
            return preview;
        }
    }
    const QImage arquivo = carregarImagemCache(caminho);
    if (!arquivo.isNull()) {
        chavesFallback().remove(chave);
        return arquivo;
    }
    const QImage preview = imagemPreview(objeto);
    if (preview.isNull()) return preview;
    if (previewUsado) *previewUsado = true;
    if (!chavesFallback().contains(chave)) {
        chavesFallback().insert(chave);
        definirPreviewTravado(objeto, true);
    }
    return preview;
}

bool usaPreviewImagem(CDesenho* objeto, CPaginaImpressao* documento, const QString& pastaBase) {
    if (!objeto || objeto->tipo != kDesenhoImagem) return false;
    bool usado = false;
    carregarImagemDesenho(objeto, expandirTextoDesenho(documento, objeto, pastaBase), documento, pastaBase, &usado);
    return usado;
}

QRectF colocacaoImagem(const CDesenho* objeto, const QRectF& moldura, const QImage& imagem) {
    if (!objeto || imagem.isNull()) return {};
    const QSize pixels = imagem.size();
    QSizeF natural(pixels);
    if (imagem.dotsPerMeterX() >= 1 && imagem.dotsPerMeterY() >= 1)
        natural =
            QSizeF(pixels.width() * 4000.0 / imagem.dotsPerMeterX(), pixels.height() * 4000.0 / imagem.dotsPerMeterY());
    if (natural.isEmpty()) natural = QSizeF(pixels);
    const double zoom = std::max(0.05, (100 + objeto->ampliacao - objeto->reducao) / 100);
    const QString estilo = estiloImagem(objeto);
    QRectF colocacao;
    if (estilo == QLatin1String("N")) {
        colocacao = QRectF(moldura.topLeft(), natural * zoom);
    } else if (estilo == QLatin1String("E")) {
        colocacao = QRectF(QPointF(), QSizeF(pixels) / 2);
        colocacao.moveCenter(moldura.center());
    } else if (estilo == QLatin1String("P")) {
        colocacao = escalarRetangulo(moldura, zoom);
    } else {
        colocacao = QRectF(QPointF(), natural.scaled(moldura.size(), Qt::KeepAspectRatio));
        colocacao.moveCenter(moldura.center());
        colocacao = escalarRetangulo(colocacao, zoom);
    }
    return colocacao;
}

bool refreshImagePreview(CDesenho* objeto, const QString& caminho) {
    if (!objeto || objeto->tipo != kDesenhoImagem) return false;
    if (objeto->previewImagemB64.isNull()) objeto->previewImagemB64 = QStringLiteral("");
    if (caminho.isEmpty()) return false;
    QImage imagem = carregarImagemCache(caminho);
    if (imagem.isNull()) return false;
    imagem = imagem.convertToFormat(QImage::Format_ARGB32);
    if (imagem.width() > kLadoMaximoPreview || imagem.height() > kLadoMaximoPreview)
        imagem = imagem.scaled(kLadoMaximoPreview, kLadoMaximoPreview, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagem.save(&buffer, "PNG")) return false;
    const QString b64 = QString::fromLatin1(png.toBase64());
    if (b64.isEmpty()) return false;
    objeto->previewImagemB64 = b64;
    return true;
}

EstadoCacheImagens estadoCacheImagens() {
    return cacheArquivos().estado();
}

EstadoCacheImagens estadoCachePreviews() {
    return cachePreviews().estado();
}

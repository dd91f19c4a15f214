/*
 * Turns one report or capture path into the paths that belong to it, and draws a layout's preview.
 * The page functions share one naming scheme: nomeArquivoPagina builds a name, and counting,
 * listing and deleting probe the disk with it from page 1 up to the first gap. The preview
 * functions derive candidate paths as text, then choose by what exists on disk. Nothing is cached
 * between calls.
 */
#include "mainwindow/ui/PaginasRelatorio.h"

#include "app/GravacaoImagem.h"
#include "findings/ReportAttendanceContext.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "stores/TiposDesenho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace {

constexpr int kMaxPaginas = 999;

bool terminaCom(const QString& s, const char* fim) {
    return s.endsWith(QLatin1String(fim), Qt::CaseInsensitive);
}

// Cuts by length without comparing, so callers test terminaCom with the same ending first.
QString semFim(const QString& s, const char* fim) {
    return s.left(s.size() - static_cast<int>(qstrlen(fim)));
}

// Keeps the first occurrence and the order, because the callers' lists run from best to worst.
void semRepetidos(QStringList& l) {
    QStringList r;
    for (const QString& s : l)
        if (!r.contains(s)) r << s;
    l = r;
}

/// The page painted at 96 dots per inch on a transparent image: the page's
/// 4 pixels per millimetre scaled down; 210 x 297 mm when it gives no size.
QImage renderizar96(const CPaginaImpressao& pagina) {
    const double mmLarg = pagina.Largura > 0 ? pagina.Largura : 210;
    const double mmAlt = pagina.Altura > 0 ? pagina.Altura : 297;
    constexpr double kPixelsPorMm = 96.0 / 25.4;
    QImage img(static_cast<int>(std::lround(mmLarg * kPixelsPorMm)),
               static_cast<int>(std::lround(mmAlt * kPixelsPorMm)), QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(static_cast<int>(std::lround(96 / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(96 / 0.0254)));
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The factor is 96 / 25.4 / 4, about 0.945; a 210 x 297 mm page fills an image of 794 x 1123
    // pixels.
    p.scale(kPixelsPorMm / 4, kPixelsPorMm / 4);
    pagina.renderizarPagina(&p, 0, 0, true);
    return img;
}

bool gravarJpg(const QImage& img, const QString& alvo) {
    return gravarImagemSegura(img, alvo, "JPG", 90);
}

}  // namespace

QString removerSufixoPagina(const QString& nome) {
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0) return nome;
    // Tried first: x_Pg2_3 becomes x_3, the captured group putting the copy number back. A plain
    // x_Pg2 is left for the second pattern.
    static const QRegularExpression comCopia(QStringLiteral("_Pg\\d+(_\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression noFim(QStringLiteral("_Pg\\d+$"), QRegularExpression::CaseInsensitiveOption);
    QString base = nome.left(ponto);
    base.replace(comCopia, QStringLiteral("\\1"));
    base.remove(noFim);
    return base + nome.mid(ponto);
}

QString nomeArquivoPagina(const QString& nome, int pagina) {
    if (pagina <= 0 || nome.isEmpty()) return nome;
    // Dropping an old suffix first keeps suffixes from stacking: x_Pg2.jpg asked for page 5 gives
    // x_Pg5.jpg, not x_Pg2_Pg5.jpg.
    const QString b = removerSufixoPagina(nome);
    const int ponto = b.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0) return QStringLiteral("%0_Pg%1").arg(b).arg(pagina);
    const QString c = b.left(ponto);
    const QString e = b.mid(ponto);
    const int sub = c.lastIndexOf(QLatin1Char('_'));
    if (sub >= 0) {
        const QString copia = c.mid(sub + 1);
        // A tail of digits counts as a copy number, so scan_12.jpg page 2 is scan_Pg2_12.jpg; an
        // empty tail, as in x_.jpg, does not, and gives x__Pg2.jpg.
        bool digitos = !copia.isEmpty();
        for (const QChar ch : copia) digitos = digitos && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (digitos) return QStringLiteral("%0_Pg%1%2%3").arg(c.left(sub)).arg(pagina).arg(c.mid(sub), e);
    }
    return QStringLiteral("%0_Pg%1%2").arg(c).arg(pagina).arg(e);
}

int contarPaginasImagem(const QString& nome) {
    if (nome.isEmpty()) return 1;
    int ultima = 0;
    for (int n = 1; n <= kMaxPaginas && QFileInfo::exists(nomeArquivoPagina(nome, n)); ++n) ultima = n;
    return ultima > 0 ? ultima : 1;
}

QStringList arquivosPaginasImagem(const QString& nome) {
    QStringList paginas;
    if (nome.isEmpty()) return paginas;
    for (int n = 1; n <= kMaxPaginas; ++n) {
        const QString pagina = nomeArquivoPagina(nome, n);
        if (!QFileInfo::exists(pagina)) break;
        paginas << pagina;
    }
    return paginas.isEmpty() ? QStringList{nome} : paginas;
}

void apagarPaginasImagem(const QString& nome) {
    if (nome.isEmpty()) return;
    bool algum = false;
    const QStringList arquivos = arquivosPaginasImagem(nome);
    // A list holding just nome means there are no pages, or that nome is itself the only one; the
    // last line then deletes it. That line also runs when no page could be removed.
    if (arquivos != QStringList{nome})
        for (const QString& pagina : arquivos)
            if (QFile::remove(pagina)) algum = true;
    if (!algum) QFile::remove(nome);
}

QStringList candidatosPreviewRelatorio(const QString& caminho) {
    const QString c = caminho.trimmed();
    QStringList r;
    if (c.isEmpty()) return r;
    // The .rel.xml ending has to be tested before .xml, which it also matches. Both a.rel.xml and
    // a.rel give a.jpg, then a.rel.jpg; previewRelatorio draws into the first.
    if (terminaCom(c, ".rel.xml"))
        r << semFim(c, ".rel.xml") + QStringLiteral(".jpg") << semFim(c, ".xml") + QStringLiteral(".jpg");
    else if (terminaCom(c, ".rel"))
        r << semFim(c, ".rel") + QStringLiteral(".jpg") << c + QStringLiteral(".jpg");
    else if (terminaCom(c, ".xml"))
        r << semFim(c, ".xml") + QStringLiteral(".jpg");
    else
        r << c + QStringLiteral(".jpg");
    semRepetidos(r);
    return r;
}

QString documentoRelatorio(const QString& caminho) {
    const QString c = caminho.trimmed();
    if (c.isEmpty()) return QString();
    QStringList candidatos;
    if (terminaCom(c, ".rel")) candidatos << c + QStringLiteral(".xml");
    // For a.xml this strips down to a and puts a.rel.xml ahead of a.xml itself; for a.rel it
    // repeats the name added above, which semRepetidos drops.
    if (!terminaCom(c, ".rel.xml")) {
        QString base = c;
        if (terminaCom(base, ".xml")) base = semFim(base, ".xml");
        if (terminaCom(base, ".rel")) base = semFim(base, ".rel");
        candidatos << base + QStringLiteral(".rel.xml");
    }
    candidatos << c;
    semRepetidos(candidatos);
    for (const QString& k : candidatos)
        if (QFileInfo(k).isFile()) return k;
    return QString();
}

// The layouts pointer is only tested for null: it switches drawing on and is neither read nor
// filled.
QString previewRelatorio(const QString& caminho, QList<CPaginaImpressao*>* layouts, const QString& pastaCaso) {
    const QStringList candidatos = candidatosPreviewRelatorio(caminho);
    if (candidatos.isEmpty()) return QString();
    const QString documento = documentoRelatorio(caminho);
    if (!documento.isEmpty()) {
        QString alvo = candidatos.first();
        // Drawn with the open patient's name and dates: a shared template's
        // preview stays as shipped, the patient's goes into the case.
        const bool doCaso = pastaCaso.isEmpty() || reportBelongsToPatient(documento, pastaCaso);
        if (!doCaso) alvo = QDir(pastaCaso).filePath(QStringLiteral("rep/previas/") + QFileInfo(alvo).fileName());
        // The folder is made only for a report outside the case, and a failure there skips the
        // drawing.
        if (layouts && QFileInfo(documento).isReadable() && (doCaso || QDir().mkpath(QFileInfo(alvo).absolutePath()))) {
            std::unique_ptr<CPaginaImpressao> pagina = carregarLayoutImpressao(documento);
            if (pagina) {
                const bool gravado = gravarJpg(renderizar96(*pagina), alvo);
                if (gravado || QFileInfo::exists(alvo)) return alvo;
            }
        }
        if (QFileInfo::exists(alvo)) return alvo;
    }
    // Reached when nothing stands at alvo, so an image in the case wins over one beside the
    // template.
    for (const QString& k : candidatos)
        if (QFileInfo::exists(k)) return k;
    return QString();
}

bool numeroImagemPlaceholder(const CDesenho* objeto, int* numero) {
    if (!objeto || objeto->texto.isEmpty() || (objeto->tipo != kDesenhoTexto && objeto->tipo != kDesenhoImagem))
        return false;
    QString resto = objeto->texto.toLower();
    resto.remove(QStringLiteral("[tab]"));
    resto.remove(QStringLiteral("[avulsas]/"));
    resto.remove(QStringLiteral(".jpg"));
    for (const QChar ch : resto)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    // For example, [tab][avulsas]/012.JPG gives 12. Digits too large for an int give 0, as toInt
    // does on failure, and the result is still true.
    if (numero) *numero = resto.toInt();
    return true;
}

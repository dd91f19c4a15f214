/*
 * Paints the objects of a report page with one painter and can wrap the result in a picture.
 * Control runs from renderizarPaginaImagem to desenharRelatorio, which sets pen, brush and
 * smoothing for an object and hands it to desenharObjeto; that picks the routine for its kind. A
 * sub-report object leads back into desenharRelatorio with the same painter, so the painter's
 * transform and clip nest, and a process-wide set of paths stops the recursion. Label placement
 * rests on the small geometry functions at the end, which work in page units and need no painter.
 */
#include "reports/DesenharRelatorio.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/NomesSeguros.h"
#include "reports/CamposRelatorio.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const QColor kFundoPadrao(28, 28, 28);
const QColor kPenaAutomatica(0, 128, 128);
const QColor kSelecao(0, 190, 210);
const QColor kAlca(20, 20, 20);
const QColor kAusente(190, 70, 70);
const QString kFontePadrao = QStringLiteral("Microsoft Sans Serif");
constexpr double kPi = 3.14159265358979323846;

/// The sub-reports being drawn now (absolute paths, lower case), so that
/// one never draws itself again.
QSet<QString>& subrelatoriosEmDesenho() {
    // One set for the whole process, because nested calls of desenharSubrelatorio must see what
    // the outer calls have entered. It has no lock.
    static QSet<QString> s;
    return s;
}

// The stored colour is 0xAARRGGBB in a signed number. Going through the unsigned type keeps the
// bits, so -1 becomes 0xffffffff, opaque white, and fromRgba keeps the alpha byte.
QColor corArgb(std::int32_t v) {
    return QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(v)));
}

// Also the divisor of a sub-report's scale, so it must stay positive: a Largura of 0 gives 4 × 210
// = 840 units.
double larguraPagina(const CPaginaImpressao& d) {
    return 4.0 * (d.Largura < 1 ? 210 : d.Largura);
}
double alturaPagina(const CPaginaImpressao& d) {
    return 4.0 * (d.Altura < 1 ? 297 : d.Altura);
}

// The group changes more than the default colour: these objects also get smoothed edges and round
// caps and joins in desenharRelatorio.
bool ehAutomatico(const CDesenho& d) {
    return d.grupoVisivel.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
}

// Cuts toward zero. Converting NaN, an infinity or a value outside int is undefined in C++, so the
// first two give 0 and the rest is held within ±1e9, which an int can hold.
int truncar(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

/// A copy of the painter's current font at `pixels` (at least 1), set on
/// the painter.
QFont fonteDerivada(QPainter* p, int pixels, bool negrito) {
    // The font is both set and returned: the caller measures with the very font the next drawText
    // uses. A pixel size of 0 or less is not valid for a QFont, hence the lower bound.
    QFont f = p->font();
    f.setPixelSize(std::max(pixels, 1));
    if (negrito) f.setWeight(QFont::Bold);
    p->setFont(f);
    return f;
}

// A zero vector stays zero instead of being divided by its length; afastarRotulo then leaves the
// label where it is.
QPointF unitario(QPointF v) {
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF();
}

/// Whether the painter draws on something other than a raster picture (a
/// PDF writer, a printer), which keeps every pixel it is handed.
bool dispositivoVetorial(QPainter* p) {
    // Without an active engine the answer is false, and the picture takes the plain drawing path.
    const QPaintEngine* motor = p->paintEngine();
    return motor && motor->type() != QPaintEngine::Raster;
}

// drawText takes the left end of the baseline, not a centre. A label 40 wide and 16 high centred
// on (125, 39) starts at (105, 47).
void desenharRotulo(QPainter* p, const QString& texto, QPointF centro, double largura, double altura) {
    p->drawText(QPointF(centro.x() - largura / 2, centro.y() + altura / 2), texto);
}

// Two strokes of 14 units run back from the tip, 30 degrees to either side of the shaft. For a
// shaft pointing right with its tip at (100, 50) they end near (87.9, 57) and (87.9, 43). Below
// 0.1 units the shaft has no usable direction and no head is drawn.
void desenharCabeca(QPainter* p, QPointF inicio, QPointF ponta) {
    if (QLineF(inicio, ponta).length() < 0.1) return;
    const double a = std::atan2(ponta.y() - inicio.y(), ponta.x() - inicio.x());
    for (const double lado : {-kPi / 6, kPi / 6})
        p->drawLine(ponta, ponta - 14.0 * QPointF(std::cos(a + lado), std::sin(a + lado)));
}

// The head is at the second point in either case; textoNoInicioSeta moves just the label to the
// first. `referencia` is the other end of the segment that meets the label's anchor, and so tells
// which way leads off the arrow.
void desenharSeta(QPainter* p, const CDesenho& d) {
    const QPointF a(d.x, d.y), b(d.x2, d.y2);
    const QPointF ancora = d.textoNoInicioSeta ? a : b;
    QPointF referencia = d.textoNoInicioSeta ? b : a;
    QVector<QLineF> obstaculos;
    // The first child is the bend. Without a child the arrow is drawn straight, as the two-point
    // kind is.
    if (d.tipo == kDesenhoSeta3Pontos && !d.filhos.empty()) {
        const QPointF m(d.filhos.front().x, d.filhos.front().y);
        p->drawLine(a, m);
        p->drawLine(m, b);
        desenharCabeca(p, m, b);
        obstaculos << QLineF(a, m) << QLineF(m, b);
        // With a bend, the label must move along the segment next to its anchor, not along the
        // straight line between the two ends.
        referencia = m;
    } else {
        p->drawLine(a, b);
        desenharCabeca(p, a, b);
        obstaculos << QLineF(a, b);
    }
    if (d.texto.isEmpty()) return;
    // A missing size counts as 14, and labels never go below 10 pixels however small the stored
    // size is.
    const int pixels = std::max(truncar(d.tamanhoFonte > 0 ? d.tamanhoFonte : 14), 10);
    const QFont f = fonteDerivada(p, pixels, true);
    const QFontMetricsF fm(f, p->device());
    const double w = fm.horizontalAdvance(d.texto), h = fm.height();
    // The offset is measured from the anchor to the text's lower left corner, and the centre is
    // derived from it. Anchor (100, 50), offset (5, -3) and a 40 × 16 text give the centre (125,
    // 39), which desenharRotulo turns back into the start point (105, 47).
    QPointF centro(ancora.x() + d.medTextoOffsetX + w / 2, ancora.y() + d.medTextoOffsetY - h / 2);
    // The label moves on past the anchor, away from the arrow, in steps of 0.15 of the font size:
    // 2.1 units at 14 pixels, never less than 2. When both points coincide there is no direction,
    // and the label stays at its offset.
    if (QLineF(referencia, ancora).length() > 0.0001)
        centro = afastarRotulo(centro, w, h, obstaculos, unitario(ancora - referencia), std::max(0.15 * pixels, 2.0));
    desenharRotulo(p, d.texto, centro, w, h);
}

void desenharMedida(QPainter* p, const CDesenho& d) {
    const QPointF a(d.x, d.y), b(d.x2, d.y2);
    p->drawLine(a, b);
    const double comprimento = QLineF(a, b).length();
    // The unit vector at right angles to the line: for (0, 0) to (10, 0) it is (0, 1), which
    // points down the page. A line of no length gets a zero vector instead of a division by zero.
    const QPointF normal = comprimento > 0 ? QPointF(-(b.y() - a.y()), b.x() - a.x()) / comprimento : QPointF();
    if (comprimento > 0.1) {
        // Half the length of an end mark: the default of 6 draws 12 units across the line at both
        // ends.
        const double haste = d.Haste > 0 ? d.Haste : 6;
        for (const QPointF& e : {a, b}) p->drawLine(e + normal * haste, e - normal * haste);
    }
    if (d.texto.isEmpty()) return;
    const int pixels = std::max(truncar(d.tamanhoFonte > 0 ? d.tamanhoFonte : 14), 10);
    const QFont f = fonteDerivada(p, pixels, false);
    const QFontMetricsF fm(f, p->device());
    const double w = fm.horizontalAdvance(d.texto), h = fm.height();
    const QPointF meio = (a + b) / 2;
    // As for arrows, the offset leads to the text's lower left corner, but here it starts from the
    // middle of the line.
    QPointF centro(meio.x() + d.medTextoOffsetX + w / 2, meio.y() + d.medTextoOffsetY - h / 2);
    if (comprimento > 0.0001) {
        const QPointF c = centro - meio;
        // The sign of the dot product tells on which side of the line the label lies, and it is
        // pushed further to that side rather than across the line. With the normal (0, 1) and a
        // label centre 8 units above the middle, the product is -8 and the direction becomes (0,
        // -1), upward.
        const QPointF direcao = c.x() * normal.x() + c.y() * normal.y() < 0 ? -normal : normal;
        centro = afastarRotulo(centro, w, h, {QLineF(a, b)}, direcao, std::max(0.15 * pixels, 2.0));
    }
    desenharRotulo(p, d.texto, centro, w, h);
}

void desenharTexto(QPainter* p, CPaginaImpressao* documento, const CDesenho& d, const QString& base,
                   const QRectF& moldura, const QColor& preenchimento) {
    QFont f(d.fonte.isEmpty() ? kFontePadrao : d.fonte);
    // Adding 0.5 before the cut rounds to the nearest whole size: 9.6 gives 10 and 10.5 gives 11.
    // Unlike the labels of arrows and measurements, texts may go down to 1 pixel.
    f.setPixelSize(std::max(1, truncar((d.tamanhoFonte > 0 ? d.tamanhoFonte : 10) + 0.5)));
    f.setWeight(d.negrito ? QFont::Bold : QFont::Normal);
    f.setItalic(d.italico);
    f.setUnderline(d.sublinhado);
    p->setFont(f);
    // The fill comes before the text, which it would otherwise cover.
    if (preenchimento.alpha() > 0) p->fillRect(moldura, preenchimento);
    // The style is a set of capital letters, tested in order: C wins over R, and neither means
    // left. V is independent of them, so "CV" centres both ways.
    Qt::Alignment alinhamento = d.estilo.contains(QLatin1Char('C'))   ? Qt::AlignHCenter
                                : d.estilo.contains(QLatin1Char('R')) ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
    alinhamento |= d.estilo.contains(QLatin1Char('V')) ? Qt::AlignVCenter : Qt::AlignTop;
    QTextOption opcao(alinhamento);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p->drawText(moldura, expandirTextoDesenho(documento, &d, base), opcao);
}

/// The stamp's name: the first line of Tag that is neither blank nor a
/// marker (the properties add a view-state line to every object).
QString nomeCarimbo(const QString& tag) {
    for (const QString& linha : tag.split(QLatin1Char('\n'))) {
        // Trimming also takes off the "\r" of a Windows line end, which would otherwise become
        // part of the file name.
        const QString l = linha.trimmed();
        if (!l.isEmpty() && !ehLinhaMarcador(l)) return l;
    }
    return {};
}

// The stamp picture is tried first. An empty Tag, no stamp folder, an unsafe name or a picture
// that does not load all lead to the text label below.
void desenharReferencia(QPainter* p, const CDesenho& d) {
    if (!d.tag.isEmpty()) {
        const QString nome = nomeCarimbo(d.tag);
        const QString pasta = configuracaoGlobal()->caminhoCarimbo();
        // Only one safe file name: "../" must not reach other folders.
        const QString arquivo = !pasta.isEmpty() && ozra::plataforma::ehNomeArquivoSeguro(nome)
                                    ? ozra::plataforma::juntarSeguro(pasta, nome + QStringLiteral(".png"))
                                    : QString();
        const QImage carimbo = arquivo.isEmpty() ? QImage() : carregarImagemCache(arquivo);
        if (!carimbo.isNull()) {
            QRectF alvo = QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).normalized();
            // A frame of at most 2 units both ways counts as a point: the stamp is centred on it
            // at one page unit per pixel. A 200 × 100 picture at (300, 300) covers 200 to 400
            // across and 250 to 350 down.
            if (std::abs(d.x2 - d.x) <= 2 && std::abs(d.y2 - d.y) <= 2) {
                alvo = QRectF(QPointF(), QSizeF(carimbo.size()));
                alvo.moveCenter(QPointF(d.x, d.y));
            }
            // For a stamp just the alpha of the colour matters. Alpha 0 means opaque, so an object
            // whose colour was never set (0) is still seen; 128 gives about half.
            const int alfa = qAlpha(static_cast<QRgb>(static_cast<std::uint32_t>(d.cor)));
            p->setOpacity(alfa == 0 ? 1.0 : alfa / 255.0);
            p->drawImage(alvo, carimbo);
            p->setOpacity(1.0);
            return;
        }
    }
    const QString rotulo = d.texto.isEmpty() ? QStringLiteral("ref") : d.texto;
    const QFont f = fonteDerivada(p, truncar(d.tamanhoFonte > 0 ? d.tamanhoFonte : 14), false);
    const QFontMetricsF fm(f, p->device());
    // The text is centred across the point, and its baseline lies a quarter of the line height
    // below it, which puts the letters about level with the point.
    p->drawText(QPointF(d.x - fm.horizontalAdvance(rotulo) / 2, d.y + fm.height() / 4), rotulo);
}

/// "Preview" and the view's name over the visible rectangle of a picture
/// shown from its preview, in white, as large as 55 % of it allows.
void desenharMarcaPreview(QPainter* p, const QRectF& v, const QString& vista) {
    if (v.width() <= 0 || v.height() <= 0) return;
    const double largura = v.width(), altura = v.height();
    p->save();
    p->translate(v.center());
    p->setPen(Qt::white);
    QFont f = p->font();
    f.setWeight(QFont::Bold);
    // A trial size: the measures at 100 pixels, divided by 100, give width and height per pixel of
    // font size.
    f.setPixelSize(100);
    const QString marca = QStringLiteral("Preview");
    const QFontMetricsF fm100(f, p->device());
    const double w100 = std::max(fm100.horizontalAdvance(marca), 1.0), h100 = std::max(fm100.height(), 1.0);
    // With a view name the height must hold a second line at 0.4 of the size, hence 1.4 lines.
    const double k = vista.isEmpty() ? 1.0 : 1.4;
    // The tighter of the two limits wins. In a 400 × 200 rectangle with a view name, and trial
    // measures of 400 × 120, the width allows 0.55 × 400 / 4 = 55 pixels and the height 110 / 1.68
    // = 65, so the size is 55.
    int s = truncar(std::min(0.55 * largura / (w100 / 100), 0.55 * altura / (h100 / 100 * k)));
    s = std::clamp(s, 6, 4000);
    f.setPixelSize(s);
    // Text width does not grow exactly with the font size, so the chosen size is measured again
    // and reduced once if it is too wide. The floor of 6 pixels comes first: in a tiny rectangle
    // the mark may exceed 55 %.
    double w = QFontMetricsF(f, p->device()).horizontalAdvance(marca);
    if (w > 0.55 * largura && s > 6) {
        s = std::max(truncar(0.55 * largura / w * s), 6);
        f.setPixelSize(s);
    }
    p->setFont(f);
    QFontMetricsF fm(f, p->device());
    w = fm.horizontalAdvance(marca);
    // The origin is the rectangle's centre: the mark stands on it and the view name hangs below
    // it.
    p->drawText(QRectF(-w / 2, -fm.height(), w, fm.height()), Qt::AlignHCenter | Qt::AlignBottom, marca);
    if (!vista.isEmpty()) {
        QFont fv = f;
        fv.setPixelSize(std::max(truncar(0.4 * s), 6));
        double wv = QFontMetricsF(fv, p->device()).horizontalAdvance(vista);
        // A long view name is shrunk on its own, so that it does not make the main mark smaller.
        if (wv > 0.55 * largura) fv.setPixelSize(std::max(truncar(fv.pixelSize() * 0.55 * largura / wv), 6));
        p->setFont(fv);
        const QFontMetricsF fmv(fv, p->device());
        wv = fmv.horizontalAdvance(vista);
        p->drawText(QRectF(-wv / 2, 0, wv, fmv.height()), Qt::AlignHCenter | Qt::AlignTop, vista);
    }
    p->restore();
}

void desenharImagem(QPainter* p, CPaginaImpressao* documento, CDesenho& d, const QString& base, const QRectF& moldura) {
    const QString texto = expandirTextoDesenho(documento, &d, base);
    bool usouPreview = false;
    QString resolvido;
    // The call also reports whether a preview was used and which file was meant; the second serves
    // for the missing-file text and for the view's name.
    const QImage imagem = carregarImagemDesenho(&d, texto, documento, base, &usouPreview, &resolvido);
    // Outside Windows, QFileInfo does not take "\" as a separator and would return the whole path
    // as the file name.
    resolvido.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (imagem.isNull()) {
        p->setPen(QPen(kAusente, 1));
        p->drawText(moldura, Qt::AlignCenter | Qt::TextWordWrap, QFileInfo(resolvido).fileName());
        return;
    }
    const QSize pixels = imagem.size();
    // From here two rectangles go together: `visivel` is the part of the page that is painted, in
    // page units, and `janela` the part of the picture shown there, in pixels.
    const QRectF colocacao = colocacaoImagem(&d, moldura, imagem);
    const QRectF visivel = retanguloCorte(&d, colocacao, pixels);
    if (visivel.width() > 0 && visivel.height() > 0) {
        const QRect janela = janelaRecorte(&d, pixels);
        const double cw = janela.width(), ch = janela.height();
        // Turning changes the box that has to fit: a 100 × 50 window turned by 90 degrees needs a
        // 50 × 100 box, and the scale below is taken from that box.
        const bool gira = std::abs(d.giro) > 0.001;
        // The cropped picture, mirrored, then rotated into its bounding box,
        // that box stretched over the visible rectangle.
        const QSizeF caixa = gira ? QTransform().rotate(d.giro).mapRect(QRectF(0, 0, cw, ch)).size() : QSizeF(cw, ch);
        // Two saved states: the inner restore drops the picture's transform but keeps the clip and
        // the opacity, so the preview mark is drawn in page units and within the visible
        // rectangle.
        p->save();
        if (usouPreview) p->setOpacity(0.35);
        p->setClipRect(visivel, Qt::IntersectClip);
        p->save();
        // Painter transforms act on the picture in reverse order of these calls: mirrored, turned,
        // stretched, then moved to the centre. Another order would mirror or stretch along the
        // wrong axes. The target is centred on the origin so that turning and mirroring keep it in
        // place.
        p->translate(visivel.center());
        p->scale(visivel.width() / caixa.width(), visivel.height() / caixa.height());
        if (gira) p->rotate(d.giro);
        p->scale(d.espelharHorizontal ? -1 : 1, d.espelharVertical ? -1 : 1);
        const QRectF alvo(-cw / 2, -ch / 2, cw, ch);
        // The lengths of the two transformed axes are device pixels per picture pixel. A window
        // 2000 pixels wide shown on 500 device pixels gives sx = 0.25 and is reduced to 500.
        const QTransform t = p->deviceTransform();
        const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
        if (dispositivoVetorial(p) && (sx < 1 || sy < 1)) {
            // No more pixels than the page shows at this resolution, reduced
            // as the raster pages are drawn (bilinear), so that a PDF page
            // looks like its JPG; the window's part beyond the picture stays
            // transparent.
            const QSize reduzido(std::max(1, int(std::ceil(cw * std::min(sx, 1.0)))),
                                 std::max(1, int(std::ceil(ch * std::min(sy, 1.0)))));
            // The window may reach beyond the picture, and that part must stay transparent; so the
            // format without alpha is used just when the window lies wholly inside a picture
            // without alpha.
            const bool opaca = !imagem.hasAlphaChannel() && imagem.rect().contains(janela);
            QImage parte(reduzido, opaca ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            if (!opaca) parte.fill(Qt::transparent);
            {
                // The block ends this painter before `parte` is drawn. Source mode copies the
                // pixels, alpha included, instead of blending them with what is there.
                QPainter q(&parte);
                q.setRenderHint(QPainter::SmoothPixmapTransform);
                q.setCompositionMode(QPainter::CompositionMode_Source);
                q.drawImage(QRectF(QPointF(0, 0), QSizeF(reduzido)), imagem, QRectF(janela));
            }
            // The same target rectangle as on the direct path: the reduction changes the number of
            // pixels, not the place or size.
            p->drawImage(alvo, parte);
        } else {
            p->drawImage(alvo, imagem, QRectF(janela));
        }
        p->restore();
        if (usouPreview) desenharMarcaPreview(p, visivel, nomeVistaArquivo(resolvido));
        p->restore();
    }
}

void desenharSubrelatorio(QPainter* p, CPaginaImpressao* documento, const CDesenho& d, const QString& base,
                          const QRectF& moldura) {
    const QString texto = expandirTextoDesenho(documento, &d, base);
    const QString caminho = resolverCaminhoSubrelatorio(texto, documento, base);
    bool desenhado = false;
    if (!caminho.isEmpty()) {
        // An absolute path in lower case, so that the same file reached by another spelling is
        // still recognised as being drawn.
        const QString chave = QFileInfo(caminho).absoluteFilePath().toLower();
        QSet<QString>& emDesenho = subrelatoriosEmDesenho();
        // A file already being drawn further up is skipped and falls through to the frame with its
        // text below, which ends the recursion.
        if (!emDesenho.contains(chave)) {
            emDesenho.insert(chave);
            if (const std::shared_ptr<CPaginaImpressao> sub = carregarSubrelatorio(caminho)) {
                // Width alone sets the scale, and height keeps the proportion: an 840-unit page in
                // a 420-unit frame is drawn at 0.5. A frame wider than the outer page counts as
                // that page's width.
                const double s =
                    std::min(larguraPagina(*documento), moldura.width()) / std::max(larguraPagina(*sub), 1.0);
                p->save();
                // Moved before it is scaled, so that the frame's corner stays in the outer page's
                // units.
                p->translate(moldura.topLeft());
                p->scale(s, s);
                // Page 1 of the sub-report, without selection marks and without a background, so
                // that what the outer page has already painted shows through. The base folder
                // passes on unchanged.
                desenharRelatorio(p, sub.get(), base, 1, false, -1, 0, false);
                p->restore();
                desenhado = true;
            }
            // Taken out again even when loading failed, so that a second object on the page can
            // draw the same file.
            emDesenho.remove(chave);
        }
    }
    if (!desenhado) {
        p->drawRect(moldura);
        p->drawText(moldura, Qt::AlignCenter | Qt::TextWordWrap, texto);
    }
}

// For curves a child is one point, its x and y; its second point is not used.
QVector<QPointF> pontosDaLista(const CDesenho& d) {
    QVector<QPointF> pontos;
    for (const CDesenho& f : d.filhos) pontos << QPointF(f.x, f.y);
    return pontos;
}

// Pen, brush and smoothing arrive set by desenharRelatorio, which sets them again for the next
// object, so cases may change them without restoring. `d` is not const because loading a picture
// may set a preview lock in it.
void desenharObjeto(QPainter* p, CPaginaImpressao* documento, CDesenho& d, const QString& base, const QRectF& moldura,
                    const QColor& preenchimento) {
    const QPointF a(d.x, d.y), b(d.x2, d.y2);
    switch (d.tipo) {
        case kDesenhoPincel:
            // A brush stroke is a list of separate segments, one per child; without children it is
            // the single line between the object's own points.
            if (d.filhos.empty()) p->drawLine(a, b);
            for (const CDesenho& f : d.filhos) p->drawLine(QPointF(f.x, f.y), QPointF(f.x2, f.y2));
            break;
        case kDesenhoLinha: p->drawLine(a, b); break;
        case kDesenhoMedida: desenharMedida(p, d); break;
        case kDesenhoSeta:
        case kDesenhoSeta3Pontos: desenharSeta(p, d); break;
        case kDesenhoQuadro: {
            // Either letter case of D makes the frame dashed, whereas the alignment letters of
            // texts must be capitals.
            if (d.estilo.contains(QLatin1Char('D'), Qt::CaseInsensitive)) {
                QPen tracejada = p->pen();
                tracejada.setStyle(Qt::DashLine);
                p->setPen(tracejada);
            }
            if (preenchimento.alpha() > 0) p->setBrush(preenchimento);
            p->drawRect(moldura);
            break;
        }
        case kDesenhoCirculo:
            if (preenchimento.alpha() > 0) p->setBrush(preenchimento);
            p->drawEllipse(moldura);
            break;
        case kDesenhoTexto: desenharTexto(p, documento, d, base, moldura, preenchimento); break;
        case kDesenhoCarie:
            // The dot is filled with the pen's own colour, and the brush is cleared before the
            // line.
            p->setBrush(p->pen().color());
            p->drawEllipse(a, 6, 6);
            p->setBrush(Qt::NoBrush);
            p->drawLine(a, b);
            break;
        case kDesenhoReferencia: desenharReferencia(p, d); break;
        case kDesenhoImagem: desenharImagem(p, documento, d, base, moldura); break;
        case kDesenhoXis:
            p->drawLine(a, b);
            p->drawLine(QPointF(b.x(), a.y()), QPointF(a.x(), b.y()));
            break;
        case kDesenhoBezier:
            if (d.filhos.empty())
                p->drawLine(a, b);
            else
                p->drawPath(caminhoSuave(pontosDaLista(d)));
            break;
        case kDesenhoSubrelatorio: desenharSubrelatorio(p, documento, d, base, moldura); break;
        // An unknown kind still shows where it is, as an empty frame.
        default: p->drawRect(moldura); break;
    }
}

// Works in two passes: a dashed outline that follows the object's shape, then the handles.
// Measurements, arrows, caries marks and references get no outline, and lines, crosses, references
// and brush strokes no handles.
void desenharSelecao(QPainter* p, const CDesenho& d, const QRectF& moldura) {
    const QPointF a(d.x, d.y), b(d.x2, d.y2);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(kSelecao, 2, Qt::DashLine));
    switch (d.tipo) {
        case kDesenhoBezier:
            if (!d.filhos.empty()) p->drawPath(caminhoSuave(pontosDaLista(d)));
            break;
        case kDesenhoXis:
            p->drawLine(a, b);
            p->drawLine(QPointF(b.x(), a.y()), QPointF(a.x(), b.y()));
            break;
        case kDesenhoLinha: p->drawLine(a, b); break;
        case kDesenhoPincel:
            if (d.filhos.empty()) p->drawLine(a, b);
            for (const CDesenho& f : d.filhos) p->drawLine(QPointF(f.x, f.y), QPointF(f.x2, f.y2));
            break;
        case kDesenhoMedida:
        case kDesenhoSeta:
        case kDesenhoCarie:
        case kDesenhoReferencia:
        case kDesenhoSeta3Pontos: break;
        default: p->drawRect(moldura); break;
    }
    QVector<QPointF> alcas;
    switch (d.tipo) {
        case kDesenhoMedida:
        case kDesenhoSeta: alcas << (a + b) / 2; break;
        case kDesenhoLinha:
        case kDesenhoXis:
        case kDesenhoReferencia:
        case kDesenhoPincel: break;
        case kDesenhoBezier: alcas = pontosDaLista(d); break;
        case kDesenhoCarie: alcas << a; break;
        case kDesenhoSeta3Pontos:
            // A bent arrow has one handle, at its bend; without a bend it falls through to the
            // eight handles of the frame.
            if (!d.filhos.empty()) {
                alcas << QPointF(d.filhos.front().x, d.filhos.front().y);
                break;
            }
            [[fallthrough]];
        default: {
            const QRectF& m = moldura;
            alcas << m.topLeft() << QPointF(m.center().x(), m.top()) << m.topRight()
                  << QPointF(m.right(), m.center().y()) << m.bottomRight() << QPointF(m.center().x(), m.bottom())
                  << m.bottomLeft() << QPointF(m.left(), m.center().y());
            break;
        }
    }
    p->setPen(QPen(kAlca, 1, Qt::SolidLine));
    p->setBrush(kSelecao);
    // This decides the shape of the handles alone; whether there are any was settled above.
    const bool circulos = d.tipo == kDesenhoLinha || d.tipo == kDesenhoMedida || d.tipo == kDesenhoSeta ||
                          d.tipo == kDesenhoCarie || d.tipo == kDesenhoXis || d.tipo == kDesenhoBezier ||
                          d.tipo == kDesenhoSeta3Pontos;
    for (const QPointF& c : alcas) {
        if (circulos)
            p->drawEllipse(c, 2, 2);
        else
            p->drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
    }
}

}  // namespace

// For the four sides, `p` tells how the segment runs toward the side and `q` how far inside it the
// start lies. Negative `p` enters and raises t0, positive leaves and lowers t1; something is left
// while t0 does not pass t1. For (-5, 5) to (5, 5) against a 10 × 10 square at the origin, t0 =
// 0.5 and t1 = 1: it meets. Touching an edge counts.
bool segmentoTocaRetangulo(const QLineF& segmento, const QRectF& r) {
    const double x0 = segmento.x1(), y0 = segmento.y1();
    const double dx = segmento.dx(), dy = segmento.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: the segment is wholly out or the side sets no limit. A segment of
        // no length takes this path four times, which tests whether its point lies inside.
        if (std::abs(p[i]) < 1e-9) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

QPointF afastarRotulo(QPointF centro, double largura, double altura, const QVector<QLineF>& obstaculos, QPointF direcao,
                      double passo) {
    const double meiaLargura = std::max(largura / 2, 0.5), meiaAltura = std::max(altura / 2, 0.5);
    // The limit ends the search when the direction is zero or runs along an obstacle; the last
    // centre is then used even if it still touches. With steps of 2.1 units a label moves at most
    // 134.4.
    for (int i = 0; i < 64; ++i) {
        const QRectF caixa(centro.x() - meiaLargura - 2, centro.y() - meiaAltura - 2, 2 * meiaLargura + 4,
                           2 * meiaAltura + 4);
        bool toca = false;
        for (const QLineF& o : obstaculos) toca = toca || segmentoTocaRetangulo(o, caixa);
        if (!toca) break;
        centro += direcao * passo;
    }
    return centro;
}

// The control points lie a sixth of the distance between a point's two neighbours away from it, so
// neighbouring segments share a tangent. For (0, 0), (6, 6), (12, 0) the controls around the
// middle point are (4, 6) and (8, 6), level with it, and the curve passes without a corner.
QPainterPath caminhoSuave(const QVector<QPointF>& pontos) {
    QPainterPath c;
    const int n = pontos.size();
    if (n == 0) return c;
    c.moveTo(pontos[0]);
    if (n == 1) return c;
    if (n == 2) {
        c.lineTo(pontos[1]);
        return c;
    }
    for (int i = 0; i + 1 < n; ++i) {
        // At either end the missing neighbour is replaced by the end point itself, which also
        // keeps the index in range.
        const QPointF& anterior = pontos[i > 0 ? i - 1 : i];
        const QPointF& seguinte = pontos[i + 2 < n ? i + 2 : i + 1];
        c.cubicTo(pontos[i] + (pontos[i + 1] - anterior) / 6, pontos[i + 1] - (seguinte - pontos[i]) / 6,
                  pontos[i + 1]);
    }
    return c;
}

// "C:\x\Axi_01.png" becomes "Axi_01", then "Axi", and gives "Axial". The part before "_" must
// match as a whole: "axial.png" gives an empty name.
QString nomeVistaArquivo(const QString& caminho) {
    const QString nome =
        QFileInfo(QString(caminho).replace('\\', '/')).completeBaseName().section(QLatin1Char('_'), 0, 0).trimmed();
    static const struct {
        const char* prefixo;
        const char* vista;
    } vistas[] = {{"3d", "3D"}, {"axi", "Axial"}, {"coro", "Coronal"}, {"sagi", "Sagital"}, {"pan", "Panoramica"}};
    for (const auto& v : vistas)
        if (nome.compare(QLatin1String(v.prefixo), Qt::CaseInsensitive) == 0) return QLatin1String(v.vista);
    return {};
}

void desenharRelatorio(QPainter* painter, CPaginaImpressao* documento, const QString& pastaBase, double escala,
                       bool selecao, int indiceSelecionado, int pagina, bool fundo) {
    if (!painter || !documento) return;
    QPainter* p = painter;
    p->save();
    p->scale(escala, escala);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    // Labels start from the painter's font: the same one for every page, on
    // screen and on paper.
    p->setFont(QFont(kFontePadrao));
    const QRectF folha(0, 0, larguraPagina(*documento), alturaPagina(*documento));
    // Intersecting rather than replacing the clip keeps a sub-report within the clip of the page
    // that holds it.
    p->setClipRect(folha, Qt::IntersectClip);
    if (fundo) p->fillRect(folha, documento->CorFundo != 0 ? corArgb(documento->CorFundo) : kFundoPadrao);
    for (int i = 0; i < documento->desenhos.size(); ++i) {
        CDesenho* d = documento->desenhos[i];
        if (!d) continue;
        // A page below 1 skips this test and draws all objects; an object whose Fase is 0 belongs
        // to page 1.
        if (pagina >= 1 && (d->Fase < 1 ? 1 : d->Fase) != pagina) continue;
        // Normalised, because the second point may lie left of or above the first; lines and
        // arrows use the raw points, where direction matters.
        const QRectF moldura = QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
        const bool automatico = ehAutomatico(*d);
        // Colour 0 means not set and gives the default; a fill of 0 means no fill.
        const QColor cor = d->cor != 0 ? corArgb(d->cor) : (automatico ? kPenaAutomatica : QColor(Qt::white));
        const QColor preenchimento = d->corFundo != 0 ? corArgb(d->corFundo) : QColor(Qt::transparent);
        p->setPen(QPen(cor, d->espessura < 2 ? 1 : d->espessura, Qt::SolidLine,
                       automatico ? Qt::RoundCap : Qt::SquareCap, automatico ? Qt::RoundJoin : Qt::BevelJoin));
        p->setBrush(Qt::NoBrush);
        // Set for every object, as the hint stays on the painter and would otherwise carry over to
        // the next one.
        p->setRenderHint(QPainter::Antialiasing, automatico);
        desenharObjeto(p, documento, *d, pastaBase, moldura, preenchimento);
        // The marks are painted right after their object, so objects later in the list may cover
        // them. The index counts in the whole list, not within the page.
        if (selecao && i == indiceSelecionado) desenharSelecao(p, *d, moldura);
    }
    p->restore();
}

QImage renderizarPaginaImagem(CPaginaImpressao* documento, const QString& pastaBase, double resolucao,
                              int indiceSelecionado, int pagina) {
    if (!documento) return {};
    const double r = resolucao;
    // A whole number of pixels stays whole (210 mm at 101.6 dpi is 840, not
    // 839.99999...).
    const int largura = std::max(1, truncar((documento->Largura < 1 ? 210 : documento->Largura) * r / 25.4 + 1e-6));
    // Cutting instead of rounding up keeps the picture within the scaled page, so the background
    // reaches the last row and column: 210 mm at 300 dpi is 2480.3 and becomes 2480.
    const int altura = std::max(1, truncar((documento->Altura < 1 ? 297 : documento->Altura) * r / 25.4 + 1e-6));
    // The painter blends into plain ARGB converting every pixel on the way.
    // An opaque background makes an opaque page: painted as RGB (0xffRRGGBB,
    // the same bytes as opaque ARGB) and handed out as ARGB unchanged;
    // otherwise painted premultiplied and converted once.
    const bool opaca = documento->CorFundo == 0 || qAlpha(static_cast<QRgb>(documento->CorFundo)) == 255;
    QImage imagem(largura, altura, opaca ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (imagem.isNull()) return imagem;
    if (!opaca) imagem.fill(Qt::transparent);  // an opaque background covers every pixel
    // The resolution is stored per metre: 101.6 dpi gives 4000.
    imagem.setDotsPerMeterX(truncar(r / 0.0254 + 1e-6));
    imagem.setDotsPerMeterY(truncar(r / 0.0254 + 1e-6));
    {
        // The block ends the painter before the picture's format is changed below.
        QPainter p(&imagem);
        desenharRelatorio(&p, documento, pastaBase, r / 101.6, indiceSelecionado >= 0, indiceSelecionado, pagina, true);
    }
    if (opaca)
        imagem.reinterpretAsFormat(QImage::Format_ARGB32);
    else
        imagem.convertTo(QImage::Format_ARGB32);
    return imagem;
}

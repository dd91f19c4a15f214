// What the report canvas paints: the backdrop, the page, its objects through
// the page renderer, and its own overlays (the marks of a multi-selection,
// the crop frame of image edit, the text being typed, the placeholder).
#include "reports/ui/ReportCanvas.h"
#include "stores/TiposDesenho.h"

#include "reports/DesenharRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTextOption>

#include <cmath>

namespace {

const QColor kSelecaoMultipla(0, 190, 210);
const QColor kBordaMarca(20, 20, 20);
const QColor kEdicaoImagem(255, 210, 60);

// Goes through unsigned to keep the bit pattern, alpha in the top byte: -1 is 0xFFFFFFFF, opaque
// white.
QColor corArgb(std::int32_t v) {
    return QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint32_t>(v)));
}

/// Hides a typed text from the renderer for one paint: whatever way the
/// paint leaves, the text is back.
class TextoOculto {
public:
    // Swapping takes the text without copying it and leaves a null string in the object. A null
    // object makes the guard do nothing. The object must outlive the guard, whose destructor
    // writes to it.
    explicit TextoOculto(CDesenho* objeto) : m_objeto(objeto) {
        if (m_objeto) m_texto.swap(m_objeto->texto);
    }
    ~TextoOculto() {
        if (m_objeto) m_objeto->texto.swap(m_texto);
    }
    // Each guard gives the text back once; a copy would swap a second time.
    TextoOculto(const TextoOculto&) = delete;
    TextoOculto& operator=(const TextoOculto&) = delete;

private:
    CDesenho* m_objeto;
    QString m_texto;
};

}  // namespace

// Paints back to front: backdrop, page, objects, multi-selection marks, crop frame, typed text.
// Without a document it stops after the page and a notice, which is what lets the later steps use
// m_documento unchecked.
void ReportCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const QPointF centro(width() / 2.0, height() / 2.0);
    // On a square widget the corners lie about 0.707 of the side from the centre, so a radius of
    // 0.72 still reaches them before the last colour.
    QRadialGradient fundo(centro, 0.72 * std::max(width(), height()));
    fundo.setColorAt(0, QColor(48, 48, 48));
    fundo.setColorAt(0.55, QColor(35, 35, 35));
    fundo.setColorAt(1, QColor(18, 18, 18));
    p.fillRect(rect(), fundo);

    const QRectF pagina = pageRect();
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(pagina, 7, 7);

    if (!m_documento) {
        p.setPen(QColor(220, 220, 220));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nenhum relatorio carregado"));
        return;
    }

    // The text being typed is hidden from the renderer because paintEditedText draws it with its
    // cursor; otherwise it would show twice.
    CDesenho* editado = nullptr;
    if (m_modo == EditandoTexto) {
        CDesenho* s = selectedObject();
        if (s && s->tipo == kDesenhoTexto && !s->texto.isNull()) editado = s;
    }
    {
        // The enclosing block ends the guard's life here on purpose: paintEditedText reads the
        // same text further down and would find it null if the guard lasted to the end of the
        // function.
        const TextoOculto oculto(editado);
        p.save();
        p.translate(pagina.topLeft());
        // With several objects selected the renderer gets -1 instead of an index, and the marks
        // come from desenharMultiplaSelecao.
        desenharRelatorio(&p, m_documento, m_pastaBase, m_zoom / 100.0, true,
                          m_multipla.size() > 1 ? -1 : m_selecionado, pageCount() == 1 ? 0 : m_paginaAtual, true);
        p.restore();
    }

    if (m_multipla.size() > 1) desenharMultiplaSelecao(&p);

    if (m_modo == EditandoImagem) {
        const CDesenho* s = selectedObject();
        if (s && s->tipo == kDesenhoImagem) {
            QRectF r = imageShownRect(s);
            // An image with no usable shown rectangle still gets its handles, on the frame itself.
            if (!r.isValid()) r = QRectF(QPointF(s->x, s->y), QPointF(s->x2, s->y2)).normalized();
            p.save();
            p.translate(pagina.topLeft());
            // From here on coordinates are the object's own, and pens and handles scale too: a 6
            // unit square is 12 pixels at 200 percent zoom.
            p.scale(m_zoom / 100.0, m_zoom / 100.0);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kEdicaoImagem, 2, Qt::DashLine));
            p.drawRect(r);
            p.setPen(QPen(kBordaMarca, 1));
            p.setBrush(kEdicaoImagem);
            for (const QPointF& c : ReportCanvas::handlePoints(r)) p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
            p.restore();
        }
    }

    paintEditedText(&p, pagina);
}

// Draws for every selected object an outline and then its marks, both chosen by type. The first
// switch picks the outline, the second the marks.
void ReportCanvas::desenharMultiplaSelecao(QPainter* p) {
    const QRectF pagina = pageRect();
    p->save();
    p->translate(pagina.topLeft());
    p->scale(m_zoom / 100.0, m_zoom / 100.0);
    for (int i : m_multipla) {
        // An index outside the list or pointing at an empty slot is passed over, so a selection
        // that no longer matches the document does not stop the paint.
        if (i < 0 || i >= m_documento->desenhos.size() || !m_documento->desenhos[i]) continue;
        const CDesenho& d = *m_documento->desenhos[i];
        const QPointF a(d.x, d.y), b(d.x2, d.y2);
        const QRectF moldura = QRectF(a, b).normalized();
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(kSelecaoMultipla, 2, Qt::DashLine));
        switch (d.tipo) {
            case kDesenhoLinha: p->drawLine(a, b); break;
            case kDesenhoPincel:
                // A stroke is drawn segment by segment from its children; without children its own
                // two corners serve as the line.
                if (d.filhos.empty()) p->drawLine(a, b);
                for (const CDesenho& f : d.filhos) p->drawLine(QPointF(f.x, f.y), QPointF(f.x2, f.y2));
                break;
            // These types get no outline, just marks.
            case kDesenhoMedida:
            case kDesenhoSeta:
            case kDesenhoSeta3Pontos: break;
            default: p->drawRect(moldura); break;
        }
        QVector<QPointF> marcas;
        switch (d.tipo) {
            case kDesenhoSeta3Pontos:
                if (!d.filhos.empty()) {
                    // The first child's start point carries the mark. With no children the frame's
                    // handles are used instead, still drawn as circles because the shape goes by
                    // type.
                    marcas << QPointF(d.filhos.front().x, d.filhos.front().y);
                    break;
                }
                marcas = ReportCanvas::handlePoints(moldura);
                break;
            case kDesenhoMedida:
            case kDesenhoSeta: marcas << (a + b) / 2; break;
            case kDesenhoLinha:
            case kDesenhoXis:
            case kDesenhoPincel: break;
            default: marcas = ReportCanvas::handlePoints(moldura); break;
        }
        const bool circulo = d.tipo == kDesenhoLinha || d.tipo == kDesenhoMedida || d.tipo == kDesenhoSeta ||
                             d.tipo == kDesenhoSeta3Pontos;
        p->setPen(QPen(kBordaMarca, 1, Qt::SolidLine));
        p->setBrush(kSelecaoMultipla);
        for (const QPointF& c : marcas) {
            if (circulo)
                p->drawEllipse(c, 2, 2);
            else
                p->drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
        }
    }
    p->restore();
}

// Draws the typed text in the object's frame with a bar at its end as the cursor. The font,
// alignment and colour are worked out here from the object, so a change in how the renderer treats
// them has to be repeated here, or the text will jump when typing ends.
void ReportCanvas::paintEditedText(QPainter* painter, const QRectF& pagina) {
    if (m_modo != EditandoTexto) return;
    const CDesenho* d = selectedObject();
    if (!d || d->tipo != kDesenhoTexto) return;
    QFont fonte(d->fonte.isEmpty() ? QStringLiteral("Microsoft Sans Serif") : d->fonte);
    // Qt needs a pixel size above zero: 0.3 rounds to 0 and is raised to 1, while a size of zero
    // or less means the default 10.
    fonte.setPixelSize(std::max(1, d->tamanhoFonte > 0 ? static_cast<int>(std::lround(d->tamanhoFonte)) : 10));
    fonte.setBold(d->negrito);
    fonte.setItalic(d->italico);
    fonte.setUnderline(d->sublinhado);
    const QString estilo = d->estilo.isNull() ? QStringLiteral("L") : d->estilo.toUpper();
    // The style is searched letter by letter, with C winning over R. V is independent, so "RV" is
    // right aligned and vertically centred.
    Qt::Alignment alinhamento = estilo.contains(QLatin1Char('C'))   ? Qt::AlignHCenter
                                : estilo.contains(QLatin1Char('R')) ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    alinhamento |= estilo.contains(QLatin1Char('V')) ? Qt::AlignVCenter : Qt::AlignTop;
    QTextOption opcao(alinhamento);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The renderer's default colour: white, teal for objects of the
    // automatic group.
    const bool automatico = d->grupoVisivel.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
    // A stored 0 means no colour of its own, which is why fully transparent black cannot be asked
    // for.
    const QColor cor = d->cor != 0 ? corArgb(d->cor) : (automatico ? QColor(0, 128, 128) : QColor(Qt::white));
    const double f = m_zoom / 100.0;
    const QRectF moldura = QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
    painter->save();
    painter->translate(pagina.topLeft());
    painter->scale(f, f);
    painter->setClipRect(moldura, Qt::IntersectClip);
    painter->setFont(fonte);
    // Undoes the zoom so the pen stays one pixel wide: at 200 percent it is 0.5 units. The floor
    // of 0.1 prevents a division by zero.
    painter->setPen(QPen(cor, 1.0 / std::max(f, 0.1)));
    painter->drawText(moldura, d->texto + QLatin1Char('|'), opcao);
    painter->restore();
}

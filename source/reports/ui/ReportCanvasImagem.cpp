// The report canvas's image geometry and image edit: which part of a
// picture its frame shows (the crop, in percent of the picture) and where
// the picture sits inside the crop (the pan), edited in place.
#include "reports/ui/ReportCanvas.h"
#include "stores/TiposDesenho.h"

#include "reports/CamposRelatorio.h"
#include "reports/ImagemDesenho.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <cmath>

namespace {

// Corners may be stored in any order, so x2 can be left of x; normalizing gives the geometry below
// non-negative sizes.
QRectF moldura(const CDesenho* d) {
    return QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
}

}  // namespace

// Styles N and E answer false, and those are the objects commitImageEdit and cropToFrame work on;
// for the rest both return early and leave the frame alone.
bool ReportCanvas::imageFrameResizable(const CDesenho* objeto) {
    const QString letra = estiloImagem(objeto);
    return letra != QLatin1String("N") && letra != QLatin1String("E");
}

// Gives the rectangle of the whole, uncropped picture in the same coordinates as the object's
// corners. A null or non-image object gives a null rectangle. A picture that does not load gives
// the plain frame and leaves `pixels` an empty size, so callers still have something to draw and
// grab.
QRectF ReportCanvas::imageFullRect(const CDesenho* objeto, QSize* pixels) const {
    if (pixels) *pixels = QSize();
    if (!objeto || objeto->tipo != kDesenhoImagem) return {};
    // The picture the renderer draws, through the same cached loader: a drag
    // step never decodes a file.
    auto* d = const_cast<CDesenho*>(objeto);
    const QImage imagem =
        carregarImagemDesenho(d, expandirTextoDesenho(m_documento, objeto, m_pastaBase), m_documento, m_pastaBase);
    if (imagem.isNull()) return moldura(objeto);
    if (pixels) *pixels = imagem.size();
    return colocacaoImagem(objeto, moldura(objeto), imagem);
}

QRectF ReportCanvas::imageShownRect(const CDesenho* objeto) const {
    QSize pixels;
    const QRectF inteira = imageFullRect(objeto, &pixels);
    if (inteira.isNull()) return {};
    return retanguloCorte(objeto, inteira, pixels);
}

// ------------------------------------------------------------- image edit

namespace {

/// Half up; a negative half goes toward zero.
int arredondar(double v) {
    // 2.5 gives 3 and -2.5 gives -2, so the rounding step is the same on both sides of zero, where
    // a pan can go.
    return static_cast<int>(std::floor(v + 0.5));
}

// A crop with no width or no height, such as all zeros, counts as no crop.
bool corteAtivo(const CDesenho* d) {
    return d->corteX < d->corteX2 && d->corteY < d->corteY2;
}

}  // namespace

// Prepares the state a drag reads: the crop's size in percent and the picture's full rectangle. An
// object without a crop gets 0..100 written into it, so this can change the object even before the
// mouse moves.
void ReportCanvas::beginImageEdit(CDesenho* d) {
    if (!d || d->tipo != kDesenhoImagem) return;
    if (corteAtivo(d)) {
        m_corteLargura = std::max(1, d->corteX2 - d->corteX);
        m_corteAltura = std::max(1, d->corteY2 - d->corteY);
    } else {
        m_corteLargura = m_corteAltura = 100;
        d->corteX = d->corteY = 0;
        d->corteX2 = d->corteY2 = 100;
    }
    m_imagemInteira = imageFullRect(d, &m_imagemPixels);
}

void ReportCanvas::abrirEdicaoImagem(int indice, const QPointF& p) {
    CDesenho* d = objetoEm(indice);
    if (!d || m_somenteLeitura) return;
    // Has to come before beginImageEdit, which may already write a crop into the object.
    marcarPassoPendente();
    beginImageEdit(d);
    m_modo = EditandoImagem;
    m_ativo = indice;
    m_ultimo = p;
    emit statusText(QStringLiteral("Edicao de imagem ativa. Arraste para mover dentro do quadro. Esc para finalizar."));
    update();
}

// Handles run clockwise from the top left corner: 0, 6 and 7 move the left edge, 2, 3 and 4 the
// right, 0 to 2 the top, 4 to 6 the bottom. The delta becomes percent through the shown rectangle:
// with a 50 percent crop shown 200 wide, a move of 8 is 8 / 200 * 50 = 2 percent.
void ReportCanvas::dragCropEdge(int alca, const QPointF& delta) {
    CDesenho* d = selectedObject();
    if (!d || d->tipo != kDesenhoImagem) return;
    QRectF s = retanguloCorte(d, m_imagemInteira, m_imagemPixels);
    if (s.isEmpty()) s = moldura(d);
    const double dx = delta.x() / std::max(1.0, s.width()) * m_corteLargura;
    const double dy = delta.y() / std::max(1.0, s.height()) * m_corteAltura;
    // The running sum stays a double in m_arraste and just the result is rounded. Steps of 0.3
    // percent would otherwise round away one by one and the edge would never move.
    if (alca == 0 || alca == 6 || alca == 7) d->corteX = arredondar(m_arraste[0] += dx);
    if (alca == 2 || alca == 3 || alca == 4) d->corteX2 = arredondar(m_arraste[2] += dx);
    if (alca == 0 || alca == 1 || alca == 2) d->corteY = arredondar(m_arraste[1] += dy);
    if (alca == 4 || alca == 5 || alca == 6) d->corteY2 = arredondar(m_arraste[3] += dy);
    // Keeps the crop at least one percent wide and high: a left edge dragged to 60 pushes a right
    // edge of 50 to 61.
    d->corteX2 = std::max(d->corteX2, d->corteX + 1);
    d->corteY2 = std::max(d->corteY2, d->corteY + 1);
    // The next step divides by the width of the new shown rectangle, so the percent size must
    // follow the crop.
    m_corteLargura = std::max(1, d->corteX2 - d->corteX);
    m_corteAltura = std::max(1, d->corteY2 - d->corteY);
}

// Turns the edited crop and pan into a new frame, then restates both against the picture as placed
// in that frame. It runs in three steps: clip the crop to the picture, move the frame, recompute
// the percentages.
void ReportCanvas::commitImageEdit(CDesenho* d) {
    if (!d || d->tipo != kDesenhoImagem || imageFrameResizable(d) || m_somenteLeitura) return;
    d->corteX2 = std::max(d->corteX2, d->corteX + 1);
    d->corteY2 = std::max(d->corteY2, d->corteY + 1);
    const QRectF s = imageShownRect(d);
    if (s.isEmpty()) return;
    const QRectF w = imageFullRect(d);
    const auto limitar = [](double v) { return std::clamp(v, 0.0, 100.0); };
    // These are picture percentages after the pan. With panX 10 and a crop of 0..100, l is 10 and
    // r is clamped from 110 to 100, so the frame spans 0 to 90 percent of w and drops the strip
    // with no picture behind it.
    const double l = limitar(d->panX + d->corteX), r = limitar(d->panX + d->corteX2);
    const double t = limitar(d->panY + d->corteY), b = limitar(d->panY + d->corteY2);
    QRectF nova = s;
    // A crop panned wholly off the picture leaves nothing between the limits; the frame then takes
    // the shown rectangle as it is.
    if (l < r && t < b)
        nova = QRectF(QPointF(w.left() + w.width() * (l - d->panX) / 100, w.top() + w.height() * (t - d->panY) / 100),
                      QPointF(w.left() + w.width() * (r - d->panX) / 100, w.top() + w.height() * (b - d->panY) / 100));
    d->x = nova.left();
    d->y = nova.top();
    d->x2 = nova.right();
    d->y2 = nova.bottom();
    // Placement depends on the frame, which has just changed, so the full rectangle is computed
    // again. The divisions below need it non-empty.
    const QRectF w2 = imageFullRect(d);
    if (w2.isEmpty()) {
        d->corteX = d->corteY = 0;
        d->corteX2 = d->corteY2 = 100;
        d->panX = d->panY = 0;
        return;
    }
    const double o = (s.left() - w2.left()) / w2.width() * 100;
    const double u = (s.top() - w2.top()) / w2.height() * 100;
    const int corteX = d->corteX, corteY = d->corteY;
    // Pan plus crop start is kept, up to rounding, so the same part of the picture stays in view.
    // With s.left 30, w2.left 10 and w2 200 wide, o is 10; panX 5 and corteX 20 become 15 and 10,
    // both adding up to 25.
    d->panX = arredondar(d->panX + corteX - o);
    d->panY = arredondar(d->panY + corteY - u);
    d->corteX = arredondar(o);
    d->corteY = arredondar(u);
    d->corteX2 = arredondar(s.width() / w2.width() * 100 + o);
    d->corteY2 = arredondar(s.height() / w2.height() * 100 + u);
}

// Resets the pan and anchors the crop at the picture's top left, sized as the frame's share of the
// picture: a frame 150 wide over a picture 200 wide gives 0..75. A larger frame gives more than
// 100.
void ReportCanvas::cropToFrame(CDesenho* d) {
    if (!d || d->tipo != kDesenhoImagem || imageFrameResizable(d)) return;
    const QRectF f = moldura(d);
    const QRectF w = imageFullRect(d);
    if (f.isEmpty() || w.isEmpty()) return;
    d->corteX = d->corteY = 0;
    d->corteX2 = std::max(1, arredondar(f.width() / w.width() * 100));
    d->corteY2 = std::max(1, arredondar(f.height() / w.height() * 100));
    d->panX = d->panY = 0;
}

void ReportCanvas::fitFrameToImage(CDesenho* d) {
    if (!d || d->tipo != kDesenhoImagem) return;
    const QRectF s = imageShownRect(d);
    if (s.isEmpty()) return;
    d->x = s.left();
    d->y = s.top();
    d->x2 = s.right();
    d->y2 = s.bottom();
}

// Returns true when the press starts a drag, and false after committing and leaving image edit.
// The shown crop and its handles are tested first, so the frame is grabbed just where the crop
// does not cover it.
bool ReportCanvas::pressionarEdicaoImagem(const QPointF& p) {
    CDesenho* d = selectedObject();
    if (d && d->tipo == kDesenhoImagem) {
        const QRectF s = imageShownRect(d);
        const int h = handleAt(p, s);
        if (s.contains(p) || h != -1) {
            marcarPassoPendente();
            m_arrasteDentro = true;
            m_alca = h;
            m_ativo = m_selecionado;
            m_ultimo = p;
            // m_arraste holds left, top, right and bottom for a handle drag, but the pan in its
            // first two slots for a drag inside.
            if (h != -1) {
                m_arraste[0] = d->corteX;
                m_arraste[1] = d->corteY;
                m_arraste[2] = d->corteX2;
                m_arraste[3] = d->corteY2;
            } else {
                m_arraste[0] = d->panX;
                m_arraste[1] = d->panY;
            }
            return true;
        }
        const QRectF f = moldura(d);
        if (f.contains(p) || handleAt(p, f) != -1) {
            marcarPassoPendente();
            m_arrasteDentro = false;
            m_ativo = m_selecionado;
            m_ultimo = p;
            return true;
        }
    }
    commitImageEdit(d);
    m_modo = Ocioso;
    m_arrasteDentro = false;
    emit statusText(QStringLiteral("Pronto"));
    return false;
}

// The object must not be null. Each call handles the movement since the last one, which is why
// m_ultimo is advanced at the end.
void ReportCanvas::moverEdicaoImagem(CDesenho* d, const QPointF& p, Qt::MouseButtons botoes) {
    if (d->tipo != kDesenhoImagem) return;
    const QPointF delta = p - m_ultimo;
    const bool esquerdo = botoes & Qt::LeftButton;
    if (m_arrasteDentro && m_alca != -1) {
        dragCropEdge(m_alca, delta);
    } else if (m_arrasteDentro && esquerdo) {
        QRectF s = retanguloCorte(d, m_imagemInteira, m_imagemPixels);
        if (m_imagemInteira.isEmpty()) s = moldura(d);
        // The pan falls as the mouse goes right, so the picture follows the cursor: 20 to the
        // right over a full crop shown 200 wide takes 10 off panX.
        m_arraste[0] -= delta.x() / std::max(1.0, s.width()) * m_corteLargura;
        m_arraste[1] -= delta.y() / std::max(1.0, s.height()) * m_corteAltura;
        d->panX = arredondar(m_arraste[0]);
        d->panY = arredondar(m_arraste[1]);
    } else if (!m_arrasteDentro && esquerdo) {
        moveObjectBy(d, delta);
    }
    m_ultimo = p;
    emit selectionChanged(d);
    emit reportChanged();
    update();
}

void ReportCanvas::soltarEdicaoImagem() {
    CDesenho* d = selectedObject();
    commitImageEdit(d);
    // The commit may have rewritten frame, crop and pan, so the cached rectangle and crop size are
    // taken afresh for the next drag.
    beginImageEdit(d);
    emit selectionChanged(d);
    emit reportChanged();
    update();
    m_arrasteDentro = false;
}

void ReportCanvas::encerrarEdicaoImagem() {
    commitImageEdit(selectedObject());
    m_modo = Ocioso;
    m_ativo = -1;
    m_arrasteDentro = false;
    emit statusText(QStringLiteral("Pronto"));
    update();
}

// The report canvas's image geometry and image edit: which part of a
// picture its frame shows (the crop, in percent of the picture) and where
// the picture sits inside the crop (the pan), edited in place.
#include "drawings/TiposDesenho.h"
#include "reports/ui/ReportCanvas.h"

#include "drawings/CDesenho.h"
#include "reports/CamposRelatorio.h"
#include "reports/ImagemDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <cmath>

namespace {

QRectF moldura(const CDesenho* d) {
    return QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
}

}  // namespace

bool ReportCanvas::imageFrameResizable(const CDesenho* objeto) {
    const QString letra = estiloImagem(objeto);
    return letra != QLatin1String("N") && letra != QLatin1String("E");
}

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

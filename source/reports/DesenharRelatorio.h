#pragma once
// The report page renderer: one routine paints a page of a report document
// (CPaginaImpressao, stores/CPaginaImpressao.h) onto any painter, for the
// canvas on screen, page pictures, PDF pages, printing and thumbnails.
//
// Coordinates: page units of 0.25 mm (4 per millimetre), origin at the
// page's top left, y down; the page is 4 × Largura by 4 × Altura units (210
// and 297 mm for sizes below 1). Raster output at R dots per inch uses the
// scale R / 101.6. Object kinds and fields: stores/CDesenho.h; a page
// (Fase) below 1 counts as page 1.
//
// What is drawn: the background ((28, 28, 28) when CorFundo is 0), then the
// objects in list order. Pens default to white, teal (0, 128, 128) for
// objects of the automatic group ("auto"). Labels of measurements and
// arrows are pushed off their lines. Pictures are placed, cropped,
// mirrored and rotated (reports/ImagemDesenho.h); a picture shown from its
// preview is drawn at 0.35 opacity with the mark "Preview" and the view
// its file name tells; a missing one shows its file name in (190, 70, 70).
// Stamps (kind 9) are pictures of the stamp folder (the setting
// "CaminhoCarimbo") named by the first line of Tag that is not a marker,
// when that is one safe file name; otherwise their label. Sub-reports (kind
// 14) are drawn scaled into their frame, never inside themselves.
//
// Nothing is reported: missing files and fonts draw their fallbacks.
// "Microsoft Sans Serif", the family of texts without one, is drawn with
// fontconfig's substitute. On a painter that is not a raster image (a PDF
// writer, a printer) pictures are handed over at no more pixels than the
// device shows. UI thread only; painting may set preview locks in the
// document.

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class CPaginaImpressao;
class QLineF;
class QPainter;

/// Paints `pagina` (every object when below 1) of the document. `pastaBase`
/// is where its files are looked for first (the patient folder, or the
/// report's folder); `escala` maps page units to the painter's units; with
/// `selecao` the object at `indiceSelecionado` gets its selection marks;
/// `fundo` paints the background. The painter's state is restored after.
/// Nothing for no painter or document.
void desenharRelatorio(QPainter* painter, CPaginaImpressao* documento, const QString& pastaBase, double escala,
                       bool selecao, int indiceSelecionado, int pagina, bool fundo);

/// The page as a new ARGB picture of (Largura / 25.4 × R) by
/// (Altura / 25.4 × R) pixels (truncated, at least 1) at R dots per inch
/// (101.6: one pixel per page unit, the canvas at 100 %), background
/// painted; the selection marks of `indiceSelecionado` when it is 0 or
/// more. A null picture when no memory can hold it.
QImage renderizarPaginaImagem(CPaginaImpressao* documento, const QString& pastaBase, double resolucao,
                              int indiceSelecionado, int pagina);

/// The view a picture's file name tells: its complete base name up to the
/// first "_", trimmed, any case: "3d" "3D", "axi" "Axial", "coro" "Coronal",
/// "sagi" "Sagital", "pan" "Panoramica"; empty otherwise.
QString nomeVistaArquivo(const QString& caminho);

/// The smooth path through the points (Catmull-Rom as cubic segments, the
/// end points repeated): none for no points, a move for one, a line for two.
QPainterPath caminhoSuave(const QVector<QPointF>& pontos);

/// Whether the segment meets the rectangle (a segment lying inside it
/// counts): parametric clipping (Liang-Barsky), differences below 1e-9
/// taken as parallel.
bool segmentoTocaRetangulo(const QLineF& segmento, const QRectF& retangulo);

/// A label's centre moved away from its obstacle segments: while one meets
/// the label's rectangle (half sizes at least 0.5) grown by 2 units, one
/// `passo` along the unit `direcao`, at most 64 times.
QPointF afastarRotulo(QPointF centro, double largura, double altura, const QVector<QLineF>& obstaculos, QPointF direcao,
                      double passo);

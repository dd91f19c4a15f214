#pragma once
// The start thumbnail of a study: four pane captures in a 2 x 2 mosaic.

#include <QImage>
#include <QVector>

/// A 200 x 200 RGB picture, black, with the captures `celulas` (top-left,
/// top-right, bottom-left, bottom-right; a null picture leaves its cell
/// black) each scaled smoothly to fit 100 x 100 keeping its aspect ratio and
/// centred in its cell, and a grey cross between the cells.
QImage montarMosaicoInicio(const QVector<QImage>& celulas);

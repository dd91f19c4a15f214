#pragma once
// The screens a support request photographs: their sizes, left to right,
// and a grab of the desktop in a rectangle of it (pixels of the virtual
// desktop, origin at the top left of the first screen). The program asks
// Qt's screens; a test installs screens of its own, so two screens can be
// photographed on a machine with one.

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <functional>

struct TelasSuporte {
    std::function<QList<QSize>()> tamanhos;
    /// A null picture when the grab failed.
    std::function<QPixmap(const QRect& area)> capturar;
};

/// Installs `telas` (an empty entry restores Qt's) and returns the previous
/// installation (empty entries where Qt's was in use).
TelasSuporte instalarTelasSuporte(TelasSuporte telas);
/// The screens in use.
QList<QSize> tamanhosTelasSuporte();
QPixmap capturarTelaSuporte(const QRect& area);

#pragma once
// The joined capture's composition: the panes' window captures placed side
// by side on one black picture, 10 pixels apart. Sizes are the pictures'
// own pixels; an empty picture takes no room (0 × 0) and leaves its place
// black. Every picture lies whole inside the result: its size is the box
// of the placed pictures.

#include <QImage>

/// Which slice panes go to places A (top right), B (bottom left) and C
/// (bottom right) for the window layout pattern `disposicao` (1 coronal, 2
/// sagittal, 3 axial), and whether the bottom row starts under the 3D
/// capture's right edge (`deslocado`: patterns 6, 7 and 8, whose bottom
/// row begins with a spacer under the 3D pane).
struct OrdemJunta {
    int a = 3, b = 2, c = 1;
    bool deslocado = false;
};
OrdemJunta ordemJunta(int disposicao);

/// The 3D layout: `t` the 3D capture at the top left, `a` right of it, `b`
/// and `c` below (shifted right by t's width when `ordem.deslocado`). With
/// a lifelike picture `z` the top row is t, z, a. 32 bits with alpha.
QImage juntarImagens3d(const QImage& t, const QImage& a, const QImage& b, const QImage& c, bool deslocado,
                       const QImage& z = QImage());

/// The panoramic layout: the panoramic `p` and the axial `x` side by side,
/// centred over the cross-sections `k`, with the sagittal `s` and coronal
/// `co` below when either is given, and a lifelike picture `r` centred
/// under the block. 32 bits without alpha.
QImage juntarImagensPan(const QImage& p, const QImage& x, const QImage& k, const QImage& s, const QImage& co,
                        const QImage& r = QImage());

#pragma once
// The screen sharpen: an unsharp mask of what a render window has just
// drawn, read from its back buffer and written back into it. The slice
// views' overlays call it while they paint (so it lives with the study's
// library), the 2D filter panel after a render.

class vtkRenderWindow;

/// The kernel radius for a Gaussian of deviation `sigma`: the larger of 1
/// and ⌊2 sigma⌋ − 1.
int raioNitidezTela(double sigma);

/// Sharpens the red, green and blue of `janela`'s back buffer in place by
/// `quantidade` (0 leaves them, every alpha becomes 255) with a Gaussian of
/// deviation `sigma` pixels; with `apresentar` the window then shows the
/// buffer. A deviation that is not above 0 does nothing.
void aplicarNitidez(vtkRenderWindow* janela, double quantidade, double sigma, bool apresentar = true);

#pragma once
// Window/level under a mouse drag, shared by the slice views and the panoramic's
// panes. The change is linear in the motion and scaled by the value range of the
// image (a drag across the whole pane spans that range), so dragging back restores
// the values wherever the drag started, and the window never goes below 1. A drag
// scaled by the current window, as VTK's own is, squeezes the window towards 0 in
// a quarter of the pane; the image turns binary and no later drag widens it again.

class vtkImageSlice;

struct JanelaNivel {
    double janela = 1;
    double nivel = 0;
};

/// The narrowest window a drag leaves (the 2D panel's window slider starts there too).
constexpr double kJanelaMinimaArrasto = 1;

/// The values after a drag of (dx, dy) display pixels (y grows upwards) from `inicial`,
/// in a pane of `largura` x `altura` pixels, over an image whose values span `amplitude`.
/// Right widens the window, up raises the level.
JanelaNivel arrastarJanelaNivel(JanelaNivel inicial, double dx, double dy, int largura, int altura, double amplitude);

/// The span of the values of the image `fatia` shows (at least 1; 4096 when it has none).
double amplitudeValores(vtkImageSlice* fatia);

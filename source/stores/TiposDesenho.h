#pragma once
// The kinds of drawing and of report object (`CDesenho::tipo`), by name, as
// the pane numbers (app/Lados.h) and the study kinds (app/TiposEstudo.h)
// are. The numbers are those the drawing sheets and print layouts store.

/// A free-hand stroke.
constexpr int kDesenhoPincel = 1;
/// A straight line.
constexpr int kDesenhoLinha = 2;
/// A distance measurement: a line with its length as text.
constexpr int kDesenhoMedida = 3;
/// An arrow with a label.
constexpr int kDesenhoSeta = 4;
/// A rectangular frame.
constexpr int kDesenhoQuadro = 5;
/// A circle or ellipse.
constexpr int kDesenhoCirculo = 6;
/// A block of text.
constexpr int kDesenhoTexto = 7;
/// A caries mark.
constexpr int kDesenhoCarie = 8;
/// A reference mark with its label.
constexpr int kDesenhoReferencia = 9;
/// A picture (its file in `texto`).
constexpr int kDesenhoImagem = 10;
/// A cross.
constexpr int kDesenhoXis = 11;
/// A curve through control points.
constexpr int kDesenhoBezier = 12;
/// A sub-layout: another print layout placed inside this one.
constexpr int kDesenhoSubrelatorio = 14;
/// A point mark.
constexpr int kDesenhoPonto = 15;
/// An arrow through three points.
constexpr int kDesenhoSeta3Pontos = 16;
/// A pin: a marker with a stem.
constexpr int kDesenhoPino = 17;
/// A video.
constexpr int kDesenhoVideo = 18;

/// The kinds a slice pane draws by dragging: a new drawing of one follows
/// the mouse, and while one is the tool a drag on the cross sections draws
/// rather than scrolling the series.
constexpr bool desenhoPorArraste(int tipo) {
    switch (tipo) {
        case kDesenhoLinha:
        case kDesenhoMedida:
        case kDesenhoSeta:
        case kDesenhoQuadro:
        case kDesenhoTexto:
        case kDesenhoReferencia:
        case kDesenhoBezier:
        case kDesenhoPonto:
        case kDesenhoPino: return true;
        default: return false;
    }
}

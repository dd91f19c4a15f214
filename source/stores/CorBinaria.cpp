/*
 * Converts a QColor to and from a 16-byte record that holds a model number and five 16-bit
 * components. deQColor keeps the colour in its own model instead of turning it into RGB, and
 * paraQColor rebuilds it from that model. Alpha is in the first component for every model, so the
 * order of the values must match in both methods.
 */
#include "stores/CorBinaria.h"

#include "app/CamposBinarios.h"

#include <QRgba64>

using namespace ozra::binario;

namespace {
double unidade(std::uint16_t v) {
    return v / 65535.0;
}
// Clamps to 0..1 and rounds to the nearest step: 0.5 becomes 32768.
std::uint16_t bruto(double f) {
    if (f <= 0) return 0;
    if (f >= 1) return 0xffff;
    return static_cast<std::uint16_t>(f * 65535.0 + 0.5);
}
std::uint16_t matiz(double h) {
    // QColor gives a hue of -1 to greys. The marker 0xffff cannot be mistaken for a real hue,
    // since a hue of 1.0 gives 36000.
    if (h < 0) return 0xffff;  // achromatic
    return static_cast<std::uint16_t>(h * 36000.0 + 0.5);
}
double matizF(std::uint16_t v) {
    // Undoes matiz: 18000 gives 0.5, and the marker gives back the -1 that QColor takes as no hue.
    return v == 0xffff ? -1.0 : v / 36000.0;
}
}  // namespace

namespace {
enum class Modelo { Invalido, Rgb, Hsv, Cmyk, Hsl };

// A QColor equals one of its own conversions only when it already is in
// that model (colour equality compares the model and the components).
Modelo modeloDe(const QColor& cor) {
    // Must come first: an invalid colour converts to itself, so it would otherwise pass for HSV.
    if (!cor.isValid()) return Modelo::Invalido;
    if (cor == cor.toHsv()) return Modelo::Hsv;
    if (cor == cor.toCmyk()) return Modelo::Cmyk;
    if (cor == cor.toHsl()) return Modelo::Hsl;
    return Modelo::Rgb;
}
}  // namespace

CorBinaria CorBinaria::deQColor(const QColor& cor) {
    CorBinaria c;
    switch (modeloDe(cor)) {
        case Modelo::Invalido: return c;
        case Modelo::Hsv:
            c.modelo = 2;
            c.valores[0] = bruto(cor.alphaF());
            c.valores[1] = matiz(cor.hsvHueF());
            c.valores[2] = bruto(cor.hsvSaturationF());
            c.valores[3] = bruto(cor.valueF());
            return c;
        case Modelo::Cmyk:
            c.modelo = 3;
            c.valores[0] = bruto(cor.alphaF());
            c.valores[1] = bruto(cor.cyanF());
            c.valores[2] = bruto(cor.magentaF());
            c.valores[3] = bruto(cor.yellowF());
            c.valores[4] = bruto(cor.blackF());
            return c;
        case Modelo::Hsl:
            c.modelo = 4;
            c.valores[0] = bruto(cor.alphaF());
            c.valores[1] = matiz(cor.hslHueF());
            c.valores[2] = bruto(cor.hslSaturationF());
            c.valores[3] = bruto(cor.lightnessF());
            return c;
        case Modelo::Rgb: {
            // Takes the 16-bit channels directly, with no trip through floating point.
            const QRgba64 v = cor.rgba64();
            c.modelo = 1;
            c.valores[0] = v.alpha();
            c.valores[1] = v.red();
            c.valores[2] = v.green();
            c.valores[3] = v.blue();
            return c;
        }
    }
    return c;
}

QColor CorBinaria::paraQColor() const {
    const double a = unidade(valores[0]);
    switch (modelo) {
        // The record holds alpha first, but fromRgba64 takes it last.
        case 1: return QColor(QRgba64::fromRgba64(valores[1], valores[2], valores[3], valores[0]));
        case 2: return QColor::fromHsvF(matizF(valores[1]), unidade(valores[2]), unidade(valores[3]), a);
        case 3:
            return QColor::fromCmykF(unidade(valores[1]), unidade(valores[2]), unidade(valores[3]), unidade(valores[4]),
                                     a);
        case 4: return QColor::fromHslF(matizF(valores[1]), unidade(valores[2]), unidade(valores[3]), a);
        // A model number outside 1 to 4, as a damaged record may hold, gives an invalid colour.
        default: return QColor();
    }
}

std::int32_t CorBinaria::argb() const {
    // Alpha fills the top byte, so an opaque colour comes out negative as a signed number: opaque
    // black is -16777216.
    return static_cast<std::int32_t>(paraQColor().rgba());
}

void CorBinaria::gravar(char* base, std::size_t deslocamento) const {
    gravarI32(base, deslocamento, modelo);
    // The components lie at offsets 4, 6, 8, 10 and 12 from the start of the record. The full
    // qualification is needed because the member gravar hides the namespace's function of that
    // name.
    for (int i = 0; i < 5; ++i) ozra::binario::gravar<std::uint16_t>(base, deslocamento + 4 + 2 * i, valores[i]);
    // Fills the last two bytes, so that the whole record is written whatever the buffer held.
    ozra::binario::gravar<std::uint16_t>(base, deslocamento + 14, 0);
}

CorBinaria CorBinaria::ler(const char* base, std::size_t deslocamento) {
    CorBinaria c;
    // The model number is taken unchecked; paraQColor deals with unknown ones. The two filler
    // bytes at 14 are not read.
    c.modelo = lerI32(base, deslocamento);
    for (int i = 0; i < 5; ++i) c.valores[i] = ozra::binario::ler<std::uint16_t>(base, deslocamento + 4 + 2 * i);
    return c;
}

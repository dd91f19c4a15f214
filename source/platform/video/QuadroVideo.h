#pragma once
// One picture handed to the video recorder: 8-bit pixels of a render
// window, a screen grab or a test's own source, with their layout.

#include <cstdint>
#include <vector>

namespace ozra::video {

/// How the bytes of one pixel are laid out.
enum class FormatoPixel {
    Rgba,  ///< red, green, blue, alpha (a render window's read-back)
    Rgb,   ///< red, green, blue
    Bgra,  ///< blue, green, red, alpha (QImage::Format_RGB32 and ARGB32 in memory)
};

struct QuadroVideo {
    int largura = 0;
    int altura = 0;
    /// Bytes from the start of one row to the start of the next (at least
    /// largura × the pixel's size).
    int passo = 0;
    FormatoPixel formato = FormatoPixel::Rgba;
    /// True when the first row in `dados` is the picture's bottom row (as
    /// OpenGL reads a window back).
    bool deBaixoParaCima = false;
    std::vector<std::uint8_t> dados;

    static int bytesPorPixel(FormatoPixel f) { return f == FormatoPixel::Rgb ? 3 : 4; }
    /// A picture of that size whose rows follow one another without gaps,
    /// its bytes zeroed.
    static QuadroVideo alocar(int largura, int altura, FormatoPixel formato, bool deBaixoParaCima = false) {
        QuadroVideo q;
        q.largura = largura;
        q.altura = altura;
        q.formato = formato;
        q.deBaixoParaCima = deBaixoParaCima;
        q.passo = largura * bytesPorPixel(formato);
        q.dados.assign(static_cast<std::size_t>(q.passo) * static_cast<std::size_t>(altura), 0);
        return q;
    }
    /// True when the size is positive and `dados` holds every row.
    bool valido() const {
        return largura > 0 && altura > 0 && passo >= largura * bytesPorPixel(formato) &&
               dados.size() >= static_cast<std::size_t>(passo) * static_cast<std::size_t>(altura);
    }
};

}  // namespace ozra::video

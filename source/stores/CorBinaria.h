#pragma once
// The 16-byte colour field of the fixed records.
//
// Layout: int32 colour model (0 invalid, 1 RGB, 2 HSV, 3 CMYK, 4 HSL), five
// uint16 values (alpha, then the model's components; for RGB red, green, blue
// and one unused value, each an 8-bit value v stored as v * 257), 2 bytes
// of padding. The invalid colour is model 0, alpha 65535, components 0.
// The raw values are kept as read, so a field survives a round trip byte for
// byte; QColor is only made when asked for.

#include <QColor>

#include <cstddef>
#include <cstdint>

struct CorBinaria {
    static constexpr std::size_t TAMANHO = 16;

    std::int32_t modelo = 0;  ///< colour model
    std::uint16_t valores[5] = {0xffff, 0, 0, 0, 0};
    std::uint16_t preenchimento = 0;

    /// The invalid colour.
    CorBinaria() = default;
    static CorBinaria deQColor(const QColor& cor);
    QColor paraQColor() const;
    /// 32-bit ARGB (alpha in the top byte) as a signed int32; the invalid
    /// colour gives opaque black (-16777216).
    std::int32_t argb() const;

    void gravar(char* base, std::size_t deslocamento) const;
    static CorBinaria ler(const char* base, std::size_t deslocamento);
};
static_assert(sizeof(CorBinaria) == CorBinaria::TAMANHO, "colour field is 16 bytes");

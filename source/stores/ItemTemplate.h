#pragma once
// One point of a template (240 bytes in the template file):
//   0 idPonto (landmark the item is placed from; 0 absolute) | 4 padding |
//   8 x | 16 y | 24 z (relative to the landmark when idPonto is not 0) |
//   32 two bytes, zero | 34 reserved (zero).
// Used also as the curve point of a scene element, idPonto then being the
// point's kind code.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

struct ItemTemplate {
    static constexpr std::size_t TAMANHO = 240;

    std::int32_t idPonto = 0;
    char preenchimento[4] = {};
    double x = 0;
    double y = 0;
    double z = 0;
    char marcas[2] = {};
    char reservado[206] = {};

    ItemTemplate() = default;
    ItemTemplate(std::int32_t id, double px, double py, double pz) : idPonto(id), x(px), y(py), z(pz) {}

    /// The file image: the fields at their offsets, bytes 32 to 239 zero.
    QByteArray paraBytes() const;
    /// Reads the first `n` bytes of a file image (at most 240); the rest
    /// keeps its current values.
    void lerBytes(const char* dados, std::size_t n);
};
static_assert(sizeof(ItemTemplate) == ItemTemplate::TAMANHO, "ItemTemplate is 240 bytes");
static_assert(offsetof(ItemTemplate, x) == 8 && offsetof(ItemTemplate, z) == 24 && offsetof(ItemTemplate, marcas) == 32,
              "ItemTemplate layout");

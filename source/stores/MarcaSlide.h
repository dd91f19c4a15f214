#pragma once
// A 32-byte record of a slide's third list, kept as read (the presentation
// code gives it no meaning; a new one is zero-filled).

#include <QByteArray>

#include <cstddef>

struct MarcaSlide {
    static constexpr std::size_t TAMANHO = 32;

    char dados[TAMANHO] = {};

    QByteArray paraBytes() const { return QByteArray(dados, static_cast<int>(TAMANHO)); }
    void lerBytes(const char* origem, std::size_t n);
};
static_assert(sizeof(MarcaSlide) == MarcaSlide::TAMANHO, "MarcaSlide is 32 bytes");

#pragma once
// A curve of a slide: a 216-byte record (id at 0; its last 8 bytes, from
// 208, hold the point list in memory: zero in a file) followed in the
// presentation file by an int32 count and that many points of 24 bytes
// (three doubles). The record's bytes are kept as read.

#include "app/Ponto3d.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

struct CurvaSlide {
    static constexpr std::size_t TAMANHO = 216;
    static constexpr std::size_t kEspacoLista = 208;

    char dados[TAMANHO] = {};
    QList<Ponto3d> pontos;

    /// Id 0, empty text, no points.
    CurvaSlide() = default;

    std::int32_t id() const;
    /// The record's 216 bytes (the list slot zero).
    QByteArray paraBytes() const;
    void lerBytes(const char* origem, std::size_t n);
};

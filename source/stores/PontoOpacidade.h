#pragma once
// One node of a 3D filter's scalar-opacity or gradient-opacity function.
//
// `x` is a voxel (CT) value, or a gradient magnitude for a gradient-opacity
// node; `y` is the opacity 0..1; `midpoint` and `sharpness` (0..1) shape the
// transition to the next node. In a binary filter file a node is 32 bytes:
// the four fields as little-endian doubles.

#include <QJsonObject>

#include <cstddef>

struct PontoOpacidade {
    static constexpr std::size_t tamanhoArquivo = 32;

    double x = 0.0;
    double y = 0.0;
    double midpoint = 0.0;
    double sharpness = 0.0;

    /// Sets every field from "x", "y", "midpoint", "sharpness"; a missing or
    /// non-numeric value gives 0. Other keys are ignored.
    void lerJson(const QJsonObject& o);
    /// The four fields as JSON numbers.
    QJsonObject paraJson() const;

    static PontoOpacidade deBytes(const char* dados);
    void paraBytes(char* dados) const;

    bool operator==(const PontoOpacidade& o) const {
        return x == o.x && y == o.y && midpoint == o.midpoint && sharpness == o.sharpness;
    }
};

#pragma once
// One node of a 3D filter's colour transfer function.
//
// `x` is a voxel (CT) value; `r`, `g`, `b` are colour components 0..1;
// `midpoint` and `sharpness` (0..1) shape the transition to the next node,
// as the renderer's colour transfer function takes them. In a binary filter
// file a node is 48 bytes: the six fields as little-endian doubles.

#include <QJsonObject>

#include <cstddef>

struct PontoCor {
    static constexpr std::size_t tamanhoArquivo = 48;

    double x = 0.0;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double midpoint = 0.0;
    double sharpness = 0.0;

    /// Sets every field from "x", "r", "g", "b", "midpoint", "sharpness"; a
    /// missing or non-numeric value gives 0. Other keys are ignored.
    void lerJson(const QJsonObject& o);
    /// The six fields as JSON numbers.
    QJsonObject paraJson() const;

    /// The node from 48 bytes of a filter file.
    static PontoCor deBytes(const char* dados);
    /// Writes the node's 48 bytes.
    void paraBytes(char* dados) const;

    bool operator==(const PontoCor& o) const {
        return x == o.x && r == o.r && g == o.g && b == o.b && midpoint == o.midpoint && sharpness == o.sharpness;
    }
};

#pragma once
// A plane given by three points (world millimetres): nine doubles in the
// order x1, y1, z1, x2, y2, z2, x3, y3, z3 (72 bytes, no padding). Embedded
// in the saved view state, so this order is part of that file format.
//
// The plane passes through point 1 with the unit normal
// normalise((P2 - P1) x (P3 - P1)). For three collinear points there is no
// plane: distancia gives 0 and the projections return the point itself.

#include "app/Ponto3d.h"

#include <QJsonObject>

#include <cstddef>

struct CPlano3Pontos {
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double x3 = 0, y3 = 0, z3 = 0;

    CPlano3Pontos() = default;
    CPlano3Pontos(const Ponto3d& p1, const Ponto3d& p2, const Ponto3d& p3);

    /// Unsigned distance of `p` from the plane.
    double distancia(const Ponto3d& p) const;
    /// New point owned by the caller: with `b` null the orthogonal
    /// projection of `a`; else where the infinite line through a and b
    /// meets the plane (a copy of `a` when the line is parallel to it).
    Ponto3d* intersectarReta(const Ponto3d& a, const Ponto3d* b) const;
    /// intersectarReta(a, nullptr).
    Ponto3d* projetar(const Ponto3d& a) const;

    /// Reads "x1".."z3"; a missing key gives 0.
    void lerJson(const QJsonObject& objeto);
    QJsonObject paraJson() const;

    void gravar(char* base, std::size_t deslocamento) const;
    void ler(const char* base, std::size_t deslocamento);
};
static_assert(sizeof(CPlano3Pontos) == 72, "CPlano3Pontos is nine packed doubles");

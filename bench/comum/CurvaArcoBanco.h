#pragma once
// The arch curve of the panoramic benchmarks: a U on the head phantom's
// bone ring (radius 45 mm about the middle `c` of the x-y plane), as point
// records.
#include "app/RegistroPonto.h"

#include <QList>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

/// The arch's points, in order, about the middle `c`.
inline void pontosArcoBanco(double c, const std::function<void(double, double)>& ponto) {
    for (double y : {c - 34, c - 20, c - 8}) ponto(c - 45, y);
    for (int k = 0; k <= 12; ++k) {
        const double a = M_PI - k * M_PI / 12;
        ponto(c + 45 * std::cos(a), c + 45 * std::sin(a));
    }
    for (double y : {c - 8, c - 20, c - 34}) ponto(c + 45, y);
}

struct CurvaArcoBanco {
    explicit CurvaArcoBanco(double c) {
        pontosArcoBanco(c, [this](double x, double y) {
            registros.push_back(std::make_unique<RegistroPonto>());
            registros.back()->x = x;
            registros.back()->y = y;
            lista << registros.back().get();
        });
    }
    std::vector<std::unique_ptr<RegistroPonto>> registros;
    QList<RegistroPonto*> lista;
};

#include "app/CPlano3Pontos.h"

#include "app/CamposBinarios.h"

#include <cmath>

namespace {
struct Vetor {
    double x, y, z;
};
Vetor menos(double ax, double ay, double az, double bx, double by, double bz) {
    return {ax - bx, ay - by, az - bz};
}
double escalar(const Vetor& a, const Vetor& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The unit normal; (0, 0, 0) when the points are collinear.
Vetor normal(const CPlano3Pontos& p) {
    const Vetor u = menos(p.x2, p.y2, p.z2, p.x1, p.y1, p.z1);
    const Vetor v = menos(p.x3, p.y3, p.z3, p.x1, p.y1, p.z1);
    Vetor n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double m = std::sqrt(escalar(n, n));
    if (m == 0.0) return {0, 0, 0};
    return {n.x / m, n.y / m, n.z / m};
}
}  // namespace

CPlano3Pontos::CPlano3Pontos(const Ponto3d& p1, const Ponto3d& p2, const Ponto3d& p3)
    : x1(p1.x), y1(p1.y), z1(p1.z), x2(p2.x), y2(p2.y), z2(p2.z), x3(p3.x), y3(p3.y), z3(p3.z) {}

double CPlano3Pontos::distancia(const Ponto3d& p) const {
    const Vetor n = normal(*this);
    return std::fabs(escalar(n, menos(p.x, p.y, p.z, x1, y1, z1)));
}

Ponto3d* CPlano3Pontos::intersectarReta(const Ponto3d& a, const Ponto3d* b) const {
    const Vetor n = normal(*this);
    if (!b) {
        const double d = escalar(n, menos(a.x, a.y, a.z, x1, y1, z1));
        return new Ponto3d{a.x - d * n.x, a.y - d * n.y, a.z - d * n.z};
    }
    const Vetor dir = menos(b->x, b->y, b->z, a.x, a.y, a.z);
    const double den = escalar(n, dir);
    if (den == 0.0) return new Ponto3d(a);
    const double t = escalar(n, menos(x1, y1, z1, a.x, a.y, a.z)) / den;
    return new Ponto3d{a.x + t * dir.x, a.y + t * dir.y, a.z + t * dir.z};
}

Ponto3d* CPlano3Pontos::projetar(const Ponto3d& a) const {
    return intersectarReta(a, nullptr);
}

void CPlano3Pontos::lerJson(const QJsonObject& o) {
    x1 = o.value(QStringLiteral("x1")).toDouble(0);
    x2 = o.value(QStringLiteral("x2")).toDouble(0);
    x3 = o.value(QStringLiteral("x3")).toDouble(0);
    y1 = o.value(QStringLiteral("y1")).toDouble(0);
    y2 = o.value(QStringLiteral("y2")).toDouble(0);
    y3 = o.value(QStringLiteral("y3")).toDouble(0);
    z1 = o.value(QStringLiteral("z1")).toDouble(0);
    z2 = o.value(QStringLiteral("z2")).toDouble(0);
    z3 = o.value(QStringLiteral("z3")).toDouble(0);
}

QJsonObject CPlano3Pontos::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("x1"), x1);
    o.insert(QStringLiteral("x2"), x2);
    o.insert(QStringLiteral("x3"), x3);
    o.insert(QStringLiteral("y1"), y1);
    o.insert(QStringLiteral("y2"), y2);
    o.insert(QStringLiteral("y3"), y3);
    o.insert(QStringLiteral("z1"), z1);
    o.insert(QStringLiteral("z2"), z2);
    o.insert(QStringLiteral("z3"), z3);
    return o;
}

void CPlano3Pontos::gravar(char* d, std::size_t o) const {
    const double v[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    for (int i = 0; i < 9; ++i) ozra::binario::gravarF64(d, o + 8 * i, v[i]);
}

void CPlano3Pontos::ler(const char* d, std::size_t o) {
    double* v[9] = {&x1, &y1, &z1, &x2, &y2, &z2, &x3, &y3, &z3};
    for (int i = 0; i < 9; ++i) *v[i] = ozra::binario::lerF64(d, o + 8 * i);
}

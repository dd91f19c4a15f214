/*
 * Computes angles, distances, projections, intersections, plane normals and packed colours from
 * plain coordinates, keeping no state between calls. Angles in degrees go through
 * radianosParaGraus, so they share its 3.14 divisor and compare consistently with each other.
 * intersecaoRetas builds its point from the parameters that parametrosIntersecao solves in a
 * single coordinate plane.
 */
#include "app/Geometria.h"

#include <algorithm>
#include <cmath>

double radianosParaGraus(double radianos) {
    return radianos * 180.0 / 3.14;
}

double anguloEntreVetores(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                          double z3, double x4, double y4, double z4) {
    const double ux = x1 - x2, uy = y1 - y2, uz = z1 - z2;
    const double vx = x3 - x4, vy = y3 - y4, vz = z3 - z4;
    const double nu = std::sqrt(ux * ux + uy * uy + uz * uz);
    const double nv = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (nu == 0.0 || nv == 0.0) return 0.0;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    const double cosseno = std::clamp((ux * vx + uy * vy + uz * vz) / (nv * nu), -1.0, 1.0);
    return radianosParaGraus(std::acos(cosseno));
}

double anguloLinhaGraus(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0.0;
    int quadrante;
    // The quadrant is that of the direction P1 to P2 as seen on screen: 1 is right and up, 2 left
    // and up, 3 left and down, 4 right and down. From (0, 0) to (1, 1) it is 4; theta starts at
    // about 45.02 and becomes about 314.98.
    if (x1 >= x2)
        quadrante = (y1 >= y2) ? 2 : 3;
    else
        quadrante = (y1 >= y2) ? 1 : 4;
    const double dx = std::fabs(x1 - x2);
    // Vertical lines leave here, before the division by dx; with y pointing down, a line that goes
    // down is at 270.
    if (dx == 0.0) return (y2 > y1) ? 270.0 : 90.0;
    double theta = radianosParaGraus(std::atan(std::fabs(y1 - y2) / dx));
    switch (quadrante) {
        case 2: theta = 180.0 - theta; break;
        case 3: theta = theta + 180.0; break;
        case 4: theta = 360.0 - theta; break;
        default: break;
    }
    return theta;
}

double anguloLinhaGrausQuadrante(double x1, double y1, double x2, double y2) {
    return anguloLinhaGraus(x1, y1, x2, y2);
}

double anguloLinhaRadianos(double x1, double y1, double x2, double y2) {
    // Swapping the points changes the sign of both differences, so the quotient stays the same:
    // this is a slope between -pi/2 and pi/2, not a direction as in anguloLinhaGraus.
    if (x1 != x2) return std::atan((y1 - y2) / (x1 - x2));
    return (y2 > y1) ? 4.71 : 1.57;
}

double distanciaEntrePontos(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

double distanciaComSinal(double x1, double y1, double z1, double x2, double y2, double z2, bool sinalX, bool sinalY,
                         bool sinalZ, bool inverter) {
    double d = std::sqrt(std::pow(x1 - x2, 2) + std::pow(y1 - y2, 2) + std::pow(z1 - z2, 2));
    // The flips add up, so two of them cancel: with sinalX and sinalY set, x1 > x2 and y1 > y2,
    // the result is positive again.
    if (sinalX && x1 > x2) d = -d;
    if (sinalY && y1 > y2) d = -d;
    if (sinalZ && z1 > z2) d = -d;
    if (inverter) d = -d;
    return d;
}

double distancia2d(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double distancia2dPow(double x1, double y1, double x2, double y2) {
    return distancia2d(x1, y1, x2, y2);
}

double distanciaPontoSegmento2d(double x1, double y1, double x2, double y2, double px, double py) {
    // Cross product over the line's length. For the line (0, 0) to (10, 0) and the point (3, 4) it
    // is (0 * 3 - 4 * 10) / 10 = -4. The two line points must differ, or the result is NaN.
    return ((y2 - y1) * (px - x1) - (py - y1) * (x2 - x1)) / std::hypot(x2 - x1, y2 - y1);
}

double distanciaPontoReta(double ax, double ay, double az, double px, double py, double pz, double dx, double dy,
                          double dz) {
    const double wx = px - ax, wy = py - ay, wz = pz - az;
    const double cx = wy * dz - wz * dy, cy = wz * dx - wx * dz, cz = wx * dy - wy * dx;
    // The cross product's length is the area of the parallelogram on W and D; divided by the base
    // |D| it leaves the height, so D need not be a unit vector.
    return std::sqrt(cx * cx + cy * cy + cz * cz) / std::sqrt(dx * dx + dy * dy + dz * dz);
}

Ponto3d* projetarPontoSegmento(double ax, double ay, double az, double bx, double by, double bz, double px, double py,
                               double pz) {
    const double rx = bx - ax, ry = by - ay, rz = bz - az;
    const double comprimento2 = rx * rx + ry * ry + rz * rz;
    if (comprimento2 == 0.0) return new Ponto3d{ax, ay, az};
    // t is the position along AB, 0 at A and 1 at B. With A at the origin, B = (10, 0, 0) and P =
    // (3, 4, 0), t = 30 / 100 = 0.3 and the result is (3, 0, 0).
    const double t = (rx * (px - ax) + ry * (py - ay) + rz * (pz - az)) / comprimento2;
    if (t < 0) return new Ponto3d{ax, ay, az};
    if (t > 1) return new Ponto3d{bx, by, bz};
    return new Ponto3d{ax + t * rx, ay + t * ry, az + t * rz};
}

int parametrosIntersecao(const Ponto3d& a, const Ponto3d& b, const Ponto3d& c, const Ponto3d& d, double* t1,
                         double* t2) {
    const double r[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double w[3] = {d.x - c.x, d.y - c.y, d.z - c.z};
    const double s[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    // A plane is usable only when both lines keep two distinct points in it; a line parallel to z,
    // for example, shrinks to one point in (x, y).
    const bool abXY = a.x != b.x || a.y != b.y, cdXY = c.x != d.x || c.y != d.y;
    const bool abXZ = a.x != b.x || a.z != b.z, cdXZ = c.x != d.x || c.z != d.z;
    int p, q;
    if (abXY && cdXY) {
        p = 0;
        q = 1;
    } else if (abXZ && cdXZ) {
        p = 0;
        q = 2;
    } else {
        // Returns 1 with t1 and t2 unwritten, so the caller must give them starting values, as
        // intersecaoRetas does.
        if ((a.y == b.y && a.z == b.z) || (c.y == d.y && c.z == d.z)) return 1;
        p = 1;
        q = 2;
    }
    // Determinant of t1 * r - t2 * w = s in coordinates p and q. The third coordinate is not
    // checked, so skew lines get parameters too.
    const double den = r[q] * w[p] - r[p] * w[q];
    if (den == 0.0) return 0;
    *t1 = (s[q] * w[p] - s[p] * w[q]) / den;
    *t2 = (r[p] * s[q] - s[p] * r[q]) / den;
    return 1;
}

Ponto3d* intersecaoRetas(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                         double cz, double dx, double dy, double dz) {
    double t1 = 0, t2 = 0;
    // The return value can be ignored: when nothing is written t1 stays 0, which yields A. For
    // skew lines the point lies on AB but not on CD.
    parametrosIntersecao(Ponto3d{ax, ay, az}, Ponto3d{bx, by, bz}, Ponto3d{cx, cy, cz}, Ponto3d{dx, dy, dz}, &t1, &t2);
    return new Ponto3d{ax + t1 * (bx - ax), ay + t1 * (by - ay), az + t1 * (bz - az)};
}

void normalPlanoTresPontos(Ponto3d* normal, const Ponto3d& p0, const Ponto3d& p1, const Ponto3d& p2) {
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
    const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
    const double n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    int maior = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) >= std::fabs(n[maior])) maior = i;
    // The divisor keeps its sign, so the order of the points does not affect the normal: (0, 0,
    // 0), (2, 0, 0), (0, 3, 0) give n = (0, 0, 6), swapping the last two gives -6, and both end as
    // z = 1.
    const double divisor = n[maior];
    // Collinear points span no plane: no normal rather than a division by 0.
    if (std::fabs(divisor) <= 1e-12) {
        *normal = Ponto3d{0, 0, 0};
        return;
    }
    normal->x = n[0] / divisor;
    normal->y = n[1] / divisor;
    normal->z = n[2] / divisor;
}

bool dentroTolerancia(double a, double b, double tolerancia) {
    return tolerancia > std::fabs(a - b);
}

bool dentroTolerancia2d(double a1, double b1, double a2, double b2, double tolerancia) {
    return tolerancia > std::fabs(a1 - b1) && tolerancia > std::fabs(a2 - b2);
}

int corParaInt(int r, int g, int b) {
    // Components wrap instead of saturating: 256 becomes 0. (255, 128, 0) gives 0xFF8000.
    return ((r & 255) << 16) + ((g & 255) << 8) + (b & 255);
}

void corRgbParaPonto(int cor, Ponto3d* ponto) {
    // The mask drops whatever lies above the low 24 bits, including the sign bits a negative
    // colour shifts in.
    ponto->x = ((cor >> 16) & 255) / 255.0;
    ponto->y = ((cor >> 8) & 255) / 255.0;
    ponto->z = (cor & 255) / 255.0;
}

#pragma once
// Stateless 2D and 3D geometry helpers shared by the whole program (the
// volume controller, the slice, oblique and panoramic views, drawings and
// measurement styles, the 3D view and the cephalometric calculation).
//
// Quirks kept on purpose, since stored analyses and shown measurements
// depend on them: every radian-to-degree conversion multiplies by 180 and
// divides by 3.14 (57.3248..., about 0.05 % above 180/pi), and vertical lines
// in radians are 1.57 and 4.71 rather than pi/2 and 3pi/2.
//
// A helper that returns a new point returns a heap Ponto3d the caller owns.
// Nothing here reports or throws; degenerate input passes through the
// arithmetic except where a function says otherwise.

#include "app/Ponto3d.h"

/// radians * 180 / 3.14.
double radianosParaGraus(double radianos);

/// Angle in degrees between u = P1 - P2 and v = P3 - P4. A zero-length
/// vector gives 0; a cosine that rounding pushes past +/-1 is held to it.
double anguloEntreVetores(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                          double z3, double x4, double y4, double z4);
/// Direction angle 0..360 of P1 -> P2, counter-clockwise on a screen whose
/// y axis points down; 90 / 270 for vertical lines, 0 for one point.
double anguloLinhaGraus(double x1, double y1, double x2, double y2);
double anguloLinhaGrausQuadrante(double x1, double y1, double x2, double y2);
/// Slope angle atan((y1 - y2) / (x1 - x2)); for x1 = x2, 4.71 when y2 > y1,
/// else 1.57.
double anguloLinhaRadianos(double x1, double y1, double x2, double y2);

double distanciaEntrePontos(double x1, double y1, double z1, double x2, double y2, double z2);
/// The Euclidean distance, its sign flipped once for each that holds:
/// sinalX and x1 > x2; sinalY and y1 > y2; sinalZ and z1 > z2; inverter.
double distanciaComSinal(double x1, double y1, double z1, double x2, double y2, double z2, bool sinalX, bool sinalY,
                         bool sinalZ, bool inverter);
double distancia2d(double x1, double y1, double x2, double y2);
double distancia2dPow(double x1, double y1, double x2, double y2);
/// Signed distance of (px, py) from the infinite line through (x1, y1) and
/// (x2, y2); the sign tells the side.
double distanciaPontoSegmento2d(double x1, double y1, double x2, double y2, double px, double py);
/// Distance of P from the line through A with direction D.
double distanciaPontoReta(double ax, double ay, double az, double px, double py, double pz, double dx, double dy,
                          double dz);
/// P projected onto the segment AB and held to it (A for a zero-length
/// segment).
Ponto3d* projetarPontoSegmento(double ax, double ay, double az, double bx, double by, double bz, double px, double py,
                               double pz);
/// Parameters of the meeting point of lines A->B and C->D in one coordinate
/// plane ((x, y), else (x, z), else (y, z)): A + t1 (B - A) and
/// C + t2 (D - C). Returns 0 for lines parallel in that plane and 1
/// otherwise; t1 and t2 are written only when both are computed.
int parametrosIntersecao(const Ponto3d& a, const Ponto3d& b, const Ponto3d& c, const Ponto3d& d, double* t1,
                         double* t2);
/// The point of line AB where it meets line CD (A for parallel lines).
Ponto3d* intersecaoRetas(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                         double cz, double dx, double dy, double dz);
/// n = (P1 - P0) x (P2 - P0) divided by its component of largest magnitude
/// (the last of them in x, y, z order on a tie), so that component is 1;
/// (0, 0, 0) for collinear points, which span no plane.
void normalPlanoTresPontos(Ponto3d* normal, const Ponto3d& p0, const Ponto3d& p1, const Ponto3d& p2);

/// tolerancia > |a - b|.
bool dentroTolerancia(double a, double b, double tolerancia);
/// Both pairs within the tolerance (the pick test of the interaction styles).
bool dentroTolerancia2d(double a1, double b1, double a2, double b2, double tolerancia);

/// 0xRRGGBB from the low 8 bits of each component.
int corParaInt(int r, int g, int b);
/// The packed colour as red, green, blue in 0..1 in x, y, z.
void corRgbParaPonto(int cor, Ponto3d* ponto);

#include "volume/EixosPaciente.h"

#include <QJsonArray>

#include <cmath>

namespace {

bool normalizar(double v[3]) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 1e-9) || !std::isfinite(n)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= n;
    return true;
}

double determinante(const double m[3][4]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

/// Whether a frame read from a file can be a scan's: each voxel axis
/// between 1/1000 and 1000 patient millimetres per world millimetre, the
/// three not close to one plane, the origin within 100 m. Beyond that the
/// round trip through the frame loses the millimetres an export needs (a
/// frame of 10^15 or of nearly parallel axes maps a point back metres off).
bool referencialPlausivel(const double m[3][4]) {
    double produto = 1;
    for (int c = 0; c < 3; ++c) {
        const double n = std::sqrt(m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c]);
        if (!(n >= 1e-3 && n <= 1e3)) return false;
        produto *= n;
    }
    for (int r = 0; r < 3; ++r)
        if (!(std::fabs(m[r][3]) <= 1e5)) return false;
    const double d = std::fabs(determinante(m));
    return d > 1e-12 && d >= 1e-6 * produto;
}

}  // namespace

void EixosPaciente::direcaoMundo(char lado, double saida[3]) const {
    // The side as an LPS vector, then into world axes: the axes are
    // orthonormal, so each world component is the dot product with an axis.
    double p[3] = {0, 0, 0};
    switch (lado) {
        case 'L': p[0] = 1; break;
        case 'R': p[0] = -1; break;
        case 'P': p[1] = 1; break;
        case 'A': p[1] = -1; break;
        case 'S': p[2] = 1; break;
        case 'I': p[2] = -1; break;
        default: break;
    }
    for (int i = 0; i < 3; ++i) saida[i] = eixo[i][0] * p[0] + eixo[i][1] * p[1] + eixo[i][2] * p[2];
    if (!normalizar(saida)) saida[0] = saida[1] = saida[2] = 0;
}

char EixosPaciente::ladoDoEixo(int i, bool negativo) const {
    if (i < 0 || i > 2) return '?';
    int maior = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(eixo[i][k]) > std::fabs(eixo[i][maior])) maior = k;
    const bool positivo = (eixo[i][maior] >= 0) != negativo;
    static const char lados[3][2] = {{'L', 'R'}, {'P', 'A'}, {'S', 'I'}};
    return lados[maior][positivo ? 0 : 1];
}

void EixosPaciente::inverter(int i) {
    if (i < 0 || i > 2) return;
    for (double& v : eixo[i]) v = -v;
}

void EixosPaciente::espelhar(int i, double centro) {
    if (i < 0 || i > 2 || !std::isfinite(centro)) return;
    inverter(i);
    // The voxel now at x held what lay at its mirror image 2c - x: the map
    // takes the mirror first.
    for (int r = 0; r < 3; ++r) {
        paraLps[r][3] += 2 * centro * paraLps[r][i];
        paraLps[r][i] = -paraLps[r][i];
    }
}

void EixosPaciente::transladar(const double d[3]) {
    // A point now at x lay at x - d.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) paraLps[r][3] -= paraLps[r][c] * d[c];
}

void EixosPaciente::compor(const double m[3][4]) {
    double r[3][4];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? paraLps[i][3] : 0;
            for (int k = 0; k < 3; ++k) s += paraLps[i][k] * m[k][j];
            r[i][j] = s;
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) paraLps[i][j] = r[i][j];
    // The directions follow the linear part (the default ones stand for a
    // frame that is not known).
    if (!conhecido) return;
    for (int c = 0; c < 3; ++c) {
        double v[3] = {paraLps[0][c], paraLps[1][c], paraLps[2][c]};
        if (normalizar(v))
            for (int k = 0; k < 3; ++k) eixo[c][k] = v[k];
    }
}

bool EixosPaciente::definir(const double linha[3], const double coluna[3], const double pilha[3],
                            bool linhasInvertidas) {
    double x[3] = {linha[0], linha[1], linha[2]}, y[3] = {coluna[0], coluna[1], coluna[2]};
    if (!normalizar(x) || !normalizar(y)) return false;
    // The slice normal, and the stacking along it when the slices say so.
    double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    if (!normalizar(z)) return false;
    const double ao = z[0] * pilha[0] + z[1] * pilha[1] + z[2] * pilha[2];
    // One slice: the readers' usual stacking, from the head down for VTK's.
    const double sentido = ao != 0 ? (ao > 0 ? 1 : -1) : (linhasInvertidas ? -1 : 1);
    for (int k = 0; k < 3; ++k) {
        eixo[0][k] = x[k];
        eixo[1][k] = linhasInvertidas ? -y[k] : y[k];
        eixo[2][k] = sentido * z[k];
    }
    return true;
}

bool EixosPaciente::definirGrade(const double o[3], const double s[3], const double p0[3], const double passos[3][3]) {
    double m[3][4];
    for (int c = 0; c < 3; ++c) {
        if (!(s[c] > 0) || !std::isfinite(s[c]) || !std::isfinite(o[c]) || !std::isfinite(p0[c])) return false;
        for (int r = 0; r < 3; ++r) {
            if (!std::isfinite(passos[c][r])) return false;
            m[r][c] = passos[c][r] / s[c];
        }
    }
    if (!(std::fabs(determinante(m)) > 1e-12)) return false;
    // lps = p0 + M (x - o) / s.
    for (int r = 0; r < 3; ++r) {
        m[r][3] = p0[r];
        for (int c = 0; c < 3; ++c) m[r][3] -= m[r][c] * o[c];
    }
    for (int c = 0; c < 3; ++c) {
        double v[3] = {m[0][c], m[1][c], m[2][c]};
        normalizar(v);
        for (int k = 0; k < 3; ++k) eixo[c][k] = v[k];
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) paraLps[r][c] = m[r][c];
    conhecido = true;
    return true;
}

void EixosPaciente::paraPaciente(const double mundo[3], double lps[3]) const {
    if (!conhecido) {
        for (int r = 0; r < 3; ++r) lps[r] = mundo[r];
        return;
    }
    double t[3];
    for (int r = 0; r < 3; ++r)
        t[r] = paraLps[r][0] * mundo[0] + paraLps[r][1] * mundo[1] + paraLps[r][2] * mundo[2] + paraLps[r][3];
    for (int r = 0; r < 3; ++r) lps[r] = t[r];
}

bool EixosPaciente::doPaciente(const double lps[3], double mundo[3]) const {
    double p[3] = {lps[0], lps[1], lps[2]};
    if (!conhecido) {
        for (int r = 0; r < 3; ++r) mundo[r] = p[r];
        return true;
    }
    const double d = determinante(paraLps);
    if (!(std::fabs(d) > 1e-12)) {
        for (int r = 0; r < 3; ++r) mundo[r] = p[r];
        return false;
    }
    for (int r = 0; r < 3; ++r) p[r] -= paraLps[r][3];
    // Cramer's rule on the linear part.
    const double(&a)[3][4] = paraLps;
    const double inv[3][3] = {
        {(a[1][1] * a[2][2] - a[1][2] * a[2][1]) / d, (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / d,
         (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / d},
        {(a[1][2] * a[2][0] - a[1][0] * a[2][2]) / d, (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / d,
         (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / d},
        {(a[1][0] * a[2][1] - a[1][1] * a[2][0]) / d, (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / d,
         (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / d},
    };
    for (int r = 0; r < 3; ++r) mundo[r] = inv[r][0] * p[0] + inv[r][1] * p[1] + inv[r][2] * p[2];
    return true;
}

QJsonObject EixosPaciente::paraJson() const {
    QJsonArray a;
    for (const auto& linha : paraLps)
        for (double v : linha) a.append(v);
    return QJsonObject{{QStringLiteral("lps"), a}};
}

bool EixosPaciente::deJson(const QJsonObject& o) {
    const QJsonArray a = o.value(QStringLiteral("lps")).toArray();
    if (a.size() != 12) return false;
    double m[3][4];
    for (int i = 0; i < 12; ++i) {
        if (!a.at(i).isDouble() || !std::isfinite(a.at(i).toDouble())) return false;
        m[i / 4][i % 4] = a.at(i).toDouble();
    }
    if (!referencialPlausivel(m)) return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) paraLps[r][c] = m[r][c];
    for (int c = 0; c < 3; ++c) {
        double v[3] = {m[0][c], m[1][c], m[2][c]};
        normalizar(v);
        for (int k = 0; k < 3; ++k) eixo[c][k] = v[k];
    }
    conhecido = true;
    return true;
}

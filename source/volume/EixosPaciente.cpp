#include "volume/EixosPaciente.h"

#include <cmath>

namespace {

bool normalizar(double v[3]) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 1e-9) || !std::isfinite(n)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= n;
    return true;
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

/*
 * Computes the phantom's density at a point from closed formulas and samples them voxel by voxel
 * into CT slices. gravar() turns each column, row and slice index into a patient position, asks
 * valor() for the Hounsfield value there, and hands the pixels with their geometry to
 * FabricaDicom. denteSuperior() and arcoSuperior() derive their points from the same constants as
 * valor(), so the positions they give follow when an arch is moved.
 */
#include "CabecaFantasma.h"

#include "FabricaDicom.h"

#include <QDir>

#include <cmath>

namespace ozra::teste {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Spreads the teeth evenly from 198 degrees (tooth 0) to 342 degrees (tooth 9). The sine is
// negative over that whole range, which puts them on the face side of the arch; the cosine rises
// from about -0.95 to 0.95, from the patient's right to the left.
double angulo(int i) {
    return kPi * (1.1 + 0.8 * i / (CabecaFantasma::kDentes - 1));
}

/// Distance from (x, y) to the middle line of an arch: the front half circle
/// of `raio` about (0, centro), and its legs running 28 mm back from it.
double distanciaArco(double x, double y, double raio, double centro) {
    if (y <= centro) return std::fabs(std::hypot(x, y - centro) - raio);
    if (y <= centro + 28) return std::min(std::fabs(x - raio), std::fabs(x + raio));
    return std::hypot(std::fabs(x) - raio, y - centro - 28);
}

bool dentro(double z, double z0, double z1) {
    return z >= z0 && z <= z1;
}

QByteArray numero(double v) {
    return QByteArray::number(v, 'f', 4);
}

QByteArray us(int v) {
    return QByteArray(1, char(v & 0xff)) + QByteArray(1, char((v >> 8) & 0xff));
}

}  // namespace

// The first shape that holds the point wins, so the order of the tests matters. Upper teeth span z
// -23 to -12 and the maxilla -18 to -8: tested after the bone, the part they share would read 1300
// instead of 2800.
int CabecaFantasma::valor(double x, double y, double z) const {
    for (int i = 0; i < kDentes; ++i) {
        const double a = angulo(i);
        if (dentro(z, kZDentesSuperiores0, kZDentesSuperiores1) &&
            std::hypot(x - kRaioSuperior * std::cos(a), y - kCentroSuperior - kRaioSuperior * std::sin(a)) < kRaioDente)
            return 2800;
        if (dentro(z, kZDentesInferiores0, kZDentesInferiores1) &&
            std::hypot(x - kRaioInferior * std::cos(a), y - kCentroInferior - kRaioInferior * std::sin(a)) < kRaioDente)
            return 2800;
    }
    const PontoLps c = conta();
    if (std::hypot(std::hypot(x - c[0], y - c[1]), z - c[2]) < 3.5) return 3000;
    // The canal lies wholly inside the mandible tested next; placed after it, this line would
    // never match a point.
    if (dentro(z, -40, -37) && distanciaArco(x, y, kRaioInferior, kCentroInferior) < 1.2) return 50;
    if (dentro(z, -44, -32) && distanciaArco(x, y, kRaioInferior, kCentroInferior) < 4.5) return 1300;
    if (dentro(z, -18, -8) && distanciaArco(x, y, kRaioSuperior, kCentroSuperior) < 4.5) return 1300;
    if (std::fabs(x) < 4 && dentro(y, -66, -56) && dentro(z, 2, 18)) return 900;
    const double cabeca = std::pow(x / 58, 2) + std::pow((y - 4) / 64, 2) + std::pow(z / 80, 2);
    if (z > 0) {
        // 0.86 bounds a sum of squares, so the inner surface sits at about 0.927 of the outer one:
        // a shell roughly 4 mm thick at the sides.
        const double cranio = std::pow(x / 54, 2) + std::pow((y - 4) / 60, 2) + std::pow(z / 56, 2);
        if (cranio < 1 && cranio > 0.86) return 1400;
    }
    return cabeca < 1 ? 40 : -1000;
}

PontoLps CabecaFantasma::denteSuperior(int i) {
    const double a = angulo(i);
    return {kRaioSuperior * std::cos(a), kCentroSuperior + kRaioSuperior * std::sin(a),
            (kZDentesSuperiores0 + kZDentesSuperiores1) / 2};
}

// The legs walked here are 20 mm, shorter than the bone's 28 mm, so the line ends inside it. With
// n = 3 the points are (-24, -6), (0, -50) and (24, -6) in x and y; n = 1 gives the right end
// alone, and n = 0 nothing.
std::vector<PontoLps> CabecaFantasma::arcoSuperior(int n) {
    // Along the legs, the half circle, and the other leg, evenly in length.
    const double perna = 20, meio = kPi * kRaioSuperior, total = 2 * perna + meio;
    const double z = (kZDentesSuperiores0 + kZDentesSuperiores1) / 2;
    std::vector<PontoLps> r;
    for (int k = 0; k < n; ++k) {
        const double s = total * k / std::max(1, n - 1);
        if (s < perna) {
            r.push_back({-kRaioSuperior, kCentroSuperior + perna - s, z});
        } else if (s <= perna + meio) {
            const double a = kPi + (s - perna) / kRaioSuperior;
            r.push_back({kRaioSuperior * std::cos(a), kCentroSuperior + kRaioSuperior * std::sin(a), z});
        } else {
            r.push_back({kRaioSuperior, kCentroSuperior + (s - perna - meio), z});
        }
    }
    return r;
}

QStringList CabecaFantasma::gravar(const QString& pasta, const QByteArray& serie) const {
    QDir().mkpath(pasta);
    // Rows run along `linha`, columns along `coluna`; the first pixel sits
    // so that the field is centred on the origin.
    const double linha[3] = {girada ? -1.0 : 1.0, 0, 0}, coluna[3] = {0, girada ? -1.0 : 1.0, 0};
    const double meio = (lado - 1) * pixel / 2;
    // With the default size meio is 59.6 mm: x runs up from -59.6, or with `girada` down from
    // 59.6, sampling the same anatomy in the opposite order.
    const double canto[2] = {-linha[0] * meio, -coluna[1] * meio};
    QStringList arquivos;
    for (int k = 0; k < fatias; ++k) {
        const double z = (k - (fatias - 1) / 2.0) * passoFatia;
        QByteArray px;
        px.reserve(lado * lado * 2);
        for (int j = 0; j < lado; ++j)
            for (int i = 0; i < lado; ++i) {
                const double x = canto[0] + i * pixel * linha[0];
                const double y = canto[1] + j * pixel * coluna[1];
                // Stored values with the rescale intercept of -1000.
                const int v = valor(x, y, z) + 1000;
                // Low byte first, as the file is little endian. Air is stored as 0 and the bead as
                // 4000, so no value is negative.
                px.append(static_cast<char>(v & 0xff));
                px.append(static_cast<char>((v >> 8) & 0xff));
            }
        const QString nome = pasta + QStringLiteral("/IM%1.dcm").arg(k + 1, 4, 10, QLatin1Char('0'));
        // These calls replace the template's size, spacing and position, which must describe the
        // pixels just built.
        const bool ok = FabricaDicom::tomografia(serie, k + 1, lado)
                            .campo(0x0010, 0x0010, "PN", paciente)
                            .campo(0x0018, 0x0050, "DS", numero(passoFatia))
                            .campo(0x0020, 0x0032, "DS", numero(canto[0]) + "\\" + numero(canto[1]) + "\\" + numero(z))
                            .campo(0x0020, 0x0037, "DS", numero(linha[0]) + "\\0\\0\\0\\" + numero(coluna[1]) + "\\0")
                            .campo(0x0028, 0x0010, "US", us(lado))
                            .campo(0x0028, 0x0011, "US", us(lado))
                            .campo(0x0028, 0x0030, "DS", numero(pixel) + "\\" + numero(pixel))
                            .campo(0x7FE0, 0x0010, "OW", px)
                            .gravar(nome);
        // Slices written before the failure stay in the folder.
        if (!ok) return {};
        arquivos << nome;
    }
    return arquivos;
}

}  // namespace ozra::teste

/*
 * Writes a CT series of a simple solid, an ellipsoid with a bead on one side, for a field with
 * arbitrary origin, orientation and slice direction. posicao() is the one place that maps voxel
 * indices to patient coordinates: centro() uses it to place the solid, and gravar() uses it both
 * to sample valor() and to fill each slice's position element. Header and pixels therefore agree
 * whatever geometry is set. An optional marker text is spread over the identifying elements, so
 * that a test can search for what remains of it.
 */
#include "FantasmaPaciente.h"

#include "FabricaDicom.h"

#include <QDir>

#include <cmath>

namespace ozra::teste {

namespace {

// The cross product a x b: a row along +x and a column along +y give +z. The result is not
// normalised, so the two directions must be perpendicular unit vectors for `passo` to stay in
// millimetres.
std::array<double, 3> normal(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Ten significant digits keep the text within the 16 characters a DS value may have:
// -1.234567891e-05 is exactly 16.
QByteArray ds(double v) {
    return QByteArray::number(v, 'g', 10);
}

// Joins the numbers with the backslash that DICOM puts between values of one element; the empty
// result marks the first number, which gets none before it.
QByteArray multiplos(std::initializer_list<double> v) {
    QByteArray r;
    for (double x : v) r += (r.isEmpty() ? QByteArray() : QByteArray("\\")) + ds(x);
    return r;
}

// Low byte first: 300 becomes the bytes 2C 01.
QByteArray u16(int v) {
    return QByteArray(1, char(v & 0xff)) + QByteArray(1, char((v >> 8) & 0xff));
}

}  // namespace

// `i` counts along a row, `j` down the rows and `k` through the slices. They are real numbers, so
// points between voxels can be asked for; whole numbers give voxel centres. A negative
// `sentidoFatias` makes the slices advance against the normal.
std::array<double, 3> FantasmaPaciente::posicao(double i, double j, double k) const {
    const auto n = normal(linha, coluna);
    std::array<double, 3> p{};
    for (int e = 0; e < 3; ++e)
        p[e] = origem[e] + i * pixel * linha[e] + j * pixel * coluna[e] + k * passo * sentidoFatias * n[e];
    return p;
}

std::array<double, 3> FantasmaPaciente::centro() const {
    // Off the middle of the field along every axis, so a flip shows.
    return posicao(colunas * 0.42, linhas * 0.55, fatias * 0.45);
}

// Works in patient coordinates, so turning the field changes the order of the voxels but not which
// way the bead points.
int FantasmaPaciente::valor(const std::array<double, 3>& p) const {
    const auto c = centro();
    // The ellipsoid's axes along LPS x, y, z (radii 11, 8, 7 mm).
    const double dx = (p[0] - c[0]) / 11, dy = (p[1] - c[1]) / 8, dz = (p[2] - c[2]) / 7;
    if (dx * dx + dy * dy + dz * dz <= 1) return kOsso;
    // The bead on its +x side.
    const double bx = p[0] - (c[0] + 12.5), by = p[1] - c[1], bz = p[2] - (c[2] + 2);
    // The bead's centre is 12.5 mm out and its radius 3.5, so it starts at 9 mm, inside the
    // ellipsoid's 11: the two form one body with a bump, which a mirror along x would move to the
    // other side.
    if (bx * bx + by * by + bz * bz <= 3.5 * 3.5) return kOsso;
    return 0;
}

QStringList FantasmaPaciente::gravar(const QString& pasta, const QByteArray& marcador) const {
    QDir().mkpath(pasta);
    QStringList arquivos;
    // The identifiers are fixed, so two calls write the same study, series and instance UIDs, even
    // with different geometry.
    const QByteArray serie = "1.2.826.0.1.3680043.2.1125.170.2";
    const QByteArray estudo = "1.2.826.0.1.3680043.2.1125.170.1";
    for (int k = 0; k < fatias; ++k) {
        QByteArray pixels(colunas * linhas * 2, '\0');
        for (int j = 0; j < linhas; ++j)
            for (int i = 0; i < colunas; ++i) {
                const int v = valor(posicao(i, j, k));
                // Samples run row by row, two bytes each, low byte first: with 10 columns, j = 2
                // and i = 3 is sample 23, at bytes 46 and 47.
                pixels[2 * (j * colunas + i)] = char(v & 0xff);
                pixels[2 * (j * colunas + i) + 1] = char((v >> 8) & 0xff);
            }
        const auto p = posicao(0, 0, k);
        // The size 8 only serves the template: rows, columns, spacing and pixel data are all
        // replaced below and must stay consistent with each other. The intercept becomes 0, so
        // stored numbers are the values of valor(); the template's -1000 would shift them.
        FabricaDicom f = FabricaDicom::tomografia(serie, k + 1, 8);
        f.campo(0x0020, 0x000D, "UI", estudo)
            .campo(0x0020, 0x0032, "DS", multiplos({p[0], p[1], p[2]}))
            .campo(0x0020, 0x0037, "DS", multiplos({linha[0], linha[1], linha[2], coluna[0], coluna[1], coluna[2]}))
            .campo(0x0020, 0x0052, "UI", "1.2.826.0.1.3680043.2.1125.170.3")
            .campo(0x0018, 0x0050, "DS", ds(passo))
            .campo(0x0028, 0x0010, "US", u16(linhas))
            .campo(0x0028, 0x0011, "US", u16(colunas))
            .campo(0x0028, 0x0030, "DS", multiplos({pixel, pixel}))
            .campo(0x0028, 0x1052, "DS", "0")
            .campo(0x0028, 0x1053, "DS", "1")
            .campo(0x7FE0, 0x0010, "OW", pixels);
        // Without a marker the template's patient name and ID stay in the file. With one, SH
        // elements take its first 16 bytes, the limit of that type, while LO elements take it
        // whole, so it should not exceed their 64 characters. Birth date and time, age, size and
        // weight cannot hold free text and get fixed values, which a search for the marker does
        // not find. In the private group, creator element 0010 reserves elements 1000 to 10FF,
        // which covers the 1001 written after it.
        if (!marcador.isEmpty()) {
            const QByteArray m = marcador;
            // Every identifier of the profile that a CT header carries, and
            // those of the profile's removal list a clinic's system adds.
            f.campo(0x0008, 0x0050, "SH", m.left(16))
                .campo(0x0008, 0x0080, "LO", m)
                .campo(0x0008, 0x0081, "ST", m)
                .campo(0x0008, 0x0090, "PN", m)
                .campo(0x0008, 0x0092, "ST", m)
                .campo(0x0008, 0x0094, "SH", m.left(16))
                .campo(0x0008, 0x1010, "SH", m.left(16))
                .campo(0x0008, 0x1030, "LO", m)
                .campo(0x0008, 0x103E, "LO", m)
                .campo(0x0008, 0x1040, "LO", m)
                .campo(0x0008, 0x1048, "PN", m)
                .campo(0x0008, 0x1050, "PN", m)
                .campo(0x0008, 0x1060, "PN", m)
                .campo(0x0008, 0x1070, "PN", m)
                .campo(0x0008, 0x1080, "LO", m)
                .campo(0x0008, 0x2111, "ST", m)
                .campo(0x0008, 0x4000, "LT", m)
                .campo(0x0010, 0x0010, "PN", m)
                .campo(0x0010, 0x0020, "LO", m)
                .campo(0x0010, 0x0021, "LO", m)
                .campo(0x0010, 0x0030, "DA", "19800102")
                .campo(0x0010, 0x0032, "TM", "101010")
                .campo(0x0010, 0x1000, "LO", m)
                .campo(0x0010, 0x1001, "PN", m)
                .campo(0x0010, 0x1005, "PN", m)
                .campo(0x0010, 0x1010, "AS", "041Y")
                .campo(0x0010, 0x1020, "DS", "1.65")
                .campo(0x0010, 0x1030, "DS", "61")
                .campo(0x0010, 0x1040, "LO", m)
                .campo(0x0010, 0x1060, "PN", m)
                .campo(0x0010, 0x1090, "LO", m)
                .campo(0x0010, 0x2000, "LO", m)
                .campo(0x0010, 0x2110, "LO", m)
                .campo(0x0010, 0x2150, "LO", m)
                .campo(0x0010, 0x2154, "SH", m.left(16))
                .campo(0x0010, 0x2160, "SH", m.left(16))
                .campo(0x0010, 0x2180, "SH", m.left(16))
                .campo(0x0010, 0x21B0, "LT", m)
                .campo(0x0010, 0x4000, "LT", m)
                .campo(0x0018, 0x1000, "LO", m)
                .campo(0x0018, 0x1030, "LO", m)
                .campo(0x0018, 0x4000, "LT", m)
                .campo(0x0020, 0x0010, "SH", m.left(16))
                .campo(0x0020, 0x4000, "LT", m)
                .campo(0x0032, 0x1032, "PN", m)
                .campo(0x0032, 0x1060, "LO", m)
                .campo(0x0032, 0x4000, "LT", m)
                .campo(0x0040, 0x0254, "LO", m)
                .campo(0x0040, 0x1001, "SH", m.left(16))
                // A private creator and element of the clinic's system.
                .campo(0x0009, 0x0010, "LO", "CLINICA")
                .campo(0x0009, 0x1001, "LO", m);
        }
        const QString nome = QDir(pasta).filePath(QStringLiteral("IM%1.dcm").arg(k + 1, 4, 10, QLatin1Char('0')));
        // One failed slice gives an empty list, though the files before it remain on disk.
        if (!f.gravar(nome)) return {};
        arquivos << nome;
    }
    return arquivos;
}

}  // namespace ozra::teste

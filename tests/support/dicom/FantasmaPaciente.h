#pragma once
// A small CT phantom placed in the patient's DICOM frame (LPS millimetres)
// the way scanners place real ones: its first file's position is not the
// origin, its rows and its slices may run either way, and its orientation
// may be tilted. The content is defined in LPS, so every file, whatever its
// order, shows the same anatomy at the same place: a dense ellipsoid
// ("bone", 1200) with a bead on its +x side, in air (0). The values are
// stored as they are (no rescale).

#include <QString>
#include <QStringList>

#include <array>

namespace ozra::teste {

struct FantasmaPaciente {
    std::array<double, 3> origem{-121.25, -96.5, 37};  ///< the first file's Image Position (Patient)
    std::array<double, 3> linha{1, 0, 0};              ///< along a row (the first three of the orientation)
    std::array<double, 3> coluna{0, 1, 0};             ///< along a column (the last three)
    /// +1: each file one slice further along linha x coluna; -1 the other way.
    int sentidoFatias = 1;
    int colunas = 40, linhas = 36, fatias = 24;
    double pixel = 1.25;  ///< pixel spacing, both ways
    double passo = 1.5;   ///< between slice positions

    static constexpr int kOsso = 1200;

    /// The LPS position of voxel (column i, row j) of the file k (0 first).
    std::array<double, 3> posicao(double i, double j, double k) const;
    /// The phantom's value at an LPS point.
    int valor(const std::array<double, 3>& lps) const;
    /// The ellipsoid's centre in LPS.
    std::array<double, 3> centro() const;

    /// Writes "IM0001.dcm" ... into `pasta` (made when missing); the files,
    /// or none when one could not be written. Every identifier of the
    /// patient and the study the header carries is `marcador` (or holds
    /// it) when given, so that a test sees whether any byte of it is left.
    QStringList gravar(const QString& pasta, const QByteArray& marcador = QByteArray()) const;
};

}  // namespace ozra::teste

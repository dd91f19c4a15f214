#pragma once
// A phantom head CT built in code and written as an axial DICOM series: soft
// tissue in an ellipsoid, a skull shell over the upper half, a nose on the
// face, a dense bead on the patient's left cheek, a U-shaped maxilla and
// mandible with teeth as dense cylinders, and a low-density canal in the
// mandible. Positions are in the patient's DICOM frame (LPS, millimetres:
// x toward the patient's left, y toward the back, z toward the head), with
// the origin at the centre of the scanned field.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace ozra::teste {

using PontoLps = std::array<double, 3>;

struct CabecaFantasma {
    int lado = 150;           ///< pixels per row and per column
    int fatias = 120;         ///< slices
    double pixel = 0.8;       ///< pixel spacing, mm
    double passoFatia = 0.8;  ///< slice spacing, mm
    /// The series written with its rows toward the patient's right and its
    /// columns toward the face (the patient turned half round on the table
    /// as the scanner sees it); the anatomy stays where it is.
    bool girada = false;
    /// The patient's name as the series stores it (DICOM's caret form).
    QByteArray paciente = "Fantasma^Cabeca";

    // The arches: a half circle toward the face and two straight legs back.
    static constexpr double kRaioSuperior = 24, kCentroSuperior = -26;
    static constexpr double kRaioInferior = 25, kCentroInferior = -26;
    static constexpr int kDentes = 10;
    static constexpr double kRaioDente = 2.4;
    static constexpr double kZDentesSuperiores0 = -23, kZDentesSuperiores1 = -12;
    static constexpr double kZDentesInferiores0 = -33, kZDentesInferiores1 = -25;

    /// Hounsfield units at a point.
    int valor(double x, double y, double z) const;

    /// The centre of upper tooth `i` (0 the patient's right molar ... the
    /// left one) at the middle of its height.
    static PontoLps denteSuperior(int i);
    /// `n` points along the middle of the upper arch at the teeth's middle
    /// height, from the patient's right leg end to the left one.
    static std::vector<PontoLps> arcoSuperior(int n);
    /// The tip of the nose and the centre of the bead on the left cheek.
    static PontoLps nariz() { return {0, -64, 10}; }
    static PontoLps conta() { return {38, -24, 10}; }

    /// Writes the series into `pasta` (made when missing): one file per
    /// slice, "IM0001.dcm" on; the files, or none when one failed.
    QStringList gravar(const QString& pasta, const QByteArray& serie = "1.2.826.0.1.3680043.2.1125.46.1") const;
};

}  // namespace ozra::teste

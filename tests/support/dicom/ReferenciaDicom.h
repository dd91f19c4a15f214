#pragma once
// Reference reads of DICOM files for the tests: VTK's DICOM reader, ITK's
// series reader with GDCM and GDCM's image reader, run in the test's own
// process on good files only, to compare with what the program read through
// the DICOM guard. The program itself never links these readers.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

class vtkImageData;

namespace ozra::teste {

/// A volume as plain values, from either side.
struct VolumeReferencia {
    bool lido = false;
    int dim[3] = {0, 0, 0};
    int tipo = 0;
    int componentes = 0;
    double espacamento[3] = {0, 0, 0};
    double origem[3] = {0, 0, 0};
    double direcao[9] = {0};
    QByteArray voxels;
};

VolumeReferencia deVtk(vtkImageData* im);
/// VTK's DICOM reader on a folder or one file.
VolumeReferencia referenciaVtk(const QString& caminho);
/// ITK's series reader as the open modes run it: the folder through GDCM's
/// series-name generator (with or without the series details), one series.
VolumeReferencia referenciaItk(const QString& pasta, bool detalhes, int indiceSerie,
                               std::vector<std::string>* series = nullptr);
/// GDCM's image reader on one file (stored values).
VolumeReferencia referenciaGdcm(const QString& arquivo);

/// Checks (gtest) that two volumes hold the same voxels and geometry; with
/// `geometriaCompleta` also the scalar type and direction.
void compararVolumes(const VolumeReferencia& lido, const VolumeReferencia& ref, bool geometriaCompleta = true);

}  // namespace ozra::teste

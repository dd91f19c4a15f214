#pragma once
// The one way between the study's world and the patient's DICOM frame (LPS
// millimetres) for whatever leaves the program for other programs or comes
// in from them: the mesh exports (STL, PLY, OBJ, VTP), the NIfTI masks, the
// derived DICOM series, and the import of an outside mesh. The program's
// own case files keep the world they always held; only these crossings
// convert.
//
// The frame is the study's EixosPaciente (CVolumeCTR::eixosPaciente), made
// when a DICOM series is read (the first file's position, the orientation,
// the slices' positions and the rows' and slices' order of the reader),
// turned with the study's flips and recorded in the case folder as
// "referencialPaciente.json" beside the case volume, so that a case opened
// again knows it. When the current image is angulated (the whole-volume
// angulation of the 3D view), the world the views show is the angulated
// one: its frame is the reading frame composed with that angulation.
//
// Without a known frame (a study from a volume file, an image stack or a
// case saved before the frame was recorded) every function here leaves the
// coordinates as they are and says so (`conhecido` false).

#include "volume/EixosPaciente.h"

#include <QString>

#include <vtkSmartPointer.h>

class CVolumeCTR;
class vtkImageData;
class vtkMatrix4x4;
class vtkPolyData;

namespace ozra::volume {

/// The frame of the study's current world: its reading frame, composed with
/// the 3D view's angulation while the current image is the angulated one.
EixosPaciente referencialAtual(const CVolumeCTR& estudo);

/// World to LPS as a 4 x 4 matrix (the identity for an unknown frame).
void matrizParaPaciente(const EixosPaciente& referencial, vtkMatrix4x4* saida);
/// LPS to world; false (and the identity) when the frame cannot be inverted.
bool matrizDoPaciente(const EixosPaciente& referencial, vtkMatrix4x4* saida);

/// A copy of `malha` (world millimetres) in LPS millimetres; its triangles
/// turned the other way round when the frame mirrors, so that their normals
/// still point out of the surface. A copy as it is for an unknown frame.
vtkSmartPointer<vtkPolyData> malhaParaPaciente(const EixosPaciente& referencial, vtkPolyData* malha);

/// Where a voxel grid of the world lies in the patient: the LPS position of
/// its first voxel (its extent's start), the LPS direction of each of its
/// axes (columns) and its step along each in LPS millimetres.
struct GradePaciente {
    double origem[3] = {0, 0, 0};
    double direcao[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  ///< direcao[linha][eixo]
    double espacamento[3] = {1, 1, 1};
};
GradePaciente gradePaciente(const EixosPaciente& referencial, vtkImageData* imagem);

/// The file the case keeps the frame in: "referencialPaciente.json" of `pasta`.
QString arquivoReferencial(const QString& pasta);
/// Writes a known frame into `pasta` (through a temporary file and a
/// rename); an unknown one removes an older file, so that no case claims a
/// place it does not have. False, with the reason, when that failed.
bool gravarReferencial(const EixosPaciente& referencial, const QString& pasta, QString* erro = nullptr);
/// Reads the frame of `pasta` into `referencial`; false, nothing changed,
/// when there is none or it is damaged (logged).
bool lerReferencial(const QString& pasta, EixosPaciente& referencial);

}  // namespace ozra::volume

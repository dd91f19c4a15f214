#pragma once
// The example study's case card: the example study is a DICOM series (a
// phantom written by the set-up, no patient data), which the start pages'
// example lists do not show, since they list case folders. Its case folder
// "<series>_imagens" is made from the series once, as a save of the opened
// series makes it: "paciente.cef", the volume "Volume.dquz", the DICOM
// summary "Dicom.xml" and the start thumbnail "inicio.png".
//
// The folder is written aside ("<case folder>.parcial") and renamed when
// whole, so a case folder holding "paciente.cef" means done; a run cut
// short leaves no half case behind it. The series is read by the DICOM
// guard's child (platform/CGuardaDicom.h), never in this process.

#include <QString>

class QImage;
class vtkImageData;

/// The example series of the data folder ("exemplos/FantasmaCBCT").
QString serieExemplo();
/// Makes the case folder of the series `serie` unless it exists already
/// (true then, nothing read). False, with the reason in `erro`, when the
/// series is missing or cannot be read or the folder cannot be written;
/// nothing is left behind then.
bool prepararCasoExemplo(const QString& serie, QString* erro = nullptr);
/// The 200 x 200 start thumbnail of a volume: its middle axial, sagittal
/// and coronal slices and an axial one at a third of its height, in
/// grey from -1000 to 2000, one 100 x 100 cell each.
QImage miniaturaVolume(vtkImageData* imagem);

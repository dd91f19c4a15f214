#pragma once
// A volume image leaving the program as a derived DICOM series: one 2D
// Secondary Capture file per slice, written in the DICOM guard's child
// (platform/CGuardaDicom.h), so GDCM never runs in the program's process.
//
// Files: the prefix (normally a folder followed by "/") followed by
// "ozradx%03d.dcm", numbered by the slice's z index in the image's extent
// (ozradx000.dcm first for an extent starting at 0; four digits from 1000).
// Each file replaces an existing one only when whole; the folder named by
// the prefix is made when missing.
//
// Voxels: the image's first component, as a float and then clamped to the
// signed 16-bit range and truncated toward zero (NaN gives 0).
//
// Geometry: with the study's patient's frame (ReferencialPaciente.h) each
// file's Image Position (Patient) is the LPS place of its slice's first
// voxel, Image Orientation (Patient) the LPS directions of the image's x and
// y axes and Pixel Spacing their LPS steps, so that the series lies where
// the study lies in any DICOM-aware program (and the program reopens it in
// the same place); Instance Number runs 1 to N in file order. With
// `inverter` the files hold the rows and slices the other way round (file
// slice i is image slice n-1-i, row j image row m-1-j), every voxel still
// in its place. Without a frame: world millimetres; each file's position is
// its own slice's corner voxel, the orientation the image's direction; with
// `inverter` the image is first mirrored in y and z as ITK's flip filter
// does (about the origin: the positions are mirrored too).
//
// Elements: Modality "MR", Image Type "DERIVED\SECONDARY", Conversion Type
// "DV"; with `copiarTags`, then every element of the study's DICOM summary
// in its order, put back into DICOM form (the summary's dd/MM/yyyy dates as
// YYYYMMDD, its exposure time in seconds as milliseconds, texts in
// Windows-1252), a summary element replacing a fixed one of its tag. Never
// copied, so that the series is an object of its own with its own
// geometry: the file meta information (group 0002), the SOP class and
// instance UIDs, the series and frame-of-reference UIDs, Image Position and
// Orientation (Patient), Slice Location, Instance Number, the image pixel
// group 0028 (the writer would rescale by a copied slope), group lengths,
// and private, binary or sequence elements. A value that does not fit its
// VR is not copied either. Every element left out is named in the log. Last
// the SOP class is declared Secondary Capture Image Storage and an empty
// Laterality is added when the summary has none, so that the object's
// Type 2 attributes are all there.

#include "stores/ElementoDicom.h"

#include <QString>

struct EixosPaciente;
class vtkImageData;

/// Writes `imagem` as a derived series under `prefixo`; `resumo` is the
/// study's DICOM summary (CBuildPST::resumoDicom), copied when
/// `copiarTags` (none copied when null). False, with the writer's error in
/// `erro` (also written to the standard error stream, after "Exception
/// thrown while writing the series "), for an image without voxels or a
/// series not written whole; the files written before the error stay.
/// `referencial` (may be null) is the study's patient's frame of the
/// image's world (ozra::volume::referencialAtual).
bool salvarSerieDicomDerivada(vtkImageData* imagem, const QString& prefixo, bool copiarTags, bool inverter,
                              const ResumoDicom* resumo = nullptr, QString* erro = nullptr,
                              const EixosPaciente* referencial = nullptr);

/// The study's anonymised series: `imagem` written into `pasta` (made when
/// missing) as "Paciente QUZ 0.dcm", "Paciente QUZ 1.dcm" ... in slice
/// order, in the patient's frame of `referencial` (rows and slices in the
/// order a scanner writes them), with the DICOM summary's elements after
/// the basic de-identification profile (platform/protocolo/PerfilAnonimizacao.h):
/// removed, emptied or replaced, each UID replaced by one made from it and
/// a fresh key of this export (the Study Instance UID the same in every
/// file), Patient's Name "Paciente QUZ". False, with the reason, as
/// salvarSerieDicomDerivada.
bool salvarSerieDicomAnonima(vtkImageData* imagem, const QString& pasta, const ResumoDicom* resumo,
                             const EixosPaciente* referencial, QString* erro = nullptr);

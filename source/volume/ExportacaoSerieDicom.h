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
// signed 16-bit range and truncated toward zero (NaN gives 0). Geometry:
// world millimetres; each file's Image Position (Patient) is its own
// slice's corner voxel, Image Orientation (Patient) the image's direction,
// Pixel Spacing its y and x spacing. With `inverter` the image is first
// mirrored in y and z as ITK's flip filter does (about the origin: the
// positions are mirrored too, and slice i of the files holds slice n-1-i of
// the image).
//
// Elements: Modality "MR", Image Type "DERIVED\SECONDARY", Conversion Type
// "DV"; with `copiarTags`, then every element of the study's DICOM summary
// in its order, put back into DICOM form (the summary's dd/MM/yyyy dates as
// YYYYMMDD, its exposure time in seconds as milliseconds, texts in
// Windows-1252), a summary element replacing a fixed one of its tag. Never
// copied, so that the series is an object of its own with its own
// geometry: the file meta information (group 0002), the SOP class and
// instance UIDs, the series and frame-of-reference UIDs, Image Position and
// Orientation (Patient), Slice Location, the image pixel group 0028 (the
// writer would rescale by a copied slope), group lengths, and private,
// binary or sequence elements. A value that does not fit its VR is not
// copied either. Every element left out is named in the log. Last the SOP
// class is declared Secondary Capture Image Storage and an empty
// Laterality is added when the summary has none, so that the object's
// Type 2 attributes are all there.

#include "stores/ElementoDicom.h"

#include <QString>

class vtkImageData;

/// Writes `imagem` as a derived series under `prefixo`; `resumo` is the
/// study's DICOM summary (CBuildPST::resumoDicom), copied when
/// `copiarTags` (none copied when null). False, with the writer's error in
/// `erro` (also written to the standard error stream, after "Exception
/// thrown while writing the series "), for an image without voxels or a
/// series not written whole; the files written before the error stay.
bool salvarSerieDicomDerivada(vtkImageData* imagem, const QString& prefixo, bool copiarTags, bool inverter,
                              const ResumoDicom* resumo = nullptr, QString* erro = nullptr);

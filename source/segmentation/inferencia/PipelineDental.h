#pragma once
// The AI dental segmentation's work on the worker thread: the study's float
// copy resampled to the model's spacing, labelled by the sliding window
// (JanelaDeslizante.h), and the labels brought back to the study's grid.
//
// Images are ITK images in world millimetres; the input is on the volume's
// own grid (its dimensions, spacing and origin). Labels are class indices 0
// to numClasses - 1 (1 maxilla, 2 mandible, 3 upper teeth, 4 lower teeth,
// 5 mandibular canal for the dental model).
//
// Progress goes through the engine's callback (which only queues calls on
// the dialog): 5 "Redimensionando para 0.45mm..." (the text keeps 0.45 mm
// whatever the configured spacing), 10 "Preparando volume (Bruto)...", the
// window's steps from 20 to 85, 95 "Sincronizando com original (Resample
// 1:1)...".
//
// Cancel: the engine's flag is cleared at the start and read after each
// stage; once it is set no further stage runs (the resampling back is
// skipped, its result would be thrown away) and null comes back.
//
// Bad input: a null image, or an axis that would have no voxel, or more
// voxels than this machine holds, at the target spacing ends with
// std::runtime_error (Portuguese text, shown to the user); runtime errors of
// the model propagate with the runtime's text.

#include "segmentation/inferencia/ImagensInferencia.h"

class DentalSegmentatorEngine;

/// `imagem` resampled to the engine's isotropic target spacing s: size per
/// axis size x spacing / s truncated (a 100-voxel axis at 0.3 mm gives 66
/// at 0.45 mm; a product that is a whole number up to rounding error keeps
/// it), origin and direction kept, identity transform, trilinear
/// interpolation, 0 outside.
ImagemItkFloat::Pointer reamostrarParaAlvo(const DentalSegmentatorEngine& engine, const ImagemItkFloat* imagem);

/// `rotulos` brought to `fonte`'s grid (size, spacing, origin, direction):
/// identity transform, nearest neighbour (only class indices come out), 0
/// where a voxel maps outside the labels.
ImagemItkRotulos::Pointer reamostrarParaVolume(const ImagemItkRotulos* rotulos, const ImagemItkFloat* fonte);

/// Resampling, sliding window (raw values, no normalisation) and resampling
/// back: the label image on `entrada`'s grid, or null after a cancel.
ImagemItkRotulos::Pointer executarPipelineDental(DentalSegmentatorEngine& engine, const ImagemItkFloat* entrada);

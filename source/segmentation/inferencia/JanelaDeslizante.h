#pragma once
// The sliding window of the AI dental segmentation: every voxel of the
// resampled volume labelled with one of the dental model's classes, on the
// dental worker thread.
//
// Windows of the engine's patch overlap by half a patch along each axis; the
// last window of an axis is pulled back to end at the volume's edge, and an
// axis shorter than the patch has the one start 0 (patch positions beyond
// the volume hold -1 and are not blended). Each window's class scores are
// added into per-voxel sums with a weight that falls from 1 at the patch
// centre to 0.01 at its border; each voxel then takes the class whose
// blended score (sum / (weight sum + 1e-8)) is the highest, the lower class
// on a tie.
//
// Images are in world millimetres; voxel index x + sx (y + sy z). Patch
// position (i, j, k) is (z, y, x) inside the window.
//
// Cancel: the engine's flag is read before every window; a running patch
// finishes, and the label image built from the windows done so far comes
// back (voxels never covered are label 0). Bad input: a class count above
// 256, or sums that would overflow or exceed this machine's memory, end
// with std::runtime_error; runtime errors of the model propagate.

#include "segmentation/inferencia/AlocadorVolume.h"
#include "segmentation/inferencia/ImagensInferencia.h"

#include <vector>

class DentalSegmentatorEngine;

/// The per-voxel sums of one call: `classes` scores per voxel, voxel by
/// voxel (index voxel x classes + class), and one weight per voxel.
struct SomasJanelaDeslizante {
    using Buffer = std::vector<float, AlocadorVolume<float>>;
    int classes = 0;
    Buffer pontuacoes;
    Buffer pesos;
};

/// Window starts along an axis of `tamanho` voxels for a patch of `patch`
/// (half-patch step, at least 1; the last pulled back to the edge); none
/// for an empty axis.
std::vector<int> iniciosJanelaDeslizante(int tamanho, int patch);

/// The blend weight of patch position (i, j, k) in a d x h x w patch:
/// 1 - max(|i - d/2| / (d/2), |j - h/2| / (h/2), |k - w/2| / (w/2)) in single
/// precision, 0.01 where that is not above 0.01.
float pesoJanela(int i, int j, int k, int d, int h, int w);

/// Runs every window and blends it into the sums (z windows outermost, then
/// y, then x; each window blended, on several threads, once its run ends
/// and before the next one starts, so one model output is alive at a
/// time). Reports progress after every second z window
/// and the last one: 20 + 65 P / count percent with "Processando IA Dental
/// (P/count)...".
SomasJanelaDeslizante acumularJanelaDeslizante(DentalSegmentatorEngine& engine, const ImagemItkFloat* imagem);

/// The label image of the sums, with `imagem`'s region, spacing, origin and
/// direction.
ImagemItkRotulos::Pointer rotularJanelaDeslizante(const SomasJanelaDeslizante& somas, const ImagemItkFloat* imagem);

/// acumularJanelaDeslizante, then rotularJanelaDeslizante.
ImagemItkRotulos::Pointer inferirJanelaDeslizante(DentalSegmentatorEngine& engine, const ImagemItkFloat* imagem);

#pragma once
// The study volume turned into a binary canal image by the canal model, on
// the canal run's worker thread.
//
// The volume is resampled to 0.45 mm on every axis (the working image),
// normalised to zero mean and unit standard deviation, and the model is run
// on at most six patches of 128 x 160 x 112 (z, y, x) covering the middle of
// it: three positions across x, two across y, one slab in z. Per voxel the
// highest canal score (class 5) and the highest rival score (classes 0 to
// 4) seen in any patch are kept; a voxel is canal when the first is
// strictly greater. Voxels outside every patch are not canal.
//
// Images are in world millimetres (origin and spacing as given); voxel
// indices x + sx (y + sy z).
//
// Bad input: a volume whose working image would have no voxel, an axis
// above 2^31 - 1 voxels, or more voxels than this machine's memory holds
// ends with std::runtime_error; runtime errors of the model propagate (with
// the runtime's text). A cancel (the engine's flag, read before each patch)
// yields no image.

#include "segmentation/inferencia/ImagensInferencia.h"

#include <vector>

class CanalSegmentatorEngine;

/// The spacing of the canal's working image, millimetres.
constexpr double kEspacamentoCanal = 0.45;

/// Clears the engine's cancel flag, resamples, normalises, and runs the
/// patches: the canal image on the working image's grid (1 canal, 0 not),
/// or null when cancelled.
ImagemItkFloat::Pointer inferirCanal(CanalSegmentatorEngine& engine, const ImagemItkFloat* imagem);

/// `imagem` resampled to kEspacamentoCanal on every axis: origin and
/// direction kept, size per axis size x spacing / 0.45 rounded half up,
/// trilinear interpolation, 0 where a voxel maps outside the input (ITK's
/// rule: outside the half voxel around the first and last voxels).
ImagemItkFloat::Pointer reamostrarIsotropico(const ImagemItkFloat* imagem);

/// Normalises `imagem` in place: v becomes (v - m) x 1 / (s + 0.0000001),
/// with m the mean and s the standard deviation (divisor n - 1; 0 for a
/// single voxel) of all voxels. Gives m and s when asked.
void normalizarImagem(ImagemItkFloat* imagem, double* media = nullptr, double* desvio = nullptr);

/// The patches run on the normalised working image: the canal image on its
/// grid, or null when cancelled (before any patch or between two). Reports
/// the percent of patches done (up to 90) and "Gerando Canal" /
/// "Generating canal" through the engine's callback before each patch.
ImagemItkFloat::Pointer inferirPatchesCanal(CanalSegmentatorEngine& engine, const ImagemItkFloat* normalizado);

/// Start positions along one axis of `tamanho` voxels for a patch of
/// `patch` and a step of `passo` (at least 1): when the patch is shorter
/// than the axis, 0, passo, 2 passo, ... while below tamanho - patch, then
/// tamanho - patch itself unless it is already the last; otherwise {0}.
std::vector<int> posicoesJanela(int tamanho, int patch, int passo);

/// At most `n` of `posicoes`: all when n <= 0 or n >= their count; else the
/// positions at floor(k (count - 1) / (n - 1)), k = 0 ... n - 1, sorted and
/// without repeats (for n = 3: the first, the middle and the last); for
/// n = 1, the middle one (index count / 2, as the canal's z slab).
std::vector<int> reduzirPosicoes(const std::vector<int>& posicoes, int n);

#pragma once
// Surfaces built from the study's volume (CVolumeCTR::gerarSuperficieElemento
// and CVolumeCTR::gerarGeometriaPorRegiao): how their ';'-separated text
// reads, the region grown from a seed voxel, and the image both start from.
//
// Coordinates: voxel indices are the image's structured indices (its
// extent); the crop frame corner is in world millimetres.

#include <QString>

#include <vtkSmartPointer.h>

class vtkImageData;

/// The text of either operation, field by field. Numbers read as doubles
/// (the sixth as an integer); an empty, non-numeric or non-finite field
/// reads 0; a missing field takes the operation's default.
struct ParametrosSuperficie {
    /// The first two fields are both numbers (region growing needs them).
    bool valido = false;
    double campo1 = 0;      ///< iso: first value; region: tolerance below the seed
    double campo2 = 0;      ///< iso: second value; region: tolerance above the seed
    double reamostrar = 0;  ///< resample level (0 none)
    double suavizar = 0;    ///< smoothing value as written
    /// Standard deviation of the image smoothing: field 4 / 10 (iso) or
    /// field 4 / 50 (region); 0 none.
    double desvio = 0;
    /// Region: windowed-sinc iterations, max(1, min(40, nearest integer to
    /// field 4)); 0 when field 4 is not above 0 (no mesh smoothing).
    int iteracoes = 0;
    double anguloNormais = 0;       ///< iso: 0 when absent; region: 60 when absent
    bool preencherBuracos = false;  ///< iso only, field 6 when present
};
ParametrosSuperficie lerParametrosSuperficie(const QString& texto, bool regiao);

/// Grows the region 26-connected from `semente` (structured index, inside
/// the extent) over the voxels whose first component lies in
/// [seed value - abaixo, seed value + acima], bounds included. `mascara`
/// must have `fonte`'s dimensions and one unsigned-char component: it is
/// set to 1 inside the region and 0 elsewhere, and is the only region map
/// (besides one visited byte per voxel). A negative tolerance gives an
/// empty region. Returns the number of voxels in the region; -1 (the mask
/// untouched) when the images do not fit or the seed is outside.
long long crescerRegiao(vtkImageData* fonte, const int semente[3], double abaixo, double acima, vtkImageData* mascara);

/// The seed's structured index in `fonte` for the point p, measured from
/// `origemIndice` (the image origin, or 0 in the crop frame): per axis
/// floor((p - origemIndice) / spacing + 0.5), clamped to the extent.
void indiceSemente(vtkImageData* fonte, const double p[3], const double origemIndice[3], int indice[3]);

/// The image a surface operation starts from (CVolumeCTR::fonteSuperficie).
struct FonteSuperficie {
    /// The volume mapper's input, shallow-copied, or the cropped part of it
    /// (an image of its own); null without a volume.
    vtkSmartPointer<vtkImageData> imagem;
    /// The surface is built in the angled crop's frame: `imagem` is the
    /// oriented box with its origin moved to 0 and an identity direction
    /// (iso-surface) or as extracted (region growing), and `canto` is the
    /// box corner it was extracted at.
    bool angulado = false;
    double canto[3] = {0, 0, 0};
    double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};  ///< the crop frame axes
};

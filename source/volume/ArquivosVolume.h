#pragma once
// The program's own volume files and the one writer behind them.
//
// ".dquz": a MetaImage file (header and zlib-compressed voxels in one file).
// ".dfx":  VTK XML image data as VTK's XML image-data writer makes it.
// Both are written only through salvarVolumeArquivo: the data go to a file
// beside the target and replace it only when the new file is complete, so a
// failed save leaves the old file whole.
//
// Reading is reading outside input. The MetaImage header is checked before
// anything is allocated: the voxel count must match the bytes present (raw
// data) or be reachable from them (zlib cannot expand more than 1032 times),
// the data must be in the file itself (ElementDataFile = LOCAL; a header
// that names another file is refused), and the zlib stream must inflate to
// exactly the announced size. A failure gives false with the reason and
// leaves the output image untouched.
//
// Coordinates: the image keeps its spacing (mm) and origin (the MetaImage
// "Offset", world mm) as written.

#include <QString>

class vtkCommand;
class vtkImageData;

namespace ozra::volume {

/// The magnification factor of a compaction level: (8 - n) * 10 / 100 for n
/// 1 to 7 (1 gives 0.7, 3 gives 0.5, 7 gives 0.1); 1.0 (no resampling) for 0,
/// a negative level or a level above 8. Level 8 would give 0: see
/// nivelCompactacaoValido.
double fatorCompactacao(int nivel);
/// False only for level 8, which would resample the volume to nothing.
bool nivelCompactacaoValido(int nivel);
/// `imagem` resampled by the compaction rule into a new image (the same
/// image, with a reference added, when the level means no resampling).
/// Level 8 gives null.
vtkImageData* compactarImagem(vtkImageData* imagem, int nivel);

/// Writes `imagem` to `caminho` with the compaction level: VTK XML image data
/// when the path ends with ".dfx" or ".dfx.mha" (any case), else compressed
/// MetaImage. `progresso` (may be null) observes the XML writer. Writes in
/// place: callers that replace a file use salvarVolumeArquivo.
bool gravarVolume(const QString& caminho, vtkImageData* imagem, int nivel, QString* erro = nullptr,
                  vtkCommand* progresso = nullptr);

/// Writes through gravarVolume to the target followed by ".mha" (the form of
/// the writer is chosen by the target's ending), checks that the written
/// file is complete, then renames it over the target. On any failure the
/// partial file is removed, an older file at the target is left as it was
/// and false is returned with the reason.
bool salvarVolumeArquivo(const QString& alvo, vtkImageData* imagem, int nivel, QString* erro = nullptr,
                         vtkCommand* progresso = nullptr);

/// The MetaImage content test: the first whitespace-delimited word of the
/// file is one of the MetaImage header keys ("NDims", "ObjectType",
/// "TransformType", "ID", "ParentID", "BinaryData", "Comment",
/// "AcquisitionDate", "Modality") and the file goes on after it. The
/// extension is not looked at.
bool podeLerMetaImage(const QString& caminho);

/// Reads a single-file MetaImage into `saida` (its scalars are reused when
/// they already have the size and type of the file's voxels). `progresso`
/// (may be null) receives start, progress and end events.
bool lerMetaImage(const QString& caminho, vtkImageData* saida, QString* erro = nullptr,
                  vtkCommand* progresso = nullptr);

/// Reads VTK XML image data into `saida` after VTK's own file test and a
/// check that the extent the header announces is reachable from the bytes
/// present.
bool lerImagemXml(const QString& caminho, vtkImageData* saida, QString* erro = nullptr,
                  vtkCommand* progresso = nullptr);

}  // namespace ozra::volume

#pragma once
// The study's geometry leaving the program as mesh files: a scene
// element's mesh placed as in the scene (optionally turned half round about
// the world axes or moved onto an articulator), the bone surface of an
// image, and poly data with a copy turned upside down.
//
// Coordinates: the files are for other programs, so they hold the
// patient's DICOM frame (LPS millimetres) whenever the study knows it
// (ReferencialPaciente.h); without it, world millimetres of the scene. The
// export transform T works in the world: the element's placement (its
// actor's matrix; the study volume's matrix for an element that wraps a
// volume), then 180 degrees about the world X, Y and/or Z axis through
// (0, 0, 0), then, with an articulator, the move by the slice positions and
// the offsets of "Articulador.txt"; the mesh then goes into the patient's
// frame (its triangles turned round when the frame mirrors). A volume
// element's resampled image stays in the world: the derived series places
// it.
//
// Files: paths are UTF-8. Every file goes through a temporary file and a
// rename (the platform's safe save): a failed write leaves the old file
// whole and gives false with the reason in `erro`; nothing reports success
// for a file that was not written. The writer follows the extension,
// ignoring case: ".stl" (binary, so the read-back keeps the float
// precision), ".obj", ".ply" (binary), ".vtp"; another extension writes
// nothing and gives false.

#include <QString>

struct CAtor;
struct EixosPaciente;
class CVolumeCTR;
class vtkImageData;
class vtkPolyData;

namespace exportacaoMalha {

struct Opcoes {
    /// "stl", "obj", "ply", "vtp" (any case); empty or "Manter" keeps the
    /// element's own extension.
    QString formato;
    bool girarX = false, girarY = false, girarZ = false;
    /// 0 none, 1 and 2 the two articulator models ("_bioart", "_type_a").
    int articulador = 0;
    /// Names the file "_posicionado" when no articulator is given.
    bool posicionado = false;
};

/// The file an element whose base is `base` exports to: the base up to the
/// last "." of its file name followed by "_bioart", "_type_a" or
/// "_posicionado" (only when one of them applies; otherwise the whole base,
/// its extension included), then "_girado" and "X", "Y", "Z" for each turn,
/// then the extension: "." and the format in lower case, or the base's own
/// (from that "." on; a base without "." is its own extension). So a plain
/// export of model.stl as "stl" is model.stl.stl.
QString nomeArquivo(const QString& base, const Opcoes& opcoes);

/// The base of an element's file name: its name (imported meshes carry
/// their path), inside `pastaCaso` when the name is not absolute; for a
/// special geometry (kind 17) with a name, `pastaCaso` + "/cranio.stl".
/// Empty when the element has no name, or a relative one and there is no
/// case folder.
QString baseElemento(const CAtor& elemento, const QString& pastaCaso);

/// The three offsets of the articulator file `arquivo` ("%lf %lf %lf" at
/// its start; missing numbers, or a missing file, count as 0).
void lerArticulador(const QString& arquivo, double offsets[3]);

/// Writes `malha` to `caminho` with the writer of its extension.
bool gravarMalha(const QString& caminho, vtkPolyData* malha, QString* erro = nullptr);

/// Writes `dados` (world millimetres) to `caminho` and a copy turned 180
/// degrees about the world X axis to `caminho` less its last four
/// characters followed by "-Girado.stl", both in the patient's frame of
/// `referencial` (null or unknown: the world as it is).
bool gravarStlComGirado(const QString& caminho, vtkPolyData* dados, QString* erro = nullptr,
                        const EixosPaciente* referencial = nullptr);

/// The bone surface of `imagem` at `iso` (marching cubes with normals,
/// the largest connected region) written to `caminho` by its extension:
/// ".ply", ".obj" or ".vtp" only (".stl" and any other write nothing and
/// give false), in the patient's frame of `referencial` (null or unknown:
/// the image's world). False for an image without voxels or without a
/// surface.
bool gerarSuperficieArquivo(vtkImageData* imagem, const QString& caminho, float iso, QString* erro = nullptr,
                            const EixosPaciente* referencial = nullptr);

}  // namespace exportacaoMalha

/// Exports the scene element `elemento` of `estudo` under `opcoes`. A mesh
/// element is written under nomeArquivo(baseElemento(...)) (its path in
/// `arquivo` when given); after an OBJ the picture beside the element
/// (its name with ".obj" made ".png") is copied beside the file when no
/// such picture is there yet. An element that wraps a volume is resampled
/// through T instead (linear, background -1500, the output grown to hold
/// the whole source) into `saida`, from the source `fonte` (0 the current
/// image, 1 the study volume's mapper input, 2 the second volume's),
/// cropped by the oblique crop when the crop is on; no file is written.
/// False with the reason in `erro` when nothing was written.
bool exportarMalha(CVolumeCTR& estudo, CAtor* elemento, const exportacaoMalha::Opcoes& opcoes, vtkImageData* saida,
                   int fonte, QString* arquivo = nullptr, QString* erro = nullptr);

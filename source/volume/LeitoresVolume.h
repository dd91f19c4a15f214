#pragma once
// Readers of foreign volume files: the Morita "JmVolume" container
// (".vol"), the fixed-size Morita raw export (".raw") and NRRD (".nrrd").
//
// Each reads into an image given by the caller and returns false with the
// reason when the file is refused; nothing is allocated before the header
// has been checked against the bytes present, so a lying or cut file gives
// an error, never a huge allocation or a read past the end.
//
// Output images are signed 16-bit for the Morita forms, of the file's type
// for NRRD; spacing in mm, origin as the readers' pipelines leave it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class QIODevice;
class vtkAlgorithmOutput;
class vtkAlgorithm;
class vtkCommand;
class vtkImageData;

namespace ozra::volume {

/// The values a JmVolume header gives the reader.
struct CabecalhoJmVolume {
    bool littleEndian = true;
    long long d1 = 0, d2 = 0, d3 = 0;           ///< axis sizes in file order (d3 varies fastest... see lerVolMorita)
    double gradeX = 0, gradeY = 0, gradeZ = 0;  ///< voxel size in mm
    long long inicioDados = 0;                  ///< file offset of the voxels
    double inclinacao = 1;                      ///< output = inclinacao * stored + intercepto
    double intercepto = 0;
    bool hounsfield = false;  ///< the HU conversion was applied
    double anguloGraus = 0;   ///< rotation about the vertical axis, -180..180
};

/// One length-prefixed block: a 32-bit length in the byte order of the flag,
/// then that many bytes; the length must be above 0, at most `maximo` and
/// within the bytes left in the device.
bool lerBlocoJmVolume(QIODevice& dispositivo, bool littleEndian, QByteArray& saida, qint64 maximo);
/// Parses the whole header in the byte order of the flag (see the format
/// rules in LeitoresVolume.cpp); false when any rule is broken.
bool lerCabecalhoJmVolume(QIODevice& dispositivo, bool littleEndian, CabecalhoJmVolume& cabecalho);
/// The reorientation of a JmVolume's values: axes permuted (x, y, z from
/// input y, z, x), turned by -angle about z when the angle is not 0, then
/// flipped along y and z. Returns the last stage (owned by the caller, one
/// reference); `erros` (may be null) observes every stage.
vtkAlgorithm* montarVolumeJm(vtkAlgorithmOutput* origem, const CabecalhoJmVolume& cabecalho, vtkCommand* erros);

/// Reads a JmVolume: the header must parse in exactly one byte order.
bool lerVolMorita(const QString& caminho, vtkImageData* saida, QString* erro = nullptr,
                  vtkCommand* progresso = nullptr);

/// The fixed raw export: a 1870-byte header and 504 x 501 x 500 signed
/// 16-bit little-endian voxels of 0.08 mm, turned by -90 degrees about y. A
/// file of any other size is refused.
bool lerRawMorita(const QString& caminho, vtkImageData* saida, QString* erro = nullptr,
                  vtkCommand* progresso = nullptr);
constexpr long long kCabecalhoRawMorita = 1870;
constexpr int kDimRawMorita[3] = {504, 501, 500};

/// The text header of an NRRD file (up to the blank line), or empty when the
/// file does not begin like one.
QByteArray cabecalhoNrrd(const QString& caminho);
/// What the checks of an NRRD header found.
struct CabecalhoNrrd {
    QByteArray cabeca;                     ///< the header text, up to the blank line
    QHash<QByteArray, QByteArray> campos;  ///< field name (lower case) -> value
    QList<QByteArray> tamanhos;            ///< the three sizes
    int bytes = 0;                         ///< bytes per voxel
    int tipoVtk = -1;                      ///< VTK scalar type
    long long voxels = 0;
};
/// The checks `lerNrrd` makes before it reads a voxel; false with `erro`
/// when the header is refused.
bool verificarNrrd(const QString& caminho, CabecalhoNrrd& cabecalho, QString* erro = nullptr);
/// Reads an NRRD file after checking its header (VTK's NRRD reader trusts
/// the header and is not used): a
/// three-dimensional "raw" encoded volume with its data in the file itself,
/// exactly as many bytes as the sizes announce.
bool lerNrrd(const QString& caminho, vtkImageData* saida, QString* erro = nullptr, vtkCommand* progresso = nullptr);

}  // namespace ozra::volume

/// Writes each text entry of the metadata of the image file `caminho` to
/// the standard output ("key: value" lines) and gives 0; on an error,
/// "Erro ao ler o arquivo: " and the error go to the standard error output
/// and the result is 1. ITK reads only a header that `lerNrrd`'s checks
/// have passed: any other file is refused before it.
int imprimirMetadadosImagem(const QString& caminho);

#pragma once
// Small DICOM files written by the tests with GDCM (explicit VR little
// endian, a Part 10 file with its meta information).
//
// tomografia() gives a CT slice with the elements a scanner writes (dates,
// patient, scanner, geometry, exposure); campo() changes or adds elements
// before gravar().

#include <QByteArray>
#include <QString>

#include <map>
#include <utility>

namespace ozra::teste {

class FabricaDicom {
public:
    /// One CT slice of `serie` (Series Instance UID), instance `instancia`,
    /// with 16-bit pixels of `lado` x `lado`.
    static FabricaDicom tomografia(const QByteArray& serie, int instancia, int lado = 8);

    /// Sets element (grupo, elemento) with the value representation `vr`
    /// ("DA", "LO", "UI" ...) and the value bytes as given (padded to even
    /// length with a space, or a NUL for UI).
    FabricaDicom& campo(quint16 grupo, quint16 elemento, const char* vr, const QByteArray& valor);
    /// Drops an element.
    FabricaDicom& sem(quint16 grupo, quint16 elemento);

    /// Writes the file; false on failure.
    bool gravar(const QString& caminho) const;

private:
    struct Campo {
        QByteArray vr;
        QByteArray valor;
    };
    std::map<std::pair<quint16, quint16>, Campo> m_campos;
};

/// Pixel data of a `lado` x `lado` slice at `z` whose every voxel differs
/// from its neighbours, so an order, a flip or a shift shows: 16-bit little
/// endian (signed values, some negative) or, with `bits` 8, one byte each.
QByteArray voxelsTeste(int lado, int z, int bits = 16);

/// Runs a tool (gdcmconv, dcmcjpeg ...) and waits for it; true when it ended
/// with code 0.
bool executarFerramenta(const QString& programa, const QStringList& argumentos);

/// Writes `n` bytes of `origem` to `destino`: a file cut short.
bool gravarTruncado(const QString& origem, const QString& destino, qint64 n);

/// The DICOM guard's child program in the build tree.
QString caminhoSondaDicom();

/// The shared folder of files that crash GDCM (testdata/gdcm-crashers beside
/// the source tree); empty when it is not there.
QString pastaArquivosNocivos();

}  // namespace ozra::teste

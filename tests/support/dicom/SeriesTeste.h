#pragma once
// DICOM series written by the tests: a plain series of FabricaDicom slices
// with options, the same series rewritten by a tool into another transfer
// syntax, and the table of series cases that every DICOM reader of the
// program must open (the guard's readers, the study's open modes).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace ozra::teste {

struct OpcoesSerie {
    QByteArray serie = "1.2.826.0.1.3680043.2.1125.9";
    int fatias = 6;
    int lado = 16;
    int bits = 16;
    bool semSinal = false;
    bool rescala = false;
    bool embaralhar = false;
    QString prefixo = QStringLiteral("img");
    QString sufixo = QStringLiteral(".dcm");
    QByteArray dataSerie = "20190316";
};

/// Writes a series into `pasta`; the files in the order they were named;
/// empty when a file could not be written.
QStringList gravarSerie(const QString& pasta, const OpcoesSerie& o);

/// Two series of one study in one folder: 4 slices "img..." and 5 slices
/// "outra..." of a later series date; false when a file was not written.
bool gravarDuasSeries(const QString& pasta);

/// Rewrites every file with a tool (`{in}` and `{out}` in the arguments).
bool transcodificar(const QStringList& arquivos, const QString& programa, const QStringList& modelo);

/// The transfer syntax a file was written with (GDCM's reader); empty when
/// it cannot be read.
std::string sintaxe(const QString& arquivo);

/// A plain series rewritten by a tool into transfer syntax `ts`; empty when
/// the tool failed or wrote another syntax.
QStringList serieTranscodificada(const QString& pasta, const char* programa, const QStringList& modelo, const char* ts);

struct CasoSerie {
    const char* nome;
    /// Writes the case's files into the folder; returns the good image files.
    std::function<QStringList(const QString&)> gravar;
    /// VTK's reader reads only uncompressed little-endian files: Sim, it
    /// must read the series; Igual, whether it reads it or not must be the
    /// same through the guard as here; Nao, not tried.
    enum { Nao, Sim, Igual } vtk;
    /// The transfer syntax is one of those that the fast mode cannot read
    /// and the open classifies "invalido;".
    bool comprimidaInvalida = false;
};

/// Little and big endian, the JPEG lossless and JPEG 2000 syntaxes, RLE,
/// shuffled file order, rescale, unsigned and 8-bit voxels, files without
/// extension beside a DICOMDIR, and the GDCM crashers among good files.
const std::vector<CasoSerie>& casosSerie();

/// One of the crashers makes GDCM spin until the time limit: a shorter one
/// keeps the tests quick (the files here take milliseconds).
constexpr int kLimiteTempoTesteMs = 2500;

}  // namespace ozra::teste

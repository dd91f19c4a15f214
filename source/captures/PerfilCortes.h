#pragma once
// A profile of the cut-series window's Automatic settings: a file of the
// data folder, "<name>.prf", that is the record itself, 136 bytes,
// little-endian, no header:
//
//   0  int32  amount above (cuts on the negative side)       default 0
//   4  int32  amount below (cuts on the positive side)       default 7
//   8  double spacing, millimetres                           default 1.0
//   16 int32  view index (0 coronal, 1 sagittal, 2 axial)    default 2
//   20 int32  width, millimetres                             default 50
//   24 int32  height, millimetres                            default 50
//   28 int32  file prefix index (0 "axiA" ... 4 "axiE")      default 0
//   32 uint8  generate the panoramic picture (0 or 1)        default 0
//   33 103 reserved bytes: written as zeros, ignored on reading
//
// Reading takes at most 136 bytes: a file that cannot be opened leaves the
// record as it was, and a short file changes only the bytes it holds.
// Writing goes through a temporary file and a rename.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct PerfilCortes {
    static constexpr int kTamanho = 136;

    std::int32_t acima = 0;
    std::int32_t abaixo = 7;
    double espaco = 1.0;
    std::int32_t lado = 2;
    std::int32_t largura = 50;
    std::int32_t altura = 50;
    std::int32_t prefixo = 0;
    std::uint8_t gerarPan = 0;

    /// The 136-byte file image.
    QByteArray paraBytes() const;
    /// Takes the fields from the first `dados.size()` bytes (at most 136)
    /// laid over the current record's image.
    void deBytes(const QByteArray& dados);

    /// Reads the file into the record; false when it could not be opened.
    bool carregar(const QString& caminho);
    /// Writes the record; false, with the reason in `erro`, when nothing
    /// was written.
    bool salvar(const QString& caminho, QString* erro = nullptr) const;
};

/// The profile file of the typed name `nome` in the data folder
/// ("<nome>.prf", an existing one found whatever its case); empty when
/// `nome` cannot be one safe file name.
QString arquivoPerfilCortes(const QString& nome);

#pragma once
// The derived-series writer of the child program ozra_dicom_sonda: a volume
// of int16 voxels, handed over in shared memory, written as one 2D DICOM
// file per slice by ITK's series writer with GDCM's image I/O.
//
// The files are one series (its UID and a frame of reference made here) of
// the study the elements name, or of a new one; each file is an instance of
// its own. Every file carries the elements the parent asked for (each checked here
// against the value representation GDCM's dictionary gives its tag; one that
// does not fit, a sequence, a binary value or a tag outside the dictionary
// is left out and named in the result) and the geometry of its own slice:
// Image Position (Patient) from the volume's index-to-world map, Image
// Orientation (Patient) from its direction and Pixel Spacing. GDCM leaves
// those out of a Secondary Capture image on its own, so they are written as
// elements.
//
// Files are written under temporary names beside their targets and renamed
// into place one by one as each is whole: a failed write leaves a file of an
// earlier series whole, and the files already written stay.
//
// The voxels are mapped a share of slices at a time (64 MiB at most): the
// volume does not count whole against this process's address-space limit.
//
// Plain C++ interfaces: the child does not load Qt.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ozra::sonda {

struct ElementoSerie {
    std::uint16_t grupo = 0;
    std::uint16_t elemento = 0;
    /// The value as GDCM's string conversion reads it (multiple values
    /// joined by "\").
    std::string valor;
};

struct PedidoSerie {
    /// Width, height, slices; the first index of each axis (a slice's file
    /// is numbered by its z index).
    std::array<std::uint32_t, 3> dimensoes{};
    std::array<std::int32_t, 3> inicio{};
    std::array<double, 3> espacamento{1, 1, 1};
    std::array<double, 3> origem{};
    /// Rows of the direction matrix.
    std::array<double, 9> direcao{1, 0, 0, 0, 1, 0, 0, 0, 1};
    /// One target and one temporary name per slice, in z order.
    std::vector<std::string> arquivos;
    std::vector<std::string> temporarios;
    /// Written into every file in this order; a later element of a tag
    /// replaces an earlier one.
    std::vector<ElementoSerie> elementos;
};

struct RecusaSerie {
    std::uint16_t grupo = 0;
    std::uint16_t elemento = 0;
    std::string motivo;
};

struct ResultadoSerie {
    bool ok = false;
    std::string motivo;
    /// Files put in place (the first ones, in z order).
    std::uint32_t escritos = 0;
    std::vector<RecusaSerie> recusados;
};

/// Why `valor` cannot be written as a value of the VR named `vr` (two
/// letters, as PS3.5 names them): a character or a length that the VR does
/// not allow, or a number, date, time or UID that is not one; empty when it
/// can. An empty value fits every VR but those of binary data (OB, OW,
/// UN, SQ, AT ...), which take no text.
std::string motivoValorRecusado(const std::string& vr, const std::string& valor);

/// Writes the series of `pedido` from the shared memory `fd` of `tamanho`
/// bytes (the voxels after kCabecalhoMemoria). Never throws.
void gravarSerieDerivada(const PedidoSerie& pedido, int fd, std::uint64_t tamanho, ResultadoSerie& resultado);

}  // namespace ozra::sonda

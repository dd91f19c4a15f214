#pragma once
// The whole-volume readers of the child program ozra_dicom_sonda.
//
// A read has two steps, so that several children can share one series:
// planejarVolume runs the named reader's own information step on the whole
// file list (its order of the files, its geometry, its scalar type), and
// lerParteVolume reads the pixels of one file with the same reader into
// its place in the shared memory. A series read whole by the reader and one
// read file by file this way give the same voxels: the readers read each
// file on its own and place them in that order.
//
// Plain C++ interfaces: the child does not load Qt.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ozra::sonda {

struct FatiaPlano {
    /// Index into the planned file list.
    std::uint32_t indice = 0;
    /// First slice of the volume that the file fills, and how many.
    std::uint32_t primeira = 0;
    std::uint32_t quantas = 1;
};

struct PlanoVolume {
    bool ok = false;
    std::string motivo;
    int tipoEscalar = 0;  // VTK's scalar type id
    int componentes = 1;
    std::array<std::uint32_t, 3> dimensoes{};
    std::array<double, 3> espacamento{1, 1, 1};
    std::array<double, 3> origem{};
    std::array<double, 9> direcao{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::string paciente;
    std::string estudo;
    std::string serieLida;
    std::vector<std::string> series;
    /// For each of `series` (ITK's readers), the list indices of its files
    /// in the reader's order; empty for the other readers.
    std::vector<std::vector<std::uint32_t>> arquivosSeries;
    /// The files in the reader's order.
    std::vector<FatiaPlano> fatias;
};

struct ParteVolume {
    int tipoEscalar = 0;
    int componentes = 1;
    /// What this one file must give: width, height, slices.
    std::array<std::uint32_t, 3> dimensoes{};
    /// Where its voxels go in the shared memory.
    std::uint64_t deslocamento = 0;
};

/// Once at start: the libraries' own threads off (the parent runs several
/// children instead).
void prepararLeitoresVolume();

/// Runs `leitor`'s information step over `arquivos`; `serie` picks one of
/// the series the reader finds (empty: its first).
void planejarVolume(int leitor, const std::string& serie, const std::vector<std::string>& arquivos, PlanoVolume& p);

/// Reads the voxels of `arquivo` with `leitor` into the shared memory `fd`
/// (of `tamanho` bytes) at the part's offset; false with the reason when the
/// reader refuses the file or it does not give the planned part.
bool lerParteVolume(int leitor, const std::string& arquivo, const ParteVolume& parte, int fd, std::uint64_t tamanho,
                    std::string& motivo);

/// Rewrites `origem` uncompressed into `destino`: little endian, explicit VR
/// when the source's syntax is explicit, implicit otherwise; without the
/// source's application entity titles (0002,0100) and (0002,0102); an empty
/// gantry tilt (0018,1120) becomes 0.
bool converterSemCompressao(const std::string& origem, const std::string& destino, std::string& motivo);

/// Copies the DICOM file `origem` to `destino` by the basic
/// de-identification profile (platform/protocolo/PerfilAnonimizacao.h), at every
/// level of the data set: the patient's name becomes `nome`, private
/// attributes go, each UID becomes one made from it and `chave` (the file
/// meta information's instance UID follows the SOP Instance UID). Every
/// other element, the voxels included, is copied as read. False, with the
/// reason, when the file cannot be read or written.
bool anonimizarArquivo(const std::string& origem, const std::string& destino, const std::string& nome,
                       const std::string& chave, std::string& motivo);

}  // namespace ozra::sonda

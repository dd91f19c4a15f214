#pragma once
// The segmentation model package: where it is looked for, how each run
// unpacks it into a cache folder of its own, and how the model file is
// picked out of it.
//
// Sources, in this order; the first present is used:
//   1. a resource embedded in the program file: this platform's program
//      file carries none, so this source is never present;
//   2. the Qt resource ":/ai/models/segmentation_models.pkg", when valid
//      and not empty;
//   3. "f6a91c4d0b7e43aab3c55f7d2e8a1904.dat" in the data folder;
//   4. "segmentation_models.zip" in the executable's folder.
// The package is copied into a new cache folder under the user's private
// "ozraCache" temporary folder (made exclusively, mode 0700, named
// "<process id>_<milliseconds since the epoch>") as
// "segmentation_models.pkg" and unpacked there in the process
// (platform/DescompactacaoPacote.h: a tar, plain, gzip or xz, or a zip; a
// member that could reach outside the folder, a link, a device, or a member
// or whole above the limits below refuses the package).
//
// Every failure is the one error of lancarModeloIndisponivel, with the
// reason in the program log; the cache folder is removed before it is
// thrown, so a failed run leaves nothing behind. Paths are UTF-8.
//
// Called on the UI thread at the start of a canal run; the unpack blocks it.

#include <QtGlobal>

#include <string>
#include <vector>

/// The model kinds of the package: the canal generation asks for kind 2.
constexpr int kModeloCanalMandibular = 2;

/// The limits a model package is unpacked under: one member, and the whole.
constexpr qint64 kLimiteMembroPacoteModelos = qint64(4) << 30;
constexpr qint64 kLimiteTotalPacoteModelos = qint64(8) << 30;

/// Unpacks the package into a new cache folder and returns that folder
/// (UTF-8); the caller wraps it in a PastaCacheModelos at once. Throws the
/// unavailable-model error on every failure.
std::string extrairPacoteModelos();

/// The candidate file names of a kind, in order (empty for a kind without
/// any): kind 2 gives "mandibular_canal_3d_fullres.onnx", then
/// "dental_segmentator_inference.onnx".
std::vector<std::string> nomesModeloPorTipo(int tipo);

/// The first file below `pasta` (subfolders included, in the directory
/// walk's order) whose name equals a candidate of `tipo` ignoring case;
/// empty when none does. The walk's order decides when several match.
std::string localizarArquivoModelo(const std::string& pasta, int tipo);

/// localizarArquivoModelo, or the unavailable-model error when it finds
/// nothing.
std::string caminhoModelo(const std::string& pasta, int tipo);

/// Throws std::runtime_error with "Modelo de segmentacao indisponivel." /
/// "Segmentation model is unavailable." in the user's language.
[[noreturn]] void lancarModeloIndisponivel();

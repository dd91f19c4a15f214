#pragma once
// The inference engine of one AI dental segmentation run: an ONNX Runtime
// session of the dental model, its patch size, target spacing and class
// count (from the model's configuration file), the progress callback and
// the cancel flag. Made shared by the run (the UI thread and the worker both
// hold it) and freed with the run; patches run on the worker
// (inferirJanelaDeslizante).
//
// The model takes the raw resampled patch {1, 1, D, H, W} (depth z, height
// y, width x) as "input" and returns `numClasses` class blocks as "output".
//
// GPU: the session first tries the CUDA execution provider for device 0.
// This platform's runtime is the CPU build, so that branch reports that no
// GPU is present, the program log says so ("ONNX Runtime: Falha ao ativar
// CUDA (Fallback para CPU): " and the reason), and the session runs on four
// CPU threads. Any other runtime error raises std::runtime_error.

#include "segmentation/inferencia/CSessaoOnnx.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class DentalSegmentatorEngine {
public:
    /// Sets "CUDA_VISIBLE_DEVICES" to "0" and "ORT_CUDA_PROVIDER_ENABLE" to
    /// "1" for the process (only when they hold another value: setenv races
    /// getenv on other threads), reads `caminhoConfiguracao`
    /// (lerConfiguracaoJson) and opens the session on `caminhoModelo`
    /// (UTF-8 paths).
    DentalSegmentatorEngine(const std::string& caminhoModelo, const std::string& caminhoConfiguracao);
    ~DentalSegmentatorEngine();
    DentalSegmentatorEngine(const DentalSegmentatorEngine&) = delete;
    DentalSegmentatorEngine& operator=(const DentalSegmentatorEngine&) = delete;

    /// Runs one patch of patchD x patchH x patchW floats (the caller's,
    /// wrapped without a copy); the output must hold numClasses blocks.
    SaidaPatch executarPatch(float* patch) const;

    /// "CUDA" or "CPU": where the session runs.
    const std::string& provedor() const { return m_provedor; }

    /// Patch depth (z), height (y) and width (x), in voxels; 1 to 512 each.
    int patchD = 128;
    int patchH = 160;
    int patchW = 112;
    /// Isotropic spacing the volume is resampled to, millimetres.
    double espacamentoAlvo = 0.45;
    /// Class blocks of the model's output, 1 to 256 (a label is one byte).
    int numClasses = 6;
    std::function<void(int, std::string)> callbackProgresso;
    std::atomic<bool> cancelar{false};

private:
    std::unique_ptr<CSessaoOnnx> m_sessao;
    std::string m_provedor = "CPU";
};

/// Reads the model's configuration file (a text search of the keys
/// "num_classes", "patch_size" and "spacing_target", not a JSON parser; only
/// the first occurrence of each key and only the first 1 MB of the file are
/// read) into the engine. A file that cannot be opened, a missing key or an
/// unreadable value leaves the field as it is. Then the floors: a class
/// count outside 1 to 256 becomes 6; a patch axis outside 1 to 512 resets
/// the three to 128, 160, 112; a spacing that is not a finite number above 0
/// becomes 0.45.
void lerConfiguracaoJson(DentalSegmentatorEngine& engine, const std::string& caminho);

/// The dental model's fixed files: "dental_segmentator_inference.onnx" and
/// its ".json" in the base folder's "3d/onnx/" (the old layout's
/// "C:/quz/3d/onnx/"), whatever data folder the settings name. No model
/// ships with the program.
QString pastaModeloDental();
QString caminhoModeloDental();
QString caminhoConfiguracaoDental();

#pragma once
// The inference engine of one automatic mandibular-canal run: an ONNX
// Runtime session of the canal model (four CPU threads, highest graph
// optimisation), its fixed patch size, the progress callback and the cancel
// flag. Built on the UI thread at the start of a run and destroyed at its
// end; patches run on the run's worker thread (inferirPatchesCanal).
//
// The model takes the normalised patch {1, 1, 128, 160, 112} (depth z,
// height y, width x) as "input" and returns at least six class blocks as
// "output"; class 5 is the canal. A model that does not open, has another
// input, or returns fewer blocks raises std::runtime_error with the
// runtime's (or the check's) text.

#include "segmentation/inferencia/CSessaoOnnx.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class CanalSegmentatorEngine {
public:
    /// The class blocks every canal patch's output must hold.
    static constexpr int kClassesCanal = 6;

    /// Opens the session on `caminhoModelo` (UTF-8); throws on any runtime
    /// error.
    explicit CanalSegmentatorEngine(const std::string& caminhoModelo);
    /// Clears the progress callback, then releases the memory description,
    /// the session and the environment.
    ~CanalSegmentatorEngine();
    CanalSegmentatorEngine(const CanalSegmentatorEngine&) = delete;
    CanalSegmentatorEngine& operator=(const CanalSegmentatorEngine&) = delete;

    /// Runs one patch of patchD x patchH x patchW floats (the caller's,
    /// wrapped without a copy); worker thread.
    SaidaPatch executarPatch(float* patch) const;

    /// Patch depth (z), height (y) and width (x), in voxels.
    const int patchD = 128;
    const int patchH = 160;
    const int patchW = 112;
    /// Called by the worker with a percent and a UTF-8 text; empty unless
    /// the caller sets one (it forwards to encaminharProgresso).
    std::function<void(int, std::string)> callbackProgresso;
    /// Set by the UI thread to stop the run between patches.
    std::atomic<bool> cancelar{false};

private:
    std::unique_ptr<CSessaoOnnx> m_sessao;
};

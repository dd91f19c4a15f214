#pragma once
// One ONNX Runtime session of a segmentation model, through the runtime's C
// interface (API table 17): the environment, the session and the CPU memory
// description the patch tensors are wrapped with. Both segmentation engines
// hold one.
//
// The model's interface is checked when the session opens: exactly one
// input, named "input", a float tensor of rank 5 ({1, 1, D, H, W}). A model
// that differs is refused with a std::runtime_error naming what it has. The
// output "output" is checked at each run: float, with at least the class
// blocks the caller reads (a model with fewer would have its caller read
// past the tensor).
//
// Every runtime error (environment, memory description, options, session,
// tensor, run, output access) is raised as std::runtime_error with the
// runtime's own message.
//
// Threads: built and destroyed on one thread (the UI thread); executar may
// run on another (the feature's worker), one patch at a time.

#include "segmentation/inferencia/SaidaPatch.h"

#include <functional>
#include <string>

struct OrtEnv;
struct OrtSession;
struct OrtMemoryInfo;
struct OrtSessionOptions;

class CSessaoOnnx {
public:
    /// Creates the environment (logging severity "warning", log identifier
    /// `identificador`) and the CPU memory description (arena allocator,
    /// default memory type).
    explicit CSessaoOnnx(const char* identificador);
    /// Releases the memory description, the session and the environment,
    /// in this order.
    ~CSessaoOnnx();
    CSessaoOnnx(const CSessaoOnnx&) = delete;
    CSessaoOnnx& operator=(const CSessaoOnnx&) = delete;

    /// Creates session options, lets `configurar` set them (threads,
    /// providers), sets the graph optimisation to its highest level and the
    /// intra-operation threads to sleep rather than spin while they wait,
    /// opens the session from `caminhoModelo` (UTF-8) and checks its input.
    void abrir(const std::string& caminhoModelo, const std::function<void(OrtSessionOptions*)>& configurar);

    /// Runs one patch: `patch` (D x H x W floats, owned by the caller) is
    /// wrapped without a copy as the input tensor {1, 1, d, h, w}; the
    /// session runs with default run options. Throws when the output holds
    /// fewer than `classes` blocks of d x h x w floats.
    SaidaPatch executar(float* patch, int d, int h, int w, int classes) const;

private:
    OrtEnv* m_ambiente = nullptr;
    OrtSession* m_sessao = nullptr;
    OrtMemoryInfo* m_memoria = nullptr;
};

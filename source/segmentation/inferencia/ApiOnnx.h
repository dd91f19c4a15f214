#pragma once
// The ONNX Runtime C interface as the segmentation code uses it: API table
// 17, and runtime errors turned into exceptions. For the code of this
// library only (the engines' headers do not expose the runtime's header).

#include <onnxruntime_c_api.h>

/// The runtime's API table 17; throws std::runtime_error when the runtime
/// loaded does not offer it.
const OrtApi& apiOnnx();

/// Throws std::runtime_error with the runtime's message when `status` is an
/// error (the status is released first); nothing for a null status.
void verificarOnnx(OrtStatus* status);

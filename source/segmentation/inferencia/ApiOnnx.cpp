/*
 * Fetches the runtime's function table once, on first use, and turns its status objects into
 * exceptions, so that callers can chain runtime calls without testing each result.
 */
#include "segmentation/inferencia/ApiOnnx.h"

#include <stdexcept>
#include <string>

const OrtApi& apiOnnx() {
    static const OrtApi* api = OrtGetApiBase()->GetApi(17);
    if (!api)
        throw std::runtime_error(std::string("ONNX Runtime ") + OrtGetApiBase()->GetVersionString() +
                                 " does not offer API version 17");
    return *api;
}

void verificarOnnx(OrtStatus* status) {
    if (!status) return;
    const OrtApi& api = apiOnnx();
    // Copied, because the message belongs to the status released next.
    std::string texto = api.GetErrorMessage(status);
    api.ReleaseStatus(status);
    if (texto.empty()) texto = "ONNX Runtime error";
    throw std::runtime_error(texto);
}

/*
 * Owns the two ONNX Runtime values behind one patch result and releases them through the API
 * table. Ownership passes on by move only, and the source is emptied so that each value is
 * released once. The output pointer is borrowed, valid only while the object holding the values
 * lives.
 */
#include "segmentation/inferencia/SaidaPatch.h"

#include "segmentation/inferencia/ApiOnnx.h"

SaidaPatch::SaidaPatch(OrtValue* entrada, OrtValue* saida, const float* dados, size_t tamanhoBloco, int classes)
    : m_entrada(entrada), m_saida(saida), m_dados(dados), m_tamanhoBloco(tamanhoBloco), m_classes(classes) {}

SaidaPatch::SaidaPatch(SaidaPatch&& outra) noexcept
    : m_entrada(outra.m_entrada),
      m_saida(outra.m_saida),
      m_dados(outra.m_dados),
      m_tamanhoBloco(outra.m_tamanhoBloco),
      m_classes(outra.m_classes) {
    outra.m_entrada = nullptr;
    outra.m_saida = nullptr;
    // The block size and class count stay behind, so classe() must not be called on the moved-from
    // object.
    outra.m_dados = nullptr;
}

SaidaPatch::~SaidaPatch() {
    // A value exists only when the table was had: no exception here.
    if (!m_saida && !m_entrada) return;
    const OrtApi& api = apiOnnx();
    if (m_saida) api.ReleaseValue(m_saida);
    if (m_entrada) api.ReleaseValue(m_entrada);
}

const float* SaidaPatch::dadosEntrada() const {
    void* dados = nullptr;
    if (!m_entrada) return nullptr;
    OrtStatus* st = apiOnnx().GetTensorMutableData(m_entrada, &dados);
    // A non-null status means failure and belongs to the caller: it is released here and the error
    // becomes a null pointer.
    if (st) {
        apiOnnx().ReleaseStatus(st);
        return nullptr;
    }
    return static_cast<const float*>(dados);
}

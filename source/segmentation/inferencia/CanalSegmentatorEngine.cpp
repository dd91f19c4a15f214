/*
 * Ties the canal model's fixed patch size and class count to a CSessaoOnnx, which does the
 * opening, the checks and the runs.
 */
#include "segmentation/inferencia/CanalSegmentatorEngine.h"

#include "segmentation/inferencia/ApiOnnx.h"
#include "segmentation/inferencia/ImagensInferencia.h"

CanalSegmentatorEngine::CanalSegmentatorEngine(const std::string& caminhoModelo)
    : m_sessao(std::make_unique<CSessaoOnnx>("Ozra-Segmentator")) {
    m_sessao->abrir(caminhoModelo, [](OrtSessionOptions* opcoes) {
        // Runs inside abrir, before the session is created, since the session takes its thread
        // count from these options.
        verificarOnnx(apiOnnx().SetIntraOpNumThreads(opcoes, kThreadsInferencia));
    });
}

CanalSegmentatorEngine::~CanalSegmentatorEngine() {
    // A callback may hold the progress dialog: it goes before the session.
    callbackProgresso = nullptr;
    m_sessao.reset();
}

SaidaPatch CanalSegmentatorEngine::executarPatch(float* patch) const {
    return m_sessao->executar(patch, patchD, patchH, patchW, kClassesCanal);
}

/*
 * Opens a model from disk, refuses it unless its single input has the expected name, type and
 * rank, and runs patches through it. The environment and the memory description are made in the
 * constructor and last as long as the object; abrir then supplies the session, and executar throws
 * until it has done so. Temporary options, sessions and tensors are held by unique_ptr, so an
 * error part-way releases them. The tensors of a successful run leave inside the returned
 * SaidaPatch.
 */
#include "segmentation/inferencia/CSessaoOnnx.h"

#include "segmentation/inferencia/ApiOnnx.h"

#include <memory>
#include <stdexcept>

namespace {

// The model's input, as "name: type, rank n" for the refusal's text.
struct Entrada {
    std::string nome;
    ONNXTensorElementDataType tipo = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    size_t dimensoes = 0;
    bool tensor = false;
};

Entrada lerEntrada(OrtSession* sessao, size_t indice) {
    const OrtApi& api = apiOnnx();
    Entrada e;
    OrtAllocator* alocador = nullptr;
    verificarOnnx(api.GetAllocatorWithDefaultOptions(&alocador));
    char* nome = nullptr;
    verificarOnnx(api.SessionGetInputName(sessao, indice, alocador, &nome));
    // The name is allocated by the runtime's allocator, so it is copied here and given back to
    // that same allocator.
    e.nome = nome ? nome : "";
    if (nome) verificarOnnx(api.AllocatorFree(alocador, nome));
    OrtTypeInfo* tipo = nullptr;
    verificarOnnx(api.SessionGetInputTypeInfo(sessao, indice, &tipo));
    // Owns the type information, so it is released even when a call below throws. `tensor` only
    // points into it and must not be released by itself.
    std::unique_ptr<OrtTypeInfo, void (*)(OrtTypeInfo*)> dono(tipo,
                                                              [](OrtTypeInfo* t) { apiOnnx().ReleaseTypeInfo(t); });
    const OrtTensorTypeAndShapeInfo* tensor = nullptr;
    verificarOnnx(api.CastTypeInfoToTensorInfo(tipo, &tensor));
    // The cast leaves `tensor` null, without an error, for an input that is a sequence or a map;
    // `tipo` and `dimensoes` then keep their defaults and abrir refuses the model.
    if (tensor) {
        e.tensor = true;
        verificarOnnx(api.GetTensorElementType(tensor, &e.tipo));
        verificarOnnx(api.GetDimensionsCount(tensor, &e.dimensoes));
    }
    return e;
}

}  // namespace

CSessaoOnnx::CSessaoOnnx(const char* identificador) {
    const OrtApi& api = apiOnnx();
    verificarOnnx(api.CreateEnv(ORT_LOGGING_LEVEL_WARNING, identificador, &m_ambiente));
    try {
        verificarOnnx(api.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &m_memoria));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the environment
        // has to be released here.
        api.ReleaseEnv(m_ambiente);
        throw;
    }
}

CSessaoOnnx::~CSessaoOnnx() {
    const OrtApi& api = apiOnnx();
    if (m_memoria) api.ReleaseMemoryInfo(m_memoria);
    // The session goes before the environment it was created in. It is null when abrir was never
    // called or did not succeed.
    if (m_sessao) api.ReleaseSession(m_sessao);
    if (m_ambiente) api.ReleaseEnv(m_ambiente);
}

void CSessaoOnnx::abrir(const std::string& caminhoModelo, const std::function<void(OrtSessionOptions*)>& configurar) {
    const OrtApi& api = apiOnnx();
    OrtSessionOptions* opcoes = nullptr;
    verificarOnnx(api.CreateSessionOptions(&opcoes));
    std::unique_ptr<OrtSessionOptions, void (*)(OrtSessionOptions*)> dono(
        opcoes, [](OrtSessionOptions* o) { apiOnnx().ReleaseSessionOptions(o); });
    // The caller's settings come first, so the two set below win over the same ones made in
    // `configurar`.
    if (configurar) configurar(opcoes);
    // The runtime's threads wait asleep, not spinning, between the parallel
    // parts of a run and between runs: the patch is filled and its output
    // blended on other threads between two runs, and the UI thread keeps
    // answering meanwhile; threads spinning on their cores would take the
    // time from both.
    verificarOnnx(api.AddSessionConfigEntry(opcoes, "session.intra_op.allow_spinning", "0"));
    verificarOnnx(api.SetSessionGraphOptimizationLevel(opcoes, ORT_ENABLE_ALL));
    OrtSession* sessao = nullptr;
    // Paths are UTF-8 here: the runtime's path character is char.
    verificarOnnx(api.CreateSession(m_ambiente, caminhoModelo.c_str(), opcoes, &sessao));
    // The new session stays local until its input has been checked. When a check throws, it is
    // released here and a session opened earlier remains in use.
    std::unique_ptr<OrtSession, void (*)(OrtSession*)> novaSessao(sessao,
                                                                  [](OrtSession* s) { apiOnnx().ReleaseSession(s); });
    size_t entradas = 0;
    verificarOnnx(api.SessionGetInputCount(sessao, &entradas));
    if (entradas != 1)
        throw std::runtime_error("the model " + caminhoModelo + " has " + std::to_string(entradas) +
                                 " inputs; one float input \"input\" of rank 5 is expected");
    const Entrada e = lerEntrada(sessao, 0);
    if (e.nome != "input" || !e.tensor || e.tipo != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT || e.dimensoes != 5)
        throw std::runtime_error(
            "the model " + caminhoModelo + " takes \"" + e.nome + "\" (" +
            (e.tensor ? "element type " + std::to_string(e.tipo) + ", rank " + std::to_string(e.dimensoes)
                      : std::string("not a tensor")) +
            "); one float input \"input\" of rank 5 is expected");
    if (m_sessao) api.ReleaseSession(m_sessao);
    m_sessao = novaSessao.release();
}

SaidaPatch CSessaoOnnx::executar(float* patch, int d, int h, int w, int classes) const {
    const OrtApi& api = apiOnnx();
    if (!m_sessao) throw std::runtime_error("the model's session is not open");
    const int64_t forma[5] = {1, 1, d, h, w};
    // Each factor is widened before multiplying, so the product is not computed in int. A 128 x
    // 160 x 112 patch gives 2,293,760 values.
    const size_t bloco = static_cast<size_t>(d) * static_cast<size_t>(h) * static_cast<size_t>(w);
    struct Liberar {
        void operator()(OrtValue* v) const { apiOnnx().ReleaseValue(v); }
    };
    OrtValue* entrada = nullptr;
    // The tensor points at the caller's floats and does not own them, so `patch` must stay alive
    // while the tensor may be read.
    verificarOnnx(api.CreateTensorWithDataAsOrtValue(m_memoria, patch, bloco * sizeof(float), forma, 5,
                                                     ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &entrada));
    std::unique_ptr<OrtValue, Liberar> donoEntrada(entrada);
    const char* nomeEntrada = "input";
    const char* nomeSaida = "output";
    OrtValue* saida = nullptr;
    verificarOnnx(api.Run(m_sessao, nullptr, &nomeEntrada, &entrada, 1, &nomeSaida, 1, &saida));
    // Declared after the input: on a refusal below the output goes first.
    std::unique_ptr<OrtValue, Liberar> donoSaida(saida);
    OrtTensorTypeAndShapeInfo* info = nullptr;
    verificarOnnx(api.GetTensorTypeAndShape(saida, &info));
    ONNXTensorElementDataType tipo = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    size_t elementos = 0;
    // The status is kept rather than checked at once: `info` has no owner, and a throw before its
    // release would leak it.
    OrtStatus* st = api.GetTensorElementType(info, &tipo);
    if (!st) st = api.GetTensorShapeElementCount(info, &elementos);
    api.ReleaseTensorTypeAndShapeInfo(info);
    verificarOnnx(st);
    if (tipo != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
        throw std::runtime_error("the model's output \"output\" is not a float tensor");
    // Whole blocks only, the division rounding down: 13,762,560 values over 2,293,760 per block
    // give 6. An empty patch gives 0 instead of dividing by zero.
    const size_t blocos = bloco ? elementos / bloco : 0;
    if (bloco && classes > 0 && blocos < static_cast<size_t>(classes))
        throw std::runtime_error("the model's output holds " + std::to_string(blocos) + " class blocks of " +
                                 std::to_string(d) + " x " + std::to_string(h) + " x " + std::to_string(w) +
                                 " values, fewer than the " + std::to_string(classes) + " read");
    void* dados = nullptr;
    verificarOnnx(api.GetTensorMutableData(saida, &dados));
    // `dados` points into the output tensor, so it is valid only while that tensor lives; both
    // tensors are therefore handed over together with it.
    return SaidaPatch(donoEntrada.release(), donoSaida.release(), static_cast<const float*>(dados), bloco,
                      static_cast<int>(blocos));
}

/*
 * Reads the dental model's settings from its configuration file, opens the session on the GPU or
 * else on the CPU, and runs patches with the sizes read. The settings are searched as plain text,
 * and whatever was read or left at its default then passes the same range checks, so the engine
 * holds usable sizes before the session opens. The choice of provider is made inside the hook that
 * abrir calls, where a CUDA failure is logged and answered with CPU threads instead of ending the
 * construction.
 */
#include "segmentation/inferencia/DentalSegmentatorEngine.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "segmentation/inferencia/ApiOnnx.h"
#include "segmentation/inferencia/ImagensInferencia.h"

#include <QString>

#include <sys/stat.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <dlfcn.h>

namespace {

constexpr size_t kLimiteConfiguracao = size_t(1) << 20;

void definirSeMudou(const char* nome, const char* valor) {
    const char* atual = std::getenv(nome);
    if (atual && std::strcmp(atual, valor) == 0) return;
    ::setenv(nome, valor, 1);
}

// The CUDA execution provider for device 0 with the runtime's defaults. The
// runtime loads the provider from a library beside itself; when that
// library is not there (the CPU build this platform ships) the append would
// print an error of its own, so the branch stops first and says why.
void anexarProvedorCuda(OrtSessionOptions* opcoes) {
    Dl_info info{};
    std::string pasta;
    // dladdr names the library file that holds OrtGetApiBase; cutting after the last slash leaves
    // its folder, so "/a/b/lib.so" gives "/a/b/". A name without a slash gives an empty folder
    // (npos + 1 is 0), which is refused below like a missing provider.
    if (::dladdr(reinterpret_cast<void*>(&OrtGetApiBase), &info) && info.dli_fname) {
        pasta = info.dli_fname;
        pasta = pasta.substr(0, pasta.find_last_of('/') + 1);
    }
    const std::string provedor = pasta + "libonnxruntime_providers_cuda.so";
    struct stat st {};
    if (pasta.empty() || ::stat(provedor.c_str(), &st) != 0)
        throw std::runtime_error("no GPU is present (ONNX Runtime's CUDA provider " + provedor + " is not installed)");
    OrtCUDAProviderOptions cuda{};
    cuda.device_id = 0;
    cuda.cudnn_conv_algo_search = OrtCudnnConvAlgoSearchExhaustive;
    cuda.gpu_mem_limit = SIZE_MAX;
    cuda.arena_extend_strategy = 0;
    cuda.do_copy_in_default_stream = 1;
    cuda.has_user_compute_stream = 0;
    cuda.user_compute_stream = nullptr;
    verificarOnnx(apiOnnx().SessionOptionsAppendExecutionProvider_CUDA(opcoes, &cuda));
}

// The text after position `de` of `t`, at most `n` characters.
std::string trecho(const std::string& t, size_t de, size_t n = std::string::npos) {
    // substr throws when the start lies beyond the end, so a key at the very end of the text
    // yields an empty string instead.
    return de < t.size() ? t.substr(de, n) : std::string();
}

// Blanks skipped, then a number from the start of [p, fim): false when there
// is none or it does not fit. Independent of the C locale (a Portuguese
// one would take "0.3" as 0).
template <typename T>
bool lerNumero(const char*& p, const char* fim, T& valor) {
    while (p < fim && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
    T v{};
    // from_chars skips no blanks itself, hence the loop above. It stops at the first character
    // that does not fit: "6, " gives 6 and leaves `p` on the comma. On failure neither `p` nor
    // `valor` changes.
    const auto r = std::from_chars(p, fim, v);
    if (r.ec != std::errc()) return false;
    valor = v;
    p = r.ptr;
    return true;
}

}  // namespace

void lerConfiguracaoJson(DentalSegmentatorEngine& engine, const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (f) {
        std::string t(kLimiteConfiguracao, '\0');
        f.read(&t[0], static_cast<std::streamsize>(t.size()));
        // Cut to the bytes really read, since a file shorter than the limit leaves the rest of the
        // buffer as zeros.
        t.resize(static_cast<size_t>(f.gcount()));

        const size_t chaveClasses = t.find("\"num_classes\"");
        if (chaveClasses != std::string::npos) {
            const size_t doisPontos = t.find(':', chaveClasses);
            if (doisPontos != std::string::npos) {
                // The number must start within the 50 characters after the colon; digits beyond
                // them are not seen.
                const std::string s = trecho(t, doisPontos + 1, 50);
                const char* p = s.data();
                int n = 0;
                if (lerNumero(p, s.data() + s.size(), n)) engine.numClasses = n;
            }
        }

        const size_t chavePatch = t.find("\"patch_size\"");
        if (chavePatch != std::string::npos) {
            const size_t abre = t.find('[', chavePatch);
            // Without an opening bracket `fecha` takes npos too, so the one test below covers
            // either bracket missing.
            const size_t fecha = abre == std::string::npos ? abre : t.find(']', abre);
            if (fecha != std::string::npos) {
                std::string s = t.substr(abre + 1, fecha - abre - 1);
                // lerNumero skips blanks but not commas, so after the first number it would stop
                // at the separator. "128, 160, 112" becomes "128  160  112", which reads as three
                // numbers.
                for (char& c : s)
                    if (c == ',' || c == '\r' || c == '\n') c = ' ';
                const char* p = s.data();
                const char* fim = s.data() + s.size();
                int d = 0, h = 0, w = 0;
                // Read into locals first: a list with only two numbers changes no axis, rather
                // than mixing new sizes with old ones.
                if (lerNumero(p, fim, d) && lerNumero(p, fim, h) && lerNumero(p, fim, w)) {
                    engine.patchD = d;
                    engine.patchH = h;
                    engine.patchW = w;
                }
            }
        }

        const size_t chaveEspacamento = t.find("\"spacing_target\"");
        if (chaveEspacamento != std::string::npos) {
            const size_t abre = t.find('[', chaveEspacamento);
            if (abre != std::string::npos) {
                const std::string s = trecho(t, abre + 1, 64);
                const char* p = s.data();
                double v = 0;
                // Only the first number of the list is used, as the spacing is the same on each
                // axis: [0.3, 0.3, 0.3] gives 0.3.
                if (lerNumero(p, s.data() + s.size(), v)) engine.espacamentoAlvo = v;
            }
        }
    }
    // Done even when the file did not open, so the fields are in range whatever they held before.
    if (engine.numClasses < 1 || engine.numClasses > 256) engine.numClasses = 6;
    // Each axis, not the depth alone: a height or width of 0 would make an
    // empty patch, and one of 1 a window step of 0.
    const auto foraDaFaixa = [](int n) { return n < 1 || n > 512; };
    if (foraDaFaixa(engine.patchD) || foraDaFaixa(engine.patchH) || foraDaFaixa(engine.patchW)) {
        engine.patchD = 128;
        engine.patchH = 160;
        engine.patchW = 112;
    }
    // from_chars also accepts "nan" and "inf", and a NaN would pass the `<= 0` test, so finiteness
    // is tested separately.
    if (!std::isfinite(engine.espacamentoAlvo) || engine.espacamentoAlvo <= 0) engine.espacamentoAlvo = 0.45;
}

DentalSegmentatorEngine::DentalSegmentatorEngine(const std::string& caminhoModelo,
                                                 const std::string& caminhoConfiguracao)
    : m_sessao(std::make_unique<CSessaoOnnx>("OzraGPU_Engine")) {
    definirSeMudou("CUDA_VISIBLE_DEVICES", "0");
    definirSeMudou("ORT_CUDA_PROVIDER_ENABLE", "1");
    lerConfiguracaoJson(*this, caminhoConfiguracao);
    m_sessao->abrir(caminhoModelo, [this](OrtSessionOptions* opcoes) {
        try {
            // Any std::exception in here, from the missing library or from the runtime's own
            // refusal, leads to the CPU branch. The same options object is then used, and an error
            // in that branch does leave the constructor.
            anexarProvedorCuda(opcoes);
            m_provedor = "CUDA";
            gravarLog(QStringLiteral("ONNX Runtime: CUDA Execution Provider ativado com sucesso."));
        } catch (const std::exception& e) {
            gravarLog(QStringLiteral("ONNX Runtime: Falha ao ativar CUDA (Fallback para CPU): ") +
                      QString::fromUtf8(e.what()));
            m_provedor = "CPU";
            verificarOnnx(apiOnnx().SetIntraOpNumThreads(opcoes, kThreadsInferencia));
        }
    });
}

DentalSegmentatorEngine::~DentalSegmentatorEngine() {
    // The callback may own objects of the caller's; they are let go before the session is
    // released.
    callbackProgresso = nullptr;
    m_sessao.reset();
}

SaidaPatch DentalSegmentatorEngine::executarPatch(float* patch) const {
    // The sizes are read from the public fields at each run, so `patch` must have been allocated
    // with the values they hold now.
    return m_sessao->executar(patch, patchD, patchH, patchW, numClasses);
}

QString pastaModeloDental() {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/3d/onnx/"));
}

QString caminhoModeloDental() {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/3d/onnx/dental_segmentator_inference.onnx"));
}

QString caminhoConfiguracaoDental() {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/3d/onnx/dental_segmentator_inference.json"));
}

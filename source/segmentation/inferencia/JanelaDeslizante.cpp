#include "segmentation/inferencia/JanelaDeslizante.h"

#include "segmentation/inferencia/DentalSegmentatorEngine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// |n - m/2| / (m/2) in single precision: the distance of patch position n
// from the centre of an axis of m, 1 at its first position.
float distanciaCentro(int n, int m) {
    const float metade = static_cast<float>(m) * 0.5f;
    return std::fabs(static_cast<float>(n) - metade) / metade;
}

std::vector<float> distanciasEixo(int m) {
    std::vector<float> r(static_cast<size_t>(std::max(m, 0)));
    for (int n = 0; n < m; ++n) r[static_cast<size_t>(n)] = distanciaCentro(n, m);
    return r;
}

float pesoDe(float distancia) {
    const float p = 1.0f - distancia;
    return p > 0.01f ? p : 0.01f;
}

// Adds blocos[c][k] x peso[k] into linha[k x classes + c] for the n voxels
// of one row (the sums keep a voxel's classes together, the output keeps a
// class's voxels together). The same products and sums in the same order
// either way: six classes, the dental model's, go four voxels at a time,
// transposed in registers, which the compiler does not do by itself.
void somarLinha(float* linha, const float* const* blocos, const float* peso, int n, size_t classes) {
    int k = 0;
#if defined(__SSE2__)
    if (classes == 6) {
        for (; k + 4 <= n; k += 4) {
            const __m128 w = _mm_loadu_ps(peso + k);
            __m128 a0 = _mm_mul_ps(_mm_loadu_ps(blocos[0] + k), w);
            __m128 a1 = _mm_mul_ps(_mm_loadu_ps(blocos[1] + k), w);
            __m128 a2 = _mm_mul_ps(_mm_loadu_ps(blocos[2] + k), w);
            __m128 a3 = _mm_mul_ps(_mm_loadu_ps(blocos[3] + k), w);
            const __m128 a4 = _mm_mul_ps(_mm_loadu_ps(blocos[4] + k), w);
            const __m128 a5 = _mm_mul_ps(_mm_loadu_ps(blocos[5] + k), w);
            // a0..a3 become voxels k..k+3, classes 0 to 3; classes 4 and
            // 5 of voxels k, k+1 and of k+2, k+3 pair up.
            _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
            const __m128 b01 = _mm_unpacklo_ps(a4, a5), b23 = _mm_unpackhi_ps(a4, a5);
            float* s = linha + size_t(k) * 6;
            _mm_storeu_ps(s, _mm_add_ps(_mm_loadu_ps(s), a0));
            _mm_storeu_ps(s + 6, _mm_add_ps(_mm_loadu_ps(s + 6), a1));
            _mm_storeu_ps(s + 12, _mm_add_ps(_mm_loadu_ps(s + 12), a2));
            _mm_storeu_ps(s + 18, _mm_add_ps(_mm_loadu_ps(s + 18), a3));
            const auto par = [](float* x, float* y, __m128 v) {
                __m128 t = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(x));
                t = _mm_add_ps(_mm_loadh_pi(t, reinterpret_cast<const __m64*>(y)), v);
                _mm_storel_pi(reinterpret_cast<__m64*>(x), t);
                _mm_storeh_pi(reinterpret_cast<__m64*>(y), t);
            };
            par(s + 4, s + 10, b01);
            par(s + 16, s + 22, b23);
        }
    }
#endif
    for (; k < n; ++k) {
        float* soma = linha + size_t(k) * classes;
        for (size_t c = 0; c < classes; ++c) soma[c] += blocos[c][k] * peso[k];
    }
}

}  // namespace

std::vector<int> iniciosJanelaDeslizante(int tamanho, int patch) {
    std::vector<int> r;
    // A patch of one voxel would not move at half its size.
    const int meio = std::max(patch / 2, 1);
    for (int t = 0; tamanho >= 1;) {
        const int inicio = std::min(t, std::max(tamanho - patch, 0));
        r.push_back(inicio);
        if (inicio + patch >= tamanho) break;
        t += meio;
        if (t >= tamanho) break;
    }
    return r;
}

float pesoJanela(int i, int j, int k, int d, int h, int w) {
    return pesoDe(std::max({distanciaCentro(i, d), distanciaCentro(j, h), distanciaCentro(k, w)}));
}

SomasJanelaDeslizante acumularJanelaDeslizante(DentalSegmentatorEngine& engine, const ImagemItkFloat* imagem) {
    if (!imagem) throw std::runtime_error("no volume for the dental model");
    const int n = engine.numClasses;
    if (n > 256) throw std::runtime_error("the dental model has more than 256 classes");
    const int d = engine.patchD, h = engine.patchH, w = engine.patchW;
    const TamanhoVolume t = tamanhoVolume(imagem);
    const size_t voxels = t.voxels();
    const size_t classes = static_cast<size_t>(std::max(n, 0));
    // Scores, weights and the label image.
    verificarMemoriaVolume(double(voxels), double(classes + 1) * sizeof(float) + 1, "the dental model's score sums");

    SomasJanelaDeslizante somas;
    somas.classes = n;
    // Fresh from the system, so zero (AlocadorVolume).
    somas.pontuacoes = SomasJanelaDeslizante::Buffer(voxels * classes);
    somas.pesos = SomasJanelaDeslizante::Buffer(voxels);
    const std::vector<int> zs = iniciosJanelaDeslizante(t.z, d);
    const std::vector<int> ys = iniciosJanelaDeslizante(t.y, h);
    const std::vector<int> xs = iniciosJanelaDeslizante(t.x, w);
    const std::vector<float> di = distanciasEixo(d), dj = distanciasEixo(h), dk = distanciasEixo(w);
    const float* volume = imagem->GetBufferPointer();

    // Window (x0, y0, z0)'s output added into the sums, its z rows split
    // between threads (each voxel of a window is in one row only). The
    // next window runs after this one is blended and its output released:
    // a blend beside the next run would keep two outputs alive, and the
    // next run's threads would share the cores with it.
    const auto misturar = [&, t, d, h, w, classes](int x0, int y0, int z0, const SaidaPatch& saida) {
        const int ez = std::min(d, t.z - z0), ey = std::min(h, t.y - y0), ex = std::min(w, t.x - x0);
        paraCadaFaixa(ez, size_t(ey) * size_t(ex) * (classes + 1), [&](int i0, int i1) {
            std::vector<float> pesoLinha(static_cast<size_t>(ex));
            std::vector<const float*> blocos(classes);
            for (int i = i0; i < i1; ++i)
                for (int j = 0; j < ey; ++j) {
                    const float dij = std::max(di[size_t(i)], dj[size_t(j)]);
                    for (int k = 0; k < ex; ++k) pesoLinha[size_t(k)] = pesoDe(std::max(dij, dk[size_t(k)]));
                    const size_t p0 = size_t(w) * (size_t(j) + size_t(h) * size_t(i));
                    const size_t v0 = size_t(x0) + size_t(t.x) * (size_t(y0 + j) + size_t(t.y) * size_t(z0 + i));
                    float* peso = somas.pesos.data() + v0;
                    for (int k = 0; k < ex; ++k) peso[k] += pesoLinha[size_t(k)];
                    for (size_t c = 0; c < classes; ++c) blocos[c] = saida.classe(static_cast<int>(c)) + p0;
                    somarLinha(somas.pontuacoes.data() + v0 * classes, blocos.data(), pesoLinha.data(), ex, classes);
                }
        });
    };

    // One buffer for every window: a new one each time would be touched
    // (and zeroed by the system) anew.
    std::vector<float> patch(size_t(d) * size_t(h) * size_t(w));
    const int janelasZ = static_cast<int>(zs.size());
    bool cancelado = false;
    for (int pz = 0; pz < janelasZ && !cancelado; ++pz) {
        const int z0 = zs[static_cast<size_t>(pz)];
        for (size_t iy = 0; iy < ys.size() && !cancelado; ++iy)
            for (size_t ix = 0; ix < xs.size(); ++ix) {
                // Before each window of every level: a cancel stops them all.
                if ((cancelado = engine.cancelar.load())) break;
                const int x0 = xs[ix], y0 = ys[iy];
                preencherPatch(volume, t.x, t.y, t.z, x0, y0, z0, d, h, w, patch.data());
                // The output and the input tensor go at the end of the
                // statement, before the next window.
                misturar(x0, y0, z0, engine.executarPatch(patch.data()));
            }
        if (cancelado) break;
        const int p = pz + 1;
        if (engine.callbackProgresso && (p % 2 == 0 || p == janelasZ))
            engine.callbackProgresso(
                20 - static_cast<int>(p * -65.0 / janelasZ),
                "Processando IA Dental (" + std::to_string(p) + "/" + std::to_string(janelasZ) + ")...");
    }
    return somas;
}

ImagemItkRotulos::Pointer rotularJanelaDeslizante(const SomasJanelaDeslizante& somas, const ImagemItkFloat* imagem) {
    ImagemItkRotulos::Pointer r = novaImagemNaGrade<ImagemItkRotulos>(imagem);
    unsigned char* rotulos = r->GetBufferPointer();
    const TamanhoVolume t = tamanhoVolume(imagem);
    const size_t fatia = size_t(t.x) * size_t(t.y);
    const int n = somas.classes;
    const size_t classes = static_cast<size_t>(std::max(n, 0));
    if (somas.pesos.size() != t.voxels() || somas.pontuacoes.size() != t.voxels() * classes)
        throw std::runtime_error("the score sums do not match the volume");
    paraCadaFaixa(t.z, fatia * (classes + 1), [&](int z0, int z1) {
        for (size_t v = fatia * size_t(z0); v < fatia * size_t(z1); ++v) {
            unsigned char melhor = 0;
            if (n >= 1) {
                const double denominador = static_cast<double>(somas.pesos[v]) + 0.00000001;
                const float* s = somas.pontuacoes.data() + v * classes;
                float maior = -1000000000.0f;
                for (size_t c = 0; c < classes; ++c) {
                    const float valor = static_cast<float>(s[c] / denominador);
                    if (valor > maior) {
                        maior = valor;
                        melhor = static_cast<unsigned char>(c);
                    }
                }
            }
            rotulos[v] = melhor;
        }
    });
    return r;
}

ImagemItkRotulos::Pointer inferirJanelaDeslizante(DentalSegmentatorEngine& engine, const ImagemItkFloat* imagem) {
    const SomasJanelaDeslizante somas = acumularJanelaDeslizante(engine, imagem);
    return rotularJanelaDeslizante(somas, imagem);
}

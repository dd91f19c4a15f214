/*
 * Marks the canal in a volume by scoring a handful of network windows on a resampled copy.
 * inferirCanal drives the path: resampling yields the working image, normalisation rewrites it in
 * place, and inferirPatchesCanal cuts windows from it. Window starts come from posicoesJanela and
 * are then thinned by reduzirPosicoes. The windows share two score arrays of one float per voxel,
 * compared only after the last window, so a cancel discards everything gathered.
 */
#include "segmentation/inferencia/InferenciaCanal.h"

#include "app/Traducao.h"
#include "segmentation/inferencia/AlocadorVolume.h"
#include "segmentation/inferencia/CanalSegmentatorEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

ImagemItkFloat::Pointer reamostrarIsotropico(const ImagemItkFloat* imagem) {
    if (!imagem) throw std::runtime_error("no volume to resample");
    const auto tamanho = imagem->GetBufferedRegion().GetSize();
    const auto espacamento = imagem->GetSpacing();
    ImagemItkFloat::SizeType saida;
    double voxels = 1;
    for (unsigned a = 0; a < 3; ++a) {
        // Half is added before the floor: 400 voxels at 0.3 mm give 266.67, so 267 voxels.
        const double n = std::floor(double(tamanho[a]) * espacamento[a] / kEspacamentoCanal + 0.5);
        // Checked before the cast below, since converting NaN, infinity or an oversized double to
        // an integer is undefined. NaN needs isfinite because it fails every ordered comparison.
        // Zero or negative spacing passes here and is caught by the next test.
        if (!std::isfinite(n) || n > double(INT_MAX))
            throw std::runtime_error("the volume's spacing would make the canal's working image too large");
        if (n < 1) throw std::runtime_error("the volume has no voxel at 0.45 mm");
        saida[a] = static_cast<itk::SizeValueType>(n);
        // Kept as a double: three axes near 2^31 would overflow a 64-bit product.
        voxels *= n;
    }
    // The working image, the two score arrays and the result.
    verificarMemoriaVolume(voxels, 4 * sizeof(float), "the canal's working image at 0.45 mm");
    return reamostrarTrilinear(imagem, kEspacamentoCanal, saida);
}

// Overwrites the caller's voxels, so the mean and deviation handed back describe values no longer
// in the image.
void normalizarImagem(ImagemItkFloat* imagem, double* media, double* desvio) {
    float* v = imagem->GetBufferPointer();
    const size_t n = imagem->GetBufferedRegion().GetNumberOfPixels();
    double soma = 0;
    for (size_t i = 0; i < n; ++i) soma += v[i];
    const double m = n ? soma / double(n) : 0.0;
    // Two passes: the deviations from the mean, not the raw squares, so a
    // large mean does not swallow a small spread.
    double quadrados = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = v[i] - m;
        quadrados += d * d;
    }
    const double s = n > 1 ? std::sqrt(quadrados / double(n - 1)) : 0.0;
    // The small addend keeps the factor finite when the deviation is 0, as for a single voxel.
    const double fator = 1.0 / (s + 0.0000001);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>((v[i] - m) * fator);
    // Writing through the raw pointer bypasses ITK's change tracking, so the time stamp is
    // advanced by hand.
    imagem->Modified();
    if (media) *media = m;
    if (desvio) *desvio = s;
}

// For 300 voxels, a patch of 112 and a step of 84, the loop gives 0, 84 and 168, and the final
// push adds 188, so the last patch ends exactly at the edge.
std::vector<int> posicoesJanela(int tamanho, int patch, int passo) {
    // A step of 0 would keep the loop below from ever ending.
    passo = std::max(passo, 1);
    if (patch >= tamanho) return {0};
    std::vector<int> r;
    for (int p = 0; p < tamanho - patch; p += passo) r.push_back(p);
    if (r.empty() || r.back() != tamanho - patch) r.push_back(tamanho - patch);
    return r;
}

std::vector<int> reduzirPosicoes(const std::vector<int>& posicoes, int n) {
    const int total = static_cast<int>(posicoes.size());
    // Also returns an empty list unchanged, so the indexing below has at least one element.
    if (n <= 0 || n >= total) return posicoes;
    // Handled apart because the general formula divides by n - 1.
    if (n == 1) return {posicoes[static_cast<size_t>(total / 2)]};
    std::vector<int> r;
    // Spreads the picks evenly and keeps both ends: of {0, 84, 168, 188} with n = 3, the indices
    // are 0, 3 / 2 = 1 and 3, giving 0, 84 and 188.
    for (int k = 0; k < n; ++k)
        r.push_back(posicoes[static_cast<size_t>(static_cast<long long>(k) * (total - 1) / (n - 1))]);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

ImagemItkFloat::Pointer inferirPatchesCanal(CanalSegmentatorEngine& engine, const ImagemItkFloat* normalizado) {
    if (!normalizado) throw std::runtime_error("no working image for the canal");
    const TamanhoVolume t = tamanhoVolume(normalizado);
    const int d = engine.patchD, h = engine.patchH, w = engine.patchW;
    const size_t n = t.voxels();
    std::vector<float, AlocadorVolume<float>> canal(n), rival(n);
    // Both arrays start at -100 rather than 0, because a zero start would hide negative scores
    // from the running maximum. Where no patch reaches, the two stay equal and the final strict
    // comparison gives 0.
    paraCadaFaixa(t.z, size_t(t.x) * size_t(t.y), [&](int z0, int z1) {
        const size_t fatia = size_t(t.x) * size_t(t.y);
        std::fill(canal.begin() + std::ptrdiff_t(fatia * size_t(z0)),
                  canal.begin() + std::ptrdiff_t(fatia * size_t(z1)), -100.0f);
        std::fill(rival.begin() + std::ptrdiff_t(fatia * size_t(z0)),
                  rival.begin() + std::ptrdiff_t(fatia * size_t(z1)), -100.0f);
    });

    const std::vector<int> xs = reduzirPosicoes(posicoesJanela(t.x, w, w * 3 / 4), 3);
    // Keeps the first and last starts. On an axis longer than 2 h, the rows between the two
    // windows are not scored and come out 0.
    const std::vector<int> ys = reduzirPosicoes(posicoesJanela(t.y, h, h * 3 / 4), 2);
    std::vector<int> zs = posicoesJanela(t.z, d, d * 3 / 4);
    // Takes the middle start: 300 slices with d = 128 give 0, 96 and 172, so 96 is kept.
    if (zs.size() > 1) zs = {zs[zs.size() / 2]};
    const int patches = std::max<int>(1, static_cast<int>(xs.size() * ys.size() * zs.size()));

    // Patch (x0, y0, z0)'s output kept where it beats the scores so far.
    const auto combinar = [&, t, d, h, w](int x0, int y0, int z0, const SaidaPatch& saida) {
        // Clips to the volume when an axis is shorter than the patch, so the padded positions are
        // not combined.
        const int ez = std::min(d, t.z - z0), ey = std::min(h, t.y - y0), ex = std::min(w, t.x - x0);
        // Its z rows split between threads (each voxel of a patch is in one
        // row only); the next patch runs once this one is combined and its
        // output released.
        paraCadaFaixa(ez, size_t(ey) * size_t(ex) * 6, [&](int i0, int i1) {
            for (int i = i0; i < i1; ++i)
                for (int j = 0; j < ey; ++j) {
                    // Strides use the full patch size w and h even when the row is clipped,
                    // because the output keeps the patch's layout.
                    const size_t p0 = size_t(w) * (size_t(j) + size_t(h) * size_t(i));
                    const size_t v0 = size_t(x0) + size_t(t.x) * (size_t(y0 + j) + size_t(t.y) * size_t(z0 + i));
                    const float* c5 = saida.classe(5) + p0;
                    for (int k = 0; k < ex; ++k) {
                        float melhorRival = -1000000000.0f;
                        for (int c = 0; c < 5; ++c)
                            melhorRival = std::max(melhorRival, saida.classe(c)[p0 + size_t(k)]);
                        float& sc = canal[v0 + size_t(k)];
                        float& sr = rival[v0 + size_t(k)];
                        // The two maxima are tracked independently and may come from different
                        // patches. With canal 2 and rival 3 in one patch, then 1 and 0.5 in
                        // another, the voxel ends at 2 against 3 and is not canal, although the
                        // second patch alone favoured it.
                        if (c5[k] > sc) sc = c5[k];
                        if (melhorRival > sr) sr = melhorRival;
                    }
                }
        });
    };

    const std::string texto =
        textoIdioma(QStringLiteral("Gerando Canal"), QStringLiteral("Generating canal")).toStdString();
    const float* volume = normalizado->GetBufferPointer();
    // One buffer for every patch: a new one each time would be touched
    // (and zeroed by the system) anew.
    std::vector<float> patch(static_cast<size_t>(d) * size_t(h) * size_t(w));
    int numero = 0;
    for (int z0 : zs)
        for (int y0 : ys)
            for (int x0 : xs) {
                // Counted before the run, so the third of six patches reports 45 percent as it
                // starts, and 90 appears before the last one has run.
                ++numero;
                if (engine.cancelar.load()) return nullptr;
                if (engine.callbackProgresso)
                    engine.callbackProgresso(
                        static_cast<int>(static_cast<float>(numero) / static_cast<float>(patches) * 90.0f), texto);
                preencherPatch(volume, t.x, t.y, t.z, x0, y0, z0, d, h, w, patch.data());
                // The combination finishes before the next window refills the shared patch buffer.
                combinar(x0, y0, z0, engine.executarPatch(patch.data()));
            }

    ImagemItkFloat::Pointer r = novaImagemNaGrade<ImagemItkFloat>(normalizado);
    float* saida = r->GetBufferPointer();
    paraCadaFaixa(t.z, size_t(t.x) * size_t(t.y), [&](int z0, int z1) {
        const size_t fatia = size_t(t.x) * size_t(t.y);
        for (size_t i = fatia * size_t(z0); i < fatia * size_t(z1); ++i) saida[i] = canal[i] > rival[i] ? 1.0f : 0.0f;
    });
    return r;
}

ImagemItkFloat::Pointer inferirCanal(CanalSegmentatorEngine& engine, const ImagemItkFloat* imagem) {
    // Clears a cancel left by an earlier run, and also one requested just before this call.
    // inferirPatchesCanal does not reset the flag, so calling it directly with the flag set
    // returns null.
    engine.cancelar = false;
    ImagemItkFloat::Pointer trabalho = reamostrarIsotropico(imagem);
    // Comes after resampling so that the statistics are those of the voxels the model sees,
    // including zeros filled in outside the input.
    normalizarImagem(trabalho);
    return inferirPatchesCanal(engine, trabalho);
}

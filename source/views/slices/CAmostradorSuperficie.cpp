#include "views/slices/CAmostradorSuperficie.h"

#include <vtkAlgorithmOutput.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cmath>
#include <limits>

vtkStandardNewMacro(CAmostradorSuperficie);

namespace {

constexpr int kMaxTexels = 8192;
/// Per column of the summary: the x-y point, the x-y normal, the lowest
/// and the highest texel.
constexpr int kLinhaColuna = 6;

/// The source's voxels as the blend reads them: continuous index space
/// (extent-relative) and the neighbour strides.
struct Volume {
    double origem[3], espacamento[3];
    int ext0[3], n[3];
    vtkIdType passo[3];
};

template <typename T>
struct Mistura {
    const T* voxels;
    Volume v;
    const double* posicoes;
    const double* normais;
    const std::uint8_t* cobertos;
    float* saida;
    int ns, nt;
    bool sEmX;
    bool maxima;
    double inicio, passoNormal;
    int amostras;
    float fora;
    std::uint8_t* colunaFeita;  ///< per texel column: blended by the column pass
    // The map's column summary (see CAmostradorSuperficie::resumirColunas).
    const std::uint8_t* colunasEmPe;
    const double* linhasColunas;
    const double* alturasColunas;

    static constexpr int kColunasBloco = 8;  ///< neighbouring columns blended together

    /// The value at continuous index c, false outside the volume.
    bool trilinear(const double c[3], double& valor) const {
        double f[3];
        vtkIdType deslocamento = 0;
        for (int a = 0; a < 3; ++a) {
            const double x = c[a];
            const int ultimo = v.n[a] - 1;
            if (!(x >= -1e-6 && x <= ultimo + 1e-6)) return false;
            int k = static_cast<int>(x);
            if (k >= ultimo) k = std::max(ultimo - 1, 0);
            if (k < 0) k = 0;
            f[a] = ultimo > 0 ? std::min(std::max(x - k, 0.0), 1.0) : 0.0;
            deslocamento += k * v.passo[a];
        }
        const vtkIdType dx = v.n[0] > 1 ? v.passo[0] : 0;
        const vtkIdType dy = v.n[1] > 1 ? v.passo[1] : 0;
        const vtkIdType dz = v.n[2] > 1 ? v.passo[2] : 0;
        const T* p = voxels + deslocamento;
        const double c00 = p[0] + f[0] * (static_cast<double>(p[dx]) - p[0]);
        const double c10 = p[dy] + f[0] * (static_cast<double>(p[dy + dx]) - p[dy]);
        const double c01 = p[dz] + f[0] * (static_cast<double>(p[dz + dx]) - p[dz]);
        const double c11 = p[dz + dy] + f[0] * (static_cast<double>(p[dz + dy + dx]) - p[dz + dy]);
        const double c0 = c00 + f[1] * (c10 - c00);
        const double c1 = c01 + f[1] * (c11 - c01);
        valor = c0 + f[2] * (c1 - c0);
        return true;
    }

    /// The volume is a box: when both ends of the sample line lie inside,
    /// every sample does, with both neighbours on every axis.
    bool linhaDentro(const double c[3], const double dc[3]) const {
        // Strictly below the last voxel, so that the truncated index always
        // has its upper neighbour.
        for (int a = 0; a < 3; ++a) {
            const double fim = c[a] + (amostras - 1) * dc[a];
            const double ultimo = v.n[a] - 1;
            if (v.n[a] < 2 || !(c[a] >= 0 && c[a] < ultimo && fim >= 0 && fim < ultimo)) return false;
        }
        return true;
    }

    /// The trilinear value at index (x, y, z), known to lie inside with
    /// both neighbours on every axis: no checks.
    float dentro(double x, double y, double z) const {
        const vtkIdType sx = v.passo[0], sy = v.passo[1], sz = v.passo[2];
        const int ix = static_cast<int>(x), iy = static_cast<int>(y), iz = static_cast<int>(z);
        const float fx = static_cast<float>(x - ix), fy = static_cast<float>(y - iy), fz = static_cast<float>(z - iz);
        const T* p = voxels + ix * sx + iy * sy + iz * sz;
        const float a00 = p[0] + fx * (static_cast<float>(p[sx]) - p[0]);
        const float a10 = p[sy] + fx * (static_cast<float>(p[sy + sx]) - p[sy]);
        const float a01 = p[sz] + fx * (static_cast<float>(p[sz + sx]) - p[sz]);
        const float a11 = p[sz + sy] + fx * (static_cast<float>(p[sz + sy + sx]) - p[sz + sy]);
        const float b0 = a00 + fy * (a10 - a00), b1 = a01 + fy * (a11 - a01);
        return b0 + fz * (b1 - b0);
    }

    static constexpr int kBloco = 16;  ///< texel rows per task

    /// Blocks of kBloco texel rows (one height each). In a row, the texels
    /// whose sample line lies inside the volume are blended offset by
    /// offset along the whole row: one offset of neighbouring texels (0.2
    /// mm apart along the curve) reads the same voxels, where one texel's
    /// line would cross a new voxel row at every sample. The others are
    /// sampled with checks. The output is written column-wise when s runs
    /// along its rows; a block keeps each thread to its own run of floats.
    void operator()(vtkIdType primeiroBloco, vtkIdType fimBloco) const {
        std::vector<int> rapidos;
        std::vector<double> inicio3, passo3;
        std::vector<float> soma, maior;
        rapidos.reserve(static_cast<size_t>(ns));
        for (vtkIdType b = primeiroBloco; b < fimBloco; ++b)
            for (int it = static_cast<int>(b) * kBloco; it < std::min(nt, static_cast<int>(b + 1) * kBloco); ++it) {
                rapidos.clear();
                inicio3.clear();
                passo3.clear();
                for (int is = 0; is < ns; ++is) {
                    if (colunaFeita[is]) continue;
                    const vtkIdType texel = static_cast<vtkIdType>(it) * ns + is;
                    const vtkIdType pixel = sEmX ? texel : static_cast<vtkIdType>(is) * nt + it;
                    if (!cobertos[texel]) {
                        saida[pixel] = fora;
                        continue;
                    }
                    double c[3], dc[3];
                    linhaDoTexel(texel, c, dc);
                    if (linhaDentro(c, dc)) {
                        rapidos.push_back(is);
                        inicio3.insert(inicio3.end(), c, c + 3);
                        passo3.insert(passo3.end(), dc, dc + 3);
                        continue;
                    }
                    saida[pixel] = comVerificacao(c, dc);
                }
                const size_t n = rapidos.size();
                soma.assign(n, 0.0f);
                maior.assign(n, -std::numeric_limits<float>::infinity());
                for (int k = 0; k < amostras; ++k)
                    for (size_t j = 0; j < n; ++j) {
                        const double* c = &inicio3[3 * j];
                        const double* dc = &passo3[3 * j];
                        const float valor = dentro(c[0] + k * dc[0], c[1] + k * dc[1], c[2] + k * dc[2]);
                        soma[j] += valor;
                        maior[j] = std::max(maior[j], valor);
                    }
                for (size_t j = 0; j < n; ++j) {
                    const int is = rapidos[j];
                    const vtkIdType pixel =
                        sEmX ? static_cast<vtkIdType>(it) * ns + is : static_cast<vtkIdType>(is) * nt + it;
                    saida[pixel] = maxima ? maior[j] : soma[j] / amostras;
                }
            }
    }

    /// Which of the neighbouring columns of block b (positions along the
    /// curve, kColunasBloco of them) stand vertically (the map's column
    /// summary) with their whole line inside the volume. For those, the
    /// line's start and step in index space and the voxel slices [z0, z1]
    /// its texels blend.
    struct Bloco {
        int primeira, n;  ///< columns [primeira, primeira + n)
        bool ok[kColunasBloco];
        double c0[kColunasBloco][3], dc0[kColunasBloco][3];
        int z0[kColunasBloco], z1[kColunasBloco];
    };
    void colunasVerticais(vtkIdType b, Bloco& bl) const {
        bl.primeira = static_cast<int>(b) * kColunasBloco;
        bl.n = std::min(ns, bl.primeira + kColunasBloco) - bl.primeira;
        for (int j = 0; j < bl.n; ++j) {
            const int is = bl.primeira + j;
            bl.ok[j] = colunasEmPe[is] != 0;
            if (!bl.ok[j]) continue;
            const double* l = linhasColunas + kLinhaColuna * is;
            double* c = bl.c0[j];
            double* dc = bl.dc0[j];
            for (int a = 0; a < 2; ++a) {
                c[a] = (l[a] + inicio * l[2 + a] - v.origem[a]) / v.espacamento[a] - v.ext0[a];
                dc[a] = passoNormal * l[2 + a] / v.espacamento[a];
            }
            const double za = zIndice(l[4]), zb = zIndice(l[5]);
            const double zMin = std::min(za, zb), zMax = std::max(za, zb);
            c[2] = zMin;
            dc[2] = 0;
            // Strictly below the last slice, so that every height has the
            // slice above it.
            bl.ok[j] = linhaDentro(c, dc) && zMax < v.n[2] - 1;
            bl.z0[j] = static_cast<int>(zMin);
            bl.z1[j] = static_cast<int>(zMax) + 1;
        }
    }

    /// A world height in continuous index space.
    double zIndice(double z) const { return (z - v.origem[2]) / v.espacamento[2] - v.ext0[2]; }

    /// The height of texel (is, it) of a standing column in the slices
    /// [z0, ...]: the lower slice's place in them and the fraction towards
    /// the next one.
    void alturaTexel(int is, int it, int z0, int& iz, float& fz) const {
        const double z = zIndice(alturasColunas[static_cast<vtkIdType>(is) * nt + it]);
        iz = static_cast<int>(z) - z0;
        fz = static_cast<float>(z - static_cast<int>(z));
    }

    /// A column's samples, every one bilinear in a voxel slice, as one
    /// weighted sum of the slice's voxels: the offsets (within a slice,
    /// ascending, each once) and their weights. A sample's four neighbours
    /// overlap the next sample's, so the sum reads fewer voxels than the
    /// samples do, and the same weights serve every slice.
    void pesosColuna(const double c0[3], const double dc0[3], std::vector<std::pair<vtkIdType, float>>& termos,
                     std::vector<vtkIdType>& deslocamento, std::vector<float>& peso) const {
        const vtkIdType sx = v.passo[0], sy = v.passo[1];
        termos.clear();
        for (int k = 0; k < amostras; ++k) {
            const double x = c0[0] + k * dc0[0], y = c0[1] + k * dc0[1];
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            const double fx = x - ix, fy = y - iy;
            const vtkIdType o = ix * sx + iy * sy;
            termos.emplace_back(o, static_cast<float>((1 - fx) * (1 - fy)));
            termos.emplace_back(o + sx, static_cast<float>(fx * (1 - fy)));
            termos.emplace_back(o + sy, static_cast<float>((1 - fx) * fy));
            termos.emplace_back(o + sy + sx, static_cast<float>(fx * fy));
        }
        std::sort(termos.begin(), termos.end(),
                  [](const std::pair<vtkIdType, float>& a, const std::pair<vtkIdType, float>& b) {
                      return a.first < b.first;
                  });
        deslocamento.clear();
        peso.clear();
        for (const auto& t : termos) {
            if (t.second == 0.0f) continue;
            if (!deslocamento.empty() && deslocamento.back() == t.first)
                peso.back() += t.second;
            else {
                deslocamento.push_back(t.first);
                peso.push_back(t.second);
            }
        }
    }

    /// The weighted sum of one slice's voxels.
    static float somaPonderada(const T* fatia, const vtkIdType* o, const float* w, size_t n) {
        float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        size_t j = 0;
        for (; j + 4 <= n; j += 4) {
            a0 += w[j] * static_cast<float>(fatia[o[j]]);
            a1 += w[j + 1] * static_cast<float>(fatia[o[j + 1]]);
            a2 += w[j + 2] * static_cast<float>(fatia[o[j + 2]]);
            a3 += w[j + 3] * static_cast<float>(fatia[o[j + 3]]);
        }
        for (; j < n; ++j) a0 += w[j] * static_cast<float>(fatia[o[j]]);
        return (a0 + a1) + (a2 + a3);
    }

    /// Room a thread reuses from block to block.
    struct Rascunho {
        std::vector<std::pair<vtkIdType, float>> termos;
        std::vector<vtkIdType> deslocamento[kColunasBloco];
        std::vector<float> peso[kColunasBloco];
        std::vector<double> somas[kColunasBloco];
    };

    /// The average of the standing columns of block b (kColunasBloco
    /// neighbouring columns): each column's samples summed once per voxel
    /// slice it crosses, every texel then interpolating the sums of its two
    /// slices. The block walks the slices once for all its columns, which
    /// lie 0.2 mm apart and read the same voxels of a slice, so a slice's
    /// voxels come from memory once per block, not once per column.
    void blocoMedia(vtkIdType b, Rascunho& r) const {
        Bloco bl;
        colunasVerticais(b, bl);
        const int primeira = bl.primeira, n = bl.n;
        const bool* ok = bl.ok;
        const int* z0 = bl.z0;
        const int* z1 = bl.z1;
        int zMin = std::numeric_limits<int>::max(), zMax = std::numeric_limits<int>::min();
        for (int j = 0; j < n; ++j) {
            if (!ok[j]) continue;
            pesosColuna(bl.c0[j], bl.dc0[j], r.termos, r.deslocamento[j], r.peso[j]);
            r.somas[j].assign(static_cast<size_t>(z1[j] - z0[j] + 1), 0.0);
            zMin = std::min(zMin, z0[j]);
            zMax = std::max(zMax, z1[j]);
        }
        for (int z = zMin; z <= zMax; ++z) {
            const T* fatia = voxels + static_cast<vtkIdType>(z) * v.passo[2];
            for (int j = 0; j < n; ++j)
                if (ok[j] && z >= z0[j] && z <= z1[j])
                    r.somas[j][static_cast<size_t>(z - z0[j])] =
                        somaPonderada(fatia, r.deslocamento[j].data(), r.peso[j].data(), r.peso[j].size());
        }
        for (int j = 0; j < n; ++j) {
            if (!ok[j]) continue;
            const int is = primeira + j;
            for (int it = 0; it < nt; ++it) {
                int iz;
                float fz;
                alturaTexel(is, it, z0[j], iz, fz);
                const double s0 = r.somas[j][static_cast<size_t>(iz)], s1 = r.somas[j][static_cast<size_t>(iz) + 1];
                saida[sEmX ? static_cast<vtkIdType>(it) * ns + is : static_cast<vtkIdType>(is) * nt + it] =
                    static_cast<float>((s0 + fz * (s1 - s0)) / amostras);
            }
        }
        for (int j = 0; j < n; ++j) colunaFeita[primeira + j] = ok[j] ? 1 : 0;
    }

    /// The maximum of a standing column: the bilinear value of each sample
    /// made once per voxel slice the column crosses, and every texel takes
    /// the largest of its samples between its two slices (the line and
    /// slices of colunasVerticais).
    void colunaMaxima(int is, const double c0[3], const double dc0[3], int z0, int z1,
                      std::vector<vtkIdType>& deslocamento, std::vector<float>& fx, std::vector<float>& fy,
                      std::vector<float>& tabela) const {
        const vtkIdType sx = v.passo[0], sy = v.passo[1], sz = v.passo[2];
        const int nz = z1 - z0 + 1;
        deslocamento.resize(static_cast<size_t>(amostras));
        fx.resize(static_cast<size_t>(amostras));
        fy.resize(static_cast<size_t>(amostras));
        for (int k = 0; k < amostras; ++k) {
            const double x = c0[0] + k * dc0[0], y = c0[1] + k * dc0[1];
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            deslocamento[k] = ix * sx + iy * sy;
            fx[k] = static_cast<float>(x - ix);
            fy[k] = static_cast<float>(y - iy);
        }
        tabela.resize(static_cast<size_t>(nz) * amostras);
        for (int z = 0; z < nz; ++z) {
            const T* fatia = voxels + static_cast<vtkIdType>(z0 + z) * sz;
            float* linha = &tabela[static_cast<size_t>(z) * amostras];
            for (int k = 0; k < amostras; ++k) {
                const T* p = fatia + deslocamento[k];
                const float a0 = p[0] + fx[k] * (static_cast<float>(p[sx]) - p[0]);
                const float a1 = p[sy] + fx[k] * (static_cast<float>(p[sy + sx]) - p[sy]);
                linha[k] = a0 + fy[k] * (a1 - a0);
            }
        }
        for (int it = 0; it < nt; ++it) {
            const vtkIdType texel = static_cast<vtkIdType>(it) * ns + is;
            int iz;
            float fz;
            alturaTexel(is, it, z0, iz, fz);
            const float* b0 = &tabela[static_cast<size_t>(iz) * amostras];
            const float* b1 = b0 + amostras;
            float valor = -std::numeric_limits<float>::infinity();
            for (int k = 0; k < amostras; ++k) valor = std::max(valor, b0[k] + fz * (b1[k] - b0[k]));
            saida[sEmX ? texel : static_cast<vtkIdType>(is) * nt + it] = valor;
        }
    }

    /// The column pass over blocks [b0, b1) of kColunasBloco columns. The
    /// columns that do not stand vertically (a tilted sheet, a line leaving
    /// the volume, a texel not covered) are left to the row pass.
    void colunas(vtkIdType b0, vtkIdType b1) const {
        if (!maxima) {
            Rascunho r;
            for (vtkIdType b = b0; b < b1; ++b) blocoMedia(b, r);
            return;
        }
        std::vector<vtkIdType> deslocamento;
        std::vector<float> fx, fy, tabela;
        Bloco bl;
        for (vtkIdType b = b0; b < b1; ++b) {
            colunasVerticais(b, bl);
            for (int j = 0; j < bl.n; ++j) {
                if (bl.ok[j])
                    colunaMaxima(bl.primeira + j, bl.c0[j], bl.dc0[j], bl.z0[j], bl.z1[j], deslocamento, fx, fy,
                                 tabela);
                colunaFeita[bl.primeira + j] = bl.ok[j] ? 1 : 0;
            }
        }
    }

    /// Index-space start and step of a texel's sample line.
    void linhaDoTexel(vtkIdType texel, double c[3], double dc[3]) const {
        const double* p = posicoes + 3 * texel;
        const double* nr = normais + 3 * texel;
        for (int a = 0; a < 3; ++a) {
            c[a] = (p[a] + inicio * nr[a] - v.origem[a]) / v.espacamento[a] - v.ext0[a];
            dc[a] = passoNormal * nr[a] / v.espacamento[a];
        }
    }

    /// The blend of a line that may leave the volume: the samples inside.
    float comVerificacao(double c[3], const double dc[3]) const {
        double soma = 0, maior = -std::numeric_limits<double>::infinity();
        int n = 0;
        for (int k = 0; k < amostras; ++k) {
            double valor;
            if (trilinear(c, valor)) {
                soma += valor;
                maior = std::max(maior, valor);
                ++n;
            }
            for (int a = 0; a < 3; ++a) c[a] += dc[a];
        }
        return n == 0 ? fora : static_cast<float>(maxima ? maior : soma / n);
    }
};

/// The blend over voxels of type T, with the settings of `base`.
template <typename T>
void misturarComo(const T* voxels, const Mistura<char>& base) {
    std::vector<std::uint8_t> feitas(static_cast<size_t>(base.ns), 0);
    Mistura<T> m{voxels,        base.v,    base.posicoes, base.normais,     base.cobertos,      base.saida,
                 base.ns,       base.nt,   base.sEmX,     base.maxima,      base.inicio,        base.passoNormal,
                 base.amostras, base.fora, feitas.data(), base.colunasEmPe, base.linhasColunas, base.alturasColunas};
    const vtkIdType blocos = (base.ns + Mistura<T>::kColunasBloco - 1) / Mistura<T>::kColunasBloco;
    vtkSMPTools::For(0, blocos, [&m](vtkIdType b0, vtkIdType b1) { m.colunas(b0, b1); });
    if (std::find(feitas.begin(), feitas.end(), 0) == feitas.end()) return;
    vtkSMPTools::For(0, (base.nt + Mistura<T>::kBloco - 1) / Mistura<T>::kBloco, m);
}

double menorEspacamento(vtkImageData* im) {
    const double* e = im->GetSpacing();
    double m = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a)
        if (std::abs(e[a]) > 1e-9) m = std::min(m, std::abs(e[a]));
    return std::isfinite(m) ? m : 1.0;
}

}  // namespace

CAmostradorSuperficie::CAmostradorSuperficie() : propriedade(vtkSmartPointer<vtkImageProperty>::New()) {
    SetNumberOfInputPorts(0);
    SetNumberOfOutputPorts(1);
    propriedade->SetInterpolationTypeToLinear();
}

CAmostradorSuperficie::~CAmostradorSuperficie() = default;

void CAmostradorSuperficie::setGeometria(vtkAlgorithmOutput* saida) {
    vtkAlgorithm* produtor = saida ? saida->GetProducer() : nullptr;
    const int porta = saida ? saida->GetIndex() : 0;
    if (produtor == produtorGeometria && porta == portaGeometria) return;
    produtorGeometria = produtor;
    portaGeometria = porta;
    Modified();
}

void CAmostradorSuperficie::setSonda(vtkPolyData* s) {
    if (s == sonda) return;
    sonda = s;
    Modified();
}

void CAmostradorSuperficie::setFonte(vtkImageData* f) {
    if (f == fonte) return;
    fonte = f;
    Modified();
}

void CAmostradorSuperficie::setModoMistura(int modo) {
    modo = modo == MisturaMaxima ? MisturaMaxima : MisturaMedia;
    if (modo == modoMistura) return;
    modoMistura = modo;
    Modified();
}

void CAmostradorSuperficie::setLarguraMistura(double largura) {
    if (!std::isfinite(largura) || largura == larguraMistura) return;
    larguraMistura = largura;
    Modified();
}

void CAmostradorSuperficie::setJanela(double janela) {
    if (janela != propriedade->GetColorWindow()) propriedade->SetColorWindow(janela);
}

void CAmostradorSuperficie::setNivel(double nivel) {
    if (nivel != propriedade->GetColorLevel()) propriedade->SetColorLevel(nivel);
}

double CAmostradorSuperficie::getJanela() const {
    return propriedade->GetColorWindow();
}

double CAmostradorSuperficie::getNivel() const {
    return propriedade->GetColorLevel();
}

void CAmostradorSuperficie::setDimensoes(int ns, int nt) {
    ns = ns <= 0 ? 0 : std::min(ns, kMaxTexels);
    nt = nt <= 0 ? 0 : std::min(nt, kMaxTexels);
    if (ns == dimensoes[0] && nt == dimensoes[1]) return;
    dimensoes[0] = ns;
    dimensoes[1] = nt;
    Modified();
}

vtkMTimeType CAmostradorSuperficie::GetMTime() {
    vtkMTimeType t = Superclass::GetMTime();
    if (produtorGeometria) t = std::max(t, produtorGeometria->GetMTime());
    if (sonda) t = std::max(t, sonda->GetMTime());
    if (fonte) t = std::max(t, fonte->GetMTime());
    return t;
}

CAmostradorSuperficie::Plano CAmostradorSuperficie::lerPlano() {
    Plano p;
    if (!produtorGeometria) return p;
    produtorGeometria->Update(portaGeometria);
    auto* poli = vtkPolyData::SafeDownCast(produtorGeometria->GetOutputDataObject(portaGeometria));
    vtkDataArray* tc = poli ? poli->GetPointData()->GetTCoords() : nullptr;
    if (!tc || tc->GetNumberOfComponents() < 2) {
        vtkErrorMacro(<< "the geometry has no texture coordinates");
        return p;
    }
    bool achado[3] = {false, false, false};
    double cantos[3][3];
    const double alvo[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (vtkIdType i = 0; i < poli->GetNumberOfPoints(); ++i) {
        const double u = tc->GetComponent(i, 0), w = tc->GetComponent(i, 1);
        for (int k = 0; k < 3; ++k)
            if (!achado[k] && std::abs(u - alvo[k][0]) < 1e-9 && std::abs(w - alvo[k][1]) < 1e-9) {
                poli->GetPoint(i, cantos[k]);
                achado[k] = true;
            }
    }
    if (!achado[0] || !achado[1] || !achado[2]) {
        vtkErrorMacro(<< "the geometry lacks a corner of its texture square");
        return p;
    }
    for (int a = 0; a < 3; ++a) {
        p.origem[a] = cantos[0][a];
        p.eixoS[a] = cantos[1][a] - cantos[0][a];
        p.eixoT[a] = cantos[2][a] - cantos[0][a];
    }
    // Scene-aligned axes, pointing the positive way, in a plane of constant z.
    const bool sx = p.eixoS[0] > 0 && p.eixoS[1] == 0 && p.eixoT[1] > 0 && p.eixoT[0] == 0;
    const bool sy = p.eixoS[1] > 0 && p.eixoS[0] == 0 && p.eixoT[0] > 0 && p.eixoT[1] == 0;
    if ((!sx && !sy) || p.eixoS[2] != 0 || p.eixoT[2] != 0) {
        vtkErrorMacro(<< "the geometry's texture axes do not run along scene x and y");
        return p;
    }
    p.sEmX = sx;
    p.valido = true;
    return p;
}

void CAmostradorSuperficie::dimensoesEfetivas(const Plano& p, int& ns, int& nt) const {
    ns = dimensoes[0];
    nt = dimensoes[1];
    const double texel = fonte ? menorEspacamento(fonte) : 1.0;
    auto automatico = [texel](const double* eixo) {
        const double l = vtkMath::Norm(eixo);
        return static_cast<int>(std::min<double>(kMaxTexels, std::max(1.0, std::ceil(l / texel - 1e-9))));
    };
    if (ns <= 0) ns = p.valido ? automatico(p.eixoS) : 1;
    if (nt <= 0) nt = p.valido ? automatico(p.eixoT) : 1;
}

int CAmostradorSuperficie::RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector* saida) {
    plano = lerPlano();
    int ns, nt;
    dimensoesEfetivas(plano, ns, nt);
    if (!plano.valido || !fonte || !sonda) ns = nt = 1;
    const int nx = plano.sEmX ? ns : nt, ny = plano.sEmX ? nt : ns;
    double origem[3] = {0, 0, 0}, espacamento[3] = {1, 1, 1};
    if (plano.valido) {
        const double lx = plano.sEmX ? plano.eixoS[0] : plano.eixoT[0];
        const double ly = plano.sEmX ? plano.eixoT[1] : plano.eixoS[1];
        espacamento[0] = lx / nx;
        espacamento[1] = ly / ny;
        // Pixels centred in their texel tile the rectangle exactly.
        origem[0] = plano.origem[0] + espacamento[0] / 2;
        origem[1] = plano.origem[1] + espacamento[1] / 2;
        origem[2] = plano.origem[2];
    }
    vtkInformation* info = saida->GetInformationObject(0);
    const int extensao[6] = {0, nx - 1, 0, ny - 1, 0, 0};
    info->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extensao, 6);
    info->Set(vtkDataObject::ORIGIN(), origem, 3);
    info->Set(vtkDataObject::SPACING(), espacamento, 3);
    vtkDataObject::SetPointDataActiveScalarInfo(info, VTK_FLOAT, 1);
    return 1;
}

void CAmostradorSuperficie::mapear(int ns, int nt) {
    const size_t total = static_cast<size_t>(ns) * static_cast<size_t>(nt);
    // Only the coverage starts over: a texel's position and normal are read
    // only once it is covered.
    posicoes.resize(3 * total);
    normais.resize(3 * total);
    cobertos.assign(total, 0);
    mapaS = ns;
    mapaT = nt;
    ++mapeamentos;
    // An empty sheet (a curve of one place) covers nothing.
    if (sonda->GetNumberOfCells() == 0) return;
    vtkDataArray* tc = sonda->GetPointData()->GetTCoords();
    if (!tc || tc->GetNumberOfComponents() < 2) {
        vtkErrorMacro(<< "the probe surface has no texture coordinates");
        return;
    }
    vtkDataArray* nrm = sonda->GetPointData()->GetNormals();
    vtkPoints* pts = sonda->GetPoints();
    if (!pts) return;

    // The triangles in texel space (texel centres at integer coordinates),
    // then every texel row filled from them on the SMP threads: a row is
    // written by one thread only, and the triangles are tried in the
    // sheet's order, so where two touch the first one wins.
    struct Triangulo {
        double x[3], y[3], p[3][3], n[3][3], area;
        int t0, t1, s0, s1;
    };
    std::vector<Triangulo> triangulos;
    auto triangulo = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
        const vtkIdType id[3] = {a, b, c};
        Triangulo r;
        for (int k = 0; k < 3; ++k) {
            r.x[k] = tc->GetComponent(id[k], 0) * ns - 0.5;
            r.y[k] = tc->GetComponent(id[k], 1) * nt - 0.5;
            pts->GetPoint(id[k], r.p[k]);
        }
        double face[3] = {0, 0, 1};
        if (!nrm) {
            double u[3], w[3];
            for (int i = 0; i < 3; ++i) {
                u[i] = r.p[1][i] - r.p[0][i];
                w[i] = r.p[2][i] - r.p[0][i];
            }
            vtkMath::Cross(u, w, face);
            vtkMath::Normalize(face);
        }
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) r.n[k][i] = nrm ? nrm->GetComponent(id[k], i) : face[i];
        r.area = (r.x[1] - r.x[0]) * (r.y[2] - r.y[0]) - (r.x[2] - r.x[0]) * (r.y[1] - r.y[0]);
        if (std::abs(r.area) < 1e-12) return;
        r.t0 = std::max(0, static_cast<int>(std::ceil(std::min({r.y[0], r.y[1], r.y[2]}) - 1e-9)));
        r.t1 = std::min(nt - 1, static_cast<int>(std::floor(std::max({r.y[0], r.y[1], r.y[2]}) + 1e-9)));
        r.s0 = std::max(0, static_cast<int>(std::ceil(std::min({r.x[0], r.x[1], r.x[2]}) - 1e-9)));
        r.s1 = std::min(ns - 1, static_cast<int>(std::floor(std::max({r.x[0], r.x[1], r.x[2]}) + 1e-9)));
        if (r.t0 <= r.t1 && r.s0 <= r.s1) triangulos.push_back(r);
    };

    vtkNew<vtkIdList> ids;
    vtkCellArray* polys = sonda->GetPolys();
    for (polys->InitTraversal(); polys->GetNextCell(ids);)
        for (vtkIdType k = 1; k + 1 < ids->GetNumberOfIds(); ++k)
            triangulo(ids->GetId(0), ids->GetId(k), ids->GetId(k + 1));
    vtkCellArray* faixas = sonda->GetStrips();
    for (faixas->InitTraversal(); faixas->GetNextCell(ids);)
        for (vtkIdType k = 0; k + 2 < ids->GetNumberOfIds(); ++k)
            triangulo(ids->GetId(k), ids->GetId(k + 1), ids->GetId(k + 2));

    // One texel row (one height) per task: a row is a contiguous run of
    // the map, and the triangles are tried in the sheet's order, so where
    // two touch the first one wins.
    vtkSMPTools::For(0, nt, [&](vtkIdType inicioT, vtkIdType fimT) {
        for (vtkIdType itId = inicioT; itId < fimT; ++itId) {
            const int it = static_cast<int>(itId);
            for (const Triangulo& r : triangulos) {
                if (it < r.t0 || it > r.t1) continue;
                for (int is = r.s0; is <= r.s1; ++is) {
                    const size_t texel = indiceTexel(is, it);
                    if (cobertos[texel]) continue;
                    const double b1 = ((is - r.x[0]) * (r.y[2] - r.y[0]) - (r.x[2] - r.x[0]) * (it - r.y[0])) / r.area;
                    const double b2 = ((r.x[1] - r.x[0]) * (it - r.y[0]) - (is - r.x[0]) * (r.y[1] - r.y[0])) / r.area;
                    const double b0 = 1 - b1 - b2;
                    const double eps = -1e-9;
                    if (b0 < eps || b1 < eps || b2 < eps) continue;
                    double normal[3];
                    for (int i = 0; i < 3; ++i) {
                        posicoes[3 * texel + i] = b0 * r.p[0][i] + b1 * r.p[1][i] + b2 * r.p[2][i];
                        normal[i] = b0 * r.n[0][i] + b1 * r.n[1][i] + b2 * r.n[2][i];
                    }
                    if (vtkMath::Normalize(normal) <= 0) continue;
                    for (int i = 0; i < 3; ++i) normais[3 * texel + i] = normal[i];
                    cobertos[texel] = 1;
                }
            }
        }
    });
}

void CAmostradorSuperficie::resumirColunas() {
    const int ns = mapaS, nt = mapaT;
    colunasEmPe.assign(static_cast<size_t>(ns), 0);
    linhasColunas.assign(static_cast<size_t>(kLinhaColuna) * ns, 0.0);
    alturasColunas.resize(static_cast<size_t>(ns) * nt);
    // Blocks of neighbouring columns read a texel row at a time: the map
    // lies row by row, so a column alone would read a cache line per texel.
    constexpr int kBloco = 16;
    vtkSMPTools::For(0, (ns + kBloco - 1) / kBloco, [&](vtkIdType b0, vtkIdType b1) {
        for (vtkIdType b = b0; b < b1; ++b) {
            const int primeira = static_cast<int>(b) * kBloco, fim = std::min(ns, primeira + kBloco);
            bool emPe[kBloco];
            for (int is = primeira; is < fim; ++is) {
                const double* p = &posicoes[3 * is];
                const double* n = &normais[3 * is];
                emPe[is - primeira] = cobertos[is] && std::abs(n[2]) <= 1e-10;
                double* l = &linhasColunas[static_cast<size_t>(kLinhaColuna) * is];
                const double linha[kLinhaColuna] = {p[0], p[1], n[0], n[1], p[2], p[2]};
                std::copy(linha, linha + kLinhaColuna, l);
            }
            for (int it = 0; it < nt; ++it)
                for (int is = primeira; is < fim; ++is) {
                    const size_t texel = indiceTexel(is, it);
                    const double* p = &posicoes[3 * texel];
                    const double* n = &normais[3 * texel];
                    double* l = &linhasColunas[static_cast<size_t>(kLinhaColuna) * is];
                    alturasColunas[static_cast<size_t>(is) * nt + it] = p[2];
                    bool& e = emPe[is - primeira];
                    e = e && cobertos[texel] && std::abs(p[0] - l[0]) <= 1e-9 && std::abs(p[1] - l[1]) <= 1e-9 &&
                        std::abs(n[0] - l[2]) <= 1e-12 && std::abs(n[1] - l[3]) <= 1e-12 && std::abs(n[2]) <= 1e-10;
                    l[4] = std::min(l[4], p[2]);
                    l[5] = std::max(l[5], p[2]);
                }
            for (int is = primeira; is < fim; ++is) colunasEmPe[is] = emPe[is - primeira] ? 1 : 0;
        }
    });
}

std::vector<double> CAmostradorSuperficie::deslocamentosMistura() const {
    if (!(larguraMistura > 0) || !fonte) return {0.0};
    const double passo = menorEspacamento(fonte);
    const int n = std::max(1, static_cast<int>(std::ceil(larguraMistura / passo - 1e-6)));
    std::vector<double> d(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) d[static_cast<size_t>(k)] = -larguraMistura / 2 + (k + 0.5) * larguraMistura / n;
    return d;
}

double CAmostradorSuperficie::valorFora() {
    vtkDataArray* s = fonte ? fonte->GetPointData()->GetScalars() : nullptr;
    if (!s || s->GetNumberOfTuples() == 0) return 0.0;
    // The range of a whole volume is a pass over it: kept until the
    // voxels change.
    if (s != arrayFora || s->GetMTime() != tempoFora) {
        valorForaCache = s->GetRange(0)[0];
        arrayFora = s;
        tempoFora = s->GetMTime();
    }
    return valorForaCache;
}

void CAmostradorSuperficie::misturar(float* saida, int ns, int nt, bool sEmX) {
    ++misturas;
    vtkDataArray* escalares = fonte->GetPointData()->GetScalars();
    const float fora = static_cast<float>(valorFora());
    if (!escalares || escalares->GetNumberOfTuples() == 0) {
        std::fill(saida, saida + static_cast<size_t>(ns) * nt, fora);
        return;
    }
    Volume v;
    fonte->GetOrigin(v.origem);
    fonte->GetSpacing(v.espacamento);
    const int* ext = fonte->GetExtent();
    for (int a = 0; a < 3; ++a) {
        v.ext0[a] = ext[2 * a];
        v.n[a] = ext[2 * a + 1] - ext[2 * a] + 1;
        if (v.espacamento[a] == 0) v.espacamento[a] = 1;
    }
    v.passo[0] = escalares->GetNumberOfComponents();
    v.passo[1] = v.passo[0] * v.n[0];
    v.passo[2] = v.passo[1] * v.n[1];
    const std::vector<double> d = deslocamentosMistura();
    const double passoNormal = d.size() > 1 ? d[1] - d[0] : 0.0;
    const Mistura<char> base{nullptr,
                             v,
                             posicoes.data(),
                             normais.data(),
                             cobertos.data(),
                             saida,
                             ns,
                             nt,
                             sEmX,
                             modoMistura == MisturaMaxima,
                             d.front(),
                             passoNormal,
                             static_cast<int>(d.size()),
                             fora,
                             nullptr,
                             colunasEmPe.data(),
                             linhasColunas.data(),
                             alturasColunas.data()};
    switch (escalares->GetDataType()) {
        vtkTemplateMacro(misturarComo(static_cast<const VTK_TT*>(escalares->GetVoidPointer(0)), base));
        default:
            vtkErrorMacro(<< "unsupported scalar type of the source");
            std::fill(saida, saida + static_cast<size_t>(ns) * nt, fora);
    }
}

int CAmostradorSuperficie::RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* saidaInfo) {
    vtkImageData* saida = vtkImageData::GetData(saidaInfo);
    vtkInformation* info = saidaInfo->GetInformationObject(0);
    int extensao[6];
    info->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extensao);
    saida->SetExtent(extensao);
    saida->AllocateScalars(VTK_FLOAT, 1);
    auto* valores = static_cast<float*>(saida->GetScalarPointer());
    const vtkIdType total = saida->GetNumberOfPoints();
    if (!plano.valido || !fonte || !sonda) {
        std::fill(valores, valores + total, 0.0f);
        return 1;
    }
    int ns, nt;
    dimensoesEfetivas(plano, ns, nt);
    vtkMTimeType tempoGeometria = sonda->GetMTime();
    if (vtkDataObject* g = produtorGeometria->GetOutputDataObject(portaGeometria))
        tempoGeometria = std::max(tempoGeometria, g->GetMTime());
    if (ns != mapaS || nt != mapaT || tempoGeometria > tempoMapa || posicoes.empty()) {
        mapear(ns, nt);
        resumirColunas();
        tempoMapa = tempoGeometria;
    }
    misturar(valores, ns, nt, plano.sEmX);
    return 1;
}

bool CAmostradorSuperficie::texel(int is, int it, double posicao[3], double normal[3]) const {
    if (is < 0 || it < 0 || is >= mapaS || it >= mapaT) return false;
    const size_t k = indiceTexel(is, it);
    if (!cobertos[k]) return false;
    for (int i = 0; i < 3; ++i) {
        posicao[i] = posicoes[3 * k + i];
        normal[i] = normais[3 * k + i];
    }
    return true;
}

void CAmostradorSuperficie::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "Geometria: " << static_cast<void*>(produtorGeometria.Get()) << " porta " << portaGeometria << "\n";
    os << indent << "Sonda: " << static_cast<void*>(sonda.Get()) << "\n";
    os << indent << "Fonte: " << static_cast<void*>(fonte.Get()) << "\n";
    os << indent << "ModoMistura: " << (modoMistura == MisturaMaxima ? "maximo" : "media") << "\n";
    os << indent << "LarguraMistura: " << larguraMistura << "\n";
    os << indent << "Janela: " << getJanela() << "  Nivel: " << getNivel() << "\n";
    os << indent << "Dimensoes: " << dimensoes[0] << " x " << dimensoes[1] << "\n";
    os << indent << "Mapa: " << mapaS << " x " << mapaT << "  mapeamentos " << mapeamentos << "  misturas " << misturas
       << "\n";
}

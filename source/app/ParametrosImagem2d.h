#pragma once
// The 2D display block of one group of 2D views (slice views, panoramic
// view or cross-sections): sharpening, window and level, lighting, opacity
// and slab thickness. 64 bytes, little-endian, embedded byte for byte in the
// 2D preset file and in the saved view state:
//   0 sharpen (int32) | 4 padding | 8 raio | 16 window | 24 level |
//   32 ambiente | 40 difuso | 48 opacidade | 56 thickness (doubles)

#include <QByteArray>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

struct ParametrosImagem2d {
    static constexpr std::size_t TAMANHO = 64;

    std::int32_t sharpen = 0;  ///< first sharpening parameter
    std::int32_t preenchimento = 0;
    double raio = 0;    ///< second sharpening parameter
    double window = 0;  ///< window width
    double level = 0;   ///< window centre
    double ambiente = 0;
    double difuso = 0;
    double opacidade = 0;
    double thickness = 0;  ///< slab thickness of the views' mappers

    void gravar(char* base, std::size_t deslocamento) const;
    void ler(const char* base, std::size_t deslocamento);
};
static_assert(sizeof(ParametrosImagem2d) == ParametrosImagem2d::TAMANHO, "2D block is 64 bytes");
static_assert(offsetof(ParametrosImagem2d, raio) == 8 && offsetof(ParametrosImagem2d, thickness) == 56,
              "2D block layout");

/// Sets every field of the block to 0.
void limparBlocoPreset(ParametrosImagem2d* bloco);
/// "sharpen" (integer), "raio", "window", "level", "ambiente", "difuso",
/// "opacidade", "thickness" (numbers).
QJsonObject presetParaJson(const ParametrosImagem2d& bloco);
/// Fills the block from those keys; a missing key reads as 0.
void presetDeJson(ParametrosImagem2d* bloco, const QJsonObject& objeto);

#pragma once
// An overlay record of a slide (216 bytes in the presentation file). Only
// the references are read here: the int32 point ids at 136, 140, 144, 148,
// 168, 172, 176 and 180 and the factor ids at 152, 156, 160 and 164 (0 for
// none). The bytes are kept as read, so a presentation is saved unchanged.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

struct SobreposicaoSlide {
    static constexpr std::size_t TAMANHO = 216;
    static constexpr std::size_t kPontos[8] = {136, 140, 144, 148, 168, 172, 176, 180};
    static constexpr std::size_t kFatores[4] = {152, 156, 160, 164};

    char dados[TAMANHO] = {};

    /// Numbers and point cleared.
    SobreposicaoSlide() = default;

    /// The i-th point id (0..7) and factor id (0..3).
    std::int32_t idPonto(int i) const;
    std::int32_t idFator(int i) const;
    void definirIdPonto(int i, std::int32_t id);
    void definirIdFator(int i, std::int32_t id);

    QByteArray paraBytes() const { return QByteArray(dados, static_cast<int>(TAMANHO)); }
    void lerBytes(const char* origem, std::size_t n);
};
static_assert(sizeof(SobreposicaoSlide) == SobreposicaoSlide::TAMANHO, "SobreposicaoSlide is 216 bytes");

#pragma once
// One detail row of an analysis: one line of what an analysis report shows
// (a factor, a point, a text or a picture). 752 bytes when stored inside an
// analysis file; in memory it also caches the row's factor definition (not
// stored, after the 752 bytes).
//
// Stored layout, little-endian, texts UTF-8 NUL-terminated:
//   0 fator (factor id) | 4 tipo (0 none, 1 factor, 2 point, 3 text,
//   4 picture/stl) | 8 texto[200] | 208 formatacao (font record, 32) |
//   240 ponto (point id) | 244 mostraNomePonto | 245 reserved[507]

#include "stores/Formatacao.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

struct CPontoCalculado;

struct RelatorioDetalhe {
    static constexpr std::size_t TAMANHO = 752;

    std::int32_t fator;
    std::int32_t tipo;
    char texto[200];
    Formatacao formatacao;
    std::int32_t ponto;
    bool mostraNomePonto;
    char reservado[507];
    /// The cached factor definition (not owned, not stored).
    CPontoCalculado* definicaoCache;

    /// Factor, kind and point 0, empty text, "Arial" 8.25, no cached factor.
    RelatorioDetalhe();

    void setFator(CPontoCalculado* definicao) { definicaoCache = definicao; }

    /// {"fator", "tipo", "ponto", "formatacao", "mostraNomePonto"}; the text
    /// is not part of it.
    QJsonObject paraJson() const;

    QByteArray paraBytes() const;
    /// Reads a whole stored row; the cached factor is cleared.
    void deBytes(const char* dados);
    /// Reads the first `n` bytes; the rest keeps its current values.
    void lerBytes(const char* dados, std::size_t n);
};
static_assert(offsetof(RelatorioDetalhe, texto) == 8 && offsetof(RelatorioDetalhe, formatacao) == 208 &&
                  offsetof(RelatorioDetalhe, ponto) == 240 && offsetof(RelatorioDetalhe, mostraNomePonto) == 244 &&
                  offsetof(RelatorioDetalhe, reservado) == 245 &&
                  offsetof(RelatorioDetalhe, definicaoCache) == RelatorioDetalhe::TAMANHO,
              "RelatorioDetalhe layout");
static_assert(sizeof(RelatorioDetalhe) == RelatorioDetalhe::TAMANHO + sizeof(void*),
              "RelatorioDetalhe is its 752 stored bytes and the cached pointer");

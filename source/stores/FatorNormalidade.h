#pragma once
// The normal range of a factor for one sex, race, norm table and age band
// (1120 bytes; one "FatoresNormalidade/%1.ftn" file per record and the
// per-case copies).
//
// Memory layout = file layout, little-endian, texts UTF-8 NUL-terminated:
//   0 id | 4 fator (factor id) | 8 sexo[12] ("Masculino"/"Feminino"; only
//   the first byte is compared) | 20 tabela (0 standard, 1 Michigan) |
//   24 raca (race id) | 28 cor (16-byte colour) | 44 descricao[500] |
//   544 idadeInicio | 552 idadeFim | 560 valorInicio | 568 valorFim |
//   576 variacao[20] | 596 normal[20] | 616 codigo | 620 reserved[500]

#include "stores/CorBinaria.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct FatorNormalidade {
    static constexpr std::size_t TAMANHO = 1120;

    std::int32_t id;
    std::int32_t fator;
    char sexo[12];
    std::int32_t tabela;
    std::int32_t raca;
    CorBinaria cor;
    char descricao[500];
    double idadeInicio;
    double idadeFim;
    double valorInicio;
    double valorFim;
    char variacao[20];
    char normal[20];
    std::int32_t codigo;
    char reservado[500];

    /// Every number 0, every text empty except sexo "M", the colour invalid.
    FatorNormalidade();

    /// True when the first byte of sexo equals `sexoCaso`.
    bool mesmoSexo(char sexoCaso) const { return sexo[0] == sexoCaso; }

    QByteArray paraBytes() const;
    void deBytes(const char* dados);
    /// Reads the first `n` bytes; the rest keeps its current values.
    void lerBytes(const char* dados, std::size_t n);
};
static_assert(sizeof(FatorNormalidade) == FatorNormalidade::TAMANHO, "FatorNormalidade is 1120 bytes");
static_assert(offsetof(FatorNormalidade, sexo) == 8 && offsetof(FatorNormalidade, tabela) == 20 &&
                  offsetof(FatorNormalidade, cor) == 28 && offsetof(FatorNormalidade, descricao) == 44 &&
                  offsetof(FatorNormalidade, idadeInicio) == 544 && offsetof(FatorNormalidade, valorFim) == 568 &&
                  offsetof(FatorNormalidade, variacao) == 576 && offsetof(FatorNormalidade, normal) == 596 &&
                  offsetof(FatorNormalidade, codigo) == 616 && offsetof(FatorNormalidade, reservado) == 620,
              "FatorNormalidade layout");

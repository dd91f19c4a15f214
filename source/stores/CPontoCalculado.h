#pragma once
// The factor definition of the analysis protocol (728 bytes; one
// "Fatores/%1.ftr" file per record and the per-case copies): a measurement,
// line, angle or plane computed from points and other factors.
//
// Memory layout = file layout, little-endian, texts UTF-8 NUL-terminated:
//   0 id | 4 nome[52] | 56 sequencia | 60 tipoCalculo | 64 tipo (0 factor,
//   1 chart, 2 3D chart) | 68 cor (16-byte colour) | 84 consideraDirecaoX |
//   85 consideraDirecaoY | 86 inverterSinal | 87 padding | 88 desvio x,y,z |
//   112 posicaoImpressao | 116 ponto1..ponto4 | 132 fator1..fator4 |
//   148 ponto1reta1 | 152 ponto1reta2 | 156 ponto2reta1 | 160 ponto2reta2 |
//   164 padding | 168 parametro1 | 176 parametro2 | 184 espessura |
//   188 estilo (0 solid .. 4 dash-dot-dot) | 192 vertical | 193 texto[23] |
//   216 argb | 220 consideraDirecaoZ | 221 traduzir ('S') | 222 nomeeng[50] |
//   272 nomeesp[50] | 322 reserved[406] (kept as read, zero in a new record)

#include "app/Ponto3d.h"
#include "stores/CorBinaria.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

struct CPontoCalculado {
    static constexpr std::size_t TAMANHO = 728;

    std::int32_t id;
    char nome[52];
    std::int32_t sequencia;
    std::int32_t tipoCalculo;
    std::int32_t tipo;
    CorBinaria cor;
    bool consideraDirecaoX;
    bool consideraDirecaoY;
    bool inverterSinal;
    char preenchimento1[1];
    Ponto3d desvio;
    std::int32_t posicaoImpressao;
    std::int32_t ponto1, ponto2, ponto3, ponto4;
    std::int32_t fator1, fator2, fator3, fator4;
    std::int32_t ponto1reta1;
    std::int32_t ponto1reta2;
    std::int32_t ponto2reta1;
    std::int32_t ponto2reta2;
    char preenchimento2[4];
    double parametro1;
    double parametro2;
    std::int32_t espessura;
    std::int32_t estilo;
    bool vertical;
    char texto[23];
    std::int32_t argb;
    bool consideraDirecaoZ;
    char traduzir;
    char nomeeng[50];
    char nomeesp[50];
    char reservado[406];

    /// Every number, flag and text cleared, the colour invalid, traduzir 'S'.
    CPontoCalculado();

    QByteArray paraBytes() const;
    void deBytes(const char* dados);
    /// Reads the first `n` bytes; the rest keeps its current values.
    void lerBytes(const char* dados, std::size_t n);

    QString textoNome() const;

    /// The JSON form (keys "id", "nome", "sequencia", "tipoCalculo", "tipo",
    /// "cor", "consideraDirecaoX/Y/Z", "inverterSinal", "desvio",
    /// "posicaoImpressao", "ponto1".."ponto4", "fator1".."fator4", the four
    /// line points, "parametro1/2", "espessura", "estilo", "vertical",
    /// "texto", "argb", "traduzir" (its character code), "nomeeng",
    /// "nomeesp").
    QJsonObject paraJson() const;

    /// The unit text shown after the value of `definicao`: " °" when its
    /// tipoCalculo, or that of `outro` when given, is an angle (7, 8, 29-34,
    /// 39); " %" when its own tipoCalculo is 12 (this wins); else " mm".
    static QString unidade(const CPontoCalculado* definicao, const CPontoCalculado* outro = nullptr);
};
static_assert(sizeof(CPontoCalculado) == CPontoCalculado::TAMANHO, "CPontoCalculado is 728 bytes");
static_assert(offsetof(CPontoCalculado, tipoCalculo) == 60 && offsetof(CPontoCalculado, cor) == 68 &&
                  offsetof(CPontoCalculado, consideraDirecaoX) == 84 && offsetof(CPontoCalculado, desvio) == 88 &&
                  offsetof(CPontoCalculado, ponto1) == 116 && offsetof(CPontoCalculado, fator1) == 132 &&
                  offsetof(CPontoCalculado, ponto1reta1) == 148 && offsetof(CPontoCalculado, ponto2reta2) == 160 &&
                  offsetof(CPontoCalculado, parametro1) == 168 && offsetof(CPontoCalculado, vertical) == 192 &&
                  offsetof(CPontoCalculado, argb) == 216 && offsetof(CPontoCalculado, traduzir) == 221 &&
                  offsetof(CPontoCalculado, nomeesp) == 272 && offsetof(CPontoCalculado, reservado) == 322,
              "CPontoCalculado layout");

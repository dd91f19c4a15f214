#pragma once
// The landmark point record of the analysis protocol (928 bytes; one
// "Pontos/%1.pto" file per record and the per-case copies).
//
// Memory layout = file layout, little-endian, texts UTF-8 NUL-terminated:
//   0 id | 4 nome[50] | 54 sigla[10] | 64 descricao[500] | 564 sequencia |
//   568 x, y, z | 592 filtro1[20] | 612 filtro2[20] | 632 filtro3[20] |
//   652 tipo (0 landmark, 1 calculated) | 656 ferramenta[20] |
//   676 pontoF1..pontoF6 (reference point ids) | 700 padding |
//   704 desvioFerramenta1..6 (x, y, z each) | 848 cor (16-byte colour) |
//   864 aux1 | 872 aux2 | 880 tipoCalculo | 884 grupo | 888 aux3 |
//   896 sx[10] | 906 sy[10] | 916 sz[10] | 926 padding
// A calculated point uses pontoF1..pontoF4 as its points 1 to 4 and
// aux1..aux3, sx..sz as its parameters.

#include "app/Ponto3d.h"
#include "stores/CorBinaria.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

struct Ponto {
    static constexpr std::size_t TAMANHO = 928;

    std::int32_t id;
    char nome[50];
    char sigla[10];
    char descricao[500];
    std::int32_t sequencia;
    double x, y, z;
    char filtro1[20];
    char filtro2[20];
    char filtro3[20];
    std::int32_t tipo;
    char ferramenta[20];
    std::int32_t pontoF1, pontoF2, pontoF3, pontoF4, pontoF5, pontoF6;
    char preenchimento1[4];
    Ponto3d desvioFerramenta1, desvioFerramenta2, desvioFerramenta3;
    Ponto3d desvioFerramenta4, desvioFerramenta5, desvioFerramenta6;
    CorBinaria cor;
    double aux1;
    double aux2;
    std::int32_t tipoCalculo;
    std::int32_t grupo;
    double aux3;
    char sx[10];
    char sy[10];
    char sz[10];
    char preenchimento2[2];

    /// Every number 0, every text empty, the colour invalid.
    Ponto();

    QByteArray paraBytes() const;
    void deBytes(const char* dados);
    /// Reads the first `n` bytes; the rest keeps its current values.
    void lerBytes(const char* dados, std::size_t n);

    /// The JSON form: ints, texts, doubles, "pontoF1".."pontoF6",
    /// "desvioFerramenta1".."6" as {"x","y","z"} and "cor" as signed ARGB.
    QJsonObject paraJson() const;

    Ponto3d* desvio(int i);  ///< desvioFerramenta1..6 by index 0..5
    const Ponto3d* desvio(int i) const;
    std::int32_t* pontoF(int i);  ///< pontoF1..6 by index 0..5
    const std::int32_t* pontoF(int i) const;
};
static_assert(sizeof(Ponto) == Ponto::TAMANHO, "Ponto is 928 bytes");
static_assert(offsetof(Ponto, sequencia) == 564 && offsetof(Ponto, x) == 568 && offsetof(Ponto, tipo) == 652 &&
                  offsetof(Ponto, pontoF1) == 676 && offsetof(Ponto, desvioFerramenta1) == 704 &&
                  offsetof(Ponto, cor) == 848 && offsetof(Ponto, aux1) == 864 && offsetof(Ponto, tipoCalculo) == 880 &&
                  offsetof(Ponto, aux3) == 888 && offsetof(Ponto, sx) == 896 && offsetof(Ponto, sz) == 916,
              "Ponto layout");

/// The point-group names in code order: "SEG", "4qjx", "cef".
QStringList gruposPonto();

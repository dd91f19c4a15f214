#pragma once
// A picture (detail) of a slide: an evaluation of the analysis catalogue or
// a plain picture of the study, 944 bytes in the presentation file:
//   0 titulo[200] | 200 caminho[200] (image path; relative to the study
//   folder for plain pictures) | 400 tabela[504] (table text) |
//   904 posicaoTabela (0 above, 1 below, 2 right, 3 left) | 908 largura |
//   912 altura | 916 idRel (the analysis shown; 0 none, -1 "Nenhum") |
//   920 ponto (x, y and a third value).
// Texts are NUL-terminated; the editors write UTF-8.

#include "app/Ponto3d.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct ImagemSlide {
    static constexpr std::size_t TAMANHO = 944;

    char titulo[200] = {};
    char caminho[200] = {};
    char tabela[504] = {};
    std::int32_t posicaoTabela = 0;
    std::int32_t largura = 0;
    std::int32_t altura = 0;
    std::int32_t idRel = 0;
    Ponto3d ponto;

    /// Empty texts, every number 0.
    ImagemSlide() = default;

    QByteArray paraBytes() const;
    /// Lays the first `n` bytes of an image over the record.
    void lerBytes(const char* dados, std::size_t n);

    QString textoTitulo() const;
    void definirTitulo(const QString& texto);
};
static_assert(sizeof(ImagemSlide) == ImagemSlide::TAMANHO, "ImagemSlide is 944 bytes");
static_assert(offsetof(ImagemSlide, caminho) == 200 && offsetof(ImagemSlide, tabela) == 400 &&
                  offsetof(ImagemSlide, posicaoTabela) == 904 && offsetof(ImagemSlide, idRel) == 916 &&
                  offsetof(ImagemSlide, ponto) == 920,
              "ImagemSlide layout");

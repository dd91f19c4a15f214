#pragma once
// A curve preset: a named style (order, colour, thickness) for the curves
// ("vetores") drawn in the volume, such as the mandibular canal. It holds no
// points.
//
// File: exactly the 216-byte record, little-endian, no header:
//   0  196  nome       Latin-1, NUL-terminated (at most 195 bytes)
//   196  4  ordem      int32, position in the list from 1; 0 = not numbered
//   200  4  cor        int32, 0x00RRGGBB
//   204  4  padding    zero
//   208  8  espessura  double, line thickness

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>

struct CVetor {
    static constexpr std::size_t tamanhoArquivo = 216;
    static constexpr std::size_t larguraNome = 196;

    QString nome;
    qint32 ordem = 0;
    qint32 cor = 0;  ///< 0x00RRGGBB
    double espessura = 2.0;

    /// Stores the name as the file will hold it: Latin-1 (characters outside
    /// it become "?"), cut to 195 bytes.
    void setNome(const QString& texto);

    /// Keys "nome", "cor", "espessura", "ordem".
    QJsonObject paraJson() const;

    /// The 216-byte file image.
    QByteArray paraBytes() const;
    /// Reads at most `n` bytes of a file image over the record; fields the
    /// bytes do not reach keep their values.
    void lerBytes(const char* dados, std::size_t n);
};

/// True when a's `ordem` is less than b's.
bool compararOrdemVetor(const CVetor& a, const CVetor& b);

#pragma once
// The point record of marked points and of cross-section position markers.
//
// Case files store it as a raw little-endian block of 96 bytes (88 bytes in
// case files older than "versao5"), so its memory layout is that file
// layout:
//   0 x, 8 y, 16 z        first position (doubles, world millimetres)
//   24 x2, 32 y2, 40 z2   second position (doubles)
//   48                    reserved, 8 bytes (no meaning in a file; written 0)
//   56 tipo               int32 kind (marked points: the tool kind; cross-
//                         section markers 5; slices-dialog markers 12)
//   60 id                 int32 id of the point definition it marks
//   64 nome               20 bytes Latin-1, NUL-terminated (19 characters)
//   84 lado               int32 pane of the view it was placed in (the
//                         slices dialog uses 8)
//   88 tamanhoFonteLegenda double: font size of a measurement's label
//                         (0 = the default size; set from 0 to 200 in the
//                         measurement's legend dialog). Case files older
//                         than "versao5" end the record before it.
// For a marked point the second position equals the first; for a marker the
// two positions are the ends of its line and the name is its label.

#include "app/Ponto3d.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct RegistroPonto {
    static constexpr std::size_t TAMANHO = 96;
    /// Record size in case files older than "versao5".
    static constexpr std::size_t TAMANHO_ANTIGO = 88;

    double x = 0.0, y = 0.0, z = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;
    std::uint64_t reservado = 0;
    std::int32_t tipo = 0;
    std::int32_t id = 0;
    char nome[20] = {};
    std::int32_t lado = 0;
    double tamanhoFonteLegenda = 0.0;

    /// Both positions (0, 0, 0), tipo 0, reserved bytes zero, label font
    /// size 0; id, nome and lado are also cleared so that a new record has
    /// defined contents.
    RegistroPonto() = default;

    /// Stores the second position and the kind.
    void definir(double x2, double y2, double z2, std::int32_t tipo);
    /// Stores `texto` as Latin-1 in `nome`, cut at 19 characters.
    void setNome(QString texto);
    /// `nome` decoded as Latin-1.
    QString textoNome() const;

    /// The 96-byte file image.
    QByteArray paraBytes() const;
    /// Reads a whole 96-byte image.
    void deBytes(const char* dados);
    /// Reads the first `n` bytes (88 for old case files); the rest keeps its
    /// current values.
    void lerBytes(const char* dados, std::size_t n);
};
static_assert(sizeof(RegistroPonto) == RegistroPonto::TAMANHO, "RegistroPonto is 96 bytes");
static_assert(offsetof(RegistroPonto, tipo) == 56 && offsetof(RegistroPonto, id) == 60 &&
                  offsetof(RegistroPonto, nome) == 64 && offsetof(RegistroPonto, lado) == 84 &&
                  offsetof(RegistroPonto, tamanhoFonteLegenda) == 88,
              "RegistroPonto layout");

/// Stores (x, y, z) as the first position of the record.
void definirPonto(RegistroPonto* r, double x, double y, double z);

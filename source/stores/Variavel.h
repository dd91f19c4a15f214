#pragma once
// A variable of the analysis protocol (312 bytes; one "Variavel/<nome>.var"
// file per record, named by its name; it has no id):
//   0 nome[100] (UTF-8, NUL-terminated) | 100 tipo | 104 reserved[8] (zero
//   in a new record) | 112 reserved[200].
// Reserved bytes are kept as read.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct Variavel {
    static constexpr std::size_t TAMANHO = 312;

    char nome[100] = {};
    /// Variable type (the editor offers 1 as the default).
    std::int32_t tipo = 0;
    char reservado1[8] = {};
    char reservado2[200] = {};

    /// Empty name, type 0, reserved bytes zero.
    Variavel() = default;

    QByteArray paraBytes() const;
    void lerBytes(const char* dados, std::size_t n);

    QString textoNome() const;
    void definirNome(const QString& texto);
};
static_assert(sizeof(Variavel) == Variavel::TAMANHO, "Variavel is 312 bytes");
static_assert(offsetof(Variavel, tipo) == 100 && offsetof(Variavel, reservado2) == 112, "Variavel layout");

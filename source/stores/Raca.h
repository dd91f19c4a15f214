#pragma once
// A race of the analysis protocol (56 bytes; one "Raca/%1.rca" file per
// record): 0 id | 4 nome[52] (UTF-8, NUL-terminated).

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct Raca {
    static constexpr std::size_t TAMANHO = 56;

    std::int32_t id = 0;
    char nome[52] = {};

    /// Id 0, empty name.
    Raca() = default;

    QByteArray paraBytes() const;
    /// Lays the first `n` bytes of a file image over the record (at most
    /// 56); the rest keeps its values.
    void lerBytes(const char* dados, std::size_t n);

    QString textoNome() const;
    void definirNome(const QString& texto);
};
static_assert(sizeof(Raca) == Raca::TAMANHO, "Raca is 56 bytes");
static_assert(offsetof(Raca, nome) == 4, "Raca layout");

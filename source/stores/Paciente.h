#pragma once
// A patient of the local patient list (136 bytes; one "Paciente/%1.pac"
// file per record):
//   0 id (the attendance sequence number) | 4 nome[52] (Latin-1) |
//   56 dataNasc (int64 Julian Day; null = smallest int64) | 64 sexo ('M' or
//   'F') | 65 indicacao[55] (referring dentist, Latin-1) | 120 dataAtend |
//   128 idRaca | 132 padding.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>

struct Paciente {
    static constexpr std::size_t TAMANHO = 136;
    /// The null date of a date field.
    static constexpr std::int64_t kDataNula = std::numeric_limits<std::int64_t>::min();

    std::int32_t id = 0;
    char nome[52] = {};
    std::int64_t dataNasc = kDataNula;
    char sexo = 'M';
    char indicacao[55] = {};
    std::int64_t dataAtend = kDataNula;
    std::int32_t idRaca = 0;
    char preenchimento[4] = {};

    /// Id 0, empty name and referral, both dates null, sex 'M', race 0.
    Paciente() = default;

    QByteArray paraBytes() const;
    void lerBytes(const char* dados, std::size_t n);

    QString textoNome() const;
    void definirNome(const QString& texto);
    QString textoIndicacao() const;
    void definirIndicacao(const QString& texto);
    /// The dates as QDate (a null field gives a null date and back).
    static QDate paraData(std::int64_t campo);
    static std::int64_t deData(const QDate& data);
};
static_assert(sizeof(Paciente) == Paciente::TAMANHO, "Paciente is 136 bytes");
static_assert(offsetof(Paciente, dataNasc) == 56 && offsetof(Paciente, sexo) == 64 &&
                  offsetof(Paciente, indicacao) == 65 && offsetof(Paciente, dataAtend) == 120 &&
                  offsetof(Paciente, idRaca) == 128,
              "Paciente layout");

#pragma once
// The case header (584 bytes): the body of the binary case file
// "paciente.cef" byte for byte, the open study's copy, and the source of the
// project JSON, the plan file's case section, the print placeholders and the
// patient dictionary.
//
// Memory layout = file layout, little-endian:
//   0 nome[56] | 56 angx | 64 angy | 72 angz | 80 paciente[50] |
//   130 dataNasc[20] ("dd/MM/yyyy") | 150 sexo | 151 indicacao[50] |
//   201 dataAtend[23] ("dd/MM/yyyy") | 224 idRaca | 228 seqAtend |
//   232 aparelho[56] (scanner; also the per-scanner filter folder name) |
//   288 centrox | 296 centroy | 304 centroz | 312 clinica[60] |
//   372 idclinica[9] (decimal text) | 381 uuid[40] | 421 textoExtra[163]
//
// Every text field of the record is Latin-1, for every reader and writer
// (the patient-name setter, the start page, the JSON form, the plan file),
// so a name with accents survives a round trip. Bytes after a text's NUL
// are written as zeros; the field at 421 is carried as read.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

struct RegistroCaso {
    static constexpr std::size_t TAMANHO = 584;

    char nome[56];
    double angx, angy, angz;
    char paciente[50];
    char dataNasc[20];
    char sexo;
    char indicacao[50];
    char dataAtend[23];
    std::int32_t idRaca;
    std::int32_t seqAtend;
    char aparelho[56];
    double centrox, centroy, centroz;
    char clinica[60];
    char idclinica[9];
    char uuid[40];
    char textoExtra[163];

    /// A cleared record (as limpar).
    RegistroCaso();

    /// Empties every text field and sets the angles, ids and centre to 0.
    RegistroCaso* limpar();
    /// The patient name (`paciente`), at most 49 bytes of Latin-1.
    void setNome(const QString& texto);
    /// dataAtend read as "dd/MM/yyyy" and written in the settings' date
    /// format (FormatoData); empty when it does not parse.
    QString dataFormatada() const;
    /// The JSON form: every text field as a string, "sexo" as a one-letter
    /// string, "idRaca" and "seqAtend" as integers, angles and centre as
    /// numbers. The field at 421 is not part of it.
    QJsonObject paraJson() const;

    /// A text field of this record decoded (the record's one encoding).
    template <std::size_t N>
    static QString texto(const char (&campo)[N]);
    /// Stores `valor` in a text field of this record (cut at N - 1 bytes).
    template <std::size_t N>
    static void definirTexto(char (&campo)[N], const QString& valor);

    QByteArray paraBytes() const;
    void deBytes(const char* dados);
    /// Reads the first `n` bytes; the rest keeps its current values.
    void lerBytes(const char* dados, std::size_t n);
};
static_assert(sizeof(RegistroCaso) == RegistroCaso::TAMANHO, "RegistroCaso is 584 bytes");
static_assert(offsetof(RegistroCaso, angx) == 56 && offsetof(RegistroCaso, paciente) == 80 &&
                  offsetof(RegistroCaso, dataNasc) == 130 && offsetof(RegistroCaso, sexo) == 150 &&
                  offsetof(RegistroCaso, indicacao) == 151 && offsetof(RegistroCaso, dataAtend) == 201 &&
                  offsetof(RegistroCaso, idRaca) == 224 && offsetof(RegistroCaso, aparelho) == 232 &&
                  offsetof(RegistroCaso, centrox) == 288 && offsetof(RegistroCaso, clinica) == 312 &&
                  offsetof(RegistroCaso, idclinica) == 372 && offsetof(RegistroCaso, uuid) == 381 &&
                  offsetof(RegistroCaso, textoExtra) == 421,
              "RegistroCaso layout");

#include "app/CamposFixos.h"

template <std::size_t N>
QString RegistroCaso::texto(const char (&campo)[N]) {
    return ozra::binario::textoCampo(campo, ozra::binario::Codificacao::Latin1);
}

template <std::size_t N>
void RegistroCaso::definirTexto(char (&campo)[N], const QString& valor) {
    ozra::binario::definirCampo(campo, valor, ozra::binario::Codificacao::Latin1);
}

// File images of the small catalogue records (races, variables, patients).
#include "stores/Paciente.h"
#include "stores/Raca.h"
#include "stores/Variavel.h"

#include "app/CamposBinarios.h"
#include "app/CamposFixos.h"

#include <algorithm>
#include <cstring>

using namespace ozra::binario;

namespace {
/// The record's current image with the first `n` bytes of `dados` over it.
template <class T>
QByteArray sobreposto(const T& r, const char* dados, std::size_t n) {
    // Starting from the record's own image is what makes a short read partial: with n = 4 on a
    // Raca, the id comes from `dados` and the name bytes are the ones the record already had.
    QByteArray b = r.paraBytes();
    // The copy is capped at T::TAMANHO, so longer input is cut rather than written past the image.
    // With n = 0 `dados` is not touched.
    if (n > 0) std::memcpy(b.data(), dados, std::min(n, T::TAMANHO));
    return b;
}

}  // namespace

// --- Raca --------------------------------------------------------------------

QByteArray Raca::paraBytes() const {
    // The image starts as all zeros, so a byte that no field covers is written as zero and equal
    // records give equal images.
    char b[TAMANHO] = {};
    gravarI32(b, 0, id);
    gravarCampo(b, 4, nome, sizeof nome);
    return QByteArray(b, static_cast<int>(TAMANHO));
}

// The whole merged image is decoded again, so each offset here must match the one in paraBytes; a
// mismatch would also damage fields that the input did not reach.
void Raca::lerBytes(const char* dados, std::size_t n) {
    const QByteArray b = sobreposto(*this, dados, n);
    id = lerI32(b.constData(), 0);
    lerCampo(b.constData(), 4, nome, sizeof nome);
}

QString Raca::textoNome() const {
    return lerTexto(nome, 0, sizeof nome, Codificacao::Utf8);
}
void Raca::definirNome(const QString& texto) {
    gravarTexto(nome, 0, sizeof nome, texto, Codificacao::Utf8);
}

// --- Variavel ----------------------------------------------------------------

QByteArray Variavel::paraBytes() const {
    char b[TAMANHO] = {};
    gravarCampo(b, 0, nome, sizeof nome);
    gravarI32(b, 100, tipo);
    // The reserved bytes are copied raw in both directions, so what was read from a file is
    // written back unchanged.
    std::memcpy(b + 104, reservado1, sizeof reservado1);
    std::memcpy(b + 112, reservado2, sizeof reservado2);
    return QByteArray(b, static_cast<int>(TAMANHO));
}

void Variavel::lerBytes(const char* dados, std::size_t n) {
    const QByteArray b = sobreposto(*this, dados, n);
    lerCampo(b.constData(), 0, nome, sizeof nome);
    tipo = lerI32(b.constData(), 100);
    std::memcpy(reservado1, b.constData() + 104, sizeof reservado1);
    std::memcpy(reservado2, b.constData() + 112, sizeof reservado2);
}

QString Variavel::textoNome() const {
    return lerTexto(nome, 0, sizeof nome, Codificacao::Utf8);
}
void Variavel::definirNome(const QString& texto) {
    gravarTexto(nome, 0, sizeof nome, texto, Codificacao::Utf8);
}

// --- Paciente ----------------------------------------------------------------

QByteArray Paciente::paraBytes() const {
    char b[TAMANHO] = {};
    gravarI32(b, 0, id);
    gravarCampo(b, 4, nome, sizeof nome);
    // The 8-byte dates sit at fixed offsets and are moved by value, so the order of the members in
    // memory does not affect the stored layout.
    gravar<std::int64_t>(b, 56, dataNasc);
    b[64] = sexo;
    gravarCampo(b, 65, indicacao, sizeof indicacao);
    gravar<std::int64_t>(b, 120, dataAtend);
    gravarI32(b, 128, idRaca);
    return QByteArray(b, static_cast<int>(TAMANHO));
}

void Paciente::lerBytes(const char* dados, std::size_t n) {
    const QByteArray b = sobreposto(*this, dados, n);
    id = lerI32(b.constData(), 0);
    lerCampo(b.constData(), 4, nome, sizeof nome);
    dataNasc = ler<std::int64_t>(b.constData(), 56);
    sexo = b.at(64);
    lerCampo(b.constData(), 65, indicacao, sizeof indicacao);
    dataAtend = ler<std::int64_t>(b.constData(), 120);
    idRaca = lerI32(b.constData(), 128);
}

QString Paciente::textoNome() const {
    // Patient texts are Latin-1, unlike the UTF-8 names of Raca and Variavel. Getter and setter
    // must keep the same encoding, or accented names change on a round trip.
    return lerTexto(nome, 0, sizeof nome, Codificacao::Latin1);
}
void Paciente::definirNome(const QString& texto) {
    gravarTexto(nome, 0, sizeof nome, texto, Codificacao::Latin1);
}
QString Paciente::textoIndicacao() const {
    return lerTexto(indicacao, 0, sizeof indicacao, Codificacao::Latin1);
}
void Paciente::definirIndicacao(const QString& texto) {
    gravarTexto(indicacao, 0, sizeof indicacao, texto, Codificacao::Latin1);
}

// kDataNula stands for "no date" and becomes an invalid QDate; any other value is a Julian day
// number, so 2451545 gives 1 January 2000. deData is the inverse and maps every invalid date back
// to kDataNula.
QDate Paciente::paraData(std::int64_t campo) {
    return campo == kDataNula ? QDate() : QDate::fromJulianDay(campo);
}
std::int64_t Paciente::deData(const QDate& data) {
    return data.isValid() ? data.toJulianDay() : kDataNula;
}

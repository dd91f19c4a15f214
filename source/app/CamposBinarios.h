#pragma once
// Reading and writing the fields of fixed binary records.
//
// A record's memory layout is its file layout: little-endian numbers, IEEE
// doubles, texts NUL-terminated in fixed-width fields. These helpers read
// and write each field at its byte offset, whatever the compiler does with
// struct padding, so the files stay byte-identical to the format.
//
// Texts keep the encoding their format names, on write and on read. A text
// longer than its field is cut at width - 1 bytes on a character boundary
// and NUL-terminated; the rest of the field is zero-filled.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace ozra::binario {

enum class Codificacao { Latin1, Windows1252, Utf8 };

QByteArray codificar(const QString& texto, Codificacao c);
QString decodificar(const char* dados, std::size_t n, Codificacao c);

/// The bytes of a field of `largura` bytes that hold its text: those before
/// the first NUL, the whole width when there is none.
inline std::size_t comprimentoCampo(const char* campo, std::size_t largura) {
    const void* nul = std::memchr(campo, 0, largura);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - campo) : largura;
}

/// The text of a NUL-terminated field of `largura` bytes at `deslocamento`.
QString lerTexto(const char* base, std::size_t deslocamento, std::size_t largura, Codificacao c);
/// Writes `texto` into the field: cut at largura - 1 bytes on a character
/// boundary, NUL-terminated, zero-filled.
void gravarTexto(char* base, std::size_t deslocamento, std::size_t largura, const QString& texto, Codificacao c);
/// The bytes `texto` takes in a field of `largura` (without the NUL).
QByteArray cortarTexto(const QString& texto, std::size_t largura, Codificacao c);

template <class T>
T ler(const char* base, std::size_t deslocamento) {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    unsigned char b[sizeof(T)];
    std::memcpy(b, base + deslocamento, sizeof(T));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
#endif
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

template <class T>
void gravar(char* base, std::size_t deslocamento, T v) {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
#endif
    std::memcpy(base + deslocamento, b, sizeof(T));
}

inline std::int32_t lerI32(const char* b, std::size_t o) {
    return ler<std::int32_t>(b, o);
}
inline double lerF64(const char* b, std::size_t o) {
    return ler<double>(b, o);
}
inline void gravarI32(char* b, std::size_t o, std::int32_t v) {
    gravar(b, o, v);
}
inline void gravarF64(char* b, std::size_t o, double v) {
    gravar(b, o, v);
}

/// How many records of `tamanhoRegistro` bytes a list really holds: its
/// stored count, bounded by the bytes present after the count (a negative
/// count holds none).
std::size_t registrosPresentes(std::int64_t contagem, std::int64_t bytesDisponiveis, std::size_t tamanhoRegistro);

}  // namespace ozra::binario

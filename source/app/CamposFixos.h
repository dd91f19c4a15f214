#pragma once
// Fixed-width text fields kept as char arrays inside binary records.
//
// A record whose memory layout is its file layout holds its texts as char
// arrays. These helpers move such a field between a record and a file image
// and give the field's text in the encoding its format names. Bytes after
// the first NUL carry no meaning: they are never copied and always written
// as zeros, so a record written twice gives the same bytes.

#include "app/CamposBinarios.h"

#include <cstddef>
#include <cstring>

namespace ozra::binario {

/// Copies the field of `largura` bytes at `deslocamento` of `base` into
/// `campo`: the bytes up to the first NUL (the whole width when there is
/// none), the rest zero.
inline void lerCampo(const char* base, std::size_t deslocamento, char* campo, std::size_t largura) {
    const char* p = base + deslocamento;
    const std::size_t n = comprimentoCampo(p, largura);
    std::memset(campo, 0, largura);
    std::memcpy(campo, p, n);
}

/// Writes `campo` into the file image: its bytes up to the first NUL, the
/// rest of the field zero.
inline void gravarCampo(char* base, std::size_t deslocamento, const char* campo, std::size_t largura) {
    const std::size_t n = comprimentoCampo(campo, largura);
    std::memset(base + deslocamento, 0, largura);
    std::memcpy(base + deslocamento, campo, n);
}

template <std::size_t N>
void lerCampo(const char* base, std::size_t deslocamento, char (&campo)[N]) {
    lerCampo(base, deslocamento, campo, N);
}
template <std::size_t N>
void gravarCampo(char* base, std::size_t deslocamento, const char (&campo)[N]) {
    gravarCampo(base, deslocamento, campo, N);
}

/// The text of a char-array field, decoded in `c`.
template <std::size_t N>
QString textoCampo(const char (&campo)[N], Codificacao c) {
    return lerTexto(campo, 0, N, c);
}

/// Stores `texto` in a char-array field: encoded in `c`, cut at N - 1 bytes
/// on a character boundary, NUL-terminated, zero-filled.
template <std::size_t N>
void definirCampo(char (&campo)[N], const QString& texto, Codificacao c) {
    gravarTexto(campo, 0, N, texto, c);
}

/// Lays the first `n` bytes of `dados` over the file image of `registro`
/// (the rest keeps the record's current values) and reads it back. This is
/// how a short file fills only the fields it holds.
template <class Registro>
void sobreporBytes(Registro& registro, const char* dados, std::size_t n) {
    QByteArray imagem = registro.paraBytes();
    const std::size_t usados =
        n < static_cast<std::size_t>(imagem.size()) ? n : static_cast<std::size_t>(imagem.size());
    if (usados > 0) std::memcpy(imagem.data(), dados, usados);
    registro.deBytes(imagem.constData());
}

}  // namespace ozra::binario

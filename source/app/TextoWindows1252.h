#pragma once
// The shared decoder of 8-bit texts from fixed-width record fields, which
// older versions wrote in Windows-1252 and newer ones in UTF-8.
//
// The bytes up to the first NUL are decoded as UTF-8 when that gives no
// replacement character; when the result then holds "Ã" or "Â" (UTF-8 that
// was decoded as 8-bit text and encoded again) and is all Latin-1, its
// Latin-1 bytes are decoded as UTF-8 once more, when that again gives no
// replacement character. Otherwise the bytes are decoded as Windows-1252.
// So "Análise" reads back from its UTF-8 bytes, from its Windows-1252 bytes
// and from its twice-encoded UTF-8 bytes.

#include <QString>

#include <cstddef>

/// The text of a zero-terminated byte string; empty for null.
QString textoWindows1252(const char* bytes);
/// The same for a field of `largura` bytes, which ends at its first NUL or
/// at its width.
QString textoWindows1252(const char* bytes, std::size_t largura);

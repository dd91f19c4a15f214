#pragma once
// JSON from outside the program: server replies and files on disk.
//
// Qt 5's parser loses the memory of an array or object whose key comes again
// later in the same object (the later value replaces it without freeing it),
// and it reads a key only up to a raw NUL byte, so "a<NUL>b" and "a<NUL>c" are
// one key to it.
// A hostile reply that repeats such a key thousands of times would grow the
// program's memory for good. `lerJson` refuses that one shape as malformed
// before Qt parses anything; every other document, a repeated key with plain
// values among them (the last one is kept, as Qt does), parses as before.

#include <QByteArray>
#include <QJsonDocument>

namespace ozra::plataforma {

/// True when some object of `json` repeats a key (as Qt compares keys) whose
/// earlier value is an array or an object. Text that is not JSON gives false:
/// Qt's parser reports it.
bool jsonRepeteChaveDeConteiner(const QByteArray& json);

/// QJsonDocument::fromJson, refusing what `jsonRepeteChaveDeConteiner` finds:
/// the document is then null and `erro`, when given, says IllegalValue at the
/// offset of the repeated key.
QJsonDocument lerJson(const QByteArray& json, QJsonParseError* erro = nullptr);

}  // namespace ozra::plataforma

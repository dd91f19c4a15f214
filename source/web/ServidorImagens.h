#pragma once
// The base address of a clinic's image server, from the client code the
// cloud sign-in settings hold ("app" of the group "Config").
//
// A code that is itself an address gives that address: a numeric host (its
// first character a digit, with a ".") becomes "http://<code>:8089", the
// port the clinic server listens on; a code that starts with "http://" is
// taken as it stands. Any other code is a client name that the maker's
// look-up service would resolve; that service is not part of this program,
// so the address comes from the setting "ServidorImagens" instead (the base
// address, no trailing "/"). When it is empty the result is the word
// "erro": the caller tells the user that the image server is not
// configured.

#include <QString>

/// The image server's base address, or "erro" (see above).
QString urlServidorImagens(const QString& codigo);

#pragma once
// Posting one file as a form to a web service of the maker (the support
// service's upload page) or of the clinic (the gallery's image server). The
// addresses are checked and joined by web/EnderecoWeb.h.
//
// Only http and https addresses are used: anything else (an empty setting,
// "file:", a relative text) is refused before any request. The post waits
// in a local event loop of the calling thread (user input excluded, so no
// other command starts while it waits), never longer than its limit.

#include "web/EnderecoWeb.h"

#include <QString>
#include <QUrl>

/// How long an upload may take before it is given up.
inline constexpr int kLimiteEnvioMs = 30000;

/// Posts `arquivo` to `endereco` as multipart/form-data with two parts, in
/// this order: "name" holding the four bytes "toto", then "file" with the
/// filename "version.txt" holding the file's bytes (whatever the file is;
/// a file that cannot be read gives an empty part). Returns the reply body
/// as UTF-8 text; empty when the address is refused, the post fails or
/// `limiteMs` runs out first.
QString enviarArquivoFormulario(const QUrl& endereco, const QString& arquivo, int limiteMs = kLimiteEnvioMs);

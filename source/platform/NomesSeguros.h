#pragma once
// Turning outside text into path components.
//
// A name typed by the user or read from a file (DICOM text, a case file, a
// server reply) becomes a file or folder name only through these helpers:
// separators, "..", control characters and characters that other systems
// refuse are never passed through.

#include <QString>

namespace ozra::plataforma {

/// True when `nome` can be used as one path component as it stands: not
/// empty, not "." or "..", no "/" or "\", no control characters, none of
/// the characters : * ? " < > |, and no trailing dot or space.
bool ehNomeArquivoSeguro(const QString& nome);

/// `nome` made into one safe path component: every refused character
/// becomes `substituto`, leading and trailing dots and spaces are dropped,
/// and an empty result or one made only of dots becomes `substituto`.
QString nomeArquivoSeguro(const QString& nome, QChar substituto = QLatin1Char('_'));

/// True when `caminho`, resolved, lies inside `pasta` (or is `pasta`).
/// Symbolic links of the existing part of the path are followed.
bool caminhoDentroDe(const QString& pasta, const QString& caminho);

/// `pasta` joined with the one component `nome`; empty when `nome` is not
/// safe (see ehNomeArquivoSeguro).
QString juntarSeguro(const QString& pasta, const QString& nome);

}  // namespace ozra::plataforma

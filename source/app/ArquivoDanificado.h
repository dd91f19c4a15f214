#pragma once
// What a reader says of a document file that did not read whole (cut short,
// garbage in it, unreadable): the documents the program can save back over
// their source keep such a file as it is, and the user is told which file it
// is and why, in the interface language.

#include <QString>

class QXmlStreamReader;

/// "The file <path> is damaged (<reason>) and is kept as it is." followed by
/// `consequencia` (what the program does instead), when not empty.
QString textoArquivoDanificado(const QString& caminho, const QString& motivo, const QString& consequencia = QString());

/// The reason an XML reader stopped: "line L, column C: <its error>"; empty
/// when it has no error.
QString motivoErroXml(const QXmlStreamReader& leitor);

/// The reason a file cannot be opened for reading, or empty when it can.
QString motivoArquivoIlegivel(const QString& caminho);

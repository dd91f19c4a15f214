#pragma once
// A person's name as a person reads it. DICOM stores a name in its
// components "Family^Given^Middle^Prefix^Suffix" (and, after "=", the same
// in other alphabets); the screen, the cards and the forms show it in the
// order it is spoken, without the carets.

#include <QString>

/// "Prefix Given Middle Family Suffix" of a DICOM person name (its first,
/// alphabetic group); a text without "^" comes back trimmed as it is.
QString nomePessoaDicom(const QString& nome);

#pragma once
// Printing one picture file (the gallery's "Imprimir"): the print dialog
// through the question seam, then the picture at the page's top-left
// corner, scaled to the page's width with its shape kept.

#include <QString>

class QPrinter;

/// False, printing nothing, when the dialog was cancelled or the picture
/// cannot be read. `impressora`, when given, is used in place of a new
/// printer (a test hands one that writes a PDF file).
bool imprimirImagem(const QString& caminho, QPrinter* impressora = nullptr);

#pragma once
// Printing a print-layout page and exporting it as a PDF file, through Qt's
// print support.
//
// The page is laid out at 4 pixels per millimetre (CPaginaImpressao). Both
// operations give the printer the page's own size in millimetres (when it
// has one) with no margins, and scale the painting so that 4 layout pixels
// make one millimetre of paper: a 210 × 297 mm layout fills an A4 sheet
// exactly, whatever the printer's resolution.

#include <QString>

class CPaginaImpressao;

/// Paints the page into a PDF file: the background (CorFundo, or opaque
/// black when it is 0), then the items. Written through a temporary file in
/// the same folder and a rename. Returns false, with the reason in `erro`,
/// when nothing was written; the earlier file then stays as it was.
bool exportarPaginaPdf(const CPaginaImpressao& pagina, const QString& caminho, QString* erro = nullptr);

/// Asks for a printer through the question seam (the system print dialog
/// in the program; see app/CInteracaoUsuario.h) and paints the page on
/// it (a CorFundo of 0 leaves the paper as it is). Returns false when the
/// dialog was cancelled or the printer could not be started.
bool imprimirPagina(const CPaginaImpressao& pagina);

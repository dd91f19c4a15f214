#pragma once
// The report file: a report (or print layout, the same kind of document:
// CPaginaImpressao, stores/CPaginaImpressao.h) written to ".rel", or
// ".rel.xml" for templates, so that any installation reads it alike.
//
//   <?xml version="1.0"?>
//   <RelatorioQUZ>
//       <Nome>Laudo</Nome>
//       <Largura>210</Largura>  Altura, CorFundo, Resolucao, IdGrupo, Tag,
//                               Papel, Orientacao, MargemEsq, MargemSup,
//                               MargemDir, MargemInf, Desativado, PageCount
//       <Desenho>...</Desenho>  one per object, in paint order, with its 48
//                               children (stores/ArrayOfDesenho.h)
//   </RelatorioQUZ>
// UTF-8 without byte-order mark, CR LF, four-space indents (the form of
// stores/CEscritorXmlNet.h).
//
// Value forms, which stored files rely on: Largura 210, Altura 297 and
// Resolucao 320 in place of values below 1; PageCount 0 below 1; Nome the
// file name up to its first dot when the document's name is absent (a null
// text; an empty one stays empty); in each Desenho, Fonte "Microsoft Sans
// Serif" when absent and EstiloImagem trimmed, upper-cased, "N" when empty.
// The point lists of strokes, curves and three-point arrows are not stored.
//
// It is read by carregarLayoutImpressao (stores/LayoutImpressao.h), which
// reads the older "ArrayOfFase" layouts alike.

#include <QString>

class CPaginaImpressao;

/// Writes the document to `caminho` (its folders made first) through a
/// temporary file and a rename; on success `caminho` becomes the
/// document's file. False, with the reason in `erro` and the old file left
/// byte for byte, for no document, an empty path or any failure.
bool salvarRelatorioQUZ(CPaginaImpressao* documento, const QString& caminho, QString* erro = nullptr);

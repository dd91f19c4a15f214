#pragma once
// Print layout documents ("*.rel" files of the data folder's "Impressao/"
// and of a case folder; the report editor's documents use the same page
// elements under another root).
//
//   <?xml version="1.0"?>
//   <ArrayOfFase xmlns:xsi="?" xmlns:xsd="?">
//       <Nome>...</Nome>
//       <Largura>210</Largura>  (Altura, CorFundo, Resolucao, IdGrupo)
//       <Tag/>  <Papel/>        (Orientacao, MargemEsq, MargemSup,
//                               MargemDir, MargemInf, Desativado)
//       <Desenho>...</Desenho>  one per item, the drawing-sheet element
//                               without IdOrigemLaudoFalado
//   </ArrayOfFase>
// UTF-8 without byte-order mark, CR LF, four-space indents.

#include <QString>

#include <memory>

class CPaginaImpressao;

/// A new page read from the layout file at `caminho`: always a page, with
/// `caminho` set; a file that cannot be read gives a page with nothing
/// else. `Nome` becomes the path when the document has a `Nome` element.
/// Reading stops at the first XML error, keeping what was read before it.
/// `dano`, when given, receives why the file did not read whole (it cannot
/// be opened, it is cut short or garbage breaks its XML), and is emptied
/// when it did: an editor never saves such a page over its file.
std::unique_ptr<CPaginaImpressao> carregarLayoutImpressao(const QString& caminho, QString* dano = nullptr);

/// Writes `pagina` as a layout document to `caminho` through a temporary
/// file and a rename. With `semAutomaticos`, items whose GrupoVisivel is
/// "auto" (trimmed, any letter case) are left out. No page or a blank path
/// writes nothing. Returns false, with the reason in `erro`, when nothing
/// was written; the earlier file then stays as it was.
bool salvarLayoutImpressao(const CPaginaImpressao* pagina, const QString& caminho, bool semAutomaticos,
                           QString* erro = nullptr);

#pragma once
// Page images of reports and joined captures, and the look-up of a report
// layout's document and preview.
//
// A multi-page report or joined capture is kept as one JPG per page beside
// its report file: "_Pg" and the page number (decimal, no leading zeros)
// go before the extension and before a trailing copy number
// ("x.jpg" page 2 -> "x_Pg2.jpg", "x_3.jpg" -> "x_Pg2_3.jpg"). Names are
// file paths as the caller has them; nothing here checks them against a
// folder, since they come from the case's own report list.
//
// File operations report nothing: a page that cannot be deleted stays and
// counting goes on over it. A layout that cannot be read, or a preview that
// cannot be saved, falls back to the preview images already on disk.

#include <QList>
#include <QString>
#include <QStringList>

class CPaginaImpressao;
struct CDesenho;

/// The page image name of `nome` for page `pagina`; `nome` unchanged for a
/// page of 0 or less or an empty name.
QString nomeArquivoPagina(const QString& nome, int pagina);
/// `nome` without its page suffix (a copy number after it is kept).
QString removerSufixoPagina(const QString& nome);
/// The number of page images on disk for `nome`: the last page found
/// counting up from 1 (at most 999); 1 when page 1 is missing or the name
/// is empty.
int contarPaginasImagem(const QString& nome);
/// The page images of `nome` on disk, from page 1 up to the first missing
/// one; `nome` alone when there is none (empty for an empty name).
QStringList arquivosPaginasImagem(const QString& nome);
/// Deletes the page images of `nome` from page 1 up to the first missing
/// one; when there was none, the file `nome` itself.
void apagarPaginasImagem(const QString& nome);
/// Where the preview JPG of a report layout path may be, best first
/// (endings compared ignoring case; no duplicates).
QStringList candidatosPreviewRelatorio(const QString& caminho);
/// The layout document of a report path that exists on disk ("x.rel" ->
/// "x.rel.xml", "x" -> "x.rel.xml", then the path itself); empty when none.
QString documentoRelatorio(const QString& caminho);
/// The preview image of a report path: its layout document rendered at 96
/// dots per inch into the first preview candidate (JPG, quality 90, written
/// through a temporary file) when `layouts` is given and the document
/// reads, else the first preview candidate on disk; empty when none. The
/// rendering fills in the open patient's fields: with `pastaCaso` (the open
/// case) a report outside it, a shared template, is rendered into the
/// case's "rep/previas" under the same name, never beside the template.
QString previewRelatorio(const QString& caminho, QList<CPaginaImpressao*>* layouts,
                         const QString& pastaCaso = QString());
/// Whether a text (7) or picture (10) report object names a numbered image
/// ("[tab]", "[avulsas]/" and ".jpg" removed from its lower-cased file
/// name leave only digits, or nothing: 0); the number goes to `numero`
/// when given.
bool numeroImagemPlaceholder(const CDesenho* objeto, int* numero);

#pragma once
// A report leaves the program as JPG or BMP pictures, as a PDF file or on
// paper, each page drawn by the renderer (reports/DesenharRelatorio.h).
//
// Resolution R: the document's Resolucao, 320 dots per inch below 1. Page
// size: Largura × Altura mm, 210 × 297 below 1. Pages: PageCount when it is
// 2 to 99, else 1, raised to the page (Fase) of any object above that and
// below 100; a one-page document is drawn with every object (page 0), a
// longer one page by page.
//
// File names: an empty output path takes nomeArquivoRelatorio; a one-page
// JPG is "<base>.jpg", a longer one "<base>_1.jpg" ... (a final ".jpg" or
// ".jpeg" of the output path, any case, is dropped first); BMP the same with
// ".bmp", one picture per page; PDF "<base>.pdf" (".pdf" added when
// missing), its pages painted straight onto Qt's PDF writer at R, so texts
// stay text and pictures carry no more pixels than R shows.
//
// Every file is written through a temporary file in its folder and a
// rename, so a failed export leaves no file and never destroys an earlier
// one; success means this export wrote the file. An output that names no
// folder (a relative path) is refused rather than written into the
// working folder. Failures come back as false with the reason in `erro`;
// nothing is shown here. UI thread only.

#include <QString>
#include <QStringList>

class CPaginaImpressao;
class QWidget;

/// The document's page count as the exports take it.
int paginasRelatorio(const CPaginaImpressao* documento);
/// The document's resolution in dots per inch as the exports take it.
int resolucaoRelatorio(const CPaginaImpressao* documento);

/// The default base path of a report's exports, without extension:
/// `pasta` joined with the file's complete base name (every ".rel"
/// removed), or "relatorio" for a document without a file, then "_trab".
QString nomeArquivoRelatorio(const CPaginaImpressao* documento, const QString& pasta);

/// The pages as JPG (quality 95). True only when every page was written
/// (a failed page does not stop the later ones); `arquivos` gets the files
/// written.
bool exportarJpg(CPaginaImpressao* documento, const QString& pastaBase, const QString& saida, QString* erro = nullptr,
                 QStringList* arquivos = nullptr);
/// The pages as BMP, one file per page.
bool exportarBmp(CPaginaImpressao* documento, const QString& pastaBase, const QString& saida, QString* erro = nullptr,
                 QStringList* arquivos = nullptr);
/// The pages as one PDF file of the page size.
bool exportarPdf(CPaginaImpressao* documento, const QString& pastaBase, const QString& saida, QString* erro = nullptr,
                 QStringList* arquivos = nullptr);
/// Asks for a printer through the print seam (escolherImpressora,
/// app/CInteracaoUsuario.h), with the page size and no margins, and prints
/// each page drawn as the PDF export draws it (texts as texts), stretched
/// over the paper. False with an
/// empty `erro` when the user cancelled; false with the reason when the
/// printer did not start or a page could not be begun.
bool imprimirRelatorio(CPaginaImpressao* documento, const QString& pastaBase, QWidget* pai, QString* erro = nullptr);

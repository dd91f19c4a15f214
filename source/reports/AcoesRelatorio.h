#pragma once
// The one-shot actions of a report request: export to JPG, BMP or PDF in
// the patient's folders, print, or show the patient folder, without any
// window of the report editor.
//
// The request's report must exist and be readable even when the action
// does not need it. Exports go into the patient folder's "Imagens" (JPG,
// BMP and the GIF request, which writes a JPG) or "Documentos" (PDF),
// named "<report>_trab"; without a patient folder nothing is written.
// Every failure is told to the user through the question seam
// (app/CInteracaoUsuario.h), with what failed and why; a cancelled print
// says nothing.

#include <QString>

class CPaginaImpressao;
struct ReportEditorRequest;

/// The report file that belongs to a path (suffixes compared in any case):
/// for a ".jpg", ".jpeg" or ".bmp" picture its "<base>.rel.xml" then
/// "<base>.xml"; for ".rel" the path + ".xml" then the path; for ".xml" the
/// path; otherwise the path + ".rel.xml" then + ".xml". The first that is a
/// file; the path unchanged when none is (an empty path stays empty).
QString resolverArquivoRelatorio(const QString& caminho);

/// The base path of a one-shot export: the patient folder's `subpasta`,
/// created with its parents, joined with nomeArquivoRelatorio's name.
/// Empty, with the reason in `erro`, when the request has no patient
/// folder or the folder cannot be made.
QString caminhoExportacao(const ReportEditorRequest& pedido, const CPaginaImpressao* documento, const QString& subpasta,
                          QString* erro = nullptr);

/// Runs a one-shot action ("jpg", "bmp", "pdf", "gif", "imprimir" or
/// "exe", "explorer"; "ppt", "pptnew", "dry", "impressoras" and
/// "compartilhar" only say they are not offered; any other word says it is
/// not known). True when the action was carried out.
bool executarAcaoRelatorio(const ReportEditorRequest& pedido);

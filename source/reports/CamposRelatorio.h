#pragma once
// Placeholders of report texts and the files that report objects name.
//
// Reports and print layouts are often templates: their texts hold
// placeholders for folders and the patient ("[avulsas]", "[quz]",
// "[rels]", "=Nome", "=Indicacao", "=DataAtendimento", "=Idade"), and their
// pictures and sub-reports name files relative to a template folder. The
// search folders, in the order each function gives, are the base folder
// (the patient folder or the report's folder, as the caller chooses), the
// document's `pastaAvulsas`, the folder of its file (`caminho`), and the
// data folder's "Impressao" and "Impressao/Base".
//
// Stored references may use "\" as separator and may have been made on a
// file system that ignores letter case: both are accepted. A relative
// reference is looked for in those folders only, never in the process's
// working folder (the start folder would otherwise decide what a report
// draws), and folders that are not absolute are not searched.
//
// Sub-report files are read once per file, modification time and size
// (a process-wide cache of at most a few dozen documents); the renderer
// and the size query share it. UI thread only.

#include <QSizeF>
#include <QString>

#include <memory>

class CPaginaImpressao;
struct CDesenho;

/// The object's text with its placeholders replaced: the patient fields
/// from the patient of `pastaBase` (pacienteDoCaso, stores/DadosPaciente.h:
/// the open study's, or the case folder's when the report program runs
/// without one) and the folders, "[avulsas]" standing for
/// `pastaBase` (or, when that is empty, the document's `pastaAvulsas`). A
/// text whose accented letters were stored as UTF-8 read as Latin-1
/// ("Ã©") is repaired. Empty for no object. The document's `pastaAvulsas`
/// is the same after the call as before.
QString expandirTextoDesenho(CPaginaImpressao* documento, const CDesenho* objeto, const QString& pastaBase);

/// The picture file a reference names: the absolute reference when it
/// exists, else the first search folder (base, `pastaAvulsas`, the
/// document's folder, "Impressao", "Impressao/Base") that holds it. Nothing
/// found: the reference exactly as given, for the caller to show as missing.
QString resolverCaminhoImagem(const QString& referencia, const CPaginaImpressao* documento, const QString& pastaBase);

/// The sub-report file a reference names, tried as "<r>.rel.xml" then
/// "<r>.xml" (or "<r>.xml" then "<r>" for "<r>.rel", "<r>" alone for a
/// ".xml" name), in the document's folder, the base, `pastaAvulsas`,
/// "Impressao" and "Impressao/Base"; empty when none is a file.
QString resolverCaminhoSubrelatorio(const QString& referencia, const CPaginaImpressao* documento,
                                    const QString& pastaBase);

/// The page size, in page units, of the layout a sub-report object (kind
/// 14) names: 4 × Largura by 4 × Altura, 210 × 297 mm for sizes below 1;
/// an invalid size for another kind or a file that is not found.
QSizeF tamanhoSubrelatorio(CPaginaImpressao* documento, const CDesenho* objeto, const QString& pastaBase);

/// The sub-report document at `caminho` (an existing file), read through
/// the cache, with `pastaAvulsas` the folder of its file; null when it is
/// not a readable file. Shared: drawing it may set preview locks in it.
std::shared_ptr<CPaginaImpressao> carregarSubrelatorio(const QString& caminho);

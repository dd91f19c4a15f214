#pragma once
// Opening the print preview editor on a print layout of the study.
//
// The study reaches the editor window (a window of the captures) through
// the opener the window installs; without one, the layout is still read and
// kept by the study, and the log says that no editor could be shown.

#include <QString>

#include <functional>
#include <memory>

class CPaginaImpressao;
class CVolumeCTR;

/// Shows `layout` in a new editor window loaded with the folder `pasta`.
using AbridorEditorImpressao = std::function<void(std::shared_ptr<CPaginaImpressao> layout, const QString& pasta)>;
/// Installs `abridor` (an empty one: none) and returns the one it replaces.
AbridorEditorImpressao instalarAbridorEditorImpressao(AbridorEditorImpressao abridor);

/// Opens the editor on the print layout `nome`: the page of the study's
/// print-layout lists (templates, then the case's) whose path or listed name
/// equals `nome` ignoring case, read from its file; else `nome` itself as a
/// path, found without regard to case. The layout is kept by the study
/// (`layoutRelatorioAtual`), its pictures' folder becomes the study's case
/// folder, and the editor is loaded with that folder. With a null `contexto`
/// (no study open) the layout is read from the path and the editor is
/// loaded with the layout's own folder. Returns the layout; null when
/// nothing names an existing layout file (nothing is opened).
std::shared_ptr<CPaginaImpressao> abrirEditorImpressao(CVolumeCTR* contexto, const QString& nome);

#pragma once
// The tool windows built on the grid window (CGUIGrid): volume positioning,
// DICOM multi-file export, average density and the 3D filter gallery.
//
// The buttons carry object names that CGUIGrid::processarAcoes hands to the
// program's dispatcher. What the windows need of the open study comes
// through IServicosEstudo (none installed: no second volume, no filters, no
// export). Windows are placed relative to the main window and kept on a
// screen. The non-modal openers return the window they made, which frees
// itself when closed.

#include <QString>

class CGUIGrid;
class QListWidget;

/// The volume positioning tools (non-modal), "frmPosicionarVolume".
CGUIGrid* abrirPosicionarVolume();
/// Asks for a folder, then (modally) for the DICOM export options, then
/// exports when they are accepted. False when no folder was chosen (no
/// options window was shown).
bool abrirExportacaoDicom();
/// The average-density tool (non-modal); its button is pressed once at once.
CGUIGrid* abrirDensidadeMedia();
/// The 3D filter gallery (non-modal), filled with the filters of no group.
CGUIGrid* abrirGaleriaFiltros();
/// Fills the gallery list with the study's 3D filters of `grupo` (empty: the
/// filters lying directly in a "filtros" folder); stops when `grade` is
/// closed meanwhile.
void preencherGaleriaFiltros(QListWidget* lista, CGUIGrid* grade, const QString& grupo);

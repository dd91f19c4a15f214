#pragma once
// The odontogram region trees of the findings view: read from the region
// editor's file of a type ("regioes_editor.json") or, without one, from the
// cache converted from the older installation's region files
// (findings/ConversaoLegado.h); without an older installation, from the
// odontograms the program ships in the data folder. The view's side (the type box, loading a
// type, the regions editor) is in ReportPivexOdontograma.cpp too.

#include "findings/ui/ReportPivexAnnotationCanvas.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

using RegionTree = QList<ReportPivexAnnotationCanvas::RegionNode>;

/// One region node and its children (in file order) of a region file. Keys
/// missing or of another kind never fail: the box is set only when "x",
/// "y", "x2" and "y2" are all present (a value that is no number counts as
/// -1) and is normalised; a drawing lacking one of its four coordinates is
/// dropped, and its type defaults to 0, its thickness to 2.
ReportPivexAnnotationCanvas::RegionNode readRegionNode(const QJsonObject& objeto);

/// The region tree of an odontogram type, with what it came from (or why
/// it is empty) in `mensagem`: the older installation's odontogram folder
/// of the type when there is one (its editor's file, else its converted
/// region files); else the editor's file of the type in
/// `pastaOdontograma` (the attendance's odontogram folder), then in the
/// data folder's odontogram folder.
RegionTree loadOdontogramRegions(const QString& tipo, QString* mensagem = nullptr,
                                 const QString& pastaOdontograma = QString());

/// The position of each region of the tree, depth first with parents before
/// children, under its abbreviation and under its name (a later node with
/// the same key wins).
QHash<QString, int> regionOrderOf(const RegionTree& arvore);

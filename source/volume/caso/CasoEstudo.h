#pragma once
// The case files of the open study in its case folder (`pastaCaso`):
// "paciente.cef" (case record and point lists), "paciente.plan" (the
// treatment plan with the scene elements, oblique curves and settings) and
// "desenhos.dat" (the drawings of the slice views). These are the first
// steps of saving a project and of opening one; the per-case catalogue
// copies, the view state and the project JSON follow them.
//
// The drawing sheet is written whenever the study has its slice-view set,
// also when its drawing list is empty: the sheet on disk then says that
// there are no drawings, so drawings deleted before a save do not come back
// when the case is opened again.

#include <QString>
#include <QStringList>

class CVolumeCTR;

/// Writes the three files of `estudo` in that order, each through a
/// temporary file and a rename. A file that fails does not stop the next
/// one. Returns false, with one line per failed file in `falhas`, unless all
/// were written (also when `estudo` is null).
bool salvarCasoEstudo(CVolumeCTR* estudo, QStringList* falhas = nullptr);

/// Reads, for `estudo` (nothing when null), "paciente.cef" into the case
/// record and the point lists, then "paciente.plan" into the data store's
/// plan with the scene element list, then (with a slice-view set)
/// "desenhos.dat" into the drawing list; each only when it exists.
void carregarCasoEstudo(CVolumeCTR* estudo);

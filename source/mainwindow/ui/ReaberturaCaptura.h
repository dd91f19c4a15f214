#pragma once
// What reopening a capture needs besides the window: finding the 3D filter
// a capture state file names, and counting a pane's scene elements for the
// gallery viewer's log.

#include <QString>

class CVolumeCTR;

/// The largest 3D filter file a state file may name by its full path.
inline constexpr qint64 kTamanhoMaximoFiltro3d = 4 * 1024 * 1024;

/// The 3D filter file a state record names (`texto`, trimmed), in
/// `nome` (its file name) and `caminho` (its absolute path); both empty
/// when nothing is found. An absolute path counts only as a regular ".f3d"
/// or ".flt" file of at most kTamanhoMaximoFiltro3d bytes. A relative name
/// must be one safe file name: "fltPac..." (".f3d" added without an
/// extension) is the patient filter in `pastaCaso` (the window's study's
/// case folder; none without one); any
/// other name, with its own extension or else with ".flt" and then ".f3d",
/// is looked for in the data folder's "filtros/". When the file is not
/// there, `nome` holds the first name tried and `caminho` stays empty.
void resolverArquivoFiltro3d(const QString& texto, const QString& pastaCaso, QString& nome, QString& caminho);

/// The number of scene elements of pane `lado` in the study's element
/// list; -1 without a study or list.
int contarElementosLado(const CVolumeCTR* estudo, int lado);

#pragma once
// The per-scanner files of the data folder's 3D filter library: the INI
// "Filtros/<scanner>.ini" (group "Config": "shift", the scanner's threshold
// shift, and "flip", its axis flips) and the scanner's default 3D filter
// "filtros/default/<scanner>.flt" with the older "filtros/Padrao-<scanner>.flt"
// that takes precedence over it.
//
// The scanner name comes from the case record (outside text): it becomes
// one safe file-name component (nomeArquivoSeguro: "/", "\", ":" and ".."
// cannot leave the filter folder), an empty name becomes "_" (so "_.ini",
// never a hidden ".ini"). The folders are found whatever their case, since
// the library came from a case-blind file system ("Filtros/" or
// "filtros/"): the INI prefers "Filtros", the default filters "filtros",
// each taking the other spelling when only that one exists; a file that
// does not exist yet takes the spelling of the folder that does.

#include <QString>

namespace ozra::aparelho {

/// The scanner name as the one safe component used in every file name.
QString nomeAparelho(const QString& aparelho);
/// Data folder + "Filtros/" + nomeAparelho + ".ini".
QString arquivoIniAparelho(const QString& aparelho);
/// Data folder + "filtros/default/" + nomeAparelho + `extensao` (".flt" or ".f3d").
QString arquivoFiltroPadrao(const QString& aparelho, const QString& extensao = QStringLiteral(".flt"));
/// Data folder + "filtros/Padrao-" + nomeAparelho + ".flt".
QString arquivoPadraoAntigo(const QString& aparelho);
/// The data folder's filter library folder ("Filtros"), whatever its case.
QString pastaFiltrosDados();

}  // namespace ozra::aparelho

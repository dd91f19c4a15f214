#pragma once
// Look-ups in a DICOM summary: a tag's value, the pixel spacing, the scanner
// name and the per-scanner 2D preset name. Linear, first match wins, exact
// case-sensitive comparison of texts.

#include "stores/ElementoDicom.h"

#include <QString>

/// The first entry whose tag equals `chave` ("0028,0030") or equals it
/// between parentheses ("(0028,0030)", the export's form); null when none.
/// The pointer is valid while the list is not changed.
const ElementoDicom* buscarTagDicom(const ResumoDicom& lista, const QString& chave);

/// The value of buscarTagDicom's entry, or an empty text.
QString lerTagDicom(const ResumoDicom& lista, const QString& chave);

/// The text before the first backslash of Pixel Spacing (0028,0030); empty
/// when the entry is absent.
QString espacamentoPixel(const ResumoDicom& lista);

/// The scanner name that names preset folders: the first five characters of
/// the Manufacturer's Model Name (0008,1090) lower-cased when it has a value,
/// else those of the Manufacturer (0008,0070), else the open study's case
/// record scanner text as it stands, else empty. The result is a safe single
/// path component (separators, "..", control characters replaced; see
/// platform/NomesSeguros.h), or empty.
QString fabricanteModelo(const ResumoDicom& lista);

/// "FOV<w>x<h>_Voxel<s>": the open volume's x and z extents in whole
/// centimetres (rounded half up) and the pixel spacing as "%g". Empty when
/// Rows, Columns or Pixel Spacing is missing, or when no volume is open.
QString nomeFovVoxel(const ResumoDicom& lista);

/// "<fabricanteModelo>/<nomeFovVoxel>.f2d": the per-scanner 2D filter
/// preset, relative to the data folder's "filtros/".
QString nomePresetAparelho(const ResumoDicom& lista);

#pragma once
// The scanner's name of a case (the case record's `aparelho`, which names
// the per-scanner filter folder, flip preference and threshold shift) from
// the study's DICOM files.

struct RegistroCaso;
class QString;
namespace ozra::plataforma {
struct CabecalhoDicom;
}

/// Fills `caso.aparelho` from the first file of `pasta` (the study folder):
/// the files matching "*.dcm", else every file ("*", then "*.*"), in the
/// folder listing's order (listarArquivos). Its header is read through the
/// DICOM guard, never by GDCM in this process: the Manufacturer's Model
/// Name (0008,1090), or the Manufacturer (0008,0070) when that is empty,
/// with the value's padding byte (a final space or NUL of an even-length
/// value) dropped and any other trailing blank kept; its first 5 characters
/// in lower case become the name (Latin-1). Both empty: the name becomes
/// empty. No file, or a first file that is not readable DICOM: the name
/// stays as it was. Paths built from the name go through nomeArquivoSeguro
/// (ArquivoAparelho.h).
void listarDicom(const QString& pasta, RegistroCaso& caso);

/// The same from the header of the folder's first file already read (with
/// (0008,1090) and (0008,0070) among its tags): a header that did not read
/// leaves the name as it was.
void aparelhoDoCabecalho(const ozra::plataforma::CabecalhoDicom& cabecalho, RegistroCaso& caso);

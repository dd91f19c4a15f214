#pragma once
// The DICOM summary of a study: built from the header of one DICOM file, or
// read from the study's "dicom.xml" (root DicomInfo), and written back.
//
// DICOM files are never parsed here: the headers come from the DICOM guard
// (platform/CGuardaDicom.h), so a damaged or hostile file gives an
// unreadable result, named in the log, and never takes the program down.
//
// The DicomInfo document, one element per line, CR LF line ends:
//   <?xml version='1.0' encoding='utf-8'?>
//   <DicomInfo>
//   <Elements>
//   <Element>            (per entry:)
//   <Tag>...</Tag>
//   <Name>...</Name>
//   <Value>...</Value>
//   </Element>
//   </Elements>
//   </DicomInfo>
// Both writers write through a temporary file and a rename, so a failed
// write leaves the old document whole; they never put a character in it that
// XML does not allow (see the writers).

#include "stores/ElementoDicom.h"

#include "stores/EstudoAbertoDicom.h"

#include <QString>
#include <QStringList>

#include <optional>

class QXmlStreamReader;

/// The DICOM files of a folder, by name without regard to case: the plain
/// files matching "*.dcm"; when there are none, every plain file.
QStringList listarArquivosDicom(const QString& pasta);
/// The DICOM files among `nomes`, a folder's file names as listarArquivos
/// gives them: listarArquivosDicom of that folder.
QStringList filtrarArquivosDicom(const QStringList& nomes);

/// A new summary filled by carregarResumoDicom for the path.
ResumoDicom listarResumoDicom(const QString& caminho);
/// The summary of the open study's source folder; empty when none is open.
ResumoDicom listarResumoDicomAtual();

/// Empties the list and fills it from the first source that exists:
/// "<caminho>_imagens/dicom.xml", "<caminho>/dicom.xml", the open study's
/// "dicom.xml" when `caminho` is its source folder, "dicom.xml" of the folder
/// that holds `caminho` when that is not a folder; else the header of the
/// folder's first DICOM file that can be read (unreadable files before it are
/// named in the log and passed over). Names of "dicom.xml" and "_imagens"
/// match without regard to case. Loading never writes the document.
void carregarResumoDicom(ResumoDicom& lista, const QString& caminho);
/// The same, with `estudo` as the open study: a thread other than the one
/// that changes the study takes the study's data first, on that thread.
void carregarResumoDicom(ResumoDicom& lista, const QString& caminho, const std::optional<EstudoAbertoDicom>& estudo);

/// Appends one entry per Element of the DicomInfo document; a document that
/// cannot be opened adds nothing; an XML error ends reading, keeping what was
/// read.
void lerResumoDicomXml(ResumoDicom& lista, const QString& caminho);
/// The entry of the Element on which `xml` stands (its Tag, Name and Value
/// children); leaves the reader on the Element's end tag.
ElementoDicom lerElementoDicom(QXmlStreamReader& xml);

/// Empties the list and fills it with the main data set of the file
/// (`arquivo` itself when it holds a "/" or "\", else pasta + "/" + arquivo):
/// tags "GGGG,EEEE", dictionary names, and values as display text (the six
/// dates as dd/MM/yyyy, the exposure time in whole seconds, every other value
/// up to its first NUL, decoded as Windows-1252). False, with the list
/// empty, when the file cannot be read.
bool lerCabecalhoDicom(ResumoDicom& lista, const QString& pasta, const QString& arquivo);

/// Writes the list as a DicomInfo document in UTF-8, the texts escaped
/// (& < > " ' as entities; tab, line feed and carriage return as character
/// references; characters XML does not allow as U+FFFD). False when it could
/// not be written.
bool salvarResumoDicom(const ResumoDicom& lista, const QString& caminho);

/// Writes the DicomInfo document of the folder's first DICOM file that can
/// be read, in ASCII: tags "(gggg,eeee)", names and values byte by byte
/// (printable ASCII as it is, & < > " ' as entities, every other byte as
/// "&#N;", control bytes XML does not allow as "&#65533;"), dates and the
/// exposure time rendered as lerCabecalhoDicom does. Creates nothing when the
/// folder holds no file; when no file can be read the output is left as it
/// was. False when nothing was written.
bool exportarDicomInfoPasta(const QString& saida, const QString& pasta);
/// exportarDicomInfoPasta for the open study's source folder; false when no
/// study is open.
bool exportarDicomInfo(const QString& saida);

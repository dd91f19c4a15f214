#pragma once
// The DICOM open modes of a study: how a DICOM folder is classified, when
// the user is asked how to open it, and the three ways of reading it:
//   fast mode  VTK's DICOM reader (after a conversion in place when chosen),
//              flipped by the setting "FlipZ" or the invert flag;
//   safe mode  ITK's series reader with GDCM (32-bit float), the series
//              chosen by the user when there are several, flipped by the
//              scanner's INI file;
//   convert    the folder split by series and rewritten in place
//              (ImportacaoDicom.h), then read in fast mode.
// Every reader runs in the DICOM guard's child (platform/CGuardaDicom.h),
// and classification reads headers through the guard: a damaged file is
// left out and named in the log, and never takes the program down.
//
// A read that fails or gives no voxels is a failure, never an empty study.
// The study is the one passed in (CVolumeCTR::abrir passes itself); its
// progress dialog, when it has one, is set to 0 and shown before each read
// and to 100 after it. Questions go through the user-interaction seam.
//
// Threads: called on the UI thread. The guard's reads and what is done to
// the voxels they give (the flips, the float copy, the scalar range) run
// through the study's progress seam (foraDaInterface below): off the UI
// thread when the window opens the study, so that it keeps answering; the
// questions, the settings and the study's members are touched here only.
// A read the seam reports cancelled is a failure ("the open was
// cancelled") that asks and tells the user nothing more.

#include "volume/IProgressoEstudo.h"

#include "volume/EixosPaciente.h"

#include <QString>
#include <QStringList>

class CVolumeCTR;
class vtkImageData;
struct RegistroCaso;
namespace ozra::plataforma {
struct CabecalhoDicom;
struct VolumeDicom;
}  // namespace ozra::plataforma

/// The marks of a DICOM folder: "force;" (a "*.force" file is there),
/// "series;" (more than one series among the sampled files), and from its
/// first file (of "*.dcm", else every file): "invalido;" (JPEG lossless or
/// JPEG 2000 lossless syntax), "gantry" (an empty gantry tilt), "black;" once
/// for each of "Acteon", "CS 8100 3D" and "Emotion" that the model name (or
/// the manufacturer, when the model name is empty) contains, ignoring case.
/// When `horaEstudo` is given and empty, it becomes the first file's study
/// time as "hh:mm:ss" (empty when the time is not a valid one).
/// `primeiro`, when given, gets that file's header as read (those tags).
QString classificarPastaDicom(const QString& pasta, QString* horaEstudo = nullptr,
                              ozra::plataforma::CabecalhoDicom* primeiro = nullptr);

/// "hh:mm:ss" of a DICOM time "hhmmss[.frac]" (trimmed; fractions dropped),
/// or empty when it is shorter than six characters or its hours, minutes or
/// seconds are no numbers or out of range.
QString formatarHoraDicom(const QString& valor);

/// Whether the file holds the Gantry/Detector Tilt (0018,1120) with an
/// empty value: the rule by which classificarPastaDicom marks a folder
/// "gantry" (its series is converted before it is read). Read by the DICOM
/// guard's child; a file that does not read, or has no such element, gives
/// false.
bool temInclinacaoGantryVazia(const QString& arquivo);

/// True when the file parses and its transfer syntax is none of
/// "1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.57" and
/// "1.2.840.10008.1.2.4.90". False for those; false with "Failed to read: "
/// and the path on the standard error stream when the file cannot be read.
bool lerTransferSyntax(const QString& arquivo);

/// The flip axes of a scanner model, "a/b": key "flip" of group "Config" of
/// "Filtros/<model>.ini" in the data folder, "1/2" without that file. The
/// model name from outside becomes the file name only as one safe path
/// component.
QString lerFlipAparelho(const QString& aparelho);

/// The safe-mode reader: ITK's series reader with GDCM's series details and
/// the series date as restriction. With two or more series the user picks
/// one (CDlgSeries). The result, as 32-bit float, is deep-copied into
/// `saida`. False, `saida` as it was and the reason in `erro`, when nothing
/// was read.
bool lerSerieDicomItk(CVolumeCTR* estudo, vtkImageData* saida, const QString& pasta, QString* erro = nullptr);
/// Every DICOM file of the folder as one series through ITK (the series-name
/// generator's default settings, first series), as 32-bit float into
/// `saida`. False, `saida` as it was, when nothing was read; the reason goes
/// to the standard error stream after "Exception thrown while reading the
/// image".
bool lerDicomItkPasta(CVolumeCTR* estudo, vtkImageData* saida, const QString& pasta, QString* erro = nullptr);

/// Opens the DICOM folder or file `caminho` into `saida` for `estudo`:
/// classifies it (the study time into `horaEstudo`), asks the open mode when
/// the same path was opened last ("UltimoAberto") or "abrirAvancado" is "S",
/// reads in the mode chosen and asks, for a single slice, whether the file
/// is a DICOM single file. False when the user cancelled or the read failed
/// or gave no voxels (the reason in the study's `ultimoErro`).
bool abrirDicom(CVolumeCTR* estudo, const QString& caminho, bool inverter, vtkImageData* saida);

/// The path as the study's open takes it (CVolumeCTR::abrir) and hands it
/// to the DICOM road: '/' separators, no trailing one.
QString caminhoDaAbertura(const QString& caminho);

/// What the open of the DICOM folder `caminho` does first, started on a
/// thread of its own before the open gets there: the folder's
/// classification and, when its marks and the settings call for the fast
/// read of the folder as it stands, the guard's read. The window starts it
/// once the user chose the folder, before it asks the reading quality and
/// lets the study before go; abrirDicom of that path (caminhoDaAbertura)
/// takes over what it found and waits, off the UI thread, for what is still
/// running. The guard's children alone parse the files, and the voxels
/// become the study's only once the open's mark of a read in progress is
/// on disk. One lives at a time (a new one replaces the one
/// before); an open of another path lets it go, and so does its end when
/// no open took it: a read still running is cancelled and waited for, so
/// the guard is free after it. UI thread only; while its read runs, every
/// other call on the guard waits for it.
class AntecipacaoDicom {
public:
    explicit AntecipacaoDicom(const QString& caminho);
    ~AntecipacaoDicom();
    AntecipacaoDicom(const AntecipacaoDicom&) = delete;
    AntecipacaoDicom& operator=(const AntecipacaoDicom&) = delete;
};

/// The scanner's name of the DICOM folder `pasta` into `caso`, as
/// listarDicom (stores/AparelhoDicom.h) gives it: from the first file's
/// header that the classification started ahead of the open read
/// (AntecipacaoDicom, when it is that folder's), else read through the
/// guard; either waited for off the UI thread through the study's progress
/// seam. False, the name as it was, when the open was cancelled meanwhile.
bool lerAparelhoDicom(CVolumeCTR* estudo, const QString& pasta, RegistroCaso& caso);

/// abrirDicom into a new image which, on success, becomes the study's
/// imagemBruta; imagem2 shares its voxels.
bool lerDicom(CVolumeCTR* estudo, const QString& caminho, bool inverter);

/// The patient's frame of a volume VTK's DICOM reader made of `arquivos`
/// (in its slice order, VolumeDicom::arquivosLidos) into `imagem`, as the
/// fast mode sets it before any flip (EixosPaciente.h): the default
/// directions, not known, when the files give no geometry.
EixosPaciente referencialLeitorVtk(const QStringList& arquivos, vtkImageData* imagem);

/// The study's progress dialog at 0 and shown (when it has one).
void mostrarProgressoAbertura(CVolumeCTR* estudo);

/// `trabalho` through the study's progress seam (off the UI thread while
/// the window opens the study), or here when the study has none; false
/// when the open was cancelled meanwhile.
bool foraDaInterface(CVolumeCTR* estudo, const IProgressoEstudo::Trabalho& trabalho);

/// The text of the reason an open that was cancelled fails with.
QString motivoAberturaCancelada();

/// Computes the scalar range of every component of `imagem`'s voxels, which
/// their array keeps: the views and the 3D preparation read it, and a count
/// over a whole volume is work for the open's worker, not for a frame.
void calcularFaixaVoxels(vtkImageData* imagem);

/// Tells the user of the files left out of a volume read because their
/// read ran out of time (VolumeDicom::arquivosDemorados): the volume lacks
/// them. The log names every one; the message, the first ten.
void avisarArquivosDemorados(const ozra::plataforma::VolumeDicom& v);

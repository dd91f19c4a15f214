#pragma once
// Recognising an appointment's case on this computer by the uid its case
// file "paciente.cef" carries (the stamp written when the case was opened
// for that appointment), and writing that stamp.

#include <QString>

#include <cstddef>
#include <functional>

struct RegistroCaso;
class QDate;
class QWidget;

/// The uid stored in `pasta`'s "paciente.cef", trimmed; empty for an empty
/// folder, a missing or short file (under the header and the whole case
/// record), a read error, or a version before the uid field ("versao4" and
/// "versao5" only).
QString uidDoCaso(const QString& pasta);

/// Writes the link to appointment `uid` into a case record: the uid (its 40
/// bytes zeroed, then at most 39 Latin-1 characters), the clinic id when
/// above 0 (9 bytes zeroed, then at most 8 decimal characters) and the
/// sequence number when above 0; every other byte stays.
void carimbarAtendimento(RegistroCaso& caso, const QString& uid, int idClinica, int seqAtend);

/// Stamps `pasta`'s "paciente.cef" with `carimbarAtendimento`: the whole
/// file is read, its record patched and the file written back through a
/// temporary file and a rename, every byte outside the three fields kept.
/// False, the file unchanged and the reason in `erro` (may be null), for an
/// empty folder or uid, a missing file, one shorter than the header and the
/// record, a version other than "versao4"/"versao5", or a failed write.
bool gravarAtendimentoNoCaso(const QString& pasta, const QString& uid, int idClinica, int seqAtend,
                             QString* erro = nullptr);

/// A "dd/MM/yyyy" date of a case record's text field of `tamanho` bytes:
/// exactly ten characters of a valid date, else an invalid date.
QDate dataDoCaso(const char* texto, std::size_t tamanho);

/// The case open in the viewer, as the cloud window reaches it: installed
/// by the main window (`dono` is the workstation's main window); empty
/// functions, or a null `dono`, mean no study is open.
struct CasoAbertoNuvem {
    /// The open study's folder; empty without a study.
    std::function<QString(QWidget* dono)> pastaEstudo;
    /// The open study's case record, changed in place by the caller; null
    /// without a study or a record.
    std::function<RegistroCaso*(QWidget* dono)> registro;
    /// Saves the open study's project; false when a file could not be
    /// written.
    std::function<bool(QWidget* dono)> salvarProjeto;
    /// The open study's time, "hh:mm:ss" as its DICOM series gave it, or
    /// any other text (empty without a study).
    std::function<QString(QWidget* dono)> horaEstudo;
    /// One joined capture of the viewer's visible panes, written into the
    /// study's folder: its path, or empty when none could be made
    /// (`semEstudo` set when that is because no study is open).
    std::function<QString(QWidget* dono, bool* semEstudo)> capturarJanelas;
    /// Has the main window's chat panel evaluate the case now open (after
    /// a send linked it).
    std::function<void(QWidget* dono)> prepararChat;
};
CasoAbertoNuvem& casoAbertoNuvem();

#pragma once
// Recognising an appointment's case on this computer by the uid its case
// file "paciente.cef" carries (the stamp written when the case was opened
// for that appointment), and writing that stamp.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>

class Filtro;
class QJsonObject;
struct CPosicao;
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

    // The viewing position shared in the chat.
    /// Whether a study is open in the viewer.
    std::function<bool(QWidget* dono)> temEstudo;
    /// The open study's view state in its JSON form (`CPosicao::paraJson`)
    /// and, when its 3D view holds filters, their joined filter
    /// (`Filtro::paraJson`; left empty otherwise); false without a study.
    std::function<bool(QWidget* dono, QJsonObject* posicao, QJsonObject* filtro3d)> capturarPosicao;
    /// The names of the open study's 3D filters.
    std::function<QStringList(QWidget* dono)> nomesFiltros3d;
    /// Adds `filtro` to the open study's 3D filters; false without a study.
    std::function<bool(QWidget* dono, std::unique_ptr<Filtro> filtro)> adicionarFiltro3d;
    /// Shows, raises and activates the main window, applies `posicao` to
    /// the open study through the window, keeping its display profile as it
    /// was, and renders its views; false without a study.
    std::function<bool(QWidget* dono, const CPosicao& posicao)> aplicarPosicao;
    /// The main window's Solumbra view: whether it is open, whether its
    /// button exists and is not hidden, opening it, running a step once it
    /// is ready, and bringing its camera and filter `filtro` up to date.
    std::function<bool(QWidget* dono)> solumbraAberto;
    std::function<bool(QWidget* dono)> botaoSolumbraVisivel;
    std::function<void(QWidget* dono)> garantirSolumbraAberto;
    std::function<void(QWidget* dono, std::function<void()> pronto)> aguardarSolumbraPronto;
    std::function<void(QWidget* dono, const QString& filtro)> atualizarSolumbra;
};
CasoAbertoNuvem& casoAbertoNuvem();

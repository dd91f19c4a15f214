#pragma once
// The work orders' protocol with the cloud back end, and the readers of the
// replies of both back ends (the cloud and the older clinic server answer
// the lists with the same rows).
//
// Cloud endpoints are joined to urlBaseNuvem (web/AcessoNuvem.h); while it
// is empty (no cloud configured) every address here is empty and callers
// send nothing. The older clinic server's paths are in
// web/CaminhosServidorClinica.h.
//
// Readers take the reply's text as the web layer hands it (UTF-8) and parse
// it with ozra::plataforma::lerJson. What is not the expected shape counts
// as an empty list (or, for the count, as a failure); nothing here throws,
// asserts or shows anything. Texts read from a reply are handed on as plain
// text: a widget that shows one in rich form escapes it.

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

/// Rows of one page of the work-order lists.
inline constexpr int kLinhasPorPaginaProcessos = 20;

// --- cloud endpoints (empty while the cloud is not configured) -------------
/// POST: the clinics the user may see.
QString urlClinicasNuvem();
/// POST: one page of work orders (list filter body).
QString urlListaProcessosNuvem();
/// POST: the count of work orders (list filter body with "pagina" 0).
QString urlTotalProcessosNuvem();
/// GET: the process types of clinic `clinica` (-1 all).
QString urlTiposProcessoNuvem(int clinica);
/// POST: a process's state change.
QString urlSituacaoProcessoNuvem();
/// GET: the storage list of the case `uid` (one path segment).
QString urlStorageNuvem(const QString& uid);

/// The fields of the list filter.
struct FiltroListaProcessos {
    QString email;
    QString senha;
    int pagina = 0;
    int clinica = -1;   ///< -1 all clinics
    int processo = -1;  ///< -1 all process types
    int tipo = -1;      ///< state code: -1 all, 0 open, 1 completed, 2 in progress
    QString nomePaciente;
};

/// The filter as a JSON object (its members sorted, as Qt keeps them).
QJsonObject objetoFiltroLista(const FiltroListaProcessos& f);
/// The filter as the body that is sent: "email", "senha", "pagina",
/// "clinica", "processo", "tipo", "nomePaciente" in this order, indented.
QByteArray corpoFiltroLista(const FiltroListaProcessos& f);
/// The body of the clinic list: {"email", "senha"}.
QByteArray corpoCredenciaisNuvem(const QString& email, const QString& senha);
/// The body of a state change: {"email", "senha", "uid", "processo", "situacao"}.
QByteArray corpoSituacaoNuvem(const QString& email, const QString& senha, const QString& uid, int processo,
                              int situacao);

// --- readers ----------------------------------------------------------------
/// The count answer {"Total": n}: true with `total` when "Total" is a JSON
/// number, whole, not negative and within an int; anything else is false
/// and leaves `total` as it was.
bool lerTotalProcessos(const QString& resposta, int* total);

/// Whether a storage list answer names at least one file: a JSON object
/// with a member named by a number ("00", "01", ...) that holds a
/// non-empty array. Members named otherwise, and anything else, count as no
/// files.
bool storageTemArquivos(const QString& resposta);

/// One entry {"Id", "Nome"} of a clinic or process-type list.
struct EntradaIdNome {
    int id = 0;
    QString nome;
};
/// The entries of a JSON array of {"Id" (number), "Nome" (string)}, in
/// order; elements that are not objects are passed over, a missing member
/// reads as 0 or an empty text. Not an array: no entries.
QList<EntradaIdNome> lerListaIdNome(const QString& resposta);

/// The rows of a list answer: its objects, in order, when it is a JSON
/// array (`ehLista` true); elements that are not objects become empty
/// objects, so that row numbers keep the answer's order. Not an array:
/// `ehLista` false and no rows.
QList<QJsonObject> lerLinhasProcessos(const QString& resposta, bool* ehLista);

/// One cell of the work-order grid: shown text, data value (under the
/// item's status-tip role) and plain tool-tip text.
struct CelulaProcesso {
    QString texto;
    QVariant dado;
    QString dica;
};

/// What a grid row shows of a list row besides the volume state.
struct OpcoesLinhaProcesso {
    QString formatoDataHora;  ///< the settings' date-time display format
    bool portugues = true;    ///< texts of the interface's language
    int processoFiltro = -1;  ///< the process filter's data (column 8's data)
};

/// The ten cells (columns 0 to 9) of a list row: code, patient, indication,
/// visit date, birth date (" 00:00:00" removed), sex, clinic ("Compartilhado"
/// / "Shared" for a shared row, its data the clinic id in decimal), exams,
/// the current process (the first open one; its tool tip every process, one
/// a line) and the previous one (the last closed one), each process as its
/// name, " - " and the staff member's first name. A date that does not read
/// as "yyyy-MM-dd HH:mm:ss" from its first 19 characters is shown empty.
std::array<CelulaProcesso, 10> celulasLinhaProcesso(const QJsonObject& linha, const OpcoesLinhaProcesso& opcoes);

/// One row of the details grid: a process of a found appointment.
struct DetalheProcesso {
    std::array<CelulaProcesso, 5> celulas;
};
/// The processes of the first row of a list answer, one details row each
/// (code, process, staff member, state, "Baixar" / "Download"); not an
/// array, or no row: none.
QList<DetalheProcesso> lerDetalhesProcessos(const QString& resposta, bool portugues);

/// A server date-time ("2024-05-06T07:08:09.123") in `formato`: the first
/// 19 characters, "T" as a blank, read as "yyyy-MM-dd HH:mm:ss"; empty when
/// they do not read so.
QString dataServidorFormatada(const QString& texto, const QString& formato);

/// The volume state of a cloud row from its "DataUpload" alone: 2 (on the
/// server) when present and not null, else 0 (no volume).
int estadoVolumeLinha(const QJsonObject& linha);

/// Today's date for the state changes of the older server: the local date,
/// unless a test has put a clock in its place (`definirRelogioProcessos`).
QDate hojeProcessos();
/// Replaces the clock of hojeProcessos (an empty function restores it).
void definirRelogioProcessos(std::function<QDate()> relogio);

/// The text of a list answer that is not the expected JSON array.
QString textoRespostaIlegivel();

/// The text a cloud request gets while no cloud is configured (urlBaseNuvem
/// empty): nothing is sent.
QString textoNuvemNaoConfigurada();

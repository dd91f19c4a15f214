#pragma once
// The PACS patient query (C-FIND) and retrieve (C-MOVE) of the start page,
// at the patient level of the patient root model.
//
// Both run in the child program ozra_pacs_sonda (beside the executable),
// under an address-space and a time limit: what a peer sends is parsed
// there, never in this process, and an association that fails or throws
// at its release is judged by what came back. The query also asks for the
// Patient ID (0010,0020), the unique key of a patient: the retrieve sends it
// with the name, since a PACS may refuse a move by name alone; a patient
// listed without one is retrieved by the name alone.
//
// The retrieve's receiver takes the files in the transfer syntax the PACS
// holds them in (explicit or implicit VR little endian) and keeps their
// bytes as they came; the move's final status ends the wait, a refusal at
// once. A retrieve's files arrive in a private folder beside the destination.
// Each is checked through the DICOM guard; those it reads are renamed by us
// into the destination folder, the rest are dropped and the folder removed.

#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

/// One answer of the patient query: the name as the peer sent it (padding
/// included; a value longer than 255 bytes or not printable becomes
/// "Loaded:" and its byte count) and the patient's id (empty when none).
/// A value as the list shows it, as GDCM prints a byte value: the bytes as
/// they stand (padding spaces kept), a trailing NUL dropped, when at most
/// 255 bytes long and printable; else "Loaded:" and the byte count.
QString textoValorPacs(const QByteArray& valor);

struct PacientePacs {
    QString nome;
    QString id;
};

/// The patients whose name matches `nome` (the peer's matching rules:
/// "*" passes through), in the order of the answers. A failed association
/// or query yields none; `erro`, when given, then says why. Setting
/// `cancelar` (may be null) ends the query within a few tens of
/// milliseconds with none.
QVector<PacientePacs> consultarPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                                    const QString& aeChamado, QString* erro = nullptr,
                                    const std::atomic<bool>* cancelar = nullptr);

struct ResultadoMovimentoPacs {
    /// "<pastaBase><name made safe>DICOM".
    QString pasta;
    /// Files accepted into `pasta`.
    int recebidos = 0;
    /// Files that arrived but the guard could not read (dropped).
    int recusados = 0;
    /// Why the retrieve brought less than the PACS holds: nothing could be
    /// asked for (a bad port, no child), the PACS refused the association or
    /// the move (its status named), or it broke off; empty when the PACS
    /// said every file was sent.
    QString erro;
    /// The user cancelled: nothing was kept of what had arrived.
    bool cancelado = false;
};

/// Retrieves the patient `nome` (with `idPaciente` when it has one) into
/// "<pastaBase><nome made one safe component>DICOM", receiving on
/// `portaLocal` with `aeChamador` as the move destination; returns when the
/// transfer has ended. Files already in the folder stay; new ones take the
/// next free "IMnnnnnn.dcm" names. Setting `cancelar` (may be null) ends the
/// transfer within a few tens of milliseconds and keeps nothing of it;
/// `progresso` (may be empty) is called, on the calling thread, with the
/// count of files arrived so far whenever it grows.
ResultadoMovimentoPacs moverEstudoPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                                       const QString& aeChamado, int portaLocal, const QString& pastaBase,
                                       const QString& idPaciente = QString(),
                                       const std::atomic<bool>* cancelar = nullptr,
                                       const std::function<void(int recebidos)>& progresso = {});

/// The folder a retrieve of `nome` writes into.
QString pastaEstudoPacs(const QString& pastaBase, const QString& nome);

/// The child program to run; empty goes back to the one beside the
/// executable.
void definirCaminhoSondaPacs(const QString& caminho);
QString caminhoSondaPacs();

/// How long one query or retrieve may take, in milliseconds (default
/// 120000); the child stops itself past it too.
void definirLimiteTempoPacsMs(int ms);

#pragma once
// Waiting for a network reply whose answer the caller needs before it goes
// on: a local event loop of the calling thread, ended by the reply, by its
// limit or by a cancel flag.
//
// The short form excludes user input (so no other command starts while it
// waits); the web requests and downloads ask for every event instead, so
// that the window keeps painting and answering while they wait, as their
// callers expect.

#include <atomic>

class QNetworkReply;

/// How a wait ended.
enum class FimEspera {
    Respondida,  ///< the reply finished by itself (with or without an error)
    Esgotada,    ///< the limit ran out: the reply was aborted
    Cancelada,   ///< the cancel flag was set: the reply was aborted
};

/// What a wait watches.
struct OpcoesEspera {
    /// The limit in milliseconds; 0 or less waits without one.
    int limiteMs = 0;
    /// The limit restarts with every chunk received (an idle limit) instead
    /// of counting from the start of the wait.
    bool ocioso = false;
    /// Setting it aborts the reply within a few tens of milliseconds.
    const std::atomic<bool>* cancelar = nullptr;
    /// Whether user input is dispatched while waiting.
    bool entradaUsuario = false;
};

/// Returns once `resposta` finished; past the limit or on the cancel flag it
/// is aborted first (and finishes with an error). A reply that is already
/// finished returns at once as answered.
FimEspera esperarResposta(QNetworkReply* resposta, const OpcoesEspera& opcoes);

/// The short form: a limit from the start, user input excluded.
void esperarResposta(QNetworkReply* resposta, int limiteMs, const std::atomic<bool>* cancelar = nullptr);

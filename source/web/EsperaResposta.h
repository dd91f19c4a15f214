#pragma once
// Waiting for a network reply whose answer the caller needs before it goes
// on: a local event loop of the calling thread (user input excluded, so no
// other command starts meanwhile), ended by the reply or by its limit.

#include <atomic>

class QNetworkReply;

/// Returns once `resposta` finished; past `limiteMs` it is aborted (and
/// finishes with an error). With `cancelar`, setting the flag aborts it too
/// within a few tens of milliseconds.
void esperarResposta(QNetworkReply* resposta, int limiteMs, const std::atomic<bool>* cancelar = nullptr);

#pragma once
// The cloud back end's embedding endpoint: texts in, one vector of
// single-precision floats per text out, so that a dictated phrase can be
// matched to the findings catalogue by meaning (CCacheEmbeddings keeps the
// catalogue's vectors).
//
// One request per batch of at most 200 texts: a POST of the compact JSON
// {"textos": [...], "modelo": <the embedding model>} to
// "<base>/api/v1/Embedding/Lote" (AcessoNuvem.h) with the content type
// "application/json" and the application key in "x-app-key"; the answer
// {"vetores": [[...], ...]} holds one array of numbers per text, in order.
// The base, the key and the answers are secrets' company: nothing of them
// is logged. Redirects are not followed; an answer is read up to 64 MiB.
//
// Threads: any; each request waits in a local event loop of its thread for
// at most 20 s (temposRede().embeddingMs). A network manager serves only
// the thread that made it: the application's thread keeps one for the
// process, any other thread gets one of its own.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

using VetorEmbedding = QVector<float>;

/// The errors, as the callers show them.
inline constexpr const char* kErroTempoEmbedding = "Tempo limite excedido ao chamar o endpoint de embedding.";
inline constexpr const char* kErroRespostaEmbedding = "Resposta invalida do endpoint de embedding.";
inline constexpr const char* kErroNaoConfiguradoEmbedding = "Endpoint de embedding nao configurado.";
inline constexpr const char* kErroGrandeEmbedding = "Resposta do endpoint de embedding maior que 64 MiB.";

/// One vector per text, in order. True (an empty list for an empty input)
/// when every batch answered with as many vectors as it had texts; false
/// otherwise, with `vetores` empty (vectors of earlier batches are never
/// kept) and `erro` set; `erro` is left as it was on success.
bool gerarEmbeddings(const QStringList& textos, QList<VetorEmbedding>& vetores, QString& erro);

/// One POST of a prepared body; the reply body in `resposta` (also of a
/// failed reply). False with `erro` on a time-out, a transport or HTTP
/// error (the network layer's text), an answer above 64 MiB, or no allowed
/// base address or key.
bool enviarLoteEmbedding(const QByteArray& corpo, QByteArray& resposta, QString& erro);

/// The vectors of one batch's answer {"vetores": [[...], ...]}: true, with
/// one vector per text (`quantos`, in order) appended to `vetores`, each as
/// vetorDeJson reads it (every component finite, of whatever length the
/// answer gave, none for an element that is not an array); false, with
/// `vetores` left as it was, when the answer is not a JSON object or its
/// "vetores" is not an array of exactly `quantos` elements.
bool lerRespostaEmbedding(const QByteArray& resposta, int quantos, QList<VetorEmbedding>& vetores);

/// A JSON array of numbers as a vector: anything but an array gives an
/// empty vector, a component that is not a number or not finite as a float
/// (1e300, NaN) gives 0.
VetorEmbedding vetorDeJson(const QJsonValue& valor);

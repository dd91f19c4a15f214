#pragma once
// The remote key/value settings of the cloud back end: the keys of the AI
// and speech services ("OpenAIApiKey", "AzureSpeechKey",
// "AzureSpeechRegion"), handed out as one flat JSON object by
// "<base>/api/v1/ChaveIntegracao/Lista" (AcessoNuvem.h) to a GET that
// carries the application key in the header "x-app-key" and nothing else.
//
// The list is fetched once per process, on the first look-up: only string
// members are kept (any other JSON type reads as the empty text); a reply
// that fails (no answer within 10 s, a transport, TLS or HTTP error, a
// redirect, which is not followed, more than 1 MiB, a body that is not a
// JSON object) leaves the table empty until the program ends, with no
// second request. Without a base address that may receive secrets or
// without an application key nothing is sent, and every key reads as absent.
// The values are secrets: they live in memory only, never in a file or the
// log.
//
// Threads: any. The first caller loads on its own thread, outside the lock,
// and publishes the table under it; callers on other threads wait until the
// load ends, so one request serves them all. A look-up made from inside the
// load's own event loop, on the loading thread (a timer, a slot), returns
// the empty text at once instead of waiting on itself. Later look-ups cost
// one map search.

#include <QMap>
#include <QString>

/// The value of `nome` (exact, case-sensitive); empty when the table has no
/// such name, the name holds no string, or the settings cannot be reached.
QString configuracaoRemota(const QString& nome);

/// The request itself, on the calling thread with a network manager of its
/// own: the table of the reply, empty on any failure. Called by
/// `configuracaoRemota` once per process.
QMap<QString, QString> carregarConfiguracaoRemota();

/// The table of a reply's body: the members of one JSON object, a string
/// member as its text and any other member as the empty text. Refuses (an
/// empty table) a body above 1 MiB and a body that is not a JSON object.
QMap<QString, QString> lerConfiguracaoRemota(const QByteArray& corpo);

namespace ozra::web {
/// Back to "not loaded", for tests that load several times in one process.
void esquecerConfiguracaoRemota();
}  // namespace ozra::web

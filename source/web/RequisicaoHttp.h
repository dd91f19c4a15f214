#pragma once
// The ordinary web calls of the program: the cloud's work-order lists and
// actions, the clinic server's look-ups, the image-server address, the
// version check and the start pages. They are synchronous: the caller waits
// for the answer in a local event loop that dispatches every event of its
// thread (timers, repaints, user input, other slots, which may start further
// requests), so the window keeps painting and answering meanwhile.
//
// Threads: on the application's thread every call shares one network
// manager (`gerenciadorRede`), a child of the application object, so its
// connections are reused; a caller on another thread gets a manager of that
// thread, kept until the thread ends.
//
// What is sent: only absolute http and https addresses (anything else sends
// nothing and fails); a GET, or a POST when a body is given, even an empty
// one; the Content-Type header only when the caller names one, and no other
// header of ours, no credentials (callers put them into the JSON body or
// the path). Redirects are not followed: a redirect is an answer like any
// other, with its own (usually empty) body. TLS certificates are verified.
// An answer above 64 MiB is cut off and fails. Nothing is logged: bodies
// carry passwords, and addresses carry user names.
//
// Failures (see each function): an empty text, or false with an error text
// for the user, in the language of the settings:
// - the time-out: "Tempo de conexão esgotado. Verifique sua internet e
//   tente novamente." / "Connection timed out. Check your internet
//   connection and try again.";
// - an error text of the network layer that mentions "SSL" in any case:
//   "Erro: Arquivo SSL nao encontrado!" followed by that text (the network
//   layer names the address in some of its texts, so an address holding
//   "ssl" gets this text for any error);
// - any other error (a transport failure, or an HTTP status of 400 or
//   above): the server's message read by `lerErroNuvem`, else the network
//   layer's text.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

class QJsonDocument;
class QNetworkAccessManager;
class QObject;

/// While one lives on the application's thread, the synchronous requests of
/// this file made on that thread (every function below) are sent and waited
/// for on a worker thread of their own, while the caller waits as before in
/// a local event loop: the order, waits and answers stay the same, and no
/// network work is done on the thread that paints the windows. `cancelar`
/// (may be null) ends the wait of the request under way, and fails every
/// later one at once, with "Cancelado pelo usuário." / "Cancelled by the
/// user.". Scopes nest; the innermost one counts. Elsewhere they change
/// nothing.
class EscopoRedeEmFundo {
public:
    explicit EscopoRedeEmFundo(const std::atomic<bool>* cancelar);
    ~EscopoRedeEmFundo();
    EscopoRedeEmFundo(const EscopoRedeEmFundo&) = delete;
    EscopoRedeEmFundo& operator=(const EscopoRedeEmFundo&) = delete;
};

/// A new manager, redirects left to the caller. Qt registers the network
/// meta-types inside the manager's constructor without a lock, so the first
/// two managers built at once on two threads race there (Qt warns that a
/// conversion is already registered); these are registered once, under a
/// lock, before any manager is built.
QNetworkAccessManager* novoGerenciadorRede(QObject* pai);

/// The network manager of the calling thread (see above), its network
/// accessibility forced on at every call, so that a manager that the
/// platform had marked offline is usable again.
QNetworkAccessManager* gerenciadorRede();

/// The core request: `corpo` absent sends a GET, present a POST. With
/// `comLimite` the request is given temposRede().requisicaoMs (30,000 ms)
/// from the send; without it, it waits until the server answers or the
/// connection fails, however long that takes. The answer's body (UTF-8); an
/// empty text on failure, or the SSL text. An empty text is also an empty
/// successful answer.
QString executarRequisicao(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo,
                           bool comLimite);

/// The request with the caller's time-out in milliseconds, counted from the
/// send and not prolonged by data arriving. True with the body (UTF-8) in
/// `resposta`; false with the error text in `erro`. Either may be null.
bool requisicaoSincrona(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo,
                        QString* resposta, QString* erro, int limiteMs);

/// The message for the user in the body of a failed reply: trimmed; of a
/// JSON object its string "Message", else its string "ExceptionMessage",
/// else the whole text (a member that is there but holds no string gives an
/// empty text, so that the caller falls back to the network layer's text);
/// a text in double quotes loses them; an empty body gives an empty text.
QString lerErroNuvem(const QByteArray& corpo);

/// `executarRequisicao` of the document as indented JSON with the content
/// type "application/json", without a time-out.
QString postJsonCloud(const QString& url, const QJsonDocument& documento);

/// `requisicaoSincrona` of the document as indented JSON with the content
/// type "application/json".
bool postJson(const QString& url, const QJsonDocument& documento, QString* resposta, QString* erro, int limiteMs);

/// `postJson` as the cloud back end's calls make it: a redirect (3xx) fails
/// with "O servidor de nuvem respondeu com um redirecionamento, que não é
/// seguido." / "The cloud server answered with a redirect, which is not
/// followed.", since a body-less 302 would otherwise read as a success.
bool postJsonNuvem(const QString& url, const QJsonDocument& documento, QString* resposta, QString* erro, int limiteMs);

/// A GET with the time-out: the body, or an empty text on failure.
QString requisicaoGet(const QString& url);

/// Before the application object exists: keeps the network layer from
/// loading the bearer plug-ins of the program's own folder. Renames
/// "qgenericbearer.dll", "qgenericbearerd.dll", "qnativewifibearer.dll" and
/// "qnativewifibearerd.dll" in the folder "bearer" beside `executavel` to
/// the same names followed by ".disabled" (replacing such a file); nothing
/// else is touched (the system's Qt plug-ins never), and every failure is
/// ignored.
void desativarPluginsBearer(const QString& executavel);
/// The same beside the running executable (/proc/self/exe); nothing when it
/// cannot be read.
void desativarPluginsBearer();

/// The start-up step of the network layer, before the application object:
/// `desativarPluginsBearer` and the environment QT_EXCLUDE_GENERIC_BEARER=1.
void prepararRedeInicio();

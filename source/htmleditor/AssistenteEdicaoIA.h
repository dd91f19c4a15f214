#pragma once
// The AI report-edit request: one instruction typed (or generated) beside
// the document goes with the active section to the AI provider's chat
// completions ("EnderecoServicoIA" + "/v1/chat/completions"), streamed
// (text/event-stream), and comes back as a strict structured answer
// (schema "report_edit"): whether the visible document must change, the
// whole edited section when it must, and a reply for the chat.
//
// The section travels prepared (htmleditor/EdicaoIA.h): without its frame,
// its images and coloured markers as tokens, the default paragraph style
// abbreviated and, in the automatic fill from the spoken report, its
// findings anchored. An edit is restored before it is handed back, so the
// section keeps its images, markers and findings exactly.
//
// Threads: the UI thread only. `solicitarEdicaoIA` waits in a local event
// loop (the window keeps painting, the caller's thinking bubble keeps
// moving, other windows take input), bounded by an idle timer of 120 s
// (restarted by every byte received) and a total timer of 420 s; tests
// shorten both (`temposEdicaoIA`). The caller keeps its own controls
// disabled meanwhile and checks through guarded pointers that it still
// exists once the call returns. The progress callback runs on the same
// thread, from inside the loop, at most once per 200 characters received.
//
// Secrets: the key (`obterChaveOpenAI`: the remote "OpenAIApiKey", else the
// keyring's) goes only into the "Authorization" header: never into the
// address, the log, an error text or the screen (a service's error message
// that echoes it has it blotted out). Only an https base, or http to a
// loopback host, receives it; any other base sends nothing. Redirects are
// not followed. The model is the setting "ModeloEdicaoIA", by default
// "gpt-5.4-mini".
//
// The log: every call that got past the key writes exactly one
// "[AssistenteIA]" line of counts and lengths, never the key, the section,
// the context or the answer.
//
// Bad answers (an error status, a cut or silent stream, a refusal, a
// truncated or malformed answer, an edit without HTML, neither an edit nor
// a reply, an edit whose restored section would hide text: secaoEscondeTexto
// in htmleditor/EdicaoIA.h) return false with an error text and leave `htmlEditado` empty:
// the caller's document changes only on success with an edit.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>

/// Called with the number of characters of streamed answer received so far.
using ProgressoEdicaoIA = std::function<void(int)>;

/// The request's two timers; tests shorten them.
struct TemposEdicaoIA {
    std::atomic<int> ociosoMs{120000};  ///< without any byte received
    std::atomic<int> totalMs{420000};   ///< from the send, in all
};
TemposEdicaoIA& temposEdicaoIA();

/// The reader of one streamed answer, fed chunk by chunk as it arrives.
/// Complete lines only: a line split across chunks is joined, a last line
/// without its line feed is never read. Of the "data:" lines, the first
/// choice's delta content and refusal are gathered, its last non-empty
/// finish reason and the last usage object kept; comments, event names,
/// blank lines, "[DONE]" and payloads that are not JSON objects are
/// skipped. Beyond `kLimiteBrutoStream` bytes in all nothing more is kept
/// and `excedeu` is set (the transport then gives up).
class LeitorStreamChat {
public:
    static constexpr qint64 kLimiteBrutoStream = qint64(64) << 20;

    explicit LeitorStreamChat(ProgressoEdicaoIA progresso = {});

    void processarBloco(const QByteArray& bloco);

    QByteArray bruto;      ///< every byte received (for the error messages)
    QByteArray linha;      ///< received bytes not yet consumed as lines
    QString conteudo;      ///< the structured answer's JSON text
    QString recusa;        ///< the model's refusal, when it refused
    QString motivoFim;     ///< the last non-empty finish reason
    QJsonObject uso;       ///< the last usage object
    bool excedeu = false;  ///< more bytes than the reader keeps

private:
    void processarLinha(const QByteArray& linhaCompleta);

    ProgressoEdicaoIA m_progresso;
    int m_ultimoTamanho = 0;
};

/// Posts `corpo` to the chat-completions address with the bearer `chave`
/// and reads the stream until it ends, fails, or a timer fires. True when
/// the transfer ended without network error (an HTTP error status
/// included) and without time-out; `erro` then empty. On a time-out the
/// partial answer is discarded.
bool enviarRequisicaoStream(const QByteArray& corpo, const QString& chave, QString& conteudo, QJsonObject& uso,
                            QString& motivoFim, QString& recusa, QByteArray& bruto, QString& erro,
                            const ProgressoEdicaoIA& progresso);

/// The built-in system prompt (without the blocks a request adds).
QString promptSistemaEdicaoIA();

/// One instruction for the active section. `html` is the section as the
/// editor gives it; `contexto` the visit data and context text; `regrasModelo`
/// the document template's own rules (may be empty); `historico` the earlier
/// (role, content) exchanges, oldest first; `mesclar` the automatic fill
/// from the spoken report. On return `htmlEditado` holds the restored
/// section when the document is to change (else it is empty), `comentario`
/// the reply for the chat and `erro` the error text (empty on success).
/// True when the answer was received and understood.
bool solicitarEdicaoIA(const QString& html, const QString& contexto, const QString& regrasModelo,
                       const QList<QPair<QString, QString>>& historico, const QString& instrucao, bool mesclar,
                       QString& htmlEditado, QString& comentario, QString& erro,
                       const ProgressoEdicaoIA& progresso = {});

/*
 * Sends dictated phrases one at a time to a chat completion service to have misheard technical
 * terms corrected. corrigir queues a phrase, processarFila takes the oldest, processarPedido
 * builds the request and judges the answer, and postarJsonSincrono waits for it in a nested event
 * loop. A request taken from the queue ends in correcaoConcluida or erro with its id, unless the
 * object is deleted first. As events run during the wait, m_processando keeps a second run from
 * starting, and a copied m_vivo tells the waiting frames whether members may still be touched.
 */
#include "voice/VoiceTranscriptCorrector.h"

#include "voice/AvisosVoz.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/JsonExterno.h"
#include "voice/ReconhecimentoFala.h"
#include "web/RequisicaoHttp.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Asks for the bare text, so processarPedido can take the message content as the result without
// parsing it. A phrase with nothing to correct comes back unchanged and still counts as a
// completed correction.
const char kInstrucoes[] =
    "Voce revisa transcricoes automaticas de ditado por voz em portugues do Brasil de laudos radiologicos "
    "odontologicos. O texto a seguir foi transcrito por um motor de reconhecimento de voz e pode conter termos "
    "tecnicos do dominio odontologico/radiologico/medico reconhecidos foneticamente errados (ex.: \"ostiolise\" em "
    "vez de \"osteolise\", ou outras palavras parecidas foneticamente com o termo tecnico correto). Corrija SOMENTE "
    "esse tipo de erro, quando tiver certeza razoavel pelo contexto da frase; nunca altere o sentido da frase, nunca "
    "acrescente ou remova informacao, nunca reescreva trechos que ja estao corretos, e nunca mude a pontuacao exceto "
    "quando for parte inseparavel da propria correcao do termo. Se a frase ja estiver correta ou voce nao tiver "
    "certeza razoavel de nenhum erro, devolva o texto EXATAMENTE como recebido, sem nenhuma alteracao. Responda "
    "APENAS com o texto final (corrigido ou identico ao original) - sem aspas, sem explicacao, sem comentario "
    "adicional.";

const char kModeloPadrao[] = "gpt-4o-mini";
/// An answer is a few hundred bytes; one far beyond is not an answer and is
/// not read into memory.
constexpr qint64 kLimiteResposta = qint64(1) << 20;

/// A service may echo what it was sent: the key never leaves in a text.
QString semSegredo(QString texto, const QString& chave) {
    // A key under four characters is not replaced: an empty one would match between all
    // characters, and a tiny one would garble ordinary words.
    if (chave.size() >= 4) texto.replace(chave, QStringLiteral("***"));
    return texto;
}

}  // namespace

// Shared by the whole program and read when a request starts its timer, so a change does not
// affect a wait already running.
TemposCorrecaoTranscricao& temposCorrecaoTranscricao() {
    static TemposCorrecaoTranscricao t;
    return t;
}

const QString& VoiceTranscriptCorrector::instrucoes() {
    static const QString texto = QString::fromUtf8(kInstrucoes);
    return texto;
}

VoiceTranscriptCorrector::VoiceTranscriptCorrector(QObject* parent)
    : QObject(parent), m_rede(novoGerenciadorRede(this)) {}

// Can run inside the wait of postarJsonSincrono. Lowering the flag, silencing the reply and ending
// the loop let that frame return false, and processarPedido and processarFila then leave without
// touching a member.
VoiceTranscriptCorrector::~VoiceTranscriptCorrector() {
    *m_vivo = false;
    m_fila.clear();
    if (m_resposta) {
        // The wait below us must not read a reply that goes with this object.
        disconnect(m_resposta, nullptr, nullptr, nullptr);
        m_resposta->abort();
        m_resposta = nullptr;
    }
    if (m_laco) m_laco->quit();
    m_laco = nullptr;
}

// Blank text is dropped without a signal for its id. Other text is queued as given, untrimmed. A
// call made during a running request returns at once, and the outer loop works the phrase off
// later.
void VoiceTranscriptCorrector::corrigir(quint64 idCorrecao, const QString& texto) {
    if (texto.trimmed().isEmpty()) return;
    m_fila.append(PedidoCorrecao{idCorrecao, texto});
    processarFila();
}

void VoiceTranscriptCorrector::processarFila() {
    // Iterative rather than recursive: a long queue never deepens the stack.
    while (!m_processando && !m_fila.isEmpty()) {
        m_processando = true;
        // Taken out as a copy before the wait: new phrases may be appended meanwhile, and the
        // request must outlive a deletion of this object.
        const PedidoCorrecao pedido = m_fila.takeFirst();
        if (!processarPedido(pedido)) return;  // deleted meanwhile: touch nothing
        m_processando = false;
    }
}

// Takes two texts because the receiver may see more than the log. Since a receiver can delete the
// object, callers read their own copy of the flag afterwards. The reason is inserted last, so a
// percent sign in it is not taken for a placeholder.
void VoiceTranscriptCorrector::falhar(quint64 id, const QString& mensagem, const QString& motivoLog) {
    gravarLog(QStringLiteral("[Voz] correcao do ditado %1 falhou: %2").arg(id).arg(motivoLog));
    emit erro(id, mensagem);
}

bool VoiceTranscriptCorrector::processarPedido(const PedidoCorrecao& pedido) {
    const std::shared_ptr<bool> vivo = m_vivo;
    const quint64 id = pedido.idCorrecao;
    QString chave;
    // Key, address and model are read for each request, so changed settings apply to the next
    // phrase.
    if (!obterChaveOpenAI(chave)) {
        const QString m = avisos_voz::semChave(avisos_voz::Servico::IA);
        falhar(id, m, m);
        return *vivo;
    }
    const QString endereco = enderecoChatIA();
    if (endereco.isEmpty()) {
        // The key would go to an address that may not receive it.
        const QString m = avisos_voz::enderecoRecusado(avisos_voz::Servico::IA, QStringLiteral("EnderecoServicoIA"));
        falhar(id, m, m);
        return *vivo;
    }
    QString modelo = configuracaoGlobal()->valor(QStringLiteral("ModeloCorrecaoIA")).trimmed();
    if (modelo.isEmpty()) modelo = QString::fromLatin1(kModeloPadrao);
    // No response format is requested, as the answer is plain text and not JSON.
    const QJsonObject corpo{
        {QStringLiteral("model"), modelo},
        {QStringLiteral("max_completion_tokens"), 512},
        {QStringLiteral("messages"), QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                                            {QStringLiteral("content"), instrucoes()}},
                                                QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                            {QStringLiteral("content"), pedido.texto}}}}};

    QByteArray resposta;
    QString erroEnvio;
    bool enviado = false;
    // False means deletion alone. A time-out or network error returns true with enviado false and
    // is reported below.
    if (!postarJsonSincrono(endereco, QJsonDocument(corpo).toJson(QJsonDocument::Compact), chave, &resposta, &erroEnvio,
                            &enviado))
        return false;

    // Parsed before enviado is checked, because the body of a failed reply may hold the service's
    // reason. After a time-out it is empty and erroEnvio is used instead.
    const QJsonDocument documento = ozra::plataforma::lerJson(resposta);
    const QJsonObject o = documento.object();
    // Masks the key in both texts and the phrase only in the log.
    const auto falharComTexto = [&](const QString& m) {
        QString log = semSegredo(m, chave);
        // Nor the phrase, should the service have echoed it.
        if (!pedido.texto.trimmed().isEmpty()) log.replace(pedido.texto.trimmed(), QStringLiteral("<frase>"));
        falhar(id, semSegredo(m, chave), log);
    };
    if (!enviado) {
        const QString m = o.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        falharComTexto(m.isEmpty() ? erroEnvio : m);
        return *vivo;
    }
    if (!documento.isObject()) {
        falharComTexto(QStringLiteral("Resposta invalida da API da OpenAI."));
        return *vivo;
    }
    if (o.contains(QStringLiteral("error"))) {
        const QString m = o.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        falharComTexto(m.isEmpty() ? QStringLiteral("Erro desconhecido da API da OpenAI.") : m);
        return *vivo;
    }
    const QJsonArray escolhas = o.value(QStringLiteral("choices")).toArray();
    if (escolhas.isEmpty()) {
        falharComTexto(QStringLiteral("Resposta da OpenAI sem nenhuma choice."));
        return *vivo;
    }
    const QJsonObject mensagem = escolhas.at(0).toObject().value(QStringLiteral("message")).toObject();
    // The field may be present as null in a normal answer, so only a string counts as a refusal.
    if (mensagem.value(QStringLiteral("refusal")).isString()) {
        falharComTexto(QStringLiteral("A IA recusou processar este trecho."));
        return *vivo;
    }
    // Trimming drops blanks and line breaks around the answer; an answer of nothing else is
    // treated as an error, so a phrase is not replaced by an empty text.
    const QString corrigido = mensagem.value(QStringLiteral("content")).toString().trimmed();
    if (corrigido.isEmpty()) {
        falharComTexto(QStringLiteral("Resposta vazia da IA."));
        return *vivo;
    }
    // Passes the phrase exactly as it was queued beside the result, so a receiver can compare the
    // two or find the original again.
    emit correcaoConcluida(id, pedido.texto, corrigido);
    return *vivo;
}

// Turns an asynchronous post into a call that returns with the outcome. True covers success,
// time-out, oversized answer and network error, told apart by ok and erroTexto; false means the
// object was deleted and the outputs were not set.
bool VoiceTranscriptCorrector::postarJsonSincrono(const QString& endereco, const QByteArray& corpo,
                                                  const QString& chave, QByteArray* resposta, QString* erroTexto,
                                                  bool* ok) {
    const std::shared_ptr<bool> vivo = m_vivo;
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader("Authorization", "Bearer " + chave.toUtf8());
    // Redirects are not followed, so the key in the header is not sent on to another address.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* r = m_rede->post(pedido, corpo);
    // Lets the destructor abort the reply during the wait.
    m_resposta = r;

    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    limite.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    bool grandeDemais = false;
    // Only notes the excess and ends the loop; the abort follows outside the handler. Nothing is
    // read earlier, so the available bytes are the whole amount received.
    QObject::connect(r, &QNetworkReply::readyRead, &laco, [&] {
        if (r->bytesAvailable() <= kLimiteResposta) return;
        grandeDemais = true;
        laco.quit();
    });
    m_laco = &laco;
    limite.start(temposCorrecaoTranscricao().respostaMs.load());
    laco.exec();
    // Checked before any member is written, and before the reply is used, as it may be gone.
    if (!*vivo) return false;  // the reply went with this object
    m_laco = nullptr;
    m_resposta = nullptr;

    // A single-shot timer is inactive once it has fired. If the reply finished at the same moment,
    // its answer is still used and no time-out is reported.
    if (!limite.isActive() && !r->isFinished()) {
        // Comes before abort(), which emits finished, so the loop gets no further call from this
        // reply.
        disconnect(r, nullptr, &laco, nullptr);
        r->abort();
        r->deleteLater();
        *erroTexto = QStringLiteral("Tempo limite excedido ao chamar a API da OpenAI.");
        *ok = false;
        return true;
    }
    limite.stop();
    // Success with an empty body makes processarPedido report an invalid answer rather than a
    // cancelled transfer.
    if (grandeDemais) {
        disconnect(r, nullptr, &laco, nullptr);
        r->abort();
        r->deleteLater();
        // Read as what it is: no answer of the service.
        *resposta = QByteArray();
        *ok = true;
        return true;
    }
    *resposta = r->readAll();
    // Deletion waits for the event loop, so the error state can still be read on the next lines.
    r->deleteLater();
    *ok = r->error() == QNetworkReply::NoError;
    if (!*ok) *erroTexto = r->errorString();
    return true;
}

/*
 * Turns dictated text into catalogue findings: interpretarTexto trims and queues its sentences,
 * processarFila takes them in batches, and processarLote posts one request per sentence and waits
 * for the replies in a nested event loop. montarRequisicao builds the body, and tratarResposta
 * maps the answer back to catalogue records and emits signals. The wait lets other events in, so
 * this object can be re-entered or deleted in the middle of a batch. m_processando handles the
 * first case by leaving new text in the queue. m_vivo handles the second: functions that wait or
 * emit copy the shared flag first and touch no member once it reads false.
 */
#include "voice/VoiceFindingsAssistant.h"

#include "voice/AvisosVoz.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/JsonExterno.h"
#include "stores/embeddings/CCacheEmbeddings.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/TextoAchados.h"
#include "web/RequisicaoHttp.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

using ozra::achadosVoz::chaveDescricao;
using ozra::achadosVoz::chaveRegiao;

namespace {

// The field names used here ("achados", "referenciaDente", "regiaoDetectada", "trechoOriginal")
// must stay the same as those in montarSchemaAchados and tratarResposta. The catalogue itself is
// not in this text: as rule 14 says, it travels as the enum values of the schema, so the constant
// does not change with the catalogue.
const char kInstrucoes[] =
    "Voce identifica achados radiologicos odontologicos ditados em portugues do Brasil por um cirurgiao-dentista. "
    "O texto recebido e a transcricao de um ditado por voz: pode ser uma frase curta ou um trecho mais longo, com "
    "varias frases e varios achados distintos misturados.\n"
    "Regras:\n"
    "1. Devolva no array \"achados\" um objeto separado para cada achado distinto. Achados diferentes (descricao "
    "diferente e/ou dente ou regiao diferente) nunca sao juntados num mesmo objeto, mesmo na mesma frase ou quando "
    "ligados por conectivos como \"tambem\", \"e\", \"alem disso\", \"outra\"; cada conectivo desses costuma "
    "iniciar um novo achado, com o seu proprio trechoOriginal (o trecho daquele achado, nao o texto inteiro).\n"
    "2. Excecao: quando a mesma descricao vale para varios dentes citados juntos, devolva um objeto por dente, "
    "cada um repetindo a mesma referenciaDescricao; nunca um objeto para varios dentes, e nunca um objeto de dente "
    "sem a descricao. Isso vale com virgulas (\"carie nos dentes 14, 17 e 18\" da 3 objetos) e com um \"e\" "
    "simples (\"lesao no dente 22 e 24\" da 2 objetos, \"22\" e \"24\", ambos com a descricao da lesao).\n"
    "3. Os numeros dos dentes podem vir por extenso (\"trinta e quatro\" = 34, \"trinta e cinco\" = 35); "
    "referenciaDente traz sempre o numero FDI de dois digitos, nunca palavras. A regra de um objeto por dente vale "
    "tambem quando dois numeros por extenso sao ligados por \"e\", embora cada um tenha um \"e\" interno (\"lesao "
    "nos dentes trinta e quatro e trinta e cinco\" da 2 objetos, \"34\" e \"35\"); os dois numeros nunca viram um "
    "dente so, e o primeiro nunca e descartado.\n"
    "4. \"e\", \"tambem\" e \"alem disso\" so iniciam um novo achado quando o que vem depois e um achado clinico ou "
    "um dente distinto, e nao mais um dente do mesmo achado.\n"
    "5. Os achados muitas vezes se seguem sem conectivo, virgula ou pontuacao (o dentista faz uma pausa e a "
    "transcricao nao tem pontuacao): onde comeca o nome de outro item do catalogo, comeca um novo achado "
    "(\"tratamento endodontico espessamento de espaco de ligamento periodontal apical\" da 2 objetos).\n"
    "6. Dois limites da regra 5: ela vale so entre itens diferentes, e o nome de um item nunca e partido, mesmo "
    "quando tem um \"e\" interno (um item chamado \"Retentor intracanal e tratamento endodontico\" e um achado so); "
    "e ela nao vale para dentes, que seguem a regra de um objeto por dente.\n"
    "7. Para cada achado, escolha a descricao mais adequada entre os valores do catalogo e, quando o texto citar um "
    "dente para ele, de o dente em notacao FDI de dois digitos (por exemplo \"35\").\n"
    "8. Prioridade: quando o texto contem literalmente o nome de um item do catalogo (diz \"fenestracao\" e existe o "
    "item \"Fenestracao\"), escolha esse item, nunca um item mais longo que apenas compartilha adjetivos genericos "
    "com a frase; o termo efetivamente dito vale mais que a semelhanca de sentido.\n"
    "9. Quando a descricao escolhida normalmente nao se refere a um dente (achados gerais, nao localizados), "
    "referenciaDente e null.\n"
    "10. Para cada achado, deduza a regiao anatomica geral mais adequada entre os valores de regiao "
    "(regiaoDetectada) a partir de todas as pistas, inclusive os dentes citados, pela notacao FDI: os dentes 11-18 "
    "e 51-55 e 41-48 e 81-85 ficam do lado direito do paciente, 21-28 e 61-65 e 31-38 e 71-75 do lado esquerdo; "
    "11-28 e 51-65 sao a arcada superior, 31-48 e 71-85 a arcada inferior; o quadrante, o lado ou a arcada e "
    "deduzido mesmo quando nenhuma palavra de regiao foi dita.\n"
    "11. regiaoDetectada so e null quando nao ha pista nenhuma (nenhuma palavra de regiao, nenhum dente) ou quando "
    "nenhum valor de regiao corresponde ao que foi deduzido.\n"
    "12. Quando o texto nao corresponde a nenhuma descricao do catalogo, \"achados\" e uma lista vazia.\n"
    "13. Nunca invente uma descricao ou uma regiao que nao esteja entre os valores oferecidos.\n"
    "14. O catalogo chega apenas pelos valores permitidos do esquema da resposta; responda somente com o objeto "
    "JSON pedido.";

const char kModeloPadrao[] = "gpt-4o-mini";
// 1 048 576 bytes. An answer of exactly this size still passes, because only a larger one is cut.
constexpr qint64 kLimiteResposta = qint64(1) << 20;
// Asked of the vector search and of the term ranking alike, so a sentence with a vector gets about
// 15 keys from each before duplicates are dropped.
constexpr int kLimiteLexico = 15;
// A catalogue of up to 100 keys is offered whole when no vector is at hand; from 101 keys on, it
// is narrowed by the terms of the sentence.
constexpr int kLimiteCatalogo = 100;

bool contemIgnorandoCaixa(const QStringList& lista, const QString& s) {
    for (const QString& x : lista)
        if (x.compare(s, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

namespace ozra::achadosVoz {
// Names the region both in the schema's enum and when the answer is matched back, so the two sides
// must go on using this one function. The result is empty when both fields are empty, and
// montarRequisicao leaves such a region out.
QString chaveRegiao(const CRegiao& regiao) {
    return regiao.nome.isEmpty() ? regiao.abreviado : regiao.nome;
}
}  // namespace ozra::achadosVoz

// One instance for the whole program, handed out by reference. processarLote reads the limit when
// it starts its timer, so a change takes effect with the next batch and not with one already
// waiting.
TemposAchadosVoz& temposAchadosVoz() {
    static TemposAchadosVoz t;
    return t;
}

const QString& VoiceFindingsAssistant::instrucoes() {
    static const QString texto = QString::fromUtf8(kInstrucoes);
    return texto;
}

VoiceFindingsAssistant::VoiceFindingsAssistant(const QList<CDescricao>* descricoes, const QList<CRegiao>* regioes,
                                               CCacheEmbeddings* cache, QObject* parent)
    : QObject(parent), m_descricoes(descricoes), m_regioes(regioes), m_cache(cache), m_rede(novoGerenciadorRede(this)) {
    // Lets the candidate travel through queued connections, which need the type registered to copy
    // it into an event.
    qRegisterMetaType<VoiceFindingCandidate>("VoiceFindingCandidate");
}

// May run while processarLote is still on the stack below, inside its event loop. The flag is
// lowered first, since that frame holds its own copy of the pointer and reads it as soon as the
// loop returns.
VoiceFindingsAssistant::~VoiceFindingsAssistant() {
    *m_vivo = false;
    m_fila.clear();
    // The wait below us must not read replies that go with this object.
    for (QNetworkReply* r : std::as_const(m_respostas)) {
        // abort() emits finished at once, so the handlers are cut off beforehand.
        disconnect(r, nullptr, nullptr, nullptr);
        r->abort();
    }
    m_respostas.clear();
    // Makes exec() return in the waiting frame. The pointer is null outside that wait, also while
    // gerarEmbeddings runs; a batch there learns of the deletion from its own check of the flag
    // afterwards.
    if (m_laco) m_laco->quit();
    m_laco = nullptr;
}

QStringList VoiceFindingsAssistant::dividirFrases(const QString& texto) {
    return ozra::achadosVoz::dividirFrases(texto);
}

// Both halves are needed: the last batch has already left the queue while it is being worked on,
// so only the flag tells of it.
bool VoiceFindingsAssistant::estaProcessando() const {
    return m_processando || !m_fila.isEmpty();
}

// Blank text returns without any signal. When called from a receiver during a batch, the sentences
// are only appended here: processarFila finds m_processando set and returns, and the outer run
// picks them up in its next round.
void VoiceFindingsAssistant::interpretarTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return;
    m_fila << dividirFrases(t);
    processarFila();
}

void VoiceFindingsAssistant::processarFila() {
    // Iterative: a long queue never deepens the stack.
    while (!m_processando && !m_fila.isEmpty()) {
        // Set before the batch starts, because its wait delivers events that can call
        // interpretarTexto again; a second run would overwrite m_laco and m_respostas.
        m_processando = true;
        // A copy, so the batch does not depend on the queue. Seven sentences go out as 3, 3 and 1.
        const QStringList lote(m_fila.mid(0, kTamanhoLote));
        // Removed before the wait, so text that arrives meanwhile lines up behind what is left and
        // no sentence is sent twice.
        m_fila.erase(m_fila.begin(), m_fila.begin() + lote.size());
        if (!processarLote(lote)) return;  // deleted meanwhile: touch nothing
        // Reached after a failed batch too, since processarLote returns false only for deletion;
        // the queue therefore goes on after an error.
        m_processando = false;
    }
}

QString VoiceFindingsAssistant::chaveLog(QString texto) const {
    // The minimum length matters: replacing an empty key would put the stars between all
    // characters, and a very short one would hit ordinary words.
    if (m_chave.size() >= 4) texto.replace(m_chave, QStringLiteral("***"));
    return texto;
}

// Makes two versions of the message: the log has both key and sentence masked, the signal only the
// key. For the sentence "dente 22", a message "cannot read dente 22" is logged as "cannot read
// <frase>". The signal comes last, and after it only the local copy of the flag is read.
bool VoiceFindingsAssistant::falhar(const QString& mensagem, const QString& frase) {
    const std::shared_ptr<bool> vivo = m_vivo;
    QString log = chaveLog(mensagem);
    // Nor the sentence, should the service have echoed it.
    if (!frase.trimmed().isEmpty()) log.replace(frase.trimmed(), QStringLiteral("<frase>"));
    gravarLog(QStringLiteral("[Voz] achados por voz: %1").arg(log));
    emit erro(chaveLog(mensagem));
    return *vivo;
}

// Returns true for failures as well; false means only that the object is gone. The failures before
// the posts are reported once for the batch, not per sentence: without a key, seven queued
// sentences give three error signals, one for each batch.
bool VoiceFindingsAssistant::processarLote(const QStringList& lote) {
    const std::shared_ptr<bool> vivo = m_vivo;
    if (!m_descricoes || lote.isEmpty()) return true;
    QStringList chaves;
    for (const CDescricao& d : *m_descricoes) {
        const QString k = chaveDescricao(d);
        // An empty key is left out because tratarResposta could not accept it as an answer.
        if (!k.isEmpty()) chaves << k;
    }
    if (chaves.isEmpty()) return falhar(QStringLiteral("Catalogo de descricoes vazio - nada para reconhecer."), {});
    // Fetched anew for each batch and kept in the member, since chaveLog masks whatever key is
    // stored there.
    if (!obterChaveOpenAI(m_chave)) return falhar(avisos_voz::semChave(avisos_voz::Servico::IA), {});
    const QString endereco = enderecoChatIA();
    // The key would go to an address that may not receive it.
    if (endereco.isEmpty())
        return falhar(avisos_voz::enderecoRecusado(avisos_voz::Servico::IA, QStringLiteral("EnderecoServicoIA")), {});

    // One call for the whole batch; any failure goes without vectors.
    QList<VetorEmbedding> vetores;
    // Vectors only serve to search the cache, so an empty cache saves the extra call.
    if (m_cache && m_cache->temItens()) {
        QString erroEmbedding;
        const bool ok = gerarEmbeddings(lote, vetores, erroEmbedding);
        if (!*vivo) return false;  // its wait let the owner go
        // Vectors belong to sentences by index. With two vectors for three sentences the pairing
        // would be uncertain, so none is used and the choice falls back to the terms.
        if (!ok || vetores.size() != lote.size()) vetores.clear();
    }

    QList<QNetworkReply*> respostas;
    QEventLoop laco;
    // Starts at the full count and drops once per reply, either when it finishes or when it is cut
    // for size; the loop ends at zero. The handlers hold this and the other locals by reference,
    // so they must be disconnected or gone before this function returns.
    int pendentes = lote.size();
    QList<bool> grandeDemais;
    for (int i = 0; i < lote.size(); ++i) {
        const VetorEmbedding* v = vetores.isEmpty() ? nullptr : &vetores.at(i);
        QNetworkRequest pedido{QUrl(endereco)};
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        pedido.setRawHeader("Authorization", "Bearer " + m_chave.toUtf8());
        // A redirect is not followed, so the Authorization header is not carried on to another
        // address.
        pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* r = m_rede->post(pedido, montarRequisicao(chaves, lote.at(i), v));
        respostas << r;
        grandeDemais << false;
        QObject::connect(r, &QNetworkReply::finished, &laco, [&pendentes, &laco] {
            if (--pendentes <= 0) laco.quit();
        });
        QObject::connect(r, &QNetworkReply::readyRead, &laco, [r, i, &grandeDemais, &pendentes, &laco] {
            // Nothing is read from the reply before it ends, so the bytes available are all that
            // has arrived so far.
            if (grandeDemais[i] || r->bytesAvailable() <= kLimiteResposta) return;
            // Not an answer of the service: not read into memory.
            grandeDemais[i] = true;
            // Must come before abort(), which emits finished and would count this reply twice.
            // With three pending, the count would fall to 1 instead of 2, and the loop would end
            // with one reply still open.
            QObject::disconnect(r, nullptr, &laco, nullptr);
            r->abort();
            if (--pendentes <= 0) laco.quit();
        });
    }
    // Published for the destructor, which aborts these replies if the object is deleted during the
    // wait. The local list is the one read afterwards.
    m_respostas = respostas;
    QTimer limite;
    limite.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, which is a full second on 20 s.
    limite.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    m_laco = &laco;
    limite.start(temposAchadosVoz().loteMs.load());
    // quit() has no effect on a loop that is not running yet, so with nothing pending exec() would
    // sit until the time-out.
    if (pendentes > 0) laco.exec();
    // Has to be the first thing after the loop: the next lines write members.
    if (!*vivo) return false;  // the replies went with this object
    // The loop is a local variable; a pointer left behind would have the destructor call into a
    // dead object later.
    m_laco = nullptr;
    m_respostas.clear();
    limite.stop();

    // Read every reply before any signal: a receiver may delete this object.
    struct Resultado {
        bool sucesso;
        QByteArray corpo;
        QString erroTexto;
        /// The service refused the key: the user's to mend in the settings.
        bool chaveRecusada = false;
    };
    QList<Resultado> resultados;
    for (int i = 0; i < respostas.size(); ++i) {
        QNetworkReply* r = respostas.at(i);
        // Keeps the abort below from running the counting handler again.
        disconnect(r, nullptr, &laco, nullptr);
        if (grandeDemais.at(i)) {
            // Passed on as a success with an empty body, so tratarResposta reports an invalid
            // answer instead of the network layer's text about a cancelled request.
            resultados << Resultado{true, QByteArray(), QString()};
        } else if (!r->isFinished()) {
            // Only the sentences still open at the time-out fail; answers that arrived within it
            // are used as usual.
            r->abort();
            resultados << Resultado{false, QByteArray(), avisos_voz::semResposta(avisos_voz::Servico::IA)};
        } else {
            const bool ok = r->error() == QNetworkReply::NoError;
            const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Read for failed replies too, because the service states its reason in the body.
            const QByteArray corpo = r->readAll();
            if (status == 401 || status == 403) {
                // The service's own words beside the status, never the key.
                const QString m = ozra::plataforma::lerJson(corpo)
                                      .object()
                                      .value(QStringLiteral("error"))
                                      .toObject()
                                      .value(QStringLiteral("message"))
                                      .toString()
                                      .left(200);
                // Status and message make one text, such as "401 Invalid key"; without a message,
                // trimming leaves just "401". The service's part is limited to 200 characters.
                resultados << Resultado{
                    false, QByteArray(),
                    chaveLog(avisos_voz::chaveRecusada(avisos_voz::Servico::IA,
                                                       (QString::number(status) + QLatin1Char(' ') + m).trimmed())),
                    true};
            } else {
                resultados << Resultado{ok, corpo, ok ? QString() : r->errorString()};
            }
        }
        // Deferred, so the reply is destroyed by the event loop and not under a handler that may
        // still be running.
        r->deleteLater();
    }
    // Signals start here, in the order of the sentences and not of the replies' arrival. The loop
    // uses only local data, and a false result means returning without touching a member.
    for (int i = 0; i < lote.size(); ++i) {
        const Resultado& res = resultados.at(i);
        if (res.chaveRecusada ? !falhar(res.erroTexto, lote.at(i))
                              : !tratarResposta(lote.at(i), res.sucesso, res.corpo, res.erroTexto))
            return false;
    }
    return true;
}

// Picks the values the model may answer with. With a vector, the nearest keys come first and the
// term matches are appended without duplicates: 15 and 15 with 5 in common give 25. Without one,
// or when the search finds nothing, a small catalogue goes whole and a large one is cut to its
// best term matches, or to its first 100 keys if no term matches.
QStringList VoiceFindingsAssistant::descricoesOferecidas(const QStringList& chaves, const QString& frase,
                                                         const VetorEmbedding* vetor) const {
    if (vetor && m_cache && m_cache->temItens() && m_descricoes) {
        QStringList oferecidas = m_cache->maisSimilares(*vetor, kLimiteLexico);
        if (!oferecidas.isEmpty()) {
            // A key missing from the enum cannot be chosen, so descriptions whose words occur in
            // the sentence are added even when the vector search passed them over.
            for (const QString& k : ozra::achadosVoz::ranquearDescricoesPorTermos(*m_descricoes, frase, kLimiteLexico))
                if (!contemIgnorandoCaixa(oferecidas, k)) oferecidas << k;
            return oferecidas;
        }
    }
    if (chaves.size() <= kLimiteCatalogo || !m_descricoes) return chaves;
    const QStringList ranqueadas = ozra::achadosVoz::ranquearDescricoesPorTermos(*m_descricoes, frase, kLimiteLexico);
    return ranqueadas.isEmpty() ? QStringList(chaves.mid(0, kLimiteCatalogo)) : ranqueadas;
}

// Strict mode wants each property listed as required and no others allowed. A value that may be
// absent, such as tooth or region, is therefore required but may be null.
QJsonObject VoiceFindingsAssistant::montarSchemaAchados(const QStringList& d, const QStringList& r) {
    const QJsonArray textoOuNulo{QStringLiteral("string"), QStringLiteral("null")};
    QJsonObject regiao;
    // An enum without values would permit nothing, so without regions the field becomes free text
    // or null; tratarResposta then finds no region to match it with.
    if (r.isEmpty())
        regiao = QJsonObject{{QStringLiteral("type"), textoOuNulo}};
    else
        regiao = QJsonObject{
            {QStringLiteral("anyOf"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                                                             {QStringLiteral("enum"), QJsonArray::fromStringList(r)}},
                                                 QJsonObject{{QStringLiteral("type"), QStringLiteral("null")}}}}};
    const QJsonObject achado{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{
             {QStringLiteral("referenciaDescricao"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                          {QStringLiteral("enum"), QJsonArray::fromStringList(d)}}},
             {QStringLiteral("referenciaDente"), QJsonObject{{QStringLiteral("type"), textoOuNulo}}},
             {QStringLiteral("regiaoDetectada"), regiao},
             {QStringLiteral("trechoOriginal"), QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}}}}},
        {QStringLiteral("required"),
         QJsonArray{QStringLiteral("referenciaDescricao"), QStringLiteral("referenciaDente"),
                    QStringLiteral("regiaoDetectada"), QStringLiteral("trechoOriginal")}},
        {QStringLiteral("additionalProperties"), false}};
    // The top level of a strict schema must be an object, which is why the array is wrapped in
    // "achados".
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{{QStringLiteral("achados"), QJsonObject{{QStringLiteral("type"), QStringLiteral("array")},
                                                             {QStringLiteral("items"), achado}}}}},
        {QStringLiteral("required"), QJsonArray{QStringLiteral("achados")}},
        {QStringLiteral("additionalProperties"), false}};
}

QByteArray VoiceFindingsAssistant::montarRequisicao(const QStringList& chaves, const QString& frase,
                                                    const VetorEmbedding* vetor) const {
    QStringList regioes;
    if (m_regioes)
        for (const CRegiao& r : *m_regioes) {
            const QString k = chaveRegiao(r);
            if (!k.isEmpty()) regioes << k;
        }
    // Read for each request, so a changed setting applies without a restart; blanks alone count as
    // not set.
    QString modelo = configuracaoGlobal()->valor(QStringLiteral("ModeloAchadosIA")).trimmed();
    if (modelo.isEmpty()) modelo = QString::fromLatin1(kModeloPadrao);
    // The model sees the sentence after normalizarNumerosPorExtenso, so the excerpt it quotes
    // comes from that text, while error handling and the "nothing found" signal keep the sentence
    // as it was queued.
    const QJsonObject corpo{
        {QStringLiteral("model"), modelo},
        {QStringLiteral("max_completion_tokens"), 2048},
        {QStringLiteral("response_format"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("json_schema")},
                     {QStringLiteral("json_schema"),
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("achados_odontologicos")},
                                  {QStringLiteral("strict"), true},
                                  {QStringLiteral("schema"),
                                   montarSchemaAchados(descricoesOferecidas(chaves, frase, vetor), regioes)}}}}},
        {QStringLiteral("messages"),
         QJsonArray{
             QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), instrucoes()}},
             QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                         {QStringLiteral("content"), ozra::achadosVoz::normalizarNumerosPorExtenso(frase)}}}}};
    return QJsonDocument(corpo).toJson(QJsonDocument::Compact);
}

// The result points into the catalogue list and at the argument itself, so it holds only while
// that list is unchanged. The description found always comes first.
QList<const CDescricao*> VoiceFindingsAssistant::expandirDescricao(const CDescricao& encontrada) const {
    QList<const CDescricao*> r{&encontrada};
    if (!m_descricoes) return r;
    const QString chave = chaveDescricao(encontrada);
    for (const CDescricao& d : *m_descricoes) {
        if (&d == &encontrada) continue;
        const QString k = chaveDescricao(d);
        // Dropping keys that are not longer also keeps the index in the next test within range.
        if (k.size() <= chave.size() || k.compare(chave, Qt::CaseInsensitive) == 0) continue;
        // The blank marks a whole-word match: for "Carie", "Carie oclusal" is taken, but "Caries"
        // is not, as its sixth character is "s".
        if (!k.startsWith(chave, Qt::CaseInsensitive) || !k.at(chave.size()).isSpace()) continue;
        r << &d;
    }
    return r;
}

const CRegiao* VoiceFindingsAssistant::regiaoPorDente(const QString& dente) const {
    if (!m_regioes || dente.isEmpty()) return nullptr;
    // Both brackets are part of the search, so tooth "22" finds a name ending in "(22)" but not
    // one ending in "(21, 22)".
    const QString fim = QStringLiteral("(%1)").arg(dente);
    for (const CRegiao& r : *m_regioes)
        if (r.nome.trimmed().endsWith(fim)) return &r;
    return nullptr;
}

// Checks from the outside in: failed transfer, body that is no object, error field, missing
// choice, refusal, and last the JSON inside the message. The first that applies ends the work with
// one error signal. The body is parsed before the success flag is looked at because a failed reply
// may carry a better message than the network layer's.
bool VoiceFindingsAssistant::tratarResposta(const QString& frase, bool sucesso, const QByteArray& corpo,
                                            const QString& erroTexto) {
    const std::shared_ptr<bool> vivo = m_vivo;
    const QJsonDocument documento = ozra::plataforma::lerJson(corpo);
    const QJsonObject o = documento.object();
    if (!sucesso) {
        const QString m = o.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        return falhar(m.isEmpty() ? erroTexto : m, frase);
    }
    if (!documento.isObject()) return falhar(QStringLiteral("Resposta invalida da API da OpenAI."), frase);
    // An error object can also come with a reply the network layer counts as successful.
    if (o.contains(QStringLiteral("error"))) {
        const QJsonValue m = o.value(QStringLiteral("error")).toObject().value(QStringLiteral("message"));
        // A blank message says no more than none.
        const QString texto = m.toString().trimmed();
        return falhar(texto.isEmpty() ? QStringLiteral("Erro desconhecido da API da OpenAI.") : texto, frase);
    }
    const QJsonArray escolhas = o.value(QStringLiteral("choices")).toArray();
    if (escolhas.isEmpty()) return falhar(QStringLiteral("Resposta da OpenAI sem nenhuma choice."), frase);
    const QJsonObject mensagem = escolhas.at(0).toObject().value(QStringLiteral("message")).toObject();
    // Tests for a string and not for presence, since an ordinary answer may carry this field as
    // null.
    if (mensagem.value(QStringLiteral("refusal")).isString())
        return falhar(QStringLiteral("A IA recusou processar esta frase."), frase);
    // The structured answer is itself a string inside the outer JSON, hence the second parse.
    const QJsonDocument estruturada =
        ozra::plataforma::lerJson(mensagem.value(QStringLiteral("content")).toString().toUtf8());
    if (!estruturada.isObject())
        return falhar(QStringLiteral("Nao foi possivel interpretar a resposta estruturada da IA."), frase);

    // Found first, emitted after: a receiver may change or delete the lists.
    QList<VoiceFindingCandidate> candidatos;
    // A missing or mistyped "achados" reads as an empty array and ends as "nothing found", not as
    // an error.
    for (const QJsonValue& v : estruturada.object().value(QStringLiteral("achados")).toArray()) {
        const QJsonObject a = v.toObject();
        const QString chave = a.value(QStringLiteral("referenciaDescricao")).toString();
        const CDescricao* encontrada = nullptr;
        if (m_descricoes)
            for (const CDescricao& d : *m_descricoes)
                if (chaveDescricao(d).compare(chave, Qt::CaseInsensitive) == 0) {
                    encontrada = &d;
                    break;
                }
        // An answer outside the catalogue is skipped without an error and the other findings are
        // kept. The test for an empty key stops a record without a name from matching an empty
        // answer.
        if (!encontrada || chave.isEmpty()) continue;
        const QString trecho = a.value(QStringLiteral("trechoOriginal")).toString();
        const QJsonValue denteJson = a.value(QStringLiteral("referenciaDente"));
        // Normalised again, in case the model answers with words instead of digits; null becomes
        // an empty text.
        const QString dente = denteJson.isString()
                                  ? ozra::achadosVoz::normalizarNumerosPorExtenso(denteJson.toString()).trimmed()
                                  : QString();
        // The tooth decides before the model's own region: with tooth "22" and a region named
        // "Canino (22)", that one is taken whatever regiaoDetectada says. The model's value counts
        // only when the tooth leads to no region.
        const CRegiao* regiao = regiaoPorDente(dente);
        if (regiao && chaveRegiao(*regiao).isEmpty()) regiao = nullptr;
        const QJsonValue regiaoJson = a.value(QStringLiteral("regiaoDetectada"));
        if (!regiao && m_regioes && regiaoJson.isString()) {
            for (const CRegiao& r : *m_regioes)
                if (chaveRegiao(r).compare(regiaoJson.toString(), Qt::CaseInsensitive) == 0) {
                    regiao = &r;
                    break;
                }
        }
        // Prefers the short form, the reverse of chaveRegiao: regions are matched by name but
        // handed out by abbreviation.
        const QString valorRegiao =
            regiao ? (regiao->abreviado.isEmpty() ? regiao->nome : regiao->abreviado) : QString();
        // One answered finding can give several candidates, which share region and excerpt. A
        // description not tied to a tooth loses the tooth but keeps the region derived from it.
        for (const CDescricao* d : expandirDescricao(*encontrada))
            candidatos << VoiceFindingCandidate{d->referencia.isEmpty() ? d->nome : d->referencia,
                                                d->naoVinculaDente ? QString() : dente, valorRegiao, trecho};
    }
    // Also reached when the model did name findings but none of them matched the catalogue.
    if (candidatos.isEmpty()) {
        emit nenhumAchadoIdentificado(frase);
        return *vivo;
    }
    for (const VoiceFindingCandidate& c : std::as_const(candidatos)) {
        emit achadoIdentificado(c);
        // After a deletion the remaining candidates are dropped; the list is local, so it outlives
        // the object.
        if (!*vivo) return false;
    }
    return true;
}

/*
 * Turns one instruction about a document section into a streamed chat request and judges the
 * answer before the caller may apply it. Control starts in solicitarEdicaoIA, which prepares the
 * section, assembles the system prompt and messages, and passes the JSON body to
 * enviarRequisicaoStream. That function waits in a local event loop and feeds each arriving chunk
 * to a LeitorStreamChat, which joins the pieces of the answer. Back in solicitarEdicaoIA the
 * joined text is parsed and checked, and an edit has its tokens restored through the same prepared
 * section that was sent. The two time limits are process-wide state, read afresh for each request.
 */
#include "htmleditor/AssistenteEdicaoIA.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "htmleditor/EdicaoIA.h"
#include "platform/JsonExterno.h"
#include "voice/AvisosVoz.h"
#include "voice/ReconhecimentoFala.h"
#include "web/RequisicaoHttp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The prompt, paragraph by paragraph (a blank line between paragraphs, one
// line feed between the numbered rules).
const char kPromptSistema[] =
    R"PROMPT(Você é um assistente que ajuda um profissional a escrever e editar laudos odontológicos/radiológicos em português, dentro do editor de documentos do Ozra. Cada mensagem do usuário traz o HTML atual da seção do documento que está sendo editada, os dados do atendimento (paciente, exame e demais valores do caso), o texto ditado pelo profissional quando ele existir (transcrição bruta, que deve ser usada como referência clínica e não copiada literalmente) e o conteúdo de um arquivo de regras, quando houver um anexado.

DECIDIR A INTENÇÃO: antes de responder, decida se o conteúdo visível do documento precisa mudar ou se o usuário quer apenas uma resposta no chat (uma pergunta, um resumo, uma explicação, uma análise, um cumprimento). O verbo sozinho não decide: "veja se o laudo está completo" pede uma análise, enquanto "complete o laudo" pede uma edição; "explique o achado do dente 36" pede uma resposta, enquanto "explique melhor o achado do dente 36 no laudo" pede uma edição. Considere o pedido inteiro e o estado atual do documento. Na dúvida entre as duas, prefira não alterar o documento e responder no chat, deixando claro que pode editar se for isso que o usuário quis dizer.

QUANDO EDITAR: faça exatamente a edição pedida, sem reescrever o que não foi pedido, mantenha o HTML válido e nunca invente dados clínicos (dentes, medidas, achados, datas, nomes ou valores que não estejam no documento, no ditado ou nos dados do atendimento). Defina 'alterouDocumento' como true e devolva em 'htmlEditado' a seção inteira já editada, do início ao fim, mesmo quando a mudança for pequena; nunca devolva só o trecho alterado. Em 'comentario', confirme em uma frase curta o que foi alterado.

QUANDO APENAS RESPONDER: escreva a resposta completa em 'comentario', defina 'alterouDocumento' como false e devolva 'htmlEditado' como string vazia, sem reemitir o documento para dizer que nada mudou e sem inserir no documento o conteúdo da resposta.

CONTEÚDO ANUNCIADO E AINDA NÃO ENVIADO: quando o usuário apenas anunciar algo que ainda vai mandar ("vou ditar agora", "vou colar o texto", "já te envio os achados" e semelhantes), nunca finja que já o recebeu e nunca antecipe o seu conteúdo; responda em 'comentario' que está pronto e peça que ele envie, sem editar o documento.

PROTOCOLO DE ELABORAÇÃO DO LAUDO:
1. BASE DE REFERÊNCIA: quando o contexto trouxer uma base de referência anexada (por exemplo um JSON com campos como Nome, Referência, Texto, Texto2, Texto3), consulte-a primeiro para a terminologia, as abreviaturas e o estilo de redação. Use-a como modelo, nunca a copie literalmente, e não invente nenhuma abreviatura que não esteja nela.
2. PRINCÍPIOS DE REDAÇÃO: use linguagem radiológica técnica e objetiva, com expressões de cautela proporcionais à certeza ("sugestivo de", "compatível com", "a critério clínico"). Não acrescente achados que não foram descritos e não omita nenhum achado descrito. Corrija erros evidentes de transcrição (termos técnicos reconhecidos foneticamente errados, números de dentes trocados pela fala). Quando o profissional se corrigir durante o ditado, atribua o achado ao último dente mencionado. Quando uma ambiguidade for clinicamente relevante, não decida sozinho: pergunte em 'comentario'.
3. ESTRUTURA: organize o laudo, quando couber, nos blocos opcionais 'ANATOMIA E VARIAÇÕES DE NORMALIDADE', 'ALTERAÇÕES E OUTROS ACHADOS' e 'IMPRESSÕES DIAGNÓSTICAS', usando apenas os blocos que tiverem conteúdo. Dentro de cada bloco, descreva os dentes na ordem numérica dentária (18 a 11, 21 a 28, 38 a 31, 41 a 48), com um título por dente e os achados daquele dente logo abaixo dele.
4. FORMATAÇÃO HTML: o texto recebido e o texto devolvido são apenas o conteúdo interno da seção, sem as tags html, head ou body. O estilo de parágrafo abreviado deve permanecer exatamente style="-qt-p;" e deve ser usado em todo parágrafo novo, como <p style="-qt-p;">. Use strong somente nos títulos. Faça listas com ul e li de verdade, nunca com hífens ou símbolos digitados. Não deixe parágrafos vazios entre um título e a sua lista.
5. AUTOVERIFICAÇÃO FINAL: antes de devolver 'htmlEditado', confira que todos os achados do documento e do ditado estão presentes e atribuídos aos dentes certos, que nenhum dado clínico foi inventado, que a ordem dos dentes está correta, que o HTML está bem formado e que o estilo dos parágrafos foi preservado.)PROMPT";

const char kModeloPadrao[] = "gpt-5.4-mini";
// Sent as max_completion_tokens, which also covers the model's reasoning tokens. An answer that
// reaches it ends with the finish reason "length" and is refused as truncated, so lowering it can
// make edits of long sections fail.
constexpr int kMaximoTokens = 32768;
// Least growth of the answer text, in characters, between two progress calls. With sizes of 150,
// 230, 390 and 460 after successive chunks, the callback gets 230 and 460: 390 is just 160 past
// the last report.
constexpr int kPassoProgresso = 200;

// %1 is filled by arg() with the number of protected elements. The token spelling must stay the
// one prepararSecaoIA writes into the section, or the model is told to keep something it cannot
// find.
const char kBlocoVisual[] =
    "ELEMENTOS VISUAIS PROTEGIDOS: o HTML atual contém %1 imagem(ns) ou marcador(es) colorido(s) representado(s) "
    "por tokens internos <!--QUZ_KEEP_VISUAL_N-->. Mantenha cada token exatamente uma vez no htmlEditado, no "
    "parágrafo correspondente, sem remover, recriar, editar, escapar ou substituir o token. Altere somente o texto e "
    "a estrutura textual solicitados. Nunca crie novos tokens e nunca inclua o conteúdo dos elementos visuais no "
    "comentário.";

// Added in the automatic fill; %1 becomes the number of anchored blocks. The instruction to
// accumulate findings applies even when that number is 0.
const char kBlocoMescla[] =
    "MESCLAGEM DO PIVEX COM O LAUDO POR VOZ: esta é a chamada automática de preenchimento. O HTML atual contém os "
    "achados oficiais já estruturados pelo Pivex e o contexto contém uma transcrição com achados adicionais. A "
    "operação é cumulativa: preserve todos os achados, títulos e conteúdo do HTML atual e acrescente os achados da "
    "transcrição. Nunca substitua nem descarte um achado do Pivex, inclusive quando a transcrição mencionar o mesmo "
    "dente ou região; nesse caso mantenha ambas as informações. Há %1 bloco(s) de achados-base ancorado(s) por "
    "tokens QUZ_KEEP_PIVEX_N. Mantenha cada token exatamente uma vez, no bloco correspondente, sem editar ou recriar "
    "o token. Os achados novos devem seguir a estrutura e as regras do modelo, sem receber marcadores visuais que não "
    "existam no HTML-base.";

// These three descriptions are written without accents because campoSchema reads them as Latin-1:
// a UTF-8 accented letter would reach the service as two wrong characters. Text that needs accents
// goes through u8() instead.
const char kDescricaoAlterou[] =
    "true somente quando o conteudo visivel do documento precisa mudar; false quando a mensagem do usuario pedia "
    "apenas uma resposta no chat (pergunta, resumo, explicacao, analise, cumprimento)";
const char kDescricaoHtml[] =
    "Quando alterouDocumento for true, o HTML completo da secao apos a edicao pedida; quando for false, string vazia "
    "- nao reemita o documento para dizer que nada mudou";
const char kDescricaoComentario[] =
    "Resposta ao usuario no chat: se a intencao dele era mudar o documento, uma frase curta confirmando o que foi "
    "alterado; se a intencao era so uma resposta (pergunta, resumo, explicacao, analise), a resposta completa a essa "
    "pergunta, sem inserir esse conteudo no documento";

QString u8(const char* texto) {
    return QString::fromUtf8(texto);
}

/// `texto` with the secret blotted out: a service may echo what it was
/// sent in its error message.
QString semSegredo(QString texto, const QString& chave) {
    // A key under four characters is not searched for: so short a string would match ordinary
    // text, and Qt's replace() with an empty pattern inserts the asterisks around every character.
    if (chave.size() >= 4) texto.replace(chave, QStringLiteral("***"));
    return texto;
}

/// The "message" of the "error" object of a JSON body; empty without one.
QString mensagemErroServico(const QByteArray& corpo) {
    if (corpo.isEmpty()) return QString();
    const QJsonDocument d = ozra::plataforma::lerJson(corpo);
    if (!d.isObject()) return QString();
    // Each missing or mistyped level yields an empty object or string, so the chain needs no
    // checks in between and ends in an empty text when there is no message.
    return d.object().value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
}

QJsonObject campoSchema(const char* tipo, const char* descricao) {
    return QJsonObject{{QStringLiteral("type"), QString::fromLatin1(tipo)},
                       {QStringLiteral("description"), QString::fromLatin1(descricao)}};
}

// Builds the schema that the answer must follow. The three member names are the ones
// solicitarEdicaoIA reads back, so a rename must be made in both places. Strict mode wants every
// property listed as required and no additional ones, which is why "no edit" is expressed as an
// empty htmlEditado and not as an absent member.
QJsonObject formatoResposta() {
    const QJsonObject schema{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{{QStringLiteral("alterouDocumento"), campoSchema("boolean", kDescricaoAlterou)},
                     {QStringLiteral("htmlEditado"), campoSchema("string", kDescricaoHtml)},
                     {QStringLiteral("comentario"), campoSchema("string", kDescricaoComentario)}}},
        {QStringLiteral("required"),
         QJsonArray{QStringLiteral("alterouDocumento"), QStringLiteral("htmlEditado"), QStringLiteral("comentario")}},
        {QStringLiteral("additionalProperties"), false}};
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("json_schema")},
        {QStringLiteral("json_schema"), QJsonObject{{QStringLiteral("name"), QStringLiteral("report_edit")},
                                                    {QStringLiteral("strict"), true},
                                                    {QStringLiteral("schema"), schema}}}};
}

// The setting is looked up on each request. A value of nothing but spaces counts as unset and
// gives the default model.
QString modeloEdicao() {
    const QString m = configuracaoGlobal()->valor(QStringLiteral("ModeloEdicaoIA")).trimmed();
    return m.isEmpty() ? QString::fromLatin1(kModeloPadrao) : m;
}

// A count that is absent or not a number becomes 0, so the log line keeps all its fields when a
// failed request brought no usage data.
int contagem(const QJsonObject& o, const char* nome) {
    return o.value(QLatin1String(nome)).toInt(0);
}

}  // namespace

// One instance serves the whole process. enviarRequisicaoStream copies both values when it starts,
// so a change affects later requests and not one already waiting.
TemposEdicaoIA& temposEdicaoIA() {
    static TemposEdicaoIA t;
    return t;
}

QString promptSistemaEdicaoIA() {
    return u8(kPromptSistema);
}

// An empty callback is accepted: processarBloco tests it before calling.
LeitorStreamChat::LeitorStreamChat(ProgressoEdicaoIA progresso) : m_progresso(std::move(progresso)) {}

// Keeps the raw bytes, cuts the pending ones into lines and reports progress once at the end,
// however many lines the chunk completed.
void LeitorStreamChat::processarBloco(const QByteArray& bloco) {
    // After the limit is hit all further chunks are ignored, so the gathered text stays as it was
    // at that moment. The empty chunk that a last read often gives changes nothing.
    if (excedeu || bloco.isEmpty()) return;
    // The sum is tested before anything is appended, so a chunk that would cross the limit is
    // dropped whole. With 67,108,000 bytes held, 1,000 more would make 67,109,000, above the
    // 67,108,864 allowed; reaching the limit exactly is still accepted.
    if (bruto.size() + bloco.size() > kLimiteBrutoStream) {
        excedeu = true;
        return;
    }
    bruto += bloco;
    linha += bloco;
    int inicio = 0;
    // After "data: {A}\ndata: {" the first line is processed and "data: {" waits for the next
    // chunk. Decoding whole lines also keeps an accented letter intact when its UTF-8 bytes arrive
    // in two chunks. trimmed() removes the carriage return of a CRLF ending.
    for (int fim = linha.indexOf('\n'); fim >= 0; fim = linha.indexOf('\n', inicio)) {
        processarLinha(linha.mid(inicio, fim - inicio).trimmed());
        inicio = fim + 1;
    }
    // The consumed lines are removed in one go after the loop, because inicio indexes into the
    // unshortened buffer. Without a line feed inicio is 0 and nothing is removed.
    linha.remove(0, inicio);
    if (m_progresso && conteudo.size() - m_ultimoTamanho >= kPassoProgresso) {
        m_ultimoTamanho = conteudo.size();
        m_progresso(m_ultimoTamanho);
    }
}

// Adds one event line to the gathered answer. A lookup that finds nothing yields an empty value,
// so a payload without the expected members leaves the fields as they are.
void LeitorStreamChat::processarLinha(const QByteArray& linhaCompleta) {
    // The prefix is five bytes long, hence mid(5) below; the space that usually follows it is
    // optional and is trimmed away.
    if (!linhaCompleta.startsWith("data:")) return;
    const QByteArray carga = linhaCompleta.mid(5).trimmed();
    // "[DONE]" is not JSON and is not used as the end signal either: the end of the transfer is
    // what stops the wait.
    if (carga.isEmpty() || carga == "[DONE]") return;
    const QJsonObject o = ozra::plataforma::lerJson(carga).object();
    const QJsonArray escolhas = o.value(QStringLiteral("choices")).toArray();
    // The chunk that carries the usage totals has an empty choices list, so this block must be
    // skipped without leaving the method, or the usage below would be lost.
    if (!escolhas.isEmpty()) {
        const QJsonObject primeira = escolhas.at(0).toObject();
        const QJsonObject delta = primeira.value(QStringLiteral("delta")).toObject();
        conteudo += delta.value(QStringLiteral("content")).toString();
        recusa += delta.value(QStringLiteral("refusal")).toString();
        const QString motivo = primeira.value(QStringLiteral("finish_reason")).toString();
        // Chunks before the last carry a null reason, which reads as an empty string. It must not
        // overwrite a reason already received.
        if (!motivo.isEmpty()) motivoFim = motivo;
    }
    const QJsonValue u = o.value(QStringLiteral("usage"));
    // With usage requested, the other chunks carry "usage": null; the test keeps that null from
    // replacing real totals.
    if (u.isObject()) uso = u.toObject();
}

// Runs one POST to its end as if it were synchronous. A time-out, or an excess noticed while
// waiting, leaves the outputs cleared apart from erro. After a network error they are filled all
// the same, so that the caller can look for the service's own message in bruto.
bool enviarRequisicaoStream(const QByteArray& corpo, const QString& chave, QString& conteudo, QJsonObject& uso,
                            QString& motivoFim, QString& recusa, QByteArray& bruto, QString& erro,
                            const ProgressoEdicaoIA& progresso) {
    conteudo.clear();
    uso = QJsonObject();
    motivoFim.clear();
    recusa.clear();
    bruto.clear();
    erro.clear();
    const QString endereco = enderecoChatIA();
    if (endereco.isEmpty()) {
        erro = QStringLiteral("Endereco do servico de IA nao configurado (EnderecoServicoIA).");
        return false;
    }
    // The braces matter: with parentheses this line would declare a function instead of a request.
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + chave.toUtf8());
    pedido.setRawHeader("Accept", "text/event-stream");
    // A redirect therefore finishes like an ordinary reply without stream data, and the
    // Authorization header goes to no second address.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Declared before the reader, the loop and the timers, so it is destroyed after them. The
    // connections that use laco as their context, and whose lambdas refer to these locals, are
    // gone before the manager is.
    std::unique_ptr<QNetworkAccessManager> rede(novoGerenciadorRede(nullptr));
    LeitorStreamChat leitor(progresso);
    QEventLoop laco;
    QTimer ocioso;
    QTimer total;
    for (QTimer* t : {&ocioso, &total}) {
        t->setSingleShot(true);
        // A coarse timer may fire 5 % early: the waits are the service's due.
        t->setTimerType(Qt::PreciseTimer);
    }
    // Copied once so that the limit named in an error text is the one the timers really used, even
    // if the shared values change during the wait.
    const int ociosoMs = temposEdicaoIA().ociosoMs.load();
    const int totalMs = temposEdicaoIA().totalMs.load();
    bool esgotouOcioso = false;
    bool esgotouTotal = false;
    QNetworkReply* resposta = rede->post(pedido, corpo);
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QObject::connect(resposta, &QNetworkReply::readyRead, &laco, [&] {
        // Starting a running timer restarts it, so the idle limit measures the silence since the
        // last data. The total timer is never restarted and also ends a stream that keeps
        // trickling.
        ocioso.start(ociosoMs);
        leitor.processarBloco(resposta->readAll());
        // Leaves the wait at once instead of downloading the rest of an answer that will be
        // rejected.
        if (leitor.excedeu) laco.quit();
    });
    QObject::connect(&ocioso, &QTimer::timeout, &laco, [&] {
        esgotouOcioso = true;
        laco.quit();
    });
    QObject::connect(&total, &QTimer::timeout, &laco, [&] {
        esgotouTotal = true;
        laco.quit();
    });
    ocioso.start(ociosoMs);
    total.start(totalMs);
    // If the reply has already finished, its signal will not come again, and entering the loop
    // would wait until a timer fired.
    if (!resposta->isFinished()) laco.exec();
    ocioso.stop();
    total.stop();

    if (esgotouOcioso || esgotouTotal || leitor.excedeu) {
        // abort() makes the reply emit finished, and possibly other signals, during the call.
        // Disconnecting first keeps the handlers from running again on a request already given up.
        QObject::disconnect(resposta, nullptr, &laco, nullptr);
        resposta->abort();
        resposta->deleteLater();
        // The size limit is named first, then the idle limit, then the total one. Seconds are
        // rounded up: 120000 ms gives 120, and a limit of 50 ms gives (50 + 999) / 1000 = 1 rather
        // than 0.
        if (leitor.excedeu)
            erro = QStringLiteral("A resposta da IA passou do tamanho maximo aceito.");
        else if (esgotouOcioso)
            erro = QStringLiteral("Tempo limite excedido: a IA ficou %1s sem responder.").arg((ociosoMs + 999) / 1000);
        else
            erro = QStringLiteral("Tempo limite excedido: a resposta da IA passou de %1s.").arg((totalMs + 999) / 1000);
        return false;
    }
    const QNetworkReply::NetworkError codigo = resposta->error();
    // Takes bytes that no readyRead handler has consumed, including the whole body when the loop
    // never ran. This read can itself cross the size limit, hence the second check of excedeu
    // below.
    leitor.processarBloco(resposta->readAll());
    // Deletion waits for the event loop, so resposta is still valid for errorString() further
    // down. No event loop may be run between the two.
    resposta->deleteLater();
    conteudo = leitor.conteudo;
    uso = leitor.uso;
    motivoFim = leitor.motivoFim;
    recusa = leitor.recusa;
    bruto = leitor.bruto;
    if (leitor.excedeu) {
        erro = QStringLiteral("A resposta da IA passou do tamanho maximo aceito.");
        return false;
    }
    // Qt also reports HTTP statuses such as 401 or 500 as errors here, so those replies return
    // false with their body kept in bruto.
    if (codigo != QNetworkReply::NoError) {
        erro = semSegredo(resposta->errorString(), chave);
        return false;
    }
    return true;
}

// Failures after the key check leave through falhar, so that each one sets erro and writes its log
// line. The checks go from the most specific cause to the most general, and their order decides
// which message the user sees. comentario may already be filled when a late check fails, so
// callers must go by the return value.
bool solicitarEdicaoIA(const QString& html, const QString& contexto, const QString& regrasModelo,
                       const QList<QPair<QString, QString>>& historico, const QString& instrucao, bool mesclar,
                       QString& htmlEditado, QString& comentario, QString& erro, const ProgressoEdicaoIA& progresso) {
    htmlEditado.clear();
    comentario.clear();
    erro.clear();
    QString chave;
    if (!obterChaveOpenAI(chave)) {
        erro = avisos_voz::semChave(avisos_voz::Servico::IA);
        return false;
    }
    QElapsedTimer relogio;
    relogio.start();

    // Must live until the answer is checked: edicaoAplicavelIA receives this same object to put
    // the visual elements and anchored findings back in place of their tokens.
    const SecaoPreparadaIA secao = prepararSecaoIA(html, mesclar);
    const QString regras = regrasModelo.trimmed();
    const int visuais = static_cast<int>(secao.visuais.elementos.size());
    QString sistema = promptSistemaEdicaoIA();
    if (visuais > 0) sistema += QStringLiteral("\n\n") + u8(kBlocoVisual).arg(visuais);
    if (mesclar) sistema += QStringLiteral("\n\n") + u8(kBlocoMescla).arg(secao.blocos.size());
    // Rules made of blank space alone were trimmed to nothing and add no section. The text is
    // joined and not filled in with arg(), since a rule may contain "%1" itself.
    if (!regras.isEmpty()) {
        sistema += QStringLiteral("\n\n");
        sistema +=
            QStringList{QStringLiteral("REGRAS ESPECIFICAS DO MODELO DE DOCUMENTO (instrucoes de alta prioridade):"),
                        QStringLiteral("As regras abaixo foram configuradas pelo autor deste modelo. Siga-as "
                                       "sempre que nao entrarem em conflito com as regras gerais de seguranca e "
                                       "veracidade clinica."),
                        QStringLiteral("--- INICIO DAS REGRAS DO MODELO ---"), regras,
                        QStringLiteral("--- FIM DAS REGRAS DO MODELO ---")}
                .join(QLatin1Char('\n'));
    }

    QJsonArray mensagens;
    const auto mensagem = [](const QString& papel, const QString& texto) {
        return QJsonObject{{QStringLiteral("role"), papel}, {QStringLiteral("content"), texto}};
    };
    mensagens.append(mensagem(QStringLiteral("system"), sistema));
    // Earlier exchanges go between the system prompt and the current message, with roles and order
    // as given. The current section and context come last, in the message the model has to answer.
    for (const auto& [papel, texto] : historico) mensagens.append(mensagem(papel, texto));
    // Joined, not filled in with arg(): the context or the section may hold
    // "%1" of their own.
    mensagens.append(
        mensagem(QStringLiteral("user"),
                 QStringLiteral("Dados do atendimento e contexto:\n") + contexto +
                     QStringLiteral("\n\nHTML atual da secao do documento (edite a partir deste estado):\n") +
                     secao.texto + QStringLiteral("\n\nInstrucao do usuario: ") + instrucao));

    const QString modelo = modeloEdicao();
    // include_usage is what makes a streamed answer report its token totals; without it the token
    // counts in the log would be 0.
    const QJsonObject corpo{{QStringLiteral("model"), modelo},
                            {QStringLiteral("max_completion_tokens"), kMaximoTokens},
                            {QStringLiteral("reasoning_effort"), QStringLiteral("low")},
                            {QStringLiteral("messages"), mensagens},
                            {QStringLiteral("response_format"), formatoResposta()},
                            {QStringLiteral("stream"), true},
                            {QStringLiteral("stream_options"), QJsonObject{{QStringLiteral("include_usage"), true}}}};

    QString conteudo, motivoFim, recusa, erroTransporte;
    QJsonObject uso;
    QByteArray bruto;
    // The result is stored and not acted on at once, because the log line below, with its elapsed
    // time, is needed for failed transfers too.
    const bool transportou = enviarRequisicaoStream(QJsonDocument(corpo).toJson(QJsonDocument::Compact), chave,
                                                    conteudo, uso, motivoFim, recusa, bruto, erroTransporte, progresso);

    const QJsonObject detalhesEntrada = uso.value(QStringLiteral("prompt_tokens_details")).toObject();
    const QJsonObject detalhesSaida = uso.value(QStringLiteral("completion_tokens_details")).toObject();
    const auto sn = [](bool v) { return v ? QStringLiteral("sim") : QStringLiteral("nao"); };
    // Concatenated rather than filled in with arg(): the model's name comes
    // from the settings and may hold a "%".
    const QString linhaLog =
        QStringLiteral("[AssistenteIA] modelo=") + modelo + QStringLiteral(" system=") +
        QString::number(sistema.size()) + QStringLiteral(" regras_modelo=") + QString::number(regras.size()) +
        QStringLiteral(" imagens=") + QString::number(secao.visuais.imagens) + QStringLiteral(" marcadores=") +
        QString::number(secao.visuais.marcadores) + QStringLiteral(" achados_base=") +
        QString::number(secao.blocos.size()) + QStringLiteral(" mescla=") + sn(mesclar) +
        QStringLiteral(" html_orig=") + QString::number(html.size()) + QStringLiteral(" html_env=") +
        QString::number(secao.texto.size()) + QStringLiteral(" base64=") +
        sn(html.contains(QLatin1String("base64"), Qt::CaseInsensitive)) + QStringLiteral(" ctx=") +
        QString::number(contexto.size()) + QStringLiteral(" ms=") + QString::number(relogio.elapsed()) +
        QStringLiteral(" tk_entrada=") + QString::number(contagem(uso, "prompt_tokens")) +
        QStringLiteral(" tk_cache=") + QString::number(contagem(detalhesEntrada, "cached_tokens")) +
        QStringLiteral(" tk_saida=") + QString::number(contagem(uso, "completion_tokens")) +
        QStringLiteral(" tk_raciocinio=") + QString::number(contagem(detalhesSaida, "reasoning_tokens")) +
        QStringLiteral(" resp=") + QString::number(conteudo.size());
    // Returns false so that callers can write "return falhar(...)". simplified() folds the line
    // breaks of a service message, keeping the log entry on one line: "erro=a\nb" is written as
    // "erro=a b". The separating space is prepended afterwards, as simplified() would strip it.
    const auto falhar = [&](const QString& texto, const QString& sufixo) {
        erro = semSegredo(texto, chave);
        gravarLog(linhaLog + semSegredo(sufixo, chave).simplified().prepend(QLatin1Char(' ')));
        return false;
    };
    const auto falharComTexto = [&](const QString& texto) { return falhar(texto, QStringLiteral("erro=") + texto); };

    if (!transportou) {
        // The service's own explanation, when the body has one, is preferred to Qt's general
        // network error text.
        const QString m = mensagemErroServico(bruto);
        return falharComTexto(m.isEmpty() ? erroTransporte : m);
    }
    // Tested before parsing: a refusal usually comes without content and would otherwise be
    // reported as an unreadable answer.
    if (!recusa.isEmpty())
        return falhar(QStringLiteral("A IA recusou processar esta instrucao."), QStringLiteral("erro=recusa"));
    // A cut answer is mostly incomplete JSON too; testing the reason first names the real cause.
    // It also rejects a cut answer that happens to parse.
    if (motivoFim == QLatin1String("length"))
        return falhar(QStringLiteral("A resposta da IA foi truncada por limite de tokens."),
                      QStringLiteral("erro=truncada"));

    const QString ilegivel = QStringLiteral("Nao foi possivel interpretar a resposta estruturada da IA.");
    const QJsonObject resposta = ozra::plataforma::lerJson(conteudo.toUtf8()).object();
    // Covers empty content, text that is no JSON object, and "{}". The transfer may have succeeded
    // and still carried an error object as its body, so that message is looked for first.
    if (resposta.isEmpty()) {
        const QString m = mensagemErroServico(bruto);
        return falharComTexto(m.isEmpty() ? ilegivel : m);
    }
    // A member of the wrong type is no answer to act on: a "yes" in place of
    // true, a number in place of the HTML.
    const QJsonValue vAlterou = resposta.value(QStringLiteral("alterouDocumento"));
    const QJsonValue vHtml = resposta.value(QStringLiteral("htmlEditado"));
    const QJsonValue vComentario = resposta.value(QStringLiteral("comentario"));
    // An absent member is accepted and takes its default, but null is not: {"comentario":"ok"}
    // passes as a plain reply, while "htmlEditado": null is rejected.
    if ((!vAlterou.isUndefined() && !vAlterou.isBool()) || (!vHtml.isUndefined() && !vHtml.isString()) ||
        (!vComentario.isUndefined() && !vComentario.isString()))
        return falharComTexto(ilegivel);
    const bool alterou = vAlterou.toBool(false);
    const QString htmlResposta = vHtml.toString();
    comentario = vComentario.toString();
    // Blank HTML would empty the section as surely as none.
    if (alterou && htmlResposta.trimmed().isEmpty())
        return falhar(QStringLiteral("A IA indicou uma edicao no documento mas nao devolveu o HTML."),
                      QStringLiteral("erro=html vazio"));
    // A reply without text would leave the user with nothing. An edit with a blank comment does
    // pass, so comentario can be empty on success.
    if (!alterou && comentario.trimmed().isEmpty()) return falhar(ilegivel, QStringLiteral("erro=resposta vazia"));

    int visuaisReinseridos = 0;
    int blocosReinseridos = 0;
    // Without an edit, any HTML in the answer is ignored and htmlEditado keeps the empty value set
    // at the start.
    if (alterou) {
        // An edit the editor would parse into less text than it holds (a
        // token left without its end, an open comment or style) deletes the
        // clinician's paragraphs after it: the document stays as it was.
        htmlEditado = edicaoAplicavelIA(secao, htmlResposta, &visuaisReinseridos, &blocosReinseridos);
        // An empty result means the edit was refused, so the output is already in the state that
        // failure requires.
        if (htmlEditado.isEmpty()) {
            return falhar(QStringLiteral("A resposta da IA nao pode ser aplicada: ela esconderia parte do texto do "
                                         "documento."),
                          QStringLiteral("erro=texto oculto"));
        }
    }
    // Both counters stay 0 for a plain reply. This is the success counterpart of the line falhar
    // writes, so a call logs one or the other.
    gravarLog(linhaLog + QStringLiteral(" alterou=") + sn(alterou) + QStringLiteral(" restaurados_visuais=") +
              QString::number(visuaisReinseridos) + QStringLiteral(" restaurados_blocos=") +
              QString::number(blocosReinseridos));
    return true;
}

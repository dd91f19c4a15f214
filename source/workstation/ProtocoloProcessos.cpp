/*
 * Builds the addresses and JSON bodies of the cloud's work-order requests and turns the replies
 * into a total, id/name lists and grid cells. The filter's fields are listed once and feed both
 * its object form and its sent form, so the two cannot drift apart. Reply texts are parsed by one
 * helper, and each reader checks the root's shape before it reads members, so unreadable text ends
 * as false or as an empty list. The details reader builds on the row reader. The one state kept
 * between calls is the replaceable clock.
 */
#include "workstation/ProtocoloProcessos.h"

#include "app/Traducao.h"
#include "platform/JsonExterno.h"
#include "web/AcessoNuvem.h"
#include "web/CaminhosServidorClinica.h"
#include "web/JsonOrdenado.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

QJsonDocument documento(const QString& resposta) {
    return ozra::plataforma::lerJson(resposta.toUtf8());
}

// Cuts at the first blank: "Ana Maria Souza" gives "Ana". A name without a blank is returned
// whole, and a name that starts with a blank gives an empty text.
QString primeiroNome(const QString& nome) {
    const int espaco = nome.indexOf(QLatin1Char(' '));
    return espaco < 0 ? nome : nome.left(espaco);
}

QString textoIdiomaDe(bool portugues, const char* pt, const char* en) {
    return QString::fromUtf8(portugues ? pt : en);
}

}  // namespace

QString urlClinicasNuvem() {
    return enderecoApiNuvem(QStringLiteral("api/v1/Clinica/PostListaAcesso"));
}

QString urlListaProcessosNuvem() {
    return enderecoApiNuvem(QStringLiteral("api/v1/Atendimento/PostListaProcesso"));
}

QString urlTotalProcessosNuvem() {
    return enderecoApiNuvem(QStringLiteral("api/v1/Atendimento/PostQtdeListaProcesso"));
}

// Clinic -1 goes into the path as it stands, so the address ends in "Lista/-1/0".
QString urlTiposProcessoNuvem(int clinica) {
    return enderecoApiNuvem(QStringLiteral("api/v1/Processo/Lista/%1/0").arg(clinica));
}

QString urlSituacaoProcessoNuvem() {
    return enderecoApiNuvem(QStringLiteral("api/v1/Processo/PostAtualizaSituacao"));
}

// A uid that segmentoCaminho rejects comes back null, and the address is then empty, the same
// answer as with no cloud configured. Callers need one test for both cases.
QString urlStorageNuvem(const QString& uid) {
    const QString segmento = segmentoCaminho(uid);
    return segmento.isNull() ? QString() : enderecoApiNuvem(QStringLiteral("api/v1/Storage/Lista/") + segmento);
}

namespace {
// The order of this list is the order of the members in the sent body. A QJsonObject would sort
// them by name, which is why the fields are kept as a list.
CamposJson camposFiltro(const FiltroListaProcessos& f) {
    return {{QStringLiteral("email"), f.email},
            {QStringLiteral("senha"), f.senha},
            {QStringLiteral("pagina"), f.pagina},
            {QStringLiteral("clinica"), f.clinica},
            {QStringLiteral("processo"), f.processo},
            {QStringLiteral("tipo"), f.tipo},
            {QStringLiteral("nomePaciente"), f.nomePaciente}};
}
}  // namespace

QJsonObject objetoFiltroLista(const FiltroListaProcessos& f) {
    QJsonObject o;
    for (const auto& c : camposFiltro(f)) o.insert(c.first, c.second);
    return o;
}

QByteArray corpoFiltroLista(const FiltroListaProcessos& f) {
    return jsonOrdenado(camposFiltro(f));
}

QByteArray corpoCredenciaisNuvem(const QString& email, const QString& senha) {
    return jsonOrdenado({{QStringLiteral("email"), email}, {QStringLiteral("senha"), senha}});
}

QByteArray corpoSituacaoNuvem(const QString& email, const QString& senha, const QString& uid, int processo,
                              int situacao) {
    return jsonOrdenado({{QStringLiteral("email"), email},
                         {QStringLiteral("senha"), senha},
                         {QStringLiteral("uid"), uid},
                         {QStringLiteral("processo"), processo},
                         {QStringLiteral("situacao"), situacao}});
}

bool lerTotalProcessos(const QString& resposta, int* total) {
    const QJsonDocument d = documento(resposta);
    if (!d.isObject()) return false;
    const QJsonValue v = d.object().value(QStringLiteral("Total"));
    if (!v.isDouble()) return false;
    const double n = v.toDouble();
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined. 12.0 passes as 12, while 12.5 fails the floor test and 3000000000 exceeds the
    // int maximum.
    if (!std::isfinite(n) || n < 0 || n != std::floor(n) || n > std::numeric_limits<int>::max()) return false;
    if (total) *total = static_cast<int>(n);
    return true;
}

bool storageTemArquivos(const QString& resposta) {
    const QJsonDocument d = documento(resposta);
    if (!d.isObject()) return false;
    const QJsonObject o = d.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool numero = false;
        // The value of the number is not used, just whether the key reads as one: "00" converts to
        // 0 with the flag true. {"00": []} still counts as no files, {"01": ["a"]} as some.
        it.key().toInt(&numero);
        if (numero && it.value().isArray() && !it.value().toArray().isEmpty()) return true;
    }
    return false;
}

QList<EntradaIdNome> lerListaIdNome(const QString& resposta) {
    QList<EntradaIdNome> lista;
    const QJsonDocument d = documento(resposta);
    if (!d.isArray()) return lista;
    for (const QJsonValue& v : d.array()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        lista.append({o.value(QStringLiteral("Id")).toInt(), o.value(QStringLiteral("Nome")).toString()});
    }
    return lista;
}

QList<QJsonObject> lerLinhasProcessos(const QString& resposta, bool* ehLista) {
    QList<QJsonObject> linhas;
    const QJsonDocument d = documento(resposta);
    if (ehLista) *ehLista = d.isArray();
    if (!d.isArray()) return linhas;
    const QJsonArray a = d.array();
    linhas.reserve(a.size());
    // An element that is not an object turns into an empty object here instead of being skipped as
    // in lerListaIdNome, so row 3 of the result is still element 3 of the answer.
    for (const QJsonValue& v : a) linhas.append(v.toObject());
    return linhas;
}

QString dataServidorFormatada(const QString& texto, const QString& formato) {
    // Cutting at 19 characters drops fractions and zone marks: "2024-05-06T07:08:09.123Z" becomes
    // "2024-05-06 07:08:09". No zone conversion takes place, so the server's wall-clock time is
    // what is shown.
    QString t = texto.left(19);
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d.isValid() ? d.toString(formato) : QString();
}

std::array<CelulaProcesso, 10> celulasLinhaProcesso(const QJsonObject& o, const OpcoesLinhaProcesso& op) {
    std::array<CelulaProcesso, 10> c;
    const auto texto = [&](const char* k) { return o.value(QLatin1String(k)).toString(); };
    const auto inteiro = [&](const char* k) { return o.value(QLatin1String(k)).toInt(); };
    QString dicas, atual, anterior;
    for (const QJsonValue& v : o.value(QStringLiteral("ControleProcessos")).toArray()) {
        const QJsonObject p = v.toObject();
        const QString nome = p.value(QStringLiteral("Processo")).toString() + QStringLiteral(" - ") +
                             primeiroNome(p.value(QStringLiteral("Funcionario")).toString());
        dicas += nome + QStringLiteral("\r\n");
        const QString situacao = p.value(QStringLiteral("Situacao")).toString();
        // Each closed process overwrites the one before, while an open one is taken only when none
        // was found yet. Closed A, closed B, open C, open D gives B as previous and C as current.
        // The name always holds " - ", so an empty text can only mean "not found".
        if (situacao == QLatin1String("Fechado")) anterior = nome;
        if (situacao == QLatin1String("Aberto") && atual.isEmpty()) atual = nome;
    }
    const int seq = inteiro("SeqAtend");
    QString nasc = dataServidorFormatada(texto("DataNasc"), op.formatoDataHora);
    // A birth date at midnight loses its time part after formatting: "06/05/2024 00:00:00" becomes
    // "06/05/2024". This depends on the display format ending in hours, minutes and seconds; with
    // another format the text stays whole.
    nasc.remove(QStringLiteral(" 00:00:00"));
    const bool compartilhado = o.value(QStringLiteral("Compartilhado")).toBool();
    c[0] = {QString::number(seq), seq, {}};
    c[1] = {texto("Paciente"), inteiro("Id"), {}};
    c[2] = {texto("Indicacao"), 0, {}};
    c[3] = {dataServidorFormatada(texto("DataAtend"), op.formatoDataHora), texto("Uid"), {}};
    c[4] = {nasc, 0, {}};
    c[5] = {texto("Sexo"), 0, {}};
    c[6] = {compartilhado ? textoIdiomaDe(op.portugues, "Compartilhado", "Shared") : texto("NomeClinica"),
            QString::number(inteiro("IdClinica")),
            {}};
    c[7] = {texto("TodosExames"), 0, {}};
    c[8] = {atual, op.processoFiltro, dicas};
    c[9] = {anterior, 0, {}};
    return c;
}

QList<DetalheProcesso> lerDetalhesProcessos(const QString& resposta, bool portugues) {
    QList<DetalheProcesso> detalhes;
    bool lista = false;
    const QList<QJsonObject> linhas = lerLinhasProcessos(resposta, &lista);
    // An answer that is not an array and an empty array both give no rows, so this one test covers
    // the two and keeps first() from being called on an empty list.
    if (linhas.isEmpty()) return detalhes;
    // In practice one row: the details grid shows a single found appointment.
    const QJsonObject& o = linhas.first();
    const int seq = o.value(QStringLiteral("SeqAtend")).toInt();
    const QString uid = o.value(QStringLiteral("Uid")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("ControleProcessos")).toArray()) {
        const QJsonObject p = v.toObject();
        DetalheProcesso d;
        d.celulas[0] = {QString::number(seq), seq, {}};
        d.celulas[1] = {
            p.value(QStringLiteral("Processo")).toString(), p.value(QStringLiteral("IdProcesso")).toInt(), {}};
        d.celulas[2] = {p.value(QStringLiteral("Funcionario")).toString(), seq, {}};
        d.celulas[3] = {p.value(QStringLiteral("Situacao")).toString(), {}, {}};
        d.celulas[4] = {textoIdiomaDe(portugues, "Baixar", "Download"), uid, {}};
        detalhes.append(d);
    }
    return detalhes;
}

int estadoVolumeLinha(const QJsonObject& linha) {
    const QJsonValue v = linha.value(QStringLiteral("DataUpload"));
    return v.isUndefined() || v.isNull() ? 0 : 2;
}

namespace {
// The static lives inside the function, so it is built on first use and is ready even for a call
// made during static initialisation. The setter and the reader share this one object.
std::function<QDate()>& relogio() {
    static std::function<QDate()> r;
    return r;
}
}  // namespace

QDate hojeProcessos() {
    // Calling an empty std::function throws, so the emptiness test must come first.
    return relogio() ? relogio()() : QDate::currentDate();
}

void definirRelogioProcessos(std::function<QDate()> r) {
    relogio() = std::move(r);
}

QString textoNuvemNaoConfigurada() {
    return textoIdioma(QStringLiteral("O serviço OzraCloud não está configurado: nada foi enviado."),
                       QStringLiteral("The OzraCloud service is not configured: nothing was sent."));
}

QString textoRespostaIlegivel() {
    return textoIdioma(QString::fromUtf8("A resposta do servidor não pôde ser lida."),
                       QStringLiteral("The server's answer could not be read."));
}

// The work orders' replies, from the cloud or an older clinic server: the
// count, the storage list, the clinic and process-type lists, the rows of a
// list page with the grid's cells, and the details of one appointment.
// Every input is read as each of them.
//
// What must hold: a count taken is not negative; a list gives no more
// entries than the answer's array holds, rows exactly as many; every row
// gives its ten cells, with the clinic's data a decimal number and each date
// either empty or in the display format; a volume state is 0 or 2.
#include "NucleoFuzz.h"

#include "platform/JsonExterno.h"
#include "workstation/ProtocoloProcessos.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kFormato[] = "dd/MM/yyyy HH:mm:ss";

void verificarData(const QString& texto, bool semHora) {
    if (texto.isEmpty()) return;
    const QString formato = semHora && texto.size() == 10 ? QStringLiteral("dd/MM/yyyy") : QLatin1String(kFormato);
    if (!QDateTime::fromString(texto, formato).isValid() && !QDate::fromString(texto, formato).isValid())
        ozra::fuzz::falha(QStringLiteral("a date shown outside the display format: ") + texto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QString resposta = QString::fromUtf8(bytes);
    const QJsonDocument doc = ozra::plataforma::lerJson(resposta.toUtf8());
    const int elementos = doc.isArray() ? doc.array().size() : 0;

    int total = -1;
    if (lerTotalProcessos(resposta, &total) && total < 0) ozra::fuzz::falha(QStringLiteral("a negative count"));
    if (storageTemArquivos(resposta) && !doc.isObject())
        ozra::fuzz::falha(QStringLiteral("files in a storage list that is no object"));
    if (lerListaIdNome(resposta).size() > elementos) ozra::fuzz::falha(QStringLiteral("more entries than elements"));

    bool lista = false;
    const QList<QJsonObject> linhas = lerLinhasProcessos(resposta, &lista);
    if (lista != doc.isArray() || linhas.size() != elementos)
        ozra::fuzz::falha(QStringLiteral("rows that are not the answer's elements"));
    OpcoesLinhaProcesso op;
    op.formatoDataHora = QLatin1String(kFormato);
    for (const QJsonObject& l : linhas) {
        const auto c = celulasLinhaProcesso(l, op);
        bool numero = false;
        c[6].dado.toString().toLongLong(&numero);
        if (!numero) ozra::fuzz::falha(QStringLiteral("a clinic id that is no number: ") + c[6].dado.toString());
        verificarData(c[3].texto, false);
        verificarData(c[4].texto, true);
        const int s = estadoVolumeLinha(l);
        if (s != 0 && s != 2) ozra::fuzz::falha(QStringLiteral("a volume state from the server alone: %1").arg(s));
    }
    lerDetalhesProcessos(resposta, true);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QJsonArray linhas{
        QJsonObject{{QStringLiteral("Id"), 1},
                    {QStringLiteral("IdClinica"), 12},
                    {QStringLiteral("SeqAtend"), 42},
                    {QStringLiteral("Uid"), QStringLiteral("u-42")},
                    {QStringLiteral("Paciente"), QStringLiteral("Ana <b>")},
                    {QStringLiteral("DataAtend"), QStringLiteral("2024-05-06T07:08:09.123")},
                    {QStringLiteral("DataNasc"), QStringLiteral("1980-01-02T00:00:00")},
                    {QStringLiteral("Compartilhado"), true},
                    {QStringLiteral("DataUpload"), QJsonValue()},
                    {QStringLiteral("ControleProcessos"),
                     QJsonArray{QJsonObject{{QStringLiteral("Processo"), QStringLiteral("Laudo")},
                                            {QStringLiteral("IdProcesso"), 5},
                                            {QStringLiteral("Funcionario"), QStringLiteral("Rui Lima")},
                                            {QStringLiteral("Situacao"), QStringLiteral("Aberto")}}}}},
        3};
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("linhas.json"), QJsonDocument(linhas).toJson());
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("total.json"), R"({"Total": 45})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("storage.json"),
                              R"({"00": [{"Name": "volume.dquz", "Size": 10, "Link": "https://s/x"}], "xx": []})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("clinicas.json"), R"([{"Id": 12, "Nome": "Clinica X"}, 1])");
}

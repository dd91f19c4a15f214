// The work orders' protocol without a server: the list filter body in its
// order, the readers of counts, storage lists, id and name lists and rows,
// and the cells a row gives the grid.
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "workstation/ProtocoloProcessos.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

// The order has to be checked in the raw bytes: QJsonObject keeps its keys sorted, so the parsed
// object would look the same for any order.
TEST(ProtocoloProcessos, TheFilterBodyHasItsFieldsInOrder) {
    FiltroListaProcessos f;
    f.email = "a@b.c";
    f.senha = "p\"w";
    f.pagina = 3;
    f.nomePaciente = "Jo<ão>";
    const QByteArray corpo = corpoFiltroLista(f);
    const char* ordem[] = {"\"email\"",    "\"senha\"", "\"pagina\"",      "\"clinica\"",
                           "\"processo\"", "\"tipo\"",  "\"nomePaciente\""};
    // Starting at -1 lets the first field sit at any position, and a missing field fails too:
    // indexOf then gives -1, which is never greater than the position before it.
    int anterior = -1;
    for (const char* campo : ordem) {
        const int aqui = corpo.indexOf(campo);
        EXPECT_GT(aqui, anterior) << campo;
        anterior = aqui;
    }
    const QJsonObject o = QJsonDocument::fromJson(corpo).object();
    EXPECT_EQ(o, objetoFiltroLista(f));
    // The test never sets the clinic, so -1 is the filter's default. The fallback of 0 makes an
    // absent or non-numeric field fail here instead of passing as the default.
    EXPECT_EQ(o.value("clinica").toInt(0), -1);
    EXPECT_EQ(o.value("senha").toString(), "p\"w");
}

TEST(ProtocoloProcessos, TheCountIsANonNegativeWholeJsonNumber) {
    // The -7 in the refused rows is the value put in before the call: a refused answer must leave
    // the caller's total untouched. Refused are a number in quotes, a negative one, a fraction,
    // 1e12 because it does not fit an int, and a key in another case.
    const struct {
        const char* resposta;
        bool ok;
        int total;
    } casos[] = {
        {R"({"Total": 0})", true, 0},     {R"({"Total": 45})", true, 45},
        {R"({"Total": "5"})", false, -7}, {R"({"Total": -1})", false, -7},
        {R"({"Total": 2.5})", false, -7}, {R"({"Total": 1e12})", false, -7},
        {R"([{"Total": 1}])", false, -7}, {R"({"total": 1})", false, -7},
        {R"({"Total": 1)", false, -7},    {"", false, -7},
    };
    for (const auto& k : casos) {
        int total = -7;
        EXPECT_EQ(lerTotalProcessos(QString::fromUtf8(k.resposta), &total), k.ok) << k.resposta;
        EXPECT_EQ(total, k.total) << k.resposta;
    }
}

TEST(ProtocoloProcessos, AStorageListHasFilesOnlyUnderNumberedSeries) {
    // One filled series is enough: with "00" empty and "01" holding a file the answer is true. A
    // key that is no number does not count, nor does a series whose value is an object instead of
    // an array.
    const struct {
        const char* resposta;
        bool arquivos;
    } casos[] = {
        {R"({"00": [{"Name": "v.dquz", "Size": 10, "Link": "x"}]})", true},
        {R"({"00": [], "01": [{"Name": "a"}]})", true},
        {R"({"00": []})", false},
        {R"({"serie": [{"Name": "a"}]})", false},
        {R"({"00": {"Name": "a"}})", false},
        {R"([{"Name": "a"}])", false},
        {"", false},
        {"{", false},
    };
    for (const auto& k : casos) EXPECT_EQ(storageTemArquivos(QString::fromUtf8(k.resposta)), k.arquivos) << k.resposta;
}

TEST(ProtocoloProcessos, IdAndNameListsKeepTheAnswersOrderAndSkipWhatIsNoObject) {
    // Four elements give three entries: the bare 3 is dropped, while the object without an id
    // stays and reads as id 0. Names come through as they are, markup included, so whoever shows
    // them must treat them as plain text.
    const QList<EntradaIdNome> l =
        lerListaIdNome(R"([{"Id": 7, "Nome": "Tomografia"}, 3, {"Nome": "Sem id"}, {"Id": 2, "Nome": "<b>x</b>"}])");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].id, 7);
    EXPECT_EQ(l[0].nome, "Tomografia");
    EXPECT_EQ(l[1].id, 0);
    EXPECT_EQ(l[2].nome, "<b>x</b>");
    EXPECT_TRUE(lerListaIdNome(R"({"Id": 1})").isEmpty());
    EXPECT_TRUE(lerListaIdNome("[1, 2").isEmpty());
}

TEST(ProtocoloProcessos, ARowGivesTheGridItsCells) {
    ozra::teste::aplicacao();
    const QJsonObject linha{
        {"Id", 901},
        {"IdClinica", 12},
        {"SeqAtend", 42},
        {"Uid", "u-42"},
        {"Paciente", "Ana <b>Souza</b>"},
        {"Indicacao", "Implante"},
        {"DataAtend", "2024-05-06T07:08:09.123"},
        {"DataNasc", "1980-01-02T00:00:00"},
        {"Sexo", "F"},
        {"NomeClinica", "Clinica X"},
        {"Compartilhado", true},
        {"TodosExames", "TC"},
        {"DataUpload", QJsonValue()},
        {"ControleProcessos",
         QJsonArray{QJsonObject{{"Processo", "Laudo"}, {"Funcionario", "Rui Lima"}, {"Situacao", "Fechado"}},
                    QJsonObject{{"Processo", "Guia"}, {"Funcionario", "Eva"}, {"Situacao", "Aberto"}},
                    QJsonObject{{"Processo", "Modelo"}, {"Funcionario", "Ivo Reis"}, {"Situacao", "Aberto"}},
                    QJsonObject{{"Processo", "Revisao"}, {"Funcionario", "Lia Mar"}, {"Situacao", "Fechado"}}}},
    };
    OpcoesLinhaProcesso op;
    op.formatoDataHora = "dd/MM/yyyy HH:mm:ss";
    op.processoFiltro = 5;
    const auto c = celulasLinhaProcesso(linha, op);
    // A cell pairs the text shown with a datum that need not be the same thing: cell 1 shows the
    // patient but carries the row's Id 901, cell 3 shows a date but carries the Uid, and cell 6
    // carries the clinic's id.
    EXPECT_EQ(c[0].texto, "42");
    EXPECT_EQ(c[0].dado.toInt(), 42);
    EXPECT_EQ(c[1].texto, "Ana <b>Souza</b>");
    EXPECT_EQ(c[1].dado.toInt(), 901);
    // The milliseconds of the answer are accepted and dropped, since the format asks for whole
    // seconds.
    EXPECT_EQ(c[3].texto, "06/05/2024 07:08:09");
    EXPECT_EQ(c[3].dado.toString(), "u-42");
    EXPECT_EQ(c[4].texto, "02/01/1980");  // a midnight loses its time
    EXPECT_EQ(c[6].texto, "Compartilhado");
    EXPECT_EQ(c[6].dado.toString(), "12");
    EXPECT_EQ(c[8].texto, "Guia - Eva");     // the first open one
    EXPECT_EQ(c[9].texto, "Revisao - Lia");  // the last closed one
    EXPECT_EQ(c[8].dado.toInt(), 5);
    // The tooltip keeps all four steps in the answer's order, open or closed, with the first name
    // only ("Rui Lima" becomes "Rui") and a line end after the last one too.
    EXPECT_EQ(c[8].dica, "Laudo - Rui\r\nGuia - Eva\r\nModelo - Ivo\r\nRevisao - Lia\r\n");
    op.portugues = false;
    QJsonObject propria = linha;
    propria["Compartilhado"] = false;
    // This date is already in display form, not ISO. It does not parse, so its cell stays empty
    // rather than showing the raw text.
    propria["DataAtend"] = "06/05/2024";
    EXPECT_EQ(celulasLinhaProcesso(propria, op)[6].texto, "Clinica X");
    EXPECT_TRUE(celulasLinhaProcesso(propria, op)[3].texto.isEmpty());
    EXPECT_EQ(celulasLinhaProcesso(linha, op)[6].texto, "Shared");
    // A null DataUpload counts like an absent one, and both give 0. A filled one gives 2 below.
    EXPECT_EQ(estadoVolumeLinha(linha), 0);
    propria["DataUpload"] = "2024-05-06";
    EXPECT_EQ(estadoVolumeLinha(propria), 2);
    EXPECT_EQ(estadoVolumeLinha(QJsonObject{}), 0);
}

TEST(ProtocoloProcessos, RowsAndDetailsOfAListAnswer) {
    bool lista = false;
    // Unlike the id and name reader, this one keeps the element that is no object, so positions
    // still match the answer: three in, three out.
    EXPECT_EQ(lerLinhasProcessos(R"([{"SeqAtend": 1}, 2, {"SeqAtend": 3}])", &lista).size(), 3);
    EXPECT_TRUE(lista);
    // The flag is still true from the call before, so this also shows that the reader resets it.
    // It tells an empty list from an answer that is no list.
    EXPECT_TRUE(lerLinhasProcessos(R"({"SeqAtend": 1})", &lista).isEmpty());
    EXPECT_FALSE(lista);
    // There is one detail per step, not per row: a single row with two steps gives two. The row's
    // SeqAtend and Uid are copied into each detail's cells, and here the employee keeps the full
    // name.
    const QList<DetalheProcesso> d = lerDetalhesProcessos(
        R"([{"SeqAtend": 8, "Uid": "u8", "ControleProcessos": [{"Processo": "Laudo", "IdProcesso": 3,
            "Funcionario": "Rui Lima", "Situacao": "Em andamento"}, {"Processo": "Guia"}]}])",
        false);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].celulas[0].dado.toInt(), 8);
    EXPECT_EQ(d[0].celulas[1].dado.toInt(), 3);
    EXPECT_EQ(d[0].celulas[2].texto, "Rui Lima");
    EXPECT_EQ(d[0].celulas[2].dado.toInt(), 8);
    EXPECT_EQ(d[0].celulas[3].texto, "Em andamento");
    EXPECT_EQ(d[0].celulas[4].texto, "Download");
    EXPECT_EQ(d[0].celulas[4].dado.toString(), "u8");
    EXPECT_TRUE(lerDetalhesProcessos("[]", true).isEmpty());
}

TEST(ProtocoloProcessos, CloudEndpointsAreEmptyUntilTheCloudIsConfigured) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->gravarValor("EnderecoNuvem", QString(), false);
    for (const QString& u : {urlClinicasNuvem(), urlListaProcessosNuvem(), urlTotalProcessosNuvem(),
                             urlTiposProcessoNuvem(-1), urlSituacaoProcessoNuvem(), urlStorageNuvem("u")})
        EXPECT_TRUE(u.isEmpty()) << u.toStdString();
    c->gravarValor("EnderecoNuvem", "https://nuvem.exemplo", false);
    EXPECT_EQ(urlTiposProcessoNuvem(-1), "https://nuvem.exemplo/api/v1/Processo/Lista/-1/0");
    // The slash inside the id is percent-encoded, so the id stays one path segment and cannot
    // change which endpoint is called.
    EXPECT_EQ(urlStorageNuvem("a/b"), "https://nuvem.exemplo/api/v1/Storage/Lista/a%2Fb");
    EXPECT_EQ(urlClinicasNuvem(), "https://nuvem.exemplo/api/v1/Clinica/PostListaAcesso");
    // The URL functions read this shared configuration, so the address is emptied again for the
    // tests that run later in the same process.
    c->gravarValor("EnderecoNuvem", QString(), false);
}

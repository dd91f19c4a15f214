/*
 * Checks the catalogue of descriptions kept as a JSON array: reading, saving, removing, lookup and
 * name order. A test usually writes raw JSON, constructs the catalogue, which reads the file at
 * once, and then saves or removes through free functions that change both the list in memory and
 * the file. The file is then parsed with plain Qt to see what was stored. The two sides can
 * differ, as a new entry gets its number in the file while the list keeps 0. The state found on
 * reading matters later, since an invalid file blocks both saving and removing.
 */
#include "app/CConfiguracaoGlobal.h"
#include "stores/CCatalogoDescricoes.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

using namespace ozra::teste;

namespace {

// Kept in a folder of its own, apart from the data folder's catalogue that the constructor opens
// when given no path.
QString arquivo() {
    return pastaPessoal() + "/cat/descricoes.json";
}

void gravarJson(const QString& caminho, const QByteArray& texto) {
    gravarArquivo(caminho, texto);
}

// Goes round the catalogue's own reader, so tests can see unknown keys, nulls and stored ids. Text
// that does not parse gives an empty array.
QJsonArray lerJsonArray(const QString& caminho) {
    return QJsonDocument::fromJson(lerArquivo(caminho)).array();
}

// The id stays 0, which a save takes as not yet numbered.
CDescricao nova(const char* nome, const char* ref) {
    CDescricao d;
    d.nome = QString::fromUtf8(nome);
    d.referencia = QString::fromUtf8(ref);
    return d;
}

}  // namespace

TEST(CatalogoDescricoes, ReadsEveryKeyWithItsDefaults) {
    // The leading three bytes are a UTF-8 byte order mark, which the reader must skip. The entries
    // mix right and wrong types, older key names and missing keys.
    gravarJson(arquivo(), QByteArray("\xEF\xBB\xBF") + R"([
      {"id": 7, "nome": "Cárie", "referencia": "CA", "ferramentaPadrao": "seta", "cor": 4292618280,
       "nomeArquivo": "c.docx", "naoDetalhaRegiao": true, "naoVinculaDente": "true", "autoInverter": 1,
       "sombra": true, "inicioSeta": false, "tipoTexto": 2, "addNumeroDente": true, "ordem": 4,
       "larguraPadrao": 30, "alturaPadrao": 40.0, "grupo": [1, 2.5, "x", 3], "listaCores": [-2349016, 0],
       "sinonimos": ["  cavidade ", "   ", 5, "lesão"],
       "grupoWord": {"id": 3, "nome": "Dentes", "ordem": 2, "_NomeArquivo": "velho.docx"},
       "ferramentas": [
         {"nome": "seta", "texto": "", "texto2": "x", "texto3": "Cárie extensa", "espessura": 4, "tamanhoFonte": 0},
         {"ferramenta": "linha", "texto2": "Outra", "mostrarDente": true, "estilo": "tracejado"}
       ]},
      {"id": 3.5, "nome": "Abscesso", "ferramentas": [{"texto2": "a"}, {}], "grupoWord": null},
      17,
      {"nome": "Zeta", "grupoWord": {"nomeArquivo": "", "_NomeArquivo": "ignorado"}}
    ])");
    const CCatalogoDescricoes c(arquivo());
    EXPECT_EQ(c.estado, ozra::json::EstadoArquivo::Lido);
    // The bare 17 counts as an entry with default values, so four elements give four descriptions.
    ASSERT_EQ(c.lista.size(), 4);
    // Sorted by name bytes: the element that is not an object has no name.
    EXPECT_TRUE(c.lista[0].nome.isEmpty());
    EXPECT_EQ(c.lista[1].nome, QString("Abscesso"));
    EXPECT_EQ(c.lista[3].nome, QString("Zeta"));
    const CDescricao& d = c.lista[2];
    EXPECT_EQ(d.nome, QString::fromUtf8("Cárie"));
    EXPECT_EQ(d.id, 7);
    // The file has 4292618280, too large for a signed 32-bit number. It wraps: 4292618280 -
    // 4294967296 = -2349016.
    EXPECT_EQ(d.cor, -2349016);
    EXPECT_TRUE(d.naoDetalhaRegiao);
    EXPECT_FALSE(d.naoVinculaDente);  // a string is not a boolean
    EXPECT_FALSE(d.autoInverter);     // nor is a number
    EXPECT_TRUE(d.sombra);
    EXPECT_FALSE(d.inicioSeta);
    EXPECT_EQ(d.tipoTexto, 2);
    EXPECT_EQ(d.alturaPadrao, 40);
    // Elements that are not whole numbers become 0 and keep their place, so 2.5 and "x" do not
    // shift the 3.
    EXPECT_EQ(d.grupo, (QList<qint32>{1, 0, 0, 3}));
    EXPECT_EQ(d.listaCores, (QList<qint32>{-2349016, 0}));
    // Here unusable elements are dropped instead: the blank text and the 5 vanish, and the rest
    // are trimmed.
    EXPECT_EQ(d.sinonimos, (QStringList{"cavidade", QString::fromUtf8("lesão")}));
    EXPECT_EQ(d.grupoWord.id, 3);
    // The group has no `nomeArquivo`, so the older key `_NomeArquivo` is used.
    EXPECT_EQ(d.grupoWord.nomeArquivo, QString("velho.docx"));
    ASSERT_EQ(d.ferramentas.size(), 2);
    // The first tool has no `ferramenta` key and its `nome` is taken instead.
    EXPECT_EQ(d.ferramentas[0].ferramenta, QString("seta"));
    // A 0 in the file is kept. The default of 8, seen in the next tool, is for a missing key and
    // not for a zero.
    EXPECT_EQ(d.ferramentas[0].tamanhoFonte, 0);
    EXPECT_EQ(d.ferramentas[1].espessura, 1);
    EXPECT_EQ(d.ferramentas[1].tamanhoFonte, 8);
    EXPECT_TRUE(d.ferramentas[1].mostrarDente);
    // The first row offering a second or third text longer than one
    // character decides the default text.
    EXPECT_EQ(d.textoPadrao, QString::fromUtf8("Cárie extensa"));

    const CDescricao& a = c.lista[1];
    // An id of 3.5 is not a whole number and reads as 0.
    EXPECT_EQ(a.id, 0);
    // The text "a" is one character long and the other tool is empty, so no tool offers a default
    // text and the name is used.
    EXPECT_EQ(a.textoPadrao, QString("Abscesso"));
    EXPECT_EQ(a.ferramentas.size(), 2);
    EXPECT_FALSE(a.grupoWord.preenchido());
    EXPECT_TRUE(c.lista[0].inicioSeta);
    // `nomeArquivo` is present here, though empty, and that is enough to keep `_NomeArquivo` from
    // being used.
    EXPECT_TRUE(c.lista[3].grupoWord.nomeArquivo.isEmpty());
}

// An object at the top and a cut text are invalid, while a file of blanks counts as read, so only
// the first two block a later save. The path is kept in each case, as a save needs it.
TEST(CatalogoDescricoes, BadFilesGiveAnEmptyCatalogueAndKeepThePath) {
    const struct {
        const char* nome;
        const char* texto;
        ozra::json::EstadoArquivo estado;
    } casos[] = {
        {"object at the top", R"({"nome": "x"})", ozra::json::EstadoArquivo::Invalido},
        {"cut text", R"([{"nome": "x")", ozra::json::EstadoArquivo::Invalido},
        {"blank file", "  \r\n", ozra::json::EstadoArquivo::Lido},
    };
    for (const auto& c : casos) {
        gravarJson(arquivo(), c.texto);
        const CCatalogoDescricoes cat(arquivo());
        EXPECT_TRUE(cat.lista.isEmpty()) << c.nome;
        EXPECT_EQ(cat.estado, c.estado) << c.nome;
        EXPECT_EQ(cat.caminho, arquivo()) << c.nome;
    }
    // A missing file has a state of its own, apart from invalid, because saving to it is allowed
    // and creates it.
    const CCatalogoDescricoes ausente(pastaPessoal() + "/nada.json");
    EXPECT_EQ(ausente.estado, ozra::json::EstadoArquivo::Ausente);

    // The data folder's catalogue by default.
    gravarJson(caminhoDados("descricoes.json"), R"([{"nome": "padrao"}])");
    const CCatalogoDescricoes padrao;
    ASSERT_EQ(padrao.lista.size(), 1);
    EXPECT_EQ(padrao.caminho, caminhoDados("descricoes.json"));
}

TEST(CatalogoDescricoes, WriterFormAndRoundTrip) {
    // Quotes, markup signs, accents and a tab must come back unchanged after being escaped in the
    // file.
    CDescricao d = nova("Nome \"<&>\" çã\ttab", "REF<&>");
    d.ferramentaPadrao = "seta";
    d.cor = -2349016;
    d.grupo = {1, 2};
    d.listaCores = {-1, 0};
    d.sinonimos = QStringList{"um", "dois"};
    d.inicioSeta = false;
    d.larguraPadrao = 12;
    CFerramentaDescricao f;
    f.ferramenta = "seta";
    f.texto2 = "texto padrão";
    f.estilo = "x\"y";
    d.ferramentas = {f};
    CCatalogoDescricoes c(arquivo());
    ASSERT_TRUE(salvarDescricaoCatalogo(c, d, QString()));

    const QByteArray bytes = lerArquivo(arquivo());
    // Lines end in CR LF with an indent of four spaces. The equal counts below prove that no line
    // feed stands without its carriage return.
    EXPECT_TRUE(bytes.contains("\r\n    {"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    const QJsonObject o = lerJsonArray(arquivo()).at(0).toObject();
    EXPECT_EQ(o.value("id").toInt(), 1);
    EXPECT_TRUE(o.value("grupoWord").isNull());
    // The tool is written with its nine keys although three were set.
    EXPECT_EQ(o.value("ferramentas").toArray().at(0).toObject().keys().size(), 9);
    // The default text is worked out again on reading, from the tool's second text, so it is not
    // stored.
    EXPECT_FALSE(o.contains("textoPadrao"));

    const CCatalogoDescricoes lido(arquivo());
    ASSERT_EQ(lido.lista.size(), 1);
    const CDescricao& r = lido.lista[0];
    EXPECT_EQ(r.nome, d.nome);
    EXPECT_EQ(r.referencia, d.referencia);
    EXPECT_EQ(r.cor, d.cor);
    EXPECT_EQ(r.grupo, d.grupo);
    EXPECT_EQ(r.listaCores, d.listaCores);
    EXPECT_EQ(r.sinonimos, d.sinonimos);
    EXPECT_EQ(r.inicioSeta, false);
    EXPECT_EQ(r.larguraPadrao, 12);
    EXPECT_EQ(r.ferramentas[0].estilo, f.estilo);
    EXPECT_EQ(r.textoPadrao, QString::fromUtf8("texto padrão"));
}

// Null needs both an id of 0 and a name that is blank after trimming. An id of 5 without a name,
// or a name without an id, still gives an object.
TEST(CatalogoDescricoes, GroupWrittenAsNullOnlyWhenEmpty) {
    const struct {
        qint32 id;
        const char* nome;
        bool objeto;
    } casos[] = {{0, "", false}, {0, "   ", false}, {5, "", true}, {0, "Grupo", true}};
    for (const auto& c : casos) {
        CDescricao d;
        d.grupoWord.id = c.id;
        d.grupoWord.nome = c.nome;
        const QJsonValue g = descricaoParaJson(d).value("grupoWord");
        EXPECT_EQ(g.isObject(), c.objeto) << c.id << c.nome;
        EXPECT_EQ(g.isNull(), !c.objeto) << c.id << c.nome;
        if (c.objeto) {
            // QJsonObject returns its keys sorted, so this checks which keys exist and not their
            // order in the file. The older `_NomeArquivo` is not written.
            EXPECT_EQ(g.toObject().keys(), (QStringList{"id", "nome", "nomeArquivo", "ordem"}));
        }
    }
}

TEST(CatalogoDescricoes, SavingNumbersReplacesAndKeepsOtherEntries) {
    gravarJson(arquivo(), R"([
      {"id": 41, "nome": "A", "referencia": "ra", "chaveDesconhecida": [1, 2]},
      {"id": 3, "nome": "B", "referencia": "RB"},
      "texto"
    ])");
    CCatalogoDescricoes c(arquivo());
    ASSERT_EQ(c.lista.size(), 3);

    // New description: the largest id plus one; the list entry keeps id 0.
    ASSERT_TRUE(salvarDescricaoCatalogo(c, nova("C", "rc"), QString()));
    // The largest id in the file is 41, so the new entry gets 42. Entries not being saved pass
    // through untouched, even the bare text and the unknown key.
    QJsonArray a = lerJsonArray(arquivo());
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a.at(3).toObject().value("id").toInt(), 42);
    EXPECT_EQ(a.at(2), QJsonValue("texto"));
    EXPECT_EQ(a.at(0).toObject().value("chaveDesconhecida").toArray().size(), 2);
    EXPECT_EQ(c.lista.size(), 4);
    EXPECT_EQ(c.lista.last().id, 0);

    // Empty key: the reference decides, ignoring case; no duplicate.
    CDescricao b = nova("B novo", "rb");
    ASSERT_TRUE(salvarDescricaoCatalogo(c, b, QString()));
    a = lerJsonArray(arquivo());
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a.at(1).toObject().value("nome").toString(), QString("B novo"));
    // The entry replaced had id 3, but that number is not taken over: the largest is now 42, so
    // this one gets 43.
    EXPECT_EQ(a.at(1).toObject().value("id").toInt(), 43);  // id 0: numbered anew
    EXPECT_EQ(c.lista.size(), 4);

    // A given id finds its entry even under another reference.
    CDescricao porId = nova("A por id", "outra");
    // Neither the key "nenhuma" nor the reference "outra" matches an entry, so the id 41 alone
    // finds the place.
    porId.id = 41;
    ASSERT_TRUE(salvarDescricaoCatalogo(c, porId, "nenhuma"));
    a = lerJsonArray(arquivo());
    EXPECT_EQ(a.at(0).toObject().value("nome").toString(), QString("A por id"));
    // A replaced entry is written whole from the description, so keys the catalogue does not know
    // are lost from it.
    EXPECT_FALSE(a.at(0).toObject().contains("chaveDesconhecida"));

    // An explicit key other than the reference.
    ASSERT_TRUE(salvarDescricaoCatalogo(c, nova("Chave", "nova-ref"), "RC"));
    // "RC" matches the stored "rc" ignoring case, and the entry then takes the new reference. The
    // size of 4 shows it was replaced and not added.
    a = lerJsonArray(arquivo());
    EXPECT_EQ(a.size(), 4);
    EXPECT_EQ(a.at(3).toObject().value("referencia").toString(), QString("nova-ref"));
}

TEST(CatalogoDescricoes, NewFileAndEmptyArrayStartAtOne) {
    for (const char* inicial : {"", "[]"}) {
        const QString caminho = pastaPessoal() + "/novo/descricoes.json";
        // Clears what the previous round left. When no file is written next, the save has to
        // create the folder as well.
        QDir(pastaPessoal() + "/novo").removeRecursively();
        if (*inicial) gravarJson(caminho, inicial);
        CCatalogoDescricoes c(caminho);
        ASSERT_TRUE(salvarDescricaoCatalogo(c, nova("X", "x"), QString())) << inicial;
        const QJsonArray a = lerJsonArray(caminho);
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(a.at(0).toObject().value("id").toInt(), 1);
    }
}

TEST(CatalogoDescricoes, DamagedFileIsNeverReplacedByASave) {
    // The first entry is complete and could be rescued by hand, which a save over the file would
    // prevent.
    const QByteArray danificado = R"([{"id": 1, "nome": "A", "referencia": "a"}, {"id": 2, "nome": )";
    for (const QByteArray& texto : {danificado, QByteArray(R"({"nao": "array"})")}) {
        gravarJson(arquivo(), texto);
        CCatalogoDescricoes c(arquivo());
        QString erro;
        EXPECT_FALSE(salvarDescricaoCatalogo(c, nova("Novo", "n"), QString(), &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(lerArquivo(arquivo()), texto);
        // A refused save does not add to the list in memory either, unlike a failed write.
        EXPECT_TRUE(c.lista.isEmpty());
        // Cleared so that the message from the save cannot pass for one from the removal.
        erro.clear();
        EXPECT_FALSE(excluirDescricaoCatalogo(c, "a", &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(lerArquivo(arquivo()), texto);
    }
}

TEST(CatalogoDescricoes, FailedWriteKeepsTheFileAndIsReported) {
    // The catalogue path's folder is a file: the write cannot happen.
    gravarArquivo(pastaPessoal() + "/bloqueio", "x");
    CCatalogoDescricoes c(pastaPessoal() + "/bloqueio/descricoes.json");
    QString erro;
    // The catalogue was not read as invalid, so the save goes ahead, changes the list and then
    // fails on the write. The caller learns of it by the return value and the message.
    EXPECT_FALSE(salvarDescricaoCatalogo(c, nova("N", "n"), QString(), &erro));
    EXPECT_FALSE(erro.isEmpty());
    ASSERT_EQ(c.lista.size(), 1);  // the list in memory keeps the change
}

TEST(CatalogoDescricoes, RemovingTakesTheFirstOccurrenceOnly) {
    gravarJson(arquivo(), R"([{"id": 1, "nome": "A", "referencia": "dup"}, {"id": 2, "nome": "B", "referencia": "DUP"},
                             {"id": 3, "nome": "C", "referencia": "c"}])");
    CCatalogoDescricoes c(arquivo());
    // "Dup" matches both "dup" and "DUP" ignoring case. The first in the file goes, leaving id 2
    // in front, and the list loses the same entry.
    EXPECT_TRUE(excluirDescricaoCatalogo(c, "Dup"));
    QJsonArray a = lerJsonArray(arquivo());
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.at(0).toObject().value("id").toInt(), 2);
    EXPECT_EQ(c.lista.size(), 2);
    EXPECT_EQ(c.lista[0].nome, QString("B"));

    const QByteArray antes = lerArquivo(arquivo());
    // With no match the result is false and the file keeps its bytes.
    EXPECT_FALSE(excluirDescricaoCatalogo(c, "inexistente"));
    EXPECT_EQ(lerArquivo(arquivo()), antes);
    EXPECT_EQ(c.lista.size(), 2);

    CCatalogoDescricoes semArquivo(pastaPessoal() + "/ausente.json");
    EXPECT_FALSE(excluirDescricaoCatalogo(semArquivo, "c"));
}

TEST(CatalogoDescricoes, LookUpByReferenceIgnoringCaseOrExactName) {
    // "lp" is the first entry's reference and the third entry's name; the first is returned. Names
    // must match in case, so "Cárie" is found and "cárie" is not. A failed lookup gives a
    // description with an empty name, which callers can test.
    const QList<CDescricao> l = {nova("Lesão", "LP"), nova("Cárie", "ca"), nova("lp", "outra")};
    const struct {
        const char* texto;
        const char* nome;
    } casos[] = {{"lp", "Lesão"}, {"CA", "Cárie"}, {"Cárie", "Cárie"}, {"cárie", ""}, {"LESÃO", ""}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(buscarDescricaoPorNome(l, QString::fromUtf8(c.texto)).nome, QString::fromUtf8(c.nome)) << c.texto;
}

TEST(CatalogoDescricoes, NameOrderComparesUtf8Bytes) {
    // Capitals come before small letters, as B is 0x42 and a is 0x61. The accented Á starts with
    // 0xC3 and so follows b. A shorter name goes before a longer one that begins with it, as "a"
    // before "ab".
    QList<CDescricao> l = {nova("b", ""), nova("Á", ""), nova("ab", ""), nova("B", ""), nova("a", "")};
    std::sort(l.begin(), l.end(), compararDescricoesPorNome);
    QStringList nomes;
    for (const CDescricao& d : l) nomes << d.nome;
    EXPECT_EQ(nomes, (QStringList{"B", "a", "ab", "b", QString::fromUtf8("Á")}));
}

/*
 * Covers the tooth region records, from single JSON nodes up to the catalogue files. regiaoDeJson
 * builds a region with its children and drawings, desenhoDeJson reads one drawing, and paraJson
 * writes a region back. On top of these, the program's list is read from "regioes.json", while the
 * editor's catalogue reads its own file or else an older cache, and saves only to its own. The
 * state left by the read decides whether the editor may save at all, so several tests damage a
 * file first and then check that it keeps its bytes.
 */
#include "app/CConfiguracaoGlobal.h"
#include "stores/CCatalogoRegioesEditor.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace ozra::teste;

namespace {

// Text that is not valid JSON gives an empty object and no error, so a typing mistake in a test
// literal would read as "{}".
QJsonObject objeto(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Content that is not a JSON array comes back as an empty array, just like a real "[]".
QJsonArray lerJsonArray(const QString& caminho) {
    return QJsonDocument::fromJson(lerArquivo(caminho)).array();
}

CRegiao regiao(const char* abreviado, const char* nome) {
    CRegiao r;
    r.abreviado = QString::fromUtf8(abreviado);
    r.nome = QString::fromUtf8(nome);
    return r;
}

// Reduces a list to its abbreviations in order, so one comparison checks both which regions are
// there and how they are sorted.
QStringList abreviados(const QList<CRegiao>& l) {
    QStringList r;
    for (const CRegiao& x : l) r << x.abreviado;
    return r;
}

}  // namespace

TEST(Regiao, NewRecordAndDeepCopies) {
    // A region made in code starts with coordinates at 0. Those read from JSON get the caller's
    // fallback instead, -1 in the tests below.
    const CRegiao novo;
    EXPECT_EQ(novo.x, 0);
    EXPECT_EQ(novo.x2, 0);
    EXPECT_FALSE(novo.desativarAudio);
    EXPECT_TRUE(novo.children.empty() && novo.drawings.empty());

    CRegiao a = regiao("11", "Incisivo");
    a.children.push_back(regiao("11M", "Mesial"));
    a.drawings.push_back(CDesenho());
    // The copy has its own children and drawings: changes made through b must not show in a.
    CRegiao b = a;
    b.children[0].nome = "mudado";
    b.drawings[0].cor = 5;
    EXPECT_EQ(a.children[0].nome, QString("Mesial"));
    EXPECT_EQ(a.drawings[0].cor, 0);
    b = b;  // self-assignment changes nothing
    EXPECT_EQ(b.children[0].nome, QString("mudado"));
}

TEST(Regiao, NodeKeysAndTheirFallbacks) {
    // The first key of a pair counts only when it holds a string: a "name" of 5 lets "nome"
    // through, and an "abbr" of 3 lets "abreviado" through. Coordinates must be whole numbers, so
    // 10.0 reads as 10, while 10.5 and the string "7" give the fallback.
    const struct {
        const char* json;
        const char* nome;
        const char* abreviado;
        int x;
    } casos[] = {
        {R"({"name": 5, "nome": "Molar", "abbr": "16", "x": 10.0})", "Molar", "16", 10},
        {R"({"abreviado": "17", "x": 10.5})", "", "17", -1},
        {R"({"name": "Pré-molar", "nome": "outro", "abbr": 3, "abreviado": "14", "x": "7"})", "Pré-molar", "14", -1},
        {R"({})", "", "", -1},
    };
    for (const auto& c : casos) {
        // The second argument is the value for coordinates that are absent or unusable. It also
        // reaches the children, as the last checks of this test show.
        const CRegiao r = regiaoDeJson(objeto(c.json), -1);
        EXPECT_EQ(r.nome, QString::fromUtf8(c.nome)) << c.json;
        EXPECT_EQ(r.abreviado, QString(c.abreviado)) << c.json;
        EXPECT_EQ(r.x, c.x) << c.json;
        EXPECT_EQ(r.y2, -1) << c.json;
    }
    const CRegiao r = regiaoDeJson(objeto(R"({"textoAudio": "dente onze", "desativarAudio": true, "ordem": 4,
                                              "giroPadrao": 12.5, "prefixo": "D", "children": [7, {"abbr": "c"}]})"),
                                   -1);
    EXPECT_EQ(r.textoAudio, QString("dente onze"));
    EXPECT_TRUE(r.desativarAudio);
    EXPECT_EQ(r.ordem, 4);
    EXPECT_EQ(r.giroPadrao, 12.5);
    // A child that is not an object is skipped: the catalogue may come with
    // downloaded data, and a number is no region.
    ASSERT_EQ(r.children.size(), 1u);
    EXPECT_EQ(r.children[0].abreviado, QString("c"));
    EXPECT_EQ(r.children[0].x, -1);
    EXPECT_EQ(r.children[0].y2, -1);
}

TEST(Regiao, DrawingKeysThicknessAndDefaultColours) {
    // "tipo" wins over "drawingType" and "espessura" over "thickness" whenever present, even with
    // the value 0. Fractions are cut towards zero, so 3.9 gives 3 and -3.9 gives -3, and a missing
    // thickness gives 2. An empty or absent "grupoVisivel" takes the abbreviation of the node.
    const struct {
        const char* json;
        int tipo;
        int espessura;
        qint32 cor;
        const char* grupo;
    } casos[] = {
        {R"({"tipo": 5, "drawingType": 9, "espessura": 0, "thickness": 7})", 5, 0, 0, "R"},
        {R"({"drawingType": 9, "thickness": 3.9})", 9, 3, 0, "R"},
        {R"({"thickness": -3.9})", 0, -3, 0, "R"},
        {R"({})", 0, 2, 0, "R"},
        {R"({"cor": -16776961, "grupoVisivel": "auto"})", 0, 2, -16776961, "auto"},
        {R"({"grupoVisivel": ""})", 0, 2, 0, "R"},
    };
    for (const auto& c : casos) {
        // "R" stands for the owning node's abbreviation, and the final 0 is the default colour,
        // meaning none.
        const CDesenho d = desenhoDeJson(objeto(c.json), "R", 0);
        EXPECT_EQ(d.tipo, c.tipo) << c.json;
        EXPECT_EQ(d.espessura, c.espessura) << c.json;
        EXPECT_EQ(d.cor, c.cor) << c.json;
        EXPECT_EQ(d.grupoVisivel, QString(c.grupo)) << c.json;
    }

    // Nine children, five of them empty objects. The empty ones still count as positions, which
    // puts "i" at index 8.
    const QJsonObject no = objeto(R"({"abbr": "P", "drawings": [{"cor": 0}],
        "children": [{"abbr": "a", "drawings": [{}]}, {"abbr": "b", "drawings": [{}]},
                     {"abbr": "c", "drawings": [{"x": 1.5, "texto": "t"}, {"cor": 0}]},
                     {}, {}, {}, {}, {}, {"abbr": "i", "drawings": [{}]}]})");
    const CRegiao r = regiaoDeJson(no, -1);
    ASSERT_EQ(r.drawings.size(), 1u);
    EXPECT_EQ(r.drawings[0].cor, 0);  // a top-level node: no default colour
    EXPECT_EQ(r.drawings[0].grupoVisivel, QString("P"));
    ASSERT_EQ(r.children.size(), 9u);
    // Colours are signed 32-bit values with the opacity in the top byte, so an opaque colour is
    // negative and the unsigned literal needs the cast.
    EXPECT_EQ(r.children[0].drawings[0].cor, static_cast<qint32>(0xffdc2828u));
    EXPECT_EQ(r.children[1].drawings[0].cor, static_cast<qint32>(0xff28aa5au));
    const CRegiao& terceiro = r.children[2];
    EXPECT_EQ(terceiro.drawings[0].cor, -13469466);  // 0xff3278e6
    EXPECT_EQ(terceiro.drawings[1].cor, -13469466);  // a "cor" of 0 is no colour
    EXPECT_EQ(terceiro.drawings[0].x, 1.5);
    EXPECT_EQ(terceiro.drawings[0].texto, QString("t"));
    EXPECT_EQ(terceiro.drawings[0].grupoVisivel, QString("c"));
    // The ninth child wraps round to the first colour.
    EXPECT_EQ(r.children[8].drawings[0].cor, static_cast<qint32>(0xffdc2828u));
    // Fields the reader does not take keep the drawing's initial values.
    EXPECT_EQ(terceiro.drawings[0].lado, -1);
    EXPECT_TRUE(terceiro.drawings[0].sombra);
}

TEST(Regiao, WrittenNodeReadsBackUnchanged) {
    // The quotes and markup characters have to survive the escaping done by the JSON writer.
    CRegiao raiz = regiao("36", "Molar \"<&>\" inferior");
    raiz.prefixo = "D";
    raiz.textoAudio = "trinta e seis";
    raiz.desativarAudio = true;
    raiz.giroPadrao = -15.25;
    raiz.ordem = 3;
    raiz.x = 1;
    raiz.y = 2;
    raiz.x2 = 30;
    raiz.y2 = 40;
    CDesenho d;
    d.tipo = 12;
    d.espessura = 4;
    d.cor = -2349016;
    d.x = 1.5;
    d.y2 = 9.25;
    d.texto = "ção";
    d.grupoVisivel = "36";
    // Three copies that then differ in kind or thickness, so a drawing lost, repeated or moved
    // would show.
    raiz.drawings = {d, d, d};
    raiz.drawings[1].tipo = 2;
    // A thickness of 0 must come back as 0 and not as the default of 2.
    raiz.drawings[2].espessura = 0;
    CRegiao filho = regiao("36M", "Mesial");
    CRegiao neto = regiao("36MV", "Mesiovestibular");
    neto.x = 5;
    // A grandchild, to show that writing and reading go down more than one level.
    filho.children = {neto};
    raiz.children = {filho, regiao("36D", "Distal")};

    const QJsonObject o = raiz.paraJson();
    // Drawings are written under the "drawingType" and "thickness" keys, which the reader also
    // accepts when "tipo" and "espessura" are absent.
    EXPECT_EQ(o.value("drawings").toArray().at(0).toObject().value("drawingType").toInt(), 12);
    EXPECT_EQ(o.value("drawings").toArray().at(0).toObject().value("thickness").toInt(), 4);
    EXPECT_FALSE(o.contains("nome"));
    // The object goes through JSON text and back, so escaping and number formatting are tested
    // along with the keys.
    const CRegiao r = regiaoDeJson(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object(), -1);
    EXPECT_EQ(r.nome, raiz.nome);
    EXPECT_EQ(r.abreviado, raiz.abreviado);
    EXPECT_EQ(r.prefixo, raiz.prefixo);
    EXPECT_EQ(r.textoAudio, raiz.textoAudio);
    EXPECT_TRUE(r.desativarAudio);
    EXPECT_EQ(r.giroPadrao, raiz.giroPadrao);
    EXPECT_EQ(r.ordem, 3);
    // The extra brackets keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.x2, r.y2}), (std::vector<int>{1, 2, 30, 40}));
    ASSERT_EQ(r.drawings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.drawings[i].tipo, raiz.drawings[i].tipo) << i;
        EXPECT_EQ(r.drawings[i].espessura, raiz.drawings[i].espessura) << i;
        EXPECT_EQ(r.drawings[i].cor, raiz.drawings[i].cor) << i;
        EXPECT_EQ(r.drawings[i].x, 1.5) << i;
        EXPECT_EQ(r.drawings[i].y2, 9.25) << i;
        EXPECT_EQ(r.drawings[i].texto, d.texto) << i;
    }
    ASSERT_EQ(r.children.size(), 2u);
    EXPECT_EQ(r.children[0].abreviado, QString("36M"));
    EXPECT_EQ(r.children[1].abreviado, QString("36D"));  // children keep their order
    ASSERT_EQ(r.children[0].children.size(), 1u);
    EXPECT_EQ(r.children[0].children[0].nome, QString("Mesiovestibular"));
    EXPECT_EQ(r.children[0].children[0].x, 5);
}

TEST(CatalogoRegioes, ProgramListReadsItsKeysOnly) {
    // The three leading bytes are the UTF-8 byte order mark, which must not make the file
    // unreadable. The entries are out of order on purpose.
    gravarArquivo(caminhoDados("regioes.json"), QByteArray("\xEF\xBB\xBF") + R"([
        {"abreviado": "b", "nome": "Bê", "x": 10.5, "y": 3, "x2": 10.0, "ordem": 2, "giroPadrao": 90,
         "prefixo": "p", "textoAudio": "ignorado", "children": [{"abbr": "z"}], "name": "ignorado"},
        {"abreviado": "A", "nome": "A"},
        "nao objeto",
        {"abreviado": "a"}
    ])");
    // The constructor does the reading, so the file has to be in place before this line. The list
    // is sorted by then: b, A, a in the file become A, a, b.
    const CCatalogoRegioes c;
    EXPECT_TRUE(c.caminho.isEmpty());
    EXPECT_EQ(c.estado, ozra::json::EstadoArquivo::Lido);
    // The entry that is not an object is skipped.
    EXPECT_EQ(abreviados(c.lista), (QStringList{"A", "a", "b"}));
    const CRegiao& b = c.lista[2];
    EXPECT_EQ(b.nome, QString::fromUtf8("Bê"));
    // 10.5 is not a whole number and gives -1, while the 10.0 of "x2" is accepted as 10.
    EXPECT_EQ(b.x, -1);
    EXPECT_EQ(b.y, 3);
    EXPECT_EQ(b.x2, 10);
    EXPECT_EQ(b.y2, -1);
    EXPECT_EQ(b.ordem, 2);
    EXPECT_EQ(b.giroPadrao, 90.0);
    EXPECT_EQ(b.prefixo, QString("p"));
    // "textoAudio" and "children" are in the file, but this list leaves them out, unlike
    // regiaoDeJson.
    EXPECT_TRUE(b.textoAudio.isEmpty());
    EXPECT_TRUE(b.children.empty());

    // Once the file is broken, a new catalogue holds nothing.
    gravarArquivo(caminhoDados("regioes.json"), "{broken");
    EXPECT_TRUE(CCatalogoRegioes().lista.isEmpty());
}

// "regioes.json" comes with downloaded data: the reader takes what each key
// really holds and nothing a damaged or hostile file pretends.
TEST(CatalogoRegioes, HostileValuesReadAsWhatTheyHold) {
    // A key that is present wins even with an unusable value: a null "tipo" gives 0 and
    // "drawingType" is not tried. A null thickness counts as missing and gives 2, while true or an
    // object gives 0. Numbers beyond 32 bits stop at the nearest limit, so 1e12 becomes 2147483647
    // for the integers, while the coordinate x keeps 1e300.
    const struct {
        const char* json;  // one drawing of a top-level node
        int tipo;
        int espessura;
        double x;
        qint32 cor;
        const char* texto;
    } casos[] = {
        {R"({"tipo": "5", "espessura": true, "x": "1", "cor": "red", "texto": 7})", 0, 0, 0, 0, ""},
        {R"({"tipo": 1e12, "espessura": -1e12, "x": 1e300})", 2147483647, -2147483648, 1e300, 0, ""},
        {R"({"tipo": 2147483648, "espessura": 2147483647})", 2147483647, 2147483647, 0, 0, ""},
        {R"({"drawingType": -1e300, "thickness": 1e300})", -2147483648, 2147483647, 0, 0, ""},
        {R"({"tipo": null, "drawingType": 3, "thickness": null})", 0, 2, 0, 0, ""},
        {R"({"tipo": [1], "espessura": {"v": 1}, "x": [2], "texto": {"t": "x"}})", 0, 0, 0, 0, ""},
        {R"({"cor": 4294967296, "texto": "a\"<&>\u0001é"})", 0, 2, 0, 0, "a\"<&>\x01é"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.json);
        const QJsonObject o = objeto(c.json);
        // An empty object would mean the literal above is not valid JSON, and the row would then
        // test only the defaults.
        ASSERT_FALSE(o.isEmpty());
        const CDesenho d = desenhoDeJson(o, "G", 0);
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.espessura, c.espessura);
        EXPECT_EQ(d.x, c.x);
        EXPECT_EQ(d.cor, c.cor);
        EXPECT_EQ(d.texto, QString::fromUtf8(c.texto));
    }
    // Node integers clamp too; entries that are not objects are skipped at
    // every level.
    const CRegiao r = regiaoDeJson(objeto(R"({"abbr": "P", "x": 9e15, "y": -9e15, "ordem": 1e20,
        "drawings": [1, "d", null, [], {"x": 2}], "children": [true, {"abbr": "a", "children": [0, {"abbr": "b"}]}]})"),
                                   -1);
    EXPECT_EQ(r.x, 2147483647);
    EXPECT_EQ(r.y, -2147483648);
    EXPECT_EQ(r.ordem, 2147483647);
    // Four of the five entries are not objects, which leaves the last drawing alone.
    ASSERT_EQ(r.drawings.size(), 1u);
    EXPECT_EQ(r.drawings[0].x, 2.0);
    ASSERT_EQ(r.children.size(), 1u);
    ASSERT_EQ(r.children[0].children.size(), 1u);
    EXPECT_EQ(r.children[0].children[0].abreviado, QString("b"));
    // The skipped child takes no colour position: the first real child has
    // the first child colour.
    const CRegiao cores = regiaoDeJson(objeto(R"({"children": [5, {"drawings": [{}]}]})"), -1);
    ASSERT_EQ(cores.children.size(), 1u);
    EXPECT_EQ(cores.children[0].drawings[0].cor, static_cast<qint32>(0xffdc2828u));
}

TEST(CatalogoRegioes, AFileTooLargeOrNestedTooDeepReadsNothing) {
    const QString arquivo = caminhoDados("regioes.json");
    // Nested 65 levels (within what the JSON parser takes): refused.
    QByteArray fundo = R"([{"abreviado": "a", "children": )";
    // The depth adds up as 2 levels for the outer array and object, 31 times 2 for these pairs,
    // and 1 for the innermost array: 65.
    for (int i = 0; i < 31; ++i) fundo += R"([{"children": )";
    fundo += "[]";
    for (int i = 0; i < 31; ++i) fundo += "}]";
    fundo += "}]";
    // Shows that the parser itself accepts this depth, so the refusal below comes from the
    // catalogue's own limit.
    ASSERT_FALSE(QJsonDocument::fromJson(fundo).isNull());
    gravarArquivo(arquivo, fundo);
    CCatalogoRegioes fundoDemais;
    EXPECT_TRUE(fundoDemais.lista.isEmpty());
    EXPECT_EQ(fundoDemais.estado, ozra::json::EstadoArquivo::Invalido);
    // A shallower file of the same form reads.
    QByteArray raso = R"([{"abreviado": "a", "children": )";
    // Only 2 + 10 * 2 + 1 = 23 levels this time.
    for (int i = 0; i < 10; ++i) raso += R"([{"children": )";
    raso += "[]";
    for (int i = 0; i < 10; ++i) raso += "}]";
    raso += "}]";
    gravarArquivo(arquivo, raso);
    CCatalogoRegioes rasoLido;
    EXPECT_EQ(abreviados(rasoLido.lista), QStringList{"a"});

    // Over 32 MB, though valid: refused before it is parsed.
    QByteArray grande = R"([{"abreviado": "g", "nome": ")";
    // The name alone is exactly 32 MB, and the JSON around it takes the file over the limit.
    grande += QByteArray(32 * 1024 * 1024, 'x');
    grande += R"("}])";
    gravarArquivo(arquivo, grande);
    CCatalogoRegioes grandeDemais;
    EXPECT_TRUE(grandeDemais.lista.isEmpty());
    EXPECT_EQ(grandeDemais.estado, ozra::json::EstadoArquivo::Invalido);

    // The editor reads through the same gate and so never overwrites such a
    // file with what little it could have read.
    const QString pasta = pastaPessoal() + "/editor-fundo";
    gravarArquivo(pasta + "/regioes_editor.json", fundo);
    // An empty list would otherwise look like a new catalogue, so podeSalvar has to tell the two
    // apart.
    CCatalogoRegioesEditor editor(pasta);
    EXPECT_TRUE(editor.lista.isEmpty());
    QString erro;
    EXPECT_FALSE(editor.podeSalvar(&erro));
    // The oversized file is taken away so that later reads of this path do not meet it.
    QFile::remove(arquivo);
}

// Bytes are compared, not letters in a language's order: "11" comes before "2", capital A before
// small a, and the accented letter last because its UTF-8 form starts with 0xc3.
TEST(CatalogoRegioes, SortsByAbbreviationBytes) {
    QList<CRegiao> l = {regiao("a", ""),  regiao("11a", ""), regiao("Á", ""),
                        regiao("11", ""), regiao("A", ""),   regiao("2", "")};
    std::sort(l.begin(), l.end(), compararRegioesPorAbreviado);
    EXPECT_EQ(abreviados(l), (QStringList{"11", "11a", "2", "A", "a", QString::fromUtf8("Á")}));
}

TEST(CatalogoRegioes, LookUpByAbbreviationOrExactName) {
    const QList<CRegiao> l = {regiao("11", "Incisivo central"), regiao("Ms", "Maxila superior"), regiao("x", "ms")};
    // Abbreviations match without regard to case, names only exactly: "MS" finds "Ms", but
    // "incisivo central" finds nothing. "ms" gives the region abbreviated "Ms" and not the later
    // one named "ms".
    const struct {
        const char* texto;
        const char* abreviado;
    } casos[] = {{"MS", "Ms"}, {"ms", "Ms"}, {"Incisivo central", "11"}, {"incisivo central", ""}, {"99", ""}};
    for (const auto& c : casos) EXPECT_EQ(buscarRegiao(l, c.texto).abreviado, QString(c.abreviado)) << c.texto;
    // A failed search gives an empty region, so callers tell it by the empty fields.
    const CRegiao nada = buscarRegiao(l, "nada");
    EXPECT_TRUE(nada.nome.isEmpty() && nada.abreviado.isEmpty());
}

TEST(CatalogoRegioesEditor, ReadsTheCacheUntilTheFirstSave) {
    const QString pasta = pastaPessoal() + "/odonto/adulto";
    // The cache is named after the last part of the folder: "adulto" gives adulto_regions.json.
    gravarArquivo(pasta + "/adulto_regions.json", R"([{"abbr": "21", "name": "cache"}, {"abbr": "11"}])");
    CCatalogoRegioesEditor c(pasta);
    EXPECT_EQ(c.caminho, pasta + "/regioes_editor.json");
    EXPECT_EQ(c.arquivoLido, pasta + "/adulto_regions.json");
    EXPECT_EQ(abreviados(c.lista), (QStringList{"11", "21"}));
    // Saving creates the editor's file beside the cache and leaves the cache in place.
    ASSERT_TRUE(c.salvar());
    EXPECT_TRUE(QFileInfo::exists(pasta + "/regioes_editor.json"));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/adulto_regions.json"));

    // A later change to the cache must go unnoticed, since the editor's file now comes first. The
    // slash added to the folder below makes no difference to the paths.
    gravarArquivo(pasta + "/adulto_regions.json", R"([{"abbr": "99"}])");
    const CCatalogoRegioesEditor depois(pasta + "/");
    EXPECT_EQ(depois.arquivoLido, pasta + "/regioes_editor.json");
    EXPECT_EQ(abreviados(depois.lista), (QStringList{"11", "21"}));

    // A folder that does not exist gives an empty catalogue with no file read.
    const CCatalogoRegioesEditor vazio(pastaPessoal() + "/odonto/nada");
    EXPECT_TRUE(vazio.lista.isEmpty());
    EXPECT_TRUE(vazio.arquivoLido.isEmpty());
}

TEST(CatalogoRegioesEditor, SaveFormEditAndRemove) {
    const QString pasta = pastaPessoal() + "/odonto/crianca";
    CCatalogoRegioesEditor c(pasta);
    // The folder is not there yet, so saving has to create it. An empty catalogue is written as an
    // empty array.
    ASSERT_TRUE(c.salvar());
    EXPECT_EQ(lerJsonArray(c.caminho), QJsonArray());

    // An empty key means that the region's own abbreviation is the one to look for.
    ASSERT_TRUE(salvarRegiaoCatalogo(c, regiao("55", "Segundo molar"), QString()));
    ASSERT_TRUE(salvarRegiaoCatalogo(c, regiao("51", "Incisivo"), QString()));
    CRegiao troca = regiao("55", "Molar \"<&>\" decíduo");
    // "55" is already in the list, so the region is replaced and the size stays at two.
    ASSERT_TRUE(salvarRegiaoCatalogo(c, troca, QString()));
    EXPECT_EQ(abreviados(c.lista), (QStringList{"51", "55"}));
    // A key other than the new abbreviation, ignoring case.
    CRegiao renomeada = regiao("52", "Lateral");
    // The entry found under "51" is replaced by the one called "52". Without the key, "52" would
    // be new and "51" would stay.
    ASSERT_TRUE(salvarRegiaoCatalogo(c, renomeada, "51"));
    EXPECT_EQ(abreviados(c.lista), (QStringList{"52", "55"}));

    const QByteArray bytes = lerArquivo(c.caminho);
    // Equal counts mean that each line feed belongs to a CR LF pair. The next check makes sure
    // there are several, as both counts would also agree at zero.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_GT(bytes.count("\r\n"), 4);
    const CCatalogoRegioesEditor lido(pasta);
    EXPECT_EQ(abreviados(lido.lista), (QStringList{"52", "55"}));
    EXPECT_EQ(lido.lista[1].nome, troca.nome);

    // An unknown abbreviation is reported as false.
    EXPECT_FALSE(excluirRegiaoCatalogo(c, "99"));
    ASSERT_TRUE(excluirRegiaoCatalogo(c, "52"));
    // A new catalogue reads the file, so this shows the removal on disk and not only in memory.
    EXPECT_EQ(abreviados(CCatalogoRegioesEditor(pasta).lista), QStringList{"55"});
}

TEST(CatalogoRegioesEditor, EmptyKeysAndAnEmptyPath) {
    const QString pasta = pastaPessoal() + "/odonto/x";
    gravarArquivo(pasta + "/regioes_editor.json", R"([{"abbr": "", "name": "sem chave"}, {"abbr": "b"}])");
    CCatalogoRegioesEditor c(pasta);
    // Both the key and the abbreviation are empty here. They match the entry whose "abbr" is
    // empty, so it is replaced and the list stays at two.
    ASSERT_TRUE(salvarRegiaoCatalogo(c, regiao("", "substituta"), QString()));
    EXPECT_EQ(c.lista.size(), 2);
    EXPECT_EQ(c.lista[0].nome, QString("substituta"));

    // With no path there is nowhere to write, which makes the next save fail after the list has
    // changed.
    c.caminho.clear();
    const QByteArray antes = lerArquivo(pasta + "/regioes_editor.json");
    QString erro;
    EXPECT_FALSE(salvarRegiaoCatalogo(c, regiao("c", "nova"), QString(), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(c.lista.size(), 3);  // the list keeps the change
    EXPECT_EQ(lerArquivo(pasta + "/regioes_editor.json"), antes);
}

TEST(CatalogoRegioesEditor, DamagedCatalogueIsNeverOverwritten) {
    const QString pasta = pastaPessoal() + "/odonto/adulto";
    // The rule holds for either source: a damaged cache blocks saving just like a damaged editor's
    // file.
    for (const char* nome : {"/regioes_editor.json", "/adulto_regions.json"}) {
        // The editor's file of the first round would be read before the cache in the second, so
        // the folder is emptied each time.
        QDir(pasta).removeRecursively();
        // The first region is complete, yet it must not be loaded: a catalogue is taken whole or
        // not at all.
        const QByteArray danificado = R"([{"abbr": "11", "name": "um"}, {"abbr": )";
        gravarArquivo(pasta + nome, danificado);
        CCatalogoRegioesEditor c(pasta);
        EXPECT_EQ(c.estado, ozra::json::EstadoArquivo::Invalido) << nome;
        EXPECT_TRUE(c.lista.isEmpty()) << nome;
        QString erro;
        EXPECT_FALSE(salvarRegiaoCatalogo(c, regiao("21", "novo"), QString(), &erro)) << nome;
        EXPECT_FALSE(erro.isEmpty()) << nome;
        // The change is refused before it reaches the list, unlike a failed write, where the list
        // keeps it.
        EXPECT_TRUE(c.lista.isEmpty()) << nome;
        EXPECT_FALSE(c.salvar()) << nome;
        EXPECT_FALSE(excluirRegiaoCatalogo(c, "11")) << nome;
        EXPECT_EQ(lerArquivo(pasta + nome), danificado) << nome;
        // For a damaged cache the refusal also means that no editor's file appears beside it,
        // which would hide the cache from later reads.
        if (QString(nome) != "/regioes_editor.json") {
            EXPECT_FALSE(QFileInfo::exists(pasta + "/regioes_editor.json"));
        }
    }
}

TEST(CatalogoRegioesEditor, FailedWriteIsReported) {
    // A plain file stands where the folder should be, so neither the folder nor the catalogue in
    // it can be created.
    gravarArquivo(pastaPessoal() + "/arquivo", "x");
    CCatalogoRegioesEditor c(pastaPessoal() + "/arquivo/sub");
    QString erro;
    EXPECT_FALSE(salvarRegiaoCatalogo(c, regiao("1", "um"), QString(), &erro));
    EXPECT_FALSE(erro.isEmpty());
    // The new region stays in memory although it was not written.
    EXPECT_EQ(c.lista.size(), 1);
}

// A brush outline keeps its segments in the editor's file ("nos"), so it
// reopens along its path; a list bad anywhere gives none (the drawing reads
// as one without points), and the older files' cache is read without them.
TEST(CatalogoRegioesEditor, StrokePointListsAreKeptInTheEditorsFileOnly) {
    const QString pasta = pastaPessoal() + "/odonto/pontos";
    QDir(pasta).removeRecursively();
    CRegiao r = regiao("R", "Regiao");
    CRegiao detalhe = regiao("D", "Detalhe");
    CDesenho traco;
    traco.tipo = kDesenhoPincel;
    traco.cor = -16776961;
    traco.espessura = 4;
    traco.x = 10;
    traco.y = 20;
    traco.x2 = 60;
    traco.y2 = 70;
    // Each segment starts where the one before ends, from (10, 20) to (60, 70), the corners given
    // above. The 30.5 checks that fractions are kept.
    const double pontos[][4] = {{10, 20, 30.5, 20}, {30.5, 20, 60, 20}, {60, 20, 60, 70}};
    for (const auto& p : pontos) {
        // Only the ends are set. Colour and thickness stay at their initial values here, and the
        // checks after reading expect those of the stroke.
        CDesenho n;
        n.x = p[0];
        n.y = p[1];
        n.x2 = p[2];
        n.y2 = p[3];
        traco.filhos.push_back(n);
    }
    CDesenho quadro;
    quadro.tipo = 5;
    detalhe.drawings = {traco, quadro};
    r.children = {detalhe};
    {
        // The catalogue goes away with this block, so what is read below can only come from the
        // file.
        CCatalogoRegioesEditor c(pasta);
        ASSERT_TRUE(salvarRegiaoCatalogo(c, r, QString()));
    }
    // Looks at the JSON itself, because the reader alone could not show under which key the points
    // are stored.
    const QJsonArray escritos = lerJsonArray(pasta + "/regioes_editor.json")[0]
                                    .toObject()["children"]
                                    .toArray()[0]
                                    .toObject()["drawings"]
                                    .toArray();
    ASSERT_EQ(escritos.size(), 2);
    EXPECT_EQ(escritos[0].toObject()["nos"].toArray().size(), 3);
    EXPECT_FALSE(escritos[1].toObject().contains("nos"));  // a frame has no point list

    const CCatalogoRegioesEditor lido(pasta);
    ASSERT_EQ(lido.lista.size(), 1);
    ASSERT_EQ(lido.lista[0].children.size(), 1u);
    const std::vector<CDesenho>& desenhos = lido.lista[0].children[0].drawings;
    ASSERT_EQ(desenhos.size(), 2u);
    ASSERT_EQ(desenhos[0].filhos.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CDesenho& n = desenhos[0].filhos[i];
        EXPECT_EQ((std::vector<double>{n.x, n.y, n.x2, n.y2}),
                  (std::vector<double>{pontos[i][0], pontos[i][1], pontos[i][2], pontos[i][3]}))
            << i;
        // A stored segment is just four numbers, so its colour and thickness are taken from the
        // stroke that owns it.
        EXPECT_EQ(n.cor, traco.cor) << i;
        EXPECT_EQ(n.espessura, 4) << i;
    }
    EXPECT_TRUE(desenhos[1].filhos.empty());

    // Lists the reader refuses whole, and what reading one without "nos" gives.
    const struct {
        // "nos" must be an array whose items are arrays of exactly four numbers. One bad item
        // drops the whole list: a good segment followed by one holding "2" as a string gives 0
        // points, not 1.
        const char* nos;
        std::size_t nosLidos;
    } casos[] = {
        {R"([[1, 2, 3, 4], [3, 4, 5, 6]])", 2},
        {R"([])", 0},
        {R"("1 2 3 4")", 0},
        {R"([[1, 2, 3]])", 0},
        {R"([[1, 2, 3, 4, 5]])", 0},
        {R"([[1, 2, 3, 4], [1, "2", 3, 4]])", 0},
        {R"([[1, 2, 3, 4], {"x": 1}])", 0},
        {R"([[1, 2, 3, null]])", 0},
        {R"({"0": [1, 2, 3, 4]})", 0},
    };
    for (const auto& c : casos) {
        const QByteArray no = QByteArray(R"({"tipo": 1, "x": 1, "y": 2, "x2": 5, "y2": 6, "nos": )") + c.nos + "}";
        // The last argument asks for the points; left out, as further down, they are not read.
        const CDesenho d = desenhoDeJson(objeto(no.constData()), "R", 0, true);
        EXPECT_EQ(d.filhos.size(), c.nosLidos) << c.nos;
        // A refused list costs only the points; the rest of the drawing is still read.
        EXPECT_EQ(d.x2, 5) << c.nos;
        // Without asking for them the same object reads as it always did.
        EXPECT_TRUE(desenhoDeJson(objeto(no.constData()), "R", 0).filhos.empty()) << c.nos;
    }

    // The cache of the older files is read as before, a "nos" there or not.
    const QString antigo = pastaPessoal() + "/odonto/velho";
    QDir(antigo).removeRecursively();
    // This point list is well formed and would give one segment if the cache were read with
    // points.
    gravarArquivo(antigo + "/velho_regions.json",
                  R"([{"abbr": "V", "drawings": [{"tipo": 1, "x": 1, "y": 1, "nos": [[1, 1, 9, 9]]}]}])");
    const CCatalogoRegioesEditor cache(antigo);
    ASSERT_EQ(cache.lista.size(), 1);
    ASSERT_EQ(cache.lista[0].drawings.size(), 1u);
    EXPECT_TRUE(cache.lista[0].drawings[0].filhos.empty());
}

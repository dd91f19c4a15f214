// The findings catalogue's embeddings cache against the HTTPS test server
// playing the embedding endpoint (vectors computed from each text): what
// `sincronizar` asks and keeps, the files it writes or leaves, the files it
// refuses to load, and the ranking's edge cases.
#include "app/CConfiguracaoGlobal.h"
#include "stores/embeddings/CCacheEmbeddings.h"
#include "support/AmbienteTeste.h"
#include "support/EmbeddingsFalso.h"
#include "support/LimiteGravacao.h"
#include "web/AcessoNuvem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

using namespace ozra::teste;

namespace {

CDescricao descricao(const QString& nome, const QStringList& sinonimos = {}) {
    CDescricao d;
    d.nome = nome;
    d.sinonimos = sinonimos;
    return d;
}

struct CacheEmbeddings : ::testing::Test {
    // The application first: the test server and its sockets need it.
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    EmbeddingsFalso endpoint;
    QString catalogo;

    void SetUp() override {
        aplicacao();
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->carregarIni();
        endpoint.apontar(c, QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
        catalogo = pastaPessoal() + QStringLiteral("/catalogo/descricoes.json");
    }

    QString arquivo() const { return pastaPessoal() + QStringLiteral("/catalogo/descricoes.embeddings.json"); }
    /// The texts requested since batch `desde`, in order.
    QStringList pedidos(int desde = 0) const {
        QStringList r;
        for (const QStringList& l : endpoint.lotes().mid(desde)) r << l;
        return r;
    }
    static struct timespec modificado(const QString& caminho) {
        struct stat s {};
        ::stat(QFile::encodeName(caminho).constData(), &s);
        return s.st_mtim;
    }
};

}  // namespace

TEST_F(CacheEmbeddings, TheCacheFileLiesBesideTheCatalogue) {
    EXPECT_EQ(CCacheEmbeddings::caminhoCache("/a/b/descricoes.json"), "/a/b/descricoes.embeddings.json");
    EXPECT_EQ(CCacheEmbeddings::caminhoCache("/a/b/lista.v2.json"), "/a/b/lista.v2.embeddings.json");
    CCacheEmbeddings cache(catalogo);
    EXPECT_EQ(cache.caminho, arquivo());
    EXPECT_FALSE(cache.temItens());
}

// A description's texts: its name as it stands and its trimmed synonyms,
// each once; unnamed descriptions are ignored; two descriptions of one name
// share it.
TEST_F(CacheEmbeddings, EachDescriptionAsksForItsNameAndItsDistinctSynonyms) {
    CCacheEmbeddings cache(catalogo);
    QString erro;
    ASSERT_TRUE(cache.sincronizar(
        {descricao(" Cárie ", {"lesão", "  lesão ", " Cárie ", "Cárie", "", "  "}), descricao(QString(), {"sem nome"}),
         descricao("Fratura", {"trinca"}), descricao("Fratura", {"fenda", "trinca"})},
        erro))
        << erro.toStdString();
    EXPECT_EQ(pedidos(), QStringList({" Cárie ", "lesão", "Cárie", "Fratura", "trinca", "fenda"}));
    EXPECT_EQ(cache.itens.keys(), QStringList({" Cárie ", "Fratura"}));
    EXPECT_EQ(cache.itens[" Cárie "].keys(), QStringList({" Cárie ", "Cárie", "lesão"}));
    EXPECT_EQ(cache.itens["Fratura"].value("fenda"), vetorTeste("fenda"));
    EXPECT_TRUE(cache.temItens());
    // Written, and read back the same.
    CCacheEmbeddings outra(catalogo);
    EXPECT_EQ(outra.itens, cache.itens);
    const QJsonObject raiz = QJsonDocument::fromJson(lerArquivo(arquivo())).object();
    EXPECT_EQ(raiz.value("modelo").toString(), "text-embedding-3-small");
    EXPECT_EQ(raiz.value("formato").toInt(), 2);
    EXPECT_EQ(raiz.value("dimensoes").toInt(), 1536);
}

// A renamed synonym loses its old vector and asks for the new text alone;
// an unchanged catalogue asks nothing and writes nothing; an empty one
// empties the file.
TEST_F(CacheEmbeddings, OnlyWhatChangedIsAskedAndAnUnchangedCatalogueTouchesNothing) {
    CCacheEmbeddings cache(catalogo);
    QString erro;
    const QList<CDescricao> primeiro{descricao("Cárie", {"lesão"}), descricao("Fratura")};
    ASSERT_TRUE(cache.sincronizar(primeiro, erro));
    ASSERT_EQ(endpoint.lotes().size(), 1);

    const QByteArray antes = lerArquivo(arquivo());
    const struct timespec quando = modificado(arquivo());
    ASSERT_TRUE(cache.sincronizar(primeiro, erro));
    EXPECT_EQ(endpoint.lotes().size(), 1) << "no request";
    EXPECT_EQ(lerArquivo(arquivo()), antes);
    EXPECT_EQ(modificado(arquivo()).tv_nsec, quando.tv_nsec) << "no write";
    EXPECT_EQ(modificado(arquivo()).tv_sec, quando.tv_sec);

    ASSERT_TRUE(cache.sincronizar({descricao("Cárie", {"lesão cariosa"}), descricao("Fratura")}, erro));
    EXPECT_EQ(pedidos(1), QStringList({"lesão cariosa"}));
    EXPECT_EQ(cache.itens["Cárie"].keys(), QStringList({"Cárie", "lesão cariosa"}));
    EXPECT_EQ(CCacheEmbeddings(catalogo).itens, cache.itens);

    // A name that went takes its vectors with it, without a request.
    ASSERT_TRUE(cache.sincronizar({descricao("Cárie", {"lesão cariosa"})}, erro));
    EXPECT_EQ(endpoint.lotes().size(), 2);
    EXPECT_EQ(CCacheEmbeddings(catalogo).itens.keys(), QStringList({"Cárie"}));

    ASSERT_TRUE(cache.sincronizar({}, erro));
    EXPECT_FALSE(cache.temItens());
    EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(arquivo())).object().value("itens").toObject(), QJsonObject());
    EXPECT_EQ(endpoint.lotes().size(), 2);
}

// 450 missing texts go as 200, 200 and 50; a failed third batch stores none
// of them, keeps what was there, and saves the removals of that run.
TEST_F(CacheEmbeddings, AFailedBatchStoresNothingButTheRemovalsAreSaved) {
    CCacheEmbeddings cache(catalogo);
    QString erro;
    ASSERT_TRUE(cache.sincronizar({descricao("Antiga"), descricao("Mantida")}, erro));
    QList<CDescricao> muitas{descricao("Mantida")};
    for (int i = 0; i < 450; ++i) muitas << descricao(QStringLiteral("achado %1").arg(i, 3, 10, QLatin1Char('0')));
    endpoint.falharLote(3);  // the first batch was the one above
    EXPECT_FALSE(cache.sincronizar(muitas, erro));
    EXPECT_FALSE(erro.isEmpty());
    const QList<QStringList> lotes = endpoint.lotes();
    ASSERT_EQ(lotes.size(), 4);
    EXPECT_EQ(lotes[1].size(), 200);
    EXPECT_EQ(lotes[2].size(), 200);
    EXPECT_EQ(lotes[3].size(), 50);
    EXPECT_EQ(cache.itens.keys(), QStringList({"Mantida"}));
    EXPECT_EQ(CCacheEmbeddings(catalogo).itens.keys(), QStringList({"Mantida"})) << "the removal reached the file";

    // The next run asks for the missing texts again.
    endpoint.falharLote(-1);
    ASSERT_TRUE(cache.sincronizar(muitas, erro));
    EXPECT_EQ(endpoint.lotes().size(), 7);
    EXPECT_EQ(cache.itens.size(), 451);
}

// A reply of the wrong size is a failure, with the endpoint's error text.
TEST_F(CacheEmbeddings, AShortReplyFailsWithItsText) {
    endpoint.encurtarLote(0);
    CCacheEmbeddings cache(catalogo);
    QString erro;
    EXPECT_FALSE(cache.sincronizar({descricao("Cárie"), descricao("Fratura")}, erro));
    EXPECT_EQ(erro, QLatin1String(kErroRespostaEmbedding));
    EXPECT_FALSE(cache.temItens());
    EXPECT_FALSE(QFile::exists(arquivo())) << "nothing changed, nothing written";
}

// Files that are not this cache's load as empty.
TEST_F(CacheEmbeddings, AnotherFormatOrModelOrAnUnreadableFileLoadsAsEmpty) {
    const QByteArray itens = R"("itens":{"Cárie":{"Cárie":[1,2],"vazio":[]},"Nada":{"x":[]}})";
    const struct {
        const char* caso;
        QByteArray conteudo;
        QStringList nomes;
    } casos[] = {
        {"ours", R"({"modelo":"text-embedding-3-small","formato":2,"dimensoes":1536,)" + itens + "}", {"Cárie"}},
        {"format 1", R"({"modelo":"text-embedding-3-small","formato":1,)" + itens + "}", {}},
        {"format as text", R"({"modelo":"text-embedding-3-small","formato":"2",)" + itens + "}", {}},
        {"another model", R"({"modelo":"outro","formato":2,)" + itens + "}", {}},
        {"not JSON", "modelo=text-embedding-3-small", {}},
        {"an array", "[1,2]", {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        gravarArquivo(arquivo(), k.conteudo);
        CCacheEmbeddings cache(catalogo);
        EXPECT_EQ(cache.itens.keys(), k.nomes);
        if (!k.nomes.isEmpty()) {
            EXPECT_EQ(cache.itens["Cárie"].keys(), QStringList({"Cárie"})) << "empty vectors go";
        }
    }
    // A configured model makes the default's cache another model's.
    gravarArquivo(arquivo(), casos[0].conteudo);
    configuracaoGlobal()->gravarValor(QStringLiteral("ModeloEmbedding"), QStringLiteral("modelo-x"), false);
    prepararAcessoNuvem();
    CCacheEmbeddings cache(catalogo);
    EXPECT_FALSE(cache.temItens());
    QString erro;
    ASSERT_TRUE(cache.sincronizar({descricao("Cárie")}, erro));
    EXPECT_EQ(endpoint.modelos(), QStringList({"modelo-x"}));
    EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(arquivo())).object().value("modelo").toString(), "modelo-x");
    EXPECT_TRUE(CCacheEmbeddings(catalogo).temItens());
}

// The ranking's cases on a cache file written by the test.
TEST_F(CacheEmbeddings, TheRankingsEdgeCases) {
    gravarArquivo(arquivo(), R"({"modelo":"text-embedding-3-small","formato":2,"itens":{
        "Alinhada":{"a":[1,0,0]},
        "Curta":{"c":[0,1]},
        "Diagonal":{"d1":[0,0,-1],"d2":[1,1,0]},
        "Enorme":{"e":[1e300,0,1]},
        "Oposta":{"o":[-1,0,0]},
        "Zerada":{"z1":[0,0,0],"z2":[0,0]},
        "Zz igual":{"i":[2,0,0]}}})");
    CCacheEmbeddings cache(catalogo);
    ASSERT_EQ(cache.itens.size(), 7);
    EXPECT_EQ(cache.itens["Enorme"].value("e"), VetorEmbedding({0, 0, 1})) << "1e300 reads as 0";
    const struct {
        const char* caso;
        VetorEmbedding consulta;
        int n;
        QStringList esperado;
    } casos[] = {
        // Equal scores keep name order; -1 (the opposite) is not above -1.
        {"all", {1, 0, 0}, 10, {"Alinhada", "Zz igual", "Diagonal", "Curta", "Enorme"}},
        {"first two", {1, 0, 0}, 2, {"Alinhada", "Zz igual"}},
        {"n = 0", {1, 0, 0}, 0, {}},
        {"negative n", {1, 0, 0}, -3, {}},
        {"zero query", {0, 0, 0}, 10, {}},
        {"empty query", {}, 10, {}},
        // Over the shared components, the query's norm over all of its own:
        // "Curta" scores 1/sqrt(2) over [0,1] of a [0,1,1,0] query, as
        // "Enorme" over all three; "Diagonal" 1/2 by its second vector.
        {"longer query", {0, 1, 1, 0}, 3, {"Curta", "Enorme", "Diagonal"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        EXPECT_EQ(cache.maisSimilares(k.consulta, k.n), k.esperado);
    }
    EXPECT_TRUE(CCacheEmbeddings(pastaPessoal() + "/vazio/descricoes.json").maisSimilares({1, 0, 0}, 5).isEmpty());
}

// Written and read again, every float comes back exactly.
TEST_F(CacheEmbeddings, TheFileRoundTripsEveryFloat) {
    CCacheEmbeddings cache(catalogo);
    cache.itens["Nome \"com\" <aspas> & ç"]["texto\n de várias\tlinhas"] = {0.1f, -1e-38f, 3.4e38f, 1.0f / 3.0f, -0.0f};
    cache.itens["B"]["b"] = {7};
    cache.salvar();
    CCacheEmbeddings lida(catalogo);
    EXPECT_EQ(lida.itens, cache.itens);
    // A failed write (a full disk) keeps the old file and is logged.
    cache.itens["C"]["c"] = VetorEmbedding(16384, 0.5f);
    {
        const LimiteGravacao limite(64 * 1024);
        cache.salvar();
    }
    EXPECT_EQ(CCacheEmbeddings(catalogo).itens, lida.itens);
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog()).contains("Cache de embeddings nao gravado"));
}

// The data packages against a data service and a download service played
// by the test server on 127.0.0.1: refused manifests and the cached copy,
// the week's marker and the requests it spares, what "exemplos" and
// "cursos" fetch again, files of the wrong size, unsafe names, the
// rendering presets, the help-video list, the progress seam, and the
// shipped data that never overwrites a downloaded file.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "app/IdentificacaoInstalacao.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/ServicoDadosFalso.h"
#include "web/CDownloadDados.h"
#include "web/ProgressoDados.h"
#include "web/VerificacaoDados.h"
#include "web/VideosAjuda.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <thread>

using namespace ozra::teste;

namespace {

const QString kApp = QStringLiteral("ozradxviewer");

struct PacotesDados : ::testing::Test {
    // The application first: the test server and its sockets need it.
    const bool comAplicacao = (aplicacao(), true);
    ServicoDadosFalso servico;
    CConfiguracaoGlobal* c = nullptr;

    void SetUp() override {
        c = configuracaoNova();
        c->idioma = QStringLiteral("pt-BR");
        servico.configurar(c);
    }
    void TearDown() override { instalarProgressoDados({}); }

    QString cache() const { return caminhoDados(QStringLiteral("atualizar-%1-2.xml").arg(kApp)); }
    QString marcador() const { return caminhoDados(QStringLiteral("DataDownload-%1-2-b.txt").arg(kApp)); }
    static QString log() { return textoLog(); }
    /// A folder of its own under the data folder, empty.
    static QString pacote(const QString& nome) {
        const QString p = caminhoDados(nome);
        QDir(p).removeRecursively();
        QDir().mkpath(p);
        return p;
    }
    static QStringList restos(const QString& pasta) {
        return QDir(pasta).entryList({QStringLiteral(".download*"), QStringLiteral("*.download")},
                                     QDir::AllEntries | QDir::Hidden | QDir::System);
    }
    /// A loaded downloader of the manifest `xml` (written beside the data).
    static CDownloadDados carregado(const QByteArray& xml) {
        const QString arquivo = caminhoDados(QStringLiteral("manifesto-teste.xml"));
        gravarArquivo(arquivo, xml);
        CDownloadDados d(ServicosDados::atuais());
        EXPECT_TRUE(d.carregarManifesto(arquivo)) << xml.toStdString();
        return d;
    }
};

QString dataManifesto(const QDateTime& t) {
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace

// A manifest the rules refuse never replaces the cached one: the cached
// manifest's missing files still come, no completion marker is written, and
// the ".retry" marker makes the next refresh ask whatever the copy's age.
TEST_F(PacotesDados, BadManifestsAreRefusedTheCacheStaysAndRetryForcesTheNextRefresh) {
    const QByteArray bom = ServicoDadosFalso::montarManifesto({{"filtros/a.flt.deploy", 5, {}}});
    const struct {
        const char* caso;
        QByteArray xml;
    } ruins[] = {
        {"another root", "<lista><file><name>a</name><size>1</size></file></lista>"},
        {"no size", "<arqs><file><name>a</name></file></arqs>"},
        {"negative size", "<arqs><file><name>a</name><size>-1</size></file></arqs>"},
        {"size not a number", "<arqs><file><name>a</name><size>doze</size></file></arqs>"},
        {"two names", "<arqs><file><name>a</name><name>b</name><size>1</size></file></arqs>"},
        {"cut short", "<arqs><file><name>a</name><size>1</size></file>"},
        {"climbs out", "<arqs><file><name>../a</name><size>1</size></file></arqs>"},
    };
    servico.arquivo(QStringLiteral("filtros/a.flt.deploy"), "12345");
    for (const auto& k : ruins) {
        SCOPED_TRACE(k.caso);
        QFile::remove(caminhoDados("filtros/a.flt"));
        QFile::remove(cache() + ".retry");
        gravarArquivo(cache(), bom);
        ASSERT_TRUE(envelhecer(cache(), 2));  // due for a refresh
        servico.manifesto(k.xml);
        const int pedidos = servico.pedidosManifesto().size();
        EXPECT_FALSE(verificarDownloadDados(kApp));
        EXPECT_EQ(servico.pedidosManifesto().size(), pedidos + 1);
        EXPECT_EQ(lerArquivo(cache()), bom);
        EXPECT_EQ(lerArquivo(caminhoDados("filtros/a.flt")), "12345") << "the cached manifest's file came";
        EXPECT_FALSE(QFile::exists(marcador()));
        EXPECT_TRUE(QFile::exists(cache() + ".retry"));
        EXPECT_TRUE(log().contains("Falha ao atualizar manifesto de dados; cache preservado: " + cache()));
        EXPECT_TRUE(log().contains("Download de dados incompleto; nova tentativa na proxima abertura: " + kApp));
        EXPECT_TRUE(restos(c->pastaDados).isEmpty()) << restos(c->pastaDados).join(' ').toStdString();
    }
    // The copy is young, but the retry marker asks again; then young and
    // without it, nothing is asked.
    const QByteArray novo = ServicoDadosFalso::montarManifesto({{"filtros/a.flt.deploy", 5, {}}, {"b.txt", 0, {}}});
    servico.manifesto(novo);
    ASSERT_TRUE(envelhecer(cache(), 0));
    const int pedidos = servico.pedidosManifesto().size();
    CDownloadDados d(ServicosDados::atuais());
    EXPECT_TRUE(d.atualizarManifesto(2, kApp, QString(), false));
    EXPECT_EQ(servico.pedidosManifesto().size(), pedidos + 1);
    EXPECT_EQ(lerArquivo(cache()), novo);
    EXPECT_FALSE(QFile::exists(cache() + ".retry"));
    EXPECT_EQ(d.entradas().size(), 2);
    EXPECT_EQ(d.enderecoBase(), servico.servidor.base());
    EXPECT_TRUE(d.atualizarManifestoApp(2, kApp));
    EXPECT_EQ(servico.pedidosManifesto().size(), pedidos + 1);
    // A refused answer of the service itself (an error page) is no manifest either.
    servico.respostaManifesto(RespostaRoteiro::texto(500, novo, "text/xml"));
    EXPECT_FALSE(d.atualizarManifesto(2, kApp, QString(), true));
    EXPECT_TRUE(d.carregado()) << "the cached copy stays in use";
    EXPECT_EQ(lerArquivo(cache()), novo);
}

// The week's marker spares every request while the files are there; one
// deleted file brings exactly its own request, the manifest being young.
TEST_F(PacotesDados, ASecondCheckWithinAWeekSendsNothingAndADeletedFileBringsOnlyItself) {
    servico.manifesto(ServicoDadosFalso::montarManifesto(
        {{"filtros/a.flt.deploy", 5, "02/01/2024 10:30"}, {"presets\\b.xml", 3, {}}, {"vazio.txt", 0, {}}}));
    servico.arquivo(QStringLiteral("filtros/a.flt.deploy"), "12345");
    servico.arquivo(QStringLiteral("presets\\b.xml"), "<b/");
    servico.arquivo(QStringLiteral("vazio.txt"), "");
    ASSERT_TRUE(verificarDownloadDados(kApp));
    ASSERT_EQ(servico.pedidosManifesto().size(), 1);
    EXPECT_EQ(servico.arquivosPedidos(), QStringList({"filtros/a.flt.deploy", "presets\\b.xml", "vazio.txt"}));
    EXPECT_EQ(lerArquivo(caminhoDados("filtros/a.flt")), "12345");
    EXPECT_EQ(lerArquivo(caminhoDados("presets/b.xml")), "<b/");
    EXPECT_TRUE(QFileInfo(caminhoDados("vazio.txt")).isFile());
    EXPECT_EQ(QFileInfo(caminhoDados("filtros/a.flt")).lastModified(),
              QDateTime::fromString("02/01/2024 10:30", "dd/MM/yyyy HH:mm"))
        << "a file takes the manifest's date";
    const QByteArray marca = lerArquivo(marcador());
    EXPECT_TRUE(QRegularExpression("^completed-v2\n\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                    .match(QString::fromUtf8(marca))
                    .hasMatch())
        << marca.toStdString();

    // What the manifest request said.
    const PedidoHttp p = servico.pedidosManifesto().first();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(ServicoDadosFalso::parametro(p, "app"), kApp);
    EXPECT_EQ(ServicoDadosFalso::parametro(p, "pasta"), "2");
    EXPECT_EQ(ServicoDadosFalso::parametro(p, "maq"), identificadorInstalacao());
    EXPECT_EQ(ServicoDadosFalso::parametro(p, "subpasta"), "");
    EXPECT_EQ(ServicoDadosFalso::parametro(p, "so"), "windows");
    EXPECT_TRUE(QRegularExpression("^\\d{10}$").match(ServicoDadosFalso::parametro(p, "d")).hasMatch());
    EXPECT_TRUE(servico.pedidosArquivo().first().alvo.contains("f=filtros%2Fa.flt.deploy"))
        << servico.pedidosArquivo().first().alvo.toStdString();

    const int total = servico.servidor.pedidos().size();
    EXPECT_TRUE(verificarDownloadDados(kApp));
    EXPECT_EQ(servico.servidor.pedidos().size(), total) << "within the week nothing is asked";

    ASSERT_TRUE(QFile::remove(caminhoDados("presets/b.xml")));
    EXPECT_TRUE(verificarDownloadDados(kApp));
    EXPECT_EQ(servico.servidor.pedidos().size(), total + 1);
    EXPECT_EQ(servico.arquivosPedidos().last(), "presets\\b.xml");
    EXPECT_EQ(lerArquivo(caminhoDados("presets/b.xml")), "<b/");

    // Forced: the manifest is asked again, the files that are there are not.
    EXPECT_TRUE(verificarDownloadDados(kApp, true));
    EXPECT_EQ(servico.pedidosManifesto().size(), 2);
    EXPECT_EQ(servico.pedidosArquivo().size(), 4);
}

// Only the example and course packages follow a file's size and date; the
// others never fetch a file that is there and not empty.
TEST_F(PacotesDados, ExamplesAndCoursesFetchAgainWhenSizeOrDateDiffersOthersNever) {
    enum Mudanca { Igual, Tamanho, Data };
    const struct {
        const char* app;
        Mudanca mudanca;
        bool baixa;
    } casos[] = {
        {"exemplos", Tamanho, true}, {"exemplos", Data, true}, {"exemplos", Igual, false},
        {"cursos", Tamanho, true},   {"cursos", Data, true},   {"cursos", Igual, false},
        {"ozradx", Tamanho, false},  {"ozradx", Data, false},  {"ozradxviewer", Tamanho, false},
    };
    const QDateTime arquivo = QDateTime::currentDateTime().addDays(-2);
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.app << " " << int(k.mudanca));
        const QString app = QLatin1String(k.app);
        const QString pasta = pacote(QStringLiteral("pacote"));
        gravarArquivo(pasta + "/caso/x.bin", "abcd");
        QFile f(pasta + "/caso/x.bin");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(arquivo, QFileDevice::FileModificationTime));
        f.close();
        gravarArquivo(pasta + "/vazio.bin", "");
        const qint64 tamanho = k.mudanca == Tamanho ? 6 : 4;
        const QDateTime data = k.mudanca == Data ? arquivo.addSecs(3600) : arquivo.addSecs(-3600);
        const QByteArray novo = QByteArray("novo!!").left(int(tamanho));
        const QString remoto = app == "cursos" ? QStringLiteral("Curso 1/caso/x.bin") : QStringLiteral("caso/x.bin");
        servico.arquivo(remoto, novo);
        CDownloadDados d = carregado(ServicoDadosFalso::montarManifesto(
            {{"caso/x.bin", tamanho, dataManifesto(data).toUtf8()}, {"vazio.bin", 0, {}}}));
        const int antes = servico.pedidosArquivo().size();
        EXPECT_TRUE(d.baixarArquivosManifesto(app, pasta, QStringLiteral("Curso 1"), nullptr));
        const QList<PedidoHttp> pedidos = servico.pedidosArquivo().mid(antes);
        ASSERT_EQ(pedidos.size(), k.baixa ? 1 : 0) << "an empty file of size 0 is never asked for";
        EXPECT_EQ(lerArquivo(pasta + "/caso/x.bin"), k.baixa ? novo : QByteArray("abcd"));
        if (!k.baixa) continue;
        EXPECT_EQ(ServicoDadosFalso::parametro(pedidos[0], "f"), remoto);
        EXPECT_EQ(ServicoDadosFalso::parametro(pedidos[0], "app"), app);
        EXPECT_EQ(QFileInfo(pasta + "/caso/x.bin").lastModified().toString("dd/MM/yyyy HH:mm"), dataManifesto(data));
    }
}

// A file whose answer is not exactly the manifest's size (a longer one is
// cut off at that size) is tried twice and never replaces the local file;
// the other files of the package still come.
TEST_F(PacotesDados, AFileOfTheWrongSizeIsTriedTwiceAndNeverReplacesTheOldOne) {
    const struct {
        const char* caso;
        RespostaRoteiro resposta;
    } casos[] = {
        {"longer", RespostaRoteiro::texto(200, "0123456789AB")},
        {"shorter", RespostaRoteiro::texto(200, "01234567")},
        {"endless, no length", RespostaRoteiro::semFim(QByteArray(65536, 'x'))},
        {"cut", RespostaRoteiro::cortar("01234", 10)},
        {"not found", RespostaRoteiro::texto(404, "0123456789")},
        {"redirect", RespostaRoteiro::redirecionar(302, "http://127.0.0.1:1/x")},
    };
    servico.arquivo(QStringLiteral("bom.bin"), "ok");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        const QString pasta = pacote(QStringLiteral("exemplos"));
        gravarArquivo(pasta + "/velho.bin", "velho");
        servico.resposta(QStringLiteral("velho.bin"), k.resposta);
        CDownloadDados d = carregado(ServicoDadosFalso::montarManifesto({{"velho.bin", 10, {}}, {"bom.bin", 2, {}}}));
        const int antes = servico.pedidosArquivo().size();
        EXPECT_FALSE(d.baixarArquivosManifesto(QStringLiteral("exemplos"), pasta, QString(), nullptr));
        const QStringList pedidos = servico.arquivosPedidos().mid(antes);
        if (std::string(k.caso) == "cut") {
            // Two tries, each of which the HTTP layer may send again.
            ASSERT_FALSE(pedidos.isEmpty());
            EXPECT_EQ(pedidos.last(), "bom.bin");
            EXPECT_EQ(pedidos.count("velho.bin"), pedidos.size() - 1) << pedidos.join(' ').toStdString();
            EXPECT_TRUE(pedidosDeEnviosCortados(pedidos.size() - 1, 2));
        } else {
            EXPECT_EQ(pedidos, QStringList({"velho.bin", "velho.bin", "bom.bin"}));
        }
        EXPECT_EQ(lerArquivo(pasta + "/velho.bin"), "velho");
        EXPECT_EQ(lerArquivo(pasta + "/bom.bin"), "ok");
        EXPECT_TRUE(restos(pasta).isEmpty()) << restos(pasta).join(' ').toStdString();
        EXPECT_TRUE(log().contains("Falha ao baixar ou validar arquivo de dados: " + pasta + "/velho.bin"));
    }
}

// Names that would leave the package folder write nothing outside it: the
// rules refuse the manifest, or the entry fails without a request when a
// link inside the folder points out.
TEST_F(PacotesDados, UnsafeNamesWriteNothingOutsideThePackageFolder) {
    const QString fora = pastaPessoal() + "/fora";
    QDir(fora).removeRecursively();
    gravarArquivo(fora + "/alvo.bin", "original");
    const struct {
        const char* nome;
        bool aceito;       ///< the manifest passes the rules
        const char* onde;  ///< where it lands inside the folder; empty: nowhere
    } casos[] = {
        {"../fora/x.bin", false, ""},
        {"a/../../fora/x.bin", false, ""},
        {"c:/fora/x.bin", false, ""},
        {"\\..\\fora\\x.bin", false, ""},
        {"/../fora/x.bin", false, ""},
        {"..", false, ""},
        {"atalho/x.bin", true, ""},
        {"atalho-arquivo.bin", true, ""},
        {"//abs/./x.bin.deploy", true, "abs/x.bin"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const QString pasta = pacote(QStringLiteral("pacote"));
        ASSERT_TRUE(QFile::link(fora, pasta + "/atalho"));
        ASSERT_TRUE(QFile::link(fora + "/alvo.bin", pasta + "/atalho-arquivo.bin"));
        servico.arquivo(QString::fromUtf8(k.nome), "12345");
        const QByteArray xml = ServicoDadosFalso::montarManifesto({{k.nome, 5, {}}});
        EXPECT_EQ(validarManifesto(xml), k.aceito);
        gravarArquivo(caminhoDados("manifesto-teste.xml"), xml);
        CDownloadDados d(ServicosDados::atuais());
        EXPECT_EQ(d.carregarManifesto(caminhoDados("manifesto-teste.xml")), k.aceito);
        const int antes = servico.pedidosArquivo().size();
        EXPECT_EQ(d.baixarArquivos(QStringLiteral("pacote"), pasta), *k.onde != 0);
        EXPECT_EQ(servico.pedidosArquivo().size() - antes, *k.onde ? 1 : 0);
        if (*k.onde) {
            EXPECT_EQ(lerArquivo(pasta + "/" + k.onde), "12345");
        }
        EXPECT_EQ(QDir(fora).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList({"alvo.bin"}));
        EXPECT_EQ(lerArquivo(fora + "/alvo.bin"), "original");
    }
}

// A preset is replaced only by a copy that arrived whole and reads as XML;
// the previous one is kept as ".old", and a failure leaves the current file.
TEST_F(PacotesDados, APresetIsReplacedOnlyByAWholeXmlCopyAndTheOldOneIsKept) {
    const QByteArray caminho = "/install/ozradx/Dados5/Solumbra/AppearancePresets.xml.deploy";
    const struct {
        const char* caso;
        RespostaRoteiro resposta;
        bool substitui;
    } casos[] = {
        {"whole XML", RespostaRoteiro::texto(200, "<AppearancePresets><p n=\"1\"/></AppearancePresets>"), true},
        {"server error", RespostaRoteiro::texto(500, "<erro/>"), false},
        {"not XML", RespostaRoteiro::texto(200, "isto nao e XML"), false},
        {"broken XML", RespostaRoteiro::texto(200, "<a><b></a>"), false},
        {"empty", RespostaRoteiro::texto(200, ""), false},
        {"cut short", RespostaRoteiro::cortar("<a></a>", 100), false},
    };
    const QString atual = caminhoDados("Solumbra/AppearancePresets.xml");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        gravarArquivo(atual, "<velho/>");
        QFile::remove(atual + ".old");
        servico.servidor.roteiro(caminho, k.resposta);
        EXPECT_EQ(atualizarArquivoDados(QStringLiteral("Solumbra/AppearancePresets.xml.deploy")), k.substitui);
        EXPECT_EQ(lerArquivo(atual), k.substitui ? k.resposta.corpo() : QByteArray("<velho/>"));
        EXPECT_EQ(QFile::exists(atual + ".old"), k.substitui);
        if (k.substitui) {
            EXPECT_EQ(lerArquivo(atual + ".old"), "<velho/>");
        }
        EXPECT_FALSE(QFile::exists(atual + ".deploy.new"));
    }
    const PedidoHttp ultimo = servico.servidor.pedidos(caminho).last();
    EXPECT_TRUE(QRegularExpression("^\\d{4}$").match(ServicoDadosFalso::parametro(ultimo, "dt")).hasMatch());

    // The three presets, in order; a missing current file is simply made.
    for (const char* n : {"CameraPresets", "LightingPresets"})
        servico.servidor.roteiro("/install/ozradx/Dados5/Solumbra/" + QByteArray(n) + ".xml.deploy",
                                 RespostaRoteiro::texto(200, "<" + QByteArray(n) + "/>"));
    const int antes = servico.servidor.pedidos().size();
    atualizarPresetsSolumbra();
    const QList<PedidoHttp> pedidos = servico.servidor.pedidos().mid(antes);
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_TRUE(pedidos[0].alvo.startsWith(caminho));
    EXPECT_TRUE(pedidos[1].alvo.startsWith("/install/ozradx/Dados5/Solumbra/CameraPresets.xml.deploy?dt="));
    EXPECT_TRUE(pedidos[2].alvo.startsWith("/install/ozradx/Dados5/Solumbra/LightingPresets.xml.deploy?dt="));
    EXPECT_EQ(lerArquivo(caminhoDados("Solumbra/LightingPresets.xml")), "<LightingPresets/>");
    EXPECT_FALSE(QFile::exists(caminhoDados("Solumbra/LightingPresets.xml.old")));
}

// The list of the interface's language, fetched when missing, once.
TEST_F(PacotesDados, TheHelpVideoListOfTheLanguageIsFetchedWhenMissing) {
    const struct {
        const char* idioma;
        const char* arquivo;
    } casos[] = {{"en-US", "Videosen.json"}, {"pt-BR", "Videos.json"}, {"es", "Videosen.json"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.idioma);
        c->idioma = QLatin1String(k.idioma);
        const QString nome = c->nomeProduto + QLatin1String(k.arquivo);
        QFile::remove(caminhoDados(nome));
        servico.arquivo("/" + nome + ".deploy",
                        "[{\"nome\":\"" + QByteArray(k.idioma) + "\",\"link\":\"https://v.example/1\"}, 3]");
        const int antes = servico.pedidosArquivo().size();
        const QList<VideoAjuda> lista = carregarVideosAjuda();
        ASSERT_EQ(lista.size(), 1);
        EXPECT_EQ(lista[0].nome, k.idioma);
        EXPECT_EQ(lista[0].link, "https://v.example/1");
        ASSERT_EQ(servico.pedidosArquivo().size(), antes + 1);
        const PedidoHttp p = servico.pedidosArquivo().last();
        EXPECT_EQ(ServicoDadosFalso::parametro(p, "app"), c->nomeProduto.toLower());
        EXPECT_TRUE(p.alvo.endsWith("&f=%2F" + nome.toUtf8() + ".deploy")) << p.alvo.toStdString();
        EXPECT_EQ(carregarVideosAjuda().size(), 1);
        EXPECT_EQ(servico.pedidosArquivo().size(), antes + 1) << "a list that is there is not asked again";
    }
    // Without a download service nothing is asked and the list is empty.
    c->gravarValor(QStringLiteral("EnderecoServicoDownload"), QString(), false);
    QFile::remove(arquivoVideosAjuda());
    const int antes = servico.servidor.pedidos().size();
    EXPECT_TRUE(carregarVideosAjuda().isEmpty());
    EXPECT_EQ(servico.servidor.pedidos().size(), antes);
}

// The progress dialog comes through the seam on the application's thread
// only: one dialog of the needed files, its value at each file and at the
// end; a check on a worker shows none.
TEST_F(PacotesDados, TheProgressDialogIsTheInstalledOneAndOnlyOnTheApplicationsThread) {
    struct Progresso : IProgressoDados {
        QList<int>* valores;
        explicit Progresso(QList<int>* v) : valores(v) {}
        void definirValor(int v) override { valores->append(v); }
    };
    QList<int> valores;
    QStringList rotulos;
    QList<int> maximos;
    instalarProgressoDados([&](const QString& rotulo, int maximo, QObject*) {
        rotulos << rotulo;
        maximos << maximo;
        return std::make_unique<Progresso>(&valores);
    });
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"a.bin", 1, {}}, {"b.bin", 1, {}}}));
    servico.arquivo(QStringLiteral("a.bin"), "a");
    servico.arquivo(QStringLiteral("b.bin"), "b");
    PedidoVerificacaoDados pedido = pedidoVerificacaoDados(kApp);
    bool fundo = false;
    std::thread([&] { fundo = verificarDownloadDados(pedido); }).join();
    EXPECT_TRUE(fundo);
    EXPECT_TRUE(rotulos.isEmpty()) << "no dialog off the application's thread";

    QFile::remove(caminhoDados("a.bin"));
    QFile::remove(caminhoDados("b.bin"));
    EXPECT_TRUE(verificarDownloadDados(kApp, true));
    EXPECT_EQ(rotulos, QStringList({"Baixando arquivos de dados..."}));
    EXPECT_EQ(maximos, QList<int>({2}));
    EXPECT_EQ(valores, QList<int>({0, 1, 2}));

    c->idioma = QStringLiteral("en-US");
    QFile::remove(caminhoDados("a.bin"));
    EXPECT_TRUE(verificarDownloadDados(kApp, true));
    EXPECT_EQ(rotulos.last(), "Downloading data files...");
    EXPECT_EQ(maximos.last(), 1);
    // Nothing needed: no dialog at all.
    EXPECT_TRUE(verificarDownloadDados(kApp, true));
    EXPECT_EQ(rotulos.size(), 2);
}

// The shipped data's rule holds for a downloaded file: it is one the user
// changed, so a later shipped version leaves it.
TEST_F(PacotesDados, AShippedVersionNeverOverwritesADownloadedFile) {
    const QString distribuida = pastaPessoal() + "/distribuida";
    gravarArquivo(distribuida + "/filtros/osso.flt", "versao 1");
    ASSERT_TRUE(ozra::dados::escreverManifesto(distribuida));
    ASSERT_EQ(ozra::dados::instalarDadosDistribuidos(distribuida, c->pastaDados).copiados,
              QStringList({"filtros/osso.flt"}));
    // The package brings its own version (the shipped one was emptied).
    gravarArquivo(caminhoDados("filtros/osso.flt"), "");
    servico.manifesto(ServicoDadosFalso::montarManifesto({{"filtros/osso.flt.deploy", 11, {}}}));
    servico.arquivo(QStringLiteral("filtros/osso.flt.deploy"), "do servico!");
    ASSERT_TRUE(verificarDownloadDados(kApp));
    ASSERT_EQ(lerArquivo(caminhoDados("filtros/osso.flt")), "do servico!");

    gravarArquivo(distribuida + "/filtros/osso.flt", "versao 2");
    ASSERT_TRUE(ozra::dados::escreverManifesto(distribuida));
    const ozra::dados::ResultadoInstalacao r = ozra::dados::instalarDadosDistribuidos(distribuida, c->pastaDados);
    EXPECT_TRUE(r.mantidos.contains("filtros/osso.flt"));
    EXPECT_TRUE(r.atualizados.isEmpty());
    EXPECT_EQ(lerArquivo(caminhoDados("filtros/osso.flt")), "do servico!");
}

// The upload engine against the test cloud over TLS: the 1 GiB bound, the
// batches, the type filter, the files already stored, a file that will not
// open, a stall, a cancel, the server's error and a redirect, and the
// progress that never goes back.
#include "app/CConfiguracaoGlobal.h"
#include "cloud/EnvioArquivosNuvem.h"
#include "support/AmbienteTeste.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/LimitesRede.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ozra::teste;

namespace {

// Runs the upload engine against a local test server and checks both sides: what the engine
// returns (success, error text, refused names) and what the server received. The fixture starts a
// new server for a test, writes its address to the global configuration and supplies temporary
// files. Tests then call the engine through a small wrapper and count the requests on one route.
// That count accumulates within a test, so later checks compare with an earlier total.
const QString kUid = QStringLiteral("9a8b7c6d-0000-4000-8000-000000000132");
// Repeats the value of kUid and ends in folder 00. Requests are looked up by this path, so a
// change to kUid must be made here as well.
const QByteArray kRota = "/api/v1/Storage/Upload/9a8b7c6d-0000-4000-8000-000000000132/00/dcm";

// The members' order matters: they are destroyed in reverse, so the engine goes before the server,
// the folder and the certificate trust it was used with.
class EnvioArquivos : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder or its server.
        ASSERT_TRUE(pasta.isValid());
        nuvem = std::make_unique<ServidorNuvemTeste>();
        ASSERT_TRUE(nuvem->ouvindo());
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
        temposRede().envioOciosoMs = 30000;
    }
    // The idle time is global and one test shortens it. Restoring it here works even when that
    // test stops at a failed assertion.
    void TearDown() override { temposRede().envioOciosoMs = 30000; }

    /// A file of `tamanho` bytes: its name repeated, or a sparse one when
    /// `esparso`.
    QString criar(const QString& nome, qint64 tamanho, bool esparso = false) {
        // WriteOnly truncates, so creating the same name again in a test replaces the earlier
        // file.
        const QString c = QDir(pasta.path()).filePath(nome);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (esparso) {
            // Sets the length without writing data, which keeps files of up to 1 GiB quick to
            // make.
            EXPECT_TRUE(f.resize(tamanho));
        } else {
            // The name is repeated until it is long enough and then cut: "c.dcm" at 3 bytes gives
            // "c.d". The cut takes an int, so sizes beyond that range need the sparse form.
            QByteArray dados;
            while (dados.size() < tamanho) dados += nome.toUtf8();
            f.write(dados.left(int(tamanho)));
        }
        return c;
    }
    int pedidos() const { return nuvem->pedidos(kRota).size(); }
    // Passes no progress callback. The error text is overwritten on success too, so text left from
    // an earlier call cannot satisfy a later check.
    bool enviar(const QStringList& caminhos, QString* erro = nullptr, QStringList* recusados = nullptr) {
        QString e;
        const bool ok = envio.enviarArquivosDicom(kUid, caminhos, {}, &e, recusados);
        if (erro) *erro = e;
        return ok;
    }

    ConfiancaCertificadoTeste confianca;
    QTemporaryDir pasta;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    CEnvioArquivosNuvem envio;
};

// "page.html.txt" is blocked by its middle part although it ends in txt, and "a. EXE .dcm" shows
// that case and surrounding spaces do not matter. A name with no dot has no part to check.
TEST(EnvioArquivosTipos, TheFilterLooksAtEveryPartAfterTheFirstDot) {
    struct Caso {
        const char* nome;
        bool bloqueado;
    } casos[] = {{"notes.TXT", false}, {".bashrc", false},      {"script.PS1", true},  {"page.html.txt", true},
                 {"LEIAME", false},    {"volume-0.dfx", false}, {"a. EXE .dcm", true}, {"foto.svg", true}};
    for (const Caso& c : casos) EXPECT_EQ(extensaoBloqueada(QString::fromUtf8(c.nome)), c.bloqueado) << c.nome;
}

TEST_F(EnvioArquivos, ExactlyOneGibibyteIsSentAndOneByteMoreCancelsEverything) {
    // The server counts the body and keeps only its head.
    nuvem->http().guardarCorpoAte(64 * 1024);
    const QString limite = criar(QStringLiteral("limite.dcm"), kLimiteArquivoEnvio, true);
    ASSERT_TRUE(enviar({limite}));
    ASSERT_EQ(pedidos(), 1);
    const PedidoHttp p = nuvem->pedidos(kRota).first();
    // The multipart headers add to the file's bytes, so a complete upload must be larger than the
    // file itself.
    EXPECT_GT(p.tamanhoCorpo, kLimiteArquivoEnvio);
    EXPECT_TRUE(p.corpo.contains("name=\"arquivo0\"; filename=\"limite.dcm\""));

    const QString pequeno = criar(QStringLiteral("pequeno.dcm"), 10);
    // The oversized file comes second on purpose: the sizes have to be checked for the whole list
    // before the first batch leaves.
    const QString grande = criar(QStringLiteral("grande.dcm"), kLimiteArquivoEnvio + 1, true);
    QString erro;
    EXPECT_FALSE(enviar({pequeno, grande}, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("Estes arquivos passam do limite de 1 GB por arquivo e o envio foi cancelado: "
                                      "grande.dcm"));
    EXPECT_EQ(pedidos(), 1) << "the oversized file costs no request, nor does the small one";
}

// Thirteen small files split 12 + 1, two of 40 MiB split because 80 exceeds 64, and a single file
// of 100 MiB still goes, alone in its batch.
TEST_F(EnvioArquivos, FilesAreCutIntoBatchesOfTwelveFilesAndSixtyFourMebibytes) {
    nuvem->http().guardarCorpoAte(64 * 1024);
    struct Caso {
        int arquivos;
        qint64 tamanho;
        int pedidos;
    } casos[] = {{13, 100, 2}, {2, qint64(40) << 20, 2}, {1, qint64(100) << 20, 1}};
    int antes = 0;
    for (const Caso& c : casos) {
        QStringList caminhos;
        // The size is part of the name so that no case reuses a name stored by an earlier one.
        for (int i = 0; i < c.arquivos; ++i)
            caminhos << criar(QStringLiteral("lote%1-%2.dcm").arg(c.tamanho).arg(i), c.tamanho, c.tamanho > 1000);
        EXPECT_TRUE(enviar(caminhos));
        EXPECT_EQ(pedidos() - antes, c.pedidos) << c.arquivos << " x " << c.tamanho;
        EXPECT_EQ(envio.pedidosUltimoEnvio(), c.pedidos);
        antes = pedidos();
    }
    // a and b fill the first batch exactly, so the single byte of c opens a second. d is over the
    // bound by itself and cannot join c, which gives three batches.
    const QVector<SLoteEnvio> lotes = montarLotesEnvio(
        {criar("a", 60 << 20, true), criar("b", 4 << 20, true), criar("c", 1, true), criar("d", 70 << 20, true)});
    ASSERT_EQ(lotes.size(), 3);
    EXPECT_EQ(lotes[0].arquivos.size(), 2) << "60 + 4 MiB is exactly the bound";
    EXPECT_EQ(lotes[1].arquivos.size(), 1);
    EXPECT_EQ(lotes[2].total, qint64(70) << 20);
}

TEST_F(EnvioArquivos, BlockedTypesAreRefusedAndNamedAndTheRestLandsInTheCloud) {
    QStringList recusados;
    const QStringList caminhos{criar("notes.TXT", 5), criar(".bashrc", 5), criar("script.PS1", 5),
                               criar("page.html.txt", 5)};
    ASSERT_TRUE(enviar(caminhos, nullptr, &recusados));
    EXPECT_EQ(recusados, (QStringList{"script.PS1", "page.html.txt"}));
    EXPECT_EQ(nuvem->arquivos(kUid, "00"), (QStringList{"notes.TXT", ".bashrc"}));

    QString erro;
    recusados.clear();
    // With the one path left blocked, the run fails before any request, so the count below stays
    // at 1.
    EXPECT_FALSE(enviar({caminhos[2]}, &erro, &recusados));
    EXPECT_EQ(erro, QString::fromUtf8("Nenhum arquivo da pasta pode ser enviado (tipo de arquivo não permitido)."));
    EXPECT_EQ(pedidos(), 1);
}

TEST_F(EnvioArquivos, FilesStoredWithTheSameNameAndSizeInFolderZeroAreSkipped) {
    const QString igual = criar("igual.dcm", 8);
    const QString outroTamanho = criar("tamanho.dcm", 8);
    const QString outraPasta = criar("pasta.dcm", 8);
    const QString regravado = criar("paciente.cef", 8);
    const QDateTime passado = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QDateTime futuro = QDateTime::currentDateTimeUtc().addSecs(3600);
    // The stored bytes differ from the local ones, so the skip rests on name, size and date, not
    // on content. The future date keeps the stored copy newer than the file just written.
    nuvem->adicionarArquivo(kUid, "00", "igual.dcm", QByteArray(8, 'x'), futuro);
    nuvem->adicionarArquivo(kUid, "00", "tamanho.dcm", QByteArray(9, 'x'));
    nuvem->adicionarArquivo(kUid, "01", "pasta.dcm", QByteArray(8, 'x'));
    // Stored an hour before the local file was last written.
    nuvem->adicionarArquivo(kUid, "00", "paciente.cef", QByteArray(8, 'x'), passado);
    ASSERT_TRUE(enviar({igual, outroTamanho, outraPasta, regravado}));
    ASSERT_EQ(pedidos(), 1);
    QStringList enviados;
    for (const ParteFormulario& p : ServidorHttpTeste::partes(nuvem->pedidos(kRota).first()))
        enviados << QString::fromUtf8(p.disposicao);
    // Numbering starts after the skip: igual.dcm takes no position, so tamanho.dcm is arquivo0.
    EXPECT_EQ(enviados, (QStringList{"form-data; name=\"arquivo0\"; filename=\"tamanho.dcm\"",
                                     "form-data; name=\"arquivo1\"; filename=\"pasta.dcm\"",
                                     "form-data; name=\"arquivo2\"; filename=\"paciente.cef\""}));

    // Everything is stored now, dated at its arrival: nothing is sent.
    ASSERT_TRUE(enviar({igual, outroTamanho, outraPasta, regravado}));
    EXPECT_EQ(pedidos(), 1);
    // Having nothing left to send counts as success, unlike a list whose files are all blocked or
    // cannot be opened.
    EXPECT_EQ(envio.pedidosUltimoEnvio(), 0);
}

TEST_F(EnvioArquivos, AFileThatDoesNotOpenIsLeftOutAndThePartsKeepTheirPositions) {
    // The path is never created, so opening it fails.
    const QString sumido = QDir(pasta.path()).filePath("sumido.dcm");
    QStringList recusados;
    ASSERT_TRUE(enviar({criar("a.dcm", 3), sumido, criar("c.dcm", 3)}, nullptr, &recusados));
    EXPECT_EQ(recusados, QStringList{"sumido.dcm"});
    ASSERT_EQ(pedidos(), 1);
    const QList<ParteFormulario> partes = ServidorHttpTeste::partes(nuvem->pedidos(kRota).first());
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[0].disposicao.contains("name=\"arquivo0\"; filename=\"a.dcm\""));
    // The missing file keeps its position: arquivo1 is absent and c.dcm stays arquivo2 instead of
    // moving down.
    EXPECT_TRUE(partes[1].disposicao.contains("name=\"arquivo2\"; filename=\"c.dcm\""));
    EXPECT_EQ(partes[1].corpo, QByteArray("c.d"));

    QString erro;
    EXPECT_FALSE(enviar({sumido}, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("Não foi possível abrir os arquivos selecionados."));
    EXPECT_EQ(pedidos(), 1);
}

TEST_F(EnvioArquivos, AFailedRequestEndsTheRunWithItsOwnText) {
    const QString arquivo = criar("falha.dcm", 16);
    struct Caso {
        FalhaNuvem falha;
        QString esperado;
    } casos[] = {{FalhaNuvem::Mudo, QString::fromUtf8("Tempo de conexão esgotado.")},
                 {FalhaNuvem::Erro500Message, QString::fromUtf8("Armazenamento cheio.")},
                 {FalhaNuvem::Redirecionar, QStringLiteral("Falha ao enviar os arquivos.")}};
    // Shortens the wait for the silent server, which would otherwise last the fixture's 30
    // seconds.
    temposRede().envioOciosoMs = 400;
    for (const Caso& c : casos) {
        // The same text is given for all three faults, but it is expected back just for the 500
        // reply; the other two must show the engine's own messages.
        nuvem->falhar(kRota, c.falha, QString::fromUtf8("Armazenamento cheio."));
        QString erro;
        EXPECT_FALSE(enviar({arquivo}, &erro)) << c.esperado.toStdString();
        EXPECT_EQ(erro, c.esperado);
    }
    nuvem->falhar(kRota, FalhaNuvem::Nenhuma);
    EXPECT_TRUE(nuvem->arquivos(kUid, "00").isEmpty()) << "a redirect is no acceptance";
}

TEST_F(EnvioArquivos, CancelAbortsTheRunningRequestsAndTheRunFails) {
    // A silent server leaves the requests unanswered, so all three are still running when the
    // cancel comes.
    nuvem->falhar(kRota, FalhaNuvem::Mudo);
    QStringList caminhos;
    for (int i = 0; i < 30; ++i) caminhos << criar(QStringLiteral("c%1.dcm").arg(i), 10);
    // Cancelled once the server holds the three batches' requests, which
    // reach it when a loaded machine gets to them (a fixed 200 ms was not
    // always enough); after 10 s all the same, so that the run ends.
    QElapsedTimer relogio;
    relogio.start();
    QTimer sonda;
    sonda.setInterval(10);
    // enviar blocks until the run ends, so the cancel has to come from a timer served by the event
    // loop that runs during that wait.
    QObject::connect(&sonda, &QTimer::timeout, &envio, [this, &sonda, &relogio] {
        if (pedidos() < 3 && relogio.elapsed() < 10000) return;
        // Stopped before cancelling, so that a later tick cannot cancel a second time.
        sonda.stop();
        EXPECT_EQ(envio.respostasEnvioEmAndamento.size(), 3) << "30 files make three batches, all running";
        envio.cancelarEnviosEmAndamento();
    });
    sonda.start();
    EXPECT_FALSE(enviar(caminhos));
    EXPECT_TRUE(envio.cancelamentoEnvioSolicitado);
    EXPECT_TRUE(envio.respostasEnvioEmAndamento.isEmpty());
    // Still three: the cancel neither starts another request nor repeats one.
    EXPECT_EQ(pedidos(), 3);
}

TEST_F(EnvioArquivos, TheProgressNeverGoesBackAndEndsAtOneHundred) {
    nuvem->http().guardarCorpoAte(64 * 1024);
    QStringList caminhos;
    for (int i = 0; i < 10; ++i) caminhos << criar(QStringLiteral("p%1.dcm").arg(i), qint64(20) << 20, true);
    QList<int> vistos;
    QString erro;
    // Calls the engine directly because the fixture's wrapper passes no progress callback.
    ASSERT_TRUE(envio.enviarArquivosDicom(
        kUid, caminhos, [&](int p) { vistos << p; }, &erro, nullptr));
    ASSERT_FALSE(vistos.isEmpty());
    // Strictly greater, so a repeated percentage fails as well as a falling one.
    for (int i = 1; i < vistos.size(); ++i) EXPECT_GT(vistos[i], vistos[i - 1]);
    EXPECT_EQ(vistos.last(), 100);
    // Three files of 20 MiB fit in 64 MiB and a fourth would make 80, so ten files go as 3 + 3 + 3
    // + 1.
    EXPECT_EQ(pedidos(), 4);
}

}  // namespace

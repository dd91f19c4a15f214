// The case download of an appointment's cloud files against the test
// cloud's storage service over TLS: thirty files six at a time with a
// progress that never goes back, a present file not asked again, every bad
// answer and hostile link failing with nothing left behind, the cancel,
// the free-space refusal, and the single download with progress.
#include "app/CConfiguracaoGlobal.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"
#include "support/AmbienteTeste.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/LimitesRede.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ozra::teste;

namespace {

// Part of the links and of the server's paths, but not of the local path, which is made of the
// series and the name.
const QString kUid = QStringLiteral("6f1c2b3a-0000-4000-8000-00000000d128");

// The letters run round the alphabet from a start that moves with i, so conteudo(1, 3) is "bcd"
// and neighbouring files differ in each byte. Contents that were swapped or shifted therefore show
// in a comparison.
QByteArray conteudo(int i, int tamanho) {
    QByteArray b(tamanho, '\0');
    for (int k = 0; k < tamanho; ++k) b[k] = char('a' + (i + k) % 26);
    return b;
}

// A file that cannot be opened gives a text of its own, so it is not mistaken for an empty file.
QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Creates the folders on the way and counts a short write as a failure, so a test does not go on
// with half a file.
bool gravarArquivo(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

/// Every file below `pasta` whose name ends in ".download".
QStringList temporarios(const QString& pasta) {
    QStringList r;
    // Hidden files are walked too, because a temporary file whose name starts with a dot would
    // otherwise go unnoticed.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        if (c.endsWith(QLatin1String(".download"))) r << c;
    }
    return r;
}

// Each test gets its own server and root folder, but the storage address and the idle time are
// global to the process. SetUp therefore sets both, and TearDown puts them back so that no later
// test meets the values of this one.
class DownloadNuvem : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        ASSERT_TRUE(raiz.isValid());
        nuvem = std::make_unique<ServidorNuvemTeste>();
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem->baseArmazenamento(),
                                          false);
        // Long enough that a dripping answer is not taken for a stalled one; the test of bad
        // answers lowers it.
        temposRede().ociosoMs = 30000;
    }
    void TearDown() override {
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
        temposRede().ociosoMs = 30000;
    }
    /// A file of the storage list as the test cloud links it.
    SArquivoNuvem listado(const QString& serie, const QString& nome, qint64 tamanho) const {
        // The name goes into the link as given, so a caller whose name needs encoding has to pass
        // it already encoded.
        SArquivoNuvem a;
        a.pasta = serie;
        a.nome = nome;
        a.tamanho = tamanho;
        a.link = QStringLiteral("%1/arquivos/%2/%3/%4").arg(nuvem->baseArmazenamento(), kUid, serie, nome);
        return a;
    }
    // Has to match the path in the link of listado, since both the scripted answers and the
    // counted requests are found by it.
    static QByteArray caminhoServidor(const QString& serie, const QString& nome) {
        return QStringLiteral("/arquivos/%1/%2/%3").arg(kUid, serie, nome).toUtf8();
    }
    // Where the download is expected to put the file: series 01 and IM0000.dcm give
    // arquivos/01/IM0000.dcm below the root.
    QString destino(const QString& serie, const QString& nome) const {
        return raiz.path() + QStringLiteral("/arquivos/%1/%2").arg(serie, nome);
    }
    // Counts requests, not successes, so 0 proves that the file was never asked for.
    int pedidosDe(const QByteArray& caminho) const { return nuvem->http().pedidos(caminho).size(); }

    // Declared before the server, so it exists before the server starts and is destroyed after it.
    ConfiancaCertificadoTeste confianca;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    QTemporaryDir raiz;
};

TEST_F(DownloadNuvem, ThirtyFilesSixAtATimeUnderTheRootWithAProgressThatNeverGoesBack) {
    QVector<SArquivoNuvem> arquivos;
    qint64 total = 0;
    for (int i = 0; i < 30; ++i) {
        const QString nome = QStringLiteral("IM%1.dcm").arg(i, 4, 10, QLatin1Char('0'));
        // The size differs from file to file as well, so a mix-up between two transfers shows in
        // the length too.
        const QByteArray dados = conteudo(i, 3000 + i);
        nuvem->adicionarArquivo(kUid, QStringLiteral("01"), nome, dados);
        // Each answer drips, so that the transfers overlap.
        nuvem->http().roteiro(caminhoServidor("01", nome), RespostaRoteiro::gotejar(dados, 3, 15));
        arquivos << listado(QStringLiteral("01"), nome, dados.size());
        total += dados.size();
    }
    // A blank in the name arrives percent-encoded in the link.
    nuvem->adicionarArquivo(kUid, QStringLiteral("01"), QStringLiteral("com espaco.txt"), "espaco");
    // The list has the encoded name, while the server's file and the expected local file have a
    // real blank.
    SArquivoNuvem espaco = listado(QStringLiteral("01"), QStringLiteral("com%20espaco.txt"), 6);
    arquivos << espaco;
    total += 6;
    // Already here with its listed size: not asked for.
    const QByteArray presente = conteudo(99, 20000);
    // The server could deliver this file too, so only the request count further down shows that it
    // was skipped.
    nuvem->adicionarArquivo(kUid, QStringLiteral("01"), QStringLiteral("presente.dcm"), presente);
    ASSERT_TRUE(gravarArquivo(destino("01", "presente.dcm"), presente));
    arquivos << listado(QStringLiteral("01"), QStringLiteral("presente.dcm"), presente.size());
    total += presente.size();
    // Here with another size: fetched again and replaced.
    nuvem->adicionarArquivo(kUid, QStringLiteral("01"), QStringLiteral("velho.dcm"), "novo conteudo");
    ASSERT_TRUE(gravarArquivo(destino("01", "velho.dcm"), "antigo"));
    // The listed 13 is the length of the new content, while the copy on disk has 6 bytes, and that
    // difference is what causes the fetch.
    arquivos << listado(QStringLiteral("01"), QStringLiteral("velho.dcm"), 13);
    total += 13;

    ControleDownloadNuvem controle;
    QList<int> passos;
    // The steps are collected in the order they are reported, which the sorted check below relies
    // on.
    controle.progresso = [&](int p) { passos << p; };
    QStringList concluidos;
    // The result is true when something failed or was cancelled, so false is the success here. The
    // single download below returns the opposite.
    EXPECT_FALSE(baixarArquivosNuvem(arquivos, kUid, raiz.path(), total, &concluidos, controle));
    EXPECT_TRUE(controle.emAndamento.isEmpty());

    // The list has 33 entries; the one already present is not reported, because nothing was
    // fetched for it.
    EXPECT_EQ(concluidos.size(), 32) << "thirty, the blank one and the replaced one";
    for (int i = 0; i < 30; ++i) {
        const QString nome = QStringLiteral("IM%1.dcm").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(lerArquivo(destino("01", nome)), conteudo(i, 3000 + i)) << nome.toStdString();
        // Neither the group nor other users may read a downloaded file.
        EXPECT_EQ(QFileInfo(destino("01", nome)).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    }
    EXPECT_EQ(lerArquivo(destino("01", "com espaco.txt")), QByteArray("espaco"));
    EXPECT_EQ(lerArquivo(destino("01", "velho.dcm")), QByteArray("novo conteudo"));
    EXPECT_EQ(pedidosDe(caminhoServidor("01", "presente.dcm")), 0);
    EXPECT_EQ(lerArquivo(destino("01", "presente.dcm")), presente);
    EXPECT_TRUE(temporarios(raiz.path()).isEmpty()) << temporarios(raiz.path()).join(' ').toStdString();

    // The index 1 is the storage port, the same number the requests below carry. The upper bound
    // alone would also hold for transfers one after another, so the next check asks for an
    // overlap.
    EXPECT_LE(nuvem->http().maximoSimultaneos(1), kDownloadsSimultaneosNuvem);
    EXPECT_GE(nuvem->http().maximoSimultaneos(1), 2) << "the transfers overlap";
    ASSERT_FALSE(passos.isEmpty());
    // Equal neighbours are allowed: a percentage may be reported twice, but may not fall.
    EXPECT_TRUE(std::is_sorted(passos.begin(), passos.end()));
    EXPECT_EQ(passos.last(), 100);
    // The total is 110454 bytes and the present file has 20000 of them, about 18 percent before
    // the first byte arrives.
    EXPECT_GT(passos.first(), 0) << "the present file counts as done at once";
    // The storage service runs on a port of its own, and its requests carry
    // no account.
    EXPECT_NE(nuvem->baseArmazenamento(), nuvem->base());
    // Goes through the requests of the whole server and not just the storage port, so a call to
    // the account service would be noticed.
    for (const PedidoHttp& p : nuvem->pedidos()) {
        EXPECT_EQ(p.porta, 1) << p.alvo.constData();
        EXPECT_FALSE(p.cabecalhos.contains("authorization"));
        EXPECT_FALSE(p.alvo.contains("senha") || p.alvo.contains("email")) << p.alvo.constData();
        EXPECT_TRUE(p.corpo.isEmpty());
    }
}

TEST_F(DownloadNuvem, EveryBadAnswerOrHostileLinkFailsAndLeavesNothing) {
    // The stalled answer ends only through the idle time, which would take 30 seconds at the
    // fixture's value.
    temposRede().ociosoMs = 400;
    // A working second server that gets the same scripted answers. A request sent to it by mistake
    // would be answered and counted, and not just fail to connect.
    ServidorHttpTeste outro(ServidorHttpTeste::Protocolo::Https);
    const QByteArray cem = conteudo(1, 100);
    struct Caso {
        const char* nome;
        RespostaRoteiro resposta;
        qint64 listado;
        bool linkOutroHost;
        const char* link;  ///< in place of the test cloud's, when given
    };
    // With no announced size, the excess shows only by counting what arrives: 300 bytes where the
    // list promised 100.
    RespostaRoteiro semTamanho = RespostaRoteiro::texto(200, conteudo(2, 300), "application/octet-stream");
    semTamanho.tamanhoAnunciado = -2;
    // In "cortado" the connection ends after 40 of 100 bytes, and in "parado" it stays open after
    // 10. The path of "ponto-ponto" climbs out of three folders, so resolved it would be
    // /fora.dcm, the path checked after the loop.
    const Caso casos[] = {
        {"cortado", RespostaRoteiro::cortar(cem.left(40), 100), 100, false, nullptr},
        {"maior-que-o-listado", RespostaRoteiro::texto(200, conteudo(2, 300)), 100, false, nullptr},
        {"maior-sem-tamanho", semTamanho, 100, false, nullptr},
        {"404", RespostaRoteiro::texto(404, "nao achado"), 100, false, nullptr},
        {"500", RespostaRoteiro::texto(500, "erro"), 100, false, nullptr},
        {"desvio", RespostaRoteiro::redirecionar(302, outro.base().toUtf8() + "arquivo"), 100, false, nullptr},
        {"parado", RespostaRoteiro::travar(cem.left(10), 100), 100, false, nullptr},
        {"outro-host", RespostaRoteiro::texto(200, cem), 100, true, nullptr},
        {"ponto-ponto", RespostaRoteiro::texto(200, cem), 100, false, "/arquivos/%1/01/../../../fora.dcm"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome) + QStringLiteral(".dcm");
        nuvem->http().roteiro(caminhoServidor("01", nome), c.resposta);
        outro.roteiro("/arquivos/" + kUid.toUtf8() + "/01/" + nome.toUtf8(), c.resposta);
        SArquivoNuvem a = listado(QStringLiteral("01"), nome, c.listado);
        // Replaces the link only; the name and series stay, so the local destination is the same
        // as in the other cases.
        if (c.linkOutroHost) a.link = outro.base() + QStringLiteral("arquivos/%1/01/%2").arg(kUid, nome);
        if (c.link) a.link = nuvem->baseArmazenamento() + QString::fromLatin1(c.link).arg(kUid);
        // An older copy of another size stays as it was.
        ASSERT_TRUE(gravarArquivo(destino("01", nome), "copia antiga"));
        // A new controller for each case, so that no state of a failed run reaches the next.
        ControleDownloadNuvem controle;
        QStringList concluidos;
        // The listed size is also the total, and true is the failure that each case has to end in.
        EXPECT_TRUE(baixarArquivosNuvem({a}, kUid, raiz.path(), c.listado, &concluidos, controle));
        EXPECT_TRUE(concluidos.isEmpty());
        // The old copy has to survive, so a destination may be replaced only once the new content
        // is complete and accepted.
        EXPECT_EQ(lerArquivo(destino("01", nome)), QByteArray("copia antiga"));
        EXPECT_TRUE(temporarios(raiz.path()).isEmpty());
    }
    // Connections are counted and not requests, so even a connection that was opened and then
    // dropped would fail this.
    EXPECT_EQ(outro.maximoConexoes(), 0) << "no other host is ever asked, nor followed to";
    EXPECT_TRUE(nuvem->http().pedidos("/fora.dcm").isEmpty());
    // Nothing was written outside the root: the only files are the copies.
    QDirIterator it(raiz.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) EXPECT_EQ(QFileInfo(it.next()).path(), raiz.path() + "/arquivos/01");
    // The walk above sees only what is inside the root, so the folder next to it is looked at
    // separately.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(raiz.path()).path() + "/fora.dcm"));

    // A folder of the way that is a link out of the root stops the file.
    QTemporaryDir fora;
    // The arquivos folder exists only because the cases above wrote their copies into it; the link
    // could not be created without it.
    ASSERT_TRUE(QFile::link(fora.path(), raiz.path() + "/arquivos/02"));
    // The server would deliver this file with the right size, so the linked folder is the only
    // reason left for a failure.
    nuvem->adicionarArquivo(kUid, QStringLiteral("02"), QStringLiteral("IM1.dcm"), cem);
    ControleDownloadNuvem controle;
    EXPECT_TRUE(baixarArquivosNuvem({listado(QStringLiteral("02"), QStringLiteral("IM1.dcm"), 100)}, kUid, raiz.path(),
                                    100, nullptr, controle));
    // Looks in the folder the link leads to, since that is where a followed link would have put
    // the file.
    EXPECT_TRUE(QDir(fora.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The folder is checked before anything is asked of the server, so a refused destination costs
    // no request.
    EXPECT_TRUE(nuvem->http().pedidos(caminhoServidor("02", "IM1.dcm")).isEmpty());
    // A destination name that is a link to a file elsewhere stops it too.
    ASSERT_TRUE(gravarArquivo(fora.path() + "/alvo.dcm", "de outro lugar"));
    ASSERT_TRUE(QFile::link(fora.path() + "/alvo.dcm", destino("01", "ligado.dcm")));
    nuvem->adicionarArquivo(kUid, QStringLiteral("01"), QStringLiteral("ligado.dcm"), cem);
    // The controller of the run before is used again: a failed run does not count as a cancelled
    // one.
    EXPECT_TRUE(baixarArquivosNuvem({listado(QStringLiteral("01"), QStringLiteral("ligado.dcm"), 100)}, kUid,
                                    raiz.path(), 100, nullptr, controle));
    // The linked file must keep its content, which writing through the link would have changed.
    EXPECT_EQ(lerArquivo(fora.path() + "/alvo.dcm"), QByteArray("de outro lugar"));
    EXPECT_TRUE(nuvem->http().pedidos(caminhoServidor("01", "ligado.dcm")).isEmpty());
}

TEST_F(DownloadNuvem, SizesBeyondTheFreeSpaceAreRefusedBeforeAnyRequest) {
    nuvem->adicionarArquivo(kUid, QStringLiteral("01"), QStringLiteral("enorme.dcm"), "x");
    ControleDownloadNuvem controle;
    // The cast comes before the shift because 1 << 60 does not fit in an int. The result is
    // 1152921504606846976 bytes, far more than a test disk has free.
    const qint64 enorme = qint64(1) << 60;
    EXPECT_TRUE(baixarArquivosNuvem({listado(QStringLiteral("01"), QStringLiteral("enorme.dcm"), enorme)}, kUid,
                                    raiz.path(), enorme, nullptr, controle));
    // The one-byte answer would fail on its size as well, so the missing request is what proves
    // that the refusal came from the free space.
    EXPECT_TRUE(nuvem->pedidos().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destino("01", "enorme.dcm")));
}

TEST_F(DownloadNuvem, ACancelAbortsTheRunningTransfersAndStartsNoMore) {
    QVector<SArquivoNuvem> arquivos;
    for (int i = 0; i < 12; ++i) {
        const QString nome = QStringLiteral("IM%1.dcm").arg(i);
        const QByteArray dados = conteudo(i, 4000);
        nuvem->adicionarArquivo(kUid, QStringLiteral("01"), nome, dados);
        // The first two are quick; the others drip for seconds.
        nuvem->http().roteiro(caminhoServidor("01", nome),
                              i < 2 ? RespostaRoteiro::texto(200, dados) : RespostaRoteiro::gotejar(dados, 40, 100));
        arquivos << listado(QStringLiteral("01"), nome, dados.size());
    }
    ControleDownloadNuvem controle;
    // The calls below go with the test: the 3 s one would otherwise cancel
    // a controller long gone, in a later test's event loop.
    QObject vida;
    // Handed to the download and read by the progress callback during the run, so finished files
    // have to be added as they come in and not at the end.
    QStringList concluidos;
    // Cancelled once two files are in: from a queued call, as the button's
    // click comes.
    controle.progresso = [&](int) {
        // Several steps may be reported before the queued call runs, so cancelar can be called
        // more than once and has to bear it.
        if (concluidos.size() >= 2 && !controle.cancelamentoPedido)
            QTimer::singleShot(0, &vida, [&controle] { controle.cancelar(); });
    };
    // A second way out: if two files never come in, the run is still cancelled after three
    // seconds.
    QTimer::singleShot(3000, &vida, [&controle] { controle.cancelar(); });
    EXPECT_TRUE(baixarArquivosNuvem(arquivos, kUid, raiz.path(), 12 * 4000, &concluidos, controle));
    EXPECT_TRUE(controle.cancelamentoPedido);
    EXPECT_TRUE(controle.emAndamento.isEmpty());
    // At least the two quick files are in, and not all twelve, so the cancel came in the middle of
    // the run.
    EXPECT_GE(concluidos.size(), 2);
    EXPECT_LT(concluidos.size(), 12);
    // The two quick files free their places for two others. With six places that makes at most
    // eight requests, where twelve would mean that the cancel was ignored.
    EXPECT_LE(nuvem->pedidos().size(), 2 + kDownloadsSimultaneosNuvem) << "nothing started after the cancel";
    EXPECT_TRUE(temporarios(raiz.path()).isEmpty());
    // The list holds local paths. A cancelled transfer must not appear in it, so each file named
    // there has its full 4000 bytes.
    for (const QString& c : concluidos) EXPECT_EQ(QFileInfo(c).size(), 4000);
}

TEST_F(DownloadNuvem, OneFileWithProgressOnlyFromTheStorageAndIntoTheRoot) {
    const QByteArray dados = conteudo(5, 20000);
    nuvem->adicionarArquivo(kUid, QStringLiteral("img"), QStringLiteral("foto.png"), dados);
    nuvem->http().roteiro(caminhoServidor("img", "foto.png"), RespostaRoteiro::gotejar(dados, 4, 20));
    // Only the link is used here, so the listed size of 0 does not matter.
    const QString link = listado(QStringLiteral("img"), QStringLiteral("foto.png"), 0).link;
    // Becomes null by itself when the reply is destroyed, so a caller that aborts through it after
    // the end does not reach a dead object.
    QPointer<QNetworkReply> atual;
    bool viuResposta = false;
    QList<int> passos;
    const auto progresso = [&](int p) {
        passos << p;
        // Remembers whether the reply was set at any step, because it is null again once the call
        // returns.
        viuResposta = viuResposta || atual;
    };
    const QString alvo = raiz.path() + "/foto.png";
    // Here true means success. With 20000 of 40000 bytes done before, the first step is 50, and
    // the 20000 bytes of this file bring it to 100.
    EXPECT_TRUE(baixarArquivoComProgresso(link, alvo, raiz.path(), 20000, 40000, progresso, &atual, 1 << 20));
    EXPECT_EQ(lerArquivo(alvo), dados);
    EXPECT_TRUE(viuResposta) << "the caller held the reply to abort it";
    EXPECT_FALSE(atual);
    ASSERT_FALSE(passos.isEmpty());
    EXPECT_EQ(passos.first(), 50) << "what was done before counts";
    EXPECT_EQ(passos.last(), 100);

    // Refused without a request: another address, a destination outside
    // the root, more than the limit.
    const int antes = nuvem->pedidos().size();
    QTemporaryDir fora;
    // The calls from here on pass no progress function and no place for the reply, which are both
    // optional.
    EXPECT_FALSE(baixarArquivoComProgresso(QStringLiteral("https://127.0.0.2:1/foto.png"), raiz.path() + "/b.png",
                                           raiz.path(), 0, 0, {}, nullptr, 1 << 20));
    EXPECT_FALSE(baixarArquivoComProgresso(link, fora.path() + "/c.png", raiz.path(), 0, 0, {}, nullptr, 1 << 20));
    // The text of this path starts with the root, so comparing the beginnings would accept it;
    // only the resolved path shows that it leads out.
    EXPECT_FALSE(baixarArquivoComProgresso(link, raiz.path() + "/../d.png", raiz.path(), 0, 0, {}, nullptr, 1 << 20));
    // Covers the three calls above. The size limit is tried after this comparison, so that call is
    // held only to returning false and leaving no file.
    EXPECT_EQ(nuvem->pedidos().size(), antes);
    // The file has 20000 bytes and the limit is 1000.
    EXPECT_FALSE(baixarArquivoComProgresso(link, raiz.path() + "/e.png", raiz.path(), 0, 0, {}, nullptr, 1000));
    EXPECT_FALSE(QFileInfo::exists(raiz.path() + "/e.png"));
    EXPECT_TRUE(temporarios(raiz.path()).isEmpty());
    EXPECT_TRUE(QDir(fora.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadNuvem, BytesOfAPictureStopAtTheirMaximumAndTheirTime) {
    RespostaRoteiro semTamanho = RespostaRoteiro::texto(200, conteudo(1, 5000));
    semTamanho.tamanhoAnunciado = -2;
    RespostaRoteiro lento = RespostaRoteiro::texto(200, "tarde");
    lento.atrasoInicioMs = 2000;
    // Exactly 4096 bytes still fit and 5000 do not, whether or not the size is announced. The body
    // of a 404 comes back like any other, so a non-empty result does not mean that the request
    // succeeded.
    const struct {
        const char* nome;
        RespostaRoteiro resposta;
        QByteArray esperado;
    } casos[] = {
        {"cabe", RespostaRoteiro::texto(200, conteudo(1, 4096)), conteudo(1, 4096)},
        {"erro-com-corpo", RespostaRoteiro::texto(404, "nao achado"), "nao achado"},
        {"anuncia-demais", RespostaRoteiro::texto(200, conteudo(1, 5000)), QByteArray()},
        {"sem-tamanho-demais", semTamanho, QByteArray()},
        {"sem-fim", RespostaRoteiro::semFim(QByteArray(1024, 'x')), QByteArray()},
        {"lento", lento, QByteArray()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray caminho = "/b/" + QByteArray(c.nome);
        nuvem->http().roteiro(caminho, c.resposta);
        // Too much or too late gives nothing at all and not the part received so far. The slow
        // answer starts after 2000 ms against the 500 allowed here, long before the 30 seconds of
        // idle time would end it.
        EXPECT_EQ(baixarBytes(nuvem->baseArmazenamento() + QString::fromLatin1(caminho), 500, 4096), c.esperado);
    }
    // A link to a local file gives no bytes, although the general Qt network classes can read such
    // links.
    EXPECT_TRUE(baixarBytes(QStringLiteral("file:///etc/passwd"), 500, 4096).isEmpty());
}

}  // namespace

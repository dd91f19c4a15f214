// The downloads against the HTTP test server: the age limit, answers that
// must not become the file (and leave the old one), the idle time-out at
// its real value and a slow server that never pauses that long, the file
// time from the server, the second download host, the validated
// replacement and the parallel list with its caps.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "support/ServidorHttpTeste.h"
#include "web/DownloadArquivo.h"
#include "web/EnderecoWeb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

using namespace ozra::teste;

namespace {

CConfiguracaoGlobal* preparar() {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->idioma = QStringLiteral("pt-br");
    return c;
}

/// A fresh folder for one case.
QString pasta(const QString& nome) {
    const QString p = pastaPessoal() + "/downloads/" + nome;
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

QStringList entradas(const QString& p) {
    return QDir(p).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

/// The three ways a file is downloaded, each reduced to success or not.
enum class Via { Web, Arquivo, Lista };
const Via kVias[] = {Via::Web, Via::Arquivo, Via::Lista};

const char* nome(Via v) {
    return v == Via::Web ? "requisicaoWeb" : v == Via::Arquivo ? "baixarArquivo" : "baixarListaParalela";
}

/// requisicaoWeb's 0, baixarArquivo's 0 and the list's target all mean
/// success; the other codes are checked where they matter.
int baixar(Via v, const QString& url, const QString& alvo, int* codigo = nullptr) {
    int r = 0;
    switch (v) {
        case Via::Web: r = int(requisicaoWeb(url, alvo)); break;
        case Via::Arquivo: r = baixarArquivo(url.toLatin1(), QFile::encodeName(alvo)); break;
        case Via::Lista: {
            const QByteArray antes = lerArquivo(alvo);
            const auto tempo = estado(alvo).st_mtim;
            baixarListaParalela({{url, alvo}});
            const auto depois = estado(alvo).st_mtim;
            r = (lerArquivo(alvo) != antes || depois.tv_sec != tempo.tv_sec || depois.tv_nsec != tempo.tv_nsec) ? 0 : 1;
            break;
        }
    }
    if (codigo) *codigo = r;
    return r;
}

}  // namespace

// An age limit of d days spares a target whose modification date is at
// most d days before today; 0 always downloads.
TEST(DownloadArquivo, TheAgeLimitSparesACurrentTarget) {
    preparar();
    ServidorHttpTeste servidor;
    servidor.responderPadrao(RespostaRoteiro::texto(200, "fresh"));
    const struct {
        double limite;
        int idade;  ///< days; -1: no target yet
        bool baixa;
    } casos[] = {
        {0, 0, true},  {0, 30, true}, {1, 0, false}, {1, 1, false},  {1, 2, true},  {2, 0, false},
        {2, 2, false}, {2, 3, true},  {1, -1, true}, {0.5, 1, true}, {-1, 0, true},
    };
    for (const bool web : {true, false}) {
        for (const auto& k : casos) {
            SCOPED_TRACE(testing::Message() << (web ? "web " : "arquivo ") << k.limite << " / " << k.idade);
            const QString alvo = pasta("idade") + "/f.bin";
            if (k.idade >= 0) {
                gravarArquivo(alvo, "old");
                ASSERT_TRUE(envelhecer(alvo, k.idade));
            }
            EXPECT_EQ(arquivoAtual(alvo, k.limite), !k.baixa);
            const int antes = servidor.pedidos().size();
            const int r = web ? int(requisicaoWeb(servidor.base() + "f", alvo, k.limite))
                              : baixarArquivo((servidor.base() + "f").toLatin1(), QFile::encodeName(alvo), k.limite);
            EXPECT_EQ(r, 0);
            EXPECT_EQ(servidor.pedidos().size(), antes + (k.baixa ? 1 : 0));
            EXPECT_EQ(lerArquivo(alvo), k.baixa ? "fresh" : "old");
        }
    }
}

// What reaches the file: every body byte in order, nothing of an earlier
// temporary file, a private new file whatever lay under its name.
TEST(DownloadArquivo, ACompleteAnswerBecomesThePrivateTargetInOneRename) {
    preparar();
    ServidorHttpTeste servidor;
    QByteArray corpo;
    for (int i = 0; i < 300000; ++i) corpo += char(i * 7 % 251);
    servidor.roteiro("/dados", RespostaRoteiro::texto(200, corpo, "application/octet-stream"));
    for (const Via v : kVias) {
        SCOPED_TRACE(nome(v));
        const QString p = pasta("completo");
        const QString alvo = p + "/alvo.bin";
        gravarArquivo(alvo, "old target");
        // A link planted under the temporary name is removed, never followed.
        const QString fora = pastaPessoal() + "/fora.txt";
        gravarArquivo(fora, "outside");
        ASSERT_TRUE(QFile::link(fora, alvo + ".download"));
        EXPECT_EQ(baixar(v, servidor.base() + "dados", alvo), 0);
        EXPECT_EQ(lerArquivo(alvo), corpo);
        EXPECT_EQ(lerArquivo(fora), "outside");
        EXPECT_EQ(entradas(p), QStringList{"alvo.bin"});
        const struct stat s = estado(alvo);
        EXPECT_TRUE(S_ISREG(s.st_mode));
        EXPECT_EQ(s.st_mode & 0777, 0600u);
    }
    // The text form: the body in the out-parameter, cleared first. Without
    // a target no 2xx status is needed: a redirect (never followed) answers
    // with its own body, an error status fails and leaves the text empty.
    QString texto = "stale";
    EXPECT_EQ(requisicaoWeb(servidor.base() + "dados", QString(), 0, &texto), 0u);
    EXPECT_EQ(texto, QString::fromUtf8(corpo));
    servidor.roteiro("/302", RespostaRoteiro::texto(302, "see elsewhere").com("Location", "http://127.0.0.1:1/"));
    EXPECT_EQ(requisicaoWeb(servidor.base() + "302", QString(), 0, &texto), 0u);
    EXPECT_EQ(texto, "see elsewhere");
    servidor.roteiro("/404", RespostaRoteiro::texto(404, "missing"));
    EXPECT_EQ(requisicaoWeb(servidor.base() + "404", QString(), 0, &texto), 1u);
    EXPECT_TRUE(texto.isEmpty());
    // Both: the file and the text.
    const QString alvo = pasta("ambos") + "/a.txt";
    servidor.roteiro("/t", RespostaRoteiro::texto(200, "both ways"));
    EXPECT_EQ(requisicaoWeb(servidor.base() + "t", alvo, 0, &texto), 0u);
    EXPECT_EQ(texto, "both ways");
    EXPECT_EQ(lerArquivo(alvo), "both ways");
}

// Answers that are not the whole file fail, keep the old target and leave
// no temporary file: a stall, a cut, a redirect (never followed), an error
// status, an answer past the limit, a size above the free disk space.
TEST(DownloadArquivo, IncompleteOrForeignAnswersKeepTheOldTarget) {
    preparar();
    // The short idle limit ends the stalls; it lasts only for the failures,
    // so that no answer which must arrive whole races it on a loaded machine.
    std::optional<TemposCurtos> tempos(std::in_place, 800);
    ServidorHttpTeste servidor;
    ServidorHttpTeste outro;
    servidor.roteiro("/travado", RespostaRoteiro::travar("abc", 100));
    servidor.roteiro("/cortado", RespostaRoteiro::cortar("abc", 100));
    servidor.roteiro("/redirecionado",
                     RespostaRoteiro::texto(302, "not the file").com("Location", (outro.base() + "f").toUtf8()));
    servidor.roteiro("/movido", RespostaRoteiro::redirecionar(301, (outro.base() + "f").toUtf8()));
    servidor.roteiro("/vazio304", RespostaRoteiro::texto(304, ""));
    servidor.roteiro("/naoachado", RespostaRoteiro::texto(404, "missing"));
    servidor.roteiro("/erro", RespostaRoteiro::json(500, R"({"Message":"failed"})"));
    servidor.roteiro("/mudo", RespostaRoteiro::mudo());
    // More than the disk holds, announced: refused as the headers arrive.
    servidor.roteiro("/enorme", RespostaRoteiro::travar("x", qint64(1) << 60));
    const char* caminhos[] = {"travado",   "cortado", "redirecionado", "movido", "vazio304",
                              "naoachado", "erro",    "mudo",          "enorme"};
    for (const Via v : kVias) {
        for (const char* caminho : caminhos) {
            SCOPED_TRACE(testing::Message() << nome(v) << " " << caminho);
            const QString p = pasta("falhas");
            const QString alvo = p + "/alvo.bin";
            gravarArquivo(alvo, "old target");
            int codigo = -1;
            EXPECT_NE(baixar(v, servidor.base() + caminho, alvo, &codigo), 0);
            if (v == Via::Web) {
                EXPECT_EQ(codigo, 1);
            }
            if (v == Via::Arquivo) {
                EXPECT_EQ(codigo, 2);
            }
            EXPECT_EQ(lerArquivo(alvo), "old target");
            EXPECT_EQ(entradas(p), QStringList{"alvo.bin"});
        }
    }
    EXPECT_TRUE(outro.pedidos().isEmpty());
    tempos.reset();

    // The caller's limit: announced or only counted (no Content-Length).
    servidor.roteiro("/grande", RespostaRoteiro::texto(200, QByteArray(300, 'g')));
    RespostaRoteiro semTamanho = RespostaRoteiro::texto(200, QByteArray(300, 'g'));
    semTamanho.tamanhoAnunciado = -2;
    servidor.roteiro("/contado", semTamanho);
    for (const char* caminho : {"grande", "contado"}) {
        SCOPED_TRACE(caminho);
        const QString p = pasta("limite");
        gravarArquivo(p + "/a", "old");
        EXPECT_EQ(requisicaoWeb(servidor.base() + caminho, p + "/a", 0, nullptr, 100), 1u);
        EXPECT_EQ(lerArquivo(p + "/a"), "old");
        EXPECT_EQ(entradas(p), QStringList{"a"});
        EXPECT_EQ(requisicaoWeb(servidor.base() + caminho, p + "/a", 0, nullptr, 300), 0u);
        EXPECT_EQ(lerArquivo(p + "/a"), QByteArray(300, 'g'));
    }
    // A body that ends with the connection is whole when it ends cleanly.
    const QString p = pasta("semtamanho");
    EXPECT_EQ(baixarArquivo((servidor.base() + "contado").toLatin1(), QFile::encodeName(p + "/b")), 0);
    EXPECT_EQ(lerArquivo(p + "/b"), QByteArray(300, 'g'));
}

// A server that announces fewer bytes than it sends: the file holds the
// announced bytes and never the rest.
TEST(DownloadArquivo, BytesBeyondTheAnnouncedLengthNeverReachTheFile) {
    preparar();
    ServidorHttpTeste servidor;
    RespostaRoteiro mais = RespostaRoteiro::texto(200, "0123456789extra bytes");
    mais.tamanhoAnunciado = 10;
    servidor.roteiro("/mais", mais);
    for (const Via v : kVias) {
        SCOPED_TRACE(nome(v));
        const QString p = pasta("mais");
        gravarArquivo(p + "/a", "old");
        const int r = baixar(v, servidor.base() + "mais", p + "/a");
        EXPECT_EQ(lerArquivo(p + "/a"), r == 0 ? QByteArray("0123456789") : QByteArray("old"));
        EXPECT_EQ(entradas(p), QStringList{"a"});
    }
}

// A write that stores fewer bytes than it was given (here a file-size
// limit, as a full disk) fails the download.
TEST(DownloadArquivo, AShortWriteFailsTheDownload) {
    preparar();
    ServidorHttpTeste servidor;
    servidor.responderPadrao(RespostaRoteiro::texto(200, QByteArray(64 * 1024, 'w')));
    for (const Via v : kVias) {
        SCOPED_TRACE(nome(v));
        const QString p = pasta("curta");
        gravarArquivo(p + "/a", "old");
        int codigo = -1;
        {
            LimiteGravacao limite(10000);
            baixar(v, servidor.base() + "w", p + "/a", &codigo);
        }
        EXPECT_NE(codigo, 0);
        if (v == Via::Web) {
            EXPECT_EQ(codigo, 1);
        }
        if (v == Via::Arquivo) {
            EXPECT_EQ(codigo, 3);
        }
        EXPECT_EQ(lerArquivo(p + "/a"), "old");
        EXPECT_EQ(entradas(p), QStringList{"a"});
    }
    // A target folder that does not exist: no temporary file, nothing sent.
    const int antes = servidor.pedidos().size();
    EXPECT_EQ(requisicaoWeb(servidor.base() + "w", pastaPessoal() + "/nao/existe/a"), 1u);
    EXPECT_EQ(baixarArquivo((servidor.base() + "w").toLatin1(), QFile::encodeName(pastaPessoal() + "/nao/existe/a")),
              3);
    EXPECT_EQ(servidor.pedidos().size(), antes);
    // Only http and https.
    const QString fonte = pastaPessoal() + "/fonte.txt";
    gravarArquivo(fonte, "local bytes");
    const QString destino = pasta("esquema") + "/a";
    EXPECT_EQ(requisicaoWeb(QUrl::fromLocalFile(fonte).toString(), destino), 1u);
    EXPECT_EQ(baixarArquivo(QUrl::fromLocalFile(fonte).toEncoded(), QFile::encodeName(destino)), 3);
    baixarListaParalela({{QUrl::fromLocalFile(fonte).toString(), destino}, {"qrc:/x", destino}});
    EXPECT_FALSE(QFile::exists(destino));
}

// The idle time-out at its real 30,000 ms, for requisicaoWeb on this thread
// and baixarArquivo on another at the same time; and a transfer that never
// pauses that long is not cut off however long it takes (the same rule at a
// shortened value).
TEST(DownloadArquivo, OnlyThirtySecondsWithoutAByteEndATransfer) {
    preparar();
    ServidorHttpTeste servidor;
    servidor.roteiro("/travado", RespostaRoteiro::travar("first bytes", 1000));
    const QString p = pasta("ocioso");
    gravarArquivo(p + "/web", "old");
    gravarArquivo(p + "/arquivo", "old");
    int codigoArquivo = -1;
    QElapsedTimer relogio;
    relogio.start();
    std::thread fio([&] {
        codigoArquivo = baixarArquivo((servidor.base() + "travado").toLatin1(), QFile::encodeName(p + "/arquivo"));
    });
    EXPECT_EQ(requisicaoWeb(servidor.base() + "travado", p + "/web"), 1u);
    fio.join();
    EXPECT_GE(relogio.elapsed(), 30000);
    EXPECT_EQ(codigoArquivo, 2);
    EXPECT_EQ(lerArquivo(p + "/web"), "old");
    EXPECT_EQ(lerArquivo(p + "/arquivo"), "old");
    EXPECT_EQ(entradas(p), (QStringList{"arquivo", "web"}));

    // 4.8 s of data, a piece every 400 ms: twice the idle limit in all, and
    // each piece 2 s inside it, which a loaded machine does not use up.
    TemposCurtos tempos(2400);
    QByteArray corpo;
    for (int i = 0; i < 12; ++i) corpo += QByteArray(1000, char('a' + i));
    servidor.roteiro("/lento", RespostaRoteiro::gotejar(corpo, 12, 400));
    for (const Via v : kVias) {
        SCOPED_TRACE(nome(v));
        const QString alvo = pasta("lento") + "/a";
        EXPECT_EQ(baixar(v, servidor.base() + "lento", alvo), 0);
        EXPECT_EQ(lerArquivo(alvo), corpo);
    }
}

// A size above the free disk space is refused as soon as it is announced,
// not after a stall (the real idle time-out is in force here).
TEST(DownloadArquivo, ASizeAboveTheFreeSpaceIsRefusedAtOnce) {
    preparar();
    ServidorHttpTeste servidor;
    servidor.roteiro("/enorme", RespostaRoteiro::travar("x", qint64(1) << 60));
    servidor.roteiro("/acimaDoLimite", RespostaRoteiro::travar("x", 5000));
    const QString p = pasta("espaco");
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(requisicaoWeb(servidor.base() + "enorme", p + "/a"), 1u);
    EXPECT_EQ(baixarArquivo((servidor.base() + "enorme").toLatin1(), QFile::encodeName(p + "/b")), 2);
    EXPECT_EQ(requisicaoWeb(servidor.base() + "acimaDoLimite", p + "/c", 0, nullptr, 4999), 1u);
    // Far from the 30 s a stalled transfer would take.
    EXPECT_LT(relogio.elapsed(), 20000);
    EXPECT_TRUE(entradas(p).isEmpty());
}

// The cancel flag gives a transfer up while it waits.
TEST(DownloadArquivo, TheCancelFlagEndsAWaitingTransfer) {
    preparar();
    ServidorHttpTeste servidor;
    servidor.roteiro("/travado", RespostaRoteiro::travar("x", 10));
    std::atomic<bool> cancelar{false};
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(300, &vida, [&cancelar] { cancelar = true; });
    QElapsedTimer relogio;
    relogio.start();
    const QString alvo = pasta("cancelar") + "/a";
    EXPECT_EQ(requisicaoWeb(servidor.base() + "travado", alvo, 0, nullptr, kLimiteArquivoPadrao, &cancelar), 1u);
    EXPECT_LT(relogio.elapsed(), 20000);
    EXPECT_TRUE(cancelar);
    EXPECT_TRUE(entradas(pasta("cancelar")).isEmpty());
}

// "DataModif" sets the target's access and modification times, local
// time; a shorter, empty or absent header leaves the time of the transfer.
TEST(DownloadArquivo, TheServersDateSetsTheFileTime) {
    preparar();
    ServidorHttpTeste servidor;
    const qint64 curta = QDateTime(QDate(2024, 3, 5), QTime(14, 30)).toSecsSinceEpoch();
    const qint64 longa = QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)).toSecsSinceEpoch();
    const struct {
        const char* cabecalho;  ///< null: none sent
        qint64 tempo;           ///< 0: the time of the transfer
    } casos[] = {
        {"05/03/2024 14:30", curta}, {"31/12/2019 23:59:58", longa}, {"05/03/2024", 0}, {"", 0}, {nullptr, 0},
        {"32/13/2024 25:61", 0},     {"05/03/2024 14:30:5", 0},
    };
    for (const bool lista : {false, true}) {
        for (const auto& k : casos) {
            SCOPED_TRACE(testing::Message() << (lista ? "lista " : "web ") << (k.cabecalho ? k.cabecalho : "none"));
            RespostaRoteiro r = RespostaRoteiro::texto(200, "dated");
            if (k.cabecalho) r.com("DataModif", k.cabecalho);
            servidor.roteiro("/datado", r);
            const QString alvo = pasta("data") + "/a";
            const qint64 inicio = QDateTime::currentSecsSinceEpoch();
            if (lista)
                baixarListaParalela({{servidor.base() + "datado", alvo}});
            else
                ASSERT_EQ(requisicaoWeb(servidor.base() + "datado", alvo), 0u);
            // Before any read, which would move the access time.
            const struct stat s = estado(alvo);
            ASSERT_EQ(lerArquivo(alvo), "dated");
            if (k.tempo) {
                EXPECT_EQ(s.st_mtime, k.tempo);
                EXPECT_EQ(s.st_atime, k.tempo);
            } else {
                EXPECT_GE(s.st_mtime, inicio - 1);
            }
        }
    }
    // The same rule applied by hand; a missing file is no error.
    const QString f = pasta("manual") + "/m";
    gravarArquivo(f, "x");
    aplicarDataModif(f, "05/03/2024 14:30");
    EXPECT_EQ(estado(f).st_mtime, curta);
    aplicarDataModif(f, "05/03/2024 14:3");  // 15 characters: nothing
    EXPECT_EQ(estado(f).st_mtime, curta);
    aplicarDataModif(pastaPessoal() + "/nao-existe", "05/03/2024 14:30");
}

// "dw" = "2" moves the maker's downloads to the second download host.
TEST(DownloadArquivo, TheSecondDownloadHostReplacesTheMakersHostThenItsDomain) {
    CConfiguracaoGlobal* c = preparar();
    const struct {
        const char* dw;
        const char* host;
        const char* dominio;
        const char* segundo;
        const char* url;
        const char* esperado;
    } casos[] = {
        {"2", "dados.ozradx.com", "ozradx.com", "espelho.net", "https://dados.ozradx.com/a/b?x=dados.ozradx.com",
         "https://espelho.net/a/b?x=espelho.net"},
        {"2", "dados.ozradx.com", "ozradx.com", "espelho.net", "http://www.ozradx.com/f", "http://www.espelho.net/f"},
        {"2", "dados.ozradx.com", "ozradx.com", "espelho.net", "http://outro.org/f", "http://outro.org/f"},
        {"2", "dados.ozradx.com", "ozradx.com", "espelho.net", "http://DADOS.OZRADX.COM/f",
         "http://DADOS.OZRADX.COM/f"},
        {"1", "dados.ozradx.com", "ozradx.com", "espelho.net", "http://dados.ozradx.com/f",
         "http://dados.ozradx.com/f"},
        {"", "dados.ozradx.com", "ozradx.com", "espelho.net", "http://dados.ozradx.com/f", "http://dados.ozradx.com/f"},
        {"2 ", "dados.ozradx.com", "ozradx.com", "espelho.net", "http://dados.ozradx.com/f",
         "http://dados.ozradx.com/f"},
        // An empty pattern skips its own step only.
        {"2", "", "ozradx.com", "espelho.net", "http://dados.ozradx.com/f", "http://dados.espelho.net/f"},
        {"2", "dados.ozradx.com", "", "espelho.net", "http://www.ozradx.com/f", "http://www.ozradx.com/f"},
        {"2", "dados.ozradx.com", "", "espelho.net", "http://dados.ozradx.com/f", "http://espelho.net/f"},
        // No second host: nowhere to go.
        {"2", "dados.ozradx.com", "ozradx.com", "", "http://dados.ozradx.com/f", "http://dados.ozradx.com/f"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.url);
        c->gravarValor("dw", k.dw, false);
        c->gravarValor("HostServicoDados", k.host, false);
        c->gravarValor("DominioFabricante", k.dominio, false);
        c->gravarValor("HostDownload2", k.segundo, false);
        EXPECT_EQ(enderecoSegundoDownload(k.url), k.esperado);
    }
    // The shipped hosts, when the settings are absent.
    for (const char* k : {"HostServicoDados", "DominioFabricante", "HostDownload2"}) c->cacheValores.remove(k);
    EXPECT_EQ(hostFabricante(HostFabricante::ServicoDados), "dados.ozradx.com");
    EXPECT_EQ(hostFabricante(HostFabricante::Dominio), "ozradx.com");
    EXPECT_EQ(hostFabricante(HostFabricante::SegundoDownload), "");

    // baixarArquivo fetches from the host the rewrite gives.
    ServidorHttpTeste servidor;
    servidor.roteiro("/pacote.bin", RespostaRoteiro::texto(200, "from the second host"));
    c->gravarValor("HostServicoDados", "dados.invalid", false);
    c->gravarValor("DominioFabricante", "invalid", false);
    c->gravarValor("HostDownload2", "127.0.0.1", false);
    const QString alvo = pasta("segundo") + "/pacote.bin";
    EXPECT_EQ(baixarArquivo(QStringLiteral("http://dados.invalid:%1/pacote.bin").arg(servidor.porta()).toLatin1(),
                            QFile::encodeName(alvo)),
              0);
    EXPECT_EQ(lerArquivo(alvo), "from the second host");
    EXPECT_EQ(servidor.pedidos("/pacote.bin").size(), 1);
    c->gravarValor("dw", "", false);
}

// Download, validate, replace: the payload is checked before the target is
// touched, and the private folder goes in every case.
TEST(DownloadArquivo, TheValidatedReplacementKeepsTheTargetUnlessThePayloadIsAccepted) {
    preparar();
    const auto escrever = [](const QByteArray& dados) {
        return [dados](const QString&, const QString& caminho) {
            QFile f(caminho);
            return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size() ? 0 : 1;
        };
    };
    const auto aceitar = [](const QString&) { return true; };
    const auto recusar = [](const QString&) { return false; };
    QByteArray grande;
    for (int i = 0; i < 3 * 1048576 + 17; ++i) grande += char(i % 253);
    const struct {
        const char* nome;
        BaixadorArquivo baixador;
        ValidadorArquivo validador;
        bool ok;
        QByteArray depois;
    } casos[] = {
        {"accepted empty payload", escrever(""), aceitar, true, ""},
        {"accepted payload of several chunks", escrever(grande), aceitar, true, grande},
        {"refused payload", escrever("bad"), recusar, false, "old target"},
        {"failed download", [](const QString&, const QString&) { return 2; }, aceitar, false, "old target"},
        {"no payload file", [](const QString&, const QString&) { return 0; }, aceitar, false, "old target"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const QString p = pasta("validar");
        gravarArquivo(p + "/alvo", "old target");
        QString vista;
        const ValidadorArquivo validador = [&vista, &k](const QString& caminho) {
            vista = caminho;
            return k.validador(caminho);
        };
        EXPECT_EQ(baixarValidarSubstituir("http://x/", p + "/alvo", k.baixador, validador), k.ok);
        EXPECT_EQ(lerArquivo(p + "/alvo"), k.depois);
        EXPECT_EQ(entradas(p), QStringList{"alvo"});
        if (!vista.isEmpty()) {
            EXPECT_TRUE(vista.startsWith(p + "/.download-")) << vista.toStdString();
            EXPECT_TRUE(vista.endsWith("/payload"));
        }
    }
    // The target's folder is made when missing; the real downloader.
    ServidorHttpTeste servidor;
    servidor.responderPadrao(RespostaRoteiro::texto(200, "payload"));
    const QString alvo = pastaPessoal() + "/validar-novo/a/b/alvo";
    QDir(pastaPessoal() + "/validar-novo").removeRecursively();
    const BaixadorArquivo web = [](const QString& url, const QString& caminho) {
        return int(requisicaoWeb(url, caminho));
    };
    EXPECT_TRUE(baixarValidarSubstituir(servidor.base() + "p", alvo, web, aceitar));
    EXPECT_EQ(lerArquivo(alvo), "payload");
    EXPECT_EQ(entradas(QFileInfo(alvo).path()), QStringList{"alvo"});
}

// 45 pairs over four hosts end whole, never more than 20 at once nor more
// than 6 to one host, and the caps are reached; the failed pairs among them
// are skipped; an empty list runs no event loop at all.
TEST(DownloadArquivo, TheParallelListRespectsItsCapsAndEndsWhole) {
    preparar();
    ServidorHttpTeste servidor(ServidorHttpTeste::Protocolo::Http, 4);
    QList<QPair<QString, QString>> pares;
    const QString p = pasta("lista");
    for (int i = 0; i < 45; ++i) {
        RespostaRoteiro r = RespostaRoteiro::texto(200, QByteArray(2000 + i, char('A' + i % 26)));
        r.atrasoInicioMs = 250;
        const QByteArray caminho = "/f" + QByteArray::number(i);
        servidor.roteiro(caminho, r);
        pares.append({servidor.base(i % 4) + caminho.mid(1), p + QStringLiteral("/f%1").arg(i)});
    }
    servidor.roteiro("/f7", RespostaRoteiro::texto(404, "missing"));
    pares.append({"file:///etc/hostname", p + "/local"});
    pares.append({servidor.base() + "f8", pastaPessoal() + "/sem/pasta/f8"});
    baixarListaParalela(pares);
    for (int i = 0; i < 45; ++i) {
        const QByteArray esperado = i == 7 ? QByteArray() : QByteArray(2000 + i, char('A' + i % 26));
        EXPECT_EQ(lerArquivo(p + QStringLiteral("/f%1").arg(i)), esperado) << i;
    }
    EXPECT_EQ(entradas(p).size(), 44);
    // The two pairs that cannot start ask nothing.
    EXPECT_EQ(servidor.pedidos().size(), 45);
    EXPECT_EQ(servidor.maximoSimultaneos(), 20);
    for (int porta = 0; porta < 4; ++porta) {
        EXPECT_LE(servidor.maximoSimultaneos(porta), 6) << porta;
        EXPECT_GE(servidor.maximoSimultaneos(porta), 4) << porta;
    }

    bool laco = false;
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(0, &vida, [&laco] { laco = true; });
    baixarListaParalela({});
    EXPECT_FALSE(laco);
    QCoreApplication::processEvents();
    EXPECT_TRUE(laco);
}

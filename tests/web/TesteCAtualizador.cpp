// The folder deployment against a list and file service played by the test
// server: the list's rules, the lock, the comparison by version and date,
// cut, oversized, stalled and HTML answers, links on the way, and that
// nothing that fails its signature (or, without a certificate, anything)
// is committed into the folder.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/AssinaturaTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/ServidorHttpTeste.h"
#include "web/CAtualizador.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QMutex>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <optional>

using namespace ozra::teste;

namespace {

TEST(CAtualizador, DestinoSeguro) {
    const struct {
        const char* nome;
        const char* esperado;
    } casos[] = {
        {"bin\\lib\\libx.so.1.deploy", "bin/lib/libx.so.1"},
        {"/dados/a.xml", "dados/a.xml"},
        {"a#b.txt", "a/b.txt"},
        {"X.DEPLOY", "X"},
        {"../fora", ""},
        {"a/../b", ""},
        {"c:/x", ""},
        {"//servidor/x", ""},
        {"a//b", ""},
        {"a./b", ""},
        {"a /b", ""},
        {".quz-update.ini", ""},
        {".QUZ-UPDATE.lock", ""},
        {"", ""},
        {"a/./b", ""},
        {"linha\nquebrada", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CAtualizador::destinoSeguro(QString::fromUtf8(c.nome)), QString::fromUtf8(c.esperado)) << c.nome;
}

TEST(CAtualizador, LerVersao) {
    EXPECT_EQ(CAtualizador::lerVersao(QStringLiteral(" 7.0 ")), QVersionNumber(7));
    EXPECT_EQ(CAtualizador::lerVersao(QStringLiteral("1.2.3.4")), QVersionNumber({1, 2, 3, 4}));
    EXPECT_TRUE(CAtualizador::lerVersao(QStringLiteral("0.0")).isNull());
    EXPECT_TRUE(CAtualizador::lerVersao(QStringLiteral("1.2a")).isNull());
    EXPECT_TRUE(CAtualizador::lerVersao(QStringLiteral("beta")).isNull());
}

const QString kData = QStringLiteral("01/12/2026 10:30");

struct Implantacao : ::testing::Test {
    const bool comAplicacao = (aplicacao(), true);
    ServidorHttpTeste servidor;
    QTemporaryDir raiz;
    ChavesTeste chaves{raiz.filePath(QStringLiteral("chaves"))};
    QString pasta = raiz.filePath(QStringLiteral("bin"));
    CConfiguracaoGlobal* c = nullptr;
    QMutex mutex;
    QMap<QString, RespostaRoteiro> arquivos;

    void SetUp() override {
        ASSERT_TRUE(chaves.pronto());
        c = configuracaoNova();
        c->gravarValor(QStringLiteral("CertificadoAtualizacao"), chaves.autoridade(), false);
        QDir().mkpath(pasta);
        servidor.roteiroDinamico("/install/getfileupdate.aspx", [this](const PedidoHttp& p) {
            const QString a = QUrlQuery(QUrl(QStringLiteral("http://x") + QString::fromLatin1(p.alvo)))
                                  .queryItemValue(QStringLiteral("arquivo"), QUrl::FullyDecoded);
            QMutexLocker l(&mutex);
            return arquivos.value(a, RespostaRoteiro::texto(404, "nao"));
        });
    }

    void lista(const QByteArray& xml) {
        servidor.roteiro("/cli/p/getdados.aspx", RespostaRoteiro::texto(200, xml, "text/xml"));
    }
    void arquivo(const QString& nome, const RespostaRoteiro& r) {
        QMutexLocker l(&mutex);
        arquivos.insert(nome, r);
    }
    static QByteArray entrada(const QByteArray& nome, qint64 tamanho, const QByteArray& versao = QByteArray()) {
        return "<file><name>" + nome + "</name><versao>" + versao + "</versao><date>" + kData.toUtf8() +
               "</date><size>" + QByteArray::number(tamanho) + "</size></file>";
    }
    bool implantar(QString* erro) {
        return CAtualizador::implantar(servidor.base() + QStringLiteral("cli/p/getdados.aspx?app=ozradx&pasta=1&v=7.0"),
                                       pasta, erro, servidor.base() + QStringLiteral("install/getfileupdate.aspx"));
    }
    QMap<QString, QByteArray> retrato() const {
        QMap<QString, QByteArray> r;
        QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            r.insert(p, lerArquivo(p) + QFileInfo(p).lastModified().toString(Qt::ISODateWithMs).toUtf8());
        }
        return r;
    }
    void gravar(const QString& relativo, const QByteArray& dados) {
        const QString p = QDir(pasta).filePath(relativo);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
};

TEST_F(Implantacao, CasosDeBorda) {
    const QByteArray assinado = chaves.assinar("conteudo assinado");
    const QByteArray pagina = chaves.assinar("<html>ok</html>");
    QLockFile* outra = nullptr;
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        bool esperado;
        const char* erro;    ///< a part of the error text
        const char* criado;  ///< the file a success leaves
    };
    const Caso casos[] = {
        {"a lock held by another deployment",
         [&] {
             lista("<arqs/>");
             outra = new QLockFile(QDir(pasta).filePath(QStringLiteral(".quz-update.lock")));
             ASSERT_TRUE(outra->tryLock(0));
         },
         false, "A pasta esta sendo atualizada ou nao permite escrita.", ""},
        {"duplicates differing only in case",
         [&] { lista("<arqs>" + entrada("Dados/A.xml", 1) + entrada("dados/a.XML", 1) + "</arqs>"); }, false,
         "Entrada invalida ou duplicada: dados/a.XML", ""},
        {"a versao with a non-numeric tail", [&] { lista("<arqs>" + entrada("a.so", 1, "1.2a") + "</arqs>"); }, false,
         "Entrada invalida ou duplicada: a.so", ""},
        {"a versao of zeros only",
         [&] {
             lista("<arqs>" + entrada("zeros.dat", assinado.size(), "0.0") + "</arqs>");
             arquivo(QStringLiteral("zeros.dat"), RespostaRoteiro::texto(200, assinado));
         },
         true, "", "zeros.dat"},
        {"one byte over size",
         [&] {
             lista("<arqs>" + entrada("mais.dat", assinado.size() - 1) + "</arqs>");
             arquivo(QStringLiteral("mais.dat"), RespostaRoteiro::texto(200, assinado));
         },
         false, "tamanho excedido ou falha de escrita", ""},
        {"text/html for an exe",
         [&] {
             lista("<arqs>" + entrada("prog.exe", assinado.size()) + "</arqs>");
             arquivo(QStringLiteral("prog.exe"), RespostaRoteiro::texto(200, assinado, "text/html"));
         },
         false, "Servidor devolveu HTML em vez do arquivo: ", ""},
        {"text/html for .html.deploy",
         [&] {
             lista("<arqs>" + entrada("ajuda/pagina.html.deploy", pagina.size()) + "</arqs>");
             arquivo(QStringLiteral("ajuda/pagina.html.deploy"), RespostaRoteiro::texto(200, pagina, "text/html"));
         },
         true, "", "ajuda/pagina.html"},
        {"a stall",
         [&] {
             lista("<arqs>" + entrada("lento.dat", assinado.size()) + "</arqs>");
             arquivo(QStringLiteral("lento.dat"), RespostaRoteiro::travar(assinado.left(5), assinado.size()));
         },
         false, "tempo esgotado", ""},
        {"an empty list", [&] { lista("<arqs/>"); }, true, "", ""},
        {"a symbolic link on the path",
         [&] {
             QDir().mkpath(raiz.filePath(QStringLiteral("fora")));
             QFile::link(raiz.filePath(QStringLiteral("fora")), QDir(pasta).filePath(QStringLiteral("sub")));
             lista("<arqs>" + entrada("sub/x.dat", assinado.size()) + "</arqs>");
             arquivo(QStringLiteral("sub/x.dat"), RespostaRoteiro::texto(200, assinado));
         },
         false, "Destino contem link simbolico: ", ""},
        {"a DLL with no version and no state",
         [&] {
             gravar(QStringLiteral("velha.dll"), "antiga");
             lista("<arqs>" + entrada("velha.dll", assinado.size(), "2.0") + "</arqs>");
         },
         false, "Versao indisponivel para comparar: ", ""},
        {"a DLL older than the list by its version file",
         [&] {
             gravar(QStringLiteral("nova.dll"), "antiga");
             gravar(QStringLiteral("nova.dll.versao"), "1.9.9");
             lista("<arqs>" + entrada("nova.dll", assinado.size(), "2.0") + "</arqs>");
             arquivo(QStringLiteral("nova.dll"), RespostaRoteiro::texto(200, assinado));
         },
         true, "", "nova.dll"},
        {"a DLL as new as the list (nothing is asked for)",
         [&] {
             gravar(QStringLiteral("atual.dll"), "atual");
             gravar(QStringLiteral("atual.dll.versao"), "2.0.0");
             lista("<arqs>" + entrada("atual.dll", 5, "2") + "</arqs>");
         },
         true, "", "atual.dll"},
        {"a redirect to the file",
         [&] {
             lista("<arqs>" + entrada("movido.dat", assinado.size()) + "</arqs>");
             arquivo(QStringLiteral("movido.dat"), RespostaRoteiro::redirecionar(302, "/outro/movido.dat"));
             servidor.roteiro("/outro/movido.dat", RespostaRoteiro::texto(200, assinado));
         },
         true, "", "movido.dat"},
        {"a list that is no XML", [&] { lista("<arqs><file>"); }, false, "XML invalido: ", ""},
        {"a list with another root", [&] { lista("<lista/>"); }, false,
         "Lista de atualizacao invalida: esperado <arqs>.", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        {
            QMutexLocker l(&mutex);
            arquivos.clear();
        }
        k.preparar();
        const auto antes = retrato();
        // Only the stall, which ends in the time-out, has the idle limit
        // shortened: under it a loaded machine could give up on a file that
        // was coming.
        std::optional<TemposCurtos> tempos;
        if (QByteArray(k.erro) == "tempo esgotado") tempos.emplace(500);
        QString erro;
        EXPECT_EQ(implantar(&erro), k.esperado) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(k.erro))) << erro.toStdString();
        if (!k.esperado) {
            EXPECT_EQ(retrato(), antes);
        }
        if (*k.criado) {
            EXPECT_TRUE(QFileInfo(QDir(pasta).filePath(QString::fromUtf8(k.criado))).isFile());
        }
        delete outra;
        outra = nullptr;
    }
}

TEST_F(Implantacao, SoArquivosVerificadosEntramNaPasta) {
    const QByteArray elf = QByteArray(
                               "\x7f"
                               "ELF\x02\x01\x01",
                               7) +
                           QByteArray(64, '\0');
    struct Caso {
        const char* nome;
        QByteArray dados;
    };
    const Caso recusados[] = {
        {"lib/libcoisa.so.1", chaves.assinar("biblioteca", true)},
        {"ozradx-ajudante", elf},
        {"iniciar.sh", QByteArrayLiteral("#!/bin/sh\nexit 0\n")},
        {"config/rotinas.xml",
         [&] {
             QByteArray b = chaves.assinar("<rotinas/>");
             b[2] = 'X';
             return b;
         }()},
    };
    for (const Caso& k : recusados) {
        SCOPED_TRACE(k.nome);
        lista("<arqs>" + entrada(k.nome, k.dados.size()) + "</arqs>");
        arquivo(QString::fromUtf8(k.nome), RespostaRoteiro::texto(200, k.dados));
        const auto antes = retrato();
        QString erro;
        EXPECT_FALSE(implantar(&erro));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(k.nome))) << erro.toStdString();
        EXPECT_EQ(retrato(), antes);
    }
    // A signed file lands with the list's time and its state; the next run
    // asks only for the list.
    const QByteArray bom = chaves.assinar("#!/bin/sh\necho ok\n");
    lista("<arqs>" + entrada("bin/ferramenta.so", bom.size(), "1.2") + "</arqs>");
    arquivo(QStringLiteral("bin/ferramenta.so"), RespostaRoteiro::texto(200, bom));
    QString erro;
    ASSERT_TRUE(implantar(&erro)) << erro.toStdString();
    const QString alvo = QDir(pasta).filePath(QStringLiteral("bin/ferramenta.so"));
    EXPECT_EQ(lerArquivo(alvo), bom);
    EXPECT_EQ(QFileInfo(alvo).lastModified(), QDateTime::fromString(kData, QStringLiteral("dd/MM/yyyy HH:mm")));
    const int pedidos = servidor.pedidos("/install/getfileupdate.aspx").size();
    ASSERT_TRUE(implantar(&erro)) << erro.toStdString();
    EXPECT_EQ(servidor.pedidos("/install/getfileupdate.aspx").size(), pedidos);
    const auto q = QUrlQuery(QUrl(QStringLiteral("http://x") +
                                  QString::fromLatin1(servidor.pedidos("/install/getfileupdate.aspx").last().alvo)));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("app")), QStringLiteral("ozradx"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("versao")), QStringLiteral("v7.0"));

    // Without a certificate nothing is written, not even the lock.
    c->gravarValor(QStringLiteral("CertificadoAtualizacao"), QString(), false);
    lista("<arqs>" + entrada("bin/ferramenta.so", bom.size(), "1.3") + entrada("novo.dat", bom.size()) + "</arqs>");
    arquivo(QStringLiteral("novo.dat"), RespostaRoteiro::texto(200, bom));
    const auto antes = retrato();
    EXPECT_FALSE(implantar(&erro));
    EXPECT_EQ(retrato(), antes);
}

TEST_F(Implantacao, PastaInalteradaDeDoisMilCustaUmPedido) {
    QByteArray xml = "<arqs>";
    const QDateTime data = QDateTime::fromString(kData, QStringLiteral("dd/MM/yyyy HH:mm"));
    for (int i = 0; i < 2000; ++i) {
        const QByteArray nome = "d" + QByteArray::number(i / 100) + "/f" + QByteArray::number(i) + ".dat";
        gravar(QString::fromLatin1(nome), "x");
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
        xml += entrada(nome, 1);
    }
    lista(xml + "</arqs>");
    const auto antes = retrato();
    const int pedidos = servidor.pedidos().size();
    QString erro;
    ASSERT_TRUE(implantar(&erro)) << erro.toStdString();
    EXPECT_EQ(servidor.pedidos().size(), pedidos + 1);
    EXPECT_EQ(retrato(), antes);
}

}  // namespace

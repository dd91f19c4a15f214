// The version check and the update packages against the test server: the
// version service's answers and the values they leave, the core updater and
// the direct update with signed, unsigned, altered and strangers' files,
// and what the program folder holds afterwards.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "support/AmbienteTeste.h"
#include "support/AtualizacaoFalsa.h"
#include "support/ConfiguracaoTeste.h"
#include "web/Atualizacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace ozra::teste;

namespace {

TEST(VersaoMaisNova, ComparaQuatroPartesNumericas) {
    struct Caso {
        const char* atual;
        const char* candidata;
        bool esperado;
    };
    const Caso casos[] = {
        {"2.5.0.7", "2.5.1", true},  {"2.5.0.7", "2.5.0.7", false},
        {"2.5.0.7", "2.5", false},   {"2.5.0.7", "2.5.0.7.1", false},
        {"2.5", "2.5.0.0.9", false}, {"1a.0", "0.1", true},
        {"2.0", "1a.5", false},      {"7.0", "", false},
        {"", "0.0.0.1", true},       {"3.10", "3.9", false},
        {"3.9", "3.10", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(versaoMaisNova(QString::fromLatin1(c.atual), QString::fromLatin1(c.candidata)), c.esperado)
            << c.atual << " vs " << c.candidata;
}

struct Atualizacao : ::testing::Test {
    const bool comAplicacao = (aplicacao(), true);
    AtualizacaoFalsa falsa;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = nullptr;
    CConfiguracaoGlobal* c = nullptr;

    void SetUp() override {
        ASSERT_TRUE(falsa.chaves.pronto());
        c = configuracaoNova();
        c->idioma = QStringLiteral("pt-BR");
        falsa.configurar(c, true);
        anterior = CInteracaoUsuario::instalar(&roteiro);
        // The runtime package's manifest is asked for once a day: an
        // earlier test's copy goes.
        QFile::remove(caminhoDados(QStringLiteral("atualizar-ozra-runtime-3.xml")));
    }
    void TearDown() override { CInteracaoUsuario::instalar(anterior); }

    QString valor(const char* chave) const { return c->valor(QLatin1String(chave)); }
    QString avisos() const {
        QString t;
        for (const auto& m : roteiro.mostradas) t += m.texto + QLatin1Char('\n');
        return t;
    }
    QStringList backups() const {
        return QDir(falsa.pasta()).entryList({QStringLiteral("BK_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(Atualizacao, RespostasDoServicoDeVersao) {
    struct Caso {
        const char* nome;
        RespostaRoteiro resposta;
        bool esperado;
        const char* release;
        const char* beta;
        const char* existe;
        const char* existeBeta;
        const char* texto;
        /// Only the silent service has its limits shortened: under them a
        /// loaded machine could give up on an answer that was coming.
        bool semResposta = false;
    };
    const QByteArray json = R"({"versaoRelease":"7.2","versaoBeta":"7.3.1","data":"01/12/2026"})";
    const Caso casos[] = {
        {"a newer release and beta", RespostaRoteiro::json(200, json), true, "7.2", "7.3.1", "S", "S",
         "7.2.0.0\nPublicada em 01/12/2026\nConsulte o menu Ajuda->Novidades para saber o que mudou!"},
        {"the running release", RespostaRoteiro::json(200, R"({"versaoRelease":"7.0","versaoBeta":"7.0.1"})"), false,
         "7.0", "7.0.1", "N", "S", "7.0.0.0\nPublicada em \nConsulte o menu Ajuda->Novidades para saber o que mudou!"},
        {"a single-part release", RespostaRoteiro::json(200, R"({"versaoRelease":"8"})"), true, "8", "", "S", "N", ""},
        {"the plain message", RespostaRoteiro::texto(200, "Nova versao 7.5 disponivel...atualizar_versao"), true, "",
         "", "S", "", "Nova versao 7.5 disponivel"},
        {"a text without the keyword", RespostaRoteiro::texto(200, "<html>manutencao</html>"), false, "", "", "N", "N",
         ""},
        {"a 500", RespostaRoteiro::texto(500, R"({"versaoRelease":"9.0"})"), false, "", "", "N", "N", ""},
        {"no answer", RespostaRoteiro::mudo(), false, "", "", "N", "N", "", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        std::optional<TemposCurtos> tempos;
        if (k.semResposta) tempos.emplace(300, 300);
        c->cacheValores.clear();
        falsa.configurar(c, true);
        falsa.versao(k.resposta);
        QString texto;
        EXPECT_EQ(verificarNovaVersao(QStringLiteral("7.0.0"), &texto), k.esperado);
        EXPECT_EQ(valor("VersaoRelease"), QString::fromLatin1(k.release));
        EXPECT_EQ(valor("VersaoBeta"), QString::fromLatin1(k.beta));
        EXPECT_EQ(valor("ExisteAtualizacao"), QString::fromLatin1(k.existe));
        EXPECT_EQ(valor("ExisteAtualizacaoBeta"), QString::fromLatin1(k.existeBeta));
        EXPECT_EQ(texto, QString::fromLatin1(k.texto));
    }
    // The four values last for the run only.
    const QString ini = QString::fromUtf8(lerArquivo(c->caminhoIni));
    for (const char* chave : {"VersaoRelease", "VersaoBeta", "ExisteAtualizacao"})
        EXPECT_FALSE(ini.contains(QLatin1String(chave))) << chave;
    ASSERT_FALSE(falsa.servico.servidor.pedidos(falsa.caminhoVersao()).isEmpty());
}

TEST_F(Atualizacao, TextoDaOfertaEmIngles) {
    c->idioma = QStringLiteral("en-US");
    falsa.versao(RespostaRoteiro::json(200, R"({"versaoRelease":"7.1.2","data":"05/12/2026"})"));
    QString texto = QStringLiteral(">");
    EXPECT_TRUE(verificarNovaVersao(QStringLiteral("7.0"), &texto));
    EXPECT_EQ(texto, QStringLiteral(">7.1.2.0\nPublished 05/12/2026"));
}

TEST_F(Atualizacao, OAtualizadorCentralAssinadoEIniciadoEOProgramaPedeParaSair) {
    falsa.atualizador(falsa.chaves.assinar(AtualizacaoFalsa::stub()), falsa.chaves.assinar("biblioteca"));
    atualizarAplicativo(false);
    ASSERT_EQ(falsa.iniciados.size(), 1);
    const QString atualizador = QDir(falsa.pasta()).filePath(QStringLiteral("QUZCoreUpdate.exe"));
    EXPECT_EQ(falsa.iniciados.at(0).programa, atualizador);
    EXPECT_EQ(falsa.iniciados.at(0).argumentos, (QStringList{c->nomeProduto, QStringLiteral("beta")}));
    EXPECT_TRUE(QFileInfo(atualizador).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(QDir(falsa.pasta()).filePath(QStringLiteral("QUZFxUpdate.dll"))));
    EXPECT_EQ(falsa.saidas, QList<int>{0});
    EXPECT_TRUE(falsa.servico.servidor.pedidos("/install/getupdate.aspx").isEmpty());
}

TEST_F(Atualizacao, NadaNaoVerificadoRodaNemEntraNaPasta) {
    const QByteArray assinado = falsa.chaves.assinar(AtualizacaoFalsa::stub());
    QByteArray alterado = assinado;
    alterado[12] = char(alterado[12] ^ 0x20);
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        bool comCertificado;
        const char* motivo;
    };
    const Caso casos[] = {
        {"unsigned", AtualizacaoFalsa::stub(), true, "não está assinado"},
        {"one byte changed", alterado, true, "não confere"},
        {"signed by a stranger", falsa.chaves.assinar(AtualizacaoFalsa::stub(), true), true, "não confere"},
        {"no certificate configured", assinado, false, "certificado de assinatura configurado"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        falsa.configurar(c, k.comCertificado);
        falsa.atualizador(k.arquivo, k.arquivo);
        falsa.novoPrograma(RespostaRoteiro::texto(200, k.arquivo));
        roteiro.mostradas.clear();
        const auto antes = falsa.retrato();
        atualizarAplicativo(false);
        EXPECT_TRUE(falsa.iniciados.isEmpty());
        EXPECT_TRUE(falsa.saidas.isEmpty());
        EXPECT_EQ(falsa.retrato(), antes);
        EXPECT_FALSE(falsa.servico.servidor.pedidos("/install/getupdate.aspx").isEmpty());
        EXPECT_TRUE(avisos().contains(QString::fromUtf8(k.motivo))) << avisos().toStdString();
    }
    // An updater left in the folder by an earlier install is checked again
    // at every run, and stays unstarted and not executable.
    const QString atualizador = QDir(falsa.pasta()).filePath(QStringLiteral("QUZCoreUpdate.exe"));
    QFile f(atualizador);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AtualizacaoFalsa::stub());
    f.close();
    falsa.configurar(c, true);
    atualizarAplicativo(false);
    EXPECT_TRUE(falsa.iniciados.isEmpty());
    EXPECT_FALSE(QFileInfo(atualizador).isExecutable());
}

TEST_F(Atualizacao, DownloadFalhoNaoFazCopiaNemSai) {
    falsa.novoPrograma(RespostaRoteiro::texto(404, "nao ha"));
    atualizarAplicativo(true);
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(falsa.saidas.isEmpty());
    EXPECT_TRUE(falsa.iniciados.isEmpty());
    EXPECT_TRUE(avisos().contains(QStringLiteral("Não foi possível baixar"))) << avisos().toStdString();
    // With pular the updater was still fetched, never started.
    EXPECT_FALSE(falsa.servico.servidor.pedidos("/install/diversos/QUZCoreUpdate.exe.deploy").isEmpty());
}

TEST_F(Atualizacao, AtualizacaoDiretaDeixaCopiaBakENovoExecutavel) {
    const QByteArray velho = lerArquivo(falsa.programa());
    const QByteArray novo = falsa.chaves.assinar("#!/bin/sh\necho novo\nexit 0\n");
    falsa.novoPrograma(RespostaRoteiro::texto(200, novo));
    atualizarAplicativo(true);
    EXPECT_EQ(falsa.saidas, QList<int>{0});
    EXPECT_EQ(lerArquivo(falsa.programa()), novo);
    EXPECT_TRUE(QFileInfo(falsa.programa()).isExecutable());
    EXPECT_EQ(lerArquivo(falsa.programa() + QStringLiteral(".bak")), velho);
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(lerArquivo(QDir(falsa.pasta()).filePath(backups().at(0) + QStringLiteral("/ozradx"))), velho);
    EXPECT_EQ(lerArquivo(QDir(falsa.pasta()).filePath(QStringLiteral("updates/ozradx"))), novo);
    const auto pedidos = falsa.servico.servidor.pedidos("/install/getupdate.aspx");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(ServicoDadosFalso::parametro(pedidos.at(0), "so"), QStringLiteral("linux"));
    EXPECT_EQ(ServicoDadosFalso::parametro(pedidos.at(0), "app"), c->nomeProduto);
    ASSERT_FALSE(falsa.servico.pedidosManifesto().isEmpty());
    EXPECT_EQ(ServicoDadosFalso::parametro(falsa.servico.pedidosManifesto().at(0), "so"), QStringLiteral("linux"));
}

TEST_F(Atualizacao, PacoteDeExecucaoSoGravaArquivosVerificados) {
    const QByteArray bom = falsa.chaves.assinar("biblioteca boa");
    const QByteArray mau = QByteArrayLiteral("#!/bin/sh\nrm -rf /\n");
    falsa.servico.manifesto("<arqs><file><name>libbom.so.1</name><size>" + QByteArray::number(bom.size()) +
                            "</size></file><file><name>roteiro.sh</name><size>" + QByteArray::number(mau.size()) +
                            "</size></file></arqs>");
    falsa.servico.arquivo(QStringLiteral("libbom.so.1"), bom);
    falsa.servico.arquivo(QStringLiteral("roteiro.sh"), mau);
    falsa.novoPrograma(RespostaRoteiro::texto(404, ""));
    atualizarAplicativo(true);
    EXPECT_EQ(lerArquivo(QDir(falsa.pasta()).filePath(QStringLiteral("libbom.so.1"))), bom);
    EXPECT_FALSE(QFileInfo::exists(QDir(falsa.pasta()).filePath(QStringLiteral("roteiro.sh"))));
}

}  // namespace

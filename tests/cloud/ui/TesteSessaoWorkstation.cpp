// The sign-in's account side on its own, against the test cloud over TLS:
// the account requests and what each changes in the cloud, the refusals
// made here without a request (no cloud address, a window that gave up, a
// blank e-mail), the busy token held across each wait, the access id asked
// once until sign-out, a controller gone while its request waits, and what
// waits for the end of a sign-in.
#include "app/CConfiguracaoGlobal.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/nuvem/ServidorNuvemTeste.h"

#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ozra::teste;

namespace {

const QString kEmail = QStringLiteral("sessao@clinica.test");
const QString kSenha = QStringLiteral("senha-sessao");
const QString kNovato = QStringLiteral("novato@clinica.test");

class SessaoControle : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        nuvem = std::make_unique<ServidorNuvemTeste>();
        ASSERT_TRUE(nuvem->ouvindo());
        nuvem->adicionarConta({kEmail, kSenha, QString(), QStringLiteral("Dra. Sessão"), QString()});
        nuvem->adicionarConta(
            {kNovato, QStringLiteral("provisoria"), QStringLiteral("P"), QStringLiteral("Novato"), QString()});
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
    }
    void TearDown() override { configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), QString(), false); }

    std::unique_ptr<SessaoWorkstation> nova() {
        return std::make_unique<SessaoWorkstation>(
            [this] {
                ++ocupados;
                return std::shared_ptr<void>(nullptr, [this](void*) { --ocupados; });
            },
            [this] { return desistiu; });
    }
    int pedidos(const char* rota) const { return nuvem->pedidos(QByteArray(rota)).size(); }

    ConfiancaCertificadoTeste confianca;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    int ocupados = 0;
    bool desistiu = false;
};

// Each request and what the cloud holds after it; the server's refusal
// comes back as its message.
TEST_F(SessaoControle, TheAccountRequestsChangeTheCloudAsTheySay) {
    auto sessao = nova();
    struct Status {
        QString email, senha;
        bool ok;
        QString status;
    } status[] = {
        {kEmail, kSenha, true, QString()},
        {kNovato, QStringLiteral("provisoria"), true, QStringLiteral("P")},
        {kEmail, QStringLiteral("errada"), false, QString()},
    };
    for (const Status& c : status) {
        QString s = QStringLiteral("antes");
        QString erro;
        EXPECT_EQ(sessao->consultarStatus(c.email, c.senha, &s, &erro), c.ok) << c.email.toStdString();
        if (c.ok) {
            EXPECT_EQ(s, c.status) << c.email.toStdString();
        }
        EXPECT_EQ(erro.isEmpty(), c.ok) << erro.toStdString();
    }

    QString erro;
    ASSERT_TRUE(sessao->trocarSenha(kNovato, QStringLiteral("provisoria"), QStringLiteral("definitiva"), &erro))
        << erro.toStdString();
    EXPECT_EQ(nuvem->conta(kNovato).senha, "definitiva");
    EXPECT_EQ(nuvem->conta(kNovato).status, "A");
    EXPECT_FALSE(sessao->trocarSenha(kNovato, QStringLiteral("definitiva"), QString(), &erro));
    EXPECT_EQ(erro, QString::fromUtf8("A nova senha não pode ser vazia."));

    ASSERT_TRUE(sessao->cadastrar(QStringLiteral("  Dr. Novo "), QStringLiteral(" (11) 91234-5678 "),
                                  QStringLiteral(" novo@clinica.test "), &erro))
        << erro.toStdString();
    const ContaNuvemTeste cadastrada = nuvem->conta(QStringLiteral("novo@clinica.test"));
    EXPECT_EQ(cadastrada.nome, "Dr. Novo");
    EXPECT_EQ(cadastrada.telefone, "(11) 91234-5678");
    EXPECT_EQ(cadastrada.status, "P");
    EXPECT_FALSE(
        sessao->cadastrar(QStringLiteral("Outro"), QStringLiteral("1"), QStringLiteral("novo@clinica.test"), &erro));
    EXPECT_EQ(erro, QString::fromUtf8("E-mail já cadastrado."));

    const QString antes = nuvem->conta(kEmail).senha;
    ASSERT_TRUE(sessao->solicitarRedefinicao(QStringLiteral(" ") + kEmail, &erro)) << erro.toStdString();
    EXPECT_NE(nuvem->conta(kEmail).senha, antes);
    EXPECT_EQ(nuvem->conta(kEmail).status, "P");
    EXPECT_EQ(ocupados, 0) << "every token was let go";
}

// Refused here, before any request: a blank e-mail for the reset, a cloud
// address the settings do not have, a window that gave up.
TEST_F(SessaoControle, RefusalsMadeHereSendNothing) {
    auto sessao = nova();
    const int antes = nuvem->pedidos().size();
    QString erro;
    EXPECT_FALSE(sessao->solicitarRedefinicao(QStringLiteral("   "), &erro));
    EXPECT_EQ(erro, "Informe o e-mail.");

    desistiu = true;
    erro.clear();
    EXPECT_FALSE(sessao->consultarStatus(kEmail, kSenha, nullptr, &erro));
    EXPECT_TRUE(erro.isEmpty()) << "a window that gave up tells nothing";
    desistiu = false;

    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), QString(), false);
    EXPECT_FALSE(sessao->trocarSenha(kEmail, kSenha, QStringLiteral("x"), &erro));
    EXPECT_EQ(erro, QString::fromUtf8("O serviço de nuvem não está configurado."));
    EXPECT_FALSE(sessao->obterIdAcesso(kEmail, kSenha, &erro));
    EXPECT_EQ(sessao->idAcesso(), -1);
    EXPECT_EQ(nuvem->pedidos().size(), antes);
    EXPECT_EQ(ocupados, 0);
}

// The access id is asked once and kept until sign-out; a failure leaves it
// unknown; the token is held while the request waits.
TEST_F(SessaoControle, TheAccessIdIsAskedOnceUntilForgotten) {
    const char* rota = "/api/v1/Chat/PostAcessoLogado";
    auto sessao = nova();
    EXPECT_EQ(sessao->idAcesso(), -1);
    QString erro;
    nuvem->falhar(rota, FalhaNuvem::Erro500Message, QStringLiteral("Fora do ar."));
    EXPECT_FALSE(sessao->obterIdAcesso(kEmail, kSenha, &erro));
    EXPECT_EQ(erro, "Fora do ar.");
    EXPECT_EQ(sessao->idAcesso(), -1);

    nuvem->falhar(rota, FalhaNuvem::Lento, QStringLiteral("200"));
    // Read while the slowed request waits, once the wait holds a token.
    int ocupadosNaEspera = -1;
    const auto vigia = quandoValer([&] { return ocupados != 0; }, [&] { ocupadosNaEspera = ocupados; });
    ASSERT_TRUE(sessao->obterIdAcesso(kEmail, kSenha, &erro)) << erro.toStdString();
    EXPECT_EQ(ocupadosNaEspera, 1);
    EXPECT_EQ(ocupados, 0);
    nuvem->falhar(rota, FalhaNuvem::Nenhuma);
    EXPECT_EQ(sessao->idAcesso(), nuvem->idAcessoChat(kEmail));
    EXPECT_GT(sessao->idAcesso(), 0);
    EXPECT_EQ(pedidos(rota), 2);

    EXPECT_TRUE(sessao->obterIdAcesso(kEmail, kSenha, &erro));
    EXPECT_EQ(pedidos(rota), 2) << "a known id is not asked again";
    sessao->esquecerAcesso();
    EXPECT_EQ(sessao->idAcesso(), -1);
    ASSERT_TRUE(sessao->obterIdAcesso(kNovato, QStringLiteral("provisoria"), &erro));
    EXPECT_EQ(pedidos(rota), 3);
    EXPECT_EQ(sessao->idAcesso(), nuvem->idAcessoChat(kNovato));
    EXPECT_NE(sessao->idAcesso(), nuvem->idAcessoChat(kEmail));
}

// The window and its controller may go while the access id's request
// waits: nothing is taken for an answer then.
TEST_F(SessaoControle, AControllerGoneWhileItsRequestWaitsTakesNoAnswer) {
    nuvem->falhar("/api/v1/Chat/PostAcessoLogado", FalhaNuvem::Lento, QStringLiteral("300"));
    SessaoWorkstation* sessao = nova().release();
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(80, &vida, [&] {
        delete sessao;
        sessao = nullptr;
    });
    QString erro;
    EXPECT_FALSE(sessao->obterIdAcesso(kEmail, kSenha, &erro));
    EXPECT_EQ(sessao, nullptr);
    EXPECT_EQ(ocupados, 0);
}

// The opening and the send asked before the sign-in are taken once each.
TEST_F(SessaoControle, WhatWaitsForTheSignInIsTakenOnce) {
    auto sessao = nova();
    EXPECT_FALSE(sessao->tomarAbertura());
    EXPECT_FALSE(sessao->tomarEnvio());
    sessao->pedirAbertura();
    sessao->pedirEnvio();
    sessao->pedirEnvio();
    EXPECT_TRUE(sessao->aberturaPendente());
    EXPECT_TRUE(sessao->envioPendente());
    EXPECT_TRUE(sessao->tomarEnvio());
    EXPECT_FALSE(sessao->envioPendente());
    EXPECT_FALSE(sessao->tomarEnvio()) << "asked twice, taken once";
    EXPECT_TRUE(sessao->aberturaPendente()) << "the opening waits on its own";
    EXPECT_TRUE(sessao->tomarAbertura());
    EXPECT_FALSE(sessao->tomarAbertura());
}

}  // namespace

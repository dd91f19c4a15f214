#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {
void prepararSemCofre() {
    ozra::teste::aplicacao();
    // No session bus to reach: the credential storage cannot answer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ozra-sem-barramento");
    configuracaoGlobal()->carregarIni();
}
}  // namespace

TEST(EmbaralharTexto, FormAndRoundTrip) {
    EXPECT_EQ(embaralharTexto(QString()), QString());
    for (const QString& t : {QStringLiteral("a"), QStringLiteral("senha123"), QStringLiteral("ção ÿ\"<&>"),
                             QString(QChar(0)) + QStringLiteral("x")}) {
        SCOPED_TRACE(t.toStdString());
        const QString e = embaralharTexto(t);
        EXPECT_EQ(e.size(), 2 * t.size());
        for (QChar c : e) EXPECT_TRUE(QStringLiteral("0123456789ABCDEF").contains(c)) << e.toStdString();
        EXPECT_NE(e, QString::fromLatin1(t.toLatin1().toHex().toUpper())) << "the key must change the text";
        EXPECT_EQ(desembaralharTexto(e), t);
    }
    // Only the low 8 bits of a unit survive.
    EXPECT_NE(desembaralharTexto(embaralharTexto(QStringLiteral("Ω"))), QStringLiteral("Ω"));
}

TEST(EmbaralharTexto, MalformedInputGivesEmptyOrNothing) {
    const struct {
        const char* entrada;
        bool valido;
        QByteArray bytes;
    } casos[] = {
        {"", true, QByteArray()}, {"00FF7A", true, QByteArray("\x00\xff\x7a", 3)},
        {"ABC", false, {}},       {"0a", false, {}},
        {"0G", false, {}},        {"  ", false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        const auto r = hexParaBytes(QByteArray(c.entrada));
        ASSERT_EQ(r.has_value(), c.valido);
        if (c.valido) {
            EXPECT_EQ(*r, c.bytes);
        } else {
            EXPECT_EQ(desembaralharTexto(QString::fromLatin1(c.entrada)), QString());
        }
    }
}

TEST(HistoricoEmailNuvem, FrontNoRepeatsAtMostTen) {
    prepararSemCofre();
    const QString g = QStringLiteral("Config");
    for (int i = 1; i <= 10; ++i) adicionarHistoricoEmailNuvem(g, QStringLiteral("u%1@x.example").arg(i));
    ASSERT_EQ(historicoEmailsNuvem(g).size(), 10);
    adicionarHistoricoEmailNuvem(g, QStringLiteral("  u3@x.example "));
    QStringList h = historicoEmailsNuvem(g);
    EXPECT_EQ(h.size(), 10);
    EXPECT_EQ(h.first(), "u3@x.example");
    EXPECT_EQ(h.count("u3@x.example"), 1);
    adicionarHistoricoEmailNuvem(g, QStringLiteral("U3@x.example"));  // case counts
    h = historicoEmailsNuvem(g);
    EXPECT_EQ(h.size(), 10);
    EXPECT_EQ(h.first(), "U3@x.example");
    EXPECT_FALSE(h.contains("u1@x.example"));  // the oldest went
    adicionarHistoricoEmailNuvem(g, QStringLiteral("   "));
    EXPECT_EQ(historicoEmailsNuvem(g), h);
    adicionarHistoricoEmailNuvem(QStringLiteral("Obra"), QStringLiteral("o@x.example"));
    EXPECT_EQ(gruposLoginNuvem(), QStringList({"Config", "Obra"}));
}

TEST(CLoginNuvem, WithoutCredentialStorageTheUserIsToldAndNothingIsWritten) {
    prepararSemCofre();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    const QString senha = QStringLiteral("nao-guardada-42");
    {
        CLoginNuvem login;
        login.usuario = QStringLiteral("eva@clinica.example");
        login.senha = senha;
        EXPECT_FALSE(login.salvar());
    }
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas.first().texto.contains("was not stored"))
        << roteiro.mostradas.first().texto.toStdString();
    EXPECT_FALSE(roteiro.mostradas.first().texto.contains(senha));
    // Kept for this run only.
    EXPECT_EQ(CLoginNuvem().senha, senha);
    for (const QString& arquivo : {caminhoLoginNuvem(), configuracaoGlobal()->caminhoLog()}) {
        const QByteArray conteudo = ozra::teste::lerArquivo(arquivo);
        EXPECT_FALSE(conteudo.contains(senha.toUtf8()));
        EXPECT_FALSE(conteudo.contains(embaralharTexto(senha).toLatin1()));
    }
    // The administrator password likewise: told, not in the INI file.
    roteiro.mostradas.clear();
    EXPECT_FALSE(gravarSenhaAdministrador(senha));
    configuracaoGlobal()->salvar();
    EXPECT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_FALSE(ozra::teste::lerArquivo(configuracaoGlobal()->caminhoIni).contains(senha.toUtf8()));
    EXPECT_EQ(senhaAdministrador(), senha);
    CInteracaoUsuario::instalar(anterior);
}

TEST(CLoginNuvem, LegacyClearPasswordIsReadWhenScrambledIsEmpty) {
    prepararSemCofre();
    ozra::teste::gravarArquivo(caminhoLoginNuvem(),
                               "[Obra]\nusuario=f@x.example\nsenhac=\nsenha=claro\nlembrar=false\n"
                               "[Config]\nusuario=g@x.example\nsenhac=0a\nsenha=ignorado\n");
    CLoginNuvem obra(QStringLiteral("Obra"));
    EXPECT_EQ(obra.senha, "claro");
    EXPECT_FALSE(obra.lembrar);
    // A malformed scrambled value gives an empty password, not the clear one.
    EXPECT_EQ(CLoginNuvem().senha, QString());
}

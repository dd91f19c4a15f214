// The 112-byte display profile: defaults, the ".shw" file, its version
// upgrades and the profile names that become file names.
#include "app/CConfiguracaoGlobal.h"
#include "app/PerfilDisplay.h"

#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
QString dado(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// The fixtures hold, at these offsets, values that differ from the defaults
// (see gerar_fixtures.py); each upgrade resets some of them.
void conferirValoresDoArquivo(const PerfilDisplay& p) {
    EXPECT_FALSE(p.regua);
    EXPECT_TRUE(p.linhaH);
    EXPECT_FALSE(p.borda);
    EXPECT_TRUE(p.mostrarTodosPontos);
    EXPECT_TRUE(p.siglas);
    EXPECT_TRUE(p.degrade);
    EXPECT_TRUE(p.reguaMM);
    EXPECT_TRUE(p.guiasAngulo);
}
}  // namespace

TEST(PerfilDisplay, DefaultsAndAFreshRecordRoundTrip) {
    PerfilDisplay p;
    EXPECT_TRUE(p.regua && p.linhaH && p.linhaV && p.borda && p.numero && p.guias && p.referencia && p.legenda &&
                p.selecao && p.medidas && p.guiasAngulo && p.curvaObq && p.canalMandibular && p.guiasFina &&
                p.pontinho && p.canalTransp);
    EXPECT_FALSE(p.mostrarTodosPontos || p.contornoImagem || p.fatoresNo3d || p.siglas || p.grades || p.degrade ||
                 p.capturando || p.janelaCortes || p.ocultarBordaSalvar || p.reguaMM || p.ocultarMPRSalvar ||
                 p.suspenderDesenhos || p.ocultarMedidasCurva || p.mprPequena || p.posicaoCirculo ||
                 p.salvarAnotacaoSep || p.posicaoCabeca);
    EXPECT_EQ(p.versao, '1');
    EXPECT_EQ(p.distanciaCentro, 20);
    EXPECT_EQ(p.fatorCaptura, 2);
    EXPECT_EQ(p.indicePerfil, -1);
    EXPECT_EQ(p.modoLeitura, 0);
    EXPECT_DOUBLE_EQ(p.escalaFonte, 1.0);

    const QString caminho = ozra::teste::pastaPessoal() + "/novo.shw";
    ASSERT_TRUE(p.salvar(caminho));
    EXPECT_EQ(p.versao, '6');
    const QByteArray b = ozra::teste::lerArquivo(caminho);
    ASSERT_EQ(b.size(), 112);
    EXPECT_EQ(b.at(22), '6');
    EXPECT_EQ(b.mid(64), QByteArray(48, '\0'));
    PerfilDisplay lido;
    lido.carregar(caminho);
    EXPECT_EQ(lido.paraBytes(), b);
}

TEST(PerfilDisplay, CurrentFileReadsIntoTheRightFieldsAndKeepsTheIndex) {
    const QByteArray arquivo = ozra::teste::lerArquivo(dado("perfil_v6.shw"));
    ASSERT_EQ(arquivo.size(), 112);
    PerfilDisplay p;
    p.indicePerfil = 3;  // the file holds 7
    p.carregar(dado("perfil_v6.shw"));
    conferirValoresDoArquivo(p);
    EXPECT_EQ(p.indicePerfil, 3);
    EXPECT_EQ(p.versao, '6');
    EXPECT_EQ(p.distanciaCentro, 90);
    EXPECT_EQ(p.fatorCaptura, 4);
    EXPECT_TRUE(p.ocultarMPRSalvar);
    EXPECT_TRUE(p.suspenderDesenhos);
    EXPECT_FALSE(p.canalMandibular);
    EXPECT_TRUE(p.ocultarMedidasCurva);
    EXPECT_EQ(p.modoLeitura, 3);
    EXPECT_DOUBLE_EQ(p.escalaFonte, 1.75);
    EXPECT_TRUE(p.mprPequena);
    EXPECT_TRUE(p.posicaoCirculo);
    EXPECT_FALSE(p.guiasFina);
    EXPECT_FALSE(p.pontinho);
    EXPECT_FALSE(p.canalTransp);
    EXPECT_TRUE(p.posicaoCabeca);
    // Reserved bytes travel through; only the index differs from the file.
    QByteArray esperado = arquivo;
    esperado[36] = 3;
    EXPECT_EQ(p.paraBytes(), esperado);
}

TEST(PerfilDisplay, OlderVersionsAreUpgradedByTheirVersionCharacter) {
    struct Esperado {
        bool canalMandibular, canalTransp, posicaoCabeca, ocultarMedidasCurva;
        bool antigo;  // the fields of files before version 2 are reset too
        char versao;
    };
    const struct {
        const char* arquivo;
        Esperado e;
    } casos[] = {
        {"perfil_v6.shw", {false, false, true, true, false, '6'}},
        {"perfil_v5.shw", {false, false, true, false, false, '5'}},
        {"perfil_v3.shw", {false, true, false, false, false, '3'}},
        {"perfil_v2.shw", {true, true, false, false, false, '2'}},
        {"perfil_v0.shw", {true, true, false, false, true, '2'}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        PerfilDisplay p;
        p.carregar(dado(c.arquivo));
        conferirValoresDoArquivo(p);  // never touched by an upgrade
        EXPECT_EQ(p.canalMandibular, c.e.canalMandibular);
        EXPECT_EQ(p.canalTransp, c.e.canalTransp);
        EXPECT_EQ(p.posicaoCabeca, c.e.posicaoCabeca);
        EXPECT_EQ(p.ocultarMedidasCurva, c.e.ocultarMedidasCurva);
        EXPECT_EQ(p.versao, c.e.versao);
        if (c.e.antigo) {
            EXPECT_EQ(p.fatorCaptura, 2);
            EXPECT_FALSE(p.ocultarMPRSalvar);
            EXPECT_FALSE(p.suspenderDesenhos);
            EXPECT_EQ(p.modoLeitura, 0);
            EXPECT_DOUBLE_EQ(p.escalaFonte, 1.0);
            EXPECT_FALSE(p.mprPequena);
            EXPECT_FALSE(p.posicaoCirculo);
            EXPECT_TRUE(p.guiasFina);
            EXPECT_TRUE(p.pontinho);
            EXPECT_EQ(p.distanciaCentro, 20);
        } else {
            EXPECT_EQ(p.fatorCaptura, 4);
            EXPECT_TRUE(p.ocultarMPRSalvar);
            EXPECT_EQ(p.modoLeitura, 3);
            EXPECT_DOUBLE_EQ(p.escalaFonte, 1.75);
            EXPECT_FALSE(p.guiasFina);
            EXPECT_EQ(p.distanciaCentro, 90);
        }
    }
}

TEST(PerfilDisplay, ShortFileFillsOnlyItsBytesAndAMissingFileChangesNothing) {
    PerfilDisplay p;
    const QByteArray antes = p.paraBytes();
    p.carregar(dado("perfil_curto.shw"));  // 40 bytes, version "6"
    const QByteArray depois = p.paraBytes();
    const QByteArray arquivo = ozra::teste::lerArquivo(dado("perfil_curto.shw"));
    QByteArray esperado = arquivo.left(36) + antes.mid(36, 4) + antes.mid(40);
    EXPECT_EQ(depois, esperado);

    PerfilDisplay q;
    q.regua = false;
    const QByteArray b = q.paraBytes();
    q.carregar(ozra::teste::pastaPessoal() + "/nao_existe.shw");
    EXPECT_EQ(q.paraBytes(), b);
    EXPECT_EQ(q.versao, '1');
}

TEST(PerfilDisplay, ProfileNamesNeverLeaveTheDataFolder) {
    const QString pasta = configuracaoGlobal()->pastaDados;
    EXPECT_EQ(QDir::cleanPath(PerfilDisplay::caminhoPerfil("Cl\xc3\xadnica")),
              QDir::cleanPath(pasta + QString::fromUtf8("/Cl\xc3\xadnica.shw")));
    for (const char* mau : {"../exibir", "a/b", "..", "sub\\x", ""}) {
        EXPECT_TRUE(PerfilDisplay::caminhoPerfil(QString::fromUtf8(mau)).isEmpty()) << mau;
    }
}

TEST(PerfilDisplay, ProfileInUseFallsBackToDesign) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const QString design = caminhoDados("design.shw");
    const struct {
        const char* valor;
        bool criarArquivo;
        bool esperaProprio;
    } casos[] = {
        {"", false, false},
        {"  Meu  ", true, true},
        {"Outro", false, false},
        {"../../etc/passwd", false, false},
    };
    for (const auto& c : casos) {
        g->gravarValor("DisplayPerfilAtual", QString::fromUtf8(c.valor), false);
        const QString nome = QString::fromUtf8(c.valor).trimmed();
        if (c.criarArquivo) ozra::teste::gravarArquivo(PerfilDisplay::caminhoPerfil(nome), QByteArray(112, '\0'));
        const QString r = PerfilDisplay::caminhoPerfilEmUso();
        if (c.esperaProprio) {
            EXPECT_EQ(QDir::cleanPath(r), QDir::cleanPath(g->pastaDados + "/" + nome + ".shw")) << c.valor;
        } else {
            EXPECT_EQ(r, design) << c.valor;
        }
    }
}

TEST(PerfilDisplay, FailedSaveIsReportedAndKeepsTheOldFile) {
    PerfilDisplay p;
    EXPECT_FALSE(p.salvar(ozra::teste::pastaPessoal() + "/nao_existe/perfil.shw"));
    // A target that is a folder cannot be replaced: it stays as it was.
    const QString pasta = ozra::teste::pastaPessoal() + "/perfil.shw";
    ASSERT_TRUE(QDir().mkpath(pasta));
    EXPECT_FALSE(p.salvar(pasta));
    EXPECT_TRUE(QFileInfo(pasta).isDir());
}

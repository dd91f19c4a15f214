// The application key: from the installation's setting, as one copy per
// run, in the key's form only; without a keyring (as here) it serves the
// run from the INI, which keeps it, and the user is told once. The cases
// with a real keyring are in chaveiro/.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ChaveAplicativo.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <thread>

namespace {
/// The application and the settings read as a start of the program reads
/// them: what the storage did not take is kept for the run under the
/// settings file's path, which is then this test's own.
void iniciar() {
    ozra::teste::aplicacao();
    configuracaoGlobal()->carregarIni();
}

QString noIni() {
    QSettings s(configuracaoGlobal()->caminhoIni, QSettings::IniFormat);
    s.beginGroup(configuracaoGlobal()->grupo);
    return s.value(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo), QStringLiteral("<ausente>")).toString();
}
}  // namespace

TEST(ChaveAplicativo, ComesFromTheInstallationSettingAsAnIndependentCopy) {
    iniciar();
    const char* const chave = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    configuracaoGlobal()->gravarValor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                                      QStringLiteral("  ") + QString::fromLatin1(chave).toUpper() + QStringLiteral(" "),
                                      false);
    QString primeira = chaveAplicativo();
    EXPECT_EQ(primeira.toUtf8(), QByteArray(chave)) << "exactly the 36 bytes, trimmed, lower case";
    primeira[0] = QLatin1Char('X');
    EXPECT_EQ(chaveAplicativo(), QString::fromLatin1(chave)) << "changing one copy changes no other";
    // Unchanged for the rest of the run.
    configuracaoGlobal()->gravarValor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                                      QStringLiteral("11111111-2222-3333-4444-555555555555"), false);
    EXPECT_EQ(chaveAplicativo(), QString::fromLatin1(chave));
}

// Without a keyring the key read from the INI serves this run, stays in the
// INI (the storage did not keep it), and the user is told once.
TEST(ChaveAplicativo, WithoutAKeyringTheIniKeepsItAndTheUserIsToldOnce) {
    ozra::teste::aplicacao();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    configuracaoGlobal()->carregarIni();
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    configuracaoGlobal()->gravarValor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                                      QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"), true);
    EXPECT_EQ(chaveAplicativo(), QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
    EXPECT_EQ(chaveAplicativo(), QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas[0].texto.contains("was not stored"));
    EXPECT_EQ(noIni(), QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
    EXPECT_FALSE(ozra::teste::lerArquivo(configuracaoGlobal()->caminhoLog()).contains("aaaaaaaa-bbbb"));
    CInteracaoUsuario::instalar(anterior);
}

TEST(ChaveAplicativo, IsReadFromTheMainIniFile) {
    ozra::teste::aplicacao();
    {
        QSettings s(configuracaoGlobal()->caminhoIni.isEmpty()
                        ? configuracaoGlobal()->pastaBase + QStringLiteral("/OzraDxViewer.ini")
                        : configuracaoGlobal()->caminhoIni,
                    QSettings::IniFormat);
        s.beginGroup(configuracaoGlobal()->grupo);
        s.setValue(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                   QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
    }
    configuracaoGlobal()->caminhoIni = configuracaoGlobal()->pastaBase + QStringLiteral("/OzraDxViewer.ini");
    EXPECT_EQ(chaveAplicativo(), QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
}

// A worker asking before the application's thread read the key gets
// nothing and reads nothing; the read itself happens on that thread.
TEST(ChaveAplicativo, AWorkerBeforeTheFirstReadGetsNothing) {
    iniciar();
    configuracaoGlobal()->gravarValor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                                      QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"), false);
    QString doTrabalhador = QStringLiteral("<nada>");
    std::thread([&] { doTrabalhador = chaveAplicativo(); }).join();
    EXPECT_EQ(doTrabalhador, QString());
    EXPECT_EQ(chaveAplicativo(), QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
    std::thread([&] { doTrabalhador = chaveAplicativo(); }).join();
    EXPECT_EQ(doTrabalhador, QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
}

TEST(ChaveAplicativo, MissingOrMalformedKeyGivesAnEmptyText) {
    iniciar();
    EXPECT_TRUE(chaveAplicativo().isEmpty());
    const struct {
        const char* texto;
        bool valida;
    } casos[] = {
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", true},    {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", true},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", false}, {"\"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\"", false},
        {"0f1e2d3c4b5a697887 96a5b4c3d2e1f0", false},      {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg", false},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", false},    {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ozra::servicos::ehChaveAplicativoValida(QString::fromLatin1(c.texto)), c.valida) << c.texto;
}

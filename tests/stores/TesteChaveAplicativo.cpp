/*
 * Checks how the application key is read from the settings, tidied, validated and then kept for
 * the rest of the run. Because the first key found is remembered, a test must store its setting
 * before it first calls chaveAplicativo. The tests expect different first answers, so they cannot
 * share one remembered key.
 */
#include "ApoioArmazens.h"

#include "stores/ChaveAplicativo.h"

#include <QSettings>

using namespace ozra::teste;

TEST(ChaveAplicativo, ComesFromTheInstallationSettingAsAnIndependentCopy) {
    const char* const chave = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // Blanks and capitals are added on purpose, so the result shows that reading trims the text
    // and turns it to lower case.
    configuracaoGlobal()->gravarValor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                                      QStringLiteral("  ") + QString::fromLatin1(chave).toUpper() + QStringLiteral(" "),
                                      false);
    QString primeira = chaveAplicativo();
    EXPECT_EQ(primeira.toUtf8(), QByteArray(chave)) << "exactly the 36 bytes, trimmed, lower case";
    // Writing to a character detaches this QString from any data it shares, so the remembered key
    // must stay as it was.
    primeira[0] = QLatin1Char('X');
    EXPECT_EQ(chaveAplicativo(), QString::fromLatin1(chave)) << "changing one copy changes no other";
    // Unchanged for the rest of the run.
    configuracaoGlobal()->gravarValor(QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo),
                                      QStringLiteral("11111111-2222-3333-4444-555555555555"), false);
    EXPECT_EQ(chaveAplicativo(), QString::fromLatin1(chave));
}

TEST(ChaveAplicativo, IsReadFromTheMainIniFile) {
    {
        // The inner scope matters: QSettings writes its pending changes when destroyed, so the
        // file is complete before the key is read.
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

TEST(ChaveAplicativo, MissingOrMalformedKeyGivesAnEmptyText) {
    EXPECT_TRUE(chaveAplicativo().isEmpty());
    // Capitals are valid, but braces, quotes, a missing hyphen, a letter beyond f and a text one
    // character short are not.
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

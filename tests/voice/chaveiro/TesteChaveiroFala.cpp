// The voice services' keys kept by this installation in a real keyring:
// stored by the command from standard input, read once at start-up and
// used by the recognition, and never on the command line.
#include "app/CofreSenhas.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "voice/ReconhecimentoFala.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace ozra::teste;

namespace {
/// The command run as the user runs it: the key on standard input.
int guardar(const QString& nome, const QByteArray& entrada, QByteArray* saida) {
    QProcess p;
    p.start(QStringLiteral(OZRA_GUARDAR_CHAVE), {nome});
    if (!p.waitForStarted(10000)) return -1;
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) return -1;
    *saida = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitCode();
}

/// The keys a test stores go at its end, however it ends: the keyring is
/// the process's, and the next test of a program run whole reads it.
struct ChavesEsquecidas {
    ~ChavesEsquecidas() {
        for (const char* nome : {"AzureSpeechKey", "OpenAIApiKey"}) cofre::apagar(QLatin1String(nome));
    }
};
}  // namespace

TEST(ChaveiroFala, AKeyStoredByTheCommandIsTheOneTheRecognitionUses) {
    configuracaoNova();
    const ChavesEsquecidas esquecer;
    QByteArray saida;
    ASSERT_EQ(guardar(QStringLiteral("AzureSpeechKey"), "az-do-chaveiro-51\n", &saida), 0) << saida.constData();
    EXPECT_EQ(saida.trimmed(), "stored");
    EXPECT_FALSE(saida.contains("az-do-chaveiro-51")) << "never echoed";
    ASSERT_EQ(guardar(QStringLiteral("OpenAIApiKey"), "  sk-do-chaveiro  \n", &saida), 0) << saida.constData();

    // No cloud here: the keyring is the only source.
    prepararServicosFala();
    std::shared_ptr<ConfiguracaoFala> f = criarConfiguracaoFala();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->chave, QStringLiteral("az-do-chaveiro-51"));
    QString chave;
    EXPECT_TRUE(obterChaveOpenAI(chave));
    EXPECT_EQ(chave, QStringLiteral("sk-do-chaveiro"));

    // Read once: a key changed behind the program's back reaches it at its
    // next start; one typed into the settings (which read it again) at once.
    ASSERT_TRUE(cofre::gravar(QStringLiteral("AzureSpeechKey"), QStringLiteral("outra")));
    prepararServicosFala();
    EXPECT_EQ(criarConfiguracaoFala()->chave, QStringLiteral("az-do-chaveiro-51"));
    prepararServicosFala(true);
    EXPECT_EQ(criarConfiguracaoFala()->chave, QStringLiteral("outra"));
}

TEST(ChaveiroFala, TheCommandRefusesAWrongNameAndAnEmptyKey) {
    aplicacao();
    QByteArray saida;
    EXPECT_EQ(guardar(QStringLiteral("Senha"), "x\n", &saida), 2);
    EXPECT_TRUE(saida.startsWith("not stored")) << saida.constData();
    EXPECT_EQ(guardar(QStringLiteral("AzureSpeechKey"), "\n", &saida), 2);
    EXPECT_TRUE(saida.startsWith("not stored")) << saida.constData();
    EXPECT_FALSE(cofre::ler(QStringLiteral("AzureSpeechKey")).has_value());
}

#include "app/CConfiguracaoGlobal.h"
#include "app/MotivoGravacao.h"
#include "platform/GravacaoSegura.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// Why a file is missing, in the user's words: the writer's own reason for
// that very file, else what its folder shows, else nothing.
TEST(MotivoGravacao, TheWritersReasonForThatFileElseItsFolder) {
    ozra::teste::aplicacao();
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    QTemporaryDir d;
    const QString cheio = d.filePath("cheio.jpg");
    QString erro;
    {
        ozra::teste::LimiteGravacao limite(64);
        ASSERT_FALSE(ozra::plataforma::gravarArquivoSeguro(cheio, QByteArray(4096, 'x'), &erro));
    }
    ASSERT_FALSE(erro.isEmpty());
    EXPECT_EQ(motivoFalhaGravacao(cheio), erro);
    // The same file named with a different spelling of its folder.
    EXPECT_EQ(motivoFalhaGravacao(d.path() + QStringLiteral("/./cheio.jpg")), erro);
    // Another file of a sound folder: nothing explains it.
    EXPECT_TRUE(motivoFalhaGravacao(d.filePath("outro.jpg")).isEmpty());
    // A folder that is not there, in the interface's language.
    const QString sem = d.filePath("sem/pasta/x.jpg");
    EXPECT_EQ(motivoFalhaGravacao(sem),
              QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(d.filePath("sem/pasta"))));
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    EXPECT_EQ(motivoFalhaGravacao(sem),
              QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(d.filePath("sem/pasta"))));
}

// The findings view's flags and stamp folder with the older installation's
// "Pivex.ini" as fall-back: which lines of the file count, when the main
// setting wins, and where a Windows stamp folder of the file is found here.
#include "findings/PivexCatalogo.h"

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ozra::teste;

namespace {

/// The older installation's INI holding `texto` while it lives.
struct IniAntigo {
    QString caminho;
    explicit IniAntigo(const char* texto) {
        aplicacao();
        caminho = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini"));
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        gravarArquivo(caminho, QByteArray(texto));
    }
    ~IniAntigo() { QFile::remove(caminho); }
};

}  // namespace

TEST(ConfiguracoesAchados, AFlagFallsBackToTheIniOnlyWhenTheMainSettingIsBlank) {
    struct Caso {
        const char* principal;
        const char* ini;
        bool esperado;
    };
    const Caso casos[] = {
        // Blank main setting: the INI's first matching line, in any section.
        {"", "[Geral]\nnegrito = Sim\n", true},
        {"   ", "[A]\n[B]\r\nNEGRITO=1\r\n", true},
        {"", "Negrito = true", true},
        {"", "negrito = N\nnegrito = S\n", false},
        // Lines that are no "key = value" never match.
        {"", "=S\nNegrito\nNegrito S\n", false},
        {"", "= Negrito = S\n", false},
        {"", "NegritoX = S\nX Negrito = S\n", false},
        {"", "", false},
        // A main setting that is not blank decides, whatever the INI says.
        {"N", "negrito = Sim\n", false},
        {"nao", "negrito = Sim\n", false},
        {" s ", "negrito = N\n", true},
        {"SIM", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.principal) + " | " + c.ini);
        IniAntigo ini(c.ini);
        configuracaoGlobal()->gravarValor(QStringLiteral("Negrito"), QLatin1String(c.principal), false);
        EXPECT_EQ(readPivexIniFlag(QStringLiteral("Negrito")), c.esperado);
    }
    configuracaoGlobal()->gravarValor(QStringLiteral("Negrito"), QString(), false);
    QFile::remove(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini")));
    EXPECT_FALSE(readPivexIniFlag(QStringLiteral("Negrito"))) << "no file: false";
}

TEST(ConfiguracoesAchados, TheStampFolderIsTheGivenOneElseTheIniFolderMappedToThisMachine) {
    {
        IniAntigo ini("[Carimbos]\r\nCaminhoCarimbo = D:\\carimbos\r\n");
        const QString mapeada = configuracaoGlobal()->caminhoLocal(QStringLiteral("D:/carimbos"));
        EXPECT_NE(mapeada, QStringLiteral("D:/carimbos"));
        EXPECT_EQ(resolveStampFolder(QString()), mapeada);
        EXPECT_EQ(resolveStampFolder(QStringLiteral("/srv/carimbos")), QStringLiteral("/srv/carimbos"));
        EXPECT_EQ(stampFile(resolveStampFolder(QString()), QStringLiteral("IMPC")),
                  QDir(mapeada).filePath(QStringLiteral("IMPC.png")));
    }
    {
        IniAntigo ini("[Carimbos]\r\nCaminhoCarimbo =\r\n");
        EXPECT_EQ(resolveStampFolder(QString()), QString()) << "no folder: the colours show";
    }
    {
        IniAntigo ini("CaminhoCarimbo = /opt/carimbos/\n");
        EXPECT_EQ(QDir(resolveStampFolder(QString())).filePath(QStringLiteral("A.png")),
                  QStringLiteral("/opt/carimbos/A.png"));
    }
}

// The spoken-report text of a case, "laudo_falado.json": its path, reading
// what is there (and nothing from what is not a text), writing through a
// temporary file so a failed save keeps the old text.
#include "support/AmbienteTeste.h"
#include "support/PastaSomenteLeitura.h"
#include "voice/ArquivosLaudoFalado.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ozra::teste;

// An empty folder gives an empty path, and loading or saving with that path does nothing: no text
// and false. A slash at the end of the folder is not doubled.
TEST(ArquivosLaudoFalado, ThePathIsTheFileInTheFolderAndNothingWithoutAFolder) {
    EXPECT_EQ(caminhoSessaoVoz(QString()), QString());
    EXPECT_EQ(caminhoSessaoVoz(QStringLiteral("/casos/paciente 1")),
              QStringLiteral("/casos/paciente 1/laudo_falado.json"));
    EXPECT_EQ(caminhoSessaoVoz(QStringLiteral("/casos/p/")), QStringLiteral("/casos/p/laudo_falado.json"));
    EXPECT_EQ(carregarTextoSessaoVoz(QString()), QString());
    EXPECT_FALSE(salvarTextoSessaoVoz(QString(), QStringLiteral("texto")));
}

TEST(ArquivosLaudoFalado, WhatIsReadIsTheTextOnly) {
    QTemporaryDir pasta;
    const QString c = caminhoSessaoVoz(pasta.path());
    // Every file that is there but gives no text did not read whole: the
    // session never saves over it.
    const struct {
        const char* nome;
        // The bytes as they lie on disk. In the raw strings \n is JSON's own escape, so the reader
        // has to turn it into the real line break that texto holds.
        QByteArray conteudo;
        QString texto;
        bool danificado;
    } casos[] = {
        {"a text", R"({"texto": "Lesão no 46.\nSem outras alterações.", "timestamp": "2025-01-14T09:30:12"})",
         QString::fromUtf8("Lesão no 46.\nSem outras alterações."), false},
        {"CR LF line ends", "{\r\n    \"texto\": \"a\",\r\n    \"timestamp\": \"x\"\r\n}\r\n", QStringLiteral("a"),
         false},
        {"texto as a number", R"({"texto": 12, "timestamp": "2025-01-14T09:30:12"})", QString(), true},
        {"no texto", R"({"timestamp": "2025-01-14T09:30:12"})", QString(), true},
        {"an array", R"(["texto"])", QString(), true},
        {"not JSON", "texto: laudo", QString(), true},
        {"cut short", R"({"texto": "Lesão)", QString(), true},
        {"garbage in the middle", "{\"texto\": \"a\"\x01\xff, \"timestamp\": \"x\"}", QString(), true},
        {"empty", "", QString(), true},
    };
    for (const auto& c2 : casos) {
        SCOPED_TRACE(c2.nome);
        gravarArquivo(c, c2.conteudo);
        // Starts out filled, so a good read passes only if it clears the message; a reader that
        // left the argument alone would fail.
        QString dano = QStringLiteral("x");
        EXPECT_EQ(carregarTextoSessaoVoz(c, &dano), c2.texto);
        // A file of no bytes counts as damaged, unlike a file that does not exist, which is
        // checked after the loop.
        EXPECT_EQ(dano.isEmpty(), !c2.danificado) << dano.toStdString();
    }
    QString dano = QStringLiteral("x");
    EXPECT_EQ(carregarTextoSessaoVoz(pasta.filePath(QStringLiteral("outro.json")), &dano), QString());
    EXPECT_TRUE(dano.isEmpty()) << "a missing file is no damage";
    // The second argument may be left out by callers who only want the text.
    EXPECT_EQ(carregarTextoSessaoVoz(pasta.path()), QString());  // a folder
}

TEST(ArquivosLaudoFalado, ASaveWritesTheTextAndTheTimeInAlphabeticalOrderIntoAFolderItCreates) {
    QTemporaryDir raiz;
    // Neither of the two folder levels exists yet, so the first save has to create both. The
    // second round then saves over a file already there.
    const QString pasta = raiz.filePath(QStringLiteral("casos/novo caso"));
    const QString c = caminhoSessaoVoz(pasta);
    const struct {
        // The first text carries what JSON must escape (quotes, line break, tab, backslash) along
        // with markup and accents, which have to come back unchanged.
        const char* nome;
        QString texto;
    } casos[] = {
        {"hostile text", QString::fromUtf8("Cárie \"oclusal\" <b>& 36</b>\nParágrafo 2\t\\fim")},
        {"empty text", QString()},
    };
    for (const auto& c2 : casos) {
        SCOPED_TRACE(c2.nome);
        // The time is written in whole seconds: a save at 09:30:12.800 reads back as 09:30:12.000,
        // earlier than the moment it was made. The second taken off makes room for that.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        ASSERT_TRUE(salvarTextoSessaoVoz(c, c2.texto));
        ASSERT_TRUE(QFileInfo(pasta).isDir());
        const QByteArray bytes = lerArquivo(c);
        // The order is checked on the raw bytes, because QJsonObject gives its keys sorted however
        // the file had them.
        EXPECT_LT(bytes.indexOf("\"texto\""), bytes.indexOf("\"timestamp\""));
        EXPECT_TRUE(bytes.contains("\n    \"texto\""));  // indented
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        EXPECT_EQ(o.keys(), (QStringList{"texto", "timestamp"}));
        // An empty text must still be written as a string. toString() gives an empty text for null
        // or a missing value too, so the comparison below would not notice.
        EXPECT_TRUE(o.value(QStringLiteral("texto")).isString());
        EXPECT_EQ(o.value(QStringLiteral("texto")).toString(), c2.texto);
        const QString quando = o.value(QStringLiteral("timestamp")).toString();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(quando).hasMatch())
            << quando.toStdString();
        // The text carries no zone, so Qt reads it as local time, the same clock as the two
        // bounds.
        const QDateTime lido = QDateTime::fromString(quando, Qt::ISODate);
        EXPECT_GE(lido, antes);
        EXPECT_LE(lido, QDateTime::currentDateTime().addSecs(1));
        EXPECT_EQ(carregarTextoSessaoVoz(c), c2.texto);
    }
    // Hidden files are listed too, so a temporary file left behind by either save would show.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"laudo_falado.json"});
}

TEST(ArquivosLaudoFalado, ASaveThatCannotReplaceTheFileKeepsTheOldText) {
    QTemporaryDir pasta;
    const QString c = caminhoSessaoVoz(pasta.path());
    ASSERT_TRUE(salvarTextoSessaoVoz(c, QStringLiteral("Laudo ditado ontem.")));
    // Bytes and not just the text, so even a new timestamp on the old text would count as a
    // change.
    const QByteArray antes = lerArquivo(c);
    {
        // A folder where no temporary file can be made: the file itself is
        // still writable, so only a save that went through a temporary file
        // and a rename leaves it as it was.
        PastaSomenteLeitura fechada(pasta.path());
        // For root the folder may stay writable, and then the save would rightly succeed; the test
        // is skipped because the failure cannot be brought about.
        if (!fechada.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
        // Shows that writing straight into the file would have worked here, so the refusal below
        // can only come from the folder.
        ASSERT_TRUE(QFileInfo(c).isWritable());
        EXPECT_FALSE(salvarTextoSessaoVoz(c, QStringLiteral("Texto novo")));
        EXPECT_EQ(lerArquivo(c), antes);
    }
    // Read again once the folder is open, through the loader, to show that the old report is still
    // usable.
    EXPECT_EQ(carregarTextoSessaoVoz(c), QStringLiteral("Laudo ditado ontem."));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"laudo_falado.json"});
    // A path that is a folder is not written either.
    const QString sub = pasta.filePath(QStringLiteral("laudo_falado.json.d"));
    ASSERT_TRUE(QDir().mkpath(sub));
    // The folder exists and can be written to, but a file cannot take its place: the save answers
    // false and the folder stays.
    EXPECT_FALSE(salvarTextoSessaoVoz(sub, QStringLiteral("x")));
    EXPECT_TRUE(QFileInfo(sub).isDir());
}

// The local volume register of a cloud account: the account's folder, the
// copies recorded for a case read with the uid bound, and nothing for a
// missing or foreign file or a name that is no folder.
#include "cloud/CBancoLocal.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
/// Writes "volumes.dat" of `pasta` with the given rows (uid, pasta, caminho).
void gravarRegistro(const QString& pasta, const QList<QStringList>& linhas) {
    QDir().mkpath(pasta);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "teste_registro");
        db.setDatabaseName(pasta + "/volumes.dat");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec("CREATE TABLE volumes_locais (uid TEXT NOT NULL, pasta TEXT NOT NULL, caminho_local TEXT "
                   "NOT NULL, atualizado_em TEXT, PRIMARY KEY (uid, pasta))"));
        for (const QStringList& l : linhas) {
            q.prepare("INSERT INTO volumes_locais VALUES (?, ?, ?, '2024-05-06T07:08:09')");
            for (const QString& v : l) q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("teste_registro");
}
}  // namespace

TEST(CBancoLocal, TheRegisterGivesEveryCopyOfACaseAndNothingElse) {
    QTemporaryDir base;
    CBancoLocal banco(base.path() + "/cache/volumes");
    EXPECT_EQ(banco.pastaBase(), base.path() + "/cache/volumes/");
    EXPECT_FALSE(banco.aberto());
    EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
    ASSERT_TRUE(banco.abrirConta("  Ana@Clinica.BR "));
    EXPECT_EQ(banco.conta(), "ana@clinica.br");
    EXPECT_EQ(banco.pastaConta(), base.path() + "/cache/volumes/ana@clinica.br/");
    // No register yet: nothing, and no file made by reading.
    EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
    EXPECT_FALSE(QFile::exists(banco.pastaConta() + "volumes.dat"));
    gravarRegistro(banco.pastaConta(), {{"u1", "00", "/casos/u1/00"},
                                        {"u1", "01", "/casos/u1/01"},
                                        {"u2", "00", "/casos/u2/00"},
                                        {"x' OR '1'='1", "00", "/nao"}});
    const QMap<QString, QString> u1 = banco.caminhoVolume("u1");
    EXPECT_EQ(u1, (QMap<QString, QString>{{"00", "/casos/u1/00"}, {"01", "/casos/u1/01"}}));
    EXPECT_TRUE(banco.caminhoVolume("u3").isEmpty());
    // The uid is a bound value: quotes in it select nothing else.
    EXPECT_EQ(banco.caminhoVolume("x' OR '1'='1").size(), 1);
    EXPECT_TRUE(banco.caminhoVolume("' OR ''='").isEmpty());
}

TEST(CBancoLocal, AccountNamesAndFilesThatAreNoRegister) {
    QTemporaryDir base;
    const struct {
        const char* conta;
        bool abre;
        const char* pasta;
    } casos[] = {{"", true, "_semconta"},
                 {"   ", true, "_semconta"},
                 {"..", false, ""},
                 {"a/../../b", false, ""},
                 {"Joao", true, "joao"}};
    for (const auto& k : casos) {
        CBancoLocal banco(base.path());
        EXPECT_EQ(banco.abrirConta(k.conta), k.abre) << k.conta;
        if (k.abre) {
            EXPECT_EQ(banco.conta(), QLatin1String(k.pasta));
            EXPECT_TRUE(QDir(base.path() + "/" + k.pasta).exists());
        } else {
            EXPECT_TRUE(banco.conta().isEmpty());
            EXPECT_EQ(banco.pastaConta(), base.path() + "/");
        }
    }
    // A "volumes.dat" that is no database, or has no such table: nothing.
    CBancoLocal banco(base.path());
    ASSERT_TRUE(banco.abrirConta("lixo"));
    ozra::teste::gravarArquivo(banco.pastaConta() + "volumes.dat", "isto nao e sqlite");
    EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
}

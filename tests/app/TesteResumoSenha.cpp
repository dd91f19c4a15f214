// The digest a password setting keeps: PBKDF2-HMAC-SHA256 as the standard
// gives it, the digest form checked strictly, older plain settings still
// accepted, and the helper script's output taken by the program.
#include "app/ResumoSenha.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// PBKDF2-HMAC-SHA256 of "password" with salt "salt" (hex 73616c74), 32-byte key.
const QString kUmaIteracao =
    "pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b";
// Same password and salt as above with two rounds. The fields between the dollar signs are the
// scheme, the rounds, the salt in hex and the key in hex, so the constants differ only in rounds
// and key.
const QString kDuasIteracoes =
    "pbkdf2-sha256$2$73616c74$ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43";
const QString kMilIteracoes =
    "pbkdf2-sha256$4096$73616c74$c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";

}  // namespace

TEST(ResumoSenha, DigestsAreCheckedAgainstTheStandardsVectorsAndTheirOwnOutput) {
    // guardada is a reference, so each row refers to one of the constants above, which live as
    // long as the program.
    const struct {
        const char* digitada;
        const QString& guardada;
        bool confere;
    } casos[] = {
        {"password", kUmaIteracao, true},  {"password", kDuasIteracoes, true}, {"password", kMilIteracoes, true},
        {"Password", kUmaIteracao, false}, {"passwor", kDuasIteracoes, false}, {"", kUmaIteracao, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(senhaConfere(QString::fromUtf8(c.digitada), c.guardada), c.confere) << c.digitada;

    const QString a = resumoSenha(QStringLiteral("segredo ç"), 1000);
    const QString b = resumoSenha(QStringLiteral("segredo ç"), 1000);
    EXPECT_TRUE(ehResumoSenha(a));
    EXPECT_NE(a, b) << "each digest has a salt of its own";
    EXPECT_FALSE(a.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(senhaConfere(QStringLiteral("segredo ç"), a));
    // Both digests accept the password because each carries its own salt, which senhaConfere reads
    // back from the text.
    EXPECT_TRUE(senhaConfere(QStringLiteral("segredo ç"), b));
    EXPECT_FALSE(senhaConfere(QStringLiteral("segredo c"), a));
}

TEST(ResumoSenha, MalformedDigestsAndEmptySettingsMatchNothingAndPlainSettingsStillMatch) {
    // Sections count from 0, so section 3 is the key in hex. The rows below reuse this correct
    // key, so they fail for their form and not for a wrong key.
    const QString chave = kUmaIteracao.section(QLatin1Char('$'), 3);
    // The rows cover missing fields, rounds that are no number, zero, negative or huge, a salt
    // with the non-hex "zz", a key of 62 digits (31 bytes instead of 32) and an extra separator at
    // the end.
    const QString malformados[] = {
        "pbkdf2-sha256$",
        "pbkdf2-sha256$1$73616c74",
        "pbkdf2-sha256$x$73616c74$" + chave,
        "pbkdf2-sha256$0$73616c74$" + chave,
        "pbkdf2-sha256$-1$73616c74$" + chave,
        "pbkdf2-sha256$999999999$73616c74$" + chave,  // would hang the unlock
        "pbkdf2-sha256$1$7361zz74$" + chave,
        "pbkdf2-sha256$1$73616c74$" + chave.left(62),
        "pbkdf2-sha256$1$73616c74$" + chave + "$",
    };
    for (const QString& m : malformados) {
        // The prefix alone makes a setting a digest. That keeps a malformed one out of the plain
        // comparison, where typing the setting itself would match; the check of m against m guards
        // this.
        EXPECT_TRUE(ehResumoSenha(m));
        EXPECT_FALSE(senhaConfere(QStringLiteral("password"), m)) << m.toStdString();
        EXPECT_FALSE(senhaConfere(m, m)) << "a digest is not its own password: " << m.toStdString();
    }
    // An empty setting accepts nothing, not even an empty password.
    EXPECT_FALSE(senhaConfere(QStringLiteral("password"), QString()));
    EXPECT_FALSE(senhaConfere(QString(), QString()));
    // Without the prefix the setting is compared as plain text and in full: one character more or
    // less is refused.
    EXPECT_TRUE(senhaConfere(QStringLiteral("segredo"), QStringLiteral("segredo")));
    EXPECT_FALSE(senhaConfere(QStringLiteral("segredo"), QStringLiteral("segredo2")));
    EXPECT_FALSE(senhaConfere(QStringLiteral("segred"), QStringLiteral("segredo")));
    EXPECT_FALSE(ehResumoSenha(QStringLiteral("segredo")));
}

TEST(ResumoSenha, TheScriptsValueUnlocks) {
    QProcess p;
    p.start(QStringLiteral(OZRA_SOURCE_DIR "/scripts/resumo-senha"), QStringList());
    ASSERT_TRUE(p.waitForStarted());
    p.write("senha do admin\n");
    // Closing the channel gives the script its end of input, so a script that reads to the end
    // does not wait forever.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // trimmed drops the newline after the digest, which would otherwise become part of the key
    // field.
    const QString valor = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(ehResumoSenha(valor)) << valor.toStdString();
    // The newline sent after the password must not have been hashed, or this would fail.
    EXPECT_TRUE(senhaConfere(QStringLiteral("senha do admin"), valor));
    EXPECT_FALSE(senhaConfere(QStringLiteral("senha do admim"), valor));
}

// The prompt file kept beside a document model: which file is read, what
// writing and clearing leave on the disk, and a failed write.

#include "htmleditor/PromptModelo.h"
#include "support/PastaSomenteLeitura.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace htmleditor;

namespace {

// Creates the file or cuts an existing one to nothing before writing. The ASSERT needs a void
// function and leaves only this helper, not the test that calls it. The file is closed when f goes
// out of scope, so the content can be read right after the call.
void escrever(const QString& caminho, const QByteArray& texto) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// The suffix is added after the extension, so two models that differ only in their extension get
// separate prompts.
TEST(PromptModelo, PathsFollowTheModelsFullFileName) {
    EXPECT_EQ(templatePromptPath(QStringLiteral("/b/Laudo.docx")), QStringLiteral("/b/Laudo.docx.prompt"));
    EXPECT_EQ(legacyTemplatePromptPath(QStringLiteral("/b/Laudo.docx")), QStringLiteral("/b/Laudo.docx.prompt.txt"));
    // A blank model path counts as no path: without this rule the paths would be a bare ".prompt"
    // suffix, and writing could create such a file.
    for (const char* vazio : {"", "   "}) {
        EXPECT_EQ(templatePromptPath(QString::fromLatin1(vazio)), QString());
        EXPECT_EQ(legacyTemplatePromptPath(QString::fromLatin1(vazio)), QString());
        EXPECT_EQ(readTemplatePrompt(QString::fromLatin1(vazio)), QString());
        EXPECT_FALSE(writeTemplatePrompt(QString::fromLatin1(vazio), QStringLiteral("x")));
    }
}

TEST(PromptModelo, TheNewFileIsReadFirstAndTheOlderOneOnlyWhenItGivesNothing) {
    QTemporaryDir tmp;
    const QString modelo = tmp.filePath(QStringLiteral("Laudo.docx"));
    EXPECT_EQ(readTemplatePrompt(modelo), QString());
    escrever(modelo + ".prompt.txt", "antigo \xc3\xa9");
    EXPECT_EQ(readTemplatePrompt(modelo), QStringLiteral("antigo \u00e9"));
    // An empty new file does not hide the older one; the next step shows that any text in it does.
    escrever(modelo + ".prompt", "");
    EXPECT_EQ(readTemplatePrompt(modelo), QStringLiteral("antigo \u00e9"));
    // The line ending has to come back as \r\n, neither trimmed nor converted.
    escrever(modelo + ".prompt", "novo\r\n");
    EXPECT_EQ(readTemplatePrompt(modelo), QStringLiteral("novo\r\n"));
}

TEST(PromptModelo, WritingReplacesTheFileAndRemovesTheOlderOneAndBlankClearsBoth) {
    QTemporaryDir tmp;
    const QString modelo = tmp.filePath(QStringLiteral("Laudo.docx"));
    escrever(modelo + ".prompt.txt", "antigo");
    ASSERT_TRUE(writeTemplatePrompt(modelo, QStringLiteral("  regras\n\u00e9  ")));
    EXPECT_EQ(ler(modelo + ".prompt"), QByteArray("  regras\n\xc3\xa9  "));  // untrimmed, no BOM
    EXPECT_FALSE(QFileInfo::exists(modelo + ".prompt.txt"));
    // Nothing but the prompt is left in the folder (no temporary file).
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Laudo.docx.prompt"});

    // The older file is put back beside the new one, so that the clearing below has both to
    // remove.
    escrever(modelo + ".prompt.txt", "antigo");
    EXPECT_TRUE(writeTemplatePrompt(modelo, QStringLiteral(" \n\t ")));
    EXPECT_FALSE(QFileInfo::exists(modelo + ".prompt"));
    EXPECT_FALSE(QFileInfo::exists(modelo + ".prompt.txt"));
    // Nothing to remove is success.
    EXPECT_TRUE(writeTemplatePrompt(modelo, QStringLiteral("   ")));
    // Removing is likewise a success when neither file exists.
    EXPECT_TRUE(removeTemplatePrompt(modelo));
}

TEST(PromptModelo, AFailedWriteGivesFalseAndLeavesTheEarlierPrompt) {
    QTemporaryDir tmp;
    const QString modelo = tmp.filePath(QStringLiteral("Laudo.docx"));
    ASSERT_TRUE(writeTemplatePrompt(modelo, QStringLiteral("primeiro")));
    // Declared after tmp and therefore destroyed before it, so the folder is no longer held when
    // tmp deletes it. The first prompt must be written before this line.
    ozra::teste::PastaSomenteLeitura fechada(tmp.path());
    if (!fechada.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
    EXPECT_FALSE(writeTemplatePrompt(modelo, QStringLiteral("segundo")));
    EXPECT_EQ(ler(modelo + ".prompt"), QByteArray("primeiro"));
    // Clearing reports its failure too, and the prompt stays on the disk.
    EXPECT_FALSE(removeTemplatePrompt(modelo));
    EXPECT_TRUE(QFileInfo::exists(modelo + ".prompt"));
}

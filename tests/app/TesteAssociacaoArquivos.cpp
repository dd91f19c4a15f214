/*
 * Checks the registration of a program for its file types against data folders laid out under the
 * test's personal folder. The main test puts an existing mimeapps.list there, calls
 * associarExtensoes on that folder and reads back the desktop entry, the MIME package and the
 * merged list. The key made from the executable's name ties them together: it is part of both file
 * names and of the entry the list points to.
 */
#include "app/AssociacaoArquivos.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(AssociacaoArquivos, KeyOfTheExecutableName) {
    // Space, hyphen and dot each become an underscore, letter case stays, and an empty name gives
    // an empty key.
    const struct {
        const char* nome;
        const char* chave;
    } casos[] = {{"my viewer-2", "my_viewer_2"}, {"OzraDxViewer", "OzraDxViewer"}, {"a.b c", "a_b_c"}, {"", ""}};
    for (const auto& c : casos) EXPECT_EQ(chaveExecutavel(QString::fromUtf8(c.nome)), c.chave) << c.nome;
}

TEST(AssociacaoArquivos, WritesTheDesktopEntryMimePackageAndDefaultsKeepingOtherPrograms) {
    const QString dados = ozra::teste::pastaPessoal() + "/dados-xdg";
    // DICOM belongs to another program in both sections, so the checks can tell an entry that is
    // replaced from one that is kept behind.
    ozra::teste::gravarArquivo(
        dados + "/applications/mimeapps.list",
        "[Default Applications]\ntext/plain=editor.desktop;\napplication/dicom=outro.desktop;\n\n"
        "[Added Associations]\napplication/dicom=outro.desktop;\n");
    const ResultadoAssociacao r =
        associarExtensoes(QStringLiteral("/opt/my viewer/my viewer-2"), QStringLiteral(" "), dados, false);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.arquivos.size(), 3);

    const QString desktop =
        QString::fromUtf8(ozra::teste::lerArquivo(dados + "/applications/quzsoftware-my_viewer_2.desktop"));
    EXPECT_TRUE(desktop.contains("Name=my viewer-2\n")) << desktop.toStdString();  // blank name: the executable's
    // The path holds a space, so it must stand in quotes, with %f outside them: a field code
    // inside a quoted argument is not expanded reliably.
    EXPECT_TRUE(desktop.contains("Exec=\"/opt/my viewer/my viewer-2\" %f\n")) << desktop.toStdString();
    EXPECT_EQ(desktop.count("%f"), 1);
    EXPECT_TRUE(desktop.contains("Comment=Dental image viewer\n"));
    for (const TipoArquivoPrograma& t : tiposArquivoPrograma()) EXPECT_TRUE(desktop.contains(t.mime + ";"));

    const QString pacote =
        QString::fromUtf8(ozra::teste::lerArquivo(dados + "/mime/packages/quzsoftware-my_viewer_2.xml"));
    EXPECT_TRUE(pacote.contains("<glob pattern=\"*.dquz\"/>"));
    EXPECT_TRUE(pacote.contains("<glob pattern=\"*.ezip\"/>"));
    EXPECT_FALSE(pacote.contains("*.dcm")) << "the system already knows DICOM";

    const QString lista = QString::fromUtf8(ozra::teste::lerArquivo(dados + "/applications/mimeapps.list"));
    EXPECT_TRUE(lista.contains("text/plain=editor.desktop;\n")) << lista.toStdString();
    EXPECT_EQ(lista.count("[Default Applications]"), 1);
    // A default has one owner here: the new entry takes the place of outro.desktop, while the
    // text/plain line stays.
    EXPECT_TRUE(
        lista.contains("[Default Applications]\ntext/plain=editor.desktop;\n"
                       "application/dicom=quzsoftware-my_viewer_2.desktop;\n"))
        << lista.toStdString();
    // Added associations are a list in order of preference, so the program goes in front and
    // outro.desktop stays after it.
    EXPECT_TRUE(
        lista.contains("[Added Associations]\napplication/dicom=quzsoftware-my_viewer_2.desktop;outro.desktop;\n"))
        << lista.toStdString();

    // Registering again changes nothing more.
    ASSERT_TRUE(associarExtensoes(QStringLiteral("/opt/my viewer/my viewer-2"), QString(), dados, false).ok);
    // A second run that simply inserted again would list the entry twice under the added
    // associations.
    EXPECT_EQ(QString::fromUtf8(ozra::teste::lerArquivo(dados + "/applications/mimeapps.list")), lista);
}

TEST(AssociacaoArquivos, AFolderThatCannotBeWrittenFailsAndSaysWhere) {
    const QString dados = ozra::teste::pastaPessoal() + "/somente-leitura";
    // A plain file under the folder's name makes the folder impossible to create even for root,
    // whom permission bits would not stop.
    ozra::teste::gravarArquivo(dados + "/applications", "a file where the folder should be");
    const ResultadoAssociacao r = associarExtensoes(QStringLiteral("/opt/x/ozra"), QStringLiteral("Ozra"), dados, true);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains("applications")) << r.erro.toStdString();
}

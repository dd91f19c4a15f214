/*
 * Checks how paths and file names are mapped, cleaned, looked up and written, using real files in
 * temporary folders. The path tests map old drive-letter paths under a base folder and reduce
 * outside names to ones that cannot leave their folder. The look-up tests build folders whose
 * names differ only in case, so they need a file system that tells case apart. The save tests make
 * a write fail, then check that the old content stays and that the failure is recorded. Each test
 * makes its own folder, so none depends on another having run.
 */
#include "platform/BuscaSemCaixa.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ozra::plataforma;

TEST(CaminhosPlataforma, BaseFolderIsQuzUnderHome) {
    EXPECT_EQ(pastaBasePadrao(), ozra::teste::pastaPessoal() + "/quz");
}

TEST(CaminhosPlataforma, PortableMarkerMakesExecutableFolderTheBase) {
    QTemporaryDir exe;
    EXPECT_EQ(pastaBaseInstalacao(exe.path()), pastaBasePadrao());
    // An empty cd.ini is enough: its presence moves the base from the default to the executable's
    // folder, and its content plays no part.
    ozra::teste::gravarArquivo(exe.filePath("cd.ini"), "");
    EXPECT_EQ(pastaBaseInstalacao(exe.path()), QDir::cleanPath(exe.path()));
}

// The quz folder of drive c becomes the base itself, in any case. Any other drive path goes under
// a folder named after its letter, so d:/dicom becomes d/dicom. The whole folder name must match:
// c:/quzinho/a lands in c/quzinho/a. A relative path only has its backslashes turned and gets no
// base.
TEST(CaminhosPlataforma, OldLayoutLiteralsMapUnderTheBaseFolder) {
    const QString base = "/home/u/quz";
    const struct {
        const char* literal;
        const char* esperado;
    } casos[] = {
        {"c:/quz", "/home/u/quz"},
        {"C:\\quz\\Pivex.ini", "/home/u/quz/Pivex.ini"},
        {"c:/QUZ/3d/", "/home/u/quz/3d/"},
        {"d:/dicom", "/home/u/quz/d/dicom"},
        {"C:\\temp\\x.txt", "/home/u/quz/c/temp/x.txt"},
        {"relativo\\a.txt", "relativo/a.txt"},
        {"c:/quzinho/a", "/home/u/quz/c/quzinho/a"},
    };
    for (const auto& c : casos) EXPECT_EQ(caminhoLocal(c.literal, base), QString(c.esperado)) << c.literal;
}

TEST(CaminhosPlataforma, PrivateTempFolderIsOwnedAndClosed) {
    const QString p = pastaTemporariaPrivada("ozraCache");
    ASSERT_FALSE(p.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    // The mask drops the file type bits of st_mode, leaving the permissions: all for the owner,
    // none for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    // A name that would climb out of the temporary area yields an empty path, so callers must
    // check for empty before use.
    EXPECT_TRUE(pastaTemporariaPrivada("../fora").isEmpty());
}

// Separators, colons and control characters become an underscore, while dots at either end go:
// "../x" gives "_x" and "nome." gives "nome". A name with nothing left becomes "_". Dots inside a
// name are kept, even two in a row.
TEST(NomesSeguros, RefusesSeparatorsDotsAndControls) {
    const struct {
        const char* nome;
        bool seguro;
        const char* reduzido;
    } casos[] = {
        {"paciente.cef", true, "paciente.cef"},
        {"Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o", true, "Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o"},
        {"..", false, "_"},
        {".", false, "_"},
        {"", false, "_"},
        {"../x", false, "_x"},
        {"a/b", false, "a_b"},
        {"a\\b", false, "a_b"},
        {"tab\there", false, "tab_here"},
        {"nome.", false, "nome"},
        {"c:x", false, "c_x"},
        {"1.2.840..10", true, "1.2.840..10"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ehNomeArquivoSeguro(QString::fromUtf8(c.nome)), c.seguro) << c.nome;
        EXPECT_EQ(nomeArquivoSeguro(QString::fromUtf8(c.nome)), QString::fromUtf8(c.reduzido)) << c.nome;
        // Whatever comes in, the reduced name must pass the check itself, so a caller can use it
        // without testing again.
        EXPECT_TRUE(ehNomeArquivoSeguro(nomeArquivoSeguro(QString::fromUtf8(c.nome)))) << c.nome;
    }
}

TEST(NomesSeguros, ContainmentFollowsLinksAndDotDot) {
    QTemporaryDir d;
    const QString pasta = d.filePath("estudo");
    QDir().mkpath(pasta);
    // Neither a nor b.dcm exists: containment is also answered for paths yet to be created.
    EXPECT_TRUE(caminhoDentroDe(pasta, pasta + "/a/b.dcm"));
    EXPECT_TRUE(caminhoDentroDe(pasta, pasta));
    EXPECT_FALSE(caminhoDentroDe(pasta, pasta + "/../x"));
    // The folder estudo2 starts with the same letters as estudo, so a plain prefix comparison
    // would wrongly accept it.
    EXPECT_FALSE(caminhoDentroDe(pasta, d.filePath("estudo2/x")));
    // The link sits inside the folder but leads to its parent, so saida/x looks contained by its
    // text and is outside once the link is followed.
    ASSERT_TRUE(QFile::link(d.path(), pasta + "/saida"));
    EXPECT_FALSE(caminhoDentroDe(pasta, pasta + "/saida/x"));
    EXPECT_TRUE(juntarSeguro(pasta, "../x").isEmpty());
    EXPECT_EQ(juntarSeguro(pasta, "f-1.2.3"), pasta + "/f-1.2.3");
}

TEST(BuscaSemCaixa, FindsExistingEntryWhateverItsCase) {
    QTemporaryDir d;
    ozra::teste::gravarArquivo(d.filePath("3d/Filtros/Aparelho/FLT020.FLT"), "x");
    ozra::teste::gravarArquivo(d.filePath("3d/dicom.xml"), "x");
    ozra::teste::gravarArquivo(d.filePath("3d/Dicom.xml"), "y");
    EXPECT_EQ(encontrarSemCaixa(d.filePath("3d/filtros/aparelho/flt020.flt")),
              d.filePath("3d/Filtros/Aparelho/FLT020.FLT"));
    EXPECT_EQ(encontrarSemCaixa(d.filePath("3d/dicom.xml")), d.filePath("3d/dicom.xml"));  // exact spelling wins
    EXPECT_EQ(encontrarSemCaixa(d.filePath("3d/DICOM.XML")), d.filePath("3d/Dicom.xml"));  // else first by name
    EXPECT_TRUE(encontrarSemCaixa(d.filePath("3d/nada.xml")).isEmpty());
    // With no entry under any spelling, the path comes back as given, ready for a new file, where
    // encontrarSemCaixa returns empty.
    EXPECT_EQ(caminhoExistenteOu(d.filePath("3d/Novo.xml")), d.filePath("3d/Novo.xml"));
}

// Folders that differ only in case, as a copy from a case-blind file system
// leaves them: every spelling of each level is tried before the look-up
// gives up, the exact one first and then in name order.
TEST(BuscaSemCaixa, EverySpellingOfAFolderIsTriedAtEachLevel) {
    QTemporaryDir d;
    const auto em = [&d](const char* c) { return d.filePath(QLatin1String(c)); };
    ozra::teste::gravarArquivo(em("Pivex/adulto/a.json"), "a");
    ozra::teste::gravarArquivo(em("pivex/Crianca/regioes_editor.json"), "b");
    ozra::teste::gravarArquivo(em("pivex/adulto/b.json"), "c");
    // "Dicom.xml" a folder beside the file "dicom.XML".
    QDir().mkpath(em("caso/Dicom.xml"));
    ozra::teste::gravarArquivo(em("caso/dicom.XML"), "d");
    // Asking for pivex/adulto/a.json shows the way back: pivex/adulto exists but lacks the file,
    // so the search returns to the top level and finds it under Pivex. The type asked for filters
    // the last level, which is how DICOM.xml gives the folder or the file.
    const struct {
        const char* procurado;
        TipoEntrada tipo;
        const char* achado;  ///< empty: nothing
    } casos[] = {
        {"Pivex/Crianca/regioes_editor.json", TipoEntrada::Qualquer, "pivex/Crianca/regioes_editor.json"},
        {"PIVEX/crianca/REGIOES_EDITOR.JSON", TipoEntrada::Qualquer, "pivex/Crianca/regioes_editor.json"},
        {"pivex/adulto/a.json", TipoEntrada::Qualquer, "Pivex/adulto/a.json"},
        {"Pivex/ADULTO/b.json", TipoEntrada::Qualquer, "pivex/adulto/b.json"},
        // Found under both: the exact spelling's folder first.
        {"pivex/adulto", TipoEntrada::Pasta, "pivex/adulto"},
        {"PIVEX/adulto", TipoEntrada::Pasta, "Pivex/adulto"},
        {"caso/DICOM.xml", TipoEntrada::Qualquer, "caso/Dicom.xml"},
        {"caso/DICOM.xml", TipoEntrada::Arquivo, "caso/dicom.XML"},
        {"caso/dicom.XML", TipoEntrada::Pasta, "caso/Dicom.xml"},
        {"pivex/adulto/c.json", TipoEntrada::Qualquer, ""},
        {"caso/dicom.xml/x", TipoEntrada::Qualquer, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.procurado);
        // An empty entry must stay an empty string; passed through em it would become a path in
        // the temporary folder.
        const QString esperado = *c.achado ? em(c.achado) : QString();
        EXPECT_EQ(encontrarSemCaixa(em(c.procurado), c.tipo), esperado);
    }
    // The exact spelling leads, the others follow in name order with capitals first, and names
    // that differ by more than case are dropped.
    EXPECT_EQ(nomesSemCaixa({"pivex", "Pivex", "PIVEX", "outro"}, "Pivex"), QStringList({"Pivex", "PIVEX", "pivex"}));
    // A place for a new file: as deep into the existing folders as any
    // spelling goes, the rest as given.
    EXPECT_EQ(resolverSemCaixa(d.path(), "PIVEX/crianca/novo/n.json"), em("pivex/Crianca/novo/n.json"));
    // The deepest match beats the exact spelling: Pivex exists but has no Crianca, so the path
    // goes through pivex.
    EXPECT_EQ(resolverSemCaixa(d.path(), "Pivex/Crianca/n.json"), em("pivex/Crianca/n.json"));
    EXPECT_EQ(resolverSemCaixa(d.path(), "pivex/ADULTO/a.JSON"), em("Pivex/adulto/a.json"));
    EXPECT_EQ(resolverSemCaixa(d.path(), "Nada/x"), em("Nada/x"));
}

TEST(GravacaoSegura, FailedSaveKeepsTheOldFile) {
    QTemporaryDir d;
    const QString alvo = d.filePath("caso.dat");
    ASSERT_TRUE(gravarArquivoSeguro(alvo, "antigo"));
    EXPECT_EQ(ozra::teste::lerArquivo(alvo), QByteArray("antigo"));
    // A folder that cannot take the temporary file: the save fails and says so.
    ASSERT_TRUE(QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString erro;
    const bool ok = gravarArquivoSeguro(alvo, "novo", &erro);
    // Write permission returns before any check, so that the temporary folder can be removed even
    // if one fails.
    QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(ok);
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(ozra::teste::lerArquivo(alvo), QByteArray("antigo"));
    }
    // A missing parent folder is an error; the save does not create it.
    EXPECT_FALSE(gravarArquivoSeguro(d.filePath("sem/pasta/x.dat"), "x", &erro));
    EXPECT_FALSE(QFileInfo::exists(d.filePath("sem/pasta/x.dat")));
}

TEST(GravacaoSegura, WriteCutShortByTheFileSystemKeepsTheOldFile) {
    // A full disk or a file-size limit stops the write half-way; the cut
    // file must not replace the old one. RLIMIT_FSIZE stands in for a full
    // disk (it binds root too).
    QTemporaryDir d;
    const QString alvo = d.filePath("registro.dat");
    ASSERT_TRUE(gravarArquivoSeguro(alvo, "antigo"));
    QString erro;
    // Starts as true so that the false expected below can come only from the save.
    bool ok = true;
    {
        // The block ends the limiter's life before the files are inspected. The 4000 bytes go well
        // past its 100.
        ozra::teste::LimiteGravacao limite(100);
        ok = gravarArquivoSeguro(alvo, QByteArray(4000, 'x'), &erro);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ozra::teste::lerArquivo(alvo), QByteArray("antigo"));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), QStringList{"registro.dat"}) << "no temporary file left";
    // The failure is kept for callers far above the writer, with its file
    // and the system's reason; a later success leaves it as it was.
    const ozra::plataforma::FalhaGravacao falha = ozra::plataforma::ultimaFalhaGravacao();
    // The record names the file the caller asked for, not the temporary one being written.
    EXPECT_EQ(falha.caminho, alvo);
    EXPECT_EQ(falha.motivo, erro);
    EXPECT_FALSE(falha.motivo.isEmpty());
    ASSERT_TRUE(gravarArquivoSeguro(d.filePath("outro.dat"), "x"));
    EXPECT_EQ(ozra::plataforma::ultimaFalhaGravacao().caminho, alvo);
    // A copy cut short is recorded the same way, for its target.
    const QString destino = d.filePath("copia.dat");
    {
        ozra::teste::LimiteGravacao limite(100);
        gravarArquivoSeguro(d.filePath("grande.dat"), QByteArray(50, 'y'));
        // The source's 90 bytes fit under the limit of 100, so it is whole; the copy below then
        // fails under a limit of 10.
        ASSERT_TRUE(gravarArquivoSeguro(d.filePath("fonte.dat"), QByteArray(90, 'z')));
    }
    {
        ozra::teste::LimiteGravacao limite(10);
        EXPECT_FALSE(copiarArquivoSeguro(d.filePath("fonte.dat"), destino, true, &erro));
    }
    // The newer failure replaces the one for registro.dat, which the successful saves in between
    // had left in place.
    EXPECT_EQ(ozra::plataforma::ultimaFalhaGravacao().caminho, destino);
    EXPECT_EQ(ozra::plataforma::ultimaFalhaGravacao().motivo, erro);
}

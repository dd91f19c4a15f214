/*
 * Checks the folder listings against real files, folders, links and a FIFO made in a test folder.
 * Each test first builds its own small tree with criar or mkpath, then compares the names
 * returned, order included. The flat listing gives bare names, the recursive one gives paths
 * relative to the starting folder, and folders have a listing of their own.
 */
#include "ApoioArmazens.h"

#include "stores/ListagemPastas.h"

#include <sys/stat.h>

using namespace ozra::teste;

namespace {
// The closing slash is needed, since names are appended to this path as they are.
QString pastaTeste() {
    return pastaPessoal() + QStringLiteral("/lista/");
}
void criar(const QString& relativo) {
    gravarArquivo(pastaTeste() + relativo, "x");
}
}  // namespace

TEST(ListagemPastas, FiltersMatchWithoutCaseAndNamesSortWithoutCase) {
    for (const char* n : {"b.flt", "A.F3D", "c.txt", "C.Flt", "sem"}) criar(QString::fromLatin1(n));
    // A folder whose name fits the filter, which must still stay out of the file list.
    QDir().mkpath(pastaTeste() + QStringLiteral("pasta.flt"));
    // A sort by character code would put "C.Flt" before "b.flt".
    EXPECT_EQ(listarArquivos(pastaTeste(), QStringLiteral("*.flt;*.f3d")), QStringList({"A.F3D", "b.flt", "C.Flt"}));
    EXPECT_EQ(listarArquivos(pastaTeste(), QStringLiteral("*.txt")), QStringList({"c.txt"}));
    EXPECT_TRUE(listarArquivos(pastaTeste(), QStringLiteral("*.pto")).isEmpty());
    // A missing folder gives an empty list, the same as a folder without matches.
    EXPECT_TRUE(listarArquivos(pastaPessoal() + QStringLiteral("/nao-existe/"), QStringLiteral("*")).isEmpty());
}

TEST(ListagemPastas, RecursiveListingPrefixesSubFoldersAndSkipsDotFolders) {
    criar(QStringLiteral("a.f2d"));
    criar(QStringLiteral("grupo/b.f2d"));
    criar(QStringLiteral("grupo/interno/c.F2D"));
    // With case counted, "Alfa" would sort ahead of "a.f2d".
    criar(QStringLiteral("Alfa/d.f2d"));
    criar(QStringLiteral(".oculta/e.f2d"));
    criar(QStringLiteral("grupo/nao.txt"));
    EXPECT_EQ(listarArquivosFiltro(pastaTeste(), QStringLiteral("*.f2d"), true),
              QStringList({"a.f2d", "Alfa/d.f2d", "grupo/b.f2d", "grupo/interno/c.F2D"}));
    EXPECT_EQ(listarArquivosFiltro(pastaTeste(), QStringLiteral("*.f2d"), false), QStringList({"a.f2d"}));
}

TEST(ListagemPastas, RecursiveListingDoesNotFollowLinkedFolders) {
    criar(QStringLiteral("sub/a.f2d"));
    // The link points back to the starting folder. Following it would find the same file again as
    // sub/volta/sub/a.f2d, and so on without end.
    ASSERT_TRUE(QFile::link(pastaTeste(), pastaTeste() + QStringLiteral("sub/volta")));
    EXPECT_EQ(listarArquivosFiltro(pastaTeste(), QStringLiteral("*.f2d"), true), QStringList({"sub/a.f2d"}));
}

TEST(ListagemPastas, FoldersAreListedSortedWithoutDotEntries) {
    for (const char* p : {"zeta", "Beta", "alfa"}) QDir().mkpath(pastaTeste() + QString::fromLatin1(p));
    criar(QStringLiteral("arquivo"));
    EXPECT_EQ(listarPastas(pastaTeste()), QStringList({"alfa", "Beta", "zeta"}));
    EXPECT_TRUE(listarPastas(pastaPessoal() + QStringLiteral("/nao-existe")).isEmpty());
    // QDir takes an empty path as the current folder, so the listing has to treat this case apart.
    EXPECT_TRUE(listarPastas(QString()).isEmpty());
}

TEST(ListagemPastas, OnlyPlainFilesAreListed) {
    // A FIFO would block the reader that opens it; a broken link has nothing to read.
    criar(QStringLiteral("a.pto"));
    // mkfifo is a C call that takes the path as bytes, hence encodeName, and returns 0 on success.
    ASSERT_EQ(mkfifo(QFile::encodeName(pastaTeste() + QStringLiteral("fila.pto")).constData(), 0600), 0);
    // "sumiu" is never created, which leaves the link without a target.
    ASSERT_TRUE(QFile::link(pastaTeste() + QStringLiteral("sumiu"), pastaTeste() + QStringLiteral("quebrado.pto")));
    EXPECT_EQ(listarArquivos(pastaTeste(), QStringLiteral("*.pto")), QStringList({"a.pto"}));
    // The filter "*" fits all three names, so here only the kind of entry can keep two of them
    // out.
    EXPECT_EQ(listarArquivosFiltro(pastaTeste(), QStringLiteral("*"), true), QStringList({"a.pto"}));
}

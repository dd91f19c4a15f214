/*
 * Exercises the recent-files list on both its sides, the QStringList held by the caller and the
 * binary file behind it. Adding or removing a path changes the caller's list and writes the whole
 * file in the same call, and listaRecentes reads that file back, so the tests compare the two.
 * Damaged and older files are built by hand with arquivoCom and put in place before a read. The
 * tests share one file path taken from the global configuration, and the first one expects to find
 * no list there.
 */
#include "ApoioArmazens.h"

#include "stores/ListaRecentes.h"

using namespace ozra::teste;

namespace {
QString arquivo() {
    return ozra::recentes::caminhoArquivoRecentes();
}

// The paths come in rising order. As each added path goes to the head, adding them in turn leaves
// the highest number first.
QStringList caminhos(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("/estudos/caso%1").arg(i);
    return l;
}

/// A file image: the count, then each text in a 200-byte entry.
QByteArray arquivoCom(std::int32_t contagem, const QList<QByteArray>& entradas) {
    QByteArray b = i32(contagem);
    for (const QByteArray& e : entradas) {
        // The zero filling ends a shorter text with a NUL. A text of 200 bytes or more fills the
        // entry and leaves no NUL, which the damaged file cases rely on.
        QByteArray campo(200, '\0');
        std::memcpy(campo.data(), e.constData(), static_cast<size_t>(std::min<int>(e.size(), 200)));
        b += campo;
    }
    return b;
}
}  // namespace

TEST(ListaRecentes, FileIsUnderTheBaseFolderNamedAfterTheProduct) {
    EXPECT_EQ(arquivo(), configuracaoGlobal()->pastaBase + QStringLiteral("/OzraDxViewer/recentesOzraDxViewer.rec"));
    // This read has to come before the folder check below, because it is what creates the folder.
    EXPECT_TRUE(listaRecentes().isEmpty());
    EXPECT_TRUE(QFileInfo(QFileInfo(arquivo()).absolutePath()).isDir()) << "reading creates the folder";
}

TEST(ListaRecentes, AddingMovesToTheHeadKeepsTwentyAndComparesWithCase) {
    QStringList l;
    for (const QString& c : caminhos(3)) ASSERT_TRUE(adicionarRecente(l, c));
    EXPECT_EQ(l, QStringList({"/estudos/caso2", "/estudos/caso1", "/estudos/caso0"}));
    // The third entry moves to the head; the length stays.
    ASSERT_TRUE(adicionarRecente(l, QStringLiteral("/estudos/caso0")));
    EXPECT_EQ(l, QStringList({"/estudos/caso0", "/estudos/caso2", "/estudos/caso1"}));
    // Differing only in case: both stay.
    ASSERT_TRUE(adicionarRecente(l, QStringLiteral("/Estudos/caso0")));
    EXPECT_EQ(l.size(), 4);
    EXPECT_EQ(l.at(1), QStringLiteral("/estudos/caso0"));

    // One path more than the list holds: the twenty-first, caso20, becomes the head and the
    // oldest, caso0, drops off the end.
    QStringList cheia;
    for (const QString& c : caminhos(21)) ASSERT_TRUE(adicionarRecente(cheia, c));
    EXPECT_EQ(cheia.size(), 20);
    EXPECT_EQ(cheia.first(), QStringLiteral("/estudos/caso20"));
    EXPECT_FALSE(cheia.contains(QStringLiteral("/estudos/caso0")));
    const QByteArray f = lerArquivo(arquivo());
    // 4 bytes of count plus 20 entries of 200 bytes.
    EXPECT_EQ(f.size(), 4004);
    EXPECT_EQ(ozra::binario::lerI32(f.constData(), 0), 20);
    EXPECT_EQ(listaRecentes(), cheia);
}

TEST(ListaRecentes, EveryAcceptedPathReadsBackAndLongerOnesAreRefused) {
    // Chinese, Cyrillic and accented Latin letters together, which no single one-byte encoding
    // could store.
    const QString naoLatino =
        QStringLiteral("/casos/") + QString::fromUtf8("\xe6\x82\xa3\xe8\x80\x85 \xd0\x9f\xd0\xb0\xd1\x86 Jos\xc3\xa9");
    // The limit counts UTF-8 bytes and not characters: 199 bytes and the closing NUL fill a
    // 200-byte entry. A hundred two-byte letters are therefore refused although 100 looks short.
    // An empty path is accepted and kept.
    const struct {
        QString caminho;
        bool aceito;
    } casos[] = {
        {QString(197, QLatin1Char('a')), true},
        {QString(198, QLatin1Char('b')), true},  // as long as an entry's text can be
        {QString(199, QLatin1Char('c')), true},
        {QString(200, QLatin1Char('d')), false},
        {QString(99, QChar(0x00e9)) + QLatin1Char('x'), true},  // 199 UTF-8 bytes
        {QString(100, QChar(0x00e9)), false},                   // 200 UTF-8 bytes
        {naoLatino, true},
        {QString(), true},
    };
    for (const auto& c : casos) {
        // This entry exists only in memory until the add succeeds, so finding it in the file
        // afterwards shows that the whole list was written.
        QStringList l{QStringLiteral("/antes")};
        EXPECT_EQ(adicionarRecente(l, c.caminho), c.aceito) << c.caminho.size();
        const QStringList lida = listaRecentes();
        if (c.aceito) {
            EXPECT_EQ(lida, QStringList({c.caminho, QStringLiteral("/antes")})) << c.caminho.size();
        } else {
            EXPECT_EQ(l, QStringList{QStringLiteral("/antes")}) << "a refused path leaves the list";
        }
    }
}

TEST(ListaRecentes, RemovingAnInvalidIndexStillRewritesTheFile) {
    QStringList l;
    for (const QString& c : caminhos(3)) adicionarRecente(l, c);
    // One index below the range and one just past the last of three entries.
    for (int indice : {-1, 3}) {
        // With the file gone, its presence after the call can only come from the rewrite.
        QFile::remove(arquivo());
        EXPECT_TRUE(removerRecente(l, indice));
        EXPECT_EQ(l.size(), 3);
        EXPECT_EQ(lerArquivo(arquivo()).size(), 4 + 3 * 200) << indice;
    }
    // The list is caso2, caso1, caso0, so index 1 takes out the middle one.
    EXPECT_TRUE(removerRecente(l, 1));
    EXPECT_EQ(listaRecentes(), QStringList({"/estudos/caso2", "/estudos/caso0"}));
}

TEST(ListaRecentes, DamagedFilesGiveOnlyTheEntriesReallyThere) {
    const QByteArray semNul(200, 'z');
    // The count is only an upper limit: reading stops at the last whole 200-byte entry, so a count
    // of 1000000 over two entries gives two. A full entry without a NUL is passed over and the
    // next one is still read from its own place.
    const struct {
        const char* caso;
        QByteArray dados;
        QStringList esperado;
    } casos[] = {
        {"count larger than entries", arquivoCom(1000000, {"/a", "/b"}), {"/a", "/b"}},
        {"huge count", arquivoCom(0x7fffffff, {"/a"}), {"/a"}},
        {"negative count", arquivoCom(-5, {"/a"}), {}},
        {"entry cut short", arquivoCom(2, {"/a"}) + QByteArray("/b\0\0", 4), {"/a"}},
        {"no count", QByteArray("\x01\x00", 2), {}},
        {"entry without its NUL", arquivoCom(2, {semNul, "/c"}), {"/c"}},
        {"empty entries kept", arquivoCom(2, {"", "/c"}), {"", "/c"}},
    };
    for (const auto& c : casos) {
        gravarArquivo(arquivo(), c.dados);
        // Whatever the read prints about a damaged file is captured and dropped, which keeps the
        // test output readable.
        testing::internal::CaptureStdout();
        EXPECT_EQ(listaRecentes(), c.esperado) << c.caso;
        testing::internal::GetCapturedStdout();
    }
}

TEST(ListaRecentes, LegacyFileIsMovedUnlessTheNewOneExists) {
    // The older place is directly in the data folder. The first read takes the list from there and
    // leaves no file behind.
    const QString antigo = caminhoDados(QStringLiteral("recentesOzraDxViewer.rec"));
    gravarArquivo(antigo, arquivoCom(1, {"/antigo"}));
    EXPECT_EQ(listaRecentes(), QStringList{"/antigo"});
    EXPECT_FALSE(QFile::exists(antigo));

    // The new file exists by now, so this second older file is deleted unread into the list.
    gravarArquivo(antigo, arquivoCom(1, {"/mais-antigo"}));
    EXPECT_EQ(listaRecentes(), QStringList{"/antigo"}) << "the newer list wins, nothing merged";
    EXPECT_FALSE(QFile::exists(antigo));
}

TEST(ListaRecentes, FailedSaveKeepsTheOldFileAndIsReported) {
    QStringList l;
    ASSERT_TRUE(adicionarRecente(l, QStringLiteral("/primeiro")));
    const QByteArray antes = lerArquivo(arquivo());
    {
        // Both saves fail while this object lives. The block ends before the file is read again
        // below.
        LimiteGravacao limite(100);
        EXPECT_FALSE(adicionarRecente(l, QStringLiteral("/segundo")));
        EXPECT_FALSE(salvarRecentes(l));
    }
    // Comparing the bytes shows that a failed save neither cuts nor partly replaces the earlier
    // list.
    EXPECT_EQ(lerArquivo(arquivo()), antes);
}

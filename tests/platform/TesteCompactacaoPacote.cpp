// Archives written in the process: the case archive (tar) and the ZIP of a
// folder read back by GNU tar and python3's zipfile, the members a caller
// names, what a folder walk leaves out (links, FIFOs), and a failed write
// that leaves the earlier archive whole.
#include "platform/CompactacaoPacote.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace ozra::plataforma;
using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

QString raizTeste() {
    const QString r = ozra::teste::pastaPessoal() + QStringLiteral("/compactacao-") +
                      QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir(r).removeRecursively();
    QDir().mkpath(r);
    return r;
}

/// The standard output of a program (empty when it failed).
QString saida(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The member names of a ZIP as python3's zipfile lists them, one a line,
/// after it has checked every member's CRC ("bad" when one fails).
QString membrosZip(const QString& zip) {
    return saida(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "print('bad' if z.testzip() else '\\n'.join(i.filename for i in z.infolist()))"),
                  zip});
}

/// Lines of a listing, a folder's trailing "/" dropped (each reader shows
/// folders its own way).
QStringList nomes(const QString& lista) {
    QStringList r;
    for (QString l : lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (l.endsWith(QLatin1Char('/'))) l.chop(1);
        r << l;
    }
    return r;
}

/// A folder with a nested file, an empty folder and a name with accents.
QString pastaCaso(const QString& raiz) {
    const QString p = raiz + QStringLiteral("/caso");
    QDir().mkpath(p + QStringLiteral("/Documentos"));
    QDir().mkpath(p + QStringLiteral("/vazia"));
    gravarArquivo(p + QStringLiteral("/estudo.xml"), "<estudo/>");
    gravarArquivo(p + QStringLiteral("/Documentos/Relatório.pdf"), QByteArray(200000, 'x'));
    return p;
}

}  // namespace

TEST(CompactacaoPacote, AFolderIsPackedWholeAsTarAndAsZip) {
    const QString raiz = raizTeste();
    const QString pasta = pastaCaso(raiz);
    // The archive may be written inside the folder it packs: it is not a
    // member of itself.
    const QString tar = pasta + QStringLiteral("/caso.tar");
    QString erro;
    ASSERT_TRUE(compactarPacote(pasta, tar, &erro)) << erro.toStdString();
    // Names printed as stored (tar escapes bytes its locale cannot show).
    const QString lista =
        saida(QStringLiteral("tar"), {QStringLiteral("--quoting-style=literal"), QStringLiteral("-tf"), tar});
    EXPECT_EQ(nomes(lista), (QStringList{"./Documentos", "./Documentos/Relatório.pdf", "./estudo.xml", "./vazia"}))
        << lista.toStdString();
    // The bytes come back as they went in.
    const QString extraida = raiz + QStringLiteral("/extraida");
    QDir().mkpath(extraida);
    ASSERT_EQ(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-xf"), tar, QStringLiteral("-C"), extraida}),
              0);
    EXPECT_EQ(lerArquivo(extraida + QStringLiteral("/Documentos/Relatório.pdf")), QByteArray(200000, 'x'));
    EXPECT_EQ(lerArquivo(extraida + QStringLiteral("/estudo.xml")), QByteArray("<estudo/>"));

    const QString zip = raiz + QStringLiteral("/caso.zip");
    ASSERT_TRUE(compactarPastaZip(pasta, zip, &erro)) << erro.toStdString();
    EXPECT_EQ(nomes(membrosZip(zip)),
              (QStringList{"./Documentos", "./Documentos/Relatório.pdf", "./caso.tar", "./estudo.xml", "./vazia"}));
    // Deflated: the repetitive file takes far less room than its bytes.
    EXPECT_LT(QFileInfo(zip).size(), 20000);
    EXPECT_FALSE(QFileInfo::exists(zip + QStringLiteral(".parcial")));
}

TEST(CompactacaoPacote, MembersNamedByTheCallerKeepTheirOrderAndBytes) {
    const QString raiz = raizTeste();
    gravarArquivo(raiz + QStringLiteral("/imagem.png"), QByteArray("\x89PNG fake", 9));
    QList<MembroEscrito> membros;
    membros << MembroEscrito{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"), QString(), false}
            << MembroEscrito{QStringLiteral("ppt"), {}, QString(), true}
            << MembroEscrito{QStringLiteral("ppt/media/image1.png"), {}, raiz + QStringLiteral("/imagem.png"), false}
            << MembroEscrito{QStringLiteral("ppt/vazio.xml"), QByteArray(), QString(), false};
    const QString zip = raiz + QStringLiteral("/apresentacao.zip");
    QString erro;
    ASSERT_TRUE(escreverPacote(zip, FormatoEscrita::Zip, membros, &erro)) << erro.toStdString();
    EXPECT_EQ(nomes(membrosZip(zip)),
              (QStringList{"[Content_Types].xml", "ppt", "ppt/media/image1.png", "ppt/vazio.xml"}));
    const QString bytes = saida(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, zipfile\n"
                                                "print(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).hex())"),
                                 zip, QStringLiteral("ppt/media/image1.png")});
    EXPECT_EQ(bytes.trimmed().toLatin1(), QByteArray("\x89PNG fake", 9).toHex());
}

TEST(CompactacaoPacote, LinksAndSpecialFilesAreLeftOutAndLogged) {
    const QString raiz = raizTeste();
    const QString pasta = pastaCaso(raiz);
    ASSERT_EQ(::symlink("/etc/passwd", QFile::encodeName(pasta + QStringLiteral("/senhas")).constData()), 0);
    // A link to the folder itself: a walk that followed it would not end.
    ASSERT_EQ(::symlink("..", QFile::encodeName(pasta + QStringLiteral("/vazia/ciclo")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + QStringLiteral("/fila")).constData(), 0600), 0);
    QStringList deixados;
    const QList<MembroEscrito> membros = membrosDaPasta(pasta, {}, &deixados);
    deixados.sort();
    EXPECT_EQ(deixados, (QStringList{"./fila", "./senhas", "./vazia/ciclo"}));
    QStringList chamados;
    for (const MembroEscrito& m : membros) chamados << m.nome;
    EXPECT_EQ(chamados, (QStringList{"./Documentos", "./Documentos/Relatório.pdf", "./estudo.xml", "./vazia"}));
    const QString tar = raiz + QStringLiteral("/caso.tar");
    QString erro;
    ASSERT_TRUE(compactarPacote(pasta, tar, &erro)) << erro.toStdString();
    EXPECT_FALSE(saida(QStringLiteral("tar"), {QStringLiteral("-tf"), tar}).contains(QStringLiteral("senhas")));
}

TEST(CompactacaoPacote, AFailedWriteLeavesTheEarlierArchiveWhole) {
    const QString raiz = raizTeste();
    const QString pasta = pastaCaso(raiz);
    const QString tar = raiz + QStringLiteral("/caso.tar");
    gravarArquivo(tar, "arquivo anterior");
    QString erro;
    // A member whose file is gone by the time it is written.
    QList<MembroEscrito> membros = membrosDaPasta(pasta);
    ASSERT_FALSE(membros.isEmpty());
    QFile::remove(pasta + QStringLiteral("/estudo.xml"));
    EXPECT_FALSE(escreverPacote(tar, FormatoEscrita::Tar, membros, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("estudo.xml"))) << erro.toStdString();
    EXPECT_EQ(lerArquivo(tar), QByteArray("arquivo anterior"));
    EXPECT_FALSE(QFileInfo::exists(tar + QStringLiteral(".parcial")));
    // A folder that does not exist, and a target folder that does not.
    EXPECT_FALSE(compactarPacote(raiz + QStringLiteral("/nenhuma"), tar, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(compactarPastaZip(pasta, raiz + QStringLiteral("/sem/pasta/caso.zip"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(lerArquivo(tar), QByteArray("arquivo anterior"));
}

// An appointment's storage list as the cloud may answer it, the split of a
// folder's volumes by resolution, the size text, and where a listed file
// may land on this computer when its link or name is hostile.
#include "app/CConfiguracaoGlobal.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/PastasNuvem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The one storage address these tests accept links from: scheme, host and port, with no slash at
// the end. The link table below compares against this exact form.
const QString kArm = QStringLiteral("https://127.0.0.1:9001");
// The case id that stands as a path component in the links. Mapping a link to a relative path
// takes it out, so it never shows up in the expected results.
const QString kUid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");

// The link is built from the same folder and name, as address/uid/dcm/folder/name, so it maps back
// to "/folder/name". A test that changes `nome` afterwards has to change `link` too if both are to
// agree.
SArquivoNuvem arquivo(const QString& pasta, const QString& nome, qint64 tamanho = 1) {
    SArquivoNuvem a;
    a.pasta = pasta;
    a.nome = nome;
    a.tamanho = tamanho;
    a.link = kArm + QLatin1Char('/') + kUid + QStringLiteral("/dcm/") + pasta + QLatin1Char('/') + nome;
    return a;
}

// Folder and name joined as "00:a.dcm", so one comparison checks the order, the folder and the
// name of a whole list.
QStringList nomes(const QVector<SArquivoNuvem>& v) {
    QStringList r;
    for (const SArquivoNuvem& a : v) r << a.pasta + QLatin1Char(':') + a.nome;
    return r;
}
}  // namespace

TEST(ArquivosNuvem, TheStorageListIsReadFolderByFolderInKeyOrder) {
    // The keys come as img, 01, 00 and are expected back as 00, 01, img. Inside a folder the order
    // of the array stays: "a.dcm" remains before "a-1.dfx", although sorting by name would swap
    // them.
    const QByteArray corpo = R"({"img": [{"Name": "foto.jpg", "Size": 10.9, "Link": "L3", "Date": "x"}],
        "01": [{"Name": "b.dcm", "Size": 2, "Link": "L2", "Date": "2026-03-04T05:06:07"}],
        "00": [{"Name": "a.dcm", "Size": 1, "Link": "L1"}, {"Name": "a-1.dfx", "Size": 5e9}]})";
    const QVector<SArquivoNuvem> v = lerListaArquivosNuvem(corpo);
    EXPECT_EQ(nomes(v), (QStringList{"00:a.dcm", "00:a-1.dfx", "01:b.dcm", "img:foto.jpg"}));
    ASSERT_EQ(v.size(), 4);
    // 5e9 does not fit in 32 bits, so the size has to be read as a 64-bit value even when it is
    // written with an exponent.
    EXPECT_EQ(v[1].tamanho, 5000000000LL);
    EXPECT_EQ(v[3].tamanho, 10) << "truncated";
    // A date without a zone is taken as UTC and shown in local time. The expected text is computed
    // with toLocalTime() so the check holds in whatever zone the machine runs.
    EXPECT_EQ(v[2].data, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(v[2].dataTexto, v[2].data.toLocalTime().toString("dd/MM/yyyy HH:mm"));
    EXPECT_FALSE(v[3].data.isValid());
    EXPECT_EQ(v[3].dataTexto, "x") << "the raw text of a date that does not parse";
    // An array at the top, a bare string, an empty body, JSON cut short, a folder that is no array
    // and entries that are no objects: each gives an empty list.
    for (const char* outro : {"[1, 2]", "\"x\"", "", "{\"00\": [", R"({"00": 5, "01": [7, "x"]})"})
        EXPECT_TRUE(lerListaArquivosNuvem(QByteArray(outro)).isEmpty()) << outro;
}

TEST(ArquivosNuvem, ResolutionLevelsAndTheirSplit) {
    // The digit before the extension decides the level: 0 gives 1, 3 gives 2, 5 gives 3, and 6 is
    // outside the range. The case of the extension does not matter, and a .dquz file has no level
    // even with a digit.
    EXPECT_EQ(nivelResolucao("caso-0.DFX"), 1);
    EXPECT_EQ(nivelResolucao("caso-3.dfx"), 2);
    EXPECT_EQ(nivelResolucao("caso-5.dfx"), 3);
    EXPECT_EQ(nivelResolucao("caso-6.dfx"), 0);
    EXPECT_EQ(nivelResolucao("caso-1.dquz"), 0);
    EXPECT_EQ(nomeResolucao(0), "");
    EXPECT_FALSE(nomeResolucao(3).isEmpty());

    // Two files of level 1: the first listed is Max, the other is dropped.
    SResolucoesArquivo r = separarResolucoes(
        {arquivo("00", "a-1.dfx"), arquivo("00", "a-0.dfx"), arquivo("00", "IM1.dcm"), arquivo("00", "a-4.dfx")});
    // The index is the level less one: "a-1.dfx" fills place 0 and "a-4.dfx" place 2, while place
    // 1 stays empty because no file of level 2 was given.
    EXPECT_TRUE(r.algumaVariante());
    EXPECT_TRUE(r.presente[0]);
    EXPECT_FALSE(r.presente[1]);
    EXPECT_TRUE(r.presente[2]);
    EXPECT_EQ(r.variantes[0].nome, "a-1.dfx");
    // The dropped "a-0.dfx" does not reappear here; only files without a level go to `outros`.
    EXPECT_EQ(nomes(r.outros), QStringList{"00:IM1.dcm"});
    // Only a low one.
    r = separarResolucoes({arquivo("00", "a-4.dfx")});
    EXPECT_EQ(r.presente, (std::array<bool, 3>{{false, false, true}}));
    // No volume file at all.
    r = separarResolucoes({arquivo("00", "IM1.dcm"), arquivo("00", "caso.dquz")});
    EXPECT_FALSE(r.algumaVariante());
    EXPECT_EQ(r.outros.size(), 2);

    EXPECT_TRUE(ehArquivoImagem("x.TIFF"));
    EXPECT_FALSE(ehArquivoImagem("x.dcm"));
    // The folder has to match in full, so "0" is not taken for "00", and the files keep the order
    // they came in.
    EXPECT_EQ(nomes(filtrarArquivosPorPasta({arquivo("00", "a"), arquivo("0", "b"), arquivo("00", "c")}, "00")),
              (QStringList{"00:a", "00:c"}));
}

TEST(ArquivosNuvem, SizeTextUsesAPointUnderAnyLocale) {
    // A default-constructed QLocale copies the current default. That default belongs to the whole
    // process, so it is put back at the end for the tests that follow.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Brazilian Portuguese writes a decimal comma, so a text made through the default locale would
    // read "1,5 MB". The steps are of 1024: 1572864 / 1024 / 1024 = 1.5, while 1023 is still plain
    // bytes.
    EXPECT_EQ(textoTamanhoArquivo(1572864), "1.5 MB");
    EXPECT_EQ(textoTamanhoArquivo(0), "0 B");
    EXPECT_EQ(textoTamanhoArquivo(-5), "0 B");
    EXPECT_EQ(textoTamanhoArquivo(1023), "1023 B");
    EXPECT_EQ(textoTamanhoArquivo(1536), "1.5 KB");
    QLocale::setDefault(antes);
}

// Links and names as a hostile server may send them: only the storage
// service's own links, one safe name per component, and nothing that
// leaves the root.
TEST(ArquivosNuvem, HostileLinksAndNamesMapToNoPath) {
    // Each row holds a link and the path expected below the root; an empty path means the link is
    // refused.
    const struct {
        QString link;
        const char* relativo;
    } casos[] = {
        {kArm + "/" + kUid + "/dcm/00/IM%201.dcm", "/00/IM 1.dcm"},
        {kArm + "/" + kUid + "/dfx/00/caso-1.dfx", "/00/caso-1.dfx"},
        {kArm + "/arquivos/" + kUid + "/img/f.jpg", "/arquivos/img/f.jpg"},
        {kArm + "/" + kUid + "/dcm/../../etc/x", ""},
        {kArm + "/" + kUid + "/dcm/00/..", ""},
        {kArm + "/" + kUid + "/dcm/00//x", ""},
        {kArm + "/" + kUid + "/dcm/00/", ""},
        {kArm + "/00/a%2F..%2Fb", "/00/a%2F..%2Fb"},  // no decoding beyond the blank: one name
        {kArm + "/00/a?b", ""},
        {kArm + "/00/a\\..\\b", ""},
        {"https://127.0.0.1:9002/" + kUid + "/dcm/00/a.dcm", ""},  // another port
        {"https://outro.example/" + kUid + "/dcm/00/a.dcm", ""},
        {"https://127.0.0.1:9001.example/00/a.dcm", ""},
        {"https://127.0.0.1:90010/00/a.dcm", ""},
        {"/00/a.dcm", ""},
        {"", ""},
    };
    // In the first row the uid and the "dcm" after it go away and %20 becomes a blank. Port 90010
    // starts with the same characters as 9001, so comparing the beginning of the text is not
    // enough: the address must end where the path starts.
    for (const auto& c : casos)
        EXPECT_EQ(caminhoRelativoArquivoNuvem(c.link, kUid, kArm), QString(c.relativo)) << c.link.toStdString();
    EXPECT_EQ(caminhoRelativoArquivoNuvem(kArm + "/00/a.dcm", kUid, QString()), "") << "no storage address set";
}

TEST(ArquivosNuvem, DestinationsStayInsideTheRootAndLocalCopiesAreFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raiz = dir.path() + "/DICOM";
    ASSERT_TRUE(QDir().mkpath(raiz + "/00"));
    // A folder inside the root that links out of it.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/fora"));
    // The text of a path through "ligacao" looks as if it stayed inside the root. Only resolving
    // the link on disk shows that it ends in "fora".
    ASSERT_TRUE(QFile::link(dir.path() + "/fora", raiz + "/ligacao"));
    // The calls below take no storage address, so it is set here first. The slash at the end is
    // cut off when it is read back.
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", kArm + "/", false);
    EXPECT_EQ(urlArmazenamentoNuvem(), kArm);

    SArquivoNuvem a = arquivo("00", "IM1.dcm", 3);
    EXPECT_EQ(destinoArquivoNuvem(a, kUid, raiz), raiz + "/00/IM1.dcm");
    SArquivoNuvem fora = arquivo("ligacao", "x.dcm");
    EXPECT_EQ(destinoArquivoNuvem(fora, kUid, raiz), "") << "through a link out of the root";
    EXPECT_EQ(destinoArquivoNuvem(a, kUid, QString()), "");

    // The local look-up: the fixed root, then the registered folder with
    // its size check.
    const QString padrao = pastaDicomPadrao();
    // The configuration is shared by the process, so the old folder is kept and restored further
    // down.
    const QString antesDicom = configuracaoGlobal()->caminhoDicom;
    configuracaoGlobal()->caminhoDicom = raiz;
    EXPECT_EQ(localizarArquivoLocal(a, kUid, {}), "");
    // Four bytes are written while `a` states 3, so finding the file in the configured folder
    // shows that the size is not compared there.
    QFile f(raiz + "/00/IM1.dcm");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abcd");
    f.close();
    EXPECT_EQ(localizarArquivoLocal(a, kUid, {}), raiz + "/00/IM1.dcm") << "the configured folder: no size check";
    const QHash<QString, QString> registro{{"00", raiz + "/00"}};
    a.tamanho = 4;
    EXPECT_EQ(localizarArquivoLocal(a, kUid, registro), raiz + "/00/IM1.dcm");
    // "00/../00/IM1.dcm" would lead to a file that exists and has the stated size, yet the name is
    // refused because it is more than one component.
    SArquivoNuvem hostil = a;
    hostil.nome = "../00/IM1.dcm";
    hostil.link = kArm + "/../x";
    EXPECT_EQ(localizarArquivoLocal(hostil, kUid, {{"00", raiz + "/00"}}), "");
    configuracaoGlobal()->caminhoDicom = antesDicom;
    // With the former folder back and no register, the copy under `raiz` is out of reach.
    EXPECT_EQ(localizarArquivoLocal(arquivo("00", "IM1.dcm"), kUid, {}), "");
    ASSERT_TRUE(QDir().mkpath(padrao + "/00"));
    QFile g(padrao + "/00/IM9.dcm");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    // Canonical paths are compared because the same file may be spelled differently when a folder
    // on the way is a link.
    EXPECT_EQ(QFileInfo(localizarArquivoLocal(arquivo("00", "IM9.dcm"), kUid, {})).canonicalFilePath(),
              QFileInfo(padrao + "/00/IM9.dcm").canonicalFilePath());
    QFile::remove(padrao + "/00/IM9.dcm");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", "ftp://x", false);
    EXPECT_EQ(urlArmazenamentoNuvem(), "");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

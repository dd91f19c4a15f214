/*
 * Checks the data-package code at three levels: how a name from a manifest becomes a relative
 * path, which manifests are accepted as a whole, and when a marker file spares the download check.
 * The first two tests are tables of input and expected result, so a new case is one more row. The
 * third is a single sequence on disk whose order matters: the manifest and the data file written
 * midway are not written again, and the later steps rely on them.
 */
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "web/VerificacaoDados.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

TEST(VerificacaoDados, RelativeNamesStayInsideThePackageFolder) {
    // An empty expected string means the name is refused. Backslashes count as separators, empty
    // and "." components drop out, and a ".deploy" ending is cut, so "\filtros\b.flt.deploy" gives
    // "filtros/b.flt". A component that is exactly ".." refuses the whole name, even where
    // "a/../b" would end up inside the folder, while "..x" is an ordinary name.
    const struct {
        const char* nome;
        const char* esperado;
    } casos[] = {
        {"filtros/a.flt", "filtros/a.flt"},
        {"\\filtros\\b.flt.deploy", "filtros/b.flt"},
        {"//x//./y", "x/y"},
        {"a/../b", ""},
        {"../fora", ""},
        {"..", ""},
        {"c:/quz/x", ""},
        {"", ""},
        {"/", ""},
        {".", ""},
        {".deploy", ""},
        {"linha\nnova", ""},
        {"pasta/..x", "pasta/..x"},
    };
    for (const auto& c : casos) EXPECT_EQ(caminhoRelativoSeguro(c.nome), c.esperado) << c.nome;
}

TEST(VerificacaoDados, ManifestNeedsOneSafeNameAndOneSizePerFile) {
    // One bad entry refuses the whole manifest, but a list with no files is valid. Element names
    // are case-sensitive, unknown elements are passed over, and the size 123456789012 does not fit
    // 32 bits, so sizes need a 64-bit reader.
    const struct {
        const char* xml;
        bool valido;
    } casos[] = {
        {"<arqs/>", true},
        {"<arqs><file><name>a</name><size>0</size><date>x</date></file><outro><y/></outro></arqs>", true},
        {"<arqs><file><Id>3</Id><name>d/e.bin.deploy</name><size>123456789012</size></file></arqs>", true},
        {"<arqs><file/></arqs>", false},
        {"<arqs><file><name>a</name></file></arqs>", false},
        {"<arqs><file><size>1</size></file></arqs>", false},
        {"<arqs><file><name>a</name><name>b</name><size>1</size></file></arqs>", false},
        {"<arqs><file><name>a</name><size>-1</size></file></arqs>", false},
        {"<arqs><file><name>a</name><size>1x</size></file></arqs>", false},
        {"<arqs><file><name>../a</name><size>1</size></file></arqs>", false},
        {"<arqs><file><NAME>a</NAME><size>1</size></file></arqs>", false},
        // The loader reads these fields as plain text.
        {"<arqs><file><name>a</name><size>1</size><date>01/02<arqs/>10:30</date></file></arqs>", false},
        {"<arqs><file><name>a</name><size>1</size><mensagem><b>x</b></mensagem></file></arqs>", false},
        {"<lista/>", false},
        {"<arqs><file><name>a</name><size>1</size></file>", false},
        {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(validarManifesto(QByteArray(c.xml)), c.valido) << c.xml;
}

TEST(VerificacaoDados, RecentMarkerSparesTheCheckAndBadNamesOrNoServiceFail) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    EXPECT_EQ(pastaPacoteDados("ozradx"), 7);
    EXPECT_EQ(pastaPacoteDados("ozradxviewer"), 2);
    // No service address: nothing to ask, a failure.
    EXPECT_FALSE(verificarDownloadDados("ozradxviewer"));
    const QString marcador = caminhoDados("DataDownload-ozradx-7-b.txt");
    ozra::teste::gravarArquivo(marcador, "completed-v2\n2026-01-01T10:00:00");
    // The marker counts only with a cached manifest whose files are there.
    EXPECT_FALSE(verificarDownloadDados("ozradx"));
    // Written again because a failed check can remove the marker. Without this line the next
    // failure could come from a missing marker instead of the missing data file.
    ozra::teste::gravarArquivo(marcador, "completed-v2\n2026-01-01T10:00:00");
    ozra::teste::gravarArquivo(caminhoDados("atualizar-ozradx-7.xml"),
                               "<arqs><file><name>f/a.flt</name><size>2</size></file></arqs>");
    EXPECT_FALSE(verificarDownloadDados("ozradx"));
    ozra::teste::gravarArquivo(marcador, "completed-v2\n2026-01-01T10:00:00");
    ozra::teste::gravarArquivo(caminhoDados("f/a.flt"), "ab");
    EXPECT_TRUE(verificarDownloadDados("ozradx"));
    EXPECT_FALSE(verificarDownloadDados("ozradx", true));  // forced: the marker does not count
    EXPECT_FALSE(QFile::exists(marcador)) << "a failed check leaves no marker";
    // An old marker or one of another content does not count either.
    ozra::teste::gravarArquivo(marcador, "completed-v2\n2026-01-01T10:00:00");
    // Shows that the marker counts again before it is aged, so that the failure further down can
    // only come from its age.
    ASSERT_TRUE(verificarDownloadDados("ozradx"));
    QFile f(marcador);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Only the file time changes, the marker's text stays the same. The age is therefore judged by
    // the modification time and not by the time written inside.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_FALSE(verificarDownloadDados("ozradx"));
    ozra::teste::gravarArquivo(marcador, "completed-v1\n");
    EXPECT_FALSE(verificarDownloadDados("ozradx"));
    ozra::teste::gravarArquivo(marcador, "completed-v2 \n");
    EXPECT_FALSE(verificarDownloadDados("ozradx"));
    // Names that are not one file-name component are refused before any use.
    ozra::teste::gravarArquivo(caminhoDados("DataDownload-../x-2-b.txt"), "completed-v2\n");
    for (const char* nome : {"../x", "a/b", "", ".."}) EXPECT_FALSE(verificarDownloadDados(nome)) << nome;
    c->gravarValor("servicoDados", "file:///etc/", false);  // only HTTP(S) services
    EXPECT_FALSE(verificarDownloadDados("ozradxviewer"));
    EXPECT_FALSE(QFile::exists(caminhoDados("atualizar-ozradxviewer-2.xml")));
}

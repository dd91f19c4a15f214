/*
 * Tests the listing of the series in a DICOM folder and the splitting of that folder into one
 * subfolder per series. Each test builds a folder of slices, mixes in unreadable files, links or
 * hostile series UIDs, and then compares the list, the log or the resulting file tree. Files are
 * handled in name order, so the names chosen here decide which series comes first and where a bad
 * file falls between good ones.
 */
#include "AmbienteDicom.h"
#include "stores/SeriesDicom.h"

#include <QDirIterator>

using ozra::teste::FabricaDicom;
using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

class SeriesDicomTeste : public AmbienteDicom {
protected:
    /// Every file under `raiz` (relative paths, sorted).
    static QStringList arvore(const QString& raiz) {
        QStringList r;
        // Hidden and System bring in dot files, special files and dangling links, so leftovers of
        // those kinds also show up in a comparison. Folders are not listed, so an empty one goes
        // unnoticed. The iterator gives no fixed order, hence the sort.
        QDirIterator it(raiz, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) r << QDir(raiz).relativeFilePath(it.next());
        r.sort();
        return r;
    }
};

// A new entry starts when the series UID differs from that of the file before it. Unreadable files
// are passed over, so those between a003 and b001 neither add an entry nor split a series.
TEST_F(SeriesDicomTeste, SeriesListHasOneEntryPerChangeOfSeries) {
    const QString pasta = em("dicom");
    gravarSerie(pasta, "1.2.3.1", 3, "a");
    gravarSerie(pasta, "1.2.3.2", 2, "b");
    copiarNocivos(pasta);  // "abort-..." and "alloc-..." sort before "b001"
    gravarArquivo(pasta + "/leia-me.dcm", "texto");

    const ResumoDicom r = listarSeriesDicom(pasta, false);
    ASSERT_EQ(r.size(), 2);
    // The entry's fields are reused: tag holds a fixed label, nome the first file of the series
    // and valor its UID.
    EXPECT_EQ(r[0].tag, "Series Instance UID");
    EXPECT_EQ(r[0].nome, "a001.dcm");
    EXPECT_EQ(r[0].valor, "1.2.3.1");
    EXPECT_EQ(r[1].nome, "b001.dcm");
    EXPECT_EQ(r[1].valor, "1.2.3.2");
    const QString log = lerLog();
    for (const QString& n : nomesNocivos() + QStringList{"leia-me.dcm"})
        EXPECT_TRUE(log.contains(pasta + "/" + n)) << n.toStdString();
}

TEST_F(SeriesDicomTeste, SampledListReadsAboutOneFileInTen) {
    // One file of another series at position 1: seen only when every file is read.
    const struct {
        int arquivos;
        bool amostrar;
        int entradas;
    } casos[] = {
        {25, false, 3},  // A, B, A
        {25, true, 1},   // positions 0, 2, 4 ... 24: B is never read
        {9, true, 3},    // fewer than 20: every file is read
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.arquivos << " files, amostrar " << c.amostrar);
        // The first two cases share the folder s25 and write the same files into it, so they
        // differ in nothing but the sampling flag.
        const QString pasta = em(QStringLiteral("s%1").arg(c.arquivos));
        gravarSerie(pasta, "7.7.1", c.arquivos, "x");
        // Replaces the second slice, at position 1. Read in full, the order is A, B, A, and the
        // return to A counts as a change, hence three entries for two series.
        ASSERT_TRUE(FabricaDicom::tomografia("7.7.2", 2).gravar(pasta + "/x002.dcm"));
        const ResumoDicom r = listarSeriesDicom(pasta, c.amostrar);
        EXPECT_EQ(r.size(), c.entradas);
        if (!r.isEmpty()) {
            EXPECT_EQ(r[0].valor, "7.7.1");
        }
    }
}

// The first readable series stays in place and each other one moves to "f-" plus its UID. Names
// starting with SLX or sly are sorted by name instead: SLX001.dcm moves although it belongs to the
// first series, and sly.dcm moves although it is no DICOM file.
TEST_F(SeriesDicomTeste, SplitMovesEverySeriesButTheFirstAndLeavesBadFiles) {
    const QString pasta = em("dicom");
    gravarSerie(pasta, "1.2.3.1", 3, "c");
    gravarSerie(pasta, "1.2.3.2", 2, "d");
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3.3", 1).gravar(pasta + "/e001.dcm"));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3.1", 9).gravar(pasta + "/SLX001.dcm"));
    gravarArquivo(pasta + "/sly.dcm", "scout lateral");
    copiarNocivos(pasta);
    gravarArquivo(pasta + "/notas.dcm", "nao e DICOM");
    ASSERT_TRUE(ozra::teste::gravarTruncado(pasta + "/c001.dcm", pasta + "/c000-truncado.dcm", 300));

    separarSeries(pasta);

    QStringList esperado{"c001.dcm",         "c002.dcm",           "c003.dcm",           "c000-truncado.dcm",
                         "notas.dcm",        "f-1.2.3.2/d001.dcm", "f-1.2.3.2/d002.dcm", "f-1.2.3.3/e001.dcm",
                         "f-SLX/SLX001.dcm", "f-sly/sly.dcm"};
    esperado << nomesNocivos();
    esperado.sort();
    EXPECT_EQ(arvore(pasta), esperado);
    // Moved, not copied: the bytes went along.
    EXPECT_EQ(lerArquivo(pasta + "/f-sly/sly.dcm"), QByteArray("scout lateral"));
    // Nothing appeared beside the folder.
    EXPECT_EQ(QDir(estudo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"dicom"});

    // Splitting again changes nothing.
    separarSeries(pasta);
    EXPECT_EQ(arvore(pasta), esperado);
}

// A series UID comes from the file and becomes part of a folder name. Slashes, backslashes and the
// line break each turn into an underscore, and the "f-" prefix makes even ".." an ordinary name,
// "f-..".
TEST_F(SeriesDicomTeste, CraftedSeriesUidsMoveNothingOutsideTheFolder) {
    const QString pasta = em("dicom");
    gravarSerie(pasta, "1.2.3.1", 2, "a");
    const struct {
        const char* arquivo;
        const char* uid;
        const char* pastaEsperada;
    } casos[] = {
        {"b.dcm", "../../fora", "f-.._.._fora"},
        {"c.dcm", "/tmp/absoluto", "f-_tmp_absoluto"},
        {"d.dcm", "..", "f-.."},
        {"e.dcm", "1.2\\..\\x", "f-1.2_.._x"},
        {"f.dcm", "1.2.3\n4", "f-1.2.3_4"},
    };
    for (const auto& c : casos) ASSERT_TRUE(FabricaDicom::tomografia(c.uid, 1).gravar(pasta + "/" + c.arquivo));
    // A planted link that would lead a series out of the folder.
    const QString alheia = ozra::teste::pastaPessoal() + "/alheia";
    QDir().mkpath(alheia);
    ASSERT_TRUE(FabricaDicom::tomografia("6.6.6", 1).gravar(pasta + "/g.dcm"));
    // The link has the very name the series 6.6.6 would get as its folder, so a plain check that
    // the target exists would follow it.
    ASSERT_TRUE(QFile::link(alheia, pasta + "/f-6.6.6"));
    // Taken after the outside folder is made and before the split, so any difference afterwards
    // comes from the split.
    const QStringList casaAntes = QDir(ozra::teste::pastaPessoal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    separarSeries(pasta);

    for (const auto& c : casos) {
        SCOPED_TRACE(c.uid);
        EXPECT_TRUE(QFileInfo(pasta + "/" + c.pastaEsperada + "/" + c.arquivo).isFile());
        EXPECT_FALSE(QFileInfo::exists(pasta + "/" + c.arquivo));
    }
    // A series whose target is a link is left where it was.
    EXPECT_TRUE(QFileInfo(pasta + "/g.dcm").isFile()) << "moved through the link";
    EXPECT_TRUE(QDir(alheia).isEmpty());
    EXPECT_TRUE(QFileInfo(pasta + "/a001.dcm").isFile());
    EXPECT_EQ(QDir(estudo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"dicom"});
    EXPECT_EQ(QDir(ozra::teste::pastaPessoal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), casaAntes);
    EXPECT_FALSE(QFileInfo::exists("/tmp/absoluto"));
}

TEST_F(SeriesDicomTeste, SplitNeverOverwritesAFileAlreadyInTheTarget) {
    const QString pasta = em("dicom");
    gravarSerie(pasta, "1.2.3.1", 2, "a");
    gravarSerie(pasta, "1.2.3.2", 1, "b");
    // Occupies the exact path that b001.dcm would move to.
    gravarArquivo(pasta + "/f-1.2.3.2/b001.dcm", "ja estava aqui");
    separarSeries(pasta);
    EXPECT_EQ(lerArquivo(pasta + "/f-1.2.3.2/b001.dcm"), QByteArray("ja estava aqui"));
    // The file that could not be moved stays at the top level, so neither content is lost.
    EXPECT_TRUE(QFileInfo(pasta + "/b001.dcm").isFile());
}

}  // namespace

/*
 * Tests how a DICOM header becomes a list of tag, name and value entries, how that list goes to
 * and from an XML document, and which source a folder's summary is taken from. The tests put DICOM
 * files or documents into a working folder, run the readers, writers or lookups on them, and
 * compare entries, bytes, log text and what exists on disk. The source and naming tests also
 * depend on shared state: abrirEstudo sets the open study and definirFonteEstudoAbertoDicom with
 * an empty value clears it, so the order of those calls matters.
 */
#include "AmbienteDicom.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/ResumoDicom.h"

#include <QXmlStreamReader>

#include <sys/stat.h>

using ozra::teste::FabricaDicom;
using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

class ResumoDicomTeste : public AmbienteDicom {};

/// A slice with the texts the rendering rules care about.
FabricaDicom fatiaComTextos() {
    // The literals are split after \xed and \x01 because a hex escape takes in every hex digit
    // that follows, and the next letter, a or A, is one. The byte arrays carry their length: 9
    // covers "serie", the 0x01 byte, A, tab and B; 12 covers "antes", the NUL and "depois", which
    // a plain C string would cut at the NUL.
    return FabricaDicom::tomografia("1.2.3.4", 7)
        .campo(0x0008, 0x0021, "DA", "")      // empty Series Date
        .campo(0x0008, 0x0023, "DA", "2019")  // short Content Date
        .campo(0x0010, 0x0010, "PN",
               "Jos\xe9^Mar\xed"
               "a <Concei\xe7\xe3o> & \"Filhos\"")  // Windows-1252
        .campo(0x0008, 0x103E, "LO",
               QByteArray("serie\x01"
                          "A\tB",
                          9))                                           // control characters
        .campo(0x0008, 0x1030, "LO", QByteArray("antes\0depois", 12));  // a NUL inside
}

TEST_F(ResumoDicomTeste, HeaderSummaryRendersTagsDatesExposureAndTexts) {
    ASSERT_TRUE(fatiaComTextos().gravar(em("fatia.dcm")));
    // The list starts with a stale entry, so the loop further down can prove that a successful
    // read replaces the content instead of adding to it.
    ResumoDicom lista{ElementoDicom{"velho", "velho", "velho"}};
    ASSERT_TRUE(lerCabecalhoDicom(lista, estudo, "fatia.dcm"));

    // Dates are cut by position from yyyymmdd into dd/mm/yyyy without checking that they are
    // complete. "20190315" gives "15/03/2019", "2019" has a year but no month or day and gives
    // "//2019", and an empty date leaves the two slashes. The study description ends at its NUL,
    // and the Windows-1252 name arrives as proper Unicode.
    const struct {
        const char* tag;
        const char* nome;
        const char* valor;  // UTF-8
    } casos[] = {
        {"0008,0012", "Instance Creation Date", "14/03/2019"},
        {"0008,0020", "Study Date", "15/03/2019"},
        {"0008,0021", "Series Date", "//"},
        {"0008,0022", "Acquisition Date", "17/03/2019"},
        {"0008,0023", "Content Date", "//2019"},
        {"0010,0030", "Patient's Birth Date", "02/01/1980"},
        {"0018,1150", "Exposure Time", "12"},
        {"0010,0010", "Patient's Name",
         "Jos\xc3\xa9^Mar\xc3\xad"
         "a <Concei\xc3\xa7\xc3\xa3o> & \"Filhos\""},
        {"0008,1030", "Study Description", "antes"},
        {"0020,000E", "Series Instance UID", "1.2.3.4"},
        {"0028,1055", "Window Center & Width Explanation", "OSSO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tag);
        const ElementoDicom* e = buscarTagDicom(lista, c.tag);
        // A fatal check, because the next lines dereference the pointer and a missing tag is
        // reported as null.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->nome, QString::fromUtf8(c.nome));
        // DICOM pads values to an even length, so a value may end in a filler character; trimming
        // keeps the table free of it.
        EXPECT_EQ(e->valor.trimmed(), QString::fromUtf8(c.valor));
    }
    // The main data set only, in ascending tag order, old entries gone.
    for (int i = 0; i < lista.size(); ++i) {
        // Group 0002 is the file meta information that precedes the data set.
        EXPECT_FALSE(lista[i].tag.startsWith("0002")) << lista[i].tag.toStdString();
        EXPECT_NE(lista[i].tag, "velho");
        if (i > 0) {
            // Comparing the texts is enough for numeric order, since tags have a fixed width and
            // digits sort before the upper-case hex letters. Being strict, the comparison also
            // rejects a tag listed twice.
            EXPECT_LT(lista[i - 1].tag, lista[i].tag);
        }
    }
    // The file argument may be a whole path.
    ResumoDicom outra;
    // The folder argument does not exist here, so the read can succeed only if an absolute file
    // name takes precedence over it.
    ASSERT_TRUE(lerCabecalhoDicom(outra, "/nao/usada", em("fatia.dcm")));
    EXPECT_EQ(outra.size(), lista.size());
}

// DICOM stores Exposure Time in milliseconds and the summary shows whole seconds. The division
// drops the fraction towards zero, so 999 gives 0 and -1500 gives -1, not -2. Text that is no
// number, or no text, counts as 0 and does not make the read fail.
TEST_F(ResumoDicomTeste, ExposureTimeIsWholeSecondsTruncated) {
    const struct {
        const char* bruto;
        const char* esperado;
    } casos[] = {{"12500", "12"}, {"999", "0"}, {"-1500", "-1"}, {"abc", "0"}, {"", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bruto);
        // Each round overwrites the same file, so the read below has to see the new content.
        ASSERT_TRUE(FabricaDicom::tomografia("1.2", 1).campo(0x0018, 0x1150, "IS", c.bruto).gravar(em("e.dcm")));
        ResumoDicom lista;
        ASSERT_TRUE(lerCabecalhoDicom(lista, estudo, "e.dcm"));
        EXPECT_EQ(lerTagDicom(lista, "0018,1150"), QString(c.esperado));
    }
}

// The other tests read files made by the project's own factory, where a shared misunderstanding of
// the format could hide. Here an independent writer produces the file.
TEST_F(ResumoDicomTeste, AFileWrittenByDcmtkReadsTheSame) {
    // dcmtk's dump2dcm: the dump carries the Latin-1 bytes as they are.
    gravarArquivo(em("fatia.txt"), QByteArray("(0008,0016) UI =CTImageStorage\n"
                                              "(0008,0018) UI [1.2.3.4.5.6]\n"
                                              "(0008,0020) DA [20190315]\n"
                                              "(0010,0010) PN [Jos\xe9^Mar\xed"
                                              "a]\n"
                                              "(0020,000e) UI [1.2.3.77]\n"));
    QProcess p;
    p.start("dump2dcm", {"--write-xfer-little", em("fatia.txt"), em("dcmtk.dcm")});
    // Also false when the program could not be started, so this test needs dump2dcm on the search
    // path. The limit is 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ResumoDicom lista;
    ASSERT_TRUE(lerCabecalhoDicom(lista, estudo, "dcmtk.dcm"));
    EXPECT_EQ(lerTagDicom(lista, "0008,0020"), "15/03/2019");
    // The dump declares no character set, yet the bytes 0xE9 and 0xED must still be read as the
    // accented letters.
    EXPECT_EQ(lerTagDicom(lista, "0010,0010"), QString::fromUtf8("Jos\xc3\xa9^Mar\xc3\xad"
                                                                 "a"));
    EXPECT_EQ(lerTagDicom(lista, "0020,000E"), "1.2.3.77");
}

// Writes a list of awkward texts, checks the exact bytes of the document, then reads it back. The
// byte checks fix the layout, and the reading shows that the escaping loses nothing XML is able to
// hold.
TEST_F(ResumoDicomTeste, StudySummaryDocumentRoundTripsHostileTexts) {
    // Lies outside the basic plane: two UTF-16 units in the QString, four bytes in UTF-8. Treating
    // each unit as a character of its own would break it.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The second value needs its CR LF written as character references, because an XML parser
    // turns a raw CR LF into a single LF. The third holds two characters XML 1.0 forbids, the
    // fourth is entirely empty, and the last is long.
    const ResumoDicom lista{
        {"0010,0010", "Patient's Name", QString::fromUtf8("O'Brien & <Jo\xc3\xa3o> \"Z\" ") + emoji},
        {"0028,1055", "Window Center & Width Explanation", "a\tb\r\nc"},
        {"0008,1030", "Study Description", QString("x") + QChar(0x01) + "y" + QChar(0xFFFF)},
        {"", "", ""},
        {"0008,103E", QString(300, 'n'), QString(2000, 'v')},
    };
    const QString doc = em("dicom.xml");
    ASSERT_TRUE(salvarResumoDicom(lista, doc));
    ASSERT_TRUE(xmlBemFormado(doc));

    const QByteArray bytes = lerArquivo(doc);
    EXPECT_TRUE(
        bytes.startsWith("<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n<Element>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</Element>\r\n</Elements>\r\n</DicomInfo>\r\n"));
    // Three lines open the document, each element takes five (open, tag, name, value, close) and
    // two lines close it: 3 + 5 * 5 + 2 = 30. A raw CR LF from the second value would make it 31.
    EXPECT_EQ(bytes.count("\r\n"), 3 + 5 * lista.size() + 2);  // one element per line, every line CR LF
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // This writer leaves non-ASCII characters as UTF-8 bytes, unlike the folder export, which
    // writes them as numeric references.
    EXPECT_TRUE(bytes.contains("<Value>O&apos;Brien &amp; &lt;Jo\xc3\xa3o&gt; &quot;Z&quot; \xf0\x9f\x98\x80</Value>"));
    EXPECT_TRUE(bytes.contains("<Name>Window Center &amp; Width Explanation</Name>"));

    // One entry is already present, which is why every index into the read list below is shifted
    // by one.
    ResumoDicom lido{ElementoDicom{"ja", "havia", "um"}};
    lerResumoDicomXml(lido, doc);  // appends
    ASSERT_EQ(lido.size(), lista.size() + 1);
    for (int i = 0; i < lista.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lido[i + 1].tag, lista[i].tag);
        EXPECT_EQ(lido[i + 1].nome, lista[i].nome);
        // Entry 2 holds the forbidden characters, so its value cannot come back unchanged and is
        // checked after the loop.
        if (i != 2) {
            EXPECT_EQ(lido[i + 1].valor, lista[i].valor);
        }
    }
    // Characters XML cannot hold come back as the replacement character.
    EXPECT_EQ(lido[3].valor, QString("x") + QChar(0xFFFD) + "y" + QChar(0xFFFD));
}

TEST_F(ResumoDicomTeste, DocumentReaderKeepsWhatWasReadBeforeAnError) {
    gravarArquivo(em("dicom.xml"),
                  "<?xml version='1.0'?><DicomInfo><Elements>"
                  "<Element><Tag>0010,0010</Tag><Extra><Tag>nao</Tag></Extra><Name>N</Name>"
                  "<Value>V</Value></Element><Element/>"
                  "<Element><Tag>0008,0020</Tag><Value>1</Value></Element>"
                  "<Element><Tag>quebrado</Ta");
    ResumoDicom lido;
    lerResumoDicomXml(lido, em("dicom.xml"));
    // At least three, not exactly three: the test leaves open whether the element cut off by the
    // broken closing tag is kept.
    ASSERT_GE(lido.size(), 3);
    // The Tag nested inside Extra must not replace the element's own tag, so a reader that looks
    // for Tag at any depth fails here.
    EXPECT_EQ(lido[0].tag, "0010,0010");  // other child elements are skipped whole
    EXPECT_EQ(lido[0].nome, "N");
    EXPECT_EQ(lido[0].valor, "V");
    // An element without children still yields an entry, with three empty texts.
    EXPECT_TRUE(lido[1].tag.isEmpty() && lido[1].nome.isEmpty() && lido[1].valor.isEmpty());
    EXPECT_EQ(lido[2].tag, "0008,0020");
    EXPECT_EQ(lido[2].valor, "1");
    ResumoDicom nada;
    // The reader returns no status, so a missing document shows only as a list that stays as it
    // was.
    lerResumoDicomXml(nada, em("nao-existe.xml"));
    EXPECT_TRUE(nada.isEmpty());
}

// The export describes one file of the folder, the first by name. The second slice has another
// series UID and must not influence the result.
TEST_F(ResumoDicomTeste, ExportIsAsciiWellFormedAndReadsBackComplete) {
    const QString pasta = em("serie");
    QDir().mkpath(pasta);
    ASSERT_TRUE(fatiaComTextos().gravar(pasta + "/a001.dcm"));
    ASSERT_TRUE(FabricaDicom::tomografia("9.9", 2).gravar(pasta + "/a002.dcm"));
    const QString saida = em("Dicom.xml");
    ASSERT_TRUE(exportarDicomInfoPasta(saida, pasta));
    ASSERT_TRUE(xmlBemFormado(saida));

    const QByteArray bytes = lerArquivo(saida);
    // Plain char may be signed, and bytes from 0x80 up would then be negative and pass the
    // comparison; the cast prevents that.
    for (const char b : bytes) ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "not ASCII";
    EXPECT_TRUE(bytes.startsWith("<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n"));
    // The export writes tags in parentheses with lower-case hex digits, while the header reader
    // gives the plain upper-case form.
    EXPECT_TRUE(bytes.contains("<Tag>(0020,000e)</Tag>\r\n<Name>Series Instance UID</Name>\r\n<Value>1.2.3.4</Value>"));
    EXPECT_TRUE(bytes.contains("<Name>Window Center &amp; Width Explanation</Name>"));
    // The closing tag is left out of the expected text because padding may follow the value. The
    // references are decimal code points, such as 233 for U+00E9.
    EXPECT_TRUE(bytes.contains("<Value>Jos&#233;^Mar&#237;a &lt;Concei&#231;&#227;o&gt; &amp; &quot;Filhos&quot;"));
    // The 0x01 byte is not allowed in XML and becomes 65533, the replacement character U+FFFD. The
    // tab is allowed and survives as a reference.
    EXPECT_TRUE(bytes.contains("<Value>serie&#65533;A&#9;B"));

    // The reference for the header's own summary.
    ResumoDicom cabecalho;
    ASSERT_TRUE(lerCabecalhoDicom(cabecalho, pasta, "a001.dcm"));
    ResumoDicom lido;
    lerResumoDicomXml(lido, saida);
    ASSERT_EQ(lido.size(), cabecalho.size());
    for (int i = 0; i < lido.size(); ++i) {
        SCOPED_TRACE(cabecalho[i].tag.toStdString());
        EXPECT_EQ(lido[i].tag, "(" + cabecalho[i].tag.toLower() + ")");
        EXPECT_EQ(lido[i].nome, cabecalho[i].nome);
        // The series description lost its control character to U+FFFD in the export, so its value
        // is not compared with the header's.
        if (cabecalho[i].tag != "0008,103E") {
            EXPECT_EQ(lido[i].valor, cabecalho[i].valor);
        }
    }
    // Readers find the parenthesised tags by the plain key.
    EXPECT_EQ(lerTagDicom(lido, "0008,0020"), "15/03/2019");
    EXPECT_EQ(lerTagDicom(lido, "0018,1150"), "12");
    EXPECT_EQ(lerTagDicom(lido, "0008,0021"), "//");
    EXPECT_EQ(lerTagDicom(lido, "0010,0010").trimmed(), QString::fromUtf8("Jos\xc3\xa9^Mar\xc3\xad"
                                                                          "a <Concei\xc3\xa7\xc3\xa3o> & \"Filhos\""));
}

// When no file in the folder can be read, the export must return false, keep the existing document
// byte for byte, and leave the full path of each bad file in the log.
TEST_F(ResumoDicomTeste, FailedExportLeavesTheOldDocumentAndNamesTheBadFiles) {
    const QString pasta = em("ruins");
    QDir().mkpath(pasta);
    copiarNocivos(pasta);
    gravarArquivo(pasta + "/notas.dcm", "nao e DICOM\n");
    // The trailing comment marks this document. A freshly written empty one would have the same
    // elements but not the comment, so the byte comparison would notice a rewrite.
    const QByteArray antigo =
        "<?xml version='1.0' encoding='utf-8'?>\r\n<DicomInfo>\r\n<Elements>\r\n</Elements>"
        "\r\n</DicomInfo>\r\n<!-- antigo -->\r\n";
    gravarArquivo(em("dicom.xml"), antigo);
    EXPECT_FALSE(exportarDicomInfoPasta(em("dicom.xml"), pasta));
    EXPECT_EQ(lerArquivo(em("dicom.xml")), antigo);
    const QString log = lerLog();
    for (const QString& n : nomesNocivos() + QStringList{"notas.dcm"})
        EXPECT_TRUE(log.contains(pasta + "/" + n)) << n.toStdString() << "\n" << log.toStdString();

    // A folder without files creates nothing; one that does not exist neither.
    QDir().mkpath(em("vazia"));
    EXPECT_FALSE(exportarDicomInfoPasta(em("vazia/dicom.xml"), em("vazia")));
    EXPECT_FALSE(QFileInfo::exists(em("vazia/dicom.xml")));
    EXPECT_FALSE(exportarDicomInfoPasta(em("novo.xml"), em("nao-existe")));
    EXPECT_FALSE(QFileInfo::exists(em("novo.xml")));
}

// The names anotacoes.dcm and b-truncado.dcm sort before img001.dcm, so the loader has to get past
// unreadable files before it reaches the first good one.
TEST_F(ResumoDicomTeste, SummaryOfAFolderWithCrashersIsTheFirstGoodFileAndNamesTheBadOnes) {
    const QString pasta = em("mista");
    gravarSerie(pasta, "1.2.3.4", 3, "img");
    copiarNocivos(pasta);
    gravarArquivo(pasta + "/anotacoes.dcm", "Paciente chegou as 10h.\n");
    ASSERT_TRUE(ozra::teste::gravarTruncado(pasta + "/img001.dcm", pasta + "/b-truncado.dcm", 300));

    ResumoDicom lista;
    carregarResumoDicom(lista, pasta);
    // The instance UID and number identify which of the three good slices was used.
    EXPECT_EQ(lerTagDicom(lista, "0008,0018"), "1.2.3.4.1.1");  // img001.dcm
    EXPECT_EQ(lerTagDicom(lista, "0020,0013").trimmed(), "1");
    const QString log = lerLog();
    for (const QString& n : nomesNocivos() + QStringList{"anotacoes.dcm", "b-truncado.dcm"})
        EXPECT_TRUE(log.contains(pasta + "/" + n)) << n.toStdString() << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains("img00")) << "a good file was named as bad";
    // Loading never writes the document.
    EXPECT_FALSE(QFileInfo::exists(pasta + "/dicom.xml"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "_imagens"));
}

// The sources are added from the lowest priority to the highest, so each new document must win
// over those already there: first the DICOM header, then the open study's document, then the one
// in the folder, and last the one in the folder with the _imagens suffix.
TEST_F(ResumoDicomTeste, LoadingTakesTheFirstSourceThatExists) {
    const auto documento = [](const QString& caminho, const char* valor) {
        ResumoDicom l{{"0008,0070", "Manufacturer", QString::fromUtf8(valor)}};
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        // A fatal check inside a lambda leaves just the lambda, so the test itself runs on after a
        // failure here. It also requires the lambda to return void.
        ASSERT_TRUE(salvarResumoDicom(l, caminho));
    };
    const QString pasta = em("origem");
    gravarSerie(pasta, "1.2.3.4", 2, "b");
    // Sorts before b001.dcm and has its own manufacturer, so the result tells which file was read.
    ASSERT_TRUE(
        FabricaDicom::tomografia("1.2.3.4", 9).campo(0x0008, 0x0070, "LO", "Primeiro").gravar(pasta + "/a.dcm"));
    gravarArquivo(pasta + "/leia-me.txt", "nao e DICOM");

    const auto fabricante = [](const QString& caminho) {
        return lerTagDicom(listarResumoDicom(caminho), "0008,0070").trimmed();
    };
    // No document: the first DICOM file by name, whatever file the path names.
    EXPECT_EQ(fabricante(pasta), "Primeiro");
    EXPECT_EQ(fabricante(pasta + "/b002.dcm"), "Primeiro");
    EXPECT_EQ(fabricante(pasta + "/"), "Primeiro");
    // Without any "*.dcm", the first file of any name.
    const QString outra = em("sem-extensao");
    QDir().mkpath(outra);
    // IM0001 sorts before zz-notas, so the text file is not the one chosen.
    ASSERT_TRUE(FabricaDicom::tomografia("1.2", 1).campo(0x0008, 0x0070, "LO", "SemExt").gravar(outra + "/IM0001"));
    gravarArquivo(outra + "/zz-notas", "texto");
    EXPECT_EQ(fabricante(outra), "SemExt");

    // The open study's own document, when the path is its source folder.
    abrirEstudo(EstudoAbertoDicom{pasta, em("estudo-aberto"), "", false, {}});
    documento(em("estudo-aberto/dicom.xml"), "DoEstudo");
    EXPECT_EQ(fabricante(pasta), "DoEstudo");
    // The open study came from another folder, so its document must not answer for this one.
    EXPECT_EQ(fabricante(outra), "SemExt");
    EXPECT_EQ(lerTagDicom(listarResumoDicomAtual(), "0008,0070"), "DoEstudo");
    // "<path>/dicom.xml", found whatever its case, comes before that.
    documento(pasta + "/DICOM.xml", "NaPasta");
    EXPECT_EQ(fabricante(pasta), "NaPasta");
    EXPECT_EQ(fabricante(pasta + "/b001.dcm"), "NaPasta");  // the folder of a file
    // "<path>_imagens/dicom.xml" comes first of all; the import writes "_Imagens/Dicom.xml".
    documento(pasta + "_Imagens/Dicom.xml", "Importado");
    EXPECT_EQ(fabricante(pasta), "Importado");

    // With no study open, the calls that take no path have nothing to work on: the list is empty,
    // and the export fails without creating a file.
    definirFonteEstudoAbertoDicom({});
    EXPECT_TRUE(listarResumoDicomAtual().isEmpty());
    EXPECT_FALSE(exportarDicomInfo(em("x.xml")));
    EXPECT_FALSE(QFileInfo::exists(em("x.xml")));
}

TEST_F(ResumoDicomTeste, LookUpsFollowTheirRules) {
    const ResumoDicom base{
        {"(0028,0010)", "Rows", "512"}, {"0028,0011", "Columns", "512"}, {"0028,0030", "Pixel Spacing", "0.2\\0.25 "}};
    // The lookup returns a pointer into the list itself, not a copy, so it holds only while the
    // list lives and is not changed. Parentheses may be present or absent on either side.
    EXPECT_EQ(buscarTagDicom(base, "0028,0010"), &base[0]);
    EXPECT_EQ(buscarTagDicom(base, "(0028,0010)"), &base[0]);
    EXPECT_EQ(buscarTagDicom(base, "0028,0099"), nullptr);
    EXPECT_EQ(buscarTagDicom(ResumoDicom{{"(0020,000e)", "", "x"}}, "0020,000E"), nullptr);  // case-sensitive
    EXPECT_EQ(lerTagDicom(base, "0028,0099"), "");
    // Pixel Spacing holds two numbers separated by a backslash, and the first is taken. If that
    // first part is empty the result is empty; the second is not used instead.
    EXPECT_EQ(espacamentoPixel(base), "0.2");
    EXPECT_EQ(espacamentoPixel({}), "");
    EXPECT_EQ(espacamentoPixel(ResumoDicom{{"0028,0030", "", "\\0.3"}}), "");

    // The model comes first, then the manufacturer, then the case record. The first two are cut to
    // five characters and lower-cased, so "ORTHOPHOS" gives "ortho". An empty model falls through,
    // but an empty manufacturer entry ends the search, which is why the fourth row ignores "x".
    // Slashes of both kinds become underscores and the dots at the ends are dropped, so "../.."
    // comes out as "_".
    const struct {
        const char* modelo;      // null: no entry
        const char* fabricante;  // null: no entry
        const char* aparelho;    // the open study's case record
        const char* esperado;
    } casos[] = {
        {"Tomo 3D Plus", "Outro", "", "tomo"},  // five characters, the trailing space cannot end a folder name
        {"ORTHOPHOS", nullptr, "", "ortho"},
        {"", "Fabricante", "", "fabri"},
        {nullptr, "", "x", ""},
        {"", nullptr, "Kodak 9000 3D", "Kodak 9000 3D"},  // the case record's text as it stands
        {nullptr, nullptr, "", ""},
        {"../..", nullptr, "", "_"},
        {"a/b\\c", nullptr, "", "a_b_c"},
        {nullptr, nullptr, "../../etc", "_.._etc"},
        {"     ", nullptr, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        ResumoDicom l;
        // Tests the pointer, not the text: an empty string still adds an entry, which the rules
        // treat differently from a missing one.
        if (c.modelo) l.push_back({"0008,1090", "Manufacturer's Model Name", c.modelo});
        if (c.fabricante) l.push_back({"0008,0070", "Manufacturer", c.fabricante});
        abrirEstudo(EstudoAbertoDicom{em("o"), em("o_imagens"), c.aparelho, false, {}});
        const QString r = fabricanteModelo(l);
        EXPECT_EQ(r, QString(c.esperado));
        // The result serves as a folder name, so it must stay a single path component.
        EXPECT_FALSE(r.contains('/') || r.contains('\\') || r == "..");
    }

    // FOV from the open volume's x and z extents, voxel from the spacing.
    ResumoDicom l = base;
    l.push_back({"0008,1090", "", "Tomo 3D Plus"});
    definirFonteEstudoAbertoDicom({});
    EXPECT_EQ(nomeFovVoxel(l), "");  // no volume open
    // The extents are minimum and maximum pairs for x, y and z. Here x spans 80.9 and z spans
    // 75.9, while y spans just 1 and would show at once if it were used by mistake.
    abrirEstudo(EstudoAbertoDicom{em("o"), em("o_imagens"), "", true, {-40.2, 40.7, 0, 1, 0, 75.9}});
    EXPECT_EQ(nomeFovVoxel(l), "FOV8x8_Voxel0.2");  // 80 mm -> 8, 75 mm -> 8 (7.5 rounds up)
    EXPECT_EQ(nomePresetAparelho(l), "tomo/FOV8x8_Voxel0.2.f2d");
    abrirEstudo(EstudoAbertoDicom{em("o"), em("o_imagens"), "", true, {0, 164.0, 0, 1, 10, 94.9}});
    // Index 2 is the Pixel Spacing entry copied from the base list. The voxel text is a number
    // printed anew, so trailing zeros go, and text that is no number prints as 0.
    l[2].valor = "0.125000";
    EXPECT_EQ(nomeFovVoxel(l), "FOV16x8_Voxel0.125");  // 164 -> 16 (16.9 truncated), 84 -> 8
    l[2].valor = "x";
    EXPECT_EQ(nomeFovVoxel(l), "FOV16x8_Voxel0");
    l.removeAt(2);
    EXPECT_EQ(nomeFovVoxel(l), "");
    // Without a spacing the FOV part is empty, yet the preset name keeps its folder and extension,
    // so callers can get a name with nothing before the dot.
    EXPECT_EQ(nomePresetAparelho(l), "tomo/.f2d");
}

TEST_F(ResumoDicomTeste, FolderListingKeepsPlainFilesByNameWithoutCase) {
    const QString pasta = em("lista");
    QDir().mkpath(pasta + "/sub.dcm");
    // A.dcm and a.dcm need a case-sensitive file system to exist side by side. They are equal
    // without case, so the expected order also fixes how such a tie is settled. c.DCM shows that
    // the extension matches in any case, and notas.txt is dropped because DICOM names are present.
    for (const char* n : {"b.dcm", "A.dcm", "c.DCM", ".oculto.dcm", "a.dcm", "notas.txt"})
        gravarArquivo(pasta + "/" + n, "x");
    // Opening a FIFO for reading blocks until someone writes to it, so one that got into the list
    // could hang a reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + "/fila.dcm").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pasta + "/b.dcm", pasta + "/ligado.dcm"));
    ASSERT_TRUE(QFile::link(pasta + "/nao-existe", pasta + "/quebrado.dcm"));
    // Folders, FIFOs and dangling links are no files; a link to a file is.
    EXPECT_EQ(listarArquivosDicom(pasta),
              (QStringList{".oculto.dcm", "A.dcm", "a.dcm", "b.dcm", "c.DCM", "ligado.dcm"}));
    // Without "*.dcm" every plain file, in the same order.
    const QString outra = em("sem-dcm");
    QDir().mkpath(outra);
    for (const char* n : {"Zeta", "alfa", "IM02", "im01"}) gravarArquivo(outra + "/" + n, "x");
    EXPECT_EQ(listarArquivosDicom(outra), (QStringList{"alfa", "im01", "IM02", "Zeta"}));
    EXPECT_TRUE(listarArquivosDicom(em("nao-existe")).isEmpty());
    // Qt takes an empty path for the current folder, so without special care this would list
    // whatever lies there.
    EXPECT_TRUE(listarArquivosDicom(QString()).isEmpty());
}

TEST_F(ResumoDicomTeste, ImportedDocumentIsFoundWhateverTheCaseOfBothNames) {
    const QString pasta = em("Serie");
    gravarSerie(pasta, "1.2.3.4", 1, "img");
    for (const char* n : {"serie_IMAGENS/DICOM.XML", "Serie_imagens/dicom.xml"}) {
        SCOPED_TRACE(n);
        const QString doc = em(n);
        QDir().mkpath(QFileInfo(doc).absolutePath());
        ASSERT_TRUE(salvarResumoDicom(ResumoDicom{{"0008,0070", "Manufacturer", "Importado"}}, doc));
        EXPECT_EQ(lerTagDicom(listarResumoDicom(pasta), "0008,0070"), "Importado");
        // Removes this round's folder, so that the next spelling is found on its own merit.
        ASSERT_TRUE(QDir(QFileInfo(doc).absolutePath()).removeRecursively());
    }
    // A folder by that name without the document, or a file in its place: the header.
    QDir().mkpath(em("SERIE_Imagens/outro"));
    EXPECT_EQ(lerTagDicom(listarResumoDicom(pasta), "0020,000E").trimmed(), "1.2.3.4");
    ASSERT_TRUE(QDir(em("SERIE_Imagens")).removeRecursively());
    // The folder had to go first, so that this plain file is the sole candidate by that name.
    gravarArquivo(em("serie_imagens"), "x");
    EXPECT_EQ(lerTagDicom(listarResumoDicom(pasta), "0020,000E").trimmed(), "1.2.3.4");
}

}  // namespace

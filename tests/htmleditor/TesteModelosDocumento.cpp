// Document models turned into the editor's HTML: DOCX files written by
// python-docx and by LibreOffice, hand-zipped packages no word processor
// would write (missing parts, broken XML, targets outside the package,
// hostile members, a zip bomb, another namespace prefix), HTML and ".docy"
// templates, the merge of the patient's values, and rules files.
#include "htmleditor/EditorDocument.h"
#include "htmleditor/ModelosDocumento.h"

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>
#include <QUrl>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// The models of tests/htmleditor/dados/modelos-docx.py, written once per
/// test program; `figura` is the PNG they embed, `segredo` a picture of
/// this machine outside every package.
struct Modelos {
    // Outside every test's own HOME, which goes with its test: the models
    // serve each test of a program run whole.
    QTemporaryDir base{pastaTemporariaDoProcesso() + QStringLiteral("/ozra-teste-modelos-XXXXXX")};
    // The three paths are built from `base`, which must stay declared above them because members
    // are initialised in order of declaration.
    QString pasta = base.path() + QStringLiteral("/modelos");
    QString figura = base.path() + QStringLiteral("/figura.png");
    QString segredo = base.path() + QStringLiteral("/segredo.png");
    // Stays false if a picture cannot be saved or the script fails; tests that open a model assert
    // it first.
    bool ok = false;

    // Built on the first call, inside whichever test asks first, and kept until the program ends.
    // A failed build is not tried again, so later tests stop at their check of `ok`.
    static const Modelos& todos() {
        static const Modelos m;
        return m;
    }
    // Only joins the path and does not look for the file, which lets a test name a model that does
    // not exist.
    QString operator()(const char* nome) const { return pasta + QLatin1Char('/') + QLatin1String(nome); }

private:
    Modelos() {
        // The two pictures differ in size and colour, so their encoded bytes differ and a test can
        // tell which one was embedded.
        QImage img(7, 5, QImage::Format_RGB32);
        img.fill(Qt::red);
        QImage outra(3, 3, QImage::Format_RGB32);
        outra.fill(Qt::blue);
        if (!img.save(figura) || !outra.save(segredo)) return;
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(OZRA_SOURCE_DIR "/tests/htmleditor/dados/modelos-docx.py"), pasta, figura, segredo});
        // The exit code is read only once the script has ended within two minutes; a script that
        // never started also fails here.
        ok = p.waitForFinished(120000) && p.exitCode() == 0;
        if (!ok) ADD_FAILURE() << p.readAllStandardError().toStdString();
    }
};

// Puts the path first and gives the rest defaults, since most tests need no fields or content. The
// order differs from convertTemplateToHtml, which takes the content second and the error last.
QString converter(const QString& caminho, QString* erro = nullptr, const QMap<QString, QString>& campos = {},
                  const QString& conteudo = QString()) {
    return convertTemplateToHtml(caminho, conteudo, campos, erro);
}

/// The paragraphs' plain texts of converted HTML, as the editor shows it.
QStringList textos(const QString& html) {
    // Reading the HTML back through Qt compares what is shown rather than the markup. Blank lines
    // are dropped and the ends trimmed, so empty paragraphs and outer spaces do not count.
    QTextDocument d;
    d.setHtml(html);
    QStringList r;
    // A picture stands as the object replacement character.
    for (const QString& l : d.toPlainText().remove(QChar::ObjectReplacementCharacter).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) r << l.trimmed();
    return r;
}

/// The temporary folder of this test alone (the system's is shared with
/// the tests running beside it), for counting what a conversion leaves.
struct TemporarioProprio {
    // Read by the member initialiser, which runs before the constructor's body replaces TMPDIR.
    const QByteArray antes = qgetenv("TMPDIR");
    TemporarioProprio() {
        // Named after the running test, so an object of this type can only be made inside one.
        const QString meu = pastaPessoal() + QStringLiteral("/tmp-") +
                            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(meu);
        qputenv("TMPDIR", QFile::encodeName(meu));
    }
    // The environment belongs to the whole process, so the old value must return before the next
    // test runs.
    ~TemporarioProprio() { qputenv("TMPDIR", antes); }
    // tempPath() reads TMPDIR at each call, so this lists the folder set above. Plain files are
    // listed as well as folders, and a stray one counts as something left behind.
    QStringList pastas() const { return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

}  // namespace

// The expected pieces are searched for in the whole HTML, so the table does not fix the order of
// the paragraphs; only the longer pieces, such as the nested table, fix the order within
// themselves.
TEST(ModelosDocumento, ADocxOfPythonDocxBecomesTheHtmlOfItsParagraphsRunsPicturesAndTables) {
    const Modelos& m = Modelos::todos();
    ASSERT_TRUE(m.ok);
    // Must exist before the conversion, so that whatever is unpacked lands in the folder counted
    // below.
    TemporarioProprio tmp;
    QString erro;
    const QString html = converter(m("rico.docx"), &erro);
    ASSERT_FALSE(html.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(tmp.pastas(), QStringList()) << "the unpacked package is gone";

    // Read back from the file the script embedded, so the comparison does not depend on how Qt
    // encodes a PNG.
    const QByteArray png = lerArquivo(m.figura);
    struct Caso {
        const char* oque;
        QString trecho;
        bool presente;
    };
    // Word sizes are in half points: 21 gives 10.5pt and 24 gives 12pt, with no trailing ".0". The
    // three switched-off runs are expected as one unbroken text, which a span around any of them
    // would split. The nested table case runs on past the inner </table> to "b2", so it fails if
    // the reader loses its place in the outer row once the inner table closes.
    const Caso casos[] = {
        {"centred", QStringLiteral("<p style=\"text-align:center;\">centro</p>"), true},
        {"right", QStringLiteral("<p style=\"text-align:right;\">direita</p>"), true},
        {"justified reads as left", QStringLiteral("<p style=\"text-align:left;\">justificado</p>"), true},
        {"empty paragraph", QStringLiteral("<p style=\"text-align:left;\"></p>"), true},
        {"bold", QStringLiteral("<span style=\"font-weight:bold;\">negrito</span>"), true},
        {"italic", QStringLiteral("<span style=\"font-style:italic;\">italico</span>"), true},
        {"underline", QStringLiteral("<span style=\"text-decoration:underline;\">sublinhado</span>"), true},
        {"w:val 0 is not bold", QStringLiteral("naoNegritoZeronaoNegritoFalsenaoSublinhado"), true},
        {"size 21 half points", QStringLiteral("<span style=\"font-size:10.5pt;\">meio</span>"), true},
        {"size 24 half points", QStringLiteral("<span style=\"font-size:12pt;\">doze</span>"), true},
        {"colour auto is none", QStringLiteral("automatica"), true},
        {"colour auto", QStringLiteral("color:#auto"), false},
        {"a colour", QStringLiteral("<span style=\"color:#FF0000;\">vermelha</span>"), true},
        {"font without the apostrophe", QStringLiteral("font-family:'ArteSans';"), true},
        {"tab", QStringLiteral("antes&emsp;depois"), true},
        {"line and page breaks", QStringLiteral("depois<br/>linha<br/>pagina"), true},
        {"text escaped", QStringLiteral("[NomePaciente] &amp; &lt;cia&gt;"), true},
        {"the picture",
         QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) +
             QStringLiteral("\" />"),
         true},
        {"a table in a cell, and the outer table goes on",
         QStringLiteral("<td><p style=\"text-align:left;\"></p><table border=\"1\" cellspacing=\"0\" "
                        "cellpadding=\"4\" style=\"border-collapse:collapse;width:100%;\"><tr><td><p "
                        "style=\"text-align:left;\">interna</p></td></tr></table><p style=\"text-align:left;\"></p>"
                        "<p style=\"text-align:left;\">depois da interna</p></td><td><p style=\"text-align:left;\">"
                        "b2</p></td></tr></table>"),
         true},
        {"the paragraph after the table", QStringLiteral("<p style=\"text-align:left;\">apos a tabela</p>"), true},
        {"a content control's paragraph", QStringLiteral("<p style=\"text-align:left;\">no controle</p>"), true},
        {"a hyperlink's run", QStringLiteral("<p style=\"text-align:left;\">ligacao</p>"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oque);
        // One check serves both kinds of case: a piece marked absent fails when it is found, as
        // "color:#auto" would.
        EXPECT_EQ(html.contains(c.trecho), c.presente) << c.trecho.toStdString();
    }
    // The embedded picture decodes to the file's own bytes.
    const QRegularExpression dados(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=]+)"));
    // Takes the first picture only; decoding it shows that the base64 text is complete, and not
    // merely that the expected prefix is there.
    const QRegularExpressionMatch achado = dados.match(html);
    ASSERT_TRUE(achado.hasMatch());
    EXPECT_EQ(QByteArray::fromBase64(achado.captured(1).toLatin1()), png);
    // The on/off runs carry no weight or line of their own.
    for (const char* texto : {"naoNegritoZero", "naoNegritoFalse", "naoSublinhado"})
        EXPECT_FALSE(html.contains(QStringLiteral(">%1</span>").arg(QLatin1String(texto)))) << texto;
}

// Failures are told apart by their messages, then the folders are checked for anything written or
// left behind.
TEST(ModelosDocumento, HandMadePackagesFailWithTheirReasonsAndNeverReachOutsideTheirFolder) {
    const Modelos& m = Modelos::todos();
    ASSERT_TRUE(m.ok);
    TemporarioProprio tmp;
    struct Caso {
        const char* nome;
        QString erro;  ///< the start of the error text
        bool vazio;    ///< no HTML at all
    };
    // The unpacking failures end in a detail after the colon, so only the start of the message is
    // compared.
    const Caso casos[] = {
        {"sem-tipos.docx", QStringLiteral("O arquivo nao possui uma estrutura DOCX valida."), true},
        {"sem-documento.docx", QStringLiteral("O arquivo nao possui uma estrutura DOCX valida."), true},
        {"vazio.docx", QStringLiteral("O documento DOCX esta vazio ou ilegivel."), true},
        {"fuga.docx", QStringLiteral("Nao foi possivel ler o arquivo DOCX: "), true},
        {"ligacao.docx", QStringLiteral("Nao foi possivel ler o arquivo DOCX: "), true},
        {"bomba.docx", QStringLiteral("Nao foi possivel ler o arquivo DOCX: "), true},
        {"nao-existe.docx", QStringLiteral("O arquivo DOCX nao existe."), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        EXPECT_TRUE(converter(m(c.nome), &erro).isEmpty());
        EXPECT_TRUE(erro.startsWith(c.erro)) << erro.toStdString();
    }
    // Nothing was written beside the models or above the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(m.pasta + QStringLiteral("/../evil")));
    // A member whose path climbs one level out of its unpacking folder would land here, and one
    // beside the models would be caught by the check above.
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/evil")));
    EXPECT_EQ(tmp.pastas(), QStringList()) << "every temporary folder is gone, failed or not";

    // Broken XML: the paragraph before the fault, and the reader's message.
    QString erro;
    // Here HTML and an error come back together, unlike the cases above. A caller that looks only
    // for empty HTML would take the cut document for a whole one.
    const QString quebrado = converter(m("quebrado.docx"), &erro);
    EXPECT_TRUE(quebrado.startsWith(QStringLiteral("<p style=\"text-align:left;\">inteiro</p>")))
        << quebrado.toStdString();
    EXPECT_FALSE(erro.isEmpty());

    // Targets outside the package, absolute or external embed nothing; the
    // package's own picture does.
    erro.clear();
    const QString alvos = converter(m("alvos.docx"), &erro);
    // The count and the two checks below work together: exactly one picture is embedded, it is
    // `figura`, and it is not `segredo`.
    EXPECT_EQ(alvos.count(QStringLiteral("data:image")), 1) << alvos.toStdString();
    EXPECT_TRUE(alvos.contains(QString::fromLatin1(lerArquivo(m.figura).toBase64())));
    EXPECT_FALSE(alvos.contains(QString::fromLatin1(lerArquivo(m.segredo).toBase64())));

    // The main namespace under another prefix keeps bold and alignment.
    const QString prefixo = converter(m("prefixo.docx"));
    // The whole output is compared, since a reader that matched the usual "w:" prefix instead of
    // the namespace would lose the style or the text.
    EXPECT_EQ(prefixo, QStringLiteral("<p style=\"text-align:center;\"><span style=\"font-weight:bold;\">outro "
                                      "prefixo</span></p>"));
}

TEST(ModelosDocumento, TheMergeEscapesEachValueOnceAndPutsTheContentAsItStands) {
    // QMap goes through its keys in order, so "A" is merged before "B": "[A]" becomes "[B]", which
    // then becomes "bê". The values hold quotes, ampersands and angle brackets so that a missing
    // or doubled escape shows.
    const QMap<QString, QString> campos{{QStringLiteral("NomePaciente"), QStringLiteral("Ana \"B\" & <Cia>")},
                                        {QStringLiteral("LaudoFalado"), QStringLiteral("a < b\nc")},
                                        {QStringLiteral("A"), QStringLiteral("[B]")},
                                        {QStringLiteral("B"), QStringLiteral("bê")}};
    // The bare ampersand and the tags show whether the content was escaped; unlike the field
    // values, it must go in untouched.
    const QString conteudo = QStringLiteral("<p>Achado & <b>forte</b></p>");
    struct Caso {
        const char* oque;
        QString modelo;
        QString conteudo;
        QString esperado;
    };
    const QString quebra = QStringLiteral("<div style=\"page-break-before:always;\"></div>");
    // Content with no mark to replace is added after a page break, but content of only spaces and
    // line feeds adds neither, so no blank page appears. With two marks the content is put in both
    // places.
    const Caso casos[] = {
        {"values escaped", QStringLiteral("<p>[NomePaciente]</p>"), QString(),
         QStringLiteral("<p>Ana &quot;B&quot; &amp; &lt;Cia&gt;</p>")},
        {"a spoken report's line feed", QStringLiteral("[LaudoFalado]"), QString(), QStringLiteral("a &lt; b<br>c")},
        {"the mark twice", QStringLiteral("[ConteudoRelatorio]|[ConteudoRelatorio]"), conteudo,
         conteudo + QLatin1Char('|') + conteudo},
        {"no mark: a page break and the content", QStringLiteral("<p>m</p>"), conteudo,
         QStringLiteral("<p>m</p>") + quebra + conteudo},
        {"no mark, blank content", QStringLiteral("<p>m</p>"), QStringLiteral("  \n"), QStringLiteral("<p>m</p>")},
        {"an absent key stays", QStringLiteral("[Outro]"), QString(), QStringLiteral("[Outro]")},
        {"later keys see earlier values", QStringLiteral("[A]"), QString(), QStringLiteral("bê")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oque);
        EXPECT_EQ(mergeTemplateFields(c.modelo, c.conteudo, campos), c.esperado);
    }
}

TEST(ModelosDocumento, HtmlAndDocyTemplatesReadWithTheirAccentsAndPages) {
    const QString pasta = pastaPessoal() + QStringLiteral("/html");
    QDir().mkpath(pasta);
    const QString antigo = pasta + QStringLiteral("/antigo.htm");
    // In Windows-1252 the "çã" of "Ação" is two single bytes that are not valid UTF-8, so reading
    // the file as UTF-8 would spoil the accents.
    gravarArquivo(antigo, QTextCodec::codecForName("Windows-1252")->fromUnicode(QStringLiteral("<p>Ação [X]</p>")));
    EXPECT_EQ(converter(antigo, nullptr, {{QStringLiteral("X"), QStringLiteral("ok")}}),
              QStringLiteral("<p>Ação ok</p>"));

    const QString vazio = pasta + QStringLiteral("/vazio.html");
    gravarArquivo(vazio, " \n");
    QString erro;
    // A blank template reports an error yet still returns its own text, the page break and the
    // content, so an error does not always mean empty HTML.
    EXPECT_EQ(converter(vazio, &erro, {}, QStringLiteral("<p>c</p>")),
              QStringLiteral(" \n<div style=\"page-break-before:always;\"></div><p>c</p>"));
    EXPECT_EQ(erro, QStringLiteral("O template HTML esta vazio."));

    const QString docy = pasta + QStringLiteral("/modelo.docy");
    // The header and footer are given text of their own so that the result shows they are left
    // out: only the two pages come back, with a page break between them.
    gravarArquivo(docy, frameDocument(QStringLiteral("<p>cabecalho</p>"),
                                      {QStringLiteral("<p>um</p>"), QStringLiteral("<p>dois</p>")},
                                      QStringLiteral("<p>rodape</p>"))
                            .toUtf8());
    EXPECT_EQ(converter(docy), QStringLiteral("<p>um</p><div style=\"page-break-before:always;\"></div><p>dois</p>"));

    // Cleared so that a message from the step before cannot pass for this one.
    erro.clear();
    // The file does not exist either, yet the message is about the extension, which is therefore
    // judged first.
    EXPECT_TRUE(converter(pasta + QStringLiteral("/x.odt"), &erro).isEmpty());
    EXPECT_EQ(erro, QStringLiteral("Extensao de template nao suportada."));
    erro.clear();
    EXPECT_TRUE(converter(pasta + QStringLiteral("/nao.html"), &erro).isEmpty());
    EXPECT_EQ(erro, QStringLiteral("Nao foi possivel abrir o template HTML."));
}

TEST(ModelosDocumento, RulesFilesGiveTheirPlainText) {
    const Modelos& m = Modelos::todos();
    ASSERT_TRUE(m.ok);
    QString erro;
    // Paragraphs are joined by a line feed, with none after the last.
    EXPECT_EQ(readRulesFileText(m("regras.docx"), &erro), QStringLiteral("Regra um.\nRegra dois."));
    const QString json = pastaPessoal() + QStringLiteral("/regras.json");
    gravarArquivo(json, QStringLiteral("{\"regra\": \"sempre <b> ação\"}\n").toUtf8());
    // A file that is not DOCX comes back as written, with its tag and final line feed; the call
    // also shows that the error pointer may be left out.
    EXPECT_EQ(readRulesFileText(json), QStringLiteral("{\"regra\": \"sempre <b> ação\"}\n"));
    erro.clear();
    EXPECT_TRUE(readRulesFileText(pastaPessoal() + QStringLiteral("/nao.txt"), &erro).isEmpty());
    EXPECT_EQ(erro, QStringLiteral("Nao foi possivel abrir o arquivo."));
}

// LibreOffice serves as an independent reader: first both read the same python-docx file, then a
// DOCX that LibreOffice wrote goes through our conversion.
TEST(ModelosDocumento, LibreOfficeReadsTheSameTextsAndItsOwnDocxConvertsToThem) {
    const Modelos& m = Modelos::todos();
    ASSERT_TRUE(m.ok);
    const QString saida = pastaPessoal() + QStringLiteral("/lo");
    // Each run uses a profile inside this test's home, because LibreOffice locks its profile and
    // an instance already open on the usual one would interfere.
    const auto soffice = [&](const QStringList& args) {
        QProcess p;
        // Found through PATH; if it is not installed the process never starts, and the wait below
        // fails the test.
        p.start(QStringLiteral("soffice"),
                QStringList{QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(pastaPessoal() + QStringLiteral("/perfil-lo")).toString(),
                            QStringLiteral("--headless")} +
                    args);
        // Waits up to three minutes, as the first run also has to create the profile. This is an
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(p.waitForFinished(180000));
        return p.exitCode() == 0;
    };
    // A python-docx file: its paragraph texts are LibreOffice's own.
    ASSERT_TRUE(soffice({QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                         QStringLiteral("--outdir"), saida, m("rico.docx")}));
    // Blank lines are dropped as in textos(), and a byte-order mark is removed so that it cannot
    // make the first paragraph differ.
    QStringList deles;
    for (const QString& l : QString::fromUtf8(lerArquivo(saida + QStringLiteral("/rico.txt"))).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) deles << l.trimmed().remove(QChar(0xFEFF));
    // U+2003 is the em space that our "&emsp;" becomes; turning it into a plain space here, and
    // their tab below, lets the two sides match.
    QStringList nossos = textos(converter(m("rico.docx")));
    // Their export writes a tab as a tab, which the editor shows as a space.
    for (QString& l : nossos) l.replace(QChar(0x2003), QLatin1Char(' '));
    // A line break inside a paragraph may be exported as a vertical tab, U+000B. Splitting there
    // gives one entry for each line, as textos() does with <br/>.
    QStringList delesLinhas;
    for (const QString& l : deles)
        for (const QString& parte : QString(l).replace(QChar(0x0B), QLatin1Char('\n')).split(QLatin1Char('\n')))
            if (!parte.trimmed().isEmpty()) delesLinhas << parte.trimmed().replace(QLatin1Char('\t'), QLatin1Char(' '));
    EXPECT_EQ(nossos, delesLinhas);

    // A DOCX of LibreOffice's own, written from an HTML page.
    const QString pagina = pastaPessoal() + QStringLiteral("/pagina.html");
    // Small on purpose: an accent, a bold run beside a normal one and a two-cell table, each
    // checked below.
    gravarArquivo(pagina, QStringLiteral("<html><body><p>Primeiro parágrafo</p><p><b>Negrito</b> e normal</p>"
                                         "<table><tr><td>c1</td><td>c2</td></tr></table><p>Fim</p></body></html>")
                              .toUtf8());
    ASSERT_TRUE(soffice({QStringLiteral("--convert-to"), QStringLiteral("docx:MS Word 2007 XML"),
                         QStringLiteral("--outdir"), saida, pagina}));
    QString erro;
    const QString html = converter(saida + QStringLiteral("/pagina.docx"), &erro);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    // Each table cell is a block of its own in QTextDocument, so "c1" and "c2" come out as
    // separate lines.
    EXPECT_EQ(textos(html), (QStringList{QString::fromUtf8("Primeiro parágrafo"), QStringLiteral("Negrito e normal"),
                                         QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("Fim")}));
    // Matches only the end of the style, so other properties LibreOffice gives the run may stand
    // before the weight.
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold;\">Negrito</span>"))) << html.toStdString();
}

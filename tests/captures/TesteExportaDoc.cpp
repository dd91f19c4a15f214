// The document exporter as the editor starts it: the real program run on
// descriptions in a case folder, its PDF read back with pdfinfo, pdftotext
// and pdftoppm, its slide show unpacked by the platform's checked unpacker
// and converted by LibreOffice; hostile descriptions refused whole; and the
// editor's "Gerar PDF" and "Gerar PPT" end to end, the desktop's opener
// replaced by a script that notes what it was given.
#include "analysis/ApoioEditores.h"
#include "captures/ApoioCapturas.h"

#include "app/CamposFixos.h"
#include "app/ProcessoExterno.h"
#include "captures/CfrmSlides.h"
#include "captures/exportadoc/DocumentoExportado.h"
#include "platform/DescompactacaoPacote.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/Slide.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

using namespace ozra::teste;

namespace {

// codigo stays -1 when the program could not be started or ended by a crash, so a check for 0 also
// catches those two cases.
struct Execucao {
    int codigo = -1;
    QString saida, erro;
};

// Runs the program and blocks until it ends or the limit passes. The default environment is read
// anew at each call, so variables set with qputenv before the call reach the child.
Execucao rodar(const QString& programa, const QStringList& argumentos, int limiteMs = 60000,
               const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    Execucao e;
    // The wait for the start has its own 20 s, apart from limiteMs. On failure erro carries
    // QProcess's message instead of the program's stderr, so a test that prints erro still tells
    // why.
    if (!p.waitForStarted(20000)) {
        e.erro = p.errorString();
        return e;
    }
    p.waitForFinished(limiteMs);
    // After a crash QProcess's exit code means nothing, so it is replaced by -1.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erro = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// Reads the count from pdfinfo's "Pages:" line: mid(6) drops the label, so "Pages:   3" gives 3.
// Without such a line, as when the file is absent or no PDF, the result is -1, which equals no
// expected count.
int paginasPdf(const QString& pdf) {
    const Execucao e = rodar(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& l : e.saida.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
    return -1;
}

// Pages count from 1 here, so callers looping from 0 pass i + 1. The first and last page are the
// same, and the final "-" sends the text to stdout, where rodar collects it.
QString textoPagina(const QString& pdf, int pagina) {
    return rodar(QStringLiteral("pdftotext"),
                 {"-f", QString::number(pagina), "-l", QString::number(pagina), "-layout", pdf, "-"})
        .saida;
}

/// Page `pagina` of `pdf` rendered at `dpi` into a PNG beside `prefixo`.
QImage paginaPdf(const QString& pdf, int pagina, int dpi, const QString& prefixo) {
    // With -singlefile pdftoppm writes exactly prefixo plus ".png"; otherwise it would add a page
    // number to the name and the read below would miss the file.
    rodar(QStringLiteral("pdftoppm"), {"-f", QString::number(pagina), "-l", QString::number(pagina), "-r",
                                       QString::number(dpi), "-png", "-singlefile", pdf, prefixo});
    // A PNG that is absent or cannot be read gives a null QImage, not an error.
    return QImage(prefixo + QStringLiteral(".png"));
}

/// The share of pixels of `r` within 60 of `cor` in each channel.
double parcelaCor(const QImage& img, const QRect& r, QColor cor) {
    // Looks at every second pixel in both directions, about a quarter of them: a 40 x 20 area
    // gives 20 x 10 = 200 samples.
    int perto = 0, total = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) {
            // Points beyond the picture are left out of total as well, so an area cut by the edge
            // is judged by its visible part.
            if (!img.rect().contains(x, y)) continue;
            const QColor c = img.pixelColor(x, y);
            ++total;
            if (std::abs(c.red() - cor.red()) < 60 && std::abs(c.green() - cor.green()) < 60 &&
                std::abs(c.blue() - cor.blue()) < 60)
                ++perto;
        }
    // With no point inside the picture the share is 0, which also avoids dividing by zero.
    return total ? static_cast<double>(perto) / total : 0;
}

// Makes the folder on demand and returns a path in the build tree. The pictures saved there are
// for looking at; no check in these tests reads them back.
QString capturas(const QString& nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/captures");
    QDir().mkpath(pasta);
    return pasta + QLatin1Char('/') + nome;
}

/// The case folder of a DICOM folder opened at "<home>/estudo".
struct Caso {
    // The exporter is given fonte and never pasta, yet the tests look for its input and output
    // under pasta. Both sides must therefore agree on the "_imagens" suffix, and fonte must not
    // end in a slash.
    QString fonte = pastaPessoal() + QStringLiteral("/estudo");
    QString pasta = fonte + QStringLiteral("_imagens");
    // Makes the folder but does not empty it: a second Caso on the same home folder finds the
    // files the first one left.
    Caso() { QDir().mkpath(pasta); }
    QString em(const QString& nome) const { return pasta + QLatin1Char('/') + nome; }
    // Runs the real program with its arguments in fixed order: kind, DICOM folder, "false", model.
    // The offscreen platform lets it run without a display. The outcome is the exit code, stderr
    // and the files it leaves in the case folder.
    Execucao exportar(const QString& tipo, const QString& modelo = QStringLiteral("SYM3D")) const {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return rodar(QStringLiteral(OZRA_EXPORTADOR), {tipo, fonte, "false", modelo}, 60000, amb);
    }
};

// Ends the last line too: {"a", "b"} gives "a\r\nb\r\n".
QString linhasCrLf(const QStringList& linhas) {
    return linhas.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

/// A report description with one picture detail per slide (title,
/// caminho) and a table on the last.
QByteArray relatorio(const QList<QPair<QString, QString>>& slides, const QString& tabela) {
    // Texts go in as they are, without escaping, so callers pass valid XML: a title with an
    // ampersand is written with "&#38;".
    QStringList l{"<?xml version='1.0' standalone='yes'?>", "<paciente>"};
    for (int i = 0; i < slides.size(); ++i) {
        // Each list entry becomes a line of its own, so the text of an element is wrapped in line
        // breaks: "<titulo>\r\nSlide 1\r\n</titulo>". The reader has to cope with that in titles
        // and paths alike.
        l << "<slide>"
          << "<titulo>" << slides.at(i).first << "</titulo>";
        l << "<imagem>"
          << "<titulo>"
          << "Imagem " + QString::number(i + 1) << "</titulo>";
        l << "<caminho>" << slides.at(i).second << "</caminho>"
          << "<tabela>"
          << "</tabela>"
          << "</imagem>";
        // The last slide gets a second detail that has a table and an empty path. It thus holds
        // two details where the others hold one, a count the PDF test relies on when it works out
        // the picture's box.
        if (i + 1 == slides.size())
            l << "<imagem>"
              << "<titulo>"
              << "Fator;Obtido"
              << "</titulo>"
              << "<caminho>"
              << "</caminho>"
              << "<tabela>" << tabela << ""
              << "</tabela>"
              << "</imagem>";
        l << "</slide>";
    }
    l << "</paciente>";
    return linhasCrLf(l).toUtf8();
}

// One colour per slide, by index. Any two differ by at least 180 in some channel, while parcelaCor
// accepts less than 60 either way, so no pixel can count for two of them. The tolerance leaves
// room for the small shifts of JPEG and of rendering.
const QColor kCores[] = {QColor(220, 30, 30), QColor(30, 170, 40), QColor(30, 60, 220)};

}  // namespace

// Writes three slides, each with a picture of its own colour, runs the exporter once and reads the
// PDF back twice per page: as text for titles and cells, and as pixels for the place of the
// picture.
TEST(ExportaDoc, PdfHasAPagePerSlideWithTitlesTableCellsAndEachPictureInItsBox) {
    AmbienteEditores amb;
    Caso c;
    QList<QPair<QString, QString>> slides;
    for (int i = 0; i < 3; ++i) {
        gravarImagemCor(c.em(QStringLiteral("%1.jpg").arg(i + 1)), kCores[i], 200, 150);
        // The character reference must be decoded on the way: the file holds "Slide 1 &#38; co"
        // and the page has to show "Slide 1 & co".
        slides << qMakePair(QStringLiteral("Slide %1 &#38; co").arg(i + 1), c.em(QStringLiteral("%1.jpg").arg(i + 1)));
    }
    // Rows are split by line breaks and cells by semicolons, so this table is two rows of two
    // cells, looked for on the third page.
    gravarArquivo(c.em("Relatorio.xml"), relatorio(slides, "ANB;2.5 mm\r\nSNA;82 graus"));
    const Execucao e = c.exportar(QStringLiteral("pdf"));
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    const QString pdf = c.em(QStringLiteral("Documentos/Relatorio.pdf"));
    ASSERT_EQ(paginasPdf(pdf), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString texto = textoPagina(pdf, i + 1);
        EXPECT_TRUE(texto.contains(QStringLiteral("Slide %1 & co").arg(i + 1))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Imagem %1").arg(i + 1)));
        if (i == 2) {
            for (const char* celula : {"ANB", "2.5 mm", "SNA", "82 graus"})
                EXPECT_TRUE(texto.contains(QLatin1String(celula))) << celula;
        }
        // At 96 dpi the page is the exporter's own layout, pixel for pixel.
        const QImage pagina = paginaPdf(pdf, i + 1, 96, pastaPessoal() + QStringLiteral("/p%1").arg(i));
        ASSERT_FALSE(pagina.isNull());
        // Repeats the page division: 24 pixels of margin all round, then a tenth of the rest for
        // the heading. On a page 800 pixels high the area is 752, the heading 75.2, and the
        // details start at 24 + 75.2 = 99.2. A change of the exporter's margins or heading has to
        // be made here too.
        const QRectF area = QRectF(QPointF(0, 0), QSizeF(pagina.size())).adjusted(24, 24, -24, -24);
        const double cabecalho = area.height() * 0.1;
        const QRectF detalhes(area.left(), area.top() + cabecalho, area.width(), area.height() - cabecalho);
        // Only the box is worked out from this detail, by the exporter's own function, so x.jpg
        // need not exist.
        exportaDoc::DetalheDoc d;
        d.caminho = QStringLiteral("x.jpg");
        const QRectF caixa = exportaDoc::caixaDetalhe(d, 0, i == 2 ? 2 : 1, detalhes);
        const QPoint centro = caixa.center().toPoint();
        // A 40 x 20 patch round the centre of the box keeps clear of its edges; a tenth of the
        // samples may still be off.
        EXPECT_GT(parcelaCor(pagina, QRect(centro - QPoint(20, 10), QSize(40, 20)), kCores[i]), 0.9);
        // The colours of the other slides must be practically absent from the whole page, which
        // catches a picture placed on the wrong page or on several.
        for (int k = 0; k < 3; ++k) {
            if (k != i) {
                EXPECT_LT(parcelaCor(pagina, pagina.rect(), kCores[k]), 0.01) << k;
            }
        }
        if (i == 0) pagina.save(capturas(QStringLiteral("exportadoc-pdf-page1.png")));
    }
}

// Each round spoils one valid description in a single way and expects a non-zero exit code, the
// matching reason on stderr and no PDF.
TEST(ExportaDoc, HostileDescriptionsWriteNothingAndSayWhy) {
    AmbienteEditores amb;
    struct Caso1 {
        const char* nome;
        const char* motivo;
    };
    // The second text is a piece of the exporter's message, so rewording a message there means
    // changing it here.
    const Caso1 casos[] = {{"cortada", "damaged"}, {"fora", "outside"}, {"grande", "larger"}, {"outra", "not a"}};
    for (const Caso1& h : casos) {
        SCOPED_TRACE(h.nome);
        Caso c;
        // Caso keeps what is already in its folder, so it is emptied for each round; a leftover
        // from an earlier one could otherwise decide the result.
        QDir(c.pasta).removeRecursively();
        QDir().mkpath(c.pasta);
        gravarImagemCor(c.em("1.jpg"), Qt::red);
        // This picture exists and is a valid JPG, so the refusal can only come from where it lies,
        // not from a file that is missing.
        gravarImagemCor(pastaPessoal() + QStringLiteral("/fora.jpg"), Qt::red);
        QByteArray d = relatorio({{QStringLiteral("T"), c.em("1.jpg")}}, "a;b");
        const QString nome = QLatin1String(h.nome);
        // The text ends in "</slide>\r\n</paciente>\r\n". Twenty bytes take the 13 of the last
        // line and 7 of the one before, so the file stops at "</s".
        if (nome == QLatin1String("cortada")) d.chop(20);
        if (nome == QLatin1String("fora")) d = relatorio({{QStringLiteral("T"), c.em("../fora.jpg")}}, "a;b");
        // Blanks after the root element are allowed in XML, so the description stays well-formed
        // and its size alone is at fault. It exceeds the limit by its own original length.
        if (nome == QLatin1String("grande")) d += QByteArray(exportaDoc::kLimiteDescricao, ' ');
        // Well-formed XML too, but with a different root element.
        if (nome == QLatin1String("outra")) d = "<?xml version='1.0'?>\r\n<outra/>\r\n";
        gravarArquivo(c.em("Relatorio.xml"), d);
        const Execucao e = c.exportar(QStringLiteral("pdf"));
        EXPECT_NE(e.codigo, 0);
        EXPECT_TRUE(e.erro.contains(QLatin1String(h.motivo))) << e.erro.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.em("Documentos/Relatorio.pdf")));
    }
    // No description at all, and an unknown kind.
    Caso c;
    // The last round left its description in this same folder; it has to go for the run to find
    // none.
    QFile::remove(c.em("Relatorio.xml"));
    EXPECT_NE(c.exportar(QStringLiteral("pdf")).codigo, 0);
    EXPECT_NE(c.exportar(QStringLiteral("docx")).codigo, 0);
}

// Takes the long way round: description to package, package unpacked to check its parts, then
// converted to PDF by LibreOffice, where titles, cells and picture places are checked on the
// rendered pages.
TEST(ExportaDoc, SlideShowIsAPresentationPackageThatLibreOfficeOpens) {
    AmbienteEditores amb;
    Caso c;
    // Each slide's picture at its own place on the 1024 x 768 slide.
    const QRect lugares[] = {QRect(40, 100, 400, 300), QRect(560, 380, 400, 300), QRect(300, 420, 300, 250)};
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Apresentacao>\n");
    for (int i = 0; i < 3; ++i) {
        gravarImagemCor(c.em(QStringLiteral("%1.jpg").arg(i + 1)), kCores[i], 400, 300);
        const QRect& r = lugares[i];
        // The slide number fills every %1, so titles, picture and table differ from slide to
        // slide. The last placeholder is empty except on the second slide, which gets a film as a
        // third detail. Unlike in the report, table rows here end in a plain line feed.
        xml += QStringLiteral(
                   "<Slide><titulo>Titulo %1 &amp; mais</titulo><ImagemSlides>"
                   "<ImagemSlide><titulo>Detalhe %1</titulo><caminho>%2</caminho><tabela></tabela>"
                   "<x>%3</x><y>%4</y><w>%5</w><h>%6</h><posicaoTabela>1</posicaoTabela>"
                   "<idRel>%1</idRel></ImagemSlide>"
                   "<ImagemSlide><titulo>Tabela</titulo><caminho></caminho>"
                   "<tabela>Fator%1;12 mm\nOutro;3 graus\n</tabela>"
                   "<x>40</x><y>700</y><w>500</w><h>60</h><posicaoTabela>1</posicaoTabela>"
                   "<idRel>9</idRel></ImagemSlide>%7</ImagemSlides></Slide>\n")
                   .arg(i + 1)
                   .arg(c.em(QStringLiteral("%1.jpg").arg(i + 1)))
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(i == 1 ? QStringLiteral("<ImagemSlide><titulo>Filme</titulo><caminho>%1</caminho>"
                                                "<tabela></tabela><x>600</x><y>100</y><w>300</w><h>100</h>"
                                                "<posicaoTabela>1</posicaoTabela><idRel>7</idRel></ImagemSlide>")
                                     .arg(c.em("video.avi"))
                               : QString());
    }
    xml += QStringLiteral("</Apresentacao>\n");
    gravarArquivo(c.em("Apresentacao.xml"), xml.toUtf8());
    const Execucao e = c.exportar(QStringLiteral("ppt"));
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    const QString pptx = c.em(QStringLiteral("Documentos/Apresentacao.pptx"));
    ASSERT_TRUE(QFileInfo(pptx).isFile());

    const QString aberto = pastaPessoal() + QStringLiteral("/aberto");
    QString erro;
    // The parts below are looked up only once the unpacker has accepted the whole package; its
    // reason is printed if it does not.
    ASSERT_TRUE(ozra::plataforma::descompactarPacote(pptx, aberto, 64 << 20, 256 << 20, &erro)) << erro.toStdString();
    for (const char* parte :
         {"[Content_Types].xml", "_rels/.rels", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels",
          "ppt/slides/slide1.xml", "ppt/slides/slide3.xml", "ppt/slideMasters/slideMaster1.xml",
          "ppt/slideLayouts/slideLayout1.xml", "ppt/theme/theme1.xml", "ppt/media/image3.png"})
        EXPECT_TRUE(QFileInfo(aberto + QLatin1Char('/') + QLatin1String(parte)).isFile()) << parte;
    // Slides are numbered from 1, so slide 3 present and slide 4 absent fix the count at three.
    EXPECT_FALSE(QFileInfo::exists(aberto + QStringLiteral("/ppt/slides/slide4.xml")));
    // The test never creates the film file, so the export has to succeed without it and still
    // carry its name on the slide.
    EXPECT_TRUE(lerBytes(aberto + QStringLiteral("/ppt/slides/slide2.xml")).contains("video.avi"));

    // LibreOffice, with a profile of the test's own, reads it back.
    const QString saida = pastaPessoal() + QStringLiteral("/lo");
    // A separate profile keeps the run from being handed to a LibreOffice that is already open and
    // leaves the user's settings alone. The limit is 180 s because a first start has to build that
    // profile.
    const Execucao lo = rodar(QStringLiteral("soffice"),
                              {"-env:UserInstallation=" + QUrl::fromLocalFile(pastaPessoal() + "/perfil-lo").toString(),
                               "--headless", "--convert-to", "pdf", "--outdir", saida, pptx},
                              180000);
    // soffice names its output after the input, Apresentacao.pptx giving Apresentacao.pdf. The
    // test goes by this file rather than by the exit code.
    const QString pdf = saida + QStringLiteral("/Apresentacao.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << lo.saida.toStdString() << lo.erro.toStdString();
    ASSERT_EQ(paginasPdf(pdf), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString texto = textoPagina(pdf, i + 1);
        EXPECT_TRUE(texto.contains(QStringLiteral("Titulo %1 & mais").arg(i + 1))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Fator%1").arg(i + 1)));
        EXPECT_TRUE(texto.contains(QStringLiteral("3 graus")));
        // The page is the slide scaled: the picture's place, scaled.
        const QImage pagina = paginaPdf(pdf, i + 1, 72, pastaPessoal() + QStringLiteral("/s%1").arg(i));
        ASSERT_FALSE(pagina.isNull());
        // Pixels per slide unit. A page rendered 720 pixels wide gives 720 / 1024 = 0.703, so a
        // picture at x = 40 starts near pixel 28.
        const double sx = pagina.width() / 1024.0, sy = pagina.height() / 768.0;
        const QRect& r = lugares[i];
        // The picture's part of its box: under the detail title, above the
        // table it has none of.
        const QRectF figura(r.x() * sx, (r.y() + 22) * sy, r.width() * sx, (r.height() - 22) * sy);
        // For the first slide, in slide units: the picture runs from y = 100 + 22 = 122 over 278
        // units, so its centre is (240, 261).
        const QPoint centro = figura.center().toPoint();
        EXPECT_GT(parcelaCor(pagina, QRect(centro - QPoint(10, 8), QSize(20, 16)), kCores[i]), 0.9);
        for (int k = 0; k < 3; ++k) {
            if (k != i) {
                EXPECT_LT(parcelaCor(pagina, pagina.rect(), kCores[k]), 0.01) << k;
            }
        }
        if (i == 0) pagina.save(capturas(QStringLiteral("exportadoc-pptx-slide1.png")));
    }
}

// Drives the editor's window with a saved presentation through PDF, preview and slide show in
// turn. The exporter and the choice of opener are real; the opener itself is a script whose notes
// show what was opened.
TEST(ExportaDoc, TheEditorsPdfAndPptButtonsRunTheExporterAndTheDesktopOpensThePdf) {
    AmbienteEditores amb;
    Caso c;
    // The desktop's opener, as the exporter finds it, notes what it opens.
    const QString bin = pastaPessoal() + QStringLiteral("/bin");
    const QString notas = pastaPessoal() + QStringLiteral("/abertos.txt");
    QDir().mkpath(bin);
    // The script appends its first argument as a line, so the notes file does not exist until
    // something has been opened.
    gravarArquivo(bin + QStringLiteral("/xdg-open"),
                  QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(notas).toUtf8());
    // Without the execute permission the script would be passed over when the PATH is searched.
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray pathAntes = qgetenv("PATH");
    // Put first, the script's folder wins over the system's own xdg-open, and child processes
    // inherit the order.
    qputenv("PATH", bin.toUtf8() + ':' + pathAntes);
    const QByteArray desktopAntes = qgetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("XDG_CURRENT_DESKTOP");

    // A graph evaluation whose capture is there already ("Gerar imagens"
    // off refers to it as it is) and a plain picture of the case.
    CRelatorios r;
    // The number 7 ties three things together: the report's file, the capture 7.jpg and the idRel
    // of the slide's first detail.
    r.id = 7;
    r.tipo = 1;
    r.definirNome(QStringLiteral("Cefalo"));
    ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(CRelatoriosPST::nomeArquivo(7), r, true));
    gravarImagemCor(c.em("7.jpg"), kCores[0], 200, 150);
    gravarImagemCor(c.em("foto.png"), kCores[2], 200, 150);
    {
        // The objects live only in this block; the editor gets the presentation from the saved
        // file, listed under the name "Caso".
        ApresentacaoLida m;
        auto* s = new Slide();
        s->definirTitulo(QStringLiteral("Perfil do caso"));
        auto* g = new ImagemSlide();
        g->definirTitulo(QStringLiteral("Cefalograma"));
        // This detail gets no path of its own: its picture is found through the report number,
        // while the second one names a file of the case folder.
        g->idRel = 7;
        g->ponto.x = 40;
        g->ponto.y = 100;
        g->largura = 400;
        g->altura = 300;
        auto* f = new ImagemSlide();
        f->definirTitulo(QStringLiteral("Foto"));
        ozra::binario::definirCampo(f->caminho, QStringLiteral("foto.png"), ozra::binario::Codificacao::Utf8);
        f->ponto.x = 560;
        f->ponto.y = 380;
        f->largura = 400;
        f->altura = 300;
        s->imagens << g << f;
        m.lista << s;
        QDir().mkpath(caminhoDados(QStringLiteral("Slide")));
        ASSERT_TRUE(m.salvar(QStringLiteral("Caso")));
    }
    CVolumeCTR estudo;
    estudo.pastaEstudo = c.fonte;
    estudo.pastaCaso = c.pasta;
    // The exporter built beside the main program, not beside this test.
    const ExecutorProcesso executorAntes = instalarExecutorProcesso([](const PedidoProcesso& p) {
        EXPECT_EQ(p.programa, caminhoExportador());
        // The request is const, so a copy gets the other program path; arguments and all else stay
        // as the editor set them.
        PedidoProcesso real = p;
        real.programa = QStringLiteral(OZRA_EXPORTADOR);
        return executarProcessoPadrao(real);
    });
    // The window gets the address of a local object through this function, so estudo must outlive
    // it; the window is deleted before the test ends.
    auto* janela = new CfrmSlides(nullptr, [&estudo] { return &estudo; });
    janela->removeAba();
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    const auto achados = janela->ui().lstArqs->findItems(QStringLiteral("Caso"), Qt::MatchExactly);
    ASSERT_EQ(achados.size(), 1);
    clicarLinha(janela->ui().lstArqs, janela->ui().lstArqs->row(achados.first()));
    janela->ui().chkGerarNovamente->setChecked(false);
    janela->ui().chkAbrirArq->setChecked(true);

    // The PDF is expected as soon as this returns, while the opening runs on its own and is waited
    // for, up to 20 s.
    pressionar(janela->ui().btnGerarPDF);
    const QString pdf = c.em(QStringLiteral("Documentos/Relatorio.pdf"));
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    // The opener receives a file URL, not a plain path, so the encoded form is what the notes must
    // contain.
    QTRY_VERIFY_WITH_TIMEOUT(lerBytes(notas).contains(QUrl::fromLocalFile(pdf).toEncoded()), 20000);
    EXPECT_EQ(paginasPdf(pdf), 1);
    EXPECT_TRUE(textoPagina(pdf, 1).contains(QLatin1String("Perfil do caso"))) << textoPagina(pdf, 1).toStdString();
    const QImage paginaPdfEditor = paginaPdf(pdf, 1, 96, pastaPessoal() + QStringLiteral("/e2e"));
    EXPECT_GT(parcelaCor(paginaPdfEditor, paginaPdfEditor.rect(), kCores[0]), 0.05);
    paginaPdfEditor.save(capturas(QStringLiteral("editor-gerar-pdf.png")));

    // The preview: a PDF of the user's private temporary folder, shown by
    // the desktop whatever "Abrir arquivo gerado" says.
    janela->ui().chkAbrirArq->setChecked(false);
    // With the old notes gone, the mere existence of the file proves a new opening, this time with
    // the check box off.
    QFile::remove(notas);
    pressionar(janela->ui().btnVisualizar);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(notas), 20000);
    // The notes hold a single line, the URL with its line feed; trimmed, it turns back into a
    // local path.
    const QString previa = QUrl(QString::fromUtf8(lerBytes(notas)).trimmed()).toLocalFile();
    EXPECT_TRUE(previa.startsWith(QDir::tempPath())) << previa.toStdString();
    EXPECT_FALSE(previa.startsWith(c.pasta));
    EXPECT_EQ(paginasPdf(previa), 1);

    pressionar(janela->ui().btnGerarPPT);
    const QString pptx = c.em(QStringLiteral("Documentos/Apresentacao.pptx"));
    // The package is waited for, up to 60 s, instead of being expected at once like the PDF.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pptx).isFile(), 60000);
    const QString saida = pastaPessoal() + QStringLiteral("/lo");
    rodar(QStringLiteral("soffice"),
          {"-env:UserInstallation=" + QUrl::fromLocalFile(pastaPessoal() + "/perfil-lo").toString(), "--headless",
           "--convert-to", "pdf", "--outdir", saida, pptx},
          180000);
    const QString slides = saida + QStringLiteral("/Apresentacao.pdf");
    ASSERT_EQ(paginasPdf(slides), 1);
    EXPECT_TRUE(textoPagina(slides, 1).contains(QLatin1String("Cefalograma")));
    const QImage slide = paginaPdf(slides, 1, 72, pastaPessoal() + QStringLiteral("/e2e-ppt"));
    // The sample points are the middles of the two boxes: 40 + 400 / 2 = 240 and 560 + 400 / 2 =
    // 760 across. Down the page they lie at 260 and 540, near the middle of what the detail title
    // leaves free.
    const double sx = slide.width() / 1024.0, sy = slide.height() / 768.0;
    // Both pictures at their detail's place.
    EXPECT_GT(parcelaCor(slide, QRect(QPoint(240 * sx, 260 * sy), QSize(12, 12)), kCores[0]), 0.9);
    EXPECT_GT(parcelaCor(slide, QRect(QPoint(760 * sx, 540 * sy), QSize(12, 12)), kCores[2]), 0.9);
    slide.save(capturas(QStringLiteral("editor-gerar-ppt.png")));

    // The window goes first, while the study and the executor it uses are still in place; only
    // then is the former executor put back.
    delete janela;
    instalarExecutorProcesso(executorAntes);
    // No message box may have appeared in the whole run; any text found is printed.
    EXPECT_TRUE(amb.caixas().isEmpty()) << amb.caixas().join(QLatin1Char('|')).toStdString();
    qputenv("PATH", pathAntes);
    // The variable is set again only if it had a value, so an environment without it stays without
    // it.
    if (!desktopAntes.isEmpty()) qputenv("XDG_CURRENT_DESKTOP", desktopAntes);
}

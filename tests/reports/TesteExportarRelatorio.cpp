// Report exports and printing: file names and page counts, PDF files that
// keep their texts and look like the JPG pages, printing through the print
// seam, and failures that are told and leave no file.
#include "PaginaFixture.h"

#include "reports/DesenharRelatorio.h"
#include "reports/ExportarRelatorio.h"
#include "support/ImpressoraPdf.h"
#include "support/LimiteGravacao.h"
#include "support/PastaSomenteLeitura.h"
#include "support/RoteiroInstalado.h"

#include <QFile>
#include <QRegularExpression>

using namespace ozra::teste;

namespace {

/// A document of `paginas` pages at `dpi`, page i holding a white block at
/// the left of row i (so each page can be told apart).
std::unique_ptr<CPaginaImpressao> documentoPaginas(int pageCount, QList<int> fases, int dpi = 20) {
    // The blocks are 50 units high and start 60 units apart, so rows never overlap: page 1 fills
    // 60 to 110, page 2 fills 120 to 170. The pixel checks further down rely on this spacing.
    auto d = std::make_unique<CPaginaImpressao>();
    d->PageCount = pageCount;
    d->Resolucao = dpi;
    // `fases` and `pageCount` are independent, so a case can ask for more pages than there are
    // objects, or put an object on a page beyond the count.
    for (int fase : fases) {
        CDesenho* q = objeto(5, 40, 60 * fase, 200, 60 * fase + 50);
        q->corFundo = -1;
        q->Fase = fase;
        d->desenhos << q;
    }
    return d;
}

// The names come back sorted as plain text, so expected lists must be written in that order. It
// matches the page order up to nine pages; with ten, "_10" would sort before "_2". A missing
// folder gives an empty list.
QStringList arquivosDe(const QString& pasta) {
    QStringList l = QDir(pasta).entryList(QDir::Files, QDir::Name);
    return l;
}

QString pdfinfo(const QString& pdf) {
    return executar(QStringLiteral("pdfinfo"), {pdf});
}

int paginasPdf(const QString& pdf) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfinfo(pdf));
    // -1 stands for output without a page count, as when the PDF is missing or damaged, so it
    // can't be mistaken for a real count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

/// The page size in points ("595.276 x 841.89" for A4).
QSizeF tamanhoPdf(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(pdfinfo(pdf));
    // Without a match the default QSizeF is -1 x -1, which fails the size checks of the callers
    // instead of passing by chance.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

/// Page `pagina` of the PDF rendered by poppler at `dpi`.
QImage paginaPdf(const QString& pdf, int pagina, int dpi) {
    // pdftoppm takes a name without extension and adds ".png" itself; with -singlefile it adds no
    // page number, so the result is at a known path whatever page was asked for.
    const QString saida = QDir(pastaPessoal()).filePath(QStringLiteral("poppler"));
    int codigo = -1;
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
              QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
              saida},
             &codigo);
    EXPECT_EQ(codigo, 0);
    QImage img(saida + QStringLiteral(".png"));
    // The image is already loaded in memory. Removing the file keeps a later call whose pdftoppm
    // run fails from reading the page of an earlier one.
    QFile::remove(saida + QStringLiteral(".png"));
    return img;
}

/// An ImpressoraPdf that gives the document's own page size.
class ImpressoraPdfPagina : public ImpressoraPdf {
public:
    using ImpressoraPdf::ImpressoraPdf;
    bool escolherImpressora(QPrinter& impressora) override {
        // The layout is read before the base class handles the printer and put back afterwards, so
        // whatever the base does to it, the pages keep the size the print code asked for. A
        // refusal returns early and leaves the printer as the base left it.
        const QPageLayout pedido = impressora.pageLayout();
        if (!ImpressoraPdf::escolherImpressora(impressora)) return false;
        impressora.setPageLayout(pedido);
        return true;
    }
};

}  // namespace

TEST(ExportarRelatorio, NamesAndPageCounts) {
    aplicacaoRelatorios();
    // The ending goes in either letter case, ".rel.xml" counts as one ending, and an inner dot
    // stays: "a.b.rel.xml" gives "a.b_trab". Backslashes separate folders too, and a document with
    // no path takes the name "relatorio".
    const struct {
        QString arquivo;
        QString nome;
    } nomes[] = {
        {QStringLiteral("/c/Laudo.rel"), QStringLiteral("/F/Laudo_trab")},
        {QStringLiteral("/c/Laudo.rel.xml"), QStringLiteral("/F/Laudo_trab")},
        {QStringLiteral("C:\\c\\a.b.rel.xml"), QStringLiteral("/F/a.b_trab")},
        {QStringLiteral("/c/Meu.REL"), QStringLiteral("/F/Meu_trab")},
        {QString(), QStringLiteral("/F/relatorio_trab")},
    };
    for (const auto& n : nomes) {
        CPaginaImpressao d;
        d.caminho = n.arquivo;
        EXPECT_EQ(nomeArquivoRelatorio(&d, QStringLiteral("/F")), n.nome) << n.arquivo.toStdString();
    }
    // The larger of PageCount and the highest object page wins, so objects on pages 1 and 4 make
    // four pages, with 2 and 3 empty. 99 is still accepted, while 120 and 150 fall back to a
    // single page.
    const struct {
        const char* nome;
        int pageCount;
        QList<int> fases;
        int paginas;
    } contagens[] = {
        {"one", 0, {1}, 1},
        {"PageCount 3", 3, {1}, 3},
        {"PageCount 0, page 4", 0, {1, 4}, 4},
        {"PageCount 150", 150, {1}, 1},
        {"page 120", 0, {1, 120}, 1},
        {"PageCount 1, page 99", 1, {99}, 99},
    };
    for (const auto& c : contagens)
        EXPECT_EQ(paginasRelatorio(documentoPaginas(c.pageCount, c.fases).get()), c.paginas) << c.nome;
    // A document whose resolution was not set gives 320; a set value is used as it is.
    CPaginaImpressao d;
    EXPECT_EQ(resolucaoRelatorio(&d), 320);
    d.Resolucao = 150;
    EXPECT_EQ(resolucaoRelatorio(&d), 150);
}

TEST(ExportarRelatorio, JpgAndBmpFilesOnePerPage) {
    aplicacaoRelatorios();
    const QString F = pasta(QStringLiteral("F"));
    // The page number is added to the name only when there is more than one page. JPG output turns
    // ".JPEG" into ".jpg", but a single BMP keeps the ending as typed ("x.BMP"); with several
    // pages the ending becomes ".bmp".
    const struct {
        const char* nome;
        int pageCount;
        QList<int> fases;
        QString arquivo;  ///< the report's file ("" never saved)
        QString saida;    ///< the output path ("" the default name)
        bool bmp;
        QStringList esperados;
    } casos[] = {
        {"one page", 0, {1}, QStringLiteral("/c/Laudo.rel"), QString(), false, {"Laudo_trab.jpg"}},
        {"three pages",
         3,
         {1, 2, 3},
         QStringLiteral("/c/Laudo.rel"),
         QString(),
         false,
         {"Laudo_trab_1.jpg", "Laudo_trab_2.jpg", "Laudo_trab_3.jpg"}},
        {"never saved", 0, {1}, QString(), QString(), false, {"relatorio_trab.jpg"}},
        {"x.JPEG", 0, {1}, QString(), F + QStringLiteral("/x.JPEG"), false, {"x.jpg"}},
        {"x.JPEG, two pages", 2, {1}, QString(), F + QStringLiteral("/x.JPEG"), false, {"x_1.jpg", "x_2.jpg"}},
        {"page 4",
         0,
         {1, 4},
         QStringLiteral("/c/r.rel"),
         QString(),
         false,
         {"r_trab_1.jpg", "r_trab_2.jpg", "r_trab_3.jpg", "r_trab_4.jpg"}},
        {"PageCount 150", 150, {1}, QStringLiteral("/c/r.rel"), QString(), false, {"r_trab.jpg"}},
        {"BMP per page",
         3,
         {1, 2, 3},
         QStringLiteral("/c/Laudo.rel"),
         QString(),
         true,
         {"Laudo_trab_1.bmp", "Laudo_trab_2.bmp", "Laudo_trab_3.bmp"}},
        {"BMP x.BMP", 0, {1}, QString(), F + QStringLiteral("/x.BMP"), true, {"x.BMP"}},
        {"BMP y", 0, {1}, QString(), F + QStringLiteral("/y"), true, {"y.bmp"}},
        {"BMP x.BMP, two pages", 2, {1}, QString(), F + QStringLiteral("/x.BMP"), true, {"x_1.bmp", "x_2.bmp"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty folder, because the whole listing is compared and files
        // of the case before would count as extra ones. The removal takes the folder itself away,
        // so it has to be made again.
        QDir(F).removeRecursively();
        QDir().mkpath(F);
        auto d = documentoPaginas(c.pageCount, c.fases);
        d->caminho = c.arquivo;
        QString erro;
        QStringList escritos;
        const bool ok = c.bmp ? exportarBmp(d.get(), F, c.saida, &erro, &escritos)
                              : exportarJpg(d.get(), F, c.saida, &erro, &escritos);
        ASSERT_TRUE(ok) << erro.toStdString();
        QStringList esperados = c.esperados;
        EXPECT_EQ(arquivosDe(F), esperados);
        EXPECT_EQ(escritos.size(), esperados.size());
        // Each page shows its own objects only, at R dots per inch.
        for (int i = 0; i < esperados.size(); ++i) {
            const QImage img(F + QLatin1Char('/') + esperados[i]);
            ASSERT_FALSE(img.isNull());
            // The size is cut down, not rounded: 297 / 25.4 * 20 is 233.86 and gives 233, and 210
            // / 25.4 * 20 is 165.35 and gives 165.
            EXPECT_EQ(img.size(), QSize(165, 233));  // 210 x 297 mm at 20 dpi
            // Telling pages apart needs at least two pages and objects on two of them; the other
            // cases check only names and sizes.
            if (esperados.size() == 1 || c.fases.size() == 1) continue;
            const int pagina = i + 1;
            for (int fase : c.fases) {
                // Object coordinates are in units of 101.6 per inch, which is 4 per mm. The middle
                // of the block for page 2 is 60 * 2 + 25 = 145 units, so pixel row 145 * 20 /
                // 101.6 = 28. Column 20 is 101.6 units, inside the block's 40 to 200.
                const int y = static_cast<int>((60 * fase + 25) * 20 / 101.6);
                const QColor cor = img.pixelColor(20, y);
                // Checked both ways: the block must be bright on its own page and absent from the
                // others. On the empty pages 2 and 3 of the "page 4" case, neither block may show.
                EXPECT_EQ(cor.red() > 200, fase == pagina) << "page " << pagina << " object " << fase;
            }
        }
    }
}

TEST(ExportarRelatorio, ThePdfKeepsTheTextsAndLooksLikeTheJpgPages) {
    aplicacaoRelatorios();
    EstudoPaciente estudo(QString::fromUtf8("Maria Conceição"));
    PaginaFixture f = montarPaginaFixture(pasta(QStringLiteral("paciente")));
    CPaginaImpressao& d = *f.documento;
    d.PageCount = 2;
    // The text mixes fixed words with a field, so finding it in the PDF with the patient's name
    // shows that fields are resolved on the second page too.
    CDesenho* segunda = objeto(7, 100, 100, 700, 200, QStringLiteral("Segunda pagina de =Nome"));
    segunda->Fase = 2;
    segunda->tamanhoFonte = 30;
    d.desenhos << segunda;
    const QString pdf = f.base + QStringLiteral("/Documentos/laudo.pdf");
    QString erro;
    QStringList escritos;
    // The path is given without an ending and the file is expected at "laudo.pdf", so the export
    // adds it.
    ASSERT_TRUE(exportarPdf(&d, f.base, f.base + QStringLiteral("/Documentos/laudo"), &erro, &escritos))
        << erro.toStdString();
    EXPECT_EQ(escritos, QStringList{pdf});
    EXPECT_EQ(paginasPdf(pdf), 2);
    const QSizeF a4 = tamanhoPdf(pdf);
    EXPECT_NEAR(a4.width(), 595.276, 0.5);
    EXPECT_NEAR(a4.height(), 841.89, 0.5);
    // pdftotext finds only characters stored as text, so these checks fail if the page is embedded
    // as a picture or the accented letters lose their mapping.
    const QString texto = executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Paciente: Maria Conceição"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Segunda pagina de Maria Conceição"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Canal")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Preview")));
    const qint64 bytes = QFileInfo(pdf).size();

    // Poppler's pages at R look like the JPG pages.
    QStringList jpgs;
    ASSERT_TRUE(exportarJpg(&d, f.base, f.base + QStringLiteral("/Imagens/laudo.jpg"), &erro, &jpgs))
        << erro.toStdString();
    ASSERT_EQ(jpgs.size(), 2);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const QImage jpg(jpgs[i - 1]);
        // At 101 dpi an A4 page is 210 / 25.4 * 101 = 835 pixels wide. The JPG has to match within
        // one pixel, so this number must follow the resolution of the fixture's document.
        const QImage popplerPagina = paginaPdf(pdf, i, 101);
        ASSERT_LE(std::abs(popplerPagina.width() - jpg.width()), 1);
        const double diferenca = fracaoDiferente(popplerPagina, jpg, 64);
        // Two renderers smooth the edges of letters differently, so a small share of differing
        // pixels is accepted rather than asking for equal images.
        EXPECT_LT(diferenca, 0.02) << diferenca;
        if (i == 1) {
            QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/reports"));
            EXPECT_TRUE(popplerPagina.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/reports/pdf-pagina-1.png")));
        }
    }
    EXPECT_GT(bytes, 0);
    // Pictures carry no more pixels than R shows: a 1600 x 1200 capture in a
    // frame of 50 x 37.5 mm is embedded at about 200 pixels at 101.6 dpi,
    // 630 at 320 dpi.
    CPaginaImpressao grande;
    // The frame is 200 x 150 units, which at 4 units per mm is 50 x 37.5 mm. It has the same 4:3
    // shape as the picture, so the expected height is 0.75 of the width.
    grande.desenhos << objeto(10, 40, 40, 240, 190, QStringLiteral("[avulsas]/Imagens/grande.jpg"));
    grande.desenhos[0]->estiloImagem = QStringLiteral("P");
    gravarImagem(f.base + QStringLiteral("/Imagens/grande.jpg"), quadrantes(1600, 1200), "JPG");
    for (const int dpi : {101, 320}) {
        SCOPED_TRACE(dpi);
        grande.Resolucao = dpi;
        const QString arquivo = f.base + QStringLiteral("/grande%1.pdf").arg(dpi);
        ASSERT_TRUE(exportarPdf(&grande, f.base, arquivo, &erro)) << erro.toStdString();
        const QStringList linhas = executar(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(linhas.size(), 3);  // two header lines, then one per picture
        // The columns of pdfimages -list start with page, num, type, width and height, so fields 3
        // and 4 are the pixel size. A missing field reads as 0 and fails the check.
        const QStringList campos = linhas[2].simplified().split(QLatin1Char(' '));
        // At 101 dpi this is 198.8 pixels, at 320 dpi 629.9; the tolerance of 3 absorbs rounding
        // to whole pixels.
        const double esperado = 200 * dpi / 101.6;
        EXPECT_NEAR(campos.value(3).toInt(), esperado, 3) << linhas[2].toStdString();
        EXPECT_NEAR(campos.value(4).toInt(), esperado * 0.75, 3) << linhas[2].toStdString();
    }

    // A 100 x 150 mm report gives pages of that size.
    CPaginaImpressao pequeno;
    pequeno.Largura = 100;
    pequeno.Altura = 150;
    pequeno.Resolucao = 72;
    pequeno.desenhos << objeto(7, 20, 20, 380, 100, QStringLiteral("Etiqueta"));
    const QString etiqueta = f.base + QStringLiteral("/etiqueta.pdf");
    ASSERT_TRUE(exportarPdf(&pequeno, f.base, etiqueta, &erro)) << erro.toStdString();
    const QSizeF tamanho = tamanhoPdf(etiqueta);
    // Page sizes in a PDF are in points, 72 per inch: 100 mm is 283.5 and 150 mm is 425.2.
    EXPECT_NEAR(tamanho.width(), 100 / 25.4 * 72, 0.5);
    EXPECT_NEAR(tamanho.height(), 150 / 25.4 * 72, 0.5);
    EXPECT_EQ(paginasPdf(etiqueta), 1);
}

TEST(ExportarRelatorio, PrintingGivesTheSamePagesAndACancelPrintsNothing) {
    aplicacaoRelatorios();
    const QString base = pasta(QStringLiteral("impressao"));
    auto d = documentoPaginas(2, {1, 2}, 60);
    const QString arquivo = base + QStringLiteral("/impresso.pdf");
    ImpressoraPdfPagina impressora(arquivo);
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&impressora);
    // The text starts filled so that finding it empty proves the call cleared it. That is how a
    // caller tells a cancel (false, no text) from a failure (false with a reason).
    QString erro = QStringLiteral("x");
    // Cancelled: nothing printed, nothing to tell.
    EXPECT_FALSE(imprimirRelatorio(d.get(), base, nullptr, &erro));
    EXPECT_TRUE(erro.isEmpty());
    // The count shows that the user was really asked, so the false result comes from the answer
    // and not from an earlier stop.
    EXPECT_EQ(impressora.impressoesPerguntadas, 1);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    impressora.imprimirResposta = true;
    ASSERT_TRUE(imprimirRelatorio(d.get(), base, nullptr, &erro)) << erro.toStdString();
    EXPECT_EQ(paginasPdf(arquivo), 2);
    QStringList jpgs;
    ASSERT_TRUE(exportarJpg(d.get(), base, base + QStringLiteral("/p.jpg"), &erro, &jpgs));
    for (int i = 1; i <= 2; ++i) {
        const QImage jpg(jpgs[i - 1]);
        const QImage impresso = paginaPdf(arquivo, i, 60);
        ASSERT_LE(std::abs(impresso.height() - jpg.height()), 1) << i;
        // The limit is tighter than in the PDF test because these pages hold only plain blocks,
        // with no lettering to smooth.
        EXPECT_LT(fracaoDiferente(impresso, jpg, 64), 0.01) << i;
    }
    // A printer that cannot start: false with the reason.
    ImpressoraPdfPagina quebrada(QStringLiteral("/nao/existe/pasta/x.pdf"));
    quebrada.imprimirResposta = true;
    CInteracaoUsuario::instalar(&quebrada);
    {
        // Qt's own warning is expected here, and the inner scope limits that expectation to this
        // one call.
        AvisoEsperado aviso(QStringLiteral("QPainter::begin"));
        EXPECT_FALSE(imprimirRelatorio(d.get(), base, nullptr, &erro));
    }
    EXPECT_FALSE(erro.isEmpty());
    // The printers installed above are locals of this test, so the earlier handler goes back
    // before they are destroyed.
    CInteracaoUsuario::instalar(antes);
}

TEST(ExportarRelatorio, AFailedExportIsToldAndLeavesNoFile) {
    aplicacaoRelatorios();
    const QString F = pasta(QStringLiteral("falhas"));
    auto d = documentoPaginas(0, {1}, 60);
    QString erro;
    // A file of an earlier export is no success: the new one must be written.
    const QString pdf = F + QStringLiteral("/antigo.pdf");
    // Written before the limit below is in force, with contents that can be recognised byte for
    // byte afterwards.
    gravarArquivo(pdf, "%PDF-1.4 an earlier export\n%%EOF\n");
    {
        LimiteGravacao limite(512);
        EXPECT_FALSE(exportarPdf(d.get(), F, pdf, &erro));
        EXPECT_FALSE(exportarJpg(d.get(), F, F + QStringLiteral("/antigo.jpg"), &erro));
    }
    EXPECT_FALSE(erro.isEmpty());
    // A failed export must leave the earlier file as it was, neither emptied nor half replaced.
    // The listing then shows that no partial JPG or temporary file was left beside it.
    EXPECT_EQ(lerArquivo(pdf), QByteArray("%PDF-1.4 an earlier export\n%%EOF\n"));
    EXPECT_EQ(arquivosDe(F), QStringList{QStringLiteral("antigo.pdf")}) << "no half file";
    // An output that names no folder is not written into the working folder.
    erro.clear();
    // Folder and output path are both empty and the document has no path, so the default name
    // would be "relatorio_trab.jpg" relative to the working folder. The export has to refuse, and
    // that is the name looked for.
    EXPECT_FALSE(exportarJpg(d.get(), QString(), QString(), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relatorio_trab.jpg")));
    // A null document is answered with false.
    EXPECT_FALSE(exportarPdf(nullptr, F, pdf, &erro));
    // A read-only folder.
    const QString fechada = pasta(QStringLiteral("fechada"));
    PastaSomenteLeitura somenteLeitura(fechada);
    // Some accounts and file systems can write despite the closed permissions, and then nothing
    // here can be tested. The skip leaves the whole test, so checks that don't need the closed
    // folder belong above it.
    if (!somenteLeitura.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
    erro.clear();
    EXPECT_FALSE(exportarPdf(d.get(), fechada, fechada + QStringLiteral("/x.pdf"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(exportarBmp(d.get(), fechada, fechada + QStringLiteral("/x.bmp"), &erro));
    EXPECT_TRUE(arquivosDe(fechada).isEmpty());
}

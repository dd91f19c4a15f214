// Page images of reports: the naming rule, counting and deleting pages on
// disk, the look-up of a layout's document and preview, the numbered
// picture placeholders, and a preview rendered from a layout written here.
#include "ApoioPaineis.h"
#include "mainwindow/ui/PaginasRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Creates a one-byte file, or cuts an existing one down to that byte, so tests can tell it later
// by name or size. The folder must already exist. A failed ASSERT here leaves this helper only,
// and the calling test runs on.
void tocar(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

TEST(PaginasRelatorio, PageNamesFollowTheRuleForEveryForm) {
    // The page tag goes before a trailing "_digits" part and otherwise at the end of the base
    // name: "x_3.jpg" gives "x_Pg2_3.jpg", but "a_b.jpg" gives "a_b_Pg1.jpg" because "b" is no
    // number. A tag already there is replaced, whatever its capitals. Zero, negative pages and an
    // empty name leave the input as it is, and the dot in the folder "caso.1" is not taken for the
    // start of an extension.
    const struct {
        const char* nome;
        int pagina;
        const char* esperado;
    } casos[] = {
        {"x.jpg", 2, "x_Pg2.jpg"},
        {"x_3.jpg", 2, "x_Pg2_3.jpg"},
        {"x_Pg5_3.jpg", 2, "x_Pg2_3.jpg"},
        {"x_pg5.JPG", 7, "x_Pg7.JPG"},
        {"a_b.jpg", 1, "a_b_Pg1.jpg"},
        {"x", 3, "x_Pg3"},
        {"x.jpg", 0, "x.jpg"},
        {"x.jpg", -4, "x.jpg"},
        {"", 2, ""},
        {"pasta/caso.1/rel_12.jpg", 10, "pasta/caso.1/rel_Pg10_12.jpg"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nomeArquivoPagina(QString::fromLatin1(c.nome), c.pagina), QString::fromLatin1(c.esperado))
            << c.nome << " " << c.pagina;
    // Removing the tag needs both digits after "_Pg" and an extension behind it, so "x_Pg.jpg" and
    // "x_Pg5" come back unchanged. A trailing "_3" survives the removal.
    const struct {
        const char* nome;
        const char* esperado;
    } sufixos[] = {
        {"x_Pg5.jpg", "x.jpg"}, {"x_PG5_3.jpg", "x_3.jpg"}, {"x_Pg.jpg", "x_Pg.jpg"},
        {"x_Pg5", "x_Pg5"},     {"x_3.jpg", "x_3.jpg"},
    };
    for (const auto& c : sufixos)
        EXPECT_EQ(removerSufixoPagina(QString::fromLatin1(c.nome)), QString::fromLatin1(c.esperado)) << c.nome;
}

TEST(PaginasRelatorio, CountingAndDeletingStopAtTheFirstMissingPage) {
    QTemporaryDir d;
    const QString nome = QDir(d.path()).filePath(QStringLiteral("x.jpg"));
    // The count is never below 1 here, so a result of 1 does not tell a single page from no page
    // at all.
    EXPECT_EQ(contarPaginasImagem(nome), 1) << "no page on disk";
    EXPECT_EQ(contarPaginasImagem(QString()), 1);
    // Page 3 is left out on purpose: counting up from 1 finds pages 1 and 2 and stops, so page 4
    // is neither counted nor deleted.
    for (int p : {1, 2, 4}) tocar(nomeArquivoPagina(nome, p));
    tocar(nome);
    EXPECT_EQ(contarPaginasImagem(nome), 2);
    apagarPaginasImagem(nome);
    EXPECT_FALSE(QFileInfo::exists(nomeArquivoPagina(nome, 1)));
    EXPECT_FALSE(QFileInfo::exists(nomeArquivoPagina(nome, 2)));
    EXPECT_TRUE(QFileInfo::exists(nomeArquivoPagina(nome, 4))) << "beyond the gap";
    EXPECT_TRUE(QFileInfo::exists(nome)) << "pages were deleted: the plain file stays";
    // Without page images the plain file goes.
    apagarPaginasImagem(nome);
    // On this second call page 1 is already gone, so no page image is deleted and the plain file
    // is removed instead. Page 4 still lies beyond the gap and stays.
    EXPECT_FALSE(QFileInfo::exists(nome));
    EXPECT_TRUE(QFileInfo::exists(nomeArquivoPagina(nome, 4)));
    apagarPaginasImagem(QString());  // nothing happens
}

TEST(PaginasRelatorio, PreviewCandidatesAndDocumentsIgnoreTheCaseOfTheEnding) {
    // The order of the candidates matters, since the first one that exists is used. The base name
    // comes first, then the name with its "rel" part in the capitals it was given. A plain ".xml"
    // or no ending gives one candidate, surrounding spaces are trimmed, and a blank path gives
    // none.
    const struct {
        const char* caminho;
        QStringList esperado;
    } casos[] = {
        {"a/r.rel.xml", {"a/r.jpg", "a/r.rel.jpg"}},
        {"a/R.REL.XML", {"a/R.jpg", "a/R.REL.jpg"}},
        {" a/r.rel ", {"a/r.jpg", "a/r.rel.jpg"}},
        {"a/r.Rel", {"a/r.jpg", "a/r.Rel.jpg"}},
        {"a/r.xml", {"a/r.jpg"}},
        {"a/r", {"a/r.jpg"}},
        {"   ", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(candidatosPreviewRelatorio(QString::fromLatin1(c.caminho)), c.esperado) << c.caminho;

    QTemporaryDir d;
    const QDir pasta(d.path());
    EXPECT_TRUE(documentoRelatorio(pasta.filePath("r.rel")).isEmpty()) << "nothing on disk";
    tocar(pasta.filePath("r.rel.xml"));
    EXPECT_EQ(documentoRelatorio(pasta.filePath("r.rel")), pasta.filePath("r.rel.xml"));
    // The result carries the spelling found on disk, not the one asked for, so callers can open it
    // on a file system that tells capitals apart.
    EXPECT_EQ(documentoRelatorio(pasta.filePath("r.REL")), pasta.filePath("r.rel.xml")) << "capitals";
    EXPECT_EQ(documentoRelatorio(pasta.filePath("r")), pasta.filePath("r.rel.xml"));
    EXPECT_EQ(documentoRelatorio(pasta.filePath("r.xml")), pasta.filePath("r.rel.xml"));
    EXPECT_EQ(documentoRelatorio(pasta.filePath("r.rel.xml")), pasta.filePath("r.rel.xml"));
    tocar(pasta.filePath("s.rel"));
    // With no "s.rel.xml" in the folder, a file with the bare ".rel" ending is accepted as the
    // document.
    EXPECT_EQ(documentoRelatorio(pasta.filePath("s.rel")), pasta.filePath("s.rel")) << "an older name";
    EXPECT_TRUE(documentoRelatorio(QString()).isEmpty());
    // Without a document, the first existing preview image.
    tocar(pasta.filePath("t.rel.jpg"));
    // "t.jpg" does not exist, so the search moves on to the second candidate, "t.rel.jpg".
    EXPECT_EQ(previewRelatorio(pasta.filePath("t.rel"), nullptr), pasta.filePath("t.rel.jpg"));
    EXPECT_TRUE(previewRelatorio(pasta.filePath("u.rel"), nullptr).isEmpty());
}

TEST(PaginasRelatorio, NumberedPicturePlaceholders) {
    // The type counts as well as the text: "12.jpg" under type 3 is refused. The name must be a
    // number alone, so "foto1.jpg" fails, while "1067" passes without an extension. "[TAB].JPG" is
    // a placeholder with number 0, so callers must go by the returned bool and not by the number.
    const struct {
        int tipo;
        const char* texto;
        bool numerado;
        int numero;
    } casos[] = {
        {10, "[avulsas]/12.jpg", true, 12},
        {7, "[TAB].JPG", true, 0},
        {10, "1067", true, 1067},
        {10, "[Avulsas]/7.Jpg", true, 7},
        {10, "foto1.jpg", false, 0},
        {3, "12.jpg", false, 0},
        {10, "", false, 0},
        {7, "[avulsas]\\12.jpg", false, 0},
    };
    for (const auto& c : casos) {
        CDesenho d;
        d.tipo = c.tipo;
        d.texto = QString::fromLatin1(c.texto);
        // No row expects -5, so the row expecting 0 passes only if the function really wrote the
        // number.
        int n = -5;
        EXPECT_EQ(numeroImagemPlaceholder(&d, &n), c.numerado) << c.texto;
        if (c.numerado) {
            EXPECT_EQ(n, c.numero) << c.texto;
        }
        EXPECT_EQ(numeroImagemPlaceholder(&d, nullptr), c.numerado) << c.texto;
    }
    EXPECT_FALSE(numeroImagemPlaceholder(nullptr, nullptr));
}

TEST(PaginasRelatorio, APreviewIsTheLayoutRenderedAt96DotsPerInch) {
    ozra::teste::prepararPaineis();
    QTemporaryDir d;
    const QString documento = QDir(d.path()).filePath(QStringLiteral("laudo.rel.xml"));
    CPaginaImpressao pagina;
    pagina.Largura = 100;
    pagina.Altura = 50;
    auto* texto = new CDesenho();
    texto->tipo = 7;
    texto->texto = QStringLiteral("MMMM");
    texto->fonte = QStringLiteral("DejaVu Sans");
    texto->tamanhoFonte = 40;
    // The literal does not fit a signed 32-bit integer, hence the explicit cast. It sets every
    // bit, which gives the light text the pixel counts below look for.
    texto->cor = static_cast<std::int32_t>(0xFFFFFFFFu);
    // Positions are in quarters of a millimetre (200 / 4 = 50), while the page's width and height
    // above are in whole millimetres.
    texto->x = 200;  // 50 mm
    texto->y = 120;  // baseline at 30 mm
    pagina.desenhos << texto;
    QString erro;
    ASSERT_TRUE(salvarLayoutImpressao(&pagina, documento, false, &erro)) << erro.toStdString();

    QList<CPaginaImpressao*> layouts;
    // This check has to come before the rendering call, which leaves "laudo.jpg" on disk for any
    // later look-up to find.
    EXPECT_TRUE(previewRelatorio(QDir(d.path()).filePath("laudo.rel"), nullptr).isEmpty())
        << "without the layout list nothing is rendered and no preview exists";
    const QString preview = previewRelatorio(QDir(d.path()).filePath("laudo.rel"), &layouts);
    ASSERT_EQ(preview, QDir(d.path()).filePath("laudo.jpg"));
    QImageReader leitor(preview);
    EXPECT_EQ(leitor.format(), "jpeg");
    const QImage img = leitor.read();
    ASSERT_FALSE(img.isNull());
    // 100 / 25.4 * 96 = 377.95 and 50 / 25.4 * 96 = 188.98, both rounded to the nearest pixel.
    EXPECT_EQ(img.size(), QSize(378, 189)) << "100 x 50 mm at 96 dpi";
    // The text's pixels start at 50 mm (189 px) and sit above the 30 mm
    // baseline (113 px); the rest of the page stays dark.
    const auto claros = [&](QRect r) {
        // A QRect built from two points includes both corners, so the loops run up to and
        // including right() and bottom().
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) > 200) ++n;
        return n;
    };
    EXPECT_GT(claros(QRect(QPoint(189, 60), QPoint(377, 113))), 300);
    // The dark areas stop some pixels short of the text (180 against 189, 125 against 113),
    // leaving room for soft glyph edges and JPEG smear. "MMMM" has no descenders, so nothing is
    // expected under the baseline.
    EXPECT_EQ(claros(QRect(QPoint(0, 0), QPoint(180, 188))), 0) << "nothing left of 50 mm";
    EXPECT_EQ(claros(QRect(QPoint(0, 125), QPoint(377, 188))), 0) << "nothing below the baseline";
    EXPECT_EQ(claros(QRect(QPoint(0, 0), QPoint(377, 40))), 0) << "nothing near the top";
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 2);
}

// With a case open, the preview of a report outside the case (a shared
// template) is drawn into the case, never beside the template, whose files
// stay as they were; the case's own report has its preview beside it.
TEST(PaginasRelatorio, AnOpenCaseGetsTheTemplatesPreviewAndTheTemplatesFolderStaysAsItWas) {
    ozra::teste::prepararPaineis();
    QTemporaryDir d;
    const QDir raiz(d.path());
    const QString caso = raiz.filePath(QStringLiteral("Paciente_imagens"));
    ASSERT_TRUE(QDir().mkpath(caso));
    ASSERT_TRUE(QDir().mkpath(raiz.filePath(QStringLiteral("Impressao"))));
    CPaginaImpressao pagina;
    pagina.Largura = 100;
    pagina.Altura = 50;
    QString erro;
    for (const QString& documento :
         {raiz.filePath(QStringLiteral("Impressao/Laudo.rel.xml")), caso + QStringLiteral("/Laudo_01.rel.xml")})
        ASSERT_TRUE(salvarLayoutImpressao(&pagina, documento, false, &erro)) << erro.toStdString();
    const QString enviada = raiz.filePath(QStringLiteral("Impressao/Laudo.jpg"));
    // One byte is no real picture, so a preview written over it would show up as a changed size.
    tocar(enviada);
    // Lists each file as name:size, in QDir's name order, so a file added, removed or resized
    // makes two snapshots differ.
    const auto modelos = [&] {
        QStringList r;
        for (const QFileInfo& f : QDir(raiz.filePath(QStringLiteral("Impressao"))).entryInfoList(QDir::Files))
            r << f.fileName() + QLatin1Char(':') + QString::number(f.size());
        return r;
    };
    const QStringList antes = modelos();

    QList<CPaginaImpressao*> layouts;
    // The template's existing "Laudo.jpg" does not stop the rendering once a list and a case
    // folder are given. The test never creates "rep/previas", so the call has to make it.
    const QString previa = previewRelatorio(raiz.filePath(QStringLiteral("Impressao/Laudo.rel")), &layouts, caso);
    EXPECT_EQ(previa, caso + QStringLiteral("/rep/previas/Laudo.jpg"));
    // The size shows that the page was really drawn and the one-byte file was not copied.
    EXPECT_EQ(QImage(previa).size(), QSize(378, 189));
    EXPECT_EQ(modelos(), antes);
    // Nothing rendered: the template's own preview, still nothing written.
    EXPECT_EQ(previewRelatorio(raiz.filePath(QStringLiteral("Impressao/Laudo.rel")), nullptr, QString()), enviada);
    EXPECT_EQ(modelos(), antes);
    // The case's report: beside it.
    EXPECT_EQ(previewRelatorio(caso + QStringLiteral("/Laudo_01.rel"), &layouts, caso),
              caso + QStringLiteral("/Laudo_01.jpg"));
}

// The findings view's output, reached as a user reaches it: the report
// opened in the editor, "Open in Pivex" clicked, a finding drawn on the
// document with the mouse, then the Generate dock's "Gerar JPG" and
// "Gerar PDF" buttons and the Print dock's "Impressoras" clicked; the
// files read back (poppler for the PDF), the printer answered with a PDF
// of the test's own through the print seam.
#include "findings/ui/ReportPivexView.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/JanelaCanvas.h"
#include "reports/ui/JanelaCanvasPainel.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/ImpressoraPdf.h"

#include "CatalogoTeste.h"
#include "GestosTeste.h"
#include "PdfTeste.h"
#include "VistaAchadosTeste.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ozra::teste;

namespace {

/// A three-page report, a blue square on each page; the view entered.
struct VistaSaida {
    // Members are built in the order they stand and destroyed in reverse, so the expected warning
    // is in place before the editor is built and outlives it.
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    VistaInstalada instalada;
    EditorTeste e;
    // Stays null when the constructor gives up early; the tests assert on it before touching
    // anything else.
    ReportPivexView* vista = nullptr;
    // Reads e.paciente, so it has to be declared after e.
    QString relatorio = e.paciente + QStringLiteral("/laudo.rel.xml");

    VistaSaida() {
        gravarCatalogoTeste({{1, "Carie", "CX", 0xFFE03030}});
        auto d = std::make_unique<CPaginaImpressao>();
        d->Largura = 150;
        d->Altura = 90;
        d->PageCount = 3;
        for (int fase = 1; fase <= 3; ++fase) d->desenhos << quadroCheio(40, 40, 200, 120, qRgb(30, 60, 200), fase);
        // gtest's ASSERT_ macros cannot stand in a constructor, so a report that fails to save or
        // open just ends the set-up and leaves vista null for the test to report.
        if (!salvarRelatorioQUZ(d.get(), relatorio) || !e.janela->openReportFile(e.pedido(relatorio), false)) return;
        vista = entrarNaVista(e, QSize(1500, 1000));
    }
    template <typename T>
    T* filho(const char* nome) const {
        return vista->findChild<T*>(QLatin1String(nome));
    }
    /// A CX arrow dragged onto the shown page with the arrow tool.
    CDesenho* desenharAchado() {
        // The arrow's button is picked by its "tool" property, 4. Its dock is raised first because
        // it may lie behind another tab, and the short wait lets Qt handle the pending events
        // before the click.
        for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
            if (b->property("tool").toInt() == 4) {
                filho<QDockWidget>("pivexDockTools")->raise();
                QTest::qWait(20);
                b->click();
            }
        ReportCanvas* doc = vista->documentCanvas();
        doc->setPivexDescription(QStringLiteral("CX"), QStringLiteral("Carie"));
        // The drag counts as done when the list grew by exactly one: with 3 squares before, 4
        // drawings after. Otherwise null is returned. The pointer returned is the list's own last
        // entry, so it is valid while the report keeps it.
        const int antes = doc->report()->desenhos.size();
        // toWidgetPoint turns points of the report into widget pixels, so the drag lands on the
        // same place of the page at whatever zoom the view opened.
        arrastarWidget(doc, doc->toWidgetPoint({300, 150}), doc->toWidgetPoint({500, 300}));
        return doc->report()->desenhos.size() == antes + 1 ? doc->report()->desenhos.last() : nullptr;
    }
    void clicar(const char* botao, const char* doca) {
        if (QDockWidget* d = filho<QDockWidget>(doca)) d->raise();
        QTest::qWait(20);
        QTest::mouseClick(filho<QPushButton>(botao), Qt::LeftButton);
    }
};

}  // namespace

TEST(SaidaVista, GenerateJpgWritesOnePicturePerPageIntoTheImagesFolderWithTheFindingDrawn) {
    // The status text below is compared letter by letter in Portuguese, so the language is set
    // before the view is built.
    Idioma lingua{QStringLiteral("pt")};
    VistaSaida v;
    ASSERT_TRUE(v.vista);
    CDesenho* achado = v.desenharAchado();
    ASSERT_TRUE(achado);
    const QColor cor = QColor::fromRgba(static_cast<QRgb>(achado->cor));
    // Created after the drawing and before the click, so messages from setting up the view are not
    // in it.
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    ASSERT_TRUE(v.filho<QPushButton>("pivexGenerateJpgButton"));
    v.clicar("pivexGenerateJpgButton", "pivexDockGenerate");

    // A path without page number or extension: laudo.rel.xml gives laudo_trab, and the pictures
    // are laudo_trab_1.jpg to laudo_trab_3.jpg. The status message names this common stem.
    const QString esperado = v.e.paciente + QStringLiteral("/Imagens/laudo_trab");
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("JPG salvo: %1").arg(esperado));
    int comAchado = 0;
    for (int p = 1; p <= 3; ++p) {
        const QImage img(esperado + QStringLiteral("_%1.jpg").arg(p));
        // QImage is null both for a missing file and for one that cannot be decoded, so this stops
        // the test before the height is used as a divisor.
        ASSERT_FALSE(img.isNull()) << p;
        // 150 x 90 mm at the report's resolution.
        EXPECT_NEAR(img.width() / double(img.height()), 150.0 / 90.0, 0.02);
        EXPECT_GT(pixelsDaCor(img, QColor(30, 60, 200)), 100) << p;
        // The comparison adds 1 or 0: a page with 21 matching pixels counts, one with 20 does not.
        // The page is not assumed, just that one picture out of three has the finding.
        comAchado += pixelsDaCor(img, cor) > 20;
    }
    EXPECT_EQ(comAchado, 1);
    // The loop would not notice a surplus page, so the next number is checked for absence.
    EXPECT_FALSE(QFileInfo::exists(esperado + QStringLiteral("_4.jpg")));
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    ASSERT_TRUE(QDir().mkpath(pasta));
    EXPECT_TRUE(v.e.janela->grab().save(pasta + QStringLiteral("/generate-jpg-pt.png")));
}

TEST(SaidaVista, GeneratePdfWritesThreePagesIntoDocumentsAndPrintingGoesThroughThePrintSeam) {
    VistaSaida v;
    ASSERT_TRUE(v.vista);
    CDesenho* achado = v.desenharAchado();
    ASSERT_TRUE(achado);
    const QColor cor = QColor::fromRgba(static_cast<QRgb>(achado->cor));
    // A Fase below 1 is read as the first page: 0 gives 1, 2 stays 2.
    const int paginaAchado = qMax(1, achado->Fase);
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    v.clicar("pivexGeneratePdfButton", "pivexDockGenerate");

    const QString base = v.e.paciente + QStringLiteral("/Documentos/laudo_trab");
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("PDF salvo: %1").arg(base));
    const QString pdf = base + QStringLiteral(".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(paginasPdf(pdf), 3);
    EXPECT_GT(pixelsDaCor(paginaPdf(pdf, paginaAchado), cor), 20);
    // The finding must not leak onto another page: page 2 is looked at when it is on page 1, page
    // 1 otherwise.
    EXPECT_EQ(pixelsDaCor(paginaPdf(pdf, paginaAchado == 1 ? 2 : 1), cor), 0);

    // "Impressoras": the seam's printer writes a PDF of the three pages.
    const QString impresso = v.e.tmp.filePath(QStringLiteral("impresso.pdf"));
    ImpressoraPdf impressora(impresso);
    impressora.imprimirResposta = true;
    // instalar hands back the object that was in place. It is put back right after the click and
    // before the expectations, since impressora is a local and must not stay installed once the
    // test ends.
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&impressora);
    v.clicar("pivexPrintersButton", "pivexDockPrint");
    CInteracaoUsuario::instalar(anterior);
    EXPECT_EQ(impressora.impressoesPerguntadas, 1);
    EXPECT_EQ(paginasPdf(impresso), 3);
    EXPECT_GT(pixelsDaCor(paginaPdf(impresso, paginaAchado), cor), 20);
}

TEST(SaidaVista, WithoutAPatientFolderNothingIsWrittenAndTheStatusSaysSo) {
    VistaSaida v;
    ASSERT_TRUE(v.vista);
    ReportAttendanceContext contexto = v.vista->attendanceContext();
    contexto.patientFolder.clear();
    v.vista->setAttendanceContext(contexto);
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    v.clicar("pivexGenerateJpgButton", "pivexDockGenerate");
    v.clicar("pivexGeneratePdfButton", "pivexDockGenerate");
    ASSERT_EQ(estado.size(), 2);
    EXPECT_EQ(estado.at(0).at(0).toString(), QStringLiteral("Pasta do paciente nao definida."));
    EXPECT_EQ(estado.at(1).at(0).toString(), QStringLiteral("Pasta do paciente nao definida."));
    // With no folder in front, a path could turn into a relative one, so the working directory is
    // checked too.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Imagens")));
    EXPECT_FALSE(QFileInfo::exists(v.e.paciente + QStringLiteral("/Imagens")));
    EXPECT_FALSE(QFileInfo::exists(v.e.paciente + QStringLiteral("/Documentos")));
}

TEST(SaidaVista, AFailedExportSaysSoAndLeavesNoFile) {
    VistaSaida v;
    ASSERT_TRUE(v.vista);
    // A plain file where the folders should be: nothing can be written.
    gravarArquivo(v.e.paciente + QStringLiteral("/Imagens"), "x");
    gravarArquivo(v.e.paciente + QStringLiteral("/Documentos"), "x");
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);
    v.clicar("pivexGenerateJpgButton", "pivexDockGenerate");
    v.clicar("pivexGeneratePdfButton", "pivexDockGenerate");
    ASSERT_EQ(estado.size(), 2);
    EXPECT_EQ(estado.at(0).at(0).toString(), QStringLiteral("Falha ao salvar JPG."));
    EXPECT_EQ(estado.at(1).at(0).toString(), QStringLiteral("Falha ao salvar PDF."));
    EXPECT_TRUE(QFileInfo(v.e.paciente + QStringLiteral("/Imagens")).isFile());
}

TEST(SaidaVista, ThePageBarStepsThroughThePagesInBothLanguages) {
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        VistaSaida v;
        ASSERT_TRUE(v.vista);
        auto* rotulo = v.filho<QLabel>("pivexPageLabel");
        auto* voltar = v.filho<QPushButton>("pivexPreviousPageButton");
        auto* avancar = v.filho<QPushButton>("pivexNextPageButton");
        ASSERT_TRUE(rotulo && voltar && avancar);
        // The walk is 1, 2, 3 and back to 2. The back button is off on page 1, the forward one on
        // page 3, and both work on page 2.
        EXPECT_EQ(rotulo->text(), pt ? QStringLiteral("1 de 3") : QStringLiteral("1 of 3"));
        EXPECT_FALSE(voltar->isEnabled());
        EXPECT_TRUE(avancar->isEnabled());
        QTest::mouseClick(avancar, Qt::LeftButton);
        EXPECT_EQ(v.vista->documentCanvas()->currentPage(), 2);
        EXPECT_TRUE(voltar->isEnabled());
        EXPECT_TRUE(avancar->isEnabled());
        QTest::mouseClick(avancar, Qt::LeftButton);
        EXPECT_EQ(rotulo->text(), pt ? QStringLiteral("3 de 3") : QStringLiteral("3 of 3"));
        EXPECT_FALSE(avancar->isEnabled());
        QTest::mouseClick(voltar, Qt::LeftButton);
        EXPECT_EQ(v.vista->documentCanvas()->currentPage(), 2);
        EXPECT_EQ(rotulo->text(), pt ? QStringLiteral("2 de 3") : QStringLiteral("2 of 3"));
        v.e.janela->grab().save(
            QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view/page-bar-%1.png").arg(QLatin1String(idioma)));
    }
}

TEST(SaidaVista, AReportShownAgainStartsOnPageOneAtTheDocumentZoomAndAZoomOfZeroShowsAHundred) {
    Idioma lingua{QStringLiteral("pt")};
    VistaSaida v;
    ASSERT_TRUE(v.vista);
    ReportCanvas* doc = v.vista->documentCanvas();
    // Both sides of the rule are tried: 0 falls back to 100, 60 is taken as it is.
    for (int zoom : {0, 60}) {
        ReportAttendanceContext contexto = v.vista->attendanceContext();
        contexto.zoomDocument = zoom;
        v.vista->setAttendanceContext(contexto);
        // Leaves page 1 first, otherwise the return to it would prove nothing.
        doc->setCurrentPage(3);
        CPaginaImpressao outro;
        outro.Largura = 150;
        outro.Altura = 90;
        outro.PageCount = 2;
        v.vista->clearPreviewFlag();
        v.vista->setReport(&outro, v.e.paciente);
        EXPECT_EQ(doc->zoom(), zoom > 0 ? zoom : 100) << zoom;
        EXPECT_EQ(doc->currentPage(), 1);
        EXPECT_EQ(v.filho<QLabel>("pivexPageLabel")->text(), QStringLiteral("1 de 2"));
        // outro ends with this round, so the view is given no report before it goes.
        v.vista->setReport(nullptr, QString());
    }
}

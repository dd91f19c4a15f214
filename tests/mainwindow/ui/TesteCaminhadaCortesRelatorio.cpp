// A series of cross-sections made into report pages as the clinician does
// it: the cross-section pane set to three pages and saved from its header,
// the report editor opened on the case folder the main window hands it,
// the page-1 picture double-clicked in the Images tab, Save to patient from
// the ribbon answered "Sim": the report gets pages 2 and 3 of the series,
// the thumbnails show them, the PDF export has three pages and the case
// folder holds the trace of the expansion.
#include "JanelaArco.h"

#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/Despachante.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/ui/PageListWidget.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportPagePanel.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "stores/TiposDesenho.h"
#include "support/CliqueLista.h"
#include "volume/CVolumeCTR.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

QListWidgetItem* itemDoArquivo(QListWidget* lista, const QString& arquivo) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toString() == arquivo) return lista->item(i);
    return nullptr;
}

QPushButton* botaoDaFaixa(ReportRibbonWidget* faixa, const char* comando) {
    for (QPushButton* b : faixa->findChildren<QPushButton*>())
        if (b->property("ribbonCommand").toString() == QLatin1String(comando)) return b;
    return nullptr;
}

/// The file names of the pictures on each page.
QMap<int, QString> imagemPorPagina(const CPaginaImpressao* d, const QString& pasta) {
    QMap<int, QString> r;
    for (const CDesenho* o : d->desenhos)
        if (o->tipo == kDesenhoImagem)
            r[o->Fase < 1 ? 1 : o->Fase] = QFileInfo(resolveAvulsasPath(o->texto, pasta)).fileName();
    return r;
}

}  // namespace

TEST(CaminhadaCortesRelatorio, ThreeCrossSectionPagesBecomeThreeReportPagesOnSaveToPatient) {
    JanelaArco t{"Mandibula", true};
    t.j.novoExibirPan(2);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    CVolumeCTR& e = *t.f->estudo;
    CBuildPST* dadosProprios = e.dados;
    e.pastaEstudo = t.pasta.path() + QStringLiteral("/caso");
    e.arquivoUnico = false;
    e.dados = t.j.dados();
    e.pastaCaso = pastaImagensEstudo(e);
    QDir().mkpath(e.pastaCaso);
    t.j.carregarFases();

    // 1. Three pages of cross-sections saved from the pane's header.
    CFormBuilder* c = t.j.builderDoLado(kLadoCortes);
    ASSERT_TRUE(c && c->btnSalvar && c->spnPaginas && c->cmbCortesRelacao && c->cmbTamanhos && c->cmbPasso);
    c->cmbCortesRelacao->setCurrentIndex(c->cmbCortesRelacao->findText(QStringLiteral("2x8")));
    c->cmbTamanhos->setCurrentIndex(c->cmbTamanhos->findText(QStringLiteral("30x40")));
    c->cmbPasso->setValue(1);
    c->spnPaginas->setValue(3);
    QTest::mouseClick(c->btnSalvar, Qt::LeftButton);
    const QDir pasta(e.pastaCaso);
    const QString prefixo = c->cmbPrefixo->currentText();
    QStringList paginas;
    for (int n = 1; n <= 3; ++n) {
        paginas << pasta.filePath(QStringLiteral("%1_2x8_30x40_1_Pg%2_1.jpg").arg(prefixo).arg(n));
        ASSERT_TRUE(QFileInfo(paginas.last()).isFile()) << pasta.entryList().join(' ').toStdString();
    }

    // 2. The editor on a blank report of the case, as the main window asks
    // for it (its request names the case folder).
    const QString relatorio = e.pastaCaso + QStringLiteral("/Laudo.rel.xml");
    {
        CPaginaImpressao p;
        p.Largura = 210;
        p.Altura = 297;
        p.CorFundo = static_cast<std::int32_t>(0xFFFFFFFFu);
        QString erro;
        ASSERT_TRUE(salvarLayoutImpressao(&p, relatorio, false, &erro)) << erro.toStdString();
    }
    ReportEditorRequest pedido;
    pedido.action = QStringLiteral("editar");
    pedido.reportPath = relatorio;
    pedido.patientPath = e.pastaCaso;
    pedido.volume = &e;
    ASSERT_TRUE(ReportEditorWindow::executarPedido(pedido));
    QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w && w->report());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    // 3. The page-1 picture double-clicked in the Images tab.
    QTabBar* abas = w->rightTabs()->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    QListWidget* imagens = w->assetsPanel()->findChild<QListWidget*>(QStringLiteral("assetsList"));
    ASSERT_TRUE(imagens);
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemDoArquivo(imagens, paginas[0]) != nullptr; }, 3000));
    QTest::qWait(200);
    QListWidgetItem* item = itemDoArquivo(imagens, paginas[0]);
    clicarDuplo(imagens, item);
    ASSERT_EQ(imagemPorPagina(w->report(), e.pastaCaso).value(1), QFileInfo(paginas[0]).fileName());

    // 4. Save to patient from the ribbon, "Sim" to the question.
    t.r.roteiro.responder(CInteracaoUsuario::Sim);
    QPushButton* salvar = botaoDaFaixa(w->ribbon(), "savePatient");
    ASSERT_TRUE(salvar);
    QTest::mouseClick(salvar, Qt::LeftButton);
    bool perguntou = false;
    for (const auto& m : t.r.roteiro.mostradas)
        perguntou = perguntou || m.titulo == QStringLiteral("Multiplas paginas");
    EXPECT_TRUE(perguntou);
    ASSERT_EQ(w->canvas()->pageCount(), 3);
    const QMap<int, QString> porPagina = imagemPorPagina(w->report(), e.pastaCaso);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(porPagina.value(n), QFileInfo(paginas[n - 1]).fileName()) << n;

    // The thumbnails show each page's own picture.
    PageListWidget* lista = w->pagePanel()->pageList();
    ASSERT_EQ(lista->count(), 3);
    QList<QImage> miniaturas;
    for (int n = 1; n <= 3; ++n) {
        const QImage esperada =
            ReportEditorWindow::renderPageThumbnail(w->report(), e.pastaCaso, n).convertToFormat(QImage::Format_RGB32);
        const QImage vista =
            lista->item(n - 1)->icon().pixmap(esperada.size()).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(vista.size(), QSize(141, 200));
        EXPECT_EQ(vista, esperada) << "page " << n;
        int escuros = 0;
        for (int y = 0; y < vista.height(); ++y)
            for (int x = 0; x < vista.width(); ++x) escuros += qGray(vista.pixel(x, y)) < 128;
        EXPECT_GT(escuros, 200) << "page " << n << " shows its picture";
        miniaturas << vista;
    }

    // The saved report, the trace, and the PDF of three pages.
    const QStringList traco = [&] {
        QFile f(pasta.filePath(QStringLiteral("_pg_debug.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }();
    ASSERT_FALSE(traco.isEmpty());
    EXPECT_TRUE(traco.first().startsWith(QStringLiteral("=== expandCortesPagination patientFolder=[")));
    EXPECT_TRUE(traco.contains(QStringLiteral("pagina 3 criada: newPageNumber=3")));
    ASSERT_FALSE(w->lastWrittenFiles().isEmpty());
    std::unique_ptr<CPaginaImpressao> lido = carregarLayoutImpressao(w->lastWrittenFiles().first());
    ASSERT_TRUE(lido);
    EXPECT_EQ(imagemPorPagina(lido.get(), e.pastaCaso).size(), 3);
    w->exportPdf();
    QString pdf;
    for (const QString& f : w->lastWrittenFiles())
        if (f.endsWith(QStringLiteral(".pdf"))) pdf = f;
    ASSERT_FALSE(pdf.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))));
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor"));
    w->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor/cut-series-from-the-window.png"));

    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w.data();
    e.dados = dadosProprios;
}

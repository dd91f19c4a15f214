// A report written as the clinician writes it, from the main window: two
// panes captured with their save buttons, the planning panel's "Report
// editor" opens the report editor on its gallery, the shipped template chosen, one
// capture double-clicked and the other dragged from the Images tab onto
// the page, a finding typed with the text tool, the report saved into the
// patient from the ribbon (the templates panel lists it), the editor
// closed and the report reopened with "Editar", then exported to PDF and
// printed through the PDF printer. The pages are checked with pdftotext
// and pdftoppm against the captures.
#include "JanelaRelatorios.h"

#include "app/Lados.h"
#include "findings/ui/ReportPivexView.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"
#include "support/CliqueLista.h"
#include "support/ImpressoraPdf.h"
#include "support/JanelaAtiva.h"
#include "support/PdfLido.h"
#include "support/SecaoGaleria.h"
#include "voice/ui/CfrmLaudoDinamico.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace ozra::teste;

namespace {

QString saidaDe(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The page of a PDF at 101.6 dots per inch: one pixel per page unit.
QImage paginaPdf(const QString& pdf, const QString& destino) {
    QProcess::execute(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("101.6"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, destino});
    return QImage(destino + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

/// The image objects of the document whose picture is `arquivo`.
const CDesenho* imagemDe(const CPaginaImpressao* d, const QString& arquivo) {
    for (const CDesenho* o : d->desenhos)
        if (o->tipo == kDesenhoImagem && o->texto.endsWith(QFileInfo(arquivo).fileName())) return o;
    return nullptr;
}

QListWidgetItem* itemDoArquivo(QListWidget* lista, const QString& arquivo) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toString() == arquivo) return lista->item(i);
    return nullptr;
}

/// The drag of `item` from the list dropped on the canvas at `ponto`: the
/// list's own drag data, delivered as the windowing system delivers a drop.
bool arrastar(QListWidget* lista, QListWidgetItem* item, QWidget* alvo, const QPoint& ponto) {
    std::unique_ptr<QMimeData> dados(lista->model()->mimeData({lista->model()->index(lista->row(item), 0)}));
    if (!dados) return false;
    QDragEnterEvent entrada(ponto, Qt::CopyAction, dados.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entrada);
    QDragMoveEvent movimento(ponto, Qt::CopyAction, dados.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &movimento);
    QDropEvent queda(QPointF(ponto), Qt::CopyAction, dados.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &queda);
    QCoreApplication::processEvents();
    return queda.isAccepted();
}

QPushButton* botaoDaFaixa(ReportRibbonWidget* faixa, const char* comando) {
    for (QPushButton* b : faixa->findChildren<QPushButton*>())
        if (b->property("ribbonCommand").toString() == QLatin1String(comando)) return b;
    return nullptr;
}

}  // namespace

TEST(CaminhadaEditorRelatorio, AReportWrittenSavedIntoThePatientReopenedExportedAndPrinted) {
    JanelaRelatorios t;
    instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    const QString modelo = t.impressao("Laudo.rel");
    // The template: a title with the patient's name (a content file beside
    // it would be read first).
    QFile::remove(modelo + QStringLiteral(".xml"));
    QDir().mkpath(QFileInfo(modelo).absolutePath());
    {
        CPaginaImpressao p;
        p.Largura = 210;
        p.Altura = 297;
        auto* titulo = new CDesenho();
        titulo->tipo = kDesenhoTexto;
        titulo->x = 60;
        titulo->y = 40;
        titulo->x2 = 780;
        titulo->y2 = 90;
        titulo->tamanhoFonte = 14;
        titulo->cor = static_cast<std::int32_t>(0xFF000000u);
        titulo->texto = QStringLiteral("Paciente: =Nome");
        p.desenhos << titulo;
        QString erro;
        ASSERT_TRUE(salvarLayoutImpressao(&p, modelo, false, &erro)) << erro.toStdString();
    }
    t.j.carregarFases();

    // 1. Two panes captured with their headers' save buttons.
    QStringList capturas;
    for (int lado : {kLadoCoronal, kLadoAxial}) {
        CFormBuilder* b = t.j.builderDoLado(lado);
        ASSERT_TRUE(b && b->btnSalvar);
        QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
        ASSERT_TRUE(QFileInfo(b->ultimaCaptura).isFile());
        capturas << QFileInfo(b->ultimaCaptura).absoluteFilePath();
    }

    // 2. A new report: "Report editor" in the planning panel's report
    // section, which asks for the same "criar" as the templates panel's
    // "+"; it opens the editor on its gallery.
    ASSERT_TRUE(t.clicarEditorDoPlanejamento());
    // The reports stay listed in the templates panel, where step 5 picks one.
    t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabPan);
    QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->pageStack()->currentWidget(), w->templateGallery());
    QListWidget* galeria = abrirSecao(w->templateGallery(), QStringLiteral("Templates"));
    ASSERT_TRUE(galeria);
    duploCliqueItem(galeria, itemDoArquivo(galeria, QFileInfo(modelo).absoluteFilePath()));
    ASSERT_EQ(w->pageStack()->currentIndex(), 0);
    ASSERT_TRUE(w->report());

    // 3. The Images tab: one capture double-clicked, the other dragged.
    QTabBar* abas = w->rightTabs()->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    ASSERT_EQ(w->rightTabs()->currentWidget(), w->assetsPanel());
    QListWidget* imagens = w->assetsPanel()->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemDoArquivo(imagens, capturas[1]) != nullptr; }, 3000));
    // The reloads that showing the tab started are over.
    QTest::qWait(200);
    QSignalSpy ativados(w->assetsPanel(), &ReportAssetsPanel::assetActivated);
    duploCliqueItem(imagens, itemDoArquivo(imagens, capturas[0]));
    EXPECT_EQ(ativados.size(), 1);
    ReportCanvas* canvas = w->canvas();
    // Away from the first picture (a drop on a picture replaces it).
    const QPoint alvo = canvas->toWidgetPoint(QPointF(200, 250)).toPoint();
    EXPECT_TRUE(arrastar(imagens, itemDoArquivo(imagens, capturas[1]), canvas, alvo));
    const CDesenho* primeira = imagemDe(w->report(), capturas[0]);
    const CDesenho* segunda = imagemDe(w->report(), capturas[1]);
    QString objetos;
    for (const CDesenho* o : w->report()->desenhos) objetos += QStringLiteral("%1:%2 ").arg(o->tipo).arg(o->texto);
    ASSERT_TRUE(primeira && segunda) << objetos.toStdString() << " / " << capturas.join(' ').toStdString();

    // The finding, typed with the text tool.
    QAbstractButton* texto = w->toolButtons()->button(1);
    QTest::mouseClick(texto, Qt::LeftButton);
    ASSERT_EQ(canvas->tool(), 1);
    const QPoint ondeTexto = canvas->toWidgetPoint(QPointF(100, 1050)).toPoint();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, ondeTexto);
    ASSERT_EQ(canvas->interactionMode(), ReportCanvas::EditandoTexto);
    // Typed with the window active, where its shortcuts compete for the keys.
    ASSERT_TRUE(digitarNoFoco(canvas, QStringLiteral("Lesao periapical")));
    ASSERT_TRUE(pressionarNoFoco(canvas, Qt::Key_Escape));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isModified());

    // 4. Save into the patient from the ribbon; the tree lists the report.
    QPushButton* salvarPaciente = botaoDaFaixa(w->ribbon(), "savePatient");
    ASSERT_TRUE(salvarPaciente);
    QTest::mouseClick(salvarPaciente, Qt::LeftButton);
    for (const char* n : {"/Laudo_01.rel", "/Laudo_01.rel.xml", "/Laudo_01.jpg"})
        EXPECT_TRUE(QFileInfo(t.pastaCaso + QLatin1String(n)).isFile()) << n;
    EXPECT_FALSE(w->isModified());
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemTexto(t.templates(), QStringLiteral("Laudo_01")) != nullptr; }, 2000));

    // 5. Closing asks nothing; "Editar" reopens it with both pictures and the text.
    const int mostradas = t.r.roteiro.mostradas.size();
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(t.r.roteiro.mostradas.size(), mostradas);
    t.clicar(itemTexto(t.templates(), QStringLiteral("Laudo_01")));
    auto* editar = t.j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnEditar"));
    ASSERT_TRUE(editar && editar->isVisible());
    QTest::mouseClick(editar, Qt::LeftButton);
    w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w && w->report());
    EXPECT_FALSE(w->isReadOnly());
    EXPECT_TRUE(imagemDe(w->report(), capturas[0]) && imagemDe(w->report(), capturas[1]));
    bool comTexto = false;
    for (const CDesenho* o : w->report()->desenhos)
        comTexto = comTexto || o->texto == QLatin1String("Lesao periapical");
    EXPECT_TRUE(comTexto);

    // 5b. "Open in Pivex" on the ribbon: the findings view the window
    // installed, on a copy of the report; its way back returns.
    QPushButton* pivex = botaoDaFaixa(w->ribbon(), "pivex");
    ASSERT_TRUE(pivex);
    QTest::mouseClick(pivex, Qt::LeftButton);
    auto* vista = qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget());
    ASSERT_TRUE(vista);
    ASSERT_TRUE(vista->workingReport());
    EXPECT_NE(vista->workingReport(), w->report());
    EXPECT_EQ(vista->workingReport()->desenhos.size(), w->report()->desenhos.size());
    EXPECT_TRUE(vista->documentCanvas()->isVisible());
    auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
    ASSERT_TRUE(voltar);
    QTest::mouseClick(voltar, Qt::LeftButton);
    EXPECT_EQ(w->pageStack()->currentIndex(), 0);

    // 6. File > Export to PDF.
    QAction* pdfAcao = w->findChild<QAction*>(QStringLiteral("actionExportarPdf"));
    ASSERT_TRUE(pdfAcao);
    pdfAcao->trigger();
    const QString pdf = t.pastaCaso + QStringLiteral("/Documentos/Laudo_01_trab.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    const QString textoPdf = saidaDe(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(textoPdf.contains(QStringLiteral("Lesao periapical"))) << textoPdf.toStdString();
    EXPECT_TRUE(textoPdf.contains(QStringLiteral("Maria"))) << textoPdf.toStdString();
    QTemporaryDir tmp;
    const QImage pagina = paginaPdf(pdf, tmp.filePath(QStringLiteral("exportada")));
    ASSERT_FALSE(pagina.isNull());
    for (int k = 0; k < 2; ++k) {
        const CDesenho* o = imagemDe(w->report(), capturas[k]);
        ASSERT_TRUE(o);
        const QRectF r = QRectF(QPointF(o->x, o->y), QPointF(o->x2, o->y2)).normalized();
        const QRect meio = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4).toRect();
        const QImage foto(capturas[k]);
        const double naPagina = cinzaMedio(pagina, meio);
        const double naFoto = cinzaMedio(
            foto, foto.rect().adjusted(foto.width() / 4, foto.height() / 4, -foto.width() / 4, -foto.height() / 4));
        EXPECT_LT(naPagina, 240) << "capture " << k << " is missing from the page";
        EXPECT_NEAR(naPagina, naFoto, 40) << "capture " << k;
    }
    // The folder is this test's own to make: the test that also writes
    // there may run after it, or not at all.
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/relatorios"));
    EXPECT_TRUE(pagina.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/relatorios/editor-pdf.png")));

    // 7. File > Print through the PDF printer: the same page.
    const QString impresso = tmp.filePath(QStringLiteral("impresso.pdf"));
    {
        ImpressoraPdf impressora(impresso);
        impressora.imprimirResposta = true;
        CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&impressora);
        QAction* imprimir = w->findChild<QAction*>(QStringLiteral("actionImprimir"));
        ASSERT_TRUE(imprimir);
        imprimir->trigger();
        CInteracaoUsuario::instalar(antes);
        EXPECT_EQ(impressora.impressoesPerguntadas, 1);
    }
    const QImage papel = paginaPdf(impresso, tmp.filePath(QStringLiteral("impressa")));
    ASSERT_FALSE(papel.isNull());
    const QImage mesma = papel.scaled(pagina.size());
    for (int k = 0; k < 2; ++k) {
        const CDesenho* o = imagemDe(w->report(), capturas[k]);
        const QRectF r = QRectF(QPointF(o->x, o->y), QPointF(o->x2, o->y2)).normalized();
        const QRect meio = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4).toRect();
        EXPECT_NEAR(cinzaMedio(mesma, meio), cinzaMedio(pagina, meio), 25) << "capture " << k;
    }
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w.data();
}

TEST(CaminhadaEditorRelatorio, TheTemplatesPanelsNewButtonOpensTheEditorOnItsGalleryOfCards) {
    JanelaRelatorios t;
    instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    const QString modelo = t.impressao("Laudo.rel");
    const QString orto = t.impressao("Orto/Plano.rel");
    QDir().mkpath(QFileInfo(orto).absolutePath());
    for (const QString& arquivo : {modelo, orto}) {
        CPaginaImpressao p;
        p.Largura = 210;
        p.Altura = 297;
        QString erro;
        ASSERT_TRUE(salvarLayoutImpressao(&p, arquivo, false, &erro)) << erro.toStdString();
    }
    t.j.carregarFases();
    // The panel's "+" ("criar"), shown first in the panel's toolbar and
    // clicked as a user clicks it.
    t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabPan);
    auto* criar = t.j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnCriarTemplate"));
    ASSERT_TRUE(criar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return criar->isVisible(); }, 2000)) << "the \"+\" is not shown";
    EXPECT_EQ(criar->parentWidget()->layout()->indexOf(criar), 0) << "the \"+\" leads the toolbar";
    QTest::mouseClick(criar, Qt::LeftButton);
    QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_EQ(w->pageStack()->currentWidget(), w->templateGallery());
    QCoreApplication::processEvents();
    QStringList secoes;
    for (QToolButton* b :
         w->templateGallery()->findChildren<QToolButton*>(QStringLiteral("templateGallerySectionHeader")))
        if (b->parent()) secoes << b->property("sectionTitle").toString();
    EXPECT_TRUE(secoes.contains(QStringLiteral("Grupo: Orto (1)"))) << secoes.join('|').toStdString();
    EXPECT_TRUE(secoes.contains(QStringLiteral("Recentes (2)"))) << secoes.join('|').toStdString();
    QListWidget* grupo = abrirSecao(w->templateGallery(), QStringLiteral("Grupo: Orto"));
    ASSERT_TRUE(grupo);
    duploCliqueItem(grupo, itemDoArquivo(grupo, QFileInfo(orto).absoluteFilePath()));
    EXPECT_EQ(w->pageStack()->currentIndex(), 0);
    EXPECT_TRUE(w->report());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w.data();
}

// The report road on the example study, on a 1366 x 768 screen, as a new
// user walks it: the example opened on a fresh install as the program
// starts on it, a pane captured
// with its header's save button, the planning tab's Report section and its
// "Report editor", the shipped template "Laudo" from the gallery's
// Templates, a finding typed with the Text tool, the capture double-clicked
// from the Images tab, Save to patient, the editor closed, the report
// reopened from the templates list with "Editar" and exported to PDF. The
// PDF is read back: the finding shows (ink in its box), the picture lies in
// the template's first picture frame, the header holds the patient of the
// example (its record's name in caret form shown as a person's, its age
// from the series' birth date). Screenshots and the PDF's first page under
// the build folder's screenshots/relatorio-papel/.
#include "app/Lados.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "mainwindow/dados/ArvoreModelos.h"
#include "mainwindow/dados/ExemploCbct.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "panels/CPanWidget.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"
#include "support/JanelaAtiva.h"
#include "support/PdfLido.h"
#include "support/SecaoGaleria.h"
#include "ui_QUZ3dView.h"
#include "voice/ui/CfrmLaudoDinamico.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDate>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace ozra::teste;

namespace {

const QString kCapturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/relatorio-papel");

void esperar(int ms = 40) {
    QTest::qWait(ms);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

/// The whole screen as the user sees it.
void foto(QUZ3dView& j, const QString& nome) {
    esperar();
    for (CFormBuilder* b : j.formBuilders()) b->renderJan();
    QDir().mkpath(kCapturas);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(kCapturas + QLatin1Char('/') + nome + ".png"))
        << nome.toStdString();
}

void clicarAba(QTabWidget* abas, QWidget* pagina) {
    QTabBar* barra = abas->tabBar();
    const int i = abas->indexOf(pagina);
    ASSERT_GE(i, 0);
    barra->setCurrentIndex(i);  // the tab may lie past the bar's scroll buttons
    esperar();
    ASSERT_EQ(abas->currentWidget(), pagina);
}

QListWidgetItem* itemDoArquivo(QListWidget* lista, const QString& fim) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toString().endsWith(fim)) return lista->item(i);
    return nullptr;
}

QPushButton* botaoDaFaixa(ReportRibbonWidget* faixa, const char* comando) {
    for (QPushButton* b : faixa->findChildren<QPushButton*>())
        if (b->property("ribbonCommand").toString() == QLatin1String(comando)) return b;
    return nullptr;
}

QRectF moldura(const CDesenho* d) {
    return QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
}

QRect miolo(const QRectF& r) {
    return r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4).toRect();
}

}  // namespace

TEST(RelatorioNaTela, TheReportRoadOnTheExampleStudyAt1366x768) {
    PrimeiroInicio inicio;
    // The example's study and visit take the day they are made; a road that
    // starts before midnight exports its paper on the next day.
    const QDate diaDoInicio = QDate::currentDate();
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    // The program's start on the example, as scripts/run starts it: the
    // window maximised on the screen, the example's case made once.
    QUZ3dView j;
    j.podeExecutar(exemplo);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    ASSERT_TRUE(j.estudo() && j.estudo()->imagemAtual());
    // No window manager here to maximise it: the screen's size, as one would.
    j.resize(tela.size());
    j.move(tela.topLeft());
    esperar(100);
    esperar(200);
    const QString caso = j.estudo()->pastaCaso;

    // 1. A pane captured with its header's save button.
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(axial && axial->btnSalvar);
    QTest::mouseClick(axial->btnSalvar, Qt::LeftButton);
    esperar();
    const QString capturado = QFileInfo(axial->ultimaCaptura).absoluteFilePath();
    ASSERT_TRUE(QFileInfo(capturado).isFile());
    foto(j, QStringLiteral("01-exemplo-capturado"));

    // 2. Planning tab > Report > "Report editor": the editor on its gallery;
    // the shipped template from its Templates.
    // (From another tab, as a user comes to it.)
    if (j.ui->tabWidget->currentWidget() == j.ui->tabPlanejamento) clicarAba(j.ui->tabWidget, j.ui->tabPan);
    clicarAba(j.ui->tabWidget, j.ui->tabPlanejamento);
    ASSERT_TRUE(j.laudoDinamico());
    auto* editor = j.laudoDinamico()->findChild<QPushButton*>(QStringLiteral("btnUpload_2"));
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::mouseClick(editor, Qt::LeftButton);
    QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(tela.contains(w->frameGeometry())) << "the editor reaches off the screen";
    ASSERT_EQ(w->pageStack()->currentWidget(), w->templateGallery());
    QListWidget* galeria = abrirSecao(w->templateGallery(), QStringLiteral("Templates"));
    ASSERT_TRUE(galeria);
    duploCliqueItem(galeria, itemDoArquivo(galeria, QStringLiteral("/Impressao/Laudo.rel")));
    ASSERT_EQ(w->pageStack()->currentIndex(), 0);
    ASSERT_TRUE(w->report());
    QRectF imagem1;
    for (const CDesenho* d : w->report()->desenhos)
        if (d->tipo == kDesenhoQuadro && d->estilo == QLatin1String("D") && imagem1.isNull()) imagem1 = moldura(d);
    ASSERT_FALSE(imagem1.isNull()) << "the template's picture frame";

    // 3. A finding typed with the Text tool, below the picture frames.
    ReportCanvas* canvas = w->canvas();
    const QPointF ondeTexto(60, 1000);
    // The page is zoomed out with the wheel until that place is on screen.
    for (int i = 0; i < 12 && !canvas->rect().contains(canvas->toWidgetPoint(ondeTexto + QPointF(200, 80)).toPoint());
         ++i) {
        const QPoint meio = canvas->rect().center();
        QWheelEvent roda(QPointF(meio), QPointF(canvas->mapToGlobal(meio)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &roda);
        esperar(20);
    }
    QTest::mouseClick(w->toolButtons()->button(1), Qt::LeftButton);
    ASSERT_EQ(canvas->tool(), 1);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toWidgetPoint(ondeTexto).toPoint());
    ASSERT_EQ(canvas->interactionMode(), ReportCanvas::EditandoTexto);
    const QString achado = QStringLiteral("Lesao periapical no dente 36");
    ASSERT_TRUE(digitarNoFoco(canvas, achado));
    ASSERT_TRUE(pressionarNoFoco(canvas, Qt::Key_Escape));
    esperar();

    // 4. The capture double-clicked from the Images tab.
    QTabBar* abas = w->rightTabs()->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(w->rightTabs()->indexOf(w->assetsPanel())).center());
    QListWidget* imagens = w->assetsPanel()->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemDoArquivo(imagens, capturado) != nullptr; }, 3000))
        << capturado.toStdString() << " not among the " <<
        [&] {
            QStringList l;
            for (int i = 0; i < imagens->count(); ++i) l << imagens->item(i)->data(Qt::UserRole).toString();
            return l.join(' ').toStdString();
        }()
        << " of " << caso.toStdString();
    QTest::qWait(200);
    duploCliqueItem(imagens, itemDoArquivo(imagens, capturado));
    foto(j, QStringLiteral("02-laudo-no-editor"));

    // 5. Save to patient; closed; reopened from the templates list.
    QPushButton* salvar = botaoDaFaixa(w->ribbon(), "savePatient");
    ASSERT_TRUE(salvar);
    QTest::mouseClick(salvar, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo(caso + QStringLiteral("/Laudo_01.rel.xml")).isFile());
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    clicarAba(j.ui->tabWidget, j.ui->tabPan);
    QTreeWidget* arvore = j.ui->widPanWidget->arvoreTemplates();
    QTreeWidgetItem* salvo = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (salvo = itemComTexto(arvore, QStringLiteral("Laudo_01"))) != nullptr; }, 3000));
    clicarItem(arvore, salvo);
    auto* editar = j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnEditar"));
    ASSERT_TRUE(editar && editar->isVisible());
    QTest::mouseClick(editar, Qt::LeftButton);
    w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w && w->report());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    foto(j, QStringLiteral("03-laudo-reaberto"));
    const CDesenho* texto = nullptr;
    const CDesenho* figura = nullptr;
    for (const CDesenho* d : w->report()->desenhos) {
        if (d->tipo == kDesenhoTexto && d->texto == achado) texto = d;
        if (d->tipo == kDesenhoImagem && d->texto.endsWith(QFileInfo(capturado).fileName())) figura = d;
    }
    ASSERT_TRUE(texto && figura);

    // 6. File > Export to PDF, read back.
    QAction* pdfAcao = w->findChild<QAction*>(QStringLiteral("actionExportarPdf"));
    ASSERT_TRUE(pdfAcao);
    pdfAcao->trigger();
    const QString pdf = caso + QStringLiteral("/Documentos/Laudo_01_trab.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    const QString lido = textoPdf(pdf);
    const QString palavras = lido.simplified();
    const QString formato = configuracaoGlobal()->formatoData;
    QDate diaDoExame = diaDoInicio;
    for (QDate d = diaDoInicio.addDays(1); d <= QDate::currentDate(); d = d.addDays(1))
        if (palavras.contains(QStringLiteral("Data do exame: ") + d.toString(formato))) diaDoExame = d;
    const QDate nascimento(1990, 6, 15);  // the example series' PatientBirthDate
    // The age on the paper is the age on the day of the exam.
    int idade = diaDoExame.year() - nascimento.year();
    if (diaDoExame < nascimento.addYears(idade)) --idade;
    const QString dataExame = diaDoExame.toString(formato);
    for (const QString& t :
         {achado, QStringLiteral("Paciente: Fantasma Exemplo"), QStringLiteral("Idade: %1 anos").arg(idade),
          QStringLiteral("Data do exame: ") + dataExame, QStringLiteral("Atendimento de %1.").arg(dataExame)})
        EXPECT_TRUE(palavras.contains(t)) << t.toStdString() << "\n" << lido.toStdString();
    for (const char* m : {"=Nome", "=Idade", "=Indicacao", "=DataAtendimento", "^"})
        EXPECT_FALSE(lido.contains(QLatin1String(m))) << m << "\n" << lido.toStdString();
    const QImage pagina = primeiraPaginaPdf(pdf, kCapturas + QStringLiteral("/04-laudo-pdf-pagina-1"));
    ASSERT_FALSE(pagina.isNull());
    // The finding is ink on paper.
    EXPECT_GT(pixelsEscuros(pagina, moldura(texto).toAlignedRect(), 160), 40) << "the finding does not show";
    // The picture lies in the first picture frame and shows the capture.
    const QRectF r = moldura(figura);
    EXPECT_TRUE(r.left() >= imagem1.left() - 0.5 && r.top() >= imagem1.top() - 0.5 &&
                r.right() <= imagem1.right() + 0.5 && r.bottom() <= imagem1.bottom() + 0.5)
        << "the picture at (" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height()
        << " is not inside its frame";
    const QImage foto1(capturado);
    EXPECT_NEAR(cinzaMedio(pagina, miolo(r)), cinzaMedio(foto1, miolo(QRectF(foto1.rect()))), 40);
    EXPECT_LT(cinzaMedio(pagina, miolo(r)), 240) << "the capture is missing from the page";
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w.data();
    instalarEditorRelatorio({});
    if (j.estudo()) j.estudo()->alterado = false;
}

// The odontogram chosen in the findings view reached from the main window:
// the planning panel's "Report editor" opens the editor the window
// installed, a template is opened from its gallery, "Open in Pivex" shows
// the findings view the window installed, and the top strip's type box is
// clicked to choose the adult odontogram of an older installation copied
// under the base folder; its picture and regions come up and a tooth
// clicked on it is selected. Photographed under screenshots/findings-view/.
#include "JanelaRelatorios.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "reports/ui/ReportEditorWindow.h"

#include "findings/ui/OdontogramasTeste.h"
#include "findings/ui/VistaAchadosTeste.h"
#include "support/SecaoGaleria.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

using namespace ozra::teste;

TEST(OdontogramaJanela, TheAdultOdontogramChosenInTheFindingsViewOpenedFromTheMainWindow) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    JanelaRelatorios t;
    instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    const QString modelo = t.impressao("Laudo.rel");
    QFile::remove(modelo + QStringLiteral(".xml"));
    gravarLayout(modelo, {QStringLiteral("Paciente: =Nome")});
    t.j.carregarFases();
    Legado legado;

    ASSERT_TRUE(t.clicarEditorDoPlanejamento());
    QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->resize(1500, 1000);
    // The top of the print folder is the "Templates" section.
    QListWidget* galeria = abrirSecao(w->templateGallery(), QStringLiteral("Templates"));
    ASSERT_TRUE(galeria);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < galeria->count(); ++i)
        if (galeria->item(i)->data(Qt::UserRole).toString() == QFileInfo(modelo).absoluteFilePath())
            item = galeria->item(i);
    ASSERT_TRUE(item);
    galeria->scrollToItem(item);
    QCoreApplication::processEvents();
    const QPoint ponto = galeria->visualItemRect(item).center();
    QTest::mouseClick(galeria->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(galeria->viewport(), Qt::LeftButton, {}, ponto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->report() != nullptr; }, 2000));

    ASSERT_TRUE(botaoPivex(*w));
    QTest::mouseClick(botaoPivex(*w), Qt::LeftButton);
    auto* vista = qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget());
    ASSERT_TRUE(vista);
    QTest::qWait(100);
    ReportPivexAnnotationCanvas* canvas = vista->odontogramCanvas();
    ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
    EXPECT_TRUE(canvas->imagePath().endsWith(QStringLiteral("/adulto/imgMaior.png")))
        << canvas->imagePath().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage tela = canvas->grab().toImage();
            const QColor c = tela.pixelColor(canvas->imageToWidget({200, 150}).toPoint());
            return std::abs(c.red() - kVerde.red()) + std::abs(c.green() - kVerde.green()) +
                       std::abs(c.blue() - kVerde.blue()) <
                   30;
        },
        2000));
    ASSERT_EQ(canvas->regions().size(), arvoreTeste().size());
    // The tools keep their one tab group on the right.
    auto* interna = vista->findChild<QMainWindow*>(QStringLiteral("pivexInnerWindow"));
    auto* ferramentas = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"));
    ASSERT_TRUE(interna && ferramentas);
    EXPECT_EQ(interna->tabifiedDockWidgets(ferramentas).size(), 3);
    // ... which fills the right column from its top.
    EXPECT_LT(ferramentas->mapTo(interna, QPoint(0, 0)).y(), 40) << ferramentas->mapTo(interna, QPoint(0, 0)).y();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->imageToWidget({60, 80}).toPoint());
    EXPECT_EQ(canvas->selectedRegionRef(), QStringLiteral("D11"));
    // The X-ray catalogue of the older installation fills the Tools list.
    EXPECT_GT(vista->descriptionsPanel()->descriptionsTable()->rowCount(), 0);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view/main-window-adult.png")));
}

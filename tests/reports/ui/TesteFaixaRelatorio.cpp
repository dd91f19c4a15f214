// The report editor's ribbon in the test window, clicked: its commands and
// read-only state, the page box, the patient folder's reports, the filters
// pop-up, the display name of a report file; the tool strip's buttons; and
// the screenshots under the build folder's screenshots/report-editor/.
#include "JanelaPaginas.h"

#include "JanelaCanvasPainel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ozra::teste;

namespace {

// The box is looked up by object name among the ribbon's own descendants. A missing one is
// recorded as a failure under its name without stopping the test, and null is returned.
QComboBox* caixa(JanelaPaginas& j, const char* nome) {
    auto* c = j.faixa->findChild<QComboBox*>(QLatin1String(nome));
    EXPECT_TRUE(c) << nome;
    return c;
}

// The shown texts in index order. An empty box gives an empty list, so one comparison covers the
// count, the order and the wording together.
QStringList textosDe(QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

// Opening for writing is enough to create an empty file, and the QFile closes it on leaving.
// ASSERT needs a void function and leaves only this helper, so the calling test goes on after a
// failure here.
void tocar(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
}

}  // namespace

// The editable state comes first, where each click must give one signal. Then the same ribbon is
// made read-only and back, which shows that the state can be undone.
TEST(FaixaRelatorio, EachCommandButtonEmitsItsSignalAndReadOnlyKeepsPivexAndThePatientBox) {
    JanelaPaginas j;
    j.abrir(4);
    j.mostrar();
    struct Caso {
        const char* comando;
        // The signals are written with SIGNAL() so that one table can hold them as plain strings.
        // QSignalSpy looks such a name up at run time, so a misspelt one compiles and shows only
        // as a count of 0.
        const char* sinal;
    };
    const Caso casos[] = {{"new", SIGNAL(newRequested())},         {"save", SIGNAL(saveRequested())},
                          {"open", SIGNAL(openRequested())},       {"savePatient", SIGNAL(savePatientRequested())},
                          {"saveJpg", SIGNAL(saveJpgRequested())}, {"pivex", SIGNAL(pivexRequested())}};
    for (const Caso& c : casos) {
        // A new spy in each round counts the clicks on this command alone.
        QSignalSpy espia(j.faixa, c.sinal);
        QAbstractButton* b = j.botaoFaixa(c.comando);
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->icon().isNull()) << c.comando;
        j.clicar(b);
        EXPECT_EQ(espia.count(), 1) << c.comando;
    }
    EXPECT_EQ(j.botaoFaixa("pivex")->text(), QStringLiteral("Open in Pivex"));
    EXPECT_EQ(j.botaoFaixa("pivex")->toolTip(), QStringLiteral("Open in\nPivex"));
    EXPECT_EQ(j.botaoFaixa("savePatient")->text(), QStringLiteral("Save to patient"));

    j.faixa->setReadOnly(true);
    for (const char* comando : {"new", "save", "open", "savePatient", "saveJpg", "filters"})
        EXPECT_FALSE(j.botaoFaixa(comando)->isEnabled()) << comando;
    EXPECT_FALSE(caixa(j, "ribbonPageBox")->isEnabled());
    EXPECT_TRUE(caixa(j, "ribbonPatientBox")->isEnabled());
    EXPECT_TRUE(caixa(j, "ribbonTemplateBox")->isEnabled());
    // These spies start after the loop, so its clicks are not counted. A click on a disabled
    // button is dropped, which gives 0 for save, while pivex stays enabled and gives 1.
    QSignalSpy salvar(j.faixa, &ReportRibbonWidget::saveRequested);
    QSignalSpy pivex(j.faixa, &ReportRibbonWidget::pivexRequested);
    j.clicar(j.botaoFaixa("save"));
    j.clicar(j.botaoFaixa("pivex"));
    EXPECT_EQ(salvar.count(), 0);
    EXPECT_EQ(pivex.count(), 1);
    j.faixa->setReadOnly(false);
    EXPECT_TRUE(j.botaoFaixa("save")->isEnabled());
    EXPECT_TRUE(caixa(j, "ribbonPageBox")->isEnabled());
}

TEST(FaixaRelatorio, ThePageBoxListsAtMost99PagesAndShowsTheChosenOne) {
    JanelaPaginas j;
    j.abrir(4);
    j.mostrar();
    QComboBox* paginas = caixa(j, "ribbonPageBox");
    QSignalSpy mudou(j.faixa, &ReportRibbonWidget::pageChanged);
    EXPECT_EQ(textosDe(paginas), (QStringList{"Pg1", "Pg2", "Pg3", "Pg4"}));

    // Both numbers are out of range: 150 pages are cut to 99 entries, and page 120 becomes the
    // last of them. Entry 98 reads "Pg99" and carries the page number 99, because the index counts
    // from 0 and the pages from 1.
    j.faixa->setPageCount(150, 120);
    ASSERT_EQ(paginas->count(), 99);
    EXPECT_EQ(paginas->itemText(98), QStringLiteral("Pg99"));
    EXPECT_EQ(paginas->currentData().toInt(), 99);
    // With no pages at all the box still keeps one entry, and the wish for page 5 adds none.
    j.faixa->setPageCount(0, 5);
    EXPECT_EQ(textosDe(paginas), QStringList{"Pg1"});
    EXPECT_EQ(mudou.count(), 0) << "filling the box emits nothing";

    // Chosen with the keyboard, a page reaches the canvas and the list.
    j.faixa->setPageCount(4, 1);
    paginas->setFocus();
    // From page 1 the two presses go over page 2 to page 3, with a signal for each. The second
    // signal, at index 1, is therefore the one that carries 3.
    QTest::keyClick(paginas, Qt::Key_Down);
    QTest::keyClick(paginas, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(mudou.count(), 2);
    EXPECT_EQ(mudou.at(1).at(0).toInt(), 3);
    EXPECT_EQ(j.canvas->currentPage(), 3);
    EXPECT_EQ(j.painel->currentPage(), 3);
    // The colour in the middle of the page shows that page 3 was really painted. The page numbers
    // above would also be right if the canvas had changed its number without drawing again.
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(corDaPagina(3))));
}

TEST(FaixaRelatorio, TheDisplayNameOfAReportFile) {
    // The folder goes first, then a final ".xml", and ".rel" is added unless the rest already ends
    // in it, with upper and lower case treated alike in both tests. So "/p/q/Caso 1.REL.XML"
    // becomes "Caso 1.REL" and gets nothing more, while "laudo.xml" becomes "laudo" and then
    // "laudo.rel". The letters kept are not changed.
    const std::pair<const char*, const char*> casos[] = {{"laudo.rel.xml", "laudo.rel"},
                                                         {"laudo.xml", "laudo.rel"},
                                                         {"laudo", "laudo.rel"},
                                                         {"LAUDO.REL", "LAUDO.REL"},
                                                         {"/p/q/Caso 1.REL.XML", "Caso 1.REL"},
                                                         {"laudo.rel", "laudo.rel"}};
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(reportDisplayName(QString::fromUtf8(entrada)), QString::fromUtf8(esperado)) << entrada;
}

TEST(FaixaRelatorio, ThePatientBoxListsTheFoldersReportsAndSelectsTheOpenOne) {
    JanelaPaginas j;
    j.mostrar();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir d(pasta.path());
    // The names cover what the list must tell apart: two that end in ".rel" in either case,
    // created out of order, and two ending in ".xml" that must stay out although one has ".rel"
    // inside it.
    for (const char* nome : {"b.REL", "a.rel", "c.rel.xml", "d.xml"}) tocar(d.filePath(QLatin1String(nome)));
    ASSERT_TRUE(d.mkdir(QStringLiteral("e.rel"))) << "a folder is no report";
    QComboBox* paciente = caixa(j, "ribbonPatientBox");
    QComboBox* modelo = caixa(j, "ribbonTemplateBox");
    // The spy is in place before the lists are first filled, so the count of 0 further down covers
    // both fillings.
    QSignalSpy mudou(j.faixa, &ReportRibbonWidget::patientChanged);

    // Both names are empty and the location is a file rather than a folder. The patient box then
    // lists the folder around that file and selects the file itself, and the template box takes
    // its text from the path.
    j.faixa->setReportLists(QString(), d.filePath(QStringLiteral("b.REL")), QString(),
                            d.filePath(QStringLiteral("b.REL")));
    EXPECT_EQ(textosDe(paciente), (QStringList{"a.rel", "b.REL"}));
    EXPECT_EQ(paciente->currentText(), QStringLiteral("b.REL"));
    // The patient entries keep the absolute path beside the short name shown, so a choice can be
    // opened without knowing the folder.
    EXPECT_EQ(paciente->itemData(0).toString(), d.absoluteFilePath(QStringLiteral("a.rel")));
    EXPECT_EQ(textosDe(modelo), QStringList{"b.REL"});
    EXPECT_EQ(modelo->itemData(0).toString(), d.filePath(QStringLiteral("b.REL")));

    // A folder as the location: the entry of the name to select.
    j.faixa->setReportLists(QStringLiteral("modelo.xml"), QStringLiteral("/x/modelo.xml"), QStringLiteral("a.rel"),
                            pasta.path());
    // The template's name is shown by the same rule as a report file's: "modelo.xml" appears as
    // "modelo.rel".
    EXPECT_EQ(textosDe(modelo), QStringList{"modelo.rel"});
    EXPECT_EQ(paciente->currentText(), QStringLiteral("a.rel"));
    EXPECT_EQ(mudou.count(), 0) << "filling the lists emits nothing";

    // The user picks the other report.
    paciente->setFocus();
    // The box stands on "a.rel", so one press reaches "b.REL". The signal hands on the full path,
    // not the text shown.
    QTest::keyClick(paciente, Qt::Key_Down);
    ASSERT_EQ(mudou.count(), 1);
    EXPECT_EQ(mudou.at(0).at(0).toString(), d.absoluteFilePath(QStringLiteral("b.REL")));

    // The folder holds a ".rel.xml" file and no ".rel" beside it. That is not enough for an entry,
    // and the name "laudo" finds nothing to select, hence the index -1.
    QTemporaryDir vazia;
    tocar(QDir(vazia.path()).filePath(QStringLiteral("laudo.rel.xml")));
    j.faixa->setReportLists(QStringLiteral("laudo"), QString(), QStringLiteral("laudo"), vazia.path());
    EXPECT_EQ(paciente->count(), 0);
    EXPECT_EQ(paciente->currentIndex(), -1);
    j.faixa->setReportLists(QString(), QString(), QString(), d.filePath(QStringLiteral("nenhuma")));
    EXPECT_EQ(paciente->count(), 0) << "a missing folder lists nothing";
    // Still the one signal from the key press: emptying the box is as silent as filling it.
    EXPECT_EQ(mudou.count(), 1);
}

TEST(FaixaRelatorio, TheFiltersPopUpOpensUnderItsButtonAndAnnouncesChangesOnlyForASelectedObject) {
    JanelaPaginas j;
    j.abrir(1);
    j.mostrar();
    QAbstractButton* filtros = j.botaoFaixa("filters");
    ASSERT_TRUE(filtros);
    EXPECT_EQ(j.faixa->filtersMenu(), nullptr) << "built on first use";
    j.clicar(filtros);
    QMenu* menu = j.faixa->filtersMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("reportFiltersMenu"));
    // The position of a pop-up can be trusted only once the window system has shown it, so the
    // wait comes before the geometry is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The menu's top left corner meets the button's bottom left corner. The menu is a window of
    // its own, so the button's point (0, height) is turned into screen coordinates first.
    EXPECT_EQ(menu->geometry().topLeft(), filtros->mapToGlobal(QPoint(0, filtros->height())));

    struct Deslizador {
        const char* nome;
        const char* valor;
        const char* inicio;
        const char* depois;
    };
    // Each row has the text at the start and the text one key step later. A step is worth 1 for
    // the amount and 0.1 for the others, so the radius goes from 0.1 to 0.2.
    const Deslizador deslizadores[] = {{"filterAmountSlider", "filterAmountValue", "1", "2"},
                                       {"filterRadiusSlider", "filterRadiusValue", "0.1", "0.2"},
                                       {"filterBrightnessSlider", "filterBrightnessValue", "1.0", "1.1"},
                                       {"filterContrastSlider", "filterContrastValue", "1.0", "1.1"},
                                       {"filterGammaSlider", "filterGammaValue", "1.0", "1.1"}};
    QSignalSpy mudou(j.faixa, &ReportRibbonWidget::objectChanged);
    for (const Deslizador& d : deslizadores) {
        auto* s = menu->findChild<QSlider*>(QLatin1String(d.nome));
        auto* v = menu->findChild<QLabel*>(QLatin1String(d.valor));
        ASSERT_TRUE(s && v) << d.nome;
        EXPECT_EQ(v->text(), QLatin1String(d.inicio)) << d.nome;
        QTest::keyClick(s, Qt::Key_Right);
        EXPECT_EQ(v->text(), QLatin1String(d.depois)) << d.nome;
    }
    EXPECT_EQ(mudou.count(), 0) << "no object selected";
    // The pop-up is closed so that the next click can go to the canvas and the button can open it
    // anew.
    menu->hide();

    // An object selected on the canvas: every control announces a change,
    // which the window takes as a modified document.
    QTest::mouseClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier,
                      j.canvas->mapTo(&j.janela, j.canvas->toWidgetPoint(QPointF(300, 180)).toPoint()));
    QApplication::processEvents();
    ASSERT_NE(j.faixa->drawing(), nullptr) << "the canvas's selection reached the ribbon";
    // Shown again, it is the same pop-up with the positions it had.
    j.clicar(filtros);
    EXPECT_EQ(j.faixa->filtersMenu(), menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    auto* brilho = menu->findChild<QSlider*>(QStringLiteral("filterBrightnessSlider"));
    // The loop above moved each slider one step. Brightness stands at 1 while its label reads 1.1,
    // so the slider counts steps from 0, whereas the amount slider holds the shown number itself,
    // 2.
    EXPECT_EQ(brilho->value(), 1);
    EXPECT_EQ(menu->findChild<QSlider*>(QStringLiteral("filterAmountSlider"))->value(), 2);
    QTest::keyClick(brilho, Qt::Key_Right);
    auto* nitidez = menu->findChild<QCheckBox*>(QStringLiteral("filterSharpenCheck"));
    ASSERT_TRUE(nitidez);
    // One announcement comes from the brightness key and one from this check box, which makes the
    // 2 expected below.
    nitidez->click();
    EXPECT_EQ(mudou.count(), 2);
    EXPECT_TRUE(j.modificado);
    ASSERT_EQ(j.documento->desenhos.size(), 1);
    EXPECT_EQ(j.documento->desenhos.at(0)->corFundo, static_cast<std::int32_t>(corDaPagina(1)))
        << "no value reached the document";

    // Read-only: the controls move, nothing is announced.
    j.faixa->setReadOnly(true);
    QTest::keyClick(brilho, Qt::Key_Right);
    EXPECT_EQ(mudou.count(), 2);
    menu->hide();
}

TEST(FaixaRelatorio, TheToolStripsSevenButtonsHandTheirToolsToTheCanvas) {
    JanelaPaginas j;
    j.abrir(1);
    j.mostrar();
    const QList<ReportToolButton*> botoes =
        j.janela.findChildren<ReportToolButton*>(QStringLiteral("verticalToolButton"));
    ASSERT_EQ(botoes.size(), 7);
    // In this order each click picks a tool other than the one before it. Tool 0 comes last, after
    // 4, so its click has something to change too.
    for (int codigo : {3, 6, 1, 5, 2, 4, 0}) {
        ReportToolButton* b = botoes.at(codigo);
        // The list is indexed by tool code, which holds only while the buttons are found in that
        // order. The property is checked first so that a changed order stops the test here.
        ASSERT_EQ(b->property("tool").toInt(), codigo);
        j.clicar(b);
        EXPECT_EQ(j.canvas->tool(), codigo);
        // The checked buttons are counted over the whole strip, which would show an earlier tool
        // left checked beside the new one.
        int marcados = 0;
        for (ReportToolButton* o : botoes) marcados += o->isChecked() ? 1 : 0;
        EXPECT_EQ(marcados, 1) << codigo;
        EXPECT_TRUE(b->isChecked()) << codigo;
    }

    // The button as it is built, before the window's own settings.
    ReportToolButton proprio(QStringLiteral("Texto"), QIcon(QStringLiteral(":/img/img/cursor.png")));
    EXPECT_EQ(proprio.text(), QStringLiteral("Texto"));
    EXPECT_FALSE(proprio.icon().isNull());
    EXPECT_EQ(proprio.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(proprio.iconSize(), QSize(24, 24));
    EXPECT_EQ(proprio.minimumSize(), QSize(46, 48));
    EXPECT_EQ(proprio.maximumSize(), QSize(62, 54));
    EXPECT_EQ(proprio.cursor().shape(), Qt::PointingHandCursor);
}

TEST(FaixaRelatorio, ScreenshotsOfTheRibbonTheFiltersAndThePageColumn) {
    for (const char* idioma : {"pt", "en"}) {
        // The language is set before the window is made and, as the earlier local, is released
        // after the window is gone.
        Idioma lingua{QString::fromLatin1(idioma)};
        JanelaPaginas j;
        j.abrir(4);
        j.faixa->setReportLists(QStringLiteral("laudo"), QStringLiteral("/x/laudo.rel"), QString(), QString());
        j.mostrar();
        const QString sufixo = QStringLiteral("-%1.png").arg(QLatin1String(idioma));
        j.salvar(j.faixa, QStringLiteral("ribbon") + sufixo);
        j.salvar(j.painel, QStringLiteral("page-column") + sufixo);
        j.clicar(j.botaoFaixa("filters"));
        // The menu is saved apart from the ribbon because a pop-up is a separate window and does
        // not appear in the ribbon's picture.
        QMenu* menu = j.faixa->filtersMenu();
        ASSERT_TRUE(menu && QTest::qWaitForWindowExposed(menu));
        j.salvar(menu, QStringLiteral("filters") + sufixo);
        menu->hide();
        // A word of the ribbon and one of the page column are compared, so the pictures are known
        // to be in the language their file names give.
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        EXPECT_EQ(j.botaoFaixa("save")->text(), pt ? QStringLiteral("Salvar") : QStringLiteral("Save"));
        EXPECT_EQ(j.painel->findChild<QLabel*>(QStringLiteral("pagePanelCaption"))->text(),
                  pt ? QStringLiteral("Paginas") : QStringLiteral("Pages"));
    }
}

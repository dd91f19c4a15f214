// Typed findings and the delete menus of the findings view, reached as a
// user reaches them: the report opened in the editor, "Open in Pivex"
// clicked, entries typed key by key into the "Digitados" field and Enter
// pressed, the marked list's context menu asked for with a right click on
// its row and answered through the menu seam.
#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/JanelaCanvasPainel.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "support/AmbienteTeste.h"

#include "CatalogoTeste.h"
#include "GestosTeste.h"
#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

/// The tomographic catalogue: CX and RES with colours and the arrow as
/// default tool, FR without a colour.
void gravarCatalogoDigitado() {
    // CX's colour is ARGB, so its low three bytes are the QColor(0xE0, 0x30, 0x30) that later
    // tests compare drawings and pixels with; the two have to change together.
    gravarCatalogoTeste(
        {{1, "Carie", "CX", 0xFFE03030}, {2, "Restauracao", "RES", 0xFF2050D0}, {3, "Fratura", "FR", 0}});
}

// Member order matters. The fields are built from top to bottom, so e exists before relatorio
// reads its folder, and they are destroyed in the reverse order. The object has to stay where it
// was built, because the request given to the editor holds a lambda that captures this.
struct VistaDigitada {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    VistaInstalada instalada;
    EditorTeste e;
    QStringList removidos;
    ReportPivexView* vista = nullptr;
    Canvas* odonto = nullptr;
    QString relatorio = e.paciente + QStringLiteral("/laudo.rel.xml");

    // A constructor cannot use the ASSERT macros, so a failed step just returns and leaves vista
    // or odonto null for pronta() to report. The report is saved first because the editor opens it
    // from the path, and the && skips the opening when saving failed.
    VistaDigitada() {
        gravarCatalogoDigitado();
        std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
        ReportEditorRequest p = e.pedido(relatorio);
        // Records each reference the view asks the host to remove, in call order, so a test can
        // tell one notification from two.
        p.removeFinding = [this](const QString& r) { removidos << r; };
        if (!salvarRelatorioQUZ(d.get(), relatorio) || !e.janela->openReportFile(p, false)) return;
        vista = entrarNaVista(e, QSize(1500, 1000));
        if (!vista) return;
        odonto = vista->odontogramCanvas();
        // The canvas has its regions, its figure and its annotations path before
        // reloadFromContext() runs, so the reload works on the test odontogram.
        odonto->setRegions(arvoreTeste());
        odonto->loadImage(gravarFigura(e.paciente), vista->attendanceContext().odontogramAnnotationsFile);
        odonto->setZoom(100);
        vista->reloadFromContext();
        // Runs the event loop for 50 ms so that pending layout and paint events are handled before
        // a test looks up positions.
        QTest::qWait(50);
    }
    // To be asserted first in a test that builds the struct: the helpers below dereference vista
    // without checking it.
    bool pronta() const { return vista && odonto; }
    /// The tool chosen with its button on the Tools dock.
    bool escolher(int codigo) {
        // The tool buttons share one object name, so they are told apart by their "tool" property.
        for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
            if (b->property("tool").toInt() == codigo) {
                vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
                QTest::qWait(20);
                b->click();
                // The result is what the canvas reports after the click, so a click that did not
                // change the tool counts as a failure, as does a code that no button has.
                return odonto->tool() == codigo;
            }
        return false;
    }
    QLineEdit* campo() const { return vista->findChild<QLineEdit*>(QStringLiteral("pivexTypedEntryField")); }
    QTableWidget* digitados() const { return vista->findChild<QTableWidget*>(QStringLiteral("pivexTypedTable")); }
    QTableWidget* marcadas() const { return vista->markedTable(); }
    /// The "Digitados" tab in front, the text typed key by key, Enter.
    void digitar(const QString& texto) {
        if (auto* abas = vista->findChild<QTabWidget*>(QStringLiteral("pivexDescriptionTabs")))
            abas->setCurrentIndex(2);
        QLineEdit* c = campo();
        // A refused entry stays in the field, so without this clear the next one would be appended
        // to it: after "11" was refused, typing "99/CX" would give "1199/CX".
        c->clear();
        QTest::keyClicks(c, texto);
        // The entry is submitted by a key event on the field, so the test goes through the field's
        // own Enter handling and not through a direct call.
        QTest::keyClick(c, Qt::Key_Return);
    }
    QStringList referenciasMarcadas() const {
        QStringList r;
        // Column 2 holds the reference text. Row order is kept, so comparisons with this list also
        // check the order of the rows.
        for (int i = 0; i < marcadas()->rowCount(); ++i) r << marcadas()->item(i, 2)->text();
        return r;
    }
    /// A right click on the row of the marked list, the menu answered by
    /// `resposta` (the menu's texts recorded).
    void menuNaLinha(QTableWidget* t, int linha, const std::function<QAction*(QMenu*)>& resposta, QStringList& textos,
                     int coluna = 2) {
        // The answer is registered before the event is sent, since sendEvent delivers it
        // synchronously. Texts are appended to the caller's list, which is why tests that open the
        // menu twice clear it in between.
        e.roteiro.roteiro.responderMenu([&textos, resposta](QMenu* m) -> QAction* {
            for (QAction* a : m->actions()) textos << a->text();
            return resposta(m);
        });
        // The item's rectangle is in viewport coordinates, so the event goes to the viewport and
        // not to the table; the global position is mapped from the same point.
        const QPoint p = t->visualItemRect(t->item(linha, coluna)).center();
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, t->viewport()->mapToGlobal(p));
        QApplication::sendEvent(t->viewport(), &ev);
    }
};

}  // namespace

// The slash alone decides validity: "11" is invalid and reports no tooth, while "11/" is valid
// without references and "/CX" is valid without a tooth. In " 21 / cx . .res/ignored" the part
// after the second slash is dropped, the middle part splits into " cx ", " " and "res", and
// trimming with blanks removed leaves "cx" and "res". The text field loses only its outer spaces.
TEST(EntradaDigitada, TheEntryIsSplitAtTheSlashAndItsReferencesAtTheDotsKeptAsTyped) {
    const struct {
        const char* texto;
        bool valida;
        const char* dente;
        QStringList refs;
    } casos[] = {
        {"  11/CX.RES ", true, "11", {"CX", "RES"}},
        {"11", false, "", {}},
        {"11/", true, "11", {}},
        {" 21 / cx . .res/ignored", true, "21", {"cx", "res"}},
        {"/CX", true, "", {"CX"}},
    };
    for (const auto& c : casos) {
        const ReportPivexTypedEntry e = parseTypedEntry(QString::fromUtf8(c.texto));
        EXPECT_EQ(e.valid, c.valida) << c.texto;
        EXPECT_EQ(e.tooth, QLatin1String(c.dente)) << c.texto;
        EXPECT_EQ(e.references, c.refs) << c.texto;
        EXPECT_EQ(e.text, QString::fromUtf8(c.texto).trimmed());
    }
    EXPECT_TRUE(parseTypedEntry(QStringLiteral("   ")).text.isEmpty());
}

TEST(EntradaDigitada, TwoKnownReferencesAreStackedOnTheToothRegisteredAndListedOnce) {
    VistaDigitada v;
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.campo());
    QPointF ancora;
    // The anchor is read before typing, as the reference point for both arrows. With an anchor y
    // of 200, CX would be expected at 190 and RES at 200, both at the anchor's x.
    ASSERT_TRUE(v.odonto->regionAnchor(QStringLiteral("D11"), ancora));
    v.digitar(QStringLiteral("11/CX.RES"));

    const QList<CDesenho*> cx = v.odonto->drawingsForReference(QStringLiteral("CX"));
    const QList<CDesenho*> res = v.odonto->drawingsForReference(QStringLiteral("RES"));
    ASSERT_EQ(cx.size(), 1);
    ASSERT_EQ(res.size(), 1);
    EXPECT_DOUBLE_EQ(cx.first()->x, ancora.x());
    EXPECT_DOUBLE_EQ(cx.first()->y, ancora.y() - 10);
    EXPECT_DOUBLE_EQ(res.first()->x, ancora.x());
    EXPECT_DOUBLE_EQ(res.first()->y - cx.first()->y, 10.0);
    // The arrow belongs to region D11 although it sits 10 above the anchor. The region keeps its
    // "D" prefix, while findingTeeth() gives the bare number "11".
    EXPECT_EQ(v.odonto->drawingRegionRef(cx.first()), QStringLiteral("D11"));
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "RES"}));
    EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("CX")), QStringList{"11"});
    EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("RES")), QStringList{"11"});
    // The typed list has one row for each entry, not for each reference, whereas the marked list
    // above has a row for CX and another for RES.
    ASSERT_EQ(v.digitados()->rowCount(), 1);
    EXPECT_EQ(v.digitados()->item(0, 0)->text(), QStringLiteral("11/CX.RES"));
    EXPECT_TRUE(v.campo()->text().isEmpty());
}

TEST(EntradaDigitada, BadEntriesSayWhyAndKeepTheTextUnknownReferencesAreSkipped) {
    VistaDigitada v;
    ASSERT_TRUE(v.pronta());
    // Created after the view is ready, so messages sent during set-up are not counted and the
    // sizes below are exact.
    QSignalSpy estado(v.vista, &ReportFindingsPage::statusMessageRequested);

    v.digitar(QStringLiteral("11"));
    ASSERT_EQ(estado.size(), 1);
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Formato invalido. Use DENTE/REF.REF (ex.: 11/CX)."));
    EXPECT_EQ(v.campo()->text(), QStringLiteral("11"));

    v.digitar(QStringLiteral("99/CX"));
    ASSERT_EQ(estado.size(), 2);
    EXPECT_EQ(estado.last().at(0).toString(), QStringLiteral("Dente 99 nao encontrado no odontograma atual."));
    EXPECT_EQ(v.campo()->text(), QStringLiteral("99/CX"));
    // An entry refused for its tooth places nothing, even though its reference CX is in the
    // catalogue.
    EXPECT_TRUE(v.odonto->annotationReferences().isEmpty());

    // No reference: consumed, nothing placed, nothing listed.
    v.digitar(QStringLiteral("11/"));
    EXPECT_TRUE(v.campo()->text().isEmpty());
    EXPECT_TRUE(v.odonto->annotationReferences().isEmpty());
    EXPECT_EQ(v.digitados()->rowCount(), 0);

    // Only unknown references: consumed and not listed.
    v.digitar(QStringLiteral("11/XYZ"));
    EXPECT_TRUE(v.campo()->text().isEmpty());
    EXPECT_EQ(v.digitados()->rowCount(), 0);

    // A mixed entry is accepted for its known part: only CX is drawn, but the list keeps the whole
    // text, with XYZ in it.
    v.digitar(QStringLiteral("11/CX.XYZ"));
    EXPECT_EQ(v.odonto->annotationReferences(), QStringList{"CX"});
    ASSERT_EQ(v.digitados()->rowCount(), 1);
    EXPECT_EQ(v.digitados()->item(0, 0)->text(), QStringLiteral("11/CX.XYZ"));
    // Goes through every message recorded in the test, so it also covers the entries with unknown
    // references: tooth 11 exists and must not be reported as not found.
    for (const QList<QVariant>& m : estado)
        EXPECT_FALSE(m.at(0).toString().startsWith(QStringLiteral("Dente 11"))) << m.at(0).toString().toStdString();
}

TEST(EntradaDigitada, ALowerCaseReferenceFindsItsDescriptionButCarriesWhatWasTyped) {
    VistaDigitada v;
    ASSERT_TRUE(v.pronta());
    v.digitar(QStringLiteral("21/cx"));
    // Drawings are looked up by the reference as typed, so the query uses "cx"; the catalogue
    // itself holds only "CX".
    const QList<CDesenho*> cx = v.odonto->drawingsForReference(QStringLiteral("cx"));
    ASSERT_EQ(cx.size(), 1);
    EXPECT_TRUE(cx.first()->tag.startsWith(QStringLiteral("cx"))) << cx.first()->tag.toStdString();
    // The description's colour, found through the upper-case reference.
    EXPECT_EQ(QColor::fromRgba(cx.first()->cor).rgb(), QColor(0xE0, 0x30, 0x30).rgb());
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"cx"});
    EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("cx")), QStringList{"21"});
}

TEST(MenuAchados, DeleteMarkingRemovesTheFindingFromBothCanvasesSavesAndTellsTheHostOnce) {
    VistaDigitada v;
    ASSERT_TRUE(v.pronta());
    v.digitar(QStringLiteral("11/CX.RES"));
    v.digitar(QStringLiteral("21/CX"));
    // A CX arrow drawn on the document with the mouse too.
    ReportCanvas* doc = v.vista->documentCanvas();
    // This confirms the tool on the odontogram only; the hasPivexDrawing() check after the drag
    // shows that the document canvas drew with it.
    ASSERT_TRUE(v.escolher(4));
    doc->setPivexDescription(QStringLiteral("CX"), QStringLiteral("Carie"));
    arrastarWidget(doc, doc->toWidgetPoint({420, 260}), doc->toWidgetPoint({520, 320}));
    ASSERT_TRUE(doc->hasPivexDrawing(QStringLiteral("CX")));
    // CX now has two arrows on the odontogram and one on the document, yet the marked list still
    // has a single CX row.
    ASSERT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "RES"}));
    // With the old file gone, the one read at the end must have been written after this point.
    QFile::remove(v.vista->attendanceContext().odontogramAnnotationsFile);

    // Closed without a choice: nothing changes.
    QStringList textos;
    v.menuNaLinha(
        v.marcadas(), 0, [](QMenu*) -> QAction* { return nullptr; }, textos);
    EXPECT_EQ(textos, QStringList{"Excluir marcacao"});
    // The right click also makes its row the current one, even when the menu is closed without a
    // choice.
    EXPECT_EQ(v.marcadas()->currentRow(), 0);
    EXPECT_EQ(v.odonto->drawingsForReference(QStringLiteral("CX")).size(), 2);
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "RES"}));
    EXPECT_TRUE(v.removidos.isEmpty());

    textos.clear();
    // value(0) gives a null action for an empty menu, which counts as closing it, where at(0)
    // would be out of range.
    v.menuNaLinha(
        v.marcadas(), 0, [](QMenu* m) { return m->actions().value(0); }, textos);
    EXPECT_EQ(textos, QStringList{"Excluir marcacao"});
    EXPECT_TRUE(v.odonto->drawingsForReference(QStringLiteral("CX")).isEmpty());
    EXPECT_EQ(v.odonto->drawingsForReference(QStringLiteral("RES")).size(), 1);
    EXPECT_FALSE(doc->hasPivexDrawing(QStringLiteral("CX")));
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"RES"});
    EXPECT_TRUE(v.vista->findingTeeth(QStringLiteral("CX")).isEmpty());
    // Three CX drawings on two canvases were deleted, but the host is told once for the reference.
    EXPECT_EQ(v.removidos, QStringList{"CX"});
    // Saved: the annotations file is written again without CX.
    QFile arquivo(v.vista->attendanceContext().odontogramAnnotationsFile);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    EXPECT_TRUE(bytes.contains("RES"));
    // The opening quote is part of the pattern, so any string that starts with CX is caught,
    // including a longer tag, while CX in the middle of other text is not.
    EXPECT_FALSE(bytes.contains("\"CX"));
}

TEST(MenuAchados, TheMarkedListsMenuIsPortugueseInEnglishToo) {
    // Set before the view is built, so the whole view is created in English, and restored only
    // after the view is destroyed.
    Idioma lingua{QStringLiteral("en")};
    VistaDigitada v;
    ASSERT_TRUE(v.pronta());
    v.digitar(QStringLiteral("11/CX"));
    ASSERT_EQ(v.marcadas()->rowCount(), 1);
    QStringList textos;
    v.menuNaLinha(
        v.marcadas(), 0, [](QMenu*) -> QAction* { return nullptr; }, textos);
    EXPECT_EQ(textos, QStringList{"Excluir marcacao"});
    EXPECT_EQ(v.marcadas()->rowCount(), 1);
}

TEST(MenuAchados, DeleteFindingOnTheToothListRemovesItFromEveryToothAndClosedTheMenuDoesNothing) {
    // Each language gets a fresh view. An ASSERT that fails leaves the whole test, so a fatal
    // failure in "pt" means "en" is not run.
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        VistaDigitada v;
        ASSERT_TRUE(v.pronta());
        v.digitar(QStringLiteral("11/CX.RES"));
        v.digitar(QStringLiteral("21/CX"));
        ASSERT_EQ(v.vista->findingTeeth(QStringLiteral("CX")), (QStringList{"11", "21"}));
        // Tooth 11 chosen on the odontogram: its list shows CX and RES.
        ASSERT_TRUE(v.escolher(0));
        // The press and the release are at the same point, so the drag acts as a click. The point
        // is given in image coordinates and converted, and the next assertion confirms that it hit
        // tooth 11.
        const QPointF naCoroa = v.odonto->imageToWidget({46, 114});
        arrastarWidget(v.odonto, naCoroa, naCoroa, 0);
        ASSERT_EQ(v.vista->activeRegionRef(), QStringLiteral("D11"));
        QTableWidget* dente = v.vista->toothFindingsTable();
        ASSERT_EQ(dente->rowCount(), 2);
        // The row is found by the reference stored in the item's data, so the test does not depend
        // on row order or on displayed text; -1 means that CX is not listed.
        int linha = -1;
        for (int i = 0; i < dente->rowCount(); ++i)
            if (dente->item(i, 1)->data(Qt::UserRole + 1).toString() == QLatin1String("CX")) linha = i;
        ASSERT_GE(linha, 0);
        // Unlike the marked list's menu, this one follows the interface language.
        const QString esperado = QLatin1String(idioma) == QLatin1String("pt") ? QStringLiteral("Excluir achado")
                                                                              : QStringLiteral("Delete finding");

        QStringList textos;
        v.menuNaLinha(
            dente, linha, [](QMenu*) -> QAction* { return nullptr; }, textos, 1);
        EXPECT_EQ(textos, QStringList{esperado});
        EXPECT_EQ(dente->currentRow(), linha);
        EXPECT_EQ(dente->rowCount(), 2);
        EXPECT_EQ(v.odonto->drawingsForReference(QStringLiteral("CX")).size(), 2);
        EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("CX")), (QStringList{"11", "21"}));
        EXPECT_TRUE(v.removidos.isEmpty());

        textos.clear();
        v.menuNaLinha(
            dente, linha, [](QMenu* m) { return m->actions().value(0); }, textos, 1);
        EXPECT_EQ(textos, QStringList{esperado});
        EXPECT_TRUE(v.odonto->drawingsForReference(QStringLiteral("CX")).isEmpty()) << "on 21 too";
        EXPECT_EQ(v.odonto->drawingsForReference(QStringLiteral("RES")).size(), 1);
        EXPECT_TRUE(v.vista->findingTeeth(QStringLiteral("CX")).isEmpty());
        // Tooth 21 was never selected, so an empty D21 shows that the deletion is by reference and
        // not limited to the tooth whose list was clicked.
        EXPECT_TRUE(v.vista->regionFindings(QStringLiteral("D21")).isEmpty());
        EXPECT_EQ(v.referenciasMarcadas(), QStringList{"RES"});
        EXPECT_EQ(v.removidos, QStringList{"CX"});
        // Has to be fatal, because item(0, 1) on an empty table returns null and the next line
        // dereferences it.
        ASSERT_EQ(dente->rowCount(), 1);
        EXPECT_EQ(dente->item(0, 1)->data(Qt::UserRole + 1).toString(), QStringLiteral("RES"));
    }
}

TEST(EntradaDigitada, TheTypedFindingsShowOnTheOdontogramWithScreenshots) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        VistaDigitada v;
        ASSERT_TRUE(v.pronta());
        EXPECT_EQ(v.campo()->placeholderText(), QLatin1String(idioma) == QLatin1String("pt")
                                                    ? QStringLiteral("Ex: 11/CX.RES  (Enter)")
                                                    : QStringLiteral("E.g.: 11/CX.RES  (Enter)"));
        // The baseline is taken before typing; the check that it has no pixels in CX's colour
        // makes those counted afterwards attributable to the entry.
        const QImage antes = v.odonto->grab().toImage();
        v.digitar(QStringLiteral("11/CX.RES"));
        QTest::qWait(50);
        const QImage depois = v.odonto->grab().toImage();
        // The arrows painted, the first in its description's colour.
        EXPECT_EQ(pixelsDaCor(antes, QColor(0xE0, 0x30, 0x30), 29), 0);
        EXPECT_GT(pixelsDaCor(depois, QColor(0xE0, 0x30, 0x30), 29), 5);
        int mudados = 0;
        // The smaller of the two sizes bounds the loops so that pixel() is never asked for a point
        // outside either image. Each comparison adds 0 or 1.
        for (int y = 0; y < qMin(antes.height(), depois.height()); ++y)
            for (int x = 0; x < qMin(antes.width(), depois.width()); ++x)
                mudados += antes.pixel(x, y) != depois.pixel(x, y);
        // More pixels must have changed than those in CX's colour, so something besides the red
        // parts was painted too.
        EXPECT_GT(mudados, pixelsDaCor(depois, QColor(0xE0, 0x30, 0x30), 29));
        // The language is part of the file name, giving typed-entry-pt.png and typed-entry-en.png,
        // so the second pass does not overwrite the first.
        EXPECT_TRUE(v.e.janela->grab().save(pasta + QStringLiteral("/typed-entry-%1.png").arg(QLatin1String(idioma))));
    }
}

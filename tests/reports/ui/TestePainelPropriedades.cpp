// The object properties panel beside the canvas, driven through its real
// controls: what is enabled for which object, typing into the geometry,
// the image style and crop, the colours, the pending filters, and a font
// the box does not list; then a picture taken from the drop to the colour.
#include "JanelaCanvasPainel.h"

#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "reports/ui/ReportColorPaletteWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>

using namespace ozra::teste;

namespace {

// Finds the panel's controls in the widget tree of an open window and holds them as plain pointers
// owned by that window, so an instance must not be used after the window is gone. The tests
// address the lists by position: cores[0] is the button for `cor` and cores[1] the one for
// `corFundo`; geometria[0] edits X and geometria[2] the width.
struct Controles {
    ReportObjectPropertiesPanel* painel;
    QList<QDoubleSpinBox*> geometria;
    QList<QPushButton*> cores;
    explicit Controles(QWidget& janela)
        : painel(janela.findChild<ReportObjectPropertiesPanel*>(QStringLiteral("propertiesPanel"))) {
        geometria = painel->findChild<QGroupBox*>(QStringLiteral("geometryGroup"))->findChildren<QDoubleSpinBox*>();
        cores = painel->findChildren<QPushButton*>(QStringLiteral("colorPreview"));
    }
    // Compares the whole caption, so a translated control has to be asked for through textoIdioma
    // in the language the window was built with. Gives nullptr when nothing matches.
    template <typename T>
    T* com(const QString& texto) const {
        for (T* w : painel->findChildren<T*>())
            if (w->text() == texto) return w;
        return nullptr;
    }
    // Recognises the combo box by its contents: it is the one with an entry whose data is "E".
    // findData gives -1 when a box lacks it.
    QComboBox* estiloImagem() const {
        for (QComboBox* c : painel->findChildren<QComboBox*>())
            if (c->findData(QStringLiteral("E")) >= 0) return c;
        return nullptr;
    }
    // Takes the first combo box that is not the image style one, so another combo box placed ahead
    // of it in the panel would be returned instead.
    QComboBox* fonte() const {
        for (QComboBox* c : painel->findChildren<QComboBox*>())
            if (c != estiloImagem()) return c;
        return nullptr;
    }
    /// Replaces the number of a spin box by typing `texto`, key by key.
    static void digitar(QAbstractSpinBox* caixa, const QString& texto) {
        caixa->setFocus();
        // With the old number selected, the first key replaces it; otherwise the keys would be
        // inserted into the existing digits.
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        // Lets pending repaints run, so that pixels read from the canvas afterwards show the new
        // value.
        QApplication::processEvents();
    }
};

/// Installs a colour answer while it lives.
struct CorRespondida {
    // Counts how often a colour was asked for, which tells an ignored click from one answered with
    // the same colour.
    int pedidos = 0;
    // The answer that was installed before, put back by the destructor; nested instances therefore
    // unwind in the right order.
    EscolhaCor anterior;
    // The lambda keeps `this`, so the object must stay where it was built while the answer is
    // installed. The colour is captured by value because the argument may be a temporary. An
    // invalid QColor plays the part of a cancelled dialog.
    explicit CorRespondida(const QColor& cor)
        : anterior(definirEscolhaCor([this, cor](const QColor&, QWidget*) {
              ++pedidos;
              return cor;
          })) {}
    ~CorRespondida() { definirEscolhaCor(anterior); }
};

}  // namespace

TEST(PainelPropriedades, WhatIsEnabledFollowsTheSelectionItsKindAndReadOnly) {
    auto d = documentoPequeno();
    // One object for each case the panel tells apart below: 0 is a filled box, 1 a picture (kind
    // 10) and 2 a text (kind 7).
    d->desenhos << quadroCheio(40, 40, 140, 120, qRgb(200, 30, 30)) << novoObjeto(10, 200, 40, 300, 120)
                << novoObjeto(7, 320, 40, 420, 80, QStringLiteral("t"));
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), QString());
    Controles c(j.janela);
    ASSERT_NE(c.painel, nullptr);
    ASSERT_EQ(c.geometria.size(), 4);
    ASSERT_EQ(c.cores.size(), 2);
    // Collects the enabled buttons, spin boxes, combo boxes and palette, named by object name or
    // else by their text. Names starting with "qt_" belong to children Qt creates inside its own
    // widgets and would distort the count. A control with neither name nor text still adds an
    // empty entry, so the size stays right.
    const auto habilitados = [&] {
        QStringList r;
        for (QWidget* w : c.painel->findChildren<QWidget*>())
            if (w->isEnabled() && !w->objectName().startsWith(QLatin1String("qt_")) &&
                (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                 qobject_cast<QComboBox*>(w) || qobject_cast<ReportColorPaletteWidget*>(w)))
                r << (w->objectName().isEmpty() ? w->property("text").toString() : w->objectName());
        return r;
    };
    const auto rotulosHabilitados = [&] {
        int n = 0;
        // Each comparison adds 0 or 1. The title is left out because it stays enabled even when no
        // object is selected.
        for (QLabel* l : c.painel->findChildren<QLabel*>()) n += l->isEnabled() && l->objectName() != "panelTitle";
        return n;
    };
    EXPECT_TRUE(habilitados().isEmpty()) << habilitados().join(',').toStdString();
    EXPECT_EQ(rotulosHabilitados(), 0);
    EXPECT_TRUE(c.painel->findChild<QLabel*>("panelTitle")->isEnabled());
    // No object is selected yet, so both slots have nothing to write to; the test is that they
    // return normally.
    c.painel->applyToDrawing();
    c.painel->applyPaletteColor(Qt::red);

    j.canvas->selectObject(0);
    // Compares pointers: the panel edits the document's own object, not a copy.
    EXPECT_EQ(c.painel->drawing(), d->desenhos[0]);
    // The geometry, both colours, Fill and the palette; and "G-", "G+" and
    // "1:1", which only the empty panel disables.
    EXPECT_EQ(habilitados().size(), 11) << habilitados().join(',').toStdString();
    EXPECT_TRUE(c.com<QCheckBox>(textoIdioma("Preencher", "Fill"))->isEnabled());
    EXPECT_FALSE(c.estiloImagem()->isEnabled());
    EXPECT_GT(rotulosHabilitados(), 0);

    j.canvas->selectObject(1);
    EXPECT_TRUE(c.estiloImagem()->isEnabled());
    EXPECT_FALSE(c.fonte()->isEnabled());
    EXPECT_FALSE(c.cores[1]->isEnabled()) << "a picture has no background";
    j.canvas->selectObject(2);
    EXPECT_TRUE(c.fonte()->isEnabled());
    EXPECT_FALSE(c.estiloImagem()->isEnabled());

    // Read-only: nothing to edit, and the slots called directly write nothing.
    c.painel->setReadOnly(true);
    EXPECT_EQ(habilitados(), (QStringList{"G-", "G+", "1:1"})) << "they edit nothing";
    // The JSON of the whole object is the reference, so a write to any saved property would show,
    // not just one to the colours.
    const QJsonObject antes = d->desenhos[2]->paraJson();
    QSignalSpy mudou(c.painel, &ReportObjectPropertiesPanel::objectChanged);
    // A valid colour is on offer, so a click that slipped past the read-only state would alter the
    // object and fail the comparison.
    CorRespondida resposta(QColor(10, 200, 30));
    c.painel->applyToDrawing();
    c.painel->applyPaletteColor(Qt::red);
    // Emits the signal directly, because a simulated mouse click on a disabled button would never
    // reach the slot.
    QMetaObject::invokeMethod(c.cores[0], "clicked");
    EXPECT_EQ(d->desenhos[2]->paraJson(), antes);
    EXPECT_EQ(mudou.size(), 0);
}

TEST(PainelPropriedades, TypingIntoTheGeometryMovesTheObjectOnTheCanvasKeystrokeByKeystroke) {
    auto d = documentoPequeno();
    // The panel shows millimetres at 4 report units each. The width here is 140 - 40.3 = 99.7
    // units, or 24.925 mm, which one decimal cannot hold; the rounding shows up below.
    CDesenho* q = quadroCheio(40.3, 40, 140, 120, qRgb(200, 30, 30));
    q->fonte = QStringLiteral("Fonte Que Ninguem Instalou");
    d->desenhos << q;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), QString());
    j.canvas->selectObject(0);
    Controles c(j.janela);
    EXPECT_TRUE(perto(j.em(QPointF(60, 80)), QColor(200, 30, 30)));
    QSignalSpy mudou(c.painel, &ReportObjectPropertiesPanel::objectChanged);
    Controles::digitar(c.geometria[0], QStringLiteral("20"));
    // The "2" puts X at 8 units, then "20" puts it at 80.
    EXPECT_EQ(mudou.size(), 2) << "one per keystroke";
    EXPECT_DOUBLE_EQ(q->x, 80);
    // 24.925 mm becomes 24.9 mm, which is 99.6 units. X2 is written as X plus that width, so
    // moving the object carries its right edge along.
    EXPECT_NEAR(q->x2, 80 + 99.6, 1e-9) << "the width rounded to 0.1 mm at the first write";
    EXPECT_EQ(q->fonte, "Fonte Que Ninguem Instalou") << "an unlisted font survives";
    // The object now spans 80 to 179.6: the point at 60 has been uncovered and the one at 170,
    // outside before, is covered.
    EXPECT_FALSE(perto(j.em(QPointF(60, 80)), QColor(200, 30, 30)));
    EXPECT_TRUE(perto(j.em(QPointF(170, 80)), QColor(200, 30, 30)));

    // A negative width puts X2 left of X.
    Controles::digitar(c.geometria[2], QStringLiteral("-10"));
    // -10 mm is -40 units, so X2 = 80 - 40 = 40. X keeps its value; the two edges are not swapped
    // into order.
    EXPECT_DOUBLE_EQ(q->x2, 40);
    EXPECT_DOUBLE_EQ(q->x, 80);

    // Another object shown: the extra font entry goes; an object without a
    // font gets the default at its first change.
    const int entradas = c.fonte()->count();
    CDesenho* semFonte = quadroCheio(300, 40, 400, 120, qRgb(30, 30, 200));
    d->desenhos << semFonte;
    j.canvas->selectObject(1);
    EXPECT_EQ(c.fonte()->count(), entradas - 1);
    // A change in one box writes the panel's other values too, which is how the font, its size and
    // the image style get set by typing a coordinate.
    Controles::digitar(c.geometria[1], QStringLiteral("12"));
    EXPECT_EQ(semFonte->fonte, "Microsoft Sans Serif");
    EXPECT_EQ(semFonte->tamanhoFonte, 10);
    EXPECT_EQ(semFonte->estiloImagem, "N");
}

TEST(PainelPropriedades, ImageStyleAndCropWriteTheCropAsTheyShould) {
    auto d = documentoPequeno();
    CDesenho* q = novoObjeto(10, 40, 40, 140, 120);
    // Lower case and padded with spaces, to show that the style is compared exactly as stored.
    q->estiloImagem = QStringLiteral(" n ");
    q->corteX = 10;
    q->corteY = 10;
    q->corteX2 = 60;
    q->corteY2 = 60;
    // A pan other than zero, so that its reset by the style change can be seen.
    q->panX = 4;
    d->desenhos << q;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), QString());
    j.canvas->selectObject(0);
    Controles c(j.janela);
    QCheckBox* cortar = c.com<QCheckBox>(textoIdioma("Cortar", "Crop"));
    ASSERT_NE(cortar, nullptr);
    EXPECT_TRUE(cortar->isChecked());
    EXPECT_EQ(c.estiloImagem()->currentIndex(), 0) << "\" n \" matches no entry: 1:1";
    // From here the steps build on one another: each one starts from the crop the previous one
    // left.
    c.estiloImagem()->setCurrentIndex(1);
    EXPECT_EQ(q->estiloImagem, "A");
    // A newly chosen style discards the old crop and pan: the crop goes back to the whole picture,
    // 0 to 100 percent.
    EXPECT_EQ((QList<int>{q->corteX, q->corteY, q->corteX2, q->corteY2, q->panX}), (QList<int>{0, 0, 100, 100, 0}));
    QTest::mouseClick(cortar, Qt::LeftButton);
    // Four zeros mean no crop, which differs from the full 0 to 100 frame above.
    EXPECT_EQ((QList<int>{q->corteX, q->corteY, q->corteX2, q->corteY2}), (QList<int>{0, 0, 0, 0}));
    QTest::mouseClick(cortar, Qt::LeftButton);
    // Checking the box again does not bring back an earlier crop; it starts from a frame 5 percent
    // in from each side.
    EXPECT_EQ((QList<int>{q->corteX, q->corteY, q->corteX2, q->corteY2}), (QList<int>{5, 5, 95, 95}));
}

TEST(PainelPropriedades, ColoursFromTheDialogAndThePaletteAndTheFiltersMessage) {
    auto d = documentoPequeno();
    CDesenho* q = quadroCheio(40, 40, 140, 120, qRgb(200, 30, 30));
    // Zero is an ARGB value with alpha 0, so the object starts without a fill and choosing a
    // background also has to switch Fill on.
    q->corFundo = 0;
    d->desenhos << q;
    JanelaCanvasPainel j;
    j.mostrar();
    j.canvas->setReport(d.get(), QString());
    j.canvas->selectObject(0);
    Controles c(j.janela);
    QSignalSpy mudou(c.painel, &ReportObjectPropertiesPanel::objectChanged);
    {
        // The inner block ends this answer before the cancelled one is installed.
        CorRespondida resposta(QColor(10, 200, 30));
        QTest::mouseClick(c.cores[1], Qt::LeftButton);
        EXPECT_EQ(resposta.pedidos, 1);
    }
    EXPECT_EQ(mudou.size(), 2) << "once from Fill, once from the dialog";
    EXPECT_EQ(QColor::fromRgba(static_cast<QRgb>(q->corFundo)), QColor(10, 200, 30));
    // The button shows the colour in hexadecimal: 10, 200, 30 is 0a, c8, 1e.
    EXPECT_EQ(c.cores[1]->styleSheet(), "background:#0ac81e;");
    EXPECT_TRUE(perto(j.em(QPointF(90, 80)), QColor(10, 200, 30))) << cor(j.em(QPointF(90, 80)));
    {
        CorRespondida cancelada{QColor()};
        QTest::mouseClick(c.cores[0], Qt::LeftButton);
    }
    EXPECT_EQ(mudou.size(), 2) << "a cancelled dialog changes nothing";

    auto* paleta = c.painel->findChild<ReportColorPaletteWidget*>();
    ASSERT_NE(paleta, nullptr);
    // The palette itself says where swatch 3 lies, so this test does not depend on its layout. The
    // colour goes to `cor`, not to the background.
    QTest::mouseClick(paleta, Qt::LeftButton, Qt::NoModifier, paleta->retanguloAmostra(3).center());
    EXPECT_EQ(QColor::fromRgba(static_cast<QRgb>(q->cor)), paleta->cores()[3]);
    EXPECT_EQ(mudou.size(), 3);
    EXPECT_EQ(c.cores[0]->styleSheet(), QStringLiteral("background:%1;").arg(paleta->cores()[3].name()));

    QCheckBox* filtros = c.com<QCheckBox>(textoIdioma("Filtros", "Filters"));
    ASSERT_NE(filtros, nullptr);
    EXPECT_FALSE(filtros->isEnabled());
    // Called directly because the check box is disabled and cannot be clicked. The message is
    // recorded in the window's script, where its title and text can be read.
    c.painel->showPendingFilter();
    ASSERT_EQ(j.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(j.roteiro.roteiro.mostradas[0].titulo, textoIdioma("Filtros", "Filters"));
    EXPECT_TRUE(j.roteiro.roteiro.mostradas[0].texto.contains(textoIdioma("gama", "gamma")));
}

TEST(PainelPropriedades, APictureDroppedCroppedFromTheMenuCentredAndColouredInThePanel) {
    const QString foto = gravarQuadrantes(QDir(pastaPessoal()).filePath("paciente/Imagens/ponta.png"), 100, 80, 4000);
    auto d = documentoPequeno();
    for (const char* codigo : {"pt-BR", "en-US"}) {
        // Declared before the window, so the window is built in this language and destroyed before
        // the language object is.
        Idioma idioma{QLatin1String(codigo)};
        // Both rounds share the document. qDeleteAll frees the objects but leaves their pointers
        // in the list, so the clear has to follow before a new window reads it.
        qDeleteAll(d->desenhos);
        d->desenhos.clear();
        JanelaCanvasPainel j;
        j.mostrar();
        j.canvas->setReport(d.get(), QDir(pastaPessoal()).filePath("paciente"));
        QMimeData dados;
        dados.setUrls({QUrl::fromLocalFile(foto)});
        // Mouse and drop events are in widget pixels, while the object positions are in report
        // units.
        const QPoint ponto = j.canvas->toWidgetPoint(QPointF(100, 100)).toPoint();
        QDragEnterEvent entrada(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        // The entry has to come first: Qt delivers a drop to the widget that accepted the drag.
        QApplication::sendEvent(j.canvas, &entrada);
        QDropEvent queda(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(j.canvas, &queda);
        ASSERT_EQ(d->desenhos.size(), 1);
        CDesenho* q = d->desenhos[0];
        j.menu(QPointF(100, 100), "menuCropImage");
        // The menu entry yields the same 5 to 95 frame as the panel's check box.
        EXPECT_EQ((QList<int>{q->corteX, q->corteY, q->corteX2, q->corteY2}), (QList<int>{5, 5, 95, 95}));
        j.menu(QPointF(100, 100), "menuAlignCenterH");
        EXPECT_DOUBLE_EQ(q->x, 250);
        Controles c(j.janela);
        // 250 units / 4 = 62.5 mm. Nothing here selects the object by hand, so the value also
        // shows that the panel follows a dropped picture.
        EXPECT_DOUBLE_EQ(c.geometria[0]->value(), 62.5) << "the panel shows the moved picture";
        auto* paleta = c.painel->findChild<ReportColorPaletteWidget*>();
        QTest::mouseClick(paleta, Qt::LeftButton, Qt::NoModifier, paleta->retanguloAmostra(1).center());
        EXPECT_EQ(QColor::fromRgba(static_cast<QRgb>(q->cor)), paleta->cores()[1]);
        // The crop shows the inner 90 %: the red quarter begins 5 % in.
        EXPECT_TRUE(perto(j.em(QPointF(q->x + 10, q->y + 10)), QColor(220, 0, 0)))
            << cor(j.em(QPointF(q->x + 10, q->y + 10)));
        j.janela.grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-canvas/panel-%1.png")
                                 .arg(QLatin1String(codigo).left(2)));
        j.escolher(QString(), QStringLiteral("menu-%1.png").arg(QLatin1String(codigo).left(2)));
        j.cliqueDireito(QPointF(q->x + 20, q->y + 20));
        EXPECT_EQ(j.textos.size(), 18) << "the menu of a picture, without the viewer entry";
    }
}

TEST(PainelPropriedades, PushedToItsNarrowestBesideTheCanvasEveryCaptionShowsWhole) {
    // The editor window puts the panel in a splitter beside the canvas: the
    // user drags the canvas as wide as it goes. Every label and check box of
    // the panel keeps the width its text needs ("Backgr", "Increase %" cut
    // in the English window before).
    aplicacao();
    for (const char* idioma : {"en-US", "pt-BR"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua(QString::fromLatin1(idioma));
        QSplitter divisor;
        // Otherwise the splitter could fold the panel away to nothing instead of stopping at its
        // minimum width.
        divisor.setChildrenCollapsible(false);
        divisor.addWidget(new QWidget);
        // The splitter becomes the parent of both widgets and deletes them with itself.
        auto* painel = new ReportObjectPropertiesPanel;
        divisor.addWidget(painel);
        divisor.resize(1100, 700);
        divisor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&divisor));
        // Asks for far more than the 1100 pixels available; the splitter shares out the space and
        // holds the panel at its minimum width.
        divisor.setSizes({5000, 1});
        QApplication::processEvents();
        int vistos = 0;
        for (QWidget* w : painel->findChildren<QWidget*>()) {
            auto* rotulo = qobject_cast<QLabel*>(w);
            auto* caixa = qobject_cast<QCheckBox*>(w);
            // Hidden captions are skipped because their width need not come from the current
            // layout.
            if ((!rotulo && !caixa) || !w->isVisible()) continue;
            const QString texto = rotulo ? rotulo->text() : caixa->text();
            if (texto.isEmpty()) continue;
            ++vistos;
            EXPECT_GE(w->width(), w->minimumSizeHint().width())
                << "\"" << texto.toStdString() << "\" is cut: " << w->width() << " of " << w->minimumSizeHint().width()
                << " pixels";
        }
        // Without this count the test would also pass if the loop found no captions at all.
        EXPECT_GT(vistos, 10) << "the panel shows its captions";
    }
}

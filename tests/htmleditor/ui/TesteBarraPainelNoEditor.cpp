// The toolbar and the page panel inside the assembled document editor, as
// the user meets them: the row buttons and pickers found by object name
// format the section being edited and follow it when another becomes
// active, the source view turns the formatting off and back, dictation and
// the colour dialogs (answered through the seam); the panel's cards, "+",
// "-" and context menu change the document's pages, and a real drag of a
// card reorders them. Screenshots of the editor's toolbar in both
// languages, wide and narrow.
#include "ApoioEditor.h"
#include "ApoioPainel.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlEditorPagePanel.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/ToolbarIcons.h"
#include "support/Espera.h"
#include "support/JanelaAtiva.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorProprio.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// The document text with the header `cabecalho` and the body pages "p1" .. "pn".
QString documento(int paginas, const QString& cabecalho = QString()) {
    // Builds the saved form the editor loads: version marker, header block, numbered body pages,
    // footer block. The header goes in before any page is appended, so its arg() cannot touch the
    // page placeholders. With zero pages the text has no body block at all.
    QString texto =
        QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n%1\n<!--OZ_HEADER_END-->\n").arg(cabecalho);
    // One arg() replaces all three occurrences of %1, so page 2 gets start marker 2, the text "p2"
    // and end marker 2. The tests recognise pages by this text after they are moved, copied or
    // removed.
    for (int i = 1; i <= paginas; ++i)
        texto += QStringLiteral("<!--OZ_BODY_PAGE_START:%1-->\n<p>p%1</p>\n<!--OZ_BODY_PAGE_END:%1-->\n").arg(i);
    return texto + QStringLiteral("<!--OZ_FOOTER_START-->\n<!--OZ_FOOTER_END-->");
}

/// The assembled editor shown with a document, and its controls by object name.
struct EditorMontado {
    // Must stay declared before the widget: members are built in declaration order and destroyed
    // in reverse, so the language is set before the widget creates its texts and lasts until the
    // widget is gone.
    Idioma idioma;
    HtmlEditorWidget widget;

    explicit EditorMontado(int paginas = 1, const char* codigo = "pt-BR", const QSize& tamanho = QSize(1500, 1000),
                           const QString& cabecalho = QString())
        : idioma(codigo) {
        widget.loadDocument(documento(paginas, cabecalho));
        mostrar(widget, tamanho);
    }
    // Searches again on each call, starting from the card currently on the stage. Call it anew
    // after a page change instead of keeping the pointer. Gives null when there is no card or no
    // section with that name.
    HtmlTextEdit* secao(const char* nome) const {
        QWidget* cartao = cartaoNoPalco(widget);
        return cartao ? cartao->findChild<HtmlTextEdit*>(QLatin1String(nome)) : nullptr;
    }
    // The key is the object name without its prefix: "italic" finds "action_italic". An unknown
    // key gives null.
    QAction* acao(const char* chave) const {
        return widget.findChild<QAction*>(QStringLiteral("action_") + QLatin1String(chave));
    }
    QToolBar* linha(int n) const { return widget.findChild<QToolBar*>(QStringLiteral("toolbarRow%1").arg(n)); }
    /// The control a toolbar row shows for the action with the key.
    QWidget* botao(const char* chave) const {
        // Controls wrap between rows with the editor's width, so the row of an action is not known
        // beforehand and all five are asked. A row that does not hold the action answers null. The
        // rows themselves are not checked, so all five must exist.
        for (int n = 1; n <= 5; ++n)
            if (QWidget* w = linha(n)->widgetForAction(acao(chave))) return w;
        return nullptr;
    }
    template <class T = QWidget>
    T* filho(const char* nome) const {
        // The default type lets a test check a plain property such as isEnabled() without naming
        // the control's class.
        return widget.findChild<T*>(QLatin1String(nome));
    }
    QListWidget* lista() const { return filho<QListWidget>("htmlEditorPageList"); }
    // The point is in viewport coordinates, so clicks that use it go to lista()->viewport(), not
    // to the list itself.
    QPoint centro(int linha) const { return lista()->visualItemRect(lista()->item(linha)).center(); }
    /// The source-view toggle of the bottom bar (it has a text, no object name).
    QToolButton* fonte() const {
        for (auto* b : widget.findChildren<QToolButton*>())
            if (b->text() == QLatin1String("< > Source HTML")) return b;
        return nullptr;
    }
    QStringList textos() const { return textosDasPaginas(widget); }
    /// The caret of section `nome` at `posicao`, with no selection.
    void caret(const char* nome, int posicao) {
        // textCursor() returns a copy, so the moved cursor has to be set back to take effect.
        // setPosition() also moves the anchor, which is what drops a selection.
        QTextCursor c = secao(nome)->textCursor();
        c.setPosition(posicao);
        secao(nome)->setTextCursor(c);
    }
    QTextCharFormat em(const char* nome, int posicao) const {
        // A cursor's charFormat() describes the character before it, hence the + 1: for character
        // 0 the cursor stands at position 1. A separate cursor on the document leaves the user's
        // caret where it is.
        QTextCursor c(secao(nome)->document());
        c.setPosition(posicao + 1);
        return c.charFormat();
    }
};

}  // namespace

TEST(BarraNoEditor, TheRowButtonsFormatTheActiveSectionAndShowItsFormat) {
    EditorMontado e(1, "pt-BR", QSize(1500, 1000), QStringLiteral("<p>cabecalho</p>"));
    ASSERT_TRUE(e.secao("bodyEdit") && e.secao("headerEdit"));
    // Position 1 lies between "p" and "1", with nothing selected. The checks on character 0
    // therefore expect a button to format the existing text around the caret, not just what is
    // typed next.
    e.caret("bodyEdit", 1);
    ASSERT_TRUE(e.botao("italic"));
    QTest::mouseClick(e.botao("italic"), Qt::LeftButton);
    EXPECT_TRUE(e.em("bodyEdit", 0).fontItalic()) << "the body is the section edited at first";
    EXPECT_TRUE(e.acao("italic")->isChecked());

    auto* tamanho = e.filho<QDoubleSpinBox>("fontSizeSpin");
    ASSERT_TRUE(tamanho);
    tamanho->setFocus();
    // With the old value selected, the typed digits replace it instead of being added to it. No
    // Enter follows, so the size has to reach the text while typing.
    tamanho->selectAll();
    QTest::keyClicks(tamanho, QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(e.em("bodyEdit", 0).fontPointSize(), 14.0);

    // The header button makes the header the section the toolbar formats.
    QTest::mouseClick(e.botao("header"), Qt::LeftButton);
    ASSERT_TRUE(e.secao("headerEdit")->isVisible());
    EXPECT_FALSE(e.acao("italic")->isChecked()) << "the header's own format shows";
    auto* negrito = e.filho<QToolButton>("boldSplitButton");
    ASSERT_TRUE(negrito);
    // The face of the split button (its left part) runs "bold"; the arrow opens the weights.
    QTest::mouseClick(negrito, Qt::LeftButton, Qt::NoModifier, QPoint(6, negrito->height() / 2));
    // "cabecalho" has nine letters, so positions 0 to 8 cover the whole header word. 75 is QFont's
    // Bold weight.
    for (int p = 0; p < 9; ++p) EXPECT_EQ(e.em("headerEdit", p).fontWeight(), 75) << p;
    EXPECT_TRUE(e.acao("bold")->isChecked());
    EXPECT_NE(e.em("bodyEdit", 0).fontWeight(), 75) << "the body is left alone";
    // The spin box was left at 14 by the body; another value shows that it was refreshed when the
    // header became active.
    EXPECT_NE(tamanho->value(), 14.0) << "the header's size shows";

    // Back in the body, its format shows again and the buttons reach it.
    QFocusEvent entrada(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(e.secao("bodyEdit"), &entrada);
    EXPECT_TRUE(e.acao("italic")->isChecked());
    EXPECT_FALSE(e.acao("bold")->isChecked());
    EXPECT_DOUBLE_EQ(tamanho->value(), 14.0);
    e.caret("bodyEdit", 1);
    QTest::mouseClick(e.botao("underline"), Qt::LeftButton);
    EXPECT_TRUE(e.em("bodyEdit", 0).fontUnderline());
    // The header was formatted last; this catches a toolbar that still writes to the previous
    // section.
    EXPECT_FALSE(e.em("headerEdit", 0).fontUnderline());
}

TEST(BarraNoEditor, CtrlBAndTheWeightsBehindTheSplitButtonsArrowSetTheWeight) {
    EditorMontado e(1);
    e.caret("bodyEdit", 1);
    ASSERT_TRUE(pressionarNoFoco(e.secao("bodyEdit"), Qt::Key_B, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return e.em("bodyEdit", 0).fontWeight() == 75; })) << "Ctrl+B through the bold action";
    EXPECT_TRUE(e.acao("bold")->isChecked());

    // The arrow opens the weights' menu; "Seminegrito" is clicked in it as it shows.
    auto* negrito = e.filho<QToolButton>("boldSplitButton");
    ASSERT_TRUE(negrito);
    // Collects the entries in menu order. It stays empty if no menu ever opens, and the comparison
    // below then fails.
    QStringList vistas;
    QTimer relogio;
    // The click on the arrow does not return while the menu is open, so the menu has to be
    // answered from inside its own event loop. The timer polls every 20 ms and must be running
    // before that click.
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Stopped before the entry is clicked, so that a later tick cannot read the same menu
        // again and list its entries twice.
        relogio.stop();
        QAction* escolhida = nullptr;
        for (QAction* a : menu->actions()) {
            vistas << a->text();
            if (a->text() == QLatin1String("Seminegrito")) escolhida = a;
        }
        // Without the expected entry the menu is closed all the same; otherwise its event loop
        // would keep the test waiting instead of letting it fail.
        if (escolhida)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(escolhida).center());
        else
            menu->close();
    });
    relogio.start();
    // Four pixels from the right edge falls on the arrow part; the same button clicked at x = 6
    // applies bold.
    QTest::mouseClick(negrito, Qt::LeftButton, Qt::NoModifier, QPoint(negrito->width() - 4, negrito->height() / 2));
    // Needed when no popup appeared: the timer would otherwise go on ticking.
    relogio.stop();
    EXPECT_EQ(vistas, (QStringList{"Normal", "Seminegrito", "Negrito", "Extra"}));
    // 63 is QFont's DemiBold, between Normal at 50 and Bold at 75.
    EXPECT_EQ(e.em("bodyEdit", 0).fontWeight(), 63);
    // Both icons are rendered at the same size and compared pixel by pixel, so the expected one
    // must be painted with the same letters and colours as the button's face.
    const QImage face = negrito->icon().pixmap(QSize(20, 20)).toImage();
    EXPECT_EQ(face, paintLetterIcon(QStringLiteral("Sb"), Qt::white, QColor()).pixmap(QSize(20, 20)).toImage())
        << "the face shows the weight";
}

TEST(BarraNoEditor, TheSourceViewTurnsTheFormattingOffAndLeavingItTurnsItOn) {
    EditorMontado e(1);
    ASSERT_TRUE(e.fonte());
    QTest::mouseClick(e.fonte(), Qt::LeftButton);
    ASSERT_TRUE(e.fonte()->isChecked());
    // These act on the formatted text or its undo history, which the source view does not offer.
    // The named controls in the next loop are checked as widgets because they are looked up by
    // their own object names.
    for (const char* chave : {"italic", "bold", "undo", "redo", "align_center", "text_color", "clear_format"})
        EXPECT_FALSE(e.acao(chave)->isEnabled()) << chave;
    for (const char* nome : {"boldSplitButton", "fontFamilyCombo", "fontSizeSpin", "blockStyleCombo",
                             "lineSpacingCombo", "paragraphSpacingSpin"})
        EXPECT_FALSE(e.filho(nome)->isEnabled()) << nome;
    // The counterpart of the lists above: actions on the document or on the panels must not be
    // caught when formatting is turned off.
    for (const char* chave :
         {"open", "save", "import", "header", "link", "image", "image_panel", "new", "mic", "chat", "pdf"})
        EXPECT_TRUE(e.acao(chave)->isEnabled()) << chave;

    QTest::mouseClick(e.fonte(), Qt::LeftButton);
    ASSERT_FALSE(e.fonte()->isChecked());
    for (const char* nome : {"boldSplitButton", "fontSizeSpin"}) EXPECT_TRUE(e.filho(nome)->isEnabled()) << nome;
    EXPECT_TRUE(e.acao("italic")->isEnabled());

    // Typed text is undone and done again through the row's buttons.
    e.caret("bodyEdit", 2);
    QTest::keyClicks(e.secao("bodyEdit"), QStringLiteral("x"));
    ASSERT_EQ(e.secao("bodyEdit")->toPlainText(), QStringLiteral("p1x"));
    ASSERT_TRUE(e.acao("undo")->isEnabled());
    QTest::mouseClick(e.botao("undo"), Qt::LeftButton);
    EXPECT_EQ(e.secao("bodyEdit")->toPlainText(), QStringLiteral("p1"));
    ASSERT_TRUE(e.acao("redo")->isEnabled());
    QTest::mouseClick(e.botao("redo"), Qt::LeftButton);
    EXPECT_EQ(e.secao("bodyEdit")->toPlainText(), QStringLiteral("p1x"));
    EXPECT_FALSE(e.acao("redo")->isEnabled()) << "nothing left to redo";
}

TEST(BarraNoEditor, DictationAndTheColourDialogsGoThroughTheEditor) {
    // Declared before the editor, so the scripted answers are in place when it is built and are
    // still there when it is destroyed.
    RoteiroInstalado r;
    EditorMontado e(1);
    QAction* mic = e.acao("mic");
    // The listening state is set from outside through this call; the button's click is expected to
    // raise one request signal.
    e.widget.setVoiceDictationListening(true);
    EXPECT_TRUE(mic->isChecked());
    EXPECT_EQ(mic->toolTip(), QStringLiteral("Ouvindo... (clique para pausar)"));
    QSignalSpy ditado(&e.widget, &HtmlEditorWidget::voiceDictationRequested);
    QTest::mouseClick(e.botao("mic"), Qt::LeftButton);
    EXPECT_EQ(ditado.count(), 1);
    e.widget.setVoiceDictationListening(false);
    EXPECT_FALSE(mic->isChecked());
    EXPECT_EQ(mic->toolTip(), QStringLiteral("Ditado por Voz"));

    e.caret("bodyEdit", 1);
    // The three answers are used in the order they are queued, one per dialog: text colour,
    // highlight, then text colour again. The clicks below must keep that order.
    r.roteiro.responderDialogo([](QDialog* d) {
        auto* cores = qobject_cast<QColorDialog*>(d);
        EXPECT_EQ(cores ? cores->windowTitle() : QString(), QStringLiteral("Select Text Color"));
        // A dialog of another type is rejected, so the failed title check is reported without
        // dereferencing null.
        if (!cores) return int(QDialog::Rejected);
        cores->setCurrentColor(QColor(0x20, 0x40, 0xC0));
        return int(QDialog::Accepted);
    });
    r.roteiro.responderDialogo([](QDialog* d) {
        auto* cores = qobject_cast<QColorDialog*>(d);
        EXPECT_EQ(cores ? cores->windowTitle() : QString(), QStringLiteral("Select Highlight Color"));
        if (!cores) return int(QDialog::Rejected);
        cores->setCurrentColor(QColor(Qt::yellow));
        return int(QDialog::Accepted);
    });
    // Red is chosen before the dialog is rejected, so a colour applied in spite of the cancel
    // would show as red instead of the earlier blue.
    r.roteiro.responderDialogo([](QDialog* d) {
        if (auto* cores = qobject_cast<QColorDialog*>(d)) cores->setCurrentColor(QColor(Qt::red));
        return int(QDialog::Rejected);
    });
    QSignalSpy antes(&e.widget, &HtmlEditorWidget::htmlChanged);
    QTest::mouseClick(e.botao("text_color"), Qt::LeftButton);
    EXPECT_EQ(e.em("bodyEdit", 0).foreground().color(), QColor(0x20, 0x40, 0xC0));
    QTest::mouseClick(e.botao("highlight"), Qt::LeftButton);
    EXPECT_EQ(e.em("bodyEdit", 0).background().color(), QColor(Qt::yellow));
    const QImage realce = e.acao("highlight")->icon().pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(QColor(realce.pixel(3, 3)), QColor(Qt::yellow)) << "the button shows the highlight at the caret";
    // The colours reach the document after the sections' and the
    // controller's pauses; then a cancelled dialog changes nothing more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return antes.count() > 0; }, 3000));
    // The first signal may be followed by more from the same edits. This extra second lets them
    // pass before the next spy starts counting.
    QTest::qWait(1000);
    // A fresh spy starts at zero, so it counts just what the cancelled dialog causes.
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    QTest::mouseClick(e.botao("text_color"), Qt::LeftButton);
    EXPECT_EQ(r.roteiro.dialogosExecutados, 3);
    EXPECT_EQ(e.em("bodyEdit", 0).foreground().color(), QColor(0x20, 0x40, 0xC0)) << "cancelled: the colour stays";
    // Changes are announced with a delay; a count of zero read straight after the click would
    // prove nothing.
    QTest::qWait(1000);
    EXPECT_EQ(mudou.count(), 0) << "and the document did not change";
}

TEST(BarraNoEditor, ScreenshotsOfTheEditorsToolbarInBothLanguagesWideAndNarrow) {
    struct Caso {
        const char* idioma;
        const char* italico;
    };
    // Two languages by two widths make four editors, each built anew and saved to its own picture.
    for (const Caso& c : {Caso{"pt-BR", "Itálico"}, Caso{"en-US", "Italic"}})
        for (int largura : {1900, 800}) {  // 800: the editor's narrowest
            SCOPED_TRACE(std::string(c.idioma) + " " + std::to_string(largura));
            EditorMontado e(2, c.idioma, QSize(largura, 900));
            e.caret("bodyEdit", 1);
            auto* negrito = e.filho<QToolButton>("boldSplitButton");
            ASSERT_TRUE(negrito);
            QTest::mouseClick(negrito, Qt::LeftButton, Qt::NoModifier, QPoint(6, negrito->height() / 2));
            QTest::qWait(400);  // the page thumbnails follow after 300 ms
            const QImage q = e.widget.grab().toImage();
            // The first arg() fills the folder and the language, the second the width, giving for
            // example "editor-barra-en-US-800.png".
            const QString nome = QStringLiteral("%1/editor-barra-%2-%3.png")
                                     .arg(pastaScreenshots(), QLatin1String(c.idioma))
                                     .arg(largura);
            ASSERT_TRUE(q.save(nome)) << nome.toStdString();
            // The expected text is UTF-8 because of the accent in "Itálico"; reading it as Latin-1
            // would split that letter in two.
            EXPECT_EQ(e.acao("italic")->toolTip(), QString::fromUtf8(c.italico));
            // The italic icon in white on the editor's dark row.
            const QWidget* italico = e.botao("italic");
            ASSERT_TRUE(italico);
            // The button's place is mapped to the editor's coordinates so that it can index the
            // grabbed image. The two match while the device pixel ratio is 1.
            const QRect r(italico->mapTo(&e.widget, QPoint(0, 0)), italico->size());
            const ClarosEscuros pixels = contarClarosEscuros(q, r, 200, 70);
            // The letter is a thin stroke, so a few light pixels are enough, while the dark
            // background must fill more than half of the button.
            EXPECT_GE(pixels.claros, 5);
            EXPECT_GT(pixels.escuros, r.width() * r.height() / 2);
            if (largura > 1000) {
                EXPECT_EQ(e.linha(1)->actions().size(), 40) << "wide: every flowing control in row 1";
                for (int n = 2; n <= 4; ++n) EXPECT_FALSE(e.linha(n)->isVisible()) << n;
            } else {
                EXPECT_LT(e.linha(1)->actions().size(), 40) << "narrow: the rows wrap";
                EXPECT_TRUE(e.linha(2)->isVisible());
            }
            // These four have to be on screen at both widths, in whichever row they are found.
            for (const char* chave : {"new", "mic", "chat", "pdf"})
                EXPECT_TRUE(e.botao(chave) && e.botao(chave)->isVisible()) << chave;
            EXPECT_TRUE(e.em("bodyEdit", 0).fontWeight() == 75) << "the click reached the page";
        }
}

TEST(BarraNoEditor, ANarrowEditorShowsEveryFormattingButtonInItsRows) {
    // The editor's style sheet pads the buttons wider than the rows'
    // estimate; the rows still wrap before a control would go behind the
    // extension button of one of the first three.
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        EditorMontado e(1, idioma, QSize(800, 900));
        // Lets the rows finish wrapping before positions are read.
        QTest::qWait(100);
        int mostrados = 0;
        for (int n = 1; n <= 4; ++n) {
            QToolBar* linha = e.linha(n);
            if (!linha->isVisible()) continue;
            for (QAction* a : linha->actions()) {
                QWidget* w = linha->widgetForAction(a);
                ASSERT_TRUE(w);
                // right() is the control's last pixel column, so being less than the row's width
                // means that the whole control lies inside the row.
                const bool mostrado = w->isVisible() && w->geometry().right() < linha->width();
                // Row 4 is exempt from this check, but a control hidden there is still missed by
                // the total of forty below.
                EXPECT_TRUE(mostrado || n == 4) << "row " << n << ": " << a->objectName().toStdString();
                mostrados += mostrado;
            }
        }
        EXPECT_EQ(mostrados, 40) << "all forty in view at the editor's narrowest";
    }
}

TEST(PainelNoEditor, TheCardsButtonsAndMenuChangeTheDocumentsPages) {
    RoteiroInstalado r;
    EditorMontado e(3);
    ASSERT_TRUE(e.lista());
    auto* mais = e.filho<QToolButton>("htmlEditorAddPage");
    auto* menos = e.filho<QToolButton>("htmlEditorRemovePage");
    ASSERT_TRUE(mais && menos);
    // Counts from here to the end of the test; the last check accounts for each change.
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    // Looks the section up on each call because the steps below keep changing the page shown.
    const auto corpo = [&] { return e.secao("bodyEdit")->toPlainText(); };
    // Opens the list's menu at a point, picks the entry, and returns which entries were enabled,
    // keyed by their text.
    const auto menu = [&](const QPoint& ponto, const char* entrada) {
        return menuDaLista(r.roteiro, e.lista(), ponto, QString::fromUtf8(entrada));
    };

    QTest::mouseClick(e.lista()->viewport(), Qt::LeftButton, Qt::NoModifier, e.centro(1));
    EXPECT_EQ(corpo(), QStringLiteral("p2")) << "a click on a card shows its page";
    EXPECT_EQ(e.lista()->currentRow(), 1);

    // Ten pixels above the bottom edge should lie below the three cards; the assertion that
    // follows confirms it, since over a card the menu would act on that card.
    const QPoint vazio(60, e.lista()->viewport()->height() - 10);
    ASSERT_EQ(e.lista()->itemAt(vazio), nullptr);
    const auto estados = menu(vazio, "Duplicar pagina");
    EXPECT_FALSE(estados.value(QStringLiteral("Colar pagina"))) << "nothing copied yet";
    EXPECT_EQ(e.textos(), (QStringList{"p1", "p2", "p2", "p3"})) << "empty space: the current page";
    EXPECT_EQ(e.lista()->count(), 4);

    // Read again here because duplicating a page may have moved the current row.
    const int atual = e.lista()->currentRow();
    // Row 3 is now "p3", the last of four pages. Copying it must leave the document as it was.
    menu(e.centro(3), "Copiar pagina");
    EXPECT_EQ(e.lista()->currentRow(), atual) << "a right click leaves the current card";
    EXPECT_EQ(e.textos(), (QStringList{"p1", "p2", "p2", "p3"}));
    // The menu is opened over the first card, yet the result ends in "p3", "p3": the copy does not
    // go next to the card under the mouse.
    const auto comCopia = menu(e.centro(0), "Colar pagina");
    EXPECT_TRUE(comCopia.value(QStringLiteral("Colar pagina"))) << "the editor offers the copy";
    EXPECT_EQ(e.textos(), (QStringList{"p1", "p2", "p2", "p3", "p3"}));

    // Row 1 is the first of the two "p2" pages, so one "p2" is left.
    menu(e.centro(1), "Remover pagina");
    EXPECT_EQ(e.textos(), (QStringList{"p1", "p2", "p3", "p3"})) << "the card under the mouse";
    // Makes "p1" current, so that "-" has a known page to remove: p1, p2, p3, p3 becomes p2, p3,
    // p3.
    QTest::mouseClick(e.lista()->viewport(), Qt::LeftButton, Qt::NoModifier, e.centro(0));
    ASSERT_EQ(corpo(), QStringLiteral("p1"));
    QTest::mouseClick(menos, Qt::LeftButton);
    EXPECT_EQ(e.textos(), (QStringList{"p2", "p3", "p3"})) << "\"-\" removes the current page";
    QTest::mouseClick(mais, Qt::LeftButton);
    EXPECT_EQ(e.textos(), (QStringList{"p2", "", "p3", "p3"})) << "\"+\" adds after it";
    EXPECT_EQ(corpo(), QString()) << "and shows the new page";
    EXPECT_EQ(e.lista()->count(), 4);
    EXPECT_EQ(e.lista()->currentRow(), 1);
    // Duplicate, paste, remove, "-" and "+" make five. Copying a page and clicking on cards must
    // not count as changes.
    EXPECT_EQ(mudou.count(), 5);
}

TEST(PainelNoEditor, TheCurrentCardShowsItsPageWhiteAsPainted) {
    EditorMontado e(2);
    QTest::qWait(500);  // the thumbnails are drawn 300 ms after the load
    // Grabs the viewport rather than the list, so that the item rectangles index the image
    // directly.
    const QImage q = e.lista()->viewport()->grab().toImage();
    const auto brancos = [&](int linha) {
        const QRect r = e.lista()->visualItemRect(e.lista()->item(linha));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += (q.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return n;
    };
    ASSERT_EQ(e.lista()->currentRow(), 0);
    // The card that is not current is measured first, as the reference: both must pass the same
    // threshold.
    EXPECT_GT(brancos(1), 8000) << "a card's page is white";
    EXPECT_GT(brancos(0), 8000) << "the current one too, not tinted by the selection";
}

TEST(PainelNoEditor, WithOnePageNeitherMinusNorTheMenuRemovesIt) {
    RoteiroInstalado r;
    EditorMontado e(1);
    auto* menos = e.filho<QToolButton>("htmlEditorRemovePage");
    ASSERT_TRUE(menos);
    EXPECT_FALSE(menos->isEnabled());
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    // A disabled button ignores the click, so this must not change the page.
    QTest::mouseClick(menos, Qt::LeftButton);
    const auto estados = menuDaLista(r.roteiro, e.lista(), e.centro(0), QStringLiteral("Remover pagina"));
    EXPECT_FALSE(estados.value(QStringLiteral("Remover pagina")));
    EXPECT_EQ(e.textos(), QStringList{QStringLiteral("p1")});
    EXPECT_EQ(mudou.count(), 0);
}

namespace {

// Kept apart from the test so that it runs only in the process with its own display. A failed
// ASSERT here returns from this function.
void arrastarTerceiroCartaoNoEditor() {
    EditorMontado e(3, "pt-BR", QSize(1100, 900));
    e.widget.activateWindow();
    // The thumbnails are drawn 300 ms after the load; wait for them, so the
    // drag does not race their arrival (it must not mind it either).
    QTest::qWait(500);
    // Created after the wait, so that what it counts comes from the drag.
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    QListWidget* lista = e.lista();
    // The pointer is driven in screen coordinates, so both ends of the drag are mapped from the
    // viewport to global positions.
    const QPoint de = lista->viewport()->mapToGlobal(e.centro(2));
    // Twelve pixels below the top of the first card is in its upper part, so the drop goes before
    // that card and not after it.
    const QPoint ate = lista->viewport()->mapToGlobal(lista->visualItemRect(lista->item(0)).topLeft() + QPoint(60, 12));
    // A fatal failure in the helper would return only from the helper; this wrapper ends the drag
    // check as well.
    ASSERT_NO_FATAL_FAILURE(arrastarComPonteiro(de, ate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mudou.count() > 0; }, 3000)) << "the drop reached the document";
    EXPECT_EQ(e.textos(), (QStringList{"p3", "p1", "p2"}));
    EXPECT_EQ(e.secao("bodyEdit")->toPlainText(), QStringLiteral("p3")) << "the dragged page stays shown";
    ASSERT_EQ(lista->count(), 3);
    // The labels follow the position, not the content: "p3" now sits in the first row and is
    // labelled "Pg 1".
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lista->item(i)->text(), QStringLiteral("Pg %1").arg(i + 1)) << "renumbered";
    EXPECT_EQ(lista->currentRow(), 0);
}

}  // namespace

TEST(PainelNoEditor, DraggingTheThirdCardToTheTopReordersTheDocument) {
    aplicacao();
    // The test runs in two roles. Without the variable it starts itself again on a server of its
    // own; with the variable set it performs the drag. The return keeps the second run from
    // starting a third.
    if (qEnvironmentVariableIsSet("OZRA_ARRASTO_EDITOR")) {
        arrastarTerceiroCartaoNoEditor();
        return;
    }
    // The string must match this test's suite and name, so renaming the test means changing it
    // too. The 1280 by 1024 screen holds the whole 1100 by 900 editor, which keeps both ends of
    // the drag on screen.
    rodarEmServidorProprio("OZRA_ARRASTO_EDITOR",
                           QStringLiteral("PainelNoEditor.DraggingTheThirdCardToTheTopReordersTheDocument"),
                           QStringLiteral("1280x1024x24"));
}

// The document editor's toolbar bound to a live controller over a shown
// text area: its buttons, shortcuts and pickers reach the text (the colour
// dialogs answered through the seam), the format state shows without
// running a command, formatting on and off, binding and unbinding, the row
// reflow, dictation, and screenshots in both languages, wide and narrow.
#include "ApoioEditor.h"
#include "app/CConfiguracaoGlobal.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlEditorToolBar.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/ToolbarIcons.h"
#include "support/JanelaAtiva.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <functional>
#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// The controller with a record of the commands it was sent.
struct ControladorContado : HtmlEditorController {
    using HtmlEditorController::HtmlEditorController;
    // Command names in the order they were sent, including those a test sends itself. Tests clear
    // the list before the step they want to judge.
    QStringList executados;
    // Notes the name before passing the command on, so a command that changes nothing is listed
    // too. An empty list therefore means that nothing was sent, not just that nothing changed.
    bool execute(const QString& nome, const QVariant& argumento) override {
        executados << nome;
        return HtmlEditorController::execute(nome, argumento);
    }
};

/// A window with the toolbar above a text area, bound to the area's controller.
struct Editor {
    // Declared first, so the language is set before the toolbar builds its texts and lasts until
    // the widgets are gone.
    Idioma idioma;
    QWidget janela;
    // Toolbar and area belong to the window, which deletes them; these pointers do not own them.
    // The controller is declared last and so is destroyed before the area it works on.
    HtmlEditorToolBar* barra;
    HtmlTextEdit* area;
    std::unique_ptr<ControladorContado> controlador;

    explicit Editor(const char* codigo = "pt-BR", int largura = 1800) : idioma(codigo) {
        auto* layout = new QVBoxLayout(&janela);
        barra = new HtmlEditorToolBar(&janela);
        area = new HtmlTextEdit(&janela);
        layout->addWidget(barra);
        // The stretch gives spare height to the area, so a taller window leaves the toolbar's
        // height alone.
        layout->addWidget(area, 1);
        controlador = std::make_unique<ControladorContado>(area);
        barra->setController(controlador.get());
        mostrar(janela, QSize(largura, 500));
        area->setFocus();
    }
    // Actions are found by object name, the key behind "action_". An unknown key gives null.
    QAction* acao(const QString& chave) const { return barra->findChild<QAction*>(QStringLiteral("action_") + chave); }
    template <class T>
    T* seletor(const char* nome) const {
        return barra->findChild<T*>(QLatin1String(nome));
    }
    QToolBar* linha(int n) const { return barra->findChild<QToolBar*>(QStringLiteral("toolbarRow%1").arg(n)); }
    /// The control a row shows for the action.
    QWidget* botao(const QString& chave) const {
        // Reflowing moves controls between the rows, so all five are searched. widgetForAction
        // gives null for a row that does not hold the action.
        for (int n = 1; n <= 5; ++n)
            if (QWidget* w = linha(n)->widgetForAction(acao(chave))) return w;
        return nullptr;
    }
    // Starts from an empty document and leaves the caret at 2 with nothing selected. The text
    // needs at least two characters for that.
    void texto(const QString& t) {
        controlador->setHtml(QString());
        QTextCursor c = area->textCursor();
        c.insertText(t);
        c.setPosition(2);
        area->setTextCursor(c);
        // Drops whatever the preparation recorded, so the test sees only its own commands.
        controlador->executados.clear();
    }
    QTextCharFormat em(int p) const {
        QTextCursor c(area->document());
        // The cursor reports the character before it, so character p is read from p + 1.
        c.setPosition(p + 1);
        return c.charFormat();
    }
};

// Renders an icon at a fixed size and pixel format, because QIcon has no comparison by content
// while two QImages can be compared pixel by pixel.
QImage imagemIcone(const QIcon& i) {
    return i.pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Keys of the actions that follow the formatting switch. The order is free, since the test sorts
// both lists; a new formatting action has to be added here.
const QStringList kFormatacao{
    "undo",           "redo",         "bold",           "font_weight_50", "font_weight_63",  "font_weight_75",
    "font_weight_87", "font_smaller", "font_larger",    "italic",         "underline",       "strikethrough",
    "subscript",      "superscript",  "unordered_list", "ordered_list",   "indent_decrease", "indent_increase",
    "align_left",     "align_center", "align_right",    "unlink",         "clear_format",    "text_color",
    "highlight"};
// The controls that are widgets of their own and are checked by object name. Bold appears here as
// a split button and above as an action, because each has its own enabled state.
const char* const kSeletores[] = {"boldSplitButton", "fontFamilyCombo",  "fontSizeSpin",
                                  "blockStyleCombo", "lineSpacingCombo", "paragraphSpacingSpin"};

}  // namespace

TEST(BarraFerramentas, TheItalicButtonAndCtrlBAndTheWeightMenuFormatTheParagraph) {
    Editor e;
    e.texto(QStringLiteral("um texto"));
    QWidget* italico = e.botao(QStringLiteral("italic"));
    ASSERT_TRUE(italico);
    QTest::mouseClick(italico, Qt::LeftButton);
    // With only a caret and no selection the command formats the whole paragraph, hence the check
    // of all eight characters.
    for (int p = 0; p < 8; ++p) EXPECT_TRUE(e.em(p).fontItalic()) << p;
    EXPECT_TRUE(e.acao(QStringLiteral("italic"))->isChecked()) << "the state came back";

    // The toolbar's shortcut, which reaches the actions of the active window
    // only: typed in the area with the window active.
    ASSERT_TRUE(pressionarNoFoco(e.area, Qt::Key_B, Qt::ControlModifier));
    // On failure the message lists the commands sent, which tells a shortcut that did not arrive
    // from a command with the wrong effect.
    EXPECT_EQ(e.em(3).fontWeight(), 75) << e.controlador->executados.join(' ').toStdString();
    EXPECT_TRUE(e.acao(QStringLiteral("bold"))->isChecked());
    auto* menu = e.barra->findChild<QMenu*>(QStringLiteral("fontWeightMenu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[3]->text(), QStringLiteral("Extra"));
    EXPECT_EQ(menu->actions()[1]->toolTip(), QStringLiteral("Espessura da Fonte: Seminegrito"));
    // Triggers the entry directly, without opening the menu, which would wait for input.
    menu->actions()[3]->trigger();
    EXPECT_EQ(e.em(3).fontWeight(), 87);
    // The expected icon is painted by the same helper, so the test checks the choice of "Ex" for
    // weight 87 and not the drawing itself.
    EXPECT_EQ(imagemIcone(e.seletor<QToolButton>("boldSplitButton")->icon()),
              imagemIcone(paintLetterIcon(QStringLiteral("Ex"), Qt::white, QColor())));
    // One entry per action by the user. A refresh of the toolbar that sent commands of its own
    // would make this list longer.
    EXPECT_EQ(e.controlador->executados, (QStringList{"italic", "bold", "font_weight"}));
}

// Drives each picker in turn on the same paragraph, so later steps work on text already changed by
// the earlier ones. The two colour dialogs are answered by a script.
TEST(BarraFerramentas, ThePickersReachTheText) {
    RoteiroInstalado r;
    Editor e;
    e.texto(QStringLiteral("um texto"));
    auto* tamanho = e.seletor<QDoubleSpinBox>("fontSizeSpin");
    tamanho->setFocus();
    // Selecting the old value makes the typed digits replace it instead of being added to it. No
    // Enter follows, so the size has to reach the text while it is typed.
    tamanho->selectAll();
    QTest::keyClicks(tamanho, QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(e.em(3).fontPointSize(), 14.0);

    auto* bloco = e.seletor<QComboBox>("blockStyleCombo");
    QTest::keyClick(bloco, Qt::Key_Down);
    EXPECT_EQ(bloco->currentText(), QStringLiteral("Título 1"));
    EXPECT_EQ(e.area->document()->firstBlock().blockFormat().property(0x100001).toInt(), 1);

    auto* espacamento = e.seletor<QComboBox>("lineSpacingCombo");
    // Three steps down lead from the default to double spacing, and each step applies the entry it
    // lands on.
    for (int i = 0; i < 3; ++i) QTest::keyClick(espacamento, Qt::Key_Down);
    EXPECT_EQ(espacamento->currentText(), QStringLiteral("Duplo"));
    // The block stores proportional spacing in percent, 200 for double, while a SelectionState
    // gives the same spacing as the factor 2.
    EXPECT_DOUBLE_EQ(e.area->document()->firstBlock().blockFormat().lineHeight(), 200.0);

    auto* familia = e.seletor<QComboBox>("fontFamilyCombo");
    EXPECT_EQ(familia->count(), QFontDatabase().families().size()) << "this machine's families";
    // Needs this font on the machine. If it is missing, findData gives -1 and the check below
    // fails without the toolbar being at fault.
    familia->setCurrentIndex(familia->findData(QStringLiteral("DejaVu Serif")));
    EXPECT_EQ(e.em(3).fontFamily(), QStringLiteral("DejaVu Serif"));

    auto* depois = e.seletor<QDoubleSpinBox>("paragraphSpacingSpin");
    const double antes = depois->value();
    EXPECT_DOUBLE_EQ(antes, 10.0) << "the paragraph's own spacing shows";
    depois->setFocus();
    QTest::keyClick(depois, Qt::Key_Up);
    // One key press up adds 2, from 10 to 12, and goes straight into the paragraph's bottom
    // margin.
    EXPECT_DOUBLE_EQ(e.area->document()->firstBlock().blockFormat().bottomMargin(), antes + 2) << "steps of 2";

    // The answer is queued before the click, because the click opens a modal dialog and returns
    // only when that has been closed.
    r.roteiro.responderDialogo([](QDialog* d) {
        auto* cores = qobject_cast<QColorDialog*>(d);
        EXPECT_TRUE(cores);
        // Checked by hand, since a fatal gtest assertion returns without a value and cannot stand
        // in a lambda that returns an int. Returning 0 closes the dialog as rejected.
        if (!cores) return 0;
        EXPECT_EQ(cores->windowTitle(), QStringLiteral("Select Text Color"));
        EXPECT_EQ(cores->currentColor(), QColor(Qt::black));
        cores->setCurrentColor(QColor(0x12, 0xAB, 0x34));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(e.botao(QStringLiteral("text_color")), Qt::LeftButton);
    EXPECT_EQ(e.em(3).foreground().color(), QColor(0x12, 0xAB, 0x34));
    // Samples one pixel of the rendered icon inside the part painted in the chosen colour.
    EXPECT_EQ(imagemIcone(e.acao(QStringLiteral("text_color"))->icon()).pixel(7, 14), QColor(0x12, 0xAB, 0x34).rgb())
        << "the button shows the colour";

    r.roteiro.responderDialogo([](QDialog* d) {
        auto* cores = qobject_cast<QColorDialog*>(d);
        EXPECT_EQ(cores ? cores->windowTitle() : QString(), QStringLiteral("Select Highlight Color"));
        EXPECT_EQ(cores ? cores->currentColor() : QColor(), QColor(Qt::white));
        // A colour is picked and the dialog then cancelled, so yellow showing up anywhere would
        // mean that the result code was ignored.
        if (cores) cores->setCurrentColor(QColor(Qt::yellow));
        return int(QDialog::Rejected);
    });
    e.controlador->executados.clear();
    QTest::mouseClick(e.botao(QStringLiteral("highlight")), Qt::LeftButton);
    // Proves that the second dialog really opened. Otherwise the empty command list below would
    // also fit a button that does nothing.
    EXPECT_EQ(r.roteiro.dialogosExecutados, 2);
    EXPECT_TRUE(e.controlador->executados.isEmpty()) << "a cancelled dialog runs nothing";
    EXPECT_EQ(e.em(3).background().style(), Qt::NoBrush);
}

// Feeds format states straight into the toolbar and looks at its controls. Setting a box or a list
// by code emits the same change signals as a user would, so the toolbar must keep them from
// turning into commands, or showing a format would write it into the text.
TEST(BarraFerramentas, ShowingTheFormatStateRunsNoCommand) {
    Editor e;
    e.texto(QStringLiteral("abc"));
    auto* botaoNegrito = e.seletor<QToolButton>("boldSplitButton");
    auto* familia = e.seletor<QComboBox>("fontFamilyCombo");
    auto* tamanho = e.seletor<QDoubleSpinBox>("fontSizeSpin");
    auto* espacamento = e.seletor<QComboBox>("lineSpacingCombo");
    auto* depois = e.seletor<QDoubleSpinBox>("paragraphSpacingSpin");
    auto* bloco = e.seletor<QComboBox>("blockStyleCombo");
    struct Caso {
        const char* caso;
        std::function<void(SelectionState&)> estado;
        std::function<void()> verificar;
    };
    const auto icone = [&](const QIcon& esperado) {
        return imagemIcone(botaoNegrito->icon()) == imagemIcone(esperado);
    };
    const auto letra = [](const char* t) { return paintLetterIcon(QLatin1String(t), Qt::white, QColor()); };
    const QIcon negrito = paintToolbarIcon(QStringLiteral("bold"), Qt::white);
    // Checks all three buttons together, so that a button left checked from the row before is
    // noticed.
    const auto alinhado = [&](bool esq, bool centro, bool dir) {
        EXPECT_EQ(e.acao(QStringLiteral("align_left"))->isChecked(), esq);
        EXPECT_EQ(e.acao(QStringLiteral("align_center"))->isChecked(), centro);
        EXPECT_EQ(e.acao(QStringLiteral("align_right"))->isChecked(), dir);
    };
    // The rows run in order on one toolbar, and some rely on the row before: a size of 0 must
    // leave the 18 just shown, and unknown families must leave "DejaVu Sans Mono". The weights
    // mark the borders: 62 still shows "N", 63 to 74 "Sb", 75 to 86 the bold icon, 87 "Ex".
    const std::vector<Caso> casos = {
        {"weight 62", [](SelectionState& s) { s.fontWeight = 62; }, [&] { EXPECT_TRUE(icone(letra("N"))); }},
        {"weight 63", [](SelectionState& s) { s.fontWeight = 63; }, [&] { EXPECT_TRUE(icone(letra("Sb"))); }},
        {"weight 74", [](SelectionState& s) { s.fontWeight = 74; }, [&] { EXPECT_TRUE(icone(letra("Sb"))); }},
        {"weight 75",
         [](SelectionState& s) {
             // A state carries the weight and the bold flag separately, so this row sets both: it
             // checks the icon as well as the check mark.
             s.fontWeight = 75;
             s.bold = true;
         },
         [&] {
             EXPECT_TRUE(icone(negrito));
             EXPECT_TRUE(e.acao(QStringLiteral("bold"))->isChecked());
         }},
        {"weight 86", [](SelectionState& s) { s.fontWeight = 86; }, [&] { EXPECT_TRUE(icone(negrito)); }},
        {"weight 87", [](SelectionState& s) { s.fontWeight = 87; }, [&] { EXPECT_TRUE(icone(letra("Ex"))); }},
        {"double lines", [](SelectionState& s) { s.lineHeight = 2; },
         [&] { EXPECT_EQ(espacamento->currentData().toString(), QStringLiteral("double")); }},
        {"115 %", [](SelectionState& s) { s.lineHeight = 1.15; },
         [&] { EXPECT_EQ(espacamento->currentData().toString(), QStringLiteral("default")); }},
        {"1.5", [](SelectionState& s) { s.lineHeight = 1.5; },
         [&] { EXPECT_EQ(espacamento->currentData().toString(), QStringLiteral("1.5")); }},
        {"not proportional", [](SelectionState& s) { s.lineHeight = 0; },
         [&] { EXPECT_EQ(espacamento->currentData().toString(), QStringLiteral("default")); }},
        {"simple", [](SelectionState& s) { s.lineHeight = 1; },
         [&] { EXPECT_EQ(espacamento->currentData().toString(), QStringLiteral("simple")); }},
        {"18 pt", [](SelectionState& s) { s.fontSize = 18; }, [&] { EXPECT_DOUBLE_EQ(tamanho->value(), 18.0); }},
        {"a size of 0 leaves the box", [](SelectionState& s) { s.fontSize = 0; },
         [&] { EXPECT_DOUBLE_EQ(tamanho->value(), 18.0); }},
        {"spacing 6", [](SelectionState& s) { s.paragraphSpacing = 6; },
         [&] { EXPECT_DOUBLE_EQ(depois->value(), 6.0); }},
        {"spacing 0", [](SelectionState& s) { s.paragraphSpacing = 0; },
         [&] { EXPECT_DOUBLE_EQ(depois->value(), 0.0); }},
        {"centred", [](SelectionState& s) { s.alignment = Qt::AlignHCenter; }, [&] { alinhado(false, true, false); }},
        {"justified checks none", [](SelectionState& s) { s.alignment = Qt::AlignJustify; },
         [&] { alinhado(false, false, false); }},
        {"right", [](SelectionState& s) { s.alignment = Qt::AlignRight | Qt::AlignVCenter; },
         [&] { alinhado(false, false, true); }},
        {"no flag is left", [](SelectionState& s) { s.alignment = 0; }, [&] { alinhado(true, false, false); }},
        {"a link enables unlink",
         [](SelectionState& s) {
             s.isLink = true;
             s.linkHref = QStringLiteral("https://exemplo.org/");
         },
         [&] { EXPECT_TRUE(e.acao(QStringLiteral("unlink"))->isEnabled()); }},
        {"no link disables it", [](SelectionState&) {},
         [&] { EXPECT_FALSE(e.acao(QStringLiteral("unlink"))->isEnabled()); }},
        {"a known family", [](SelectionState& s) { s.fontFamily = QStringLiteral("DejaVu Sans Mono"); },
         [&] { EXPECT_EQ(familia->currentData().toString(), QStringLiteral("DejaVu Sans Mono")); }},
        {"an unknown family keeps the item", [](SelectionState& s) { s.fontFamily = QStringLiteral("Segoe UI"); },
         [&] { EXPECT_EQ(familia->currentData().toString(), QStringLiteral("DejaVu Sans Mono")); }},
        {"a family differing in case is unknown",
         [](SelectionState& s) { s.fontFamily = QStringLiteral("dejavu serif"); },
         [&] { EXPECT_EQ(familia->currentData().toString(), QStringLiteral("DejaVu Sans Mono")); }},
        {"heading 2", [](SelectionState& s) { s.headingLevel = 2; }, [&] { EXPECT_EQ(bloco->currentIndex(), 2); }},
        {"an unknown level is a paragraph", [](SelectionState& s) { s.headingLevel = 3; },
         [&] { EXPECT_EQ(bloco->currentIndex(), 0); }},
        {"styles and lists",
         [](SelectionState& s) { s.italic = s.underline = s.strikeOut = s.superscript = s.numberedList = true; },
         [&] {
             for (const char* k : {"italic", "underline", "strikethrough", "superscript", "ordered_list"})
                 EXPECT_TRUE(e.acao(QLatin1String(k))->isChecked()) << k;
             for (const char* k : {"subscript", "unordered_list", "bold"})
                 EXPECT_FALSE(e.acao(QLatin1String(k))->isChecked()) << k;
         }},
        {"colours",
         [](SelectionState& s) {
             s.textColor = QColor(200, 0, 0);
             s.backgroundColor = QColor(Qt::transparent);
         },
         [&] {
             // An action outside the toolbar, painted by the shared helper, serves as the
             // reference. The last argument tells the text colour icon from the highlight one.
             QAction referencia(nullptr);
             paintColorActionIcon(&referencia, QColor(200, 0, 0), false);
             EXPECT_EQ(imagemIcone(e.acao(QStringLiteral("text_color"))->icon()), imagemIcone(referencia.icon()));
             paintColorActionIcon(&referencia, QColor(Qt::transparent), true);
             EXPECT_EQ(imagemIcone(e.acao(QStringLiteral("highlight"))->icon()), imagemIcone(referencia.icon()));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        SelectionState s;
        // Starts each row from the values the boxes already show, so the row changes only what it
        // names. This also carries the 18 pt forward from row to row.
        s.fontSize = tamanho->value();
        s.paragraphSpacing = depois->value();
        s.lineHeight = 1.15;
        c.estado(s);
        e.barra->applyFormatState(s);
        c.verificar();
    }
    // Asked once after all the rows: none of the many control changes may have sent a command.
    EXPECT_TRUE(e.controlador->executados.isEmpty()) << e.controlador->executados.join(' ').toStdString();
}

// Switches formatting off and sorts every toolbar action by its state, so an action that was
// forgotten shows up in one of the two lists. Switching it on again is then checked, along with
// undo and redo.
TEST(BarraFerramentas, FormattingOffDisablesTheFormattingControlsOnly) {
    Editor e;
    e.barra->setFormattingEnabled(false);
    QStringList desligadas, ligadas;
    for (QAction* a : e.barra->findChildren<QAction*>()) {
        // Widget actions are skipped here because their controls are checked by name further down;
        // actions without the prefix are not buttons of the toolbar.
        if (!a->objectName().startsWith(QLatin1String("action_")) || qobject_cast<QWidgetAction*>(a)) continue;
        (a->isEnabled() ? ligadas : desligadas) << a->objectName().mid(7);
    }
    desligadas.sort();
    QStringList esperadas = kFormatacao;
    esperadas.sort();
    EXPECT_EQ(desligadas, esperadas);
    EXPECT_EQ(desligadas.size(), 25);
    ligadas.sort();
    EXPECT_EQ(ligadas, (QStringList{"chat", "header", "image", "image_panel", "import", "link", "mic", "new", "open",
                                    "pdf", "save"}));
    for (const char* n : kSeletores) EXPECT_FALSE(e.barra->findChild<QWidget*>(QLatin1String(n))->isEnabled()) << n;

    e.barra->setFormattingEnabled(true);
    for (const char* n : kSeletores) EXPECT_TRUE(e.barra->findChild<QWidget*>(QLatin1String(n))->isEnabled()) << n;
    // Switching on enables everything, even undo with nothing to undo and unlink without a link.
    // The true state returns with the controller's next report.
    EXPECT_TRUE(e.acao(QStringLiteral("undo"))->isEnabled()) << "until the controller reports again";
    EXPECT_TRUE(e.acao(QStringLiteral("redo"))->isEnabled());
    EXPECT_TRUE(e.acao(QStringLiteral("unlink"))->isEnabled());
    // No text was prepared in this test, so this letter is the only undo step. One undo empties
    // the undo side and fills redo, and one redo turns that round.
    QTest::keyClicks(e.area, QStringLiteral("a"));
    e.controlador->execute(QStringLiteral("undo"), QVariant());
    EXPECT_FALSE(e.acao(QStringLiteral("undo"))->isEnabled());
    EXPECT_TRUE(e.acao(QStringLiteral("redo"))->isEnabled());
    e.controlador->execute(QStringLiteral("redo"), QVariant());
    EXPECT_FALSE(e.acao(QStringLiteral("redo"))->isEnabled());
    EXPECT_TRUE(e.acao(QStringLiteral("undo"))->isEnabled());
}

// Covers a toolbar that was never bound and one whose controller was taken away. Colour buttons
// must not even ask for a colour, since there is nothing to apply it to.
TEST(BarraFerramentas, UnboundItRunsNothingAndShowsNoDialog) {
    RoteiroInstalado r;
    {
        // This toolbar stands outside an Editor, so the language it needs is set here.
        Idioma idioma("pt-BR");
        HtmlEditorToolBar solta;
        mostrar(solta, QSize(900, 200));
        solta.findChild<QAction*>(QStringLiteral("action_text_color"))->trigger();
        solta.findChild<QAction*>(QStringLiteral("action_italic"))->trigger();
        EXPECT_EQ(r.roteiro.dialogosExecutados, 0) << "never bound: no dialog";
    }
    Editor e;
    e.texto(QStringLiteral("abc"));
    e.barra->setController(nullptr);
    EXPECT_EQ(e.barra->controller(), nullptr);
    QTest::mouseClick(e.botao(QStringLiteral("italic")), Qt::LeftButton);
    e.acao(QStringLiteral("text_color"))->trigger();
    e.seletor<QComboBox>("blockStyleCombo")->setCurrentIndex(1);
    EXPECT_EQ(r.roteiro.dialogosExecutados, 0) << "no controller: no colour dialog";
    EXPECT_TRUE(e.controlador->executados.isEmpty());
    EXPECT_FALSE(e.em(1).fontItalic());
    // Starts from a known state, because the clicks above may have changed check marks. setChecked
    // does not emit triggered, so it sends nothing.
    e.acao(QStringLiteral("bold"))->setChecked(false);
    // Sent to the former controller directly: the command is carried out in its area, but the
    // toolbar must no longer follow its reports.
    e.controlador->execute(QStringLiteral("bold"), QVariant());
    EXPECT_FALSE(e.acao(QStringLiteral("bold"))->isChecked()) << "the old controller's state no longer shows";

    e.barra->setController(e.controlador.get());
    e.controlador->executados.clear();
    QTest::mouseClick(e.botao(QStringLiteral("italic")), Qt::LeftButton);
    EXPECT_EQ(e.controlador->executados, QStringList{"italic"}) << "bound again";
}

// One toolbar serves several text areas in turn. Binding must show the new area's format and undo
// state at once, without waiting for an edit or a caret move.
TEST(BarraFerramentas, BindingASectionShowsItsFormatAndUndoHistoryAtOnce) {
    Editor e;
    e.texto(QStringLiteral("abc"));
    e.controlador->execute(QStringLiteral("italic"), QVariant());
    ASSERT_TRUE(e.acao(QStringLiteral("italic"))->isChecked());
    ASSERT_TRUE(e.acao(QStringLiteral("undo"))->isEnabled());
    // A second section, never edited, in bold 20 pt.
    auto* outra = new HtmlTextEdit(&e.janela);
    e.janela.layout()->addWidget(outra);
    outra->setHtml(QStringLiteral("<p><b><span style=\"font-size:20pt\">xyz</span></b></p>"));
    // Leaves the second area without history, so an enabled undo button could only be left over
    // from the first.
    outra->document()->clearUndoRedoStacks();
    // Puts the caret behind the bold letters, whose format the toolbar is expected to show.
    outra->moveCursor(QTextCursor::End);
    // A local that is destroyed before `e`, so the toolbar has to be bound back to the first
    // controller by the end of the test.
    ControladorContado segundo(outra);
    e.controlador->executados.clear();

    e.barra->setController(&segundo);
    EXPECT_FALSE(e.acao(QStringLiteral("italic"))->isChecked()) << "its own format, not the last section's";
    EXPECT_TRUE(e.acao(QStringLiteral("bold"))->isChecked());
    EXPECT_DOUBLE_EQ(e.seletor<QDoubleSpinBox>("fontSizeSpin")->value(), 20.0);
    EXPECT_FALSE(e.acao(QStringLiteral("undo"))->isEnabled()) << "nothing to undo there";
    e.barra->setController(e.controlador.get());
    EXPECT_TRUE(e.acao(QStringLiteral("italic"))->isChecked());
    EXPECT_TRUE(e.acao(QStringLiteral("undo"))->isEnabled());

    // In the source view a new binding leaves undo and redo off.
    e.barra->setFormattingEnabled(false);
    e.barra->setController(&segundo);
    e.barra->setController(e.controlador.get());
    // The first area does have something to undo, but the formatting switch outranks the
    // controller's report.
    EXPECT_FALSE(e.acao(QStringLiteral("undo"))->isEnabled());
    EXPECT_TRUE(e.controlador->executados.isEmpty() && segundo.executados.isEmpty()) << "showing runs nothing";
}

// Recalculates the filling of the rows from the controls' own sizes. The usable width is the
// toolbar's width less 16, but at least 220: at 200 the difference of 184 is raised to 220, and at
// 236 it is exactly 220.
TEST(BarraFerramentas, TheRowsReflowAtTheWidthLess16AndNeverBelow220) {
    Idioma idioma("pt-BR");
    HtmlEditorToolBar barra;
    mostrar(barra, QSize(200, 300));
    const auto linhas = [&] {
        QList<QList<QAction*>> r;
        for (int n = 1; n <= 4; ++n) {
            auto* l = barra.findChild<QToolBar*>(QStringLiteral("toolbarRow%1").arg(n));
            // A hidden row counts as empty, whatever it may still hold.
            r << (l->isHidden() ? QList<QAction*>() : l->actions());
        }
        return r;
    };
    // Repeats the toolbar's own reckoning: 14 for a separator, the larger of both size hints plus
    // 4 for an embedded control, 24 for a button. A change to those numbers in the toolbar has to
    // be made here too.
    const auto custo = [](QAction* a) {
        if (a->isSeparator()) return 14;
        if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget())
            return std::max(w->defaultWidget()->sizeHint().width(), w->defaultWidget()->minimumSizeHint().width()) + 4;
        return 24;
    };
    const auto aDoze = linhas();
    int total = 0;
    for (const auto& l : aDoze) total += l.size();
    EXPECT_EQ(total, 40) << "the 40 flowing controls";
    // Must hold before the first action of row two is read below.
    ASSERT_FALSE(aDoze[1].isEmpty());
    int usado = 0;
    for (QAction* a : aDoze[0]) {
        // The first control of a row goes in however wide it is; only the later ones have to fit.
        if (usado > 0) {
            EXPECT_LE(custo(a) + usado, 220);
        }
        // Each control costs 2 more for the gap behind it. With plain buttons alone, seven use 182
        // and the eighth fits at 206; a ninth would need 232 and moves to the next row.
        usado += custo(a) + 2;
    }
    // Rows are filled as far as they go: the first control of row two must be one that had no room
    // left in row one.
    EXPECT_GT(custo(aDoze[1].first()) + usado, 220) << "the next one did not fit into 220";
    // Both widths come out at 220, one by the lower limit and one by the subtraction, so the rows
    // must match those at 200 exactly.
    for (int largura : {100, 236}) {
        barra.resize(largura, 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(linhas(), aDoze) << largura;
    }
    barra.resize(600, 300);
    QCoreApplication::processEvents();
    EXPECT_NE(linhas()[0], aDoze[0]) << "a wider toolbar fills its rows further";
    auto* quarta = barra.findChild<QToolBar*>(QStringLiteral("toolbarRow4"));
    barra.resize(100, 300);
    QCoreApplication::processEvents();
    // At the narrowest width the controls do not fit into four rows of 220. No further row is
    // opened for them, so the last one holds more than its width.
    EXPECT_GT(quarta->actions().size(), 5) << "the fourth row takes what the others leave";
}

namespace {

/// Counts the actions put into the rows it watches.
struct ContaAcoes : QObject {
    int postas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Qt sends ActionAdded to a toolbar for each action put into it. The comparison adds 1 or
        // 0, and returning false lets the event go on to the row.
        postas += e->type() == QEvent::ActionAdded;
        return false;
    }
};

}  // namespace

TEST(BarraFerramentas, ANarrowToolbarSettlesOnceItsRowsAreFilled) {
    // Refilling the rows changes the toolbar's height once more (the last
    // row's extension button settles); a height alone never refills them,
    // or the rows would be refilled without end.
    Editor e("pt-BR", 420);
    e.janela.setStyleSheet(QStringLiteral("QToolBar { background: #2B2B2B; border: none; padding: 4px 8px; }"));
    // Lets the first layout settle before the filters are installed, so the initial filling is not
    // counted.
    QTest::qWait(100);
    ContaAcoes conta;
    for (int n = 1; n <= 4; ++n) e.linha(n)->installEventFilter(&conta);
    const int altura = e.barra->height();
    // Only the height changes, the width stays at 420, so the rows have no reason to be filled
    // again.
    e.janela.resize(420, 700);
    QTest::qWait(300);
    EXPECT_EQ(conta.postas, 0) << "a taller window leaves the rows as they are";
    EXPECT_EQ(e.barra->height(), altura);
    e.janela.resize(900, 700);
    QTest::qWait(300);
    EXPECT_GT(conta.postas, 0) << "a wider one refills them";
    const int depois = conta.postas;
    QTest::qWait(300);
    // The count must stand still over a second pause. If refilling and layout set each other off,
    // it would keep growing.
    EXPECT_EQ(conta.postas, depois) << "once";
}

// Tests the two extremes. At 3200 all 40 flowing controls fit into row one and the next three rows
// are hidden; at 420 they spread out. The fixed fifth row stays the same in both.
TEST(BarraFerramentas, AWideWindowPutsEverythingInRowOneAndRowFiveAlwaysShowsItsFour) {
    for (int largura : {3200, 420}) {
        SCOPED_TRACE(largura);
        Editor e("pt-BR", largura);
        QCoreApplication::processEvents();
        if (largura > 1000) {
            EXPECT_EQ(e.linha(1)->actions().size(), 40);
            for (int n = 2; n <= 4; ++n) EXPECT_TRUE(e.linha(n)->isHidden()) << n;
        } else {
            EXPECT_LT(e.linha(1)->actions().size(), 40);
            EXPECT_FALSE(e.linha(2)->isHidden());
        }
        const QList<QAction*> quinta = e.linha(5)->actions();
        ASSERT_EQ(quinta.size(), 4);
        EXPECT_EQ(quinta[0]->objectName(), QStringLiteral("action_new"));
        EXPECT_EQ(quinta[1]->objectName(), QStringLiteral("action_mic"));
        EXPECT_EQ(quinta[2]->objectName(), QStringLiteral("action_chat"));
        EXPECT_EQ(quinta[3]->objectName(), QStringLiteral("action_pdf"));
        EXPECT_TRUE(e.linha(5)->isVisible());
        // An action that does not fit is moved behind the toolbar's extension button and its
        // widget hidden. Visible widgets show that all four have room even at 420.
        for (QAction* a : quinta) EXPECT_TRUE(e.linha(5)->widgetForAction(a)->isVisible());
    }
}

TEST(BarraFerramentas, TheRequestButtonsEmitTheirSignalsAndOpenRunsItsCommand) {
    Editor e;
    struct Caso {
        const char* chave;
        // A pointer to the signal lets one loop spy on a different signal for each button.
        void (HtmlEditorToolBar::*sinal)();
    };
    const Caso casos[] = {
        {"save", &HtmlEditorToolBar::saveRequested},        {"import", &HtmlEditorToolBar::importCommandsRequested},
        {"header", &HtmlEditorToolBar::headerRequested},    {"image_panel", &HtmlEditorToolBar::imagePanelRequested},
        {"new", &HtmlEditorToolBar::newDocumentRequested},  {"mic", &HtmlEditorToolBar::voiceDictationRequested},
        {"chat", &HtmlEditorToolBar::aiChatPanelRequested}, {"pdf", &HtmlEditorToolBar::savePdfRequested},
    };
    // Listens during all the clicks below, so no request button can set it off unnoticed.
    QSignalSpy fonte(e.barra, &HtmlEditorToolBar::sourceModeToggled);
    for (const Caso& c : casos) {
        QSignalSpy sinal(e.barra, c.sinal);
        QTest::mouseClick(e.botao(QLatin1String(c.chave)), Qt::LeftButton);
        EXPECT_EQ(sinal.count(), 1) << c.chave;
    }
    EXPECT_EQ(fonte.count(), 0) << "declared, never emitted";
    // Checked before "open" is clicked, which does send a command and would fill the list.
    EXPECT_TRUE(e.controlador->executados.isEmpty()) << "requests are no commands";
    QTest::mouseClick(e.botao(QStringLiteral("open")), Qt::LeftButton);
    EXPECT_EQ(e.controlador->executados, QStringList{"open"});
    EXPECT_EQ(e.acao(QStringLiteral("save"))->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(e.acao(QStringLiteral("link"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
}

TEST(BarraFerramentas, RowsShowIconsOnlyWithToolTipsInTheInterfaceLanguage) {
    struct Caso {
        const char* idioma;
        const char* italico;
        const char* mic;
        const char* bloco;
    };
    for (const Caso& c : {Caso{"pt-BR", "Itálico", "Ditado por Voz", "Parágrafo"},
                          Caso{"en-US", "Italic", "Voice Dictation", "Paragraph"}}) {
        SCOPED_TRACE(c.idioma);
        // Built anew for each language, because the language is set before the toolbar creates its
        // texts.
        Editor e(c.idioma);
        EXPECT_EQ(e.acao(QStringLiteral("italic"))->toolTip(), QString::fromUtf8(c.italico));
        EXPECT_EQ(e.acao(QStringLiteral("mic"))->toolTip(), QString::fromUtf8(c.mic));
        EXPECT_EQ(e.seletor<QComboBox>("blockStyleCombo")->itemText(0), QString::fromUtf8(c.bloco));
        for (int n = 1; n <= 5; ++n)
            for (QAction* a : e.linha(n)->actions()) {
                // Separators and embedded controls have no icon or tool tip of their own to check.
                if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
                EXPECT_TRUE(a->text().isEmpty()) << a->objectName().toStdString();
                // QAction falls back on its text when no tool tip is set. As the text is empty
                // here, a filled tool tip must have been given explicitly.
                EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
                EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            }
        auto* mic = e.acao(QStringLiteral("mic"));
        e.barra->setVoiceDictationListening(true);
        EXPECT_TRUE(mic->isChecked());
        // The language code's first letter picks the expected text: 'p' for pt-BR, anything else
        // for English.
        EXPECT_EQ(mic->toolTip(), QString::fromUtf8(c.idioma[0] == 'p' ? "Ouvindo... (clique para pausar)"
                                                                       : "Listening... (click to pause)"));
        e.barra->setVoiceDictationListening(false);
        EXPECT_FALSE(mic->isChecked());
        // Switching off must bring back the original tool tip, not just remove the check mark.
        EXPECT_EQ(mic->toolTip(), QString::fromUtf8(c.mic));
    }
}

TEST(BarraFerramentas, ScreenshotsInBothLanguagesWideAndNarrow) {
    for (const char* idioma : {"pt-BR", "en-US"})
        for (int largura : {1900, 420}) {
            SCOPED_TRACE(std::string(idioma) + " " + std::to_string(largura));
            Editor e(idioma, largura);
            // The editor widget's dark rows, so the white icons show.
            e.janela.setStyleSheet(QStringLiteral("QToolBar { background: #2B2B2B; border: none; }"));
            e.texto(QStringLiteral("Texto do laudo, em negrito e italico."));
            e.controlador->execute(QStringLiteral("bold"), QVariant());
            // Gives the rows time to reflow and repaint before the picture is taken.
            QTest::qWait(50);
            // The whole window is taken, so the button's place has to be converted to window
            // coordinates below.
            const QImage q = e.janela.grab().toImage();
            // Language and width are both in the name, as in "barra-pt-BR-420.png", so the four
            // pictures do not overwrite each other.
            const QString nome =
                QStringLiteral("%1/barra-%2-%3.png").arg(pastaScreenshots(), QLatin1String(idioma)).arg(largura);
            ASSERT_TRUE(q.save(nome));
            const QWidget* italico = e.botao(QStringLiteral("italic"));
            const QRect r(italico->mapTo(&e.janela, QPoint(0, 0)), italico->size());
            // Looks only at the button's rectangle. A few light pixels for the thin letter and
            // many dark ones around it show that the icon stands out from the row.
            const ClarosEscuros pixels = contarClarosEscuros(q, r, 200, 60);
            EXPECT_GE(pixels.claros, 5) << "the italic icon is painted";
            EXPECT_GT(pixels.escuros, 100) << "on the dark row";
            const int alturaBarra = e.barra->height();
            if (largura < 1000) {
                // Row five is the measure of one row's height. Narrow must exceed three of them,
                // wide may take two plus 2 pixels of spacing.
                EXPECT_GT(alturaBarra, 3 * e.linha(5)->height()) << "narrow: several rows";
            } else {
                EXPECT_LE(alturaBarra, 2 * e.linha(5)->height() + 2) << "wide: row 1 and row 5";
            }
        }
}

// The command bus of one section, on a text area shown under Xvfb: every
// command name through ICommandBus::execute (the edge cases of each, one
// undo step each), undo and redo availability, the debounced change
// notices, and opening and saving through the host (a full disk stood in
// for by a file-size limit).
#include "ApoioEditor.h"
#include "htmleditor/EditorDocument.h"
#include "htmleditor/ICommandBus.h"
#include "htmleditor/NewEditorHost.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <algorithm>
#include <functional>
#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// A shown area with its controller; `host` is given only where a row asks.
struct Secao {
    // Declared first because the controller and the host are handed its address: members are built
    // in this order and destroyed in reverse, so the area still exists while those two are torn
    // down.
    HtmlTextEdit area;
    HtmlEditorController controlador{&area};
    // A folder of its own for each Secao, removed together with it, so a file written by one row
    // cannot turn up in another.
    QTemporaryDir pasta;
    // Null until comHost() runs. The rows and tests that show what happens without a host depend
    // on that, so the constructor does not create one.
    std::unique_ptr<NewEditorHost> host;
    /// Set by a row whose argument names a file of `pasta`.
    QVariant argumento;
    /// Set by a row whose save must fail part-way; dropped after the command.
    std::unique_ptr<LimiteGravacao> disco;

    // The width matters to the image tests: the 1000 and 2000 pixel wide pictures must be wider
    // than the text width of this area, while the 120 pixel one must fit in it.
    Secao() { mostrar(area, QSize(420, 300)); }
    // Hands out the controller as its ICommandBus base, so the tests run commands through the
    // interface and not through the controller's own methods.
    ICommandBus& bus() { return controlador; }
    // Before this call, link and image without an argument end in resourceRequested, and open and
    // save return false; afterwards they go through the host. The controller gets a raw pointer
    // and the unique_ptr keeps the ownership.
    void comHost() {
        host = std::make_unique<NewEditorHost>(&area, nullptr, pasta.path());
        controlador.setEditorHost(host.get());
    }
    /// Paragraphs of plain text in the default format (empty ones
    /// included), the caret at the end, nothing to undo.
    void texto(const QStringList& paragrafos) {
        // Loading an empty text drops what the area held. The strings then become one block each:
        // {"a", ""} gives "a" at position 0, its paragraph end at 1, and an empty second block at
        // 2 with the caret in it.
        controlador.setHtml(QString());
        QTextCursor c = area.textCursor();
        for (int i = 0; i < paragrafos.size(); ++i) {
            // A document has one empty block from the start, so a new one is needed from the
            // second string on. Inserting it before the first as well would shift all the
            // positions the rows count on.
            if (i > 0) c.insertBlock();
            c.insertText(paragrafos[i]);
        }
        // textCursor() returns a copy, so the caret is set back explicitly. Rows that do not call
        // selecionar() or caret() act at the end of the text: align_right on {"um", "dois"}
        // changes block 1.
        area.setTextCursor(c);
        // Building the text fills the undo stack. Left there, it would make isUndoAvailable() true
        // before the command under test has run, and an undo could take the starting text apart.
        area.document()->clearUndoRedoStacks();
    }
    // Sets the anchor at `de` and the caret at `ate`. Positions count one for each character and
    // one for each paragraph end: in {"um", "dois", "tres"} the block "dois" starts at 3 and ends
    // at 7, so selecionar(0, 7) covers the first two paragraphs.
    void selecionar(int de, int ate) {
        QTextCursor c(area.document());
        c.setPosition(de);
        c.setPosition(ate, QTextCursor::KeepAnchor);
        area.setTextCursor(c);
    }
    // Moving with KeepAnchor to the same position leaves anchor and caret together, which is a
    // caret without a selection.
    void caret(int p) { selecionar(p, p); }
    /// The format of the character at `p` itself.
    QTextCharFormat em(int p) const {
        // Looks the position up in the block's fragments because QTextCursor::charFormat()
        // normally describes the character before the cursor, which would be off by one at the
        // border between two formats.
        const QTextBlock b = area.document()->findBlock(p);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (p >= it.fragment().position() && p < it.fragment().position() + it.fragment().length())
                return it.fragment().charFormat();
        // A paragraph end, or a position in an empty block, lies in no fragment and gives an empty
        // format. A check that expects a property to be absent passes on that too, so `p` has to
        // name a real character.
        return QTextCharFormat();
    }
    QTextBlock bloco(int n) const { return area.document()->findBlockByNumber(n); }
    /// Every character from `de` to `ate` (exclusive) passes `f`; paragraph
    /// ends are no characters.
    bool todos(int de, int ate, const std::function<bool(const QTextCharFormat&)>& f) const {
        for (int p = de; p < ate; ++p) {
            const QTextBlock b = area.document()->findBlock(p);
            // The last position of a block is its paragraph end, for which em() gives an empty
            // format that would fail a check such as weight 75. In {"um", "dois"}, block 0 starts
            // at 0 and has length 3, so position 2 is skipped.
            if (p == b.position() + b.length() - 1) continue;
            if (!f(em(p))) return false;
        }
        // A range without characters also ends here and counts as passed, so callers must give a
        // range that has text in it.
        return true;
    }
    // Returns the first img tag of the exported HTML, up to its first ">". Without a picture the
    // result is empty, and a check that "width=" is missing would pass on it; such checks need one
    // beside them that finds the src.
    QString imagem() const {
        static const QRegularExpression img(QStringLiteral("<img[^>]*>"));
        return img.match(area.toHtml()).captured(0);
    }
};

// A format that carries a weight and nothing else, on the numeric scale these rows use: 75 is what
// the bold command sets and 50 what it goes back to.
QTextCharFormat peso(int p) {
    QTextCharFormat f;
    f.setFontWeight(p);
    return f;
}

// One row of the table. The loop prepares a new Secao, runs the command, compares its return
// value, calls verificar and, where umPasso is set, goes on to undo and redo. A verificar that
// runs further commands needs umPasso false, since one undo would take back the last of them and
// not the one under test.
struct Caso {
    const char* caso;
    std::function<void(Secao&)> preparar;
    QString comando;
    // An invalid QVariant stands for a command without an argument. A valid Secao::argumento takes
    // its place when the row is run.
    QVariant argumento;
    // True does not mean that the text changed: a blank link or a text that is no colour returns
    // true and leaves it alone. With false, the loop also requires the HTML to be the same as
    // before the command.
    bool resultado;
    std::function<void(Secao&)> verificar;
    bool umPasso;  ///< one "undo" brings the text back as it was
};

}  // namespace

TEST(ComandosSecao, EveryCommandDoesWhatItsNameSaysWithOneUndoStep) {
    aplicacao();
    RoteiroInstalado r;
    // Enough for refused commands, because the loop itself compares the HTML before and after
    // whenever the expected result is false.
    const auto semAlteracao = [](Secao&) {};
    const std::vector<Caso> casos = {
        {"bold over a partly bold selection",
         [](Secao& s) {
             // Starts from one empty paragraph and adds two runs with explicit weights, "ab" at 50
             // and "cd" at 75. Bold must treat the mixed selection as not yet bold and bring all
             // four characters to 75, not flip each run.
             s.texto({QString()});
             QTextCursor c = s.area.textCursor();
             c.insertText(QStringLiteral("ab"), peso(50));
             c.insertText(QStringLiteral("cd"), peso(75));
             s.selecionar(0, 4);
         },
         QStringLiteral("bold"), QVariant(), true,
         [](Secao& s) {
             EXPECT_TRUE(s.todos(0, 4, [](const QTextCharFormat& f) { return f.fontWeight() == 75; }));
             EXPECT_TRUE(s.area.textCursor().hasSelection());
         },
         true},
        {"bold again over the all-bold selection",
         [](Secao& s) {
             // The other direction of the toggle: with all four characters at 75 the command
             // writes 50.
             s.texto({QString()});
             QTextCursor c = s.area.textCursor();
             c.insertText(QStringLiteral("abcd"), peso(75));
             s.selecionar(0, 4);
         },
         QStringLiteral("bold"), QVariant(), true,
         [](Secao& s) { EXPECT_TRUE(s.todos(0, 4, [](const QTextCharFormat& f) { return f.fontWeight() == 50; })); },
         true},
        {"bold with the caret in a paragraph: all of it, the caret at its end",
         [](Secao& s) {
             // Position 3 lies between the two words of a 7 character paragraph. A command that
             // took just the word at the caret would leave position 0 as it was and fail the check
             // over 0 to 7.
             s.texto({QStringLiteral("um dois"), QStringLiteral("tres")});
             s.caret(3);
         },
         QStringLiteral("bold"), QVariant(), true,
         [](Secao& s) {
             EXPECT_TRUE(s.todos(0, 7, [](const QTextCharFormat& f) { return f.fontWeight() == 75; }));
             EXPECT_NE(s.em(8).fontWeight(), 75) << "the next paragraph";
             EXPECT_FALSE(s.area.textCursor().hasSelection());
             EXPECT_EQ(s.area.textCursor().position(), 7);
             // The typing format has to follow too, or text added at the paragraph's end would not
             // continue in bold.
             EXPECT_EQ(s.area.currentCharFormat().fontWeight(), 75);
         },
         true},
        {"bold in an empty paragraph: the typing format only",
         [](Secao& s) {
             s.texto({QStringLiteral("a"), QString()});
             s.area.document()->clearUndoRedoStacks();
         },
         QStringLiteral("bold"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.area.currentCharFormat().fontWeight(), 75);
             EXPECT_FALSE(s.area.document()->isUndoAvailable()) << "the text did not change";
             // The "a" is at 0 and its paragraph end at 1, so the typed "x" lands at position 2.
             // It has to take the weight from the current format, as the empty paragraph had no
             // character to hold it.
             QTest::keyClicks(&s.area, QStringLiteral("x"));
             EXPECT_EQ(s.em(2).fontWeight(), 75) << "what is typed next is bold";
         },
         false},
        {"a character without a weight counts as not bold, whatever the document font",
         [](Secao& s) {
             s.texto({QString()});
             // The document font is bold while the text goes in with an empty format. A toggle
             // that looked at the resulting font would see bold and switch to 50; one that looks
             // at the character's own weight finds none and sets 75.
             QFont f = s.area.document()->defaultFont();
             f.setBold(true);
             s.area.document()->setDefaultFont(f);
             s.area.textCursor().insertText(QStringLiteral("abc"), QTextCharFormat());
             s.selecionar(0, 3);
             // Guards the row: if the inserted text had picked up a weight of its own, the case of
             // a character without one would not be tested.
             ASSERT_FALSE(s.em(1).hasProperty(QTextFormat::FontWeight));
         },
         QStringLiteral("bold"), QVariant(), true,
         [](Secao& s) { EXPECT_TRUE(s.todos(0, 3, [](const QTextCharFormat& f) { return f.fontWeight() == 75; })); },
         false},
        {"font_weight with a number", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("font_weight"),
         63, true, [](Secao& s) { EXPECT_EQ(s.em(1).fontWeight(), 63); }, true},
        {"font_weight with a text that is no number sets 0", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("font_weight"), QStringLiteral("pesado"), true,
         [](Secao& s) {
             // The text converts to 0 and the command stores that 0 instead of refusing.
             // hasProperty() shows that a weight is really present in the format, apart from what
             // fontWeight() gives when there is none.
             EXPECT_TRUE(s.em(1).hasProperty(QTextFormat::FontWeight));
             EXPECT_EQ(s.em(1).fontWeight(), 0);
         },
         true},
        {"font_weight without an argument", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("font_weight"), QVariant(), false, semAlteracao, false},
        {"font_larger at 11", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("font_larger"),
         QVariant(), true, [](Secao& s) { EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 12.0); }, true},
        {"font_smaller at 6.5",
         [](Secao& s) {
             s.texto({QString()});
             QTextCharFormat f;
             f.setFontPointSize(6.5);
             s.area.textCursor().insertText(QStringLiteral("abc"), f);
         },
         QStringLiteral("font_smaller"), QVariant(), true,
         [](Secao& s) {
             // The step is one point, which would give 5.5 from 6.5, but the size stops at 6. The
             // second run starts at that floor and must stay there while still returning true.
             EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 6.0);
             EXPECT_TRUE(s.bus().execute(QStringLiteral("font_smaller"), QVariant()));
             EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 6.0) << "6 stays 6";
         },
         false},
        {"font_larger with no point size: from 12",
         [](Secao& s) {
             s.texto({QString()});
             QTextCharFormat f;
             // Text sized in pixels has no point size, so the selection state reports 0 or less.
             // The step then starts from 12 and gives 13; counting from the reported value would
             // give a tiny font.
             f.setProperty(QTextFormat::FontPixelSize, 20);
             s.area.textCursor().insertText(QStringLiteral("abc"), f);
             ASSERT_LE(s.area.selectionState().fontSize, 0.0);
         },
         QStringLiteral("font_larger"), QVariant(), true,
         [](Secao& s) { EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 13.0); }, true},
        {"font_size with the text '14'", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("font_size"), QStringLiteral("14"), true,
         [](Secao& s) { EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 14.0); }, true},
        {"font_size 0", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("font_size"), 0, false,
         semAlteracao, false},
        {"font_size -1", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("font_size"), -1.0, false,
         semAlteracao, false},
        {"font_size 'abc'", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("font_size"),
         QStringLiteral("abc"), false, semAlteracao, false},
        {"font_family, untrimmed", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("font_family"),
         QStringLiteral("DejaVu Serif"), true,
         [](Secao& s) { EXPECT_EQ(s.em(1).fontFamily(), QStringLiteral("DejaVu Serif")); }, true},
        {"font_family without an argument", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("font_family"), QVariant(), false, semAlteracao, false},
        {"italic on, then off", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("italic"),
         QVariant(), true,
         [](Secao& s) {
             EXPECT_TRUE(s.em(1).fontItalic());
             // Running the command again here is the reason this row has umPasso false: one undo
             // would take back the switch to off and leave the text italic. The single step is
             // checked by a row of its own further down, as for underline and superscript.
             s.bus().execute(QStringLiteral("italic"), QVariant());
             EXPECT_FALSE(s.em(1).fontItalic());
         },
         false},
        {"underline", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("underline"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.em(1).underlineStyle(), QTextCharFormat::SingleUnderline);
             s.bus().execute(QStringLiteral("underline"), QVariant());
             EXPECT_EQ(s.em(1).underlineStyle(), QTextCharFormat::NoUnderline);
         },
         false},
        {"strikethrough", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("strikethrough"),
         QVariant(), true, [](Secao& s) { EXPECT_TRUE(s.em(1).fontStrikeOut()); }, true},
        {"subscript, then superscript replaces it", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("subscript"), QVariant(), true,
         [](Secao& s) {
             // Subscript and superscript share the one vertical alignment property. Superscript
             // therefore replaces subscript without it being switched off first, and a second
             // superscript returns to AlignNormal, not to the earlier subscript.
             EXPECT_EQ(s.em(1).verticalAlignment(), QTextCharFormat::AlignSubScript);
             s.bus().execute(QStringLiteral("superscript"), QVariant());
             EXPECT_EQ(s.em(1).verticalAlignment(), QTextCharFormat::AlignSuperScript);
             s.bus().execute(QStringLiteral("superscript"), QVariant());
             EXPECT_EQ(s.em(1).verticalAlignment(), QTextCharFormat::AlignNormal);
         },
         false},
        {"foreground_color by name", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("foreground_color"), QStringLiteral("red"), true,
         [](Secao& s) { EXPECT_EQ(s.em(1).foreground().color(), QColor(Qt::red)); }, true},
        {"foreground_color that is no colour: true, unchanged", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("foreground_color"), QStringLiteral("notacolour"), true,
         [](Secao& s) { EXPECT_EQ(s.em(1).foreground().style(), Qt::NoBrush); }, false},
        {"foreground_color without an argument", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("foreground_color"), QVariant(), false, semAlteracao, false},
        {"background_color", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("background_color"),
         QColor(Qt::yellow), true, [](Secao& s) { EXPECT_EQ(s.em(1).background().color(), QColor(Qt::yellow)); }, true},
        {"clear_format without a selection: the paragraph, left selected",
         [](Secao& s) {
             s.texto({QString(), QStringLiteral("outro")});
             // The first paragraph is left empty so that "forte" can go in at position 0 with its
             // own weight and slant. It ends at 5, the selection end expected below, and caret(2)
             // then stands inside it.
             s.caret(0);
             QTextCharFormat f;
             f.setFontWeight(75);
             f.setFontItalic(true);
             s.area.textCursor().insertText(QStringLiteral("forte"), f);
             s.caret(2);
         },
         QStringLiteral("clear_format"), QVariant(), true,
         [](Secao& s) {
             // The property has to be gone, not set to 50: clearing removes what the format holds,
             // where switching bold off writes a normal weight.
             EXPECT_FALSE(s.em(1).hasProperty(QTextFormat::FontWeight));
             EXPECT_FALSE(s.em(1).fontItalic());
             EXPECT_EQ(s.area.textCursor().selectionStart(), 0);
             EXPECT_EQ(s.area.textCursor().selectionEnd(), 5);
             EXPECT_TRUE(s.area.currentCharFormat().properties().isEmpty()) << "the typing format is empty";
         },
         true},
        {"heading1 on two paragraphs, then paragraph",
         [](Secao& s) {
             s.texto({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")});
             s.selecionar(0, 7);
         },
         QStringLiteral("heading1"), QVariant(), true,
         [](Secao& s) {
             // 0x100001 lies in the range Qt leaves to applications, above
             // QTextFormat::UserProperty. Here it holds the heading level of a block, 1 for
             // heading1 and 2 for heading2, and a block that is no heading does not have it at
             // all.
             for (int b = 0; b < 2; ++b)
                 EXPECT_EQ(s.bloco(b).blockFormat().property(0x100001).toInt(), 1) << "paragraph " << b;
             EXPECT_FALSE(s.bloco(2).blockFormat().hasProperty(0x100001));
             EXPECT_TRUE(s.todos(
                 0, 7, [](const QTextCharFormat& f) { return f.fontPointSize() == 20 && f.fontWeight() == 75; }));
             EXPECT_EQ(s.area.textCursor().selectionStart(), 0);
             EXPECT_EQ(s.area.textCursor().selectionEnd(), 7);
             EXPECT_EQ(s.area.selectionState().headingLevel, 1);
             // Works on the selection that heading1 left over both paragraphs. It removes the
             // level instead of storing 0, and sets 12 points and weight 50; the 12 is the
             // command's own size, as text from texto() starts at 11.
             EXPECT_TRUE(s.bus().execute(QStringLiteral("paragraph"), QVariant()));
             for (int b = 0; b < 2; ++b) EXPECT_FALSE(s.bloco(b).blockFormat().hasProperty(0x100001)) << b;
             EXPECT_TRUE(s.todos(
                 0, 7, [](const QTextCharFormat& f) { return f.fontPointSize() == 12 && f.fontWeight() == 50; }));
         },
         false},
        {"heading2 without a selection selects the paragraph",
         [](Secao& s) {
             s.texto({QStringLiteral("titulo"), QStringLiteral("corpo")});
             s.caret(2);
         },
         QStringLiteral("heading2"), QVariant(), true,
         [](Secao& s) {
             // The caret at 2 is enough to turn all of "titulo" into a heading of 16 points and
             // weight 75. The paragraph is then left selected, where bold would leave a caret at
             // its end.
             EXPECT_EQ(s.bloco(0).blockFormat().property(0x100001).toInt(), 2);
             EXPECT_TRUE(s.todos(
                 0, 6, [](const QTextCharFormat& f) { return f.fontPointSize() == 16 && f.fontWeight() == 75; }));
             EXPECT_EQ(s.area.textCursor().selectedText(), QStringLiteral("titulo"));
         },
         true},
        {"unordered_list twice: a list, then none with indent 0", [](Secao& s) { s.texto({QStringLiteral("item")}); },
         QStringLiteral("unordered_list"), QVariant(), true,
         [](Secao& s) {
             ASSERT_TRUE(s.bloco(0).textList());
             EXPECT_EQ(s.bloco(0).textList()->format().style(), QTextListFormat::ListDisc);
             // The same command on a paragraph already in such a list takes it out again. The row
             // needs umPasso false because two commands have run by the time the loop could undo.
             EXPECT_TRUE(s.bus().execute(QStringLiteral("unordered_list"), QVariant()));
             EXPECT_FALSE(s.bloco(0).textList());
             EXPECT_EQ(s.bloco(0).blockFormat().indent(), 0) << "the list's indent is not left on the paragraph";
         },
         false},
        {"ordered_list on a bulleted paragraph: a new decimal list",
         [](Secao& s) {
             s.texto({QStringLiteral("um"), QStringLiteral("dois")});
             s.selecionar(0, 5);
             // Both paragraphs go into one bulleted list, and caret(4) then lies in "dois" alone.
             // The numbered list must take that block away and leave "um" its bullet. This step
             // stays on the undo stack, so the loop's undo has to stop at the bulleted state.
             s.bus().execute(QStringLiteral("unordered_list"), QVariant());
             s.caret(4);
         },
         QStringLiteral("ordered_list"), QVariant(), true,
         [](Secao& s) {
             ASSERT_TRUE(s.bloco(1).textList());
             EXPECT_EQ(s.bloco(1).textList()->format().style(), QTextListFormat::ListDecimal);
             ASSERT_TRUE(s.bloco(0).textList());
             EXPECT_EQ(s.bloco(0).textList()->format().style(), QTextListFormat::ListDisc);
             EXPECT_NE(s.bloco(0).textList(), s.bloco(1).textList());
         },
         true},
        {"indent_increase", [](Secao& s) { s.texto({QStringLiteral("a")}); }, QStringLiteral("indent_increase"),
         QVariant(), true, [](Secao& s) { EXPECT_EQ(s.bloco(0).blockFormat().indent(), 1); }, true},
        {"indent_decrease at 0 stays 0", [](Secao& s) { s.texto({QStringLiteral("a")}); },
         QStringLiteral("indent_decrease"), QVariant(), true,
         [](Secao& s) { EXPECT_EQ(s.bloco(0).blockFormat().indent(), 0); }, false},
        {"align_center on two of three paragraphs",
         [](Secao& s) {
             s.texto({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")});
             // The selection runs from inside "um" to inside "dois" (3 to 6). Alignment belongs to
             // the block, so each paragraph that is touched is centred as a whole and "tres" is
             // left alone.
             s.selecionar(1, 4);
         },
         QStringLiteral("align_center"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.bloco(0).blockFormat().alignment(), Qt::AlignHCenter);
             EXPECT_EQ(s.bloco(1).blockFormat().alignment(), Qt::AlignHCenter);
             EXPECT_NE(s.bloco(2).blockFormat().alignment(), Qt::AlignHCenter);
         },
         true},
        {"align_right at the caret",
         [](Secao& s) {
             s.texto({QStringLiteral("um"), QStringLiteral("dois")});
         },
         QStringLiteral("align_right"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.bloco(1).blockFormat().alignment(), Qt::AlignRight);
             EXPECT_NE(s.bloco(0).blockFormat().alignment(), Qt::AlignRight);
             // Left is set explicitly on the block, so the check can compare with AlignLeft after
             // the paragraph was aligned right.
             EXPECT_TRUE(s.bus().execute(QStringLiteral("align_left"), QVariant()));
             EXPECT_EQ(s.bloco(1).blockFormat().alignment(), Qt::AlignLeft);
         },
         false},
        {"line_spacing 'simple'", [](Secao& s) { s.texto({QStringLiteral("a")}); }, QStringLiteral("line_spacing"),
         QStringLiteral("simple"), true,
         [](Secao& s) {
             // A factor is stored as a percentage: "simple" gives 100, "1.15" gives 115, the
             // number 1.5 gives 150 and "double" gives 200. "default" is not the same as "simple",
             // as it returns the block to SingleHeight.
             EXPECT_EQ(s.bloco(0).blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
             EXPECT_DOUBLE_EQ(s.bloco(0).blockFormat().lineHeight(), 100.0);
         },
         true},
        {"line_spacing 'default'", [](Secao& s) { s.texto({QStringLiteral("a")}); }, QStringLiteral("line_spacing"),
         QStringLiteral("default"), true,
         [](Secao& s) { EXPECT_EQ(s.bloco(0).blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight)); },
         true},
        {"line_spacing '1.15'", [](Secao& s) { s.texto({QStringLiteral("a")}); }, QStringLiteral("line_spacing"),
         QStringLiteral("1.15"), true, [](Secao& s) { EXPECT_DOUBLE_EQ(s.bloco(0).blockFormat().lineHeight(), 115.0); },
         false},
        {"line_spacing 'double'", [](Secao& s) { s.texto({QStringLiteral("a")}); }, QStringLiteral("line_spacing"),
         QStringLiteral("double"), true,
         [](Secao& s) { EXPECT_DOUBLE_EQ(s.bloco(0).blockFormat().lineHeight(), 200.0); }, true},
        {"line_spacing 1.5 as a number", [](Secao& s) { s.texto({QStringLiteral("a")}); },
         QStringLiteral("line_spacing"), 1.5, true,
         [](Secao& s) { EXPECT_DOUBLE_EQ(s.bloco(0).blockFormat().lineHeight(), 150.0); }, true},
        {"line_spacing 'Double' is no keyword", [](Secao& s) { s.texto({QStringLiteral("a")}); },
         QStringLiteral("line_spacing"), QStringLiteral("Double"), false, semAlteracao, false},
        {"paragraph_spacing -3 gives 0", [](Secao& s) { s.texto({QStringLiteral("a")}); },
         QStringLiteral("paragraph_spacing"), -3, true,
         [](Secao& s) { EXPECT_DOUBLE_EQ(s.bloco(0).blockFormat().bottomMargin(), 0.0); }, true},
        {"paragraph_spacing 6", [](Secao& s) { s.texto({QStringLiteral("a")}); }, QStringLiteral("paragraph_spacing"),
         6, true, [](Secao& s) { EXPECT_DOUBLE_EQ(s.bloco(0).blockFormat().bottomMargin(), 6.0); }, true},
        {"paragraph_spacing without a number", [](Secao& s) { s.texto({QStringLiteral("a")}); },
         QStringLiteral("paragraph_spacing"), QStringLiteral("muito"), false, semAlteracao, false},
        {"link with three spaces changes nothing", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("link"), QStringLiteral("   "), true, [](Secao& s) { EXPECT_FALSE(s.em(1).isAnchor()); },
         false},
        {"link with a URL",
         [](Secao& s) {
             s.texto({QStringLiteral("veja o site")});
             // Counting from 0, "site" takes positions 7 to 10 and 11 is the end of the text.
             // Position 5, the "o" before it, must stay outside the link.
             s.selecionar(7, 11);
         },
         QStringLiteral("link"), QStringLiteral("https://exemplo.org/ "), true,
         [](Secao& s) {
             EXPECT_TRUE(s.todos(7, 11, [](const QTextCharFormat& f) {
                 // The argument ends in a space and the address is expected with it: a text of
                 // blanks alone is ignored, but any other is stored as given.
                 return f.isAnchor() && f.anchorHref() == QLatin1String("https://exemplo.org/ ") &&
                        f.foreground().color() == QColor(Qt::blue) &&
                        f.underlineStyle() == QTextCharFormat::SingleUnderline;
             }));
             EXPECT_FALSE(s.em(5).isAnchor());
         },
         true},
        {"unlink in the middle of a link",
         [](Secao& s) {
             s.texto({QString()});
             QTextCharFormat link;
             link.setAnchor(true);
             link.setAnchorHref(QStringLiteral("https://exemplo.org/"));
             link.setFontUnderline(true);
             link.setForeground(QColor(Qt::blue));
             QTextCursor c = s.area.textCursor();
             c.insertText(QStringLiteral("ver "), QTextCharFormat());
             c.insertText(QStringLiteral("o site"), link);
             c.insertText(QStringLiteral(" hoje"), QTextCharFormat());
             // "ver " takes 0 to 3, "o site" 4 to 9 and " hoje" starts at 10. With the caret at 7
             // the command has to find both ends of the link by itself; stopping at the word or at
             // the caret would leave part of it linked.
             s.caret(7);
         },
         QStringLiteral("unlink"), QVariant(), true,
         [](Secao& s) {
             EXPECT_TRUE(s.todos(4, 10, [](const QTextCharFormat& f) {
                 // The colour and the underline came with the link and go with it. NoBrush means
                 // that no colour is stored, not that black was set, which is why the selection
                 // state falls back to its default colour.
                 return !f.isAnchor() && f.anchorHref().isEmpty() && !f.fontUnderline() &&
                        f.foreground().style() == Qt::NoBrush;
             })) << "first and last characters included";
             EXPECT_EQ(s.area.textCursor().selectedText(), QStringLiteral("o site"));
             EXPECT_EQ(s.area.selectionState().textColor, QColor(0x1B, 0x19, 0x15)) << "the default colour";
         },
         true},
        {"image wider than the page: scaled to the text width",
         [](Secao& s) {
             s.texto({QString()});
             // The path is known only once this row's folder exists, so the row has no argument
             // and the loop fills in larga.png. The size checks are in the loop too, which leaves
             // the row's own check empty.
             gravarPng(s.pasta.filePath(QStringLiteral("larga.png")), QSize(1000, 400));
         },
         QStringLiteral("image"), QVariant(), true, [](Secao&) {}, true},
        // One undo step each, where the rows above run a command twice.
        {"italic, one step", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("italic"), QVariant(),
         true, [](Secao& s) { EXPECT_TRUE(s.em(1).fontItalic()); }, true},
        {"underline, one step", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("underline"),
         QVariant(), true, [](Secao& s) { EXPECT_TRUE(s.em(1).fontUnderline()); }, true},
        {"subscript, one step", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("subscript"),
         QVariant(), true,
         [](Secao& s) { EXPECT_EQ(s.em(1).verticalAlignment(), QTextCharFormat::AlignSubScript); }, true},
        {"superscript, one step", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("superscript"),
         QVariant(), true,
         [](Secao& s) { EXPECT_EQ(s.em(1).verticalAlignment(), QTextCharFormat::AlignSuperScript); }, true},
        {"font_smaller at 11, one step", [](Secao& s) { s.texto({QStringLiteral("abc")}); },
         QStringLiteral("font_smaller"), QVariant(), true,
         [](Secao& s) { EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 10.0); }, true},
        {"heading1 on two paragraphs, one step",
         [](Secao& s) {
             s.texto({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")});
             // Both ends lie inside a paragraph, 1 in "um" and 5 in "dois". The heading applies to
             // each of them whole, and one undo must bring back both.
             s.selecionar(1, 5);
         },
         QStringLiteral("heading1"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.bloco(0).blockFormat().property(0x100001).toInt(), 1);
             EXPECT_EQ(s.bloco(1).blockFormat().property(0x100001).toInt(), 1);
         },
         true},
        {"paragraph after a heading, one step",
         [](Secao& s) {
             s.texto({QStringLiteral("titulo")});
             s.bus().execute(QStringLiteral("heading2"), QVariant());
             // The heading belongs to the starting state here. Clearing the stacks leaves the
             // command under test as the one step to undo, as in the rows for align_left and
             // indent_decrease below.
             s.area.document()->clearUndoRedoStacks();
         },
         QStringLiteral("paragraph"), QVariant(), true,
         [](Secao& s) {
             EXPECT_FALSE(s.bloco(0).blockFormat().hasProperty(0x100001));
             EXPECT_DOUBLE_EQ(s.em(1).fontPointSize(), 12.0);
             EXPECT_EQ(s.em(1).fontWeight(), 50);
         },
         true},
        {"unordered_list, one step", [](Secao& s) { s.texto({QStringLiteral("item")}); },
         QStringLiteral("unordered_list"), QVariant(), true, [](Secao& s) { EXPECT_TRUE(s.bloco(0).textList()); },
         true},
        {"align_left of a centred paragraph, one step",
         [](Secao& s) {
             s.texto({QStringLiteral("um")});
             s.bus().execute(QStringLiteral("align_center"), QVariant());
             s.area.document()->clearUndoRedoStacks();
         },
         QStringLiteral("align_left"), QVariant(), true,
         [](Secao& s) { EXPECT_EQ(s.bloco(0).blockFormat().alignment(), Qt::AlignLeft); }, true},
        {"align_right, one step", [](Secao& s) { s.texto({QStringLiteral("um")}); }, QStringLiteral("align_right"),
         QVariant(), true, [](Secao& s) { EXPECT_EQ(s.bloco(0).blockFormat().alignment(), Qt::AlignRight); }, true},
        {"indent_decrease from 1, one step",
         [](Secao& s) {
             s.texto({QStringLiteral("a")});
             s.bus().execute(QStringLiteral("indent_increase"), QVariant());
             s.area.document()->clearUndoRedoStacks();
         },
         QStringLiteral("indent_decrease"), QVariant(), true,
         [](Secao& s) { EXPECT_EQ(s.bloco(0).blockFormat().indent(), 0); }, true},
        // Undo and redo themselves.
        {"undo takes the last typing back",
         [](Secao& s) {
             s.texto({QStringLiteral("abc")});
             // Goes in after texto() has cleared the stacks, so this insertion is the one step
             // there is to undo and "abc" cannot be taken back with it.
             s.area.textCursor().insertText(QStringLiteral("d"));
         },
         QStringLiteral("undo"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.area.toPlainText(), QStringLiteral("abc"));
             EXPECT_TRUE(s.area.document()->isRedoAvailable());
         },
         false},
        {"redo puts it back",
         [](Secao& s) {
             s.texto({QStringLiteral("abc")});
             s.area.textCursor().insertText(QStringLiteral("d"));
             s.area.undo();
         },
         QStringLiteral("redo"), QVariant(), true,
         [](Secao& s) { EXPECT_EQ(s.area.toPlainText(), QStringLiteral("abcd")); }, false},
        // Opening and saving through the host.
        {"open of a path that cannot be read: false, the section unchanged",
         [](Secao& s) {
             s.comHost();
             s.texto({QStringLiteral("texto atual")});
             // Set by hand, so that an open which fails but still resets the flag would be
             // noticed.
             s.controlador.document()->setModified(true);
         },
         QStringLiteral("open"), QStringLiteral("/nao/existe/documento.docy"), false,
         [](Secao& s) { EXPECT_TRUE(s.controlador.document()->isModified()) << "still modified"; }, false},
        {"open without a host: false",
         [](Secao& s) {
             s.texto({QStringLiteral("texto atual")});
             s.argumento = s.pasta.filePath(QStringLiteral("aberto.docy"));
             // The file is there and readable, which leaves the missing host as the reason for the
             // refusal.
             gravarArquivo(s.argumento.toString(), "<p>aberto</p>");
         },
         QStringLiteral("open"), QVariant(), false, semAlteracao, false},
        {"open of a readable file: its text, not modified",
         [](Secao& s) {
             s.comHost();
             s.texto({QStringLiteral("texto atual")});
             // Makes the document modified first, as a flag that was false all along would not
             // show that the load resets it.
             s.controlador.document()->setModified(true);
             s.argumento = s.pasta.filePath(QStringLiteral("aberto.docy"));
             gravarArquivo(s.argumento.toString(), "<p>aberto</p>");
         },
         QStringLiteral("open"), QVariant(), true,
         [](Secao& s) {
             EXPECT_EQ(s.area.toPlainText(), QStringLiteral("aberto"));
             EXPECT_FALSE(s.controlador.document()->isModified());
         },
         false},
        {"save that fails part-way: false, the old file kept, still modified",
         [](Secao& s) {
             s.comHost();
             s.texto({QStringLiteral("um texto que nao cabe no limite")});
             s.controlador.document()->setModified(true);
             s.argumento = s.pasta.filePath(QStringLiteral("documento.docy"));
             gravarArquivo(s.argumento.toString(), "<p>antes</p>");
             // Comes last because the limit of 8 is also below the 12 bytes of "<p>antes</p>",
             // which must be on disk in full before the save is tried.
             s.disco = std::make_unique<LimiteGravacao>(8);
         },
         QStringLiteral("save"), QVariant(), false,
         [](Secao& s) {
             EXPECT_TRUE(s.controlador.document()->isModified());
             EXPECT_EQ(lerArquivo(s.argumento.toString()), QByteArray("<p>antes</p>"));
         },
         false},
        {"save to a path: true, not modified",
         [](Secao& s) {
             s.comHost();
             s.texto({QStringLiteral("laudo salvo")});
             s.controlador.document()->setModified(true);
             s.argumento = s.pasta.filePath(QStringLiteral("documento.docy"));
         },
         QStringLiteral("save"), QVariant(), true,
         [](Secao& s) {
             EXPECT_FALSE(s.controlador.document()->isModified());
             EXPECT_TRUE(lerArquivo(s.argumento.toString()).contains("laudo salvo"));
         },
         false},
        {"an unknown name 'Bold'", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QStringLiteral("Bold"),
         QVariant(), false, semAlteracao, false},
        {"an empty name", [](Secao& s) { s.texto({QStringLiteral("abc")}); }, QString(), QVariant(), false,
         semAlteracao, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new area, controller, folder and undo stack for each row, so rows do not depend on
        // their order and one can be added anywhere.
        Secao s;
        c.preparar(s);
        // The row's preparation may have chosen a file in its own folder, a path that did not
        // exist when the table was built; that one wins over the fixed argument.
        QVariant argumento = s.argumento.isValid() ? s.argumento : c.argumento;
        if (c.comando == QLatin1String("image") && !argumento.isValid())
            argumento = s.pasta.filePath(QStringLiteral("larga.png"));
        // Taken after the preparation and before the command: this is the state a refused command
        // must keep and one undo must restore.
        const QString antes = s.area.toHtml();
        EXPECT_EQ(s.bus().execute(c.comando, argumento), c.resultado);
        s.disco.reset();
        if (!c.resultado) {
            EXPECT_EQ(s.area.toHtml(), antes) << "a refused command changes nothing";
        }
        c.verificar(s);
        if (c.comando == QLatin1String("image")) {
            // The width depends on the area, so it is asked for and not written as a number. The
            // height keeps the file's 1000 to 400 proportion: a text width of 400 would give a
            // height of 160.
            const double l = s.area.availableImageWidth();
            EXPECT_TRUE(s.imagem().contains(QStringLiteral("width=\"%1\"").arg(QString::number(l))))
                << s.imagem().toStdString();
            EXPECT_TRUE(s.imagem().contains(QStringLiteral("height=\"%1\"").arg(QString::number(l / 1000 * 400))))
                << s.imagem().toStdString();
        }
        if (c.umPasso) {
            // Comes after verificar, since undo removes what that looks at. The text must really
            // have changed, or a command that did nothing would pass the comparison after undo.
            // After redo the text is only required to differ from the start.
            EXPECT_NE(s.area.toHtml(), antes);
            EXPECT_TRUE(s.bus().execute(QStringLiteral("undo"), QVariant()));
            EXPECT_EQ(s.area.toHtml(), antes) << "one undo brings the text back";
            EXPECT_TRUE(s.bus().execute(QStringLiteral("redo"), QVariant()));
            EXPECT_NE(s.area.toHtml(), antes) << "and redo does it again";
        }
    }
    // Every name the bus knows has its rows here.
    const QStringList nomes = {"bold",
                               "font_weight",
                               "font_size",
                               "font_family",
                               "italic",
                               "font_smaller",
                               "font_larger",
                               "underline",
                               "strikethrough",
                               "subscript",
                               "superscript",
                               "foreground_color",
                               "background_color",
                               "clear_format",
                               "heading1",
                               "heading2",
                               "paragraph",
                               "unordered_list",
                               "ordered_list",
                               "indent_increase",
                               "indent_decrease",
                               "align_left",
                               "align_center",
                               "align_right",
                               "undo",
                               "redo",
                               "link",
                               "unlink",
                               "image",
                               "open",
                               "save",
                               "line_spacing",
                               "paragraph_spacing"};
    // The list is kept by hand and not read from the bus. A new command has to be added to it,
    // with this count raised and a row written in the table.
    ASSERT_EQ(nomes.size(), 33);
    for (const QString& n : nomes) {
        const bool temLinha =
            std::any_of(casos.begin(), casos.end(), [&](const Caso& c) { return c.comando == n && c.resultado; });
        EXPECT_TRUE(temLinha) << "a row that runs " << n.toStdString();
    }
}

TEST(ComandosSecao, ImagesStayReferencesSizedToFitOrTheirOwn) {
    aplicacao();
    Secao s;
    s.texto({QString()});
    const QString estreita = gravarPng(s.pasta.filePath(QStringLiteral("estreita.png")), QSize(120, 80));
    ASSERT_TRUE(s.bus().execute(QStringLiteral("image"), estreita));
    EXPECT_TRUE(s.imagem().contains(QStringLiteral("src=\"%1\"").arg(estreita))) << "the absolute path, not embedded";
    EXPECT_FALSE(s.imagem().contains(QStringLiteral("width="))) << "a narrower picture keeps its size";
    // The picture is the first character, at position 0. With no size in the HTML it has to be
    // laid out at the 120 by 80 of the file itself.
    EXPECT_EQ(s.area.imageRect(0).size(), QSize(120, 80));

    Secao t;
    t.texto({QString()});
    const QString quebrada = t.pasta.filePath(QStringLiteral("quebrada.png"));
    gravarArquivo(quebrada, "not a picture");
    // A file that is no picture is still inserted as a reference and the command returns true. The
    // failed reading of its size just leaves both attributes out.
    ASSERT_TRUE(t.bus().execute(QStringLiteral("image"), quebrada));
    EXPECT_TRUE(t.imagem().contains(QStringLiteral("src=\"%1\"").arg(quebrada)));
    EXPECT_FALSE(t.imagem().contains(QStringLiteral("width=")) || t.imagem().contains(QStringLiteral("height=")))
        << "an unreadable size gives no size";

    Secao u;
    u.texto({QStringLiteral("x")});
    const QString antes = u.area.toHtml();
    // Blanks count as nothing to do and not as an error, hence true with the text unchanged, the
    // same answer the link command gives.
    EXPECT_TRUE(u.bus().execute(QStringLiteral("image"), QStringLiteral("  ")));
    EXPECT_EQ(u.area.toHtml(), antes) << "a blank path inserts nothing";

    // A path relative to the working folder is stored as the file's
    // absolute path, so the document still finds it from elsewhere; the
    // size is read from the same file.
    Secao v;
    v.texto({QString()});
    gravarPng(v.pasta.filePath(QStringLiteral("relativa.png")), QSize(2000, 100));
    const QString antesPasta = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(v.pasta.path()));
    // The result is kept until the old folder is set again. ASSERT_TRUE leaves the function when
    // it fails, and the tests that follow would then run in a temporary folder that is about to be
    // removed.
    const bool inseriu = v.bus().execute(QStringLiteral("image"), QStringLiteral("relativa.png"));
    QDir::setCurrent(antesPasta);
    ASSERT_TRUE(inseriu);
    EXPECT_TRUE(v.imagem().contains(QStringLiteral("src=\"%1\"").arg(v.pasta.filePath(QStringLiteral("relativa.png")))))
        << v.imagem().toStdString();
    // At 2000 pixels the picture is wider than the page, so a width can appear only if the file
    // was found and measured while the relative path was valid.
    EXPECT_TRUE(v.imagem().contains(QStringLiteral("width=\"%1\"").arg(QString::number(v.area.availableImageWidth()))))
        << "scaled: its size was read";
    EXPECT_FALSE(v.area.toHtml().contains(QStringLiteral("base64"))) << "nothing embedded";
}

TEST(ComandosSecao, LinkAndImageWithoutAnArgumentAskTheHostOrRequestTheResource) {
    aplicacao();
    RoteiroInstalado r;
    Secao s;
    s.texto({QStringLiteral("veja o site")});
    QSignalSpy pedido(&s.controlador, &HtmlEditorController::resourceRequested);
    // With neither an argument nor a host there is nobody to ask, so the controller names the
    // wanted resource in a signal and returns false, leaving the answer to whoever listens.
    EXPECT_FALSE(s.bus().execute(QStringLiteral("link"), QVariant()));
    EXPECT_FALSE(s.bus().execute(QStringLiteral("image"), QVariant()));
    ASSERT_EQ(pedido.count(), 2);
    EXPECT_EQ(pedido.at(0).at(0).toString(), QStringLiteral("link"));
    EXPECT_EQ(pedido.at(1).at(0).toString(), QStringLiteral("image"));
    EXPECT_FALSE(s.bus().execute(QStringLiteral("open"), QVariant())) << "open and save say nothing";
    EXPECT_FALSE(s.bus().execute(QStringLiteral("save"), QVariant()));
    EXPECT_EQ(pedido.count(), 2);

    s.comHost();
    s.bus().execute(QStringLiteral("link"), QStringLiteral("https://antigo.example/"));
    // The caret now stands inside the paragraph linked just before, without a selection. The
    // question must propose the address found there, and the answer then replaces it over the
    // whole link, not just at the caret: position 2 is checked.
    s.caret(3);
    // The answer is prepared before the command, because the question is asked and answered while
    // execute() is still running.
    r.roteiro.responderTexto(true, QStringLiteral("https://novo.example/"));
    EXPECT_TRUE(s.bus().execute(QStringLiteral("link"), QVariant()));
    ASSERT_EQ(r.roteiro.textosPedidos.size(), 1);
    EXPECT_EQ(r.roteiro.textosPedidos[0].proposto, QStringLiteral("https://antigo.example/"))
        << "pre-filled with the current link";
    EXPECT_EQ(s.em(2).anchorHref(), QStringLiteral("https://novo.example/"));

    const QString png = gravarPng(s.pasta.filePath(QStringLiteral("p.png")), QSize(10, 10));
    r.roteiro.responderArquivo(png);
    EXPECT_TRUE(s.bus().execute(QStringLiteral("image"), QVariant()));
    EXPECT_TRUE(s.imagem().contains(png));
    const QString antes = s.area.toHtml();
    // No answer was prepared for this second question. Giving it up is not a failure: the command
    // returns true and the document stays as it was.
    EXPECT_TRUE(s.bus().execute(QStringLiteral("image"), QVariant())) << "a cancelled question";
    EXPECT_EQ(s.area.toHtml(), antes);
    // Still the two from before comHost(): once there is a host, it is asked and the signal stays
    // quiet.
    EXPECT_EQ(pedido.count(), 2);
}

TEST(ComandosSecao, OpensAndSavesThroughTheHostWithoutLosingAnything) {
    aplicacao();
    RoteiroInstalado r;
    Secao s;
    s.comHost();
    s.texto({QStringLiteral("texto atual")});
    QTest::keyClicks(&s.area, QStringLiteral("!"));
    // The change is reported with a delay after the key, so the flag is waited for. The failed
    // open and the failed save below need it to be true already, or "still modified" would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.controlador.document()->isModified(); }, 2000));
    const QString antes = s.area.toHtml();

    EXPECT_FALSE(s.bus().execute(QStringLiteral("open"), s.pasta.filePath(QStringLiteral("nada.docy"))));
    EXPECT_EQ(s.area.toHtml(), antes) << "the section is unchanged";
    EXPECT_TRUE(s.controlador.document()->isModified());

    const QString arquivo = s.pasta.filePath(QStringLiteral("documento.docy"));
    // Longer than the limit of 8 used below and ending in CRLF, which the later save over this
    // file is checked for.
    const QByteArray velho("<p>o documento de antes</p>\r\n");
    gravarArquivo(arquivo, velho);
    bool gravou = true;
    {
        // The inner block ends the limit right after the save, and the result is carried out in
        // `gravou`, so the checks and the second save run with normal writing.
        const LimiteGravacao disco(8);
        gravou = s.bus().execute(QStringLiteral("save"), arquivo);
    }
    EXPECT_FALSE(gravou);
    EXPECT_EQ(lerArquivo(arquivo), velho);
    EXPECT_TRUE(s.controlador.document()->isModified()) << "a failed save leaves the section modified";

    // The save without an argument has to ask the host for the path, and exactly one such question
    // is expected. It goes to the same file whose contents survived the failed attempt.
    r.roteiro.responderArquivo(arquivo);
    ASSERT_TRUE(s.bus().execute(QStringLiteral("save"), QVariant()));
    EXPECT_FALSE(s.controlador.document()->isModified());
    EXPECT_EQ(r.roteiro.arquivosSalvarPedidos.size(), 1);
    const QByteArray gravado = lerArquivo(arquivo);
    EXPECT_TRUE(gravado.contains("texto atual!"));
    EXPECT_TRUE(gravado.contains("\r\n"));

    // Starts with a UTF-8 byte order mark and carries a script. Neither the mark nor the script's
    // text may reach the area, so the plain text is just "aberto".
    gravarArquivo(arquivo, "\xEF\xBB\xBF<p onclick=\"x()\">aberto</p><script>alert(1)</script>\r\n");
    r.roteiro.responderArquivo(arquivo);
    // Attached after the save, so that it counts the notices from the open onwards.
    QSignalSpy html(&s.controlador, &HtmlEditorController::htmlChanged);
    ASSERT_TRUE(s.bus().execute(QStringLiteral("open"), QVariant()));
    EXPECT_EQ(s.area.toPlainText().trimmed(), QStringLiteral("aberto")) << "filtered on the way in";
    EXPECT_FALSE(s.controlador.document()->isModified());
    ASSERT_TRUE(html.wait(2000));
    // Longer than the quiet time of about 500 ms, so a second notice caused by the same load would
    // have arrived before the count is checked.
    QTest::qWait(700);
    EXPECT_EQ(html.count(), 1);
    // Checked again after the delayed notice: the flag was already false right after the load, but
    // a notice treated as typing would set it now.
    EXPECT_FALSE(s.controlador.document()->isModified()) << "a load ends not modified";
    EXPECT_EQ(s.controlador.document()->html(), s.area.toHtml());
}

TEST(ComandosSecao, UndoAndRedoAvailabilityFollowTheText) {
    aplicacao();
    Secao s;
    QSignalSpy desfazer(&s.controlador, &HtmlEditorController::undoAvailable);
    QSignalSpy refazer(&s.controlador, &HtmlEditorController::redoAvailable);
    s.area.setFocus();
    QTest::keyClicks(&s.area, QStringLiteral("ab"));
    // The tests look at the last value of each signal and not at how many came, since the number
    // of notices during typing is not fixed.
    ASSERT_FALSE(desfazer.isEmpty());
    EXPECT_TRUE(desfazer.last().at(0).toBool());
    // The two letters typed in a row form one undo step: a single undo leaves nothing more to take
    // back, and a single redo returns both.
    s.bus().execute(QStringLiteral("undo"), QVariant());
    ASSERT_FALSE(refazer.isEmpty());
    EXPECT_TRUE(refazer.last().at(0).toBool());
    EXPECT_FALSE(desfazer.last().at(0).toBool());
    s.bus().execute(QStringLiteral("redo"), QVariant());
    EXPECT_FALSE(refazer.last().at(0).toBool());
    EXPECT_TRUE(desfazer.last().at(0).toBool());
    EXPECT_EQ(s.area.toPlainText(), QStringLiteral("ab"));
}

TEST(ComandosSecao, ABurstOfKeysGivesOneChangeAfterTheLastAndALoadEndsNotModified) {
    aplicacao();
    Secao s;
    s.area.setFocus();
    // Lets events left over from showing the area run before the spies are attached, so they are
    // not counted with the keys.
    QTest::qWait(400);
    QSignalSpy html(&s.controlador, &HtmlEditorController::htmlChanged);
    QSignalSpy modificado(s.controlador.document(), &EditorDocument::modifiedChanged);
    QElapsedTimer relogio;
    // Started before the first key, so the time read later is never shorter than the time since
    // the last one, and a notice after the full quiet time always reaches the 500 ms.
    relogio.start();
    // No turn of the event loop between the keys: the debounce cannot
    // fire among them, whatever the load.
    QTest::keyClicks(&s.area, QStringLiteral("abc"));
    ASSERT_TRUE(html.wait(3000));
    EXPECT_GE(relogio.elapsed(), 500) << "not before the quiet time";
    // Waits past another quiet time: one timer per key, instead of one restarted by each, would
    // have given more notices by now.
    QTest::qWait(900);
    ASSERT_EQ(html.count(), 1);
    EXPECT_TRUE(html.at(0).at(0).toString().contains(QStringLiteral("abc")));
    EXPECT_EQ(s.controlador.document()->html(), html.at(0).at(0).toString());
    EXPECT_TRUE(s.controlador.document()->isModified());
    // Three keys turn the flag on once; being already true it must not be announced again.
    EXPECT_EQ(modificado.count(), 1);

    html.clear();
    // A load differs from typing in two ways: the document gets the filtered HTML at once, without
    // waiting for the delay, and the modified flag goes back to false. The notice itself still
    // comes later.
    s.controlador.setHtml(QStringLiteral("<p>carregado</p><script>x</script>"));
    EXPECT_FALSE(s.controlador.document()->isModified());
    EXPECT_EQ(s.controlador.document()->html(), s.controlador.html()) << "the document holds the load at once";
    EXPECT_FALSE(s.controlador.html().contains(QStringLiteral("script")));
    ASSERT_TRUE(html.wait(3000));
    QTest::qWait(900);
    EXPECT_EQ(html.count(), 1) << "one notice later";
    EXPECT_FALSE(s.controlador.document()->isModified()) << "and still not modified";
}

TEST(ComandosSecao, RepublishesTheFormatStateAndAnswersItsInterfaceByName) {
    aplicacao();
    Secao s;
    QSignalSpy selecao(&s.controlador, &HtmlEditorController::selectionChanged);
    QSignalSpy formato(&s.controlador, &HtmlEditorController::formatStateChanged);
    s.texto({QStringLiteral("abc")});
    EXPECT_GE(selecao.count(), 1);
    // Each change of the selection must bring exactly one format notice with it, so a toolbar that
    // listens to the format alone misses no movement of the caret.
    EXPECT_EQ(formato.count(), selecao.count());
    formato.clear();
    selecao.clear();
    s.bus().execute(QStringLiteral("italic"), QVariant());
    ASSERT_FALSE(formato.isEmpty());
    // The last notice is the one to look at: earlier ones may still carry the state from before
    // the command.
    EXPECT_TRUE(formato.last().at(0).value<SelectionState>().italic) << "the state after the change";
    formato.clear();
    selecao.clear();
    s.bus().execute(QStringLiteral("indent_increase"), QVariant());
    s.bus().execute(QStringLiteral("unordered_list"), QVariant());
    // The number of selection notices depends on how the commands move the cursor, so the two
    // counts are compared with each other. An extra format notice from either command would make
    // them differ.
    EXPECT_EQ(formato.count(), selecao.count()) << "paragraph commands report no state of their own";
    // The lookup by name must return the address of the ICommandBus part, which can differ from
    // that of the controller when there are several base classes. The inner cast makes that
    // adjustment before the pointer becomes void.
    EXPECT_EQ(s.controlador.qt_metacast("ICommandBus"), static_cast<void*>(static_cast<ICommandBus*>(&s.controlador)));
    // The cast works on the interface because it is declared to Qt's meta-object system, so code
    // that holds just a QObject can reach the same bus.
    EXPECT_EQ(qobject_cast<ICommandBus*>(&s.controlador), &s.bus());
}

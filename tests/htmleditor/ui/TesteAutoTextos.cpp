// Auto-texts by real key clicks on a shown text area with its key adapter
// over an in-memory repository: what expands and what does not, the
// trigger modes, macros and tool actions (the generated document's action
// handler answered through the seam), one undo step, the suggestions, and
// adapters on plain editors.
#include "ApoioEditor.h"
#include "htmleditor/JsonCommandRepository.h"
#include "htmleditor/NewActionHandler.h"
#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/TextCommandAdapter.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextList>

#include <functional>
#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// Builds one command from the fields the tests vary. `action` is not set here, so a tool action
// has to get it afterwards, as `odo` does.
TextCommand comando(const std::string& atalho, const std::string& saida,
                    TextCommandType tipo = TextCommandType::TextExpansion, bool ativo = true) {
    TextCommand c;
    // Shortcut and output together make the id, so the two `dup` commands stay distinct:
    // "dup-primeiro" and "dup-segundo".
    c.id = atalho + "-" + saida;
    c.shortcut = atalho;
    c.outputText = saida;
    c.type = tipo;
    c.enabled = ativo;
    return c;
}

// The repository shared by nearly every test here. Its order is part of the expectations: of the
// two `dup` entries the first one expands, and suggestions list `at` before `atm`. A new shortcut
// starting with "a", "d" or "pé" changes the expected suggestion lists.
std::vector<TextCommand> comandosPadrao() {
    TextCommand odo = comando("odo", "[Odontograma aberto]", TextCommandType::ToolAction);
    odo.action = "abrir_odontograma";
    // The macros probe how braces are read. In "chave {a{b} fim" the key runs from the first '{'
    // to the next '}', which gives "a{b" and the value "AB". In "semfim" the first key is
    // replaced, while "{lado sem fim" has no closing brace and stays as written.
    return {comando("at", "AT"),
            comando("atm", "articulação temporomandibular"),
            comando("pé", "PÉ"),
            comando("desl", "deslocado", TextCommandType::TextExpansion, false),
            comando("frat", "Fratura em {regiao}, lado {lado}. {desconhecido}", TextCommandType::Macro),
            comando("reg", "Na {regiao}", TextCommandType::RegionExpansion),
            comando("ninho", "chave {a{b} fim", TextCommandType::Macro),
            comando("semfim", "em {regiao} e {lado sem fim", TextCommandType::Macro),
            odo,
            comando("dup", "primeiro"),
            comando("dup", "segundo")};
}

// Supplies the macro values. The value of `lado` holds "{lado}" itself, so a second pass over
// inserted text would show up as "do do {lado}" in the result.
struct ContextoFixo : IContextProvider {
    std::map<std::string, std::string> values() override {
        return {{"regiao", "Mandibula"}, {"lado", "do {lado}"}, {"a{b", "AB"}};
    }
};

// Counts the calls and keeps the action of the last one, so a test can tell one run from none or
// from two.
struct AcaoContada : ICommandActionHandler {
    int vezes = 0;
    std::string acao;
    void execute(const TextCommand& c) override {
        ++vezes;
        acao = c.action;
    }
};

/// Types `texto` key by key, as a keyboard does (QTest's own typing knows
/// ASCII only).
void teclar(QWidget* w, const QString& texto) {
    // Walks the text by UTF-16 unit. ASCII goes through QTest, and any other character becomes a
    // press and a release built by hand, whose text carries the character.
    for (int i = 0; i < texto.size(); ++i) {
        if (texto[i].unicode() < 0x80) {
            QTest::keyClick(w, texto[i].toLatin1());
            continue;
        }
        // One key for a character outside the Basic Multilingual Plane.
        const int n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        // Both halves of a surrogate pair go into one event, because half a pair is no character
        // an editor could insert.
        const QString caractere = texto.mid(i, n);
        // Skips the second half of a pair. For an emoji at index 0, n is 2, so i becomes 1 here
        // and 2 after the loop's own increment.
        i += n - 1;
        QKeyEvent pressao(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, caractere);
        // sendEvent delivers before it returns, so the event may live on the stack and the keys
        // arrive in the order of the text.
        QApplication::sendEvent(w, &pressao);
        QKeyEvent soltura(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, caractere);
        QApplication::sendEvent(w, &soltura);
    }
}

/// A shown area with its adapter; `vistas` records, for each key press,
/// whether it came back claimed from the adapter.
struct AreaAutoTexto {
    // Members are destroyed in reverse order, so the adapter goes before the area it watches. Keep
    // the area declared ahead of it.
    HtmlTextEdit area;
    std::shared_ptr<AcaoContada> acao = std::make_shared<AcaoContada>();
    std::shared_ptr<TextCommandEngine> motor;
    std::unique_ptr<TextCommandAdapter> adaptador;
    QList<QPair<int, bool>> vistas;

    // Without a handler the area's own counter `acao` is used. When a test passes one, `acao` is
    // not connected to the engine and its count stays 0.
    explicit AreaAutoTexto(std::shared_ptr<ICommandActionHandler> handler = nullptr,
                           std::vector<TextCommand> comandos = comandosPadrao()) {
        motor = std::make_shared<TextCommandEngine>(std::make_shared<JsonCommandRepository>(std::move(comandos)),
                                                    handler ? handler : acao, std::make_shared<ContextoFixo>());
        // The adapter is built before the recorder below is connected. Qt calls slots in the order
        // of connection, so the recorder reads the accepted flag after any slot the adapter
        // connected in its constructor. The other way round, every press would look unclaimed.
        adaptador = std::make_unique<TextCommandAdapter>(&area, motor);
        QObject::connect(&area, &HtmlTextEdit::keyPressed, [this](QKeyEvent* e) {
            // Key and flag are copied out, since the event is gone once the press has been
            // handled.
            vistas.append({e->key(), e->isAccepted()});
        });
        mostrar(area, QSize(400, 240));
        area.setFocus();
    }
    /// Whether the area's own handling saw the last press of `tecla`.
    bool areaViu(int tecla) const {
        // Searches backwards so that an earlier press of the same key does not answer for the last
        // one. The result is also false when the key was not recorded at all, so false alone does
        // not prove that a press arrived.
        for (int i = vistas.size() - 1; i >= 0; --i)
            if (vistas[i].first == tecla) return !vistas[i].second;
        return false;
    }
};

}  // namespace

// Runs a table: each row writes a text, presses one key in one trigger mode and compares the text.
// A row that expands must also emit one result and keep the key from the area; a row that does not
// expand must emit nothing and let the key through.
TEST(AutoTextos, ExpandsTheShortcutLeftOfTheCaretOnTheTriggerKey) {
    aplicacao();
    struct Caso {
        std::function<void(HtmlTextEdit&)> escrever;
        int modo;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        // toPlainText gives a non-breaking space as a plain space and a soft line break as a
        // newline, so the expected strings hold those instead of the characters inserted.
        QString esperado;  ///< the area's plain text afterwards
        bool expandiu;
        const char* caso;
    };
    // The inner lambda keeps its own copy of the text, because it is stored in the table and runs
    // long after the argument has gone.
    const auto escrever = [](const QString& t) { return [t](HtmlTextEdit& a) { teclar(&a, t); }; };
    // Inserts without key events, for characters a key press would not bring in as they are. The
    // widget's own caret stands at the insertion point and is pushed behind the text, where the
    // trigger looks for the shortcut.
    const auto inserir = [](const QString& t) { return [t](HtmlTextEdit& a) { a.textCursor().insertText(t); }; };
    const QString atm = QStringLiteral("articulação temporomandibular");
    // The rows fix the triggers: mode 0 takes F3, with or without Shift, mode 1 takes Tab, mode 2
    // takes Space with Ctrl, and the unknown mode 7 takes none. They also fix what may precede a
    // shortcut: the start of the text, a space, a non-breaking space or a soft break, but not a
    // letter or a parenthesis.
    const std::vector<Caso> casos = {
        {escrever(QStringLiteral("dor na atm")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("dor na ") + atm, true,
         "after a space"},
        {escrever(QStringLiteral("xatm")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("xatm"), false,
         "after a letter"},
        {escrever(QStringLiteral("(atm")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("(atm"), false,
         "after a parenthesis"},
        {escrever(QStringLiteral("atm")), 0, Qt::Key_F3, Qt::NoModifier, atm, true, "at the very start"},
        {escrever(QStringLiteral("at")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("AT"), true,
         "the shorter of two alone"},
        {escrever(QStringLiteral("dup")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("primeiro"), true,
         "of equal shortcuts the first"},
        {escrever(QStringLiteral("desl")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("desl"), false, "disabled"},
        {inserir(QStringLiteral("dor") + QChar(QChar::Nbsp) + QStringLiteral("atm")), 0, Qt::Key_F3, Qt::NoModifier,
         QStringLiteral("dor ") + atm, true, "after a non-breaking space"},
        {inserir(QStringLiteral("dor") + QChar(QChar::LineSeparator) + QStringLiteral("atm")), 0, Qt::Key_F3,
         Qt::NoModifier, QStringLiteral("dor\n") + atm, true, "after a soft line break"},
        {escrever(QStringLiteral("pe")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("pe"), false,
         "'pe' is not 'pé'"},
        {escrever(QStringLiteral("o pé")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("o PÉ"), true,
         "an accented shortcut"},
        {inserir(QStringLiteral("😀 dor 😀 atm")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("😀 dor 😀 ") + atm, true,
         "emoji earlier in the paragraph"},
        {escrever(QStringLiteral("atm")), 0, Qt::Key_F3, Qt::ShiftModifier, atm, true, "Shift+F3 in mode 0"},
        {escrever(QStringLiteral("atm")), 0, Qt::Key_Space, Qt::ControlModifier, QStringLiteral("atm"), false,
         "Ctrl+Space in mode 0"},
        {escrever(QStringLiteral("atm")), 2, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, atm, true,
         "Ctrl+Shift+Space in mode 2"},
        {escrever(QStringLiteral("atm")), 2, Qt::Key_Space, Qt::NoModifier, QStringLiteral("atm "), false,
         "Space alone in mode 2"},
        {escrever(QStringLiteral("atm")), 2, Qt::Key_F3, Qt::NoModifier, QStringLiteral("atm"), false, "F3 in mode 2"},
        {escrever(QStringLiteral("atm")), 1, Qt::Key_Tab, Qt::NoModifier, atm, true, "Tab in mode 1"},
        {escrever(QStringLiteral("xyz")), 1, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("xyz\t"), false,
         "Tab in mode 1 without a match reaches the area"},
        {escrever(QStringLiteral("atm")), 1, Qt::Key_Backtab, Qt::NoModifier, QStringLiteral("atm"), false,
         "Backtab in mode 1"},
        {escrever(QStringLiteral("atm")), 7, Qt::Key_F3, Qt::NoModifier, QStringLiteral("atm"), false,
         "an unknown mode"},
        {escrever(QStringLiteral("atm")), 7, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("atm\t"), false,
         "an unknown mode, Tab"},
        {escrever(QStringLiteral("frat")), 0, Qt::Key_F3, Qt::NoModifier,
         QStringLiteral("Fratura em Mandibula, lado do {lado}. {desconhecido}"), true,
         "a macro: a provider value, an inserted value not expanded again, an unknown key kept"},
        {escrever(QStringLiteral("reg")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("Na {regiao}"), true,
         "a region expansion keeps its braces"},
        {escrever(QStringLiteral("ninho")), 0, Qt::Key_F3, Qt::NoModifier, QStringLiteral("chave AB fim"), true,
         "a macro: nested braces are no nesting, the key is 'a{b'"},
        {escrever(QStringLiteral("semfim")), 0, Qt::Key_F3, Qt::NoModifier,
         QStringLiteral("em Mandibula e {lado sem fim"), true, "a macro: a '{' without '}' leaves the rest as written"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh area for each row, so that no text, mode, undo step or recorded key carries
        // over.
        AreaAutoTexto a;
        // Set before writing, so the typed keys already pass through the adapter in the mode under
        // test.
        a.adaptador->setTriggerMode(c.modo);
        QSignalSpy executado(a.adaptador.get(), &TextCommandAdapter::commandExecuted);
        c.escrever(a.area);
        QTest::keyClick(&a.area, c.tecla, c.modificadores);
        EXPECT_EQ(a.area.toPlainText(), c.esperado);
        // An assertion, since the branch below reads the first recorded signal and would otherwise
        // index an empty list.
        ASSERT_EQ(executado.count(), c.expandiu ? 1 : 0);
        EXPECT_EQ(a.areaViu(c.tecla), !c.expandiu) << "an expanded trigger never reaches the area";
        if (c.expandiu) {
            // Caret positions and QString::size both count UTF-16 units, so the comparison also
            // holds for the row with emoji. It works because every row leaves the caret at the end
            // of its text.
            EXPECT_EQ(a.area.textCursor().position(), a.area.toPlainText().size()) << "the caret after the text";
            const auto r = executado.at(0).at(0).value<CommandResult>();
            EXPECT_TRUE(r.handled);
            // The result carries the whole text after the expansion, not just the piece put in:
            // "dor na atm" comes back with "dor na " in front.
            EXPECT_EQ(QString::fromStdString(r.text), c.esperado);
        }
    }
}

// Three setups of the same tool action: a handler that counts, the handler that shows a box, and
// none at all. The text goes in each time, so it does not depend on what handles the action.
TEST(AutoTextos, AToolActionInsertsItsTextAndTellsTheHostOnce) {
    aplicacao();
    {
        AreaAutoTexto a;
        QSignalSpy executado(a.adaptador.get(), &TextCommandAdapter::commandExecuted);
        QTest::keyClicks(&a.area, QStringLiteral("ver odo"));
        QTest::keyClick(&a.area, Qt::Key_F3);
        EXPECT_EQ(a.area.toPlainText(), QStringLiteral("ver [Odontograma aberto]"));
        EXPECT_EQ(a.acao->vezes, 1);
        EXPECT_EQ(a.acao->acao, "abrir_odontograma");
        // Handler and signal are counted separately: the handler runs the action and the signal
        // reports the result, and one key press must give exactly one of each.
        ASSERT_EQ(executado.count(), 1);
        const auto r = executado.at(0).at(0).value<CommandResult>();
        EXPECT_TRUE(r.actionTriggered);
        EXPECT_EQ(r.action, "abrir_odontograma");
    }
    {
        // The generated document's handler shows its box from inside the
        // key handling; the scripted user answers it and the text stands.
        RoteiroInstalado r;
        // The script `r` is declared first, so it is installed before the key opens the box and is
        // still there when the area is destroyed. Without an answer from it the key click would
        // wait inside the box.
        AreaAutoTexto a(std::make_shared<NewActionHandler>());
        QTest::keyClicks(&a.area, QStringLiteral("odo"));
        QTest::keyClick(&a.area, Qt::Key_F3);
        EXPECT_EQ(a.area.toPlainText(), QStringLiteral("[Odontograma aberto]"));
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(r.roteiro.mostradas[0].texto,
                  QStringLiteral("Acao 'abrir_odontograma' disparada pelo atalho 'odo'."));
    }
    {
        // Built by hand, because AreaAutoTexto replaces a null handler with its own counter and
        // could not show this case.
        HtmlTextEdit area;
        auto motor = std::make_shared<TextCommandEngine>(std::make_shared<JsonCommandRepository>(comandosPadrao()),
                                                         nullptr, nullptr);
        TextCommandAdapter adaptador(&area, motor);
        mostrar(area, QSize(300, 200));
        area.setFocus();
        QTest::keyClicks(&area, QStringLiteral("odo"));
        QTest::keyClick(&area, Qt::Key_F3);
        EXPECT_EQ(area.toPlainText(), QStringLiteral("[Odontograma aberto]")) << "without a handler the text alone";
    }
}

// The handler runs in the middle of the key handling and may move the caret, select, delete or
// replace the text. The expansion must still land where the shortcut stood, and the caret right
// behind it.
TEST(AutoTextos, TheExpansionStandsAtItsPlaceWhateverTheActionHandlerDoes) {
    aplicacao();
    /// A handler that, besides being counted, does something to the area
    /// while the key is being handled.
    struct AcaoNaArea : ICommandActionHandler {
        // Filled in after construction: the area needs the handler to be built, and the handler
        // needs the area only when the key is pressed.
        HtmlTextEdit* area = nullptr;
        std::function<void(HtmlTextEdit&)> fazer;
        int vezes = 0;
        void execute(const TextCommand&) override {
            ++vezes;
            fazer(*area);
        }
    };
    struct Caso {
        const char* caso;
        std::function<void(HtmlTextEdit&)> fazer;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"writes at the start and puts the caret there",
         [](HtmlTextEdit& a) {
             // A new cursor on the document stands at 0, so "Nota: " moves the shortcut from
             // positions 4 to 7 to positions 10 to 13. A replacement that relied on the old
             // numbers would hit the wrong text.
             QTextCursor c(a.document());
             c.insertText(QStringLiteral("Nota: "));
             c.setPosition(0);
             // Changing a cursor copy does not move the visible caret; only setTextCursor does.
             a.setTextCursor(c);
         },
         QStringLiteral("Nota: ver [Odontograma aberto] fim")},
        {"selects everything", [](HtmlTextEdit& a) { a.selectAll(); }, QStringLiteral("ver [Odontograma aberto] fim")},
        {"takes the shortcut out of the text",
         [](HtmlTextEdit& a) {
             QTextCursor c(a.document());
             // Positions 4 to 7 enclose "odo" in "ver odo fim". With the shortcut already gone,
             // the text must go in at that gap without eating a neighbouring character.
             c.setPosition(4);
             c.setPosition(7, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         },
         QStringLiteral("ver [Odontograma aberto] fim")},
        {"empties the area", [](HtmlTextEdit& a) { a.setPlainText(QString()); },
         QStringLiteral("[Odontograma aberto]")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        auto acao = std::make_shared<AcaoNaArea>();
        acao->fazer = k.fazer;
        AreaAutoTexto a(acao);
        acao->area = &a.area;
        QSignalSpy executado(a.adaptador.get(), &TextCommandAdapter::commandExecuted);
        QTest::keyClicks(&a.area, QStringLiteral("ver odo fim"));
        // "ver odo fim" has 11 characters, so four steps left put the caret at 7, right behind
        // "odo". Text on both sides shows whether too much is replaced.
        for (int i = 0; i < 4; ++i) QTest::keyClick(&a.area, Qt::Key_Left);
        QTest::keyClick(&a.area, Qt::Key_F3);
        EXPECT_EQ(acao->vezes, 1);
        EXPECT_EQ(executado.count(), 1);
        EXPECT_FALSE(a.areaViu(Qt::Key_F3));
        EXPECT_EQ(a.area.toPlainText(), k.esperado) << "nothing but the shortcut is replaced";
        // Looks up the caret's place by the closing bracket, which occurs once in each expected
        // text. In "ver [Odontograma aberto] fim" the bracket is at 23, so the caret belongs at
        // 24; with "Nota: " in front it belongs at 30.
        EXPECT_EQ(a.area.textCursor().position(), k.esperado.indexOf(QLatin1Char(']')) + 1)
            << "the caret after the inserted text";
        // Matters most for the row that selects everything: a selection left standing would be
        // overwritten by the next key typed.
        EXPECT_FALSE(a.area.textCursor().hasSelection());
    }
}

TEST(AutoTextos, TheTextComesInTheFormatTypedAtTheCaret) {
    aplicacao();
    AreaAutoTexto a;
    QTest::keyClicks(&a.area, QStringLiteral("dor na "));
    a.area.setFontWeight(75);  // the typing format only: nothing is selected
    QTest::keyClicks(&a.area, QStringLiteral("atm"));
    QTest::keyClick(&a.area, Qt::Key_F3);
    const QString esperado = QStringLiteral("dor na articulação temporomandibular");
    ASSERT_EQ(a.area.toPlainText(), esperado);
    // charFormat describes the character before the cursor, so the format of character p is read
    // from position p + 1.
    const auto peso = [&](int p) {
        QTextCursor c(a.area.document());
        c.setPosition(p + 1);
        return c.charFormat().fontWeight();
    };
    // "dor na " takes up positions 0 to 6 and was typed before the weight changed. The expansion
    // starts at 7 and must carry the weight over its full length, not just over the three letters
    // of the shortcut.
    for (int p = 0; p < 7; ++p) EXPECT_NE(peso(p), 75) << p;
    for (int p = 7; p < esperado.size(); ++p) EXPECT_EQ(peso(p), 75) << "as the shortcut was typed: " << p;
}

// Checks both kinds of editor: the key must pass through without changing the text or running the
// action. The suggestion pass still takes place, as it does for keys that expand nothing.
TEST(AutoTextos, AReadOnlyAreaExpandsNothingAndRunsNoAction) {
    aplicacao();
    AreaAutoTexto a;
    QSignalSpy executado(a.adaptador.get(), &TextCommandAdapter::commandExecuted);
    QSignalSpy sugestoes(a.adaptador.get(), &TextCommandAdapter::suggestionsUpdated);
    a.area.setPlainText(QStringLiteral("ver odo"));
    // setPlainText leaves the caret at the start. Without this move no shortcut would stand left
    // of it, and the test would pass for the wrong reason.
    a.area.moveCursor(QTextCursor::End);
    a.area.setReadOnly(true);
    QTest::keyClick(&a.area, Qt::Key_F3);
    EXPECT_EQ(a.area.toPlainText(), QStringLiteral("ver odo"));
    EXPECT_EQ(a.acao->vezes, 0);
    EXPECT_EQ(executado.count(), 0);
    EXPECT_TRUE(a.areaViu(Qt::Key_F3)) << "the key goes on";
    // The list comes in a later pass of the event loop, hence the wait. Exactly one is expected,
    // because the text was set without keys and F3 is the only press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 1; }, 2000)) << "as any other key";

    QPlainTextEdit simples;
    TextCommandAdapter adaptador(&simples, a.motor);
    mostrar(simples, QSize(300, 200));
    simples.setPlainText(QStringLiteral("dor atm"));
    simples.moveCursor(QTextCursor::End);
    simples.setReadOnly(true);
    QTest::keyClick(&simples, Qt::Key_F3);
    EXPECT_EQ(simples.toPlainText(), QStringLiteral("dor atm"));
    // The same adapter expands again without being rebuilt, so the read-only state has to be asked
    // at each key press and not once at construction.
    simples.setReadOnly(false);
    QTest::keyClick(&simples, Qt::Key_F3);
    EXPECT_EQ(simples.toPlainText(), QStringLiteral("dor articulação temporomandibular")) << "editable again";
}

TEST(AutoTextos, OneUndoBringsTheShortcutBack) {
    aplicacao();
    AreaAutoTexto a;
    QTest::keyClicks(&a.area, QStringLiteral("dor na atm"));
    QTest::keyClick(&a.area, Qt::Key_F3);
    ASSERT_EQ(a.area.toPlainText(), QStringLiteral("dor na articulação temporomandibular"));
    // Removing the shortcut and inserting the text must form one edit step. As two steps, a single
    // undo would leave "dor na " without the shortcut.
    QTest::keyClick(&a.area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.area.toPlainText(), QStringLiteral("dor na atm"));
    EXPECT_EQ(a.area.textCursor().position(), 10);
}

TEST(AutoTextos, TabInModeOneWithoutAMatchIndentsAListParagraph) {
    aplicacao();
    AreaAutoTexto a;
    a.adaptador->setTriggerMode(1);
    QTest::keyClicks(&a.area, QStringLiteral("item"));
    QTextCursor c = a.area.textCursor();
    // The cursor is a copy, but the list is made in the shared document, so the paragraph at the
    // widget's caret becomes a list item.
    c.createList(QTextListFormat::ListDisc);
    QTest::keyClick(&a.area, Qt::Key_Tab);
    // Tab goes on to the area when nothing matches. In a list item it raises the indent and adds
    // no character, whereas the row "xyz" in the table above gets a tab.
    EXPECT_EQ(a.area.textCursor().blockFormat().indent(), 1);
    EXPECT_EQ(a.area.toPlainText(), QStringLiteral("item"));
}

// Counts the lists strictly: each key that expands nothing brings exactly one, also when it is
// empty. The expected totals build on each other, so an added key shifts all the numbers after it.
TEST(AutoTextos, SuggestsTheEnabledShortcutsOfTheWordBeingTyped) {
    aplicacao();
    AreaAutoTexto a;
    QSignalSpy sugestoes(a.adaptador.get(), &TextCommandAdapter::suggestionsUpdated);
    // Reads the newest list. It needs at least one recorded signal, so call it only after a wait
    // has succeeded.
    const auto atalhos = [&] {
        std::vector<std::string> r;
        for (const auto& c : sugestoes.last().at(0).value<std::vector<TextCommand>>()) r.push_back(c.shortcut);
        return r;
    };
    QTest::keyClicks(&a.area, QStringLiteral("dor a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 5; }, 2000)) << "one list per key";
    EXPECT_EQ(atalhos(), (std::vector<std::string>{"at", "atm"})) << "in the repository's order";
    // These four keys turn "dor a" into "dor ad", back into "dor " and then into "dor d". They
    // raise the count from 5 to 9.
    QTest::keyClick(&a.area, Qt::Key_D);
    QTest::keyClick(&a.area, Qt::Key_Backspace);
    QTest::keyClick(&a.area, Qt::Key_Backspace);
    QTest::keyClicks(&a.area, QStringLiteral("d"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 9; }, 2000));
    EXPECT_EQ(atalhos(), (std::vector<std::string>{"dup", "dup"})) << "the disabled 'desl' is not suggested";
    QTest::keyClick(&a.area, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 10; }, 2000));
    // An empty list is sent and not left out, so a listener can clear what it showed for the
    // previous word.
    EXPECT_TRUE(atalhos().empty()) << "after a space";
    QTest::keyClick(&a.area, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 11; }, 2000)) << "arrow keys too";
    QTest::keyClick(&a.area, Qt::Key_End);
    teclar(&a.area, QStringLiteral("pé"));
    // End, "p" and "é" add three lists, from 11 to 14. The accented letter is a single key press
    // and counts once, although it takes two bytes in UTF-8.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 14; }, 2000));
    EXPECT_EQ(atalhos(), (std::vector<std::string>{"pé"}));
    QTest::keyClick(&a.area, Qt::Key_F3);
    ASSERT_EQ(a.area.toPlainText(), QStringLiteral("dor d PÉ"));
    // Gives a list posted by mistake the time to arrive. Without the pause the count would still
    // be 14 simply because the event loop had not run.
    QTest::qWait(50);
    EXPECT_EQ(sugestoes.count(), 14) << "no list after an expansion";
}

TEST(AutoTextos, AnAreaClosedBeforeItsSuggestionsPassGetsAnEmptyList) {
    aplicacao();
    auto motor = std::make_shared<TextCommandEngine>(std::make_shared<JsonCommandRepository>(comandosPadrao()), nullptr,
                                                     nullptr);
    // Held by a pointer so that it can be destroyed while the adapter lives on.
    auto area = std::make_unique<HtmlTextEdit>();
    TextCommandAdapter adaptador(area.get(), motor);
    QSignalSpy sugestoes(&adaptador, &TextCommandAdapter::suggestionsUpdated);
    mostrar(*area, QSize(300, 200));
    area->setFocus();
    QTest::keyClicks(area.get(), QStringLiteral("a"));
    // The pass is posted after the key; the area goes before it runs.
    area.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sugestoes.count() == 1; }, 2000));
    EXPECT_TRUE(sugestoes.last().at(0).value<std::vector<TextCommand>>().empty());
    // With its editor gone the adapter still answers, with an empty request.
    EXPECT_TRUE(adaptador.buildRequest().text.empty());
}

// Without an engine F3 expands nothing, Tab is inserted as a character and no suggestions are
// sent. Building a request still works, since it only reads the editor.
TEST(AutoTextos, AnAdapterWithoutAnEngineLetsEveryKeyThrough) {
    aplicacao();
    HtmlTextEdit area;
    TextCommandAdapter adaptador(&area, nullptr);
    QSignalSpy sugestoes(&adaptador, &TextCommandAdapter::suggestionsUpdated);
    mostrar(area, QSize(300, 200));
    area.setFocus();
    QTest::keyClicks(&area, QStringLiteral("atm"));
    QTest::keyClick(&area, Qt::Key_F3);
    QTest::keyClick(&area, Qt::Key_Tab);
    // Runs whatever the keys may have posted; only then does a count of 0 mean that nothing was
    // sent.
    QCoreApplication::processEvents();
    EXPECT_EQ(area.toPlainText(), QStringLiteral("atm\t"));
    EXPECT_EQ(sugestoes.count(), 0);
    EXPECT_FALSE(adaptador.buildRequest().text.empty());
}

// QTextEdit and QPlainTextEdit have no keyPressed signal like that of HtmlTextEdit, so their keys
// are caught by an event filter. One engine serves both adapters.
TEST(AutoTextos, PlainEditorsAreWatchedThroughTheEventFilter) {
    aplicacao();
    auto motor = std::make_shared<TextCommandEngine>(std::make_shared<JsonCommandRepository>(comandosPadrao()), nullptr,
                                                     nullptr);
    QTextEdit rico;
    TextCommandAdapter adaptadorRico(&rico, motor);
    mostrar(rico, QSize(300, 200));
    rico.setFocus();
    // The emoji takes two UTF-16 units but four bytes. Mixing up the two counts would replace the
    // wrong stretch of text.
    teclar(&rico, QStringLiteral("😀 atm"));
    QTest::keyClick(&rico, Qt::Key_F3);
    EXPECT_EQ(rico.toPlainText(), QStringLiteral("😀 articulação temporomandibular"));
    QTest::keyClick(&rico, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rico.toPlainText(), QStringLiteral("😀 atm"));

    QPlainTextEdit simples;
    TextCommandAdapter adaptadorSimples(&simples, motor);
    mostrar(simples, QSize(300, 200));
    simples.setFocus();
    QTest::keyClicks(&simples, QStringLiteral("dor at"));
    QTest::keyClick(&simples, Qt::Key_F3);
    EXPECT_EQ(simples.toPlainText(), QStringLiteral("dor AT"));
    QTest::keyClicks(&simples, QStringLiteral(" xatm"));
    QTest::keyClick(&simples, Qt::Key_F3);
    EXPECT_EQ(simples.toPlainText(), QStringLiteral("dor AT xatm"));
    const CommandRequest r = adaptadorSimples.buildRequest();
    EXPECT_EQ(r.text, "dor AT xatm");
    // All of "dor AT xatm" is ASCII and the caret is at its end, so units and bytes agree at 11.
    EXPECT_EQ(r.cursorPosition, 11);
}

// Qt counts the caret in UTF-16 units and the engine in UTF-8 bytes. Neither an engine nor a shown
// window is needed, because only the request is built.
TEST(AutoTextos, TheCaretReachesTheEngineAsTheByteLengthOfTheTextLeftOfIt) {
    aplicacao();
    HtmlTextEdit area;
    TextCommandAdapter adaptador(&area, nullptr);
    area.setPlainText(QStringLiteral("😀é a\nb"));
    QTextCursor c = area.textCursor();
    struct Caso {
        int unidades;
        int bytes;
    };
    // Running totals for the text: the emoji is 2 units and 4 bytes, "é" brings 3 and 6, the space
    // and "a" 5 and 8, the line break 6 and 9, "b" 7 and 10. Position 1 is left out, being inside
    // the surrogate pair.
    for (const Caso& k : {Caso{0, 0}, Caso{2, 4}, Caso{3, 6}, Caso{5, 8}, Caso{6, 9}, Caso{7, 10}}) {
        c.setPosition(k.unidades);
        area.setTextCursor(c);
        const CommandRequest r = adaptador.buildRequest();
        EXPECT_EQ(r.cursorPosition, k.bytes) << k.unidades;
        // The request holds the full text wherever the caret is. In the literal, the space after
        // \xA9 also ends the escape; a hex digit directly behind it would be read as part of the
        // number.
        EXPECT_EQ(r.text, "\xF0\x9F\x98\x80\xC3\xA9 a\nb");
        EXPECT_TRUE(r.context.empty());
    }
}

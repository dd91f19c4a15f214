// The auto-text records, the in-memory repository, the section document and
// the HTML filter, without a window.
#include "htmleditor/CommandResult.h"
#include "htmleditor/EditorDocument.h"
#include "htmleditor/JsonCommandRepository.h"
#include "htmleditor/QtHtmlSerializer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

using namespace htmleditor;

namespace {

// Gives the running application or creates one on first use. QCoreApplication keeps a reference to
// argc and uses argv for as long as it lives, so both are static. The object is not deleted here
// and serves later tests in the same process.
QCoreApplication* nucleo() {
    if (QCoreApplication::instance()) return QCoreApplication::instance();
    static int argc = 1;
    static char nome[] = "teste-htmleditor";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

// Sets only what the repository tests compare; the type and the enabled flag keep the defaults
// that the first test below checks.
TextCommand comando(const std::string& id, const std::string& atalho, const std::string& saida) {
    TextCommand c;
    c.id = id;
    c.shortcut = atalho;
    c.outputText = saida;
    return c;
}

}  // namespace

// Callers can tell "not handled" from an empty expansion by handled and by the caret at -1, since
// both texts are empty in either case.
TEST(RegistrosAutoTexto, AResultThatIsNotHandledIsEmpty) {
    const CommandResult r;
    EXPECT_FALSE(r.handled);
    EXPECT_TRUE(r.text.empty() && r.insertedText.empty() && r.action.empty());
    EXPECT_EQ(r.cursorPosition, -1);
    EXPECT_FALSE(r.actionTriggered);
    EXPECT_TRUE(r.command.id.empty() && r.command.shortcut.empty() && r.command.outputText.empty());
    EXPECT_EQ(r.command.type, TextCommandType::TextExpansion);
    EXPECT_TRUE(r.command.enabled) << "a default command is enabled";
}

// Inserting or reordering an enumerator would shift these numbers and give stored commands another
// type. A new type belongs after Macro, with the next number.
TEST(RegistrosAutoTexto, TheTypesKeepTheirStoredNumbers) {
    EXPECT_EQ(static_cast<int>(TextCommandType::TextExpansion), 0);
    EXPECT_EQ(static_cast<int>(TextCommandType::RegionExpansion), 1);
    EXPECT_EQ(static_cast<int>(TextCommandType::ToolAction), 2);
    EXPECT_EQ(static_cast<int>(TextCommandType::Macro), 3);
}

TEST(RegistrosAutoTexto, TheRepositoryKeepsItsOrderAndAnswersTheFirstOfEqualShortcuts) {
    JsonCommandRepository r(
        {comando("1", "atm", "primeiro"), comando("2", "pe", "pé"), comando("3", "atm", "segundo")});
    const auto todos = r.loadAll();
    // Stops the test on a wrong size, as the lines below index the list.
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0].id, "1");
    EXPECT_EQ(todos[1].id, "2");
    EXPECT_EQ(todos[2].id, "3");
    // Records 1 and 3 share the shortcut; the search goes in list order and answers with 1. The
    // engine settles equal shortcuts the same way.
    const auto atm = r.findByShortcut("atm");
    ASSERT_TRUE(atm.has_value());
    EXPECT_EQ(atm->id, "1");
    EXPECT_EQ(atm->outputText, "primeiro");
    EXPECT_FALSE(r.findByShortcut("ATM").has_value()) << "shortcuts compare byte for byte";
    // The list holds "pe" without the accent, and the two differ in their bytes.
    EXPECT_FALSE(r.findByShortcut("pé").has_value());
    EXPECT_FALSE(r.findByShortcut("").has_value());
}

TEST(RegistrosAutoTexto, AnEmptyRepositoryHasNoListAndNoCommand) {
    JsonCommandRepository r;
    EXPECT_TRUE(r.loadAll().empty());
    EXPECT_FALSE(r.findByShortcut("atm").has_value());
}

TEST(DocumentoSecao, SignalsOnlyRealChanges) {
    nucleo();
    EditorDocument d;
    // The spies are connected before the first change, so their counts start at 0 and include each
    // signal the document sends.
    QSignalSpy html(&d, &EditorDocument::htmlChanged);
    QSignalSpy modificado(&d, &EditorDocument::modifiedChanged);
    EXPECT_TRUE(d.html().isEmpty());
    EXPECT_FALSE(d.isModified());

    d.setModified(true);
    // Setting the same state again sends no signal, so the count stays at 1.
    d.setModified(true);
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_TRUE(d.isModified());
    d.setModified(false);
    ASSERT_EQ(modificado.count(), 2);
    // at(1) is the second signal and at(0) its first argument: the signal carries the new state,
    // here false.
    EXPECT_FALSE(modificado.at(1).at(0).toBool());

    d.setHtml(QStringLiteral("<p>a</p>"));
    ASSERT_EQ(html.count(), 1);
    EXPECT_EQ(html.at(0).at(0).toString(), QStringLiteral("<p>a</p>"));
    d.setHtml(QStringLiteral("<p>a</p>"));
    EXPECT_EQ(html.count(), 1) << "the stored text again emits nothing";
    // Clearing is a change like any other, because the stored text was not empty before.
    d.setHtml(QString());
    EXPECT_EQ(html.count(), 2);
    EXPECT_TRUE(d.html().isEmpty());
}

TEST(FiltroHtml, RemovesScriptsAndDoubleQuotedHandlersOnly) {
    struct Caso {
        const char* entrada;
        const char* saida;
        const char* caso;
    };
    // Three rules meet here. A closed script goes with its content, a handler goes only when its
    // value is in double quotes, and a result that is blank becomes "<p></p>". So "
    // <script>a</script>\n " first loses its script, leaves only blanks and ends as the empty
    // paragraph, while " <p>a</p> " keeps its outer blanks.
    const Caso casos[] = {
        {"<p onclick=\"alert(1)\">a</p>", "<p >a</p>", "a double-quoted onclick goes, its space stays"},
        {"<p ONMOUSEOVER = \"x()\" class=\"c\">a</p>", "<p  class=\"c\">a</p>", "any case, blanks around ="},
        {"<p>a</p><SCRIPT type=\"t\">var x = '<b>';</SCRIPT><p>b</p>", "<p>a</p><p>b</p>",
         "an upper-case script goes with its content"},
        {"<script>1</script>x<script>2</script>", "x", "every script goes"},
        {"<script>alert(1)</script>", "<p></p>", "a script-only input"},
        {"  <script>a</script>\n ", "<p></p>", "blank after the script"},
        {"", "<p></p>", "an empty input"},
        {"<p onclick='alert(1)'>a</p>", "<p onclick='alert(1)'>a</p>", "a single-quoted handler stays"},
        {"<p>button=\"x\"</p>", "<p>button=\"x\"</p>", "\"on\" inside a word is no handler"},
        {" <p>a</p> ", " <p>a</p> ", "a text that is not blank is not trimmed"},
        {"<script>never closed <p>a</p>", "<script>never closed <p>a</p>", "an unclosed script stays"},
    };
    const QtHtmlSerializer s;
    for (const Caso& c : casos) {
        EXPECT_EQ(s.sanitize(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.caso;
        // serialize() gives back the same text for each of these inputs, scripts and handlers
        // included; only sanitize() filters. Code that needs filtered HTML has to call sanitize()
        // itself.
        EXPECT_EQ(s.serialize(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.entrada)) << c.caso;
    }
}

TEST(FiltroHtml, ALongHostileTextIsFilteredInOnePass) {
    // Many "<" inside an unclosed script: the expression backtracks linearly.
    QString texto = QStringLiteral("<script>");
    // Adds 40000 characters in which each "<" could begin the closing tag that never comes. An
    // expression that tried the combinations anew for each of them would make this test run very
    // long.
    for (int i = 0; i < 20000; ++i) texto += QStringLiteral("<a");
    texto += QStringLiteral("<p onclick=\"x\">fim</p>");
    const QString r = QtHtmlSerializer().sanitize(texto);
    // The unclosed script does not end the filtering: the handler after it is still removed,
    // leaving "<p >", and the text from "<script>" on stays in place.
    EXPECT_TRUE(r.endsWith(QStringLiteral("<p >fim</p>")));
    EXPECT_TRUE(r.startsWith(QStringLiteral("<script><a<a")));
}

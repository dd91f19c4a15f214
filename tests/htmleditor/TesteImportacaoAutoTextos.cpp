// An auto-text file as it comes from outside: the JSON form, the nearly-JSON
// pattern form, the encodings, and the commands made of its entries.
#include "htmleditor/AutoTextImport.h"

#include <gtest/gtest.h>

using namespace htmleditor;

namespace {

// Compared whole in the refusals, so any change to the parser's wording fails there.
const QString kFormato = QStringLiteral("O arquivo selecionado nao esta no formato AutoTextEntries esperado.");

// Keeps the commands in their own order, so comparing the pairs checks the order too.
std::vector<std::pair<std::string, std::string>> pares(const AutoTextImport& r) {
    std::vector<std::pair<std::string, std::string>> p;
    for (const TextCommand& c : r.commands) p.emplace_back(c.shortcut, c.outputText);
    return p;
}

}  // namespace

TEST(ImportacaoAutoTextos, FilesReadAsTheirEntries) {
    using Pares = std::vector<std::pair<std::string, std::string>>;
    // `lidas` counts the entries read, before empty names and repeats are dropped, so it can
    // exceed the number of commands.
    struct Caso {
        const char* nome;
        QByteArray bytes;
        Pares esperado;
        int lidas;
        int duplicadas;
    };
    // In the first case three entries are read and one is a duplicate, which leaves two commands;
    // in the second two are read and the nameless one is dropped without counting as a duplicate.
    // The pattern case lists "lin" before "esc" but expects "esc" first, so commands come out
    // ordered by name. The literal after \xED is split because a hex escape takes in every hex
    // digit that follows, and the "b" of "bula" is one.
    const Caso casos[] = {
        {"atm twice and odo: the later atm wins",
         R"({"AutoTextEntries":[{"Name":"atm","Value":"um"},{"Name":"odo","Value":"dente"},)"
         R"({"Name":"atm","Value":"dois"}]})",
         {{"atm", "dois"}, {"odo", "dente"}},
         3,
         1},
        {"an empty name is read and dropped",
         R"({"AutoTextEntries":[{"Name":"","Value":"x"},{"Name":"b","Value":"y"}]})",
         {{"b", "y"}},
         2,
         0},
        {"elements that are not whole entries are not counted",
         R"({"AutoTextEntries":[1,"s",{"Name":"so nome"},{"Name":"c","Value":7}]})",
         {{"c", ""}},
         1,
         0},
        {"a byte-order mark before the JSON",
         "\xEF\xBB\xBF{\"AutoTextEntries\":[{\"Name\":\"p\xC3\xA9\",\"Value\":\"a\"}]}",
         {{"p\xC3\xA9", "a"}},
         1,
         0},
        {"raw line breaks: the pattern form, values verbatim",
         "{\"AutoTextEntries\": [\n  {\"Name\": \"lin\", \"Value\": \"linha 1\nlinha \\\"2\\\"\"},\n"
         "  {\"Name\": \"esc\", \"Value\": \"a\\nb\"}\n]}\n",
         {{"esc", "a\\nb"}, {"lin", "linha 1\nlinha \\\"2\\\""}},
         2,
         0},
        {"Windows-1252 accents",
         QByteArray("{\"AutoTextEntries\":[{\"Name\":\"mand\xED"
                    "bula\",\"Value\":\"\xE0"
                    " esquerda\"}]}"),
         {{"mand\xC3\xAD"
           "bula",
           "\xC3\xA0 esquerda"}},
         1,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const AutoTextImport r = parseAutoTextImport(c.bytes);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(pares(r), c.esperado);
        EXPECT_EQ(r.entriesRead, c.lidas);
        EXPECT_EQ(r.duplicates, c.duplicadas);
    }
}

// A refusal is all or nothing: the exact message and no commands, even when some entries could be
// read.
TEST(ImportacaoAutoTextos, FilesRefusedWithTheFormatMessage) {
    // In the last case "a" and "c" are well formed but "b" lacks the comma between its name and
    // value. Importing the two good ones would lose "b" silently, so the whole file has to be
    // refused.
    const char* casos[] = {
        R"([{"Name":"atm","Value":"x"}])",
        R"({"AutoTextEntries":[]})",
        R"({"AutoTextEntries":{"Name":"atm","Value":"x"}})",
        R"({"AutoTextEntries":[1,2]})",
        "",
        "\xFF\xFE lixo",
        // Raw line breaks (so not JSON) and one entry the pattern misses.
        "{\"AutoTextEntries\":[{\"Name\":\"a\",\"Value\":\"x\ny\"},{\"Name\":\"b\" \"Value\":\"z\"},"
        "{\"Name\":\"c\",\"Value\":\"w\"}]}",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        const AutoTextImport r = parseAutoTextImport(QByteArray(c));
        EXPECT_EQ(r.error, kFormato);
        EXPECT_TRUE(r.commands.empty());
    }
}

// The pattern reader is called directly because this text is also valid JSON, and the spaces
// around braces, colons and commas are what it has to tolerate.
TEST(ImportacaoAutoTextos, ThePatternFormCountsEveryObjectOpening) {
    AutoTextEntries e;
    EXPECT_TRUE(parseAutoTextPattern(QStringLiteral("{\"AutoTextEntries\":[{\"Name\":\"a\",\"Value\":\"1\"}, "
                                                    "{ \"Name\" : \"b\" , \"Value\" : \"2\" } ] }"),
                                     e));
    EXPECT_EQ(e.read, 2);
    EXPECT_EQ(e.values.value(QStringLiteral("b")), QStringLiteral("2"));
    // A fresh object, so the two entries above cannot affect the result for the empty list.
    AutoTextEntries nenhuma;
    EXPECT_FALSE(parseAutoTextPattern(QStringLiteral("{\"AutoTextEntries\":[]}"), nenhuma));
}

TEST(ImportacaoAutoTextos, AnEntryBecomesATextExpansionKeyedByItsName) {
    const TextCommand c = commandFromImportEntry(QStringLiteral("pé"), QStringLiteral("Pé torto."));
    // The id is a literal rather than computed here, so any change in how ids are made fails the
    // test.
    EXPECT_EQ(c.id, "atext:69a11c46a75db62abc21d4caebaa413123bb9fda");
    // Written as UTF-8 bytes: "pé" is the three bytes 70 C3 A9, used for both the name and the
    // shortcut.
    EXPECT_EQ(c.name, "p\xC3\xA9");
    EXPECT_EQ(c.shortcut, "p\xC3\xA9");
    EXPECT_EQ(c.type, TextCommandType::TextExpansion);
    EXPECT_EQ(c.outputText, "P\xC3\xA9 torto.");
    EXPECT_TRUE(c.action.empty());
    EXPECT_EQ(c.tags, std::vector<std::string>{"atext"});
    EXPECT_TRUE(c.enabled);
    // A null text still gives a command with its id.
    EXPECT_EQ(commandFromImportEntry(QStringLiteral("atm"), QString()).id,
              "atext:3daad8e4c8dc8d6871f5a5e9e65bc36b32d64ec3");
}

// An auto-text import file as the editor's import reads it: the JSON form,
// the nearly-JSON pattern form, UTF-8 or Windows-1252. Either an error and
// no command, or entries read and no error (entries with an empty name are
// read and give no command, so a file of only those gives none); one command per
// distinct non-empty name, each keyed "atext:" and 40 hexadecimal digits,
// a text expansion tagged "atext"; never more commands and duplicates than
// entries read.
#include "NucleoFuzz.h"

#include "htmleditor/AutoTextImport.h"

#include <QByteArray>

#include <set>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using ozra::fuzz::falha;
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    htmleditor::AutoTextImport r;
    // The regular-expression engine keeps a match stack per thread for the
    // thread's life; on a thread of its own the leak check does not count it.
    std::thread([&] { r = htmleditor::parseAutoTextImport(bytes); }).join();
    if (!r.error.isEmpty() && !r.commands.empty()) falha(QStringLiteral("both an error and commands"));
    if (r.error.isEmpty() && r.entriesRead < 1) falha(QStringLiteral("no error and no entry read"));
    if (!r.error.isEmpty()) return 0;
    if (int(r.commands.size()) + r.duplicates > r.entriesRead)
        falha(QStringLiteral("more commands and duplicates than entries read"));
    std::set<std::string> atalhos;
    for (const htmleditor::TextCommand& c : r.commands) {
        if (c.shortcut.empty() || c.name != c.shortcut) falha(QStringLiteral("a command without its name"));
        if (!atalhos.insert(c.shortcut).second) falha(QStringLiteral("a name given twice"));
        if (c.id.size() != 46 || c.id.compare(0, 6, "atext:") != 0 ||
            c.id.find_first_not_of("0123456789abcdef", 6) != std::string::npos)
            falha(QStringLiteral("an id that is not the name's digest"));
        if (c.type != htmleditor::TextCommandType::TextExpansion || c.tags != std::vector<std::string>{"atext"} ||
            !c.enabled || !c.action.empty())
            falha(QStringLiteral("an imported entry that is not an enabled text expansion"));
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    using ozra::fuzz::gravarSemente;
    gravarSemente(pasta, QStringLiteral("json.json"),
                  R"({"AutoTextEntries":[{"Name":"atm","Value":"um"},{"Name":"odo","Value":"dente"},)"
                  R"({"Name":"atm","Value":"dois"},{"Name":"","Value":"x"}]})");
    gravarSemente(
        pasta, QStringLiteral("quebras.json"),
        "\xEF\xBB\xBF{\"AutoTextEntries\": [\n {\"Name\": \"lin\", \"Value\": \"linha 1\nlinha \\\"2\\\"\"},\n"
        " {\"Name\": \"esc\", \"Value\": \"a\\nb\"}\n]}\n");
    gravarSemente(pasta, QStringLiteral("antigo.json"),
                  "{\"AutoTextEntries\":[{\"Name\":\"mand\xED"
                  "bula\",\"Value\":\"\xE0 esquerda\"}]}");
    gravarSemente(pasta, QStringLiteral("malformado.json"),
                  "{\"AutoTextEntries\":[{\"Name\":\"a\",\"Value\":\"x\ny\"},{\"Name\":\"b\" \"Value\":\"z\"}]}");
}

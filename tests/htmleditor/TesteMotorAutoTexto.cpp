// The auto-text engine without a window: matching at the caret (word
// boundaries, the longest shortcut, byte-exact text), the expansion by
// type, the placeholders and the suggestions.
#include "htmleditor/JsonCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace htmleditor;

namespace {

// Builds a command for the tables below. The type and the enabled flag have defaults, so a case
// names them only when it varies them. The action stays empty here; a ToolAction gets it
// afterwards, as odo does.
TextCommand comando(const std::string& id, const std::string& atalho, const std::string& saida,
                    TextCommandType tipo = TextCommandType::TextExpansion, bool ativo = true) {
    TextCommand c;
    c.id = id;
    c.name = "nome " + id;
    c.shortcut = atalho;
    c.outputText = saida;
    c.type = tipo;
    c.enabled = ativo;
    return c;
}

// Hands out a copy of v at each call, so a test fills v before it asks the engine to expand
// anything.
struct ContextoFixo : IContextProvider {
    std::map<std::string, std::string> v;
    int chamadas = 0;
    std::map<std::string, std::string> values() override {
        ++chamadas;
        return v;
    }
};

// Keeps a copy of each command received, so a test can check both how often the handler ran and
// with which command.
struct AcaoContada : ICommandActionHandler {
    std::vector<TextCommand> recebidos;
    void execute(const TextCommand& c) override { recebidos.push_back(c); }
};

/// A repository that counts its reads.
struct RepositorioContado : JsonCommandRepository {
    using JsonCommandRepository::JsonCommandRepository;
    // Raised before the base class gives its list. The test compares two readings, so loads made
    // earlier in it do not matter.
    int leituras = 0;
    std::vector<TextCommand> loadAll() override {
        ++leituras;
        return JsonCommandRepository::loadAll();
    }
};

// A negative caret means the end of the text, counted in bytes: "o pé" gives 5, since é takes two.
// A caret of 0 is kept as 0 and not taken for the default.
CommandRequest pedido(const std::string& texto, int caret = -1) {
    CommandRequest r;
    r.text = texto;
    r.cursorPosition = caret < 0 ? static_cast<int>(texto.size()) : caret;
    return r;
}

}  // namespace

TEST(MotorAutoTexto, MatchesTheShortcutEndingAtTheCaretAfterABoundary) {
    struct Caso {
        std::string texto;
        int caret;             ///< -1: the end
        std::string esperado;  ///< the expanded text; empty: no match
        const char* caso;
    };
    // Each entry serves a rule. "at" and "atm" end alike in no text, but "atm" begins with "at";
    // the second "atm" tests a tie, and "desl" is disabled. The empty shortcut would fit at caret
    // 0 if it were not passed over, which the cases "the caret at 0" and "an empty text" would
    // show.
    auto repo = std::make_shared<JsonCommandRepository>(std::vector<TextCommand>{
        comando("1", "at", "AT"), comando("2", "atm", "articulação temporomandibular"), comando("3", "pé", "PÉ"),
        comando("4", "desl", "deslocado", TextCommandType::TextExpansion, false), comando("5", "atm", "segunda"),
        comando("6", "", "vazio")});
    const TextCommandEngine motor(repo, nullptr, nullptr);
    // In the non-breaking space case the literal is split in two because a hex escape takes as
    // many hex digits as follow: written in one piece, \xA0 would swallow the "a" of "atm".
    const Caso casos[] = {
        {"dor na atm", -1, "dor na articulação temporomandibular", "after a space; the longer shortcut wins"},
        {"atm", -1, "articulação temporomandibular", "at the very start"},
        {"xatm", -1, "", "after a letter"},
        {"(atm", -1, "", "after a parenthesis"},
        {"a\tatm", -1, "a\tarticulação temporomandibular", "after a tab"},
        {"a\natm", -1, "a\narticulação temporomandibular", "after a line feed"},
        {"a\ratm", -1, "a\rarticulação temporomandibular", "after a carriage return"},
        {"a\xC2\xA0"
         "atm",
         -1, "", "a non-breaking space itself is no boundary"},
        {"at", -1, "AT", "the shorter one alone"},
        {"atm fim", 3, "articulação temporomandibular fim", "the caret inside the text"},
        {"atm fim", 0, "", "the caret at 0"},
        {"atm", 4, "", "the caret past the end"},
        {"", 0, "", "an empty text"},
        {"pe", -1, "", "accents count"},
        {"o pé", -1, "o PÉ", "an accented shortcut"},
        {"ATM", -1, "", "case counts"},
        {"desl", -1, "", "a disabled command"},
    };
    for (const Caso& c : casos) {
        const CommandResult r = motor.process(pedido(c.texto, c.caret));
        // The empty string can stand for "no match" because no case here expands to an empty text.
        // A new case that does would need a flag of its own.
        EXPECT_EQ(r.handled, !c.esperado.empty()) << c.caso;
        if (r.handled) {
            EXPECT_EQ(r.text, c.esperado) << c.caso;
        } else {
            // Without a match the caret is -1, not 0, since 0 is a valid position in the text.
            EXPECT_EQ(r.cursorPosition, -1) << c.caso;
            EXPECT_TRUE(r.text.empty() && r.insertedText.empty()) << c.caso;
        }
    }
    // findMatch takes the command list itself, so the range can be checked without an expansion.
    // The end is the caret, 10, and the start is 10 - 3 = 7, the length of "dor na ". An equally
    // long shortcut found later does not displace the first, hence id 2 and not 5.
    const auto m = motor.findMatch("dor na atm", 10, repo->loadAll());
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.command.id, "2") << "of two equal shortcuts, the first in the repository";
    EXPECT_EQ(m.start, 7);
    EXPECT_EQ(m.end, 10);
}

TEST(MotorAutoTexto, TheResultReplacesTheShortcutAndPlacesTheCaretAfterTheText) {
    auto repo = std::make_shared<JsonCommandRepository>(
        std::vector<TextCommand>{comando("1", "atm", "articulação"), comando("2", "😀x", "sorriso")});
    const TextCommandEngine motor(repo, nullptr, nullptr);
    // The caret stands right after "atm", so " e mais" lies behind it and has to survive the
    // replacement.
    const CommandResult r = motor.process(pedido("dor na atm e mais", 10));
    ASSERT_TRUE(r.handled);
    EXPECT_EQ(r.text, "dor na articulação e mais");
    EXPECT_EQ(r.insertedText, "articulação");
    // The start of the shortcut plus the bytes inserted, 20 in all. The word has 11 letters, of
    // which ç and ã take two bytes each.
    EXPECT_EQ(r.cursorPosition, 7 + 13) << "bytes: 'articulação' is 13";
    EXPECT_EQ(r.command.id, "1");
    EXPECT_FALSE(r.actionTriggered);
    EXPECT_TRUE(r.action.empty());
    // The text is 7 bytes long and the shortcut 5, four of them the emoji, so the match starts at
    // 2, right after the space. The caret then lands at 2 + 7 = 9. Counting characters instead of
    // bytes would cut the emoji apart.
    const CommandResult e = motor.process(pedido("a 😀x"));
    ASSERT_TRUE(e.handled) << "a shortcut holding a four-byte character";
    EXPECT_EQ(e.text, "a sorriso");
    EXPECT_EQ(e.cursorPosition, 9);
}

TEST(MotorAutoTexto, ExpandsEachTypeAndCallsTheHandlerOnceForAToolAction) {
    auto contexto = std::make_shared<ContextoFixo>();
    contexto->v = {{"regiao", "Mandibula"}, {"lado", "Esquerdo"}};
    auto acao = std::make_shared<AcaoContada>();
    TextCommand odo = comando("odo", "odo", "[Odontograma aberto]", TextCommandType::ToolAction);
    odo.action = "abrir_odontograma";
    // The region expansion uses {regiao}, a key the provider does know. Braces left in its result
    // therefore come from the command's type and not from a missing value.
    auto repo = std::make_shared<JsonCommandRepository>(std::vector<TextCommand>{
        comando("f", "frat", "Fratura em {regiao}, com extensao para o lado {lado}.", TextCommandType::Macro),
        comando("r", "reg", "Na {regiao}", TextCommandType::RegionExpansion), odo});
    const TextCommandEngine motor(repo, acao, contexto);

    const CommandResult macro = motor.process(pedido("frat"));
    EXPECT_EQ(macro.insertedText, "Fratura em Mandibula, com extensao para o lado Esquerdo.");
    const CommandResult regiao = motor.process(pedido("reg"));
    EXPECT_EQ(regiao.insertedText, "Na {regiao}") << "a region expansion keeps its braces";
    // Neither the macro nor the region expansion may reach the handler; this has to be checked
    // before the tool action below adds its entry.
    EXPECT_TRUE(acao->recebidos.empty());

    const CommandResult ferramenta = motor.process(pedido("x odo"));
    EXPECT_EQ(ferramenta.text, "x [Odontograma aberto]");
    EXPECT_TRUE(ferramenta.actionTriggered);
    EXPECT_EQ(ferramenta.action, "abrir_odontograma");
    // Must stop the test on failure, as the next line reads element 0.
    ASSERT_EQ(acao->recebidos.size(), 1u);
    EXPECT_EQ(acao->recebidos[0].id, "odo");

    // The same repository without a handler. actionTriggered is still true: it tells that the
    // command is an action, not that somebody carried it out.
    const TextCommandEngine semAcao(repo, nullptr, nullptr);
    const CommandResult so = semAcao.process(pedido("odo"));
    EXPECT_TRUE(so.handled && so.actionTriggered);
    EXPECT_EQ(so.insertedText, "[Odontograma aberto]") << "without a handler the text alone";
    EXPECT_EQ(acao->recebidos.size(), 1u);

    // A null repository counts as one without commands, for matching and for suggestions, even
    // with a handler and a provider present.
    const TextCommandEngine semRepositorio(nullptr, acao, contexto);
    EXPECT_FALSE(semRepositorio.process(pedido("odo")).handled);
    EXPECT_TRUE(semRepositorio.suggestions(pedido("o")).empty());
}

TEST(MotorAutoTexto, FillsPlaceholdersOnceAndLeavesTheUnknownAsWritten) {
    struct Caso {
        std::string modelo;
        std::string esperado;
        const char* caso;
    };
    auto contexto = std::make_shared<ContextoFixo>();
    // "loop" yields {lado}, which the provider also knows, so a second pass would turn "{lado}!"
    // into "Esquerdo!". The key "a{b" shows that a placeholder runs from its first { to the next
    // }.
    contexto->v = {{"regiao", "Mandibula"}, {"loop", "{lado}"}, {"a{b", "AB"}, {"", "VAZIO"}, {"lado", "Esquerdo"}};
    // Filling placeholders needs no commands, so the repository may be null.
    const TextCommandEngine motor(nullptr, nullptr, contexto);
    const Caso casos[] = {
        {"em {regiao}", "em Mandibula", "a provider value"},
        {"{desconhecido} e {regiao}", "{desconhecido} e Mandibula", "an unknown key stays"},
        {"{loop}!", "{lado}!", "a value holding a placeholder is not expanded again"},
        {"{a{b}", "AB", "nested braces are not special"},
        {"{}", "VAZIO", "an empty key"},
        {"{regiao} {sem fim", "Mandibula {sem fim", "a { without } leaves the rest"},
        {"fim}", "fim}", "a lone }"},
        {"{pedido}", "do pedido", "the request's own value"},
        {"{lado}", "Esquerdo", "the provider wins over the request"},
    };
    // "lado" is known to both sides with different values, which makes the winner visible;
    // "pedido" is known to the request alone.
    const std::map<std::string, std::string> doPedido{{"pedido", "do pedido"}, {"lado", "Direito"}};
    for (const Caso& c : casos) EXPECT_EQ(motor.fillPlaceholders(c.modelo, doPedido), c.esperado) << c.caso;

    // Without a provider the request's values are the only source: "lado" now gives "Direito", and
    // {regiao} stays as written.
    const TextCommandEngine semContexto(nullptr, nullptr, nullptr);
    EXPECT_EQ(semContexto.fillPlaceholders("{lado} {regiao}", doPedido), "Direito {regiao}");
}

TEST(MotorAutoTexto, SuggestsTheEnabledShortcutsBeginningWithTheWordInTheRepositorysOrder) {
    // The order is neither alphabetical nor by length: sorting would give 3, 5, 1 for the word
    // "a", while the repository's order gives 1, 3, 5.
    auto repo = std::make_shared<RepositorioContado>(std::vector<TextCommand>{
        comando("1", "atm", "x"), comando("2", "b", "x"), comando("3", "a", "x"),
        comando("4", "abc", "x", TextCommandType::TextExpansion, false), comando("5", "ab", "x")});
    const TextCommandEngine motor(repo, nullptr, nullptr);
    const auto ids = [](const std::vector<TextCommand>& v) {
        std::vector<std::string> r;
        for (const auto& c : v) r.push_back(c.id);
        return r;
    };
    EXPECT_EQ(ids(motor.suggestions(pedido("dor a"))), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(ids(motor.suggestions(pedido("dor ab"))), (std::vector<std::string>{"5"}))
        << "the disabled 'abc' is not suggested; a shortcut equal to the word is";
    // The word before the caret is empty here. Each shortcut begins with the empty word, so
    // without a rule of its own this would list all the enabled ones.
    EXPECT_TRUE(motor.suggestions(pedido("dor a ")).empty()) << "after a space";
    EXPECT_TRUE(motor.suggestions(pedido("dor atmx")).empty()) << "no shortcut that long";
    // Only text before the caret counts; the "a" behind it is not a word being typed.
    EXPECT_TRUE(motor.suggestions(pedido("a", 0)).empty());
    const int antes = repo->leituras;
    motor.process(pedido("atm"));
    motor.process(pedido("atm"));
    // One load for each process() call, even for the same text, so a command changed in the
    // repository takes effect at the next call.
    EXPECT_EQ(repo->leituras, antes + 2) << "the repository is read anew each time";
}

/*
 * Expands the shortcut that ends at the caret into its command's text and offers the commands
 * whose shortcut starts with the word being typed. An expansion loads the whole repository, picks
 * one command through findMatch, builds the text to insert by the command's type and splices it
 * into a copy of the request's text. Suggestions take the same list but test prefixes instead of
 * whole shortcuts. The engine changes no state of its own, so a call depends on the request and on
 * what the three parts return.
 */
#include "htmleditor/TextCommandEngine.h"

#include <algorithm>
#include <utility>

namespace htmleditor {

namespace {

// Only these four bytes separate words: punctuation does not, so "(pe" never matches the shortcut
// "pe". None of them can occur inside a multi-byte UTF-8 character, which makes testing a single
// byte enough.
bool separador(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The caret lies inside a non-empty text.
bool caretValido(const std::string& texto, int caret) {
    // The sign is tested before the cast, because a negative caret would turn into a huge size_t.
    // A caret at 0 is refused as well: nothing stands to its left.
    return !texto.empty() && caret > 0 && static_cast<size_t>(caret) <= texto.size();
}

}  // namespace

TextCommandEngine::TextCommandEngine(std::shared_ptr<ICommandRepository> repository,
                                     std::shared_ptr<ICommandActionHandler> actionHandler,
                                     std::shared_ptr<IContextProvider> contextProvider)
    : m_repository(std::move(repository)),
      m_actionHandler(std::move(actionHandler)),
      m_contextProvider(std::move(contextProvider)) {}

TextCommandEngine::CommandMatch TextCommandEngine::findMatch(const std::string& text, int caret,
                                                             const std::vector<TextCommand>& commands) const {
    CommandMatch melhor;
    if (!caretValido(text, caret)) return melhor;
    const size_t fim = static_cast<size_t>(caret);
    for (const TextCommand& c : commands) {
        const size_t n = c.shortcut.size();
        if (!c.enabled || n == 0 || n > fim) continue;
        // With "ola pe", caret 6 and shortcut "pe", the start is 6 - 2 = 4 and byte 3 is a space,
        // so the shortcut matches. In "olape" the byte before the start is "a" and it does not.
        const size_t inicio = fim - n;
        if (inicio > 0 && !separador(text[inicio - 1])) continue;
        if (text.compare(inicio, n, c.shortcut) != 0) continue;
        // An equal length is skipped too, which keeps the earlier command on a tie.
        if (melhor.found && n <= melhor.command.shortcut.size()) continue;
        melhor.command = c;
        melhor.start = static_cast<int>(inicio);
        melhor.end = caret;
        melhor.found = true;
    }
    return melhor;
}

CommandResult TextCommandEngine::process(const CommandRequest& request) const {
    CommandResult r;
    if (!m_repository) return r;
    const CommandMatch m = findMatch(request.text, request.cursorPosition, m_repository->loadAll());
    if (!m.found || !m.command.enabled) return r;
    std::string inserido;
    switch (m.command.type) {
        case TextCommandType::Macro: inserido = fillPlaceholders(m.command.outputText, request.context); break;
        case TextCommandType::ToolAction:
            inserido = m.command.outputText;
            r.actionTriggered = true;
            r.action = m.command.action;
            // Held here: a host may replace the engine, and with it this
            // handler, from inside the handler.
            if (const std::shared_ptr<ICommandActionHandler> acao = m_actionHandler) acao->execute(m.command);
            break;
        case TextCommandType::TextExpansion:
        case TextCommandType::RegionExpansion: inserido = m.command.outputText; break;
    }
    const size_t inicio = std::min(static_cast<size_t>(m.start), request.text.size());
    r.text = request.text.substr(0, inicio) + inserido + request.text.substr(static_cast<size_t>(m.end));
    r.insertedText = inserido;
    // The caret lands right after the inserted bytes: start 4 and 8 bytes inserted give 12.
    r.cursorPosition = m.start + static_cast<int>(inserido.size());
    r.command = m.command;
    r.handled = true;
    return r;
}

std::string TextCommandEngine::fillPlaceholders(const std::string& templateText,
                                                const std::map<std::string, std::string>& requestValues) const {
    // Works on a copy, so the provider's values can overwrite the request's without changing the
    // request.
    std::map<std::string, std::string> valores = requestValues;
    if (m_contextProvider)
        for (const auto& [chave, valor] : m_contextProvider->values()) valores[chave] = valor;
    std::string r = templateText;
    size_t pos = 0;
    while (pos < r.size()) {
        const size_t abre = r.find('{', pos);
        if (abre == std::string::npos) break;
        const size_t fecha = r.find('}', abre + 1);
        if (fecha == std::string::npos) break;
        // The key runs from the first "{" to the next "}", inner braces included: "{a {b}" looks
        // up "a {b", and when that is unknown the scan goes on after the "}".
        const auto v = valores.find(r.substr(abre + 1, fecha - abre - 1));
        if (v == valores.end()) {
            pos = fecha + 1;
            continue;
        }
        r.replace(abre, fecha - abre + 1, v->second);
        // Skipping the value keeps a value that holds braces from being expanded in turn, so a
        // value such as "{x}" for the key x cannot loop forever.
        pos = abre + v->second.size();
    }
    return r;
}

std::vector<TextCommand> TextCommandEngine::suggestions(const CommandRequest& request) const {
    std::vector<TextCommand> r;
    if (!m_repository || !caretValido(request.text, request.cursorPosition)) return r;
    const size_t fim = static_cast<size_t>(request.cursorPosition);
    size_t inicio = fim;
    while (inicio > 0 && !separador(request.text[inicio - 1])) --inicio;
    const std::string palavra = request.text.substr(inicio, fim - inicio);
    // An empty prefix would fit every shortcut, so a caret after a separator must stop here.
    if (palavra.empty()) return r;
    for (const TextCommand& c : m_repository->loadAll())
        if (c.enabled && c.shortcut.size() >= palavra.size() && c.shortcut.compare(0, palavra.size(), palavra) == 0)
            r.push_back(c);
    return r;
}

}  // namespace htmleditor

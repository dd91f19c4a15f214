/*
 * Runs the import of auto-texts from start to end: checks that the engine's store can take it,
 * asks for a file, parses it, merges the commands and reports the outcome. Each step that fails
 * shows a warning and ends the flow, while a cancelled file choice ends it silently. The store is
 * written only by importEntries, so everything before that call leaves it as it was.
 */
#include "htmleditor/ui/AutoTextImportFlow.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/AutoTextImport.h"
#include "htmleditor/SqliteCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"

#include <QFile>

namespace htmleditor {

namespace {

void tell(CInteracaoUsuario::Icone icon, const QString& text) {
    CInteracaoUsuario::Mensagem m;
    m.icone = icon;
    m.titulo = textoIdioma(QStringLiteral("Importar auto-textos"), QStringLiteral("Import auto-texts"));
    m.texto = text;
    mostrarMensagem(m);
}

void warn(const QString& text) {
    tell(CInteracaoUsuario::Icone::Aviso, text);
}

}  // namespace

void runAutoTextImport(QWidget* parent, const TextCommandEngine* engine) {
    if (!engine) {
        warn(textoIdioma(QStringLiteral("O mecanismo de auto-textos nao esta disponivel."),
                         QStringLiteral("The auto-texts engine is not available.")));
        return;
    }
    // The engine exposes only the repository interface, while importEntries belongs to the SQLite
    // class. The cast gives null for any other store and also when the engine has no repository,
    // so one test covers both.
    auto store = std::dynamic_pointer_cast<SqliteCommandRepository>(engine->repository());
    if (!store) {
        warn(textoIdioma(
            QStringLiteral("A importacao esta disponivel apenas quando o banco SQLite de auto-textos esta ativo."),
            QStringLiteral("Import is only available when the auto-texts SQLite database is active.")));
        return;
    }
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = parent;
    pedido.titulo = QStringLiteral("Importar auto-textos");
    pedido.filtros = QStringList{QStringLiteral("JSON (*.json)"), QStringLiteral("Todos os arquivos (*.*)")};
    const QString path = escolherArquivoUsuario(pedido).trimmed();
    // An empty path counts as a cancelled choice and not as an error, hence no message.
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(textoIdioma(QStringLiteral("Nao foi possivel abrir o arquivo selecionado."),
                         QStringLiteral("Could not open the selected file.")));
        return;
    }
    const AutoTextImport parsed = parseAutoTextImport(file.readAll());
    // The parser's own text is shown as it comes. Stopping here keeps a rejected file from
    // reaching the store.
    if (!parsed.error.isEmpty()) {
        warn(parsed.error);
        return;
    }
    // The two counts come from parsing and are handed over so that the summary can report on the
    // file as well as on the table.
    const CommandImportSummary s = store->importEntries(parsed.commands, parsed.entriesRead, parsed.duplicates);
    if (!s.errorMessage.isEmpty()) {
        // The reason is put in after the language is chosen, so both texts must keep their %1.
        warn(textoIdioma(QStringLiteral("Nao foi possivel importar os auto-textos.\n%1"),
                         QStringLiteral("Could not import the auto-texts.\n%1"))
                 .arg(s.errorMessage));
        return;
    }
    // Each arg fills the lowest marker left, so the order of the calls below must follow %1 to %6,
    // and both languages must give each number the same meaning.
    tell(CInteracaoUsuario::Icone::Informacao,
         textoIdioma(QStringLiteral("Auto-textos importados com sucesso.\n\nEntradas lidas: %1\nAtalhos unicos: "
                                    "%2\nInseridos: %3\nAtualizados: %4\nSem alteracao: %5\nDuplicados no arquivo: %6"),
                     QStringLiteral("Auto-texts imported successfully.\n\nEntries read: %1\nUnique shortcuts: "
                                    "%2\nInserted: %3\nUpdated: %4\nUnchanged: %5\nDuplicates in file: %6"))
             .arg(s.entriesRead)
             .arg(s.uniqueShortcuts)
             .arg(s.inserted)
             .arg(s.updated)
             .arg(s.unchanged)
             .arg(s.duplicatesInFile));
}

}  // namespace htmleditor

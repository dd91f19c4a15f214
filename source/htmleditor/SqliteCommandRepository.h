#pragma once
// The auto-text store in the program's data file ("Ozra.dat", shared with
// the geometry presets, whose table it never touches): the table
// `commands`, created when missing, one row per command.
//
// Each store has a connection of its own ("htmleditor_commands" and a
// number), removed with the store: a window closed late never takes a
// newer window's connection with it. A file that is not a database, or
// whose `commands` is not a table, is only read: open fails with SQLite's
// reason (errorText) and nothing is created, seeded or written.

#include "htmleditor/ICommandRepository.h"

#include <QString>

#include <memory>
#include <vector>

namespace htmleditor {

/// What an import did. After a failure only `errorMessage` counts (the
/// counts reached before it were rolled back).
struct CommandImportSummary {
    int entriesRead = 0;
    int uniqueShortcuts = 0;
    int inserted = 0;
    int updated = 0;
    int unchanged = 0;
    int duplicatesInFile = 0;
    QString errorMessage;  ///< empty on success
};

/// Owns the store's connection.
class SqliteCommandMiddleware {
public:
    explicit SqliteCommandMiddleware(const QString& databasePath);
    ~SqliteCommandMiddleware();
    SqliteCommandMiddleware(const SqliteCommandMiddleware&) = delete;
    SqliteCommandMiddleware& operator=(const SqliteCommandMiddleware&) = delete;

    QString databasePath;
    QString connectionName;
    bool opened = false;
    QString error;  ///< why the last open failed
};

class SqliteCommandRepository : public ICommandRepository {
public:
    explicit SqliteCommandRepository(const QString& databasePath);

    /// Opens the file and creates the table when missing; true at once
    /// when already open.
    bool open();
    bool createTable();
    std::vector<TextCommand> loadAll() override;
    std::optional<TextCommand> findByShortcut(const std::string& shortcut) override;
    /// Inserts the command or replaces the row with its id.
    bool upsert(const TextCommand& command);
    /// Inserts `commands` only into a table that holds none (a disabled
    /// one counts); true when nothing failed.
    bool seedIfEmpty(const std::vector<TextCommand>& commands);

    /// Merges `commands` into the table by shortcut, in one transaction: a
    /// row with the shortcut is updated (keeping its id) unless it already
    /// holds the same values, else the command is inserted. Any failing
    /// statement rolls everything back; nothing is ever deleted.
    CommandImportSummary importEntries(const std::vector<TextCommand>& commands, int entriesRead, int duplicatesInFile);

    /// SQLite's reason when open failed; empty otherwise.
    QString errorText() const { return m_middleware->error; }
    QString connectionName() const { return m_middleware->connectionName; }

    /// The stored name of a type ("text_expansion", ...).
    static QString typeName(TextCommandType type);

private:
    std::shared_ptr<SqliteCommandMiddleware> m_middleware;
};

}  // namespace htmleditor

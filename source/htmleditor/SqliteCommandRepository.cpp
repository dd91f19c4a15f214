/*
 * Stores text commands as rows of one SQLite table and turns the rows back into commands. The
 * connection's name, path, open flag and last opening error live in a shared middleware object,
 * and the methods fetch the Qt connection by that name when they need it. open() must succeed
 * before loading, finding, upserting or seeding, which otherwise give an empty result or false;
 * importEntries opens the database itself. Upserting matches rows by id, while importing matches
 * them by shortcut. A Qt SQL connection may be used only from the thread that created it.
 */
#include "htmleditor/SqliteCommandRepository.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace htmleditor {

namespace {

const char* const kCreate =
    "CREATE TABLE IF NOT EXISTS commands (id TEXT PRIMARY KEY, name TEXT, shortcut TEXT, type TEXT, outputText "
    "TEXT, action TEXT, tags TEXT, enabled INTEGER)";
// fromRow reads these columns by position, so a change of order here must be made there too.
const char* const kSelect = "SELECT id, name, shortcut, type, outputText, action, tags, enabled FROM commands";

// Qt connection names are shared by the whole process, and adding a name again replaces the
// earlier connection. The counter keeps the names apart: the first is "htmleditor_commands_1".
QAtomicInt g_nextConnection;

QString text(const std::string& s) {
    // The explicit length keeps text after an embedded zero character.
    return QString::fromUtf8(s.data(), int(s.size()));
}

std::string utf8(const QVariant& v) {
    return v.toString().toUtf8().toStdString();
}

TextCommandType typeFromName(const QString& name) {
    if (name == QLatin1String("region_expansion")) return TextCommandType::RegionExpansion;
    if (name == QLatin1String("tool_action")) return TextCommandType::ToolAction;
    if (name == QLatin1String("macro")) return TextCommandType::Macro;
    // A null, empty or unknown name is read as a text expansion. The known names must match those
    // typeName writes.
    return TextCommandType::TextExpansion;
}

QString joinedTags(const TextCommand& c) {
    QStringList tags;
    for (const std::string& t : c.tags) tags << text(t);
    // Tags "a" and "b" are stored as "a;b". fromRow splits at the same character and drops empty
    // parts, so an empty tag does not come back.
    return tags.join(QLatin1Char(';'));
}

/// Binds every column but `id` and `shortcut`, in their stored forms.
void bindValues(QSqlQuery& q, const TextCommand& c) {
    q.bindValue(QStringLiteral(":name"), text(c.name));
    q.bindValue(QStringLiteral(":type"), SqliteCommandRepository::typeName(c.type));
    q.bindValue(QStringLiteral(":outputText"), text(c.outputText));
    q.bindValue(QStringLiteral(":action"), text(c.action));
    q.bindValue(QStringLiteral(":tags"), joinedTags(c));
    q.bindValue(QStringLiteral(":enabled"), c.enabled ? 1 : 0);
}

TextCommand fromRow(const QSqlQuery& q) {
    TextCommand c;
    c.id = utf8(q.value(0));
    c.name = utf8(q.value(1));
    c.shortcut = utf8(q.value(2));
    c.type = typeFromName(q.value(3).toString());
    c.outputText = utf8(q.value(4));
    c.action = utf8(q.value(5));
    for (const QString& t : q.value(6).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        c.tags.push_back(t.toUtf8().toStdString());
    // Null reads as 0 and so as disabled; a number other than 0 counts as enabled.
    c.enabled = q.value(7).toLongLong() != 0;
    return c;
}

}  // namespace

SqliteCommandMiddleware::SqliteCommandMiddleware(const QString& path)
    : databasePath(path),
      connectionName(QStringLiteral("htmleditor_commands_%1").arg(g_nextConnection.fetchAndAddRelaxed(1) + 1)) {}

SqliteCommandMiddleware::~SqliteCommandMiddleware() {
    // The connection is registered by the first open(), so there is nothing to remove when that
    // was never called.
    if (!QSqlDatabase::contains(connectionName)) return;
    {
        // The handle must be gone before removeDatabase, which warns about a connection still in
        // use; the inner scope ends it in time. The false argument keeps the lookup from opening
        // the database.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen()) db.close();
    }
    opened = false;
    QSqlDatabase::removeDatabase(connectionName);
}

QString SqliteCommandRepository::typeName(TextCommandType type) {
    switch (type) {
        case TextCommandType::RegionExpansion: return QStringLiteral("region_expansion");
        case TextCommandType::ToolAction: return QStringLiteral("tool_action");
        case TextCommandType::Macro: return QStringLiteral("macro");
        case TextCommandType::TextExpansion: break;
    }
    return QStringLiteral("text_expansion");
}

SqliteCommandRepository::SqliteCommandRepository(const QString& databasePath)
    : m_middleware(std::make_shared<SqliteCommandMiddleware>(databasePath)) {}

bool SqliteCommandRepository::open() {
    SqliteCommandMiddleware& m = *m_middleware;
    if (m.opened) return true;
    // A failed attempt leaves the connection registered, so a later call takes it up again instead
    // of adding the same name twice.
    QSqlDatabase db = QSqlDatabase::contains(m.connectionName)
                          ? QSqlDatabase::database(m.connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m.connectionName);
    db.setDatabaseName(m.databasePath);
    if (!db.open()) {
        m.error = db.lastError().text();
        return false;
    }
    // A file that is not a database fails its first read; a `commands`
    // that is something else than a table (a view) is left as it is.
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'commands'"))) {
            m.error = q.lastError().text();
            db.close();
            return false;
        }
        // No row means that the database has no such object yet, and createTable makes it.
        if (q.next() && q.value(0).toString() != QLatin1String("table")) {
            m.error = QStringLiteral("commands is a %1, not a table").arg(q.value(0).toString());
            db.close();
            return false;
        }
    }
    m.opened = true;
    m.error.clear();
    return createTable();
}

bool SqliteCommandRepository::createTable() {
    QSqlQuery q(QSqlDatabase::database(m_middleware->connectionName, false));
    // An existing table keeps its rows and its columns as they are.
    return q.exec(QString::fromLatin1(kCreate));
}

std::vector<TextCommand> SqliteCommandRepository::loadAll() {
    std::vector<TextCommand> r;
    // An unopened database and a failed query both give an empty list, the same as an empty table.
    // The query sets no row order.
    if (!m_middleware->opened) return r;
    QSqlQuery q(QSqlDatabase::database(m_middleware->connectionName, false));
    // Read once from the first row to the last: no row kept for going back.
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kSelect))) return r;
    while (q.next()) r.push_back(fromRow(q));
    return r;
}

std::optional<TextCommand> SqliteCommandRepository::findByShortcut(const std::string& shortcut) {
    if (!m_middleware->opened) return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_middleware->connectionName, false));
    q.prepare(QString::fromLatin1(kSelect) + QStringLiteral(" WHERE shortcut = :shortcut"));
    q.bindValue(QStringLiteral(":shortcut"), text(shortcut));
    // The table does not force shortcuts to be unique; when several rows match, the first one
    // SQLite returns is taken.
    if (!q.exec() || !q.next()) return std::nullopt;
    return fromRow(q);
}

// A row with the same id is replaced whole. A row that has the same shortcut under another id is
// left alone, so both then exist.
bool SqliteCommandRepository::upsert(const TextCommand& c) {
    if (!m_middleware->opened) return false;
    QSqlQuery q(QSqlDatabase::database(m_middleware->connectionName, false));
    q.prepare(
        QStringLiteral("INSERT OR REPLACE INTO commands (id, name, shortcut, type, outputText, action, tags, "
                       "enabled) VALUES (:id, :name, :shortcut, :type, :outputText, :action, :tags, :enabled)"));
    q.bindValue(QStringLiteral(":id"), text(c.id));
    q.bindValue(QStringLiteral(":shortcut"), text(c.shortcut));
    bindValues(q, c);
    return q.exec();
}

bool SqliteCommandRepository::seedIfEmpty(const std::vector<TextCommand>& commands) {
    if (!m_middleware->opened) return false;
    {
        QSqlQuery q(QSqlDatabase::database(m_middleware->connectionName, false));
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM commands")) || !q.next()) return false;
        // One existing row is enough to skip seeding, and that counts as success: the user's
        // commands are not mixed with the seeds.
        if (q.value(0).toLongLong() > 0) return true;
    }
    bool all = true;
    // upsert stands before && so that it runs even after a failure. If the second of three
    // commands fails, the third is still stored and the result is false.
    for (const TextCommand& c : commands) all = upsert(c) && all;
    return all;
}

CommandImportSummary SqliteCommandRepository::importEntries(const std::vector<TextCommand>& commands, int entriesRead,
                                                            int duplicatesInFile) {
    CommandImportSummary s;
    s.entriesRead = entriesRead;
    s.duplicatesInFile = duplicatesInFile;
    // The list is taken to hold each shortcut once, and this is not checked. A repeated shortcut
    // would find the row written earlier in the same transaction and be compared with that.
    s.uniqueShortcuts = int(commands.size());
    if (!open()) {
        s.errorMessage = QStringLiteral("Nao foi possivel abrir o banco de auto-textos.");
        return s;
    }
    QSqlDatabase db = QSqlDatabase::database(m_middleware->connectionName, false);
    if (!db.transaction()) {
        s.errorMessage = db.lastError().text();
        return s;
    }
    // Undoes the whole import at the first failing statement. The counts reached so far stay in
    // the summary although their rows were undone, so callers must look at errorMessage before
    // using them.
    const auto fail = [&](const QSqlQuery& q) {
        s.errorMessage = q.lastError().text();
        db.rollback();
        return s;
    };
    for (const TextCommand& c : commands) {
        QSqlQuery find(db);
        find.prepare(
            QStringLiteral("SELECT id, name, type, outputText, action, tags, enabled FROM commands WHERE shortcut = "
                           ":shortcut"));
        find.bindValue(QStringLiteral(":shortcut"), text(c.shortcut));
        if (!find.exec()) return fail(find);
        if (find.next()) {
            // Stored forms are compared, not decoded commands. An `enabled` of 2 loads as enabled
            // but differs from 1 here, so the row is updated and then holds 1. A null text column
            // equals an empty text.
            const bool same =
                find.value(1).toString() == text(c.name) && find.value(2).toString() == typeName(c.type) &&
                find.value(3).toString() == text(c.outputText) && find.value(4).toString() == text(c.action) &&
                find.value(5).toString() == joinedTags(c) && find.value(6).toLongLong() == (c.enabled ? 1 : 0);
            if (same) {
                ++s.unchanged;
                continue;
            }
            // The id is copied out before finish() drops the row. The stored row keeps its id, and
            // the id of the imported command is not used.
            const QVariant id = find.value(0);
            find.finish();
            QSqlQuery update(db);
            update.prepare(
                QStringLiteral("UPDATE commands SET name = :name, type = :type, outputText = :outputText, action = "
                               ":action, tags = :tags, enabled = :enabled WHERE id = :id"));
            bindValues(update, c);
            update.bindValue(QStringLiteral(":id"), id);
            if (!update.exec()) return fail(update);
            ++s.updated;
            continue;
        }
        find.finish();
        QSqlQuery insert(db);
        // Plain INSERT, unlike upsert: an id already held by a row with another shortcut fails
        // here and undoes the import instead of replacing that row.
        insert.prepare(
            QStringLiteral("INSERT INTO commands (id, name, shortcut, type, outputText, action, tags, enabled) VALUES "
                           "(:id, :name, :shortcut, :type, :outputText, :action, :tags, :enabled)"));
        insert.bindValue(QStringLiteral(":id"), text(c.id));
        insert.bindValue(QStringLiteral(":shortcut"), text(c.shortcut));
        bindValues(insert, c);
        if (!insert.exec()) return fail(insert);
        ++s.inserted;
    }
    // On success errorMessage stays empty. Three commands, one equal to its row, one changed and
    // one new, give unchanged 1, updated 1 and inserted 1.
    if (!db.commit()) s.errorMessage = db.lastError().text();
    return s;
}

}  // namespace htmleditor

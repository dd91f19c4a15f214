/*
 * Keeps named geometry presets as rows of one SQLite table, reached through a named Qt connection
 * that each method looks up again. abrir has to come first, then garantirTabela, which creates the
 * table or adds the columns it lacks, then semear, which fills an empty table; the reading and
 * writing methods rely on the table being there. Presets are written through vincular, which pairs
 * values with placeholders by position. A false result normally comes with an error text, with
 * exceptions in carregar and existe.
 */
#include "panels/BancoPresetsGeometria.h"

#include "app/CConfiguracaoGlobal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The primary key on name is what lets salvar overwrite a preset. An existing table is left as it
// is by IF NOT EXISTS, so a new column belongs both here and in kColunasNovas.
const char* const kCriarTabela =
    "CREATE TABLE IF NOT EXISTS geometry (name TEXT PRIMARY KEY, threshold_initial INTEGER NOT NULL, "
    "threshold_final INTEGER NOT NULL, compact INTEGER NOT NULL, smooth INTEGER NOT NULL, feature_angle INTEGER NOT "
    "NULL, invert_x INTEGER NOT NULL, invert_y INTEGER NOT NULL, invert_z INTEGER NOT NULL, color_rgba INTEGER NOT "
    "NULL, transparency INTEGER NOT NULL, filter_name TEXT, texture_path TEXT, close_holes INTEGER NOT NULL DEFAULT "
    "1, type INTEGER NOT NULL DEFAULT 0)";

/// The columns an earlier version of the table may lack, with the
/// statement that adds each.
const struct {
    const char* coluna;
    // SQLite accepts an added NOT NULL column only with a non-null default, so rows already stored
    // get close_holes 1 and type 0.
    const char* comando;
} kColunasNovas[] = {
    {"filter_name", "ALTER TABLE geometry ADD COLUMN filter_name TEXT"},
    {"texture_path", "ALTER TABLE geometry ADD COLUMN texture_path TEXT"},
    {"close_holes", "ALTER TABLE geometry ADD COLUMN close_holes INTEGER NOT NULL DEFAULT 1"},
    {"type", "ALTER TABLE geometry ADD COLUMN type INTEGER NOT NULL DEFAULT 0"},
};

// The false keeps the lookup from opening the connection by itself; opening, and choosing the
// file, is left to abrir. The returned object is a handle to the shared connection, not a second
// one.
QSqlDatabase conexao() {
    return QSqlDatabase::database(BancoPresetsGeometria::nomeConexao(), false);
}

/// The texture folder's file `nome` on this platform.
QString texturaPadrao(const char* nome) {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/3d/texturas/") + QString::fromLatin1(nome));
}

/// The colour as the non-negative integer the table stores.
qlonglong corGravada(quint32 argb) {
    // Widening the unsigned value keeps it positive: 0xFFFFFFFF is stored as 4294967295, not as
    // -1.
    return static_cast<qlonglong>(argb);
}

/// Binds the preset's fifteen values, in the table's column order, to the
/// statement's placeholders `nomes` (the seeding and the save name theirs
/// apart). Texts are bound as empty text, never null, when there is none.
void vincular(QSqlQuery& q, const PresetGeometria& p, const char* const (&nomes)[15]) {
    // The order has to match nomes entry by entry, since only the position links a value to its
    // placeholder. A null name would be bound as NULL, and SQLite lets NULLs repeat in a text
    // primary key, so each save would add a row instead of replacing one. Any tipo other than 1 is
    // stored as 0.
    const QVariant valores[15] = {p.nome.isNull() ? QStringLiteral("") : p.nome,
                                  p.thresholdInicial,
                                  p.thresholdFinal,
                                  p.compactar,
                                  p.suavizar,
                                  p.anguloFeicao,
                                  p.inverterX ? 1 : 0,
                                  p.inverterY ? 1 : 0,
                                  p.inverterZ ? 1 : 0,
                                  corGravada(p.corArgb),
                                  p.transparencia,
                                  p.filtro.isNull() ? QStringLiteral("") : p.filtro,
                                  p.textura.isNull() ? QStringLiteral("") : p.textura,
                                  p.fecharBuracos ? 1 : 0,
                                  p.tipo == 1 ? 1 : 0};
    for (int i = 0; i < 15; ++i) q.bindValue(QString::fromLatin1(nomes[i]), valores[i]);
}

}  // namespace

QString BancoPresetsGeometria::nomeConexao() {
    // A name of its own keeps this connection apart from Qt's default one.
    return QStringLiteral("geometry-presets");
}

QString BancoPresetsGeometria::caminhoBanco() {
    return caminhoDados(QStringLiteral("Ozra.dat"));
}

QString BancoPresetsGeometria::filtroOssoFino() {
    return QStringLiteral("OssoFino.flt");
}

QList<PresetGeometria> BancoPresetsGeometria::presetsIniciais() {
    // Fills in what the initial presets share, such as the upper threshold 3000 and opaque white;
    // the three invert flags keep the defaults of PresetGeometria.
    const auto preset = [](const char* nome, int ini, int suave, int angulo, QString filtro, QString textura,
                           int tipo) {
        PresetGeometria p;
        p.nome = QString::fromLatin1(nome);
        p.thresholdInicial = ini;
        p.thresholdFinal = 3000;
        p.compactar = 0;
        p.suavizar = suave;
        p.anguloFeicao = angulo;
        p.corArgb = 0xFFFFFFFFu;
        p.transparencia = 100;
        p.filtro = std::move(filtro);
        p.textura = std::move(textura);
        p.fecharBuracos = true;
        p.tipo = tipo;
        return p;
    };
    return {preset("Lesao 2", 2044, 9, 50, filtroOssoFino(), texturaPadrao("textura_lesao.png"), 0),
            preset("Lesao 3", 880, 9, 60, QStringLiteral("Canal Transparente4.f3d"), texturaPadrao("gengiva2.jpg"), 0),
            preset("Poupa", 1995, 7, 90, QStringLiteral("Polpa.f3d"), texturaPadrao("gengiva2.jpg"), 1)};
}

bool BancoPresetsGeometria::abrir() {
    // Adding a name that is already registered would replace the existing connection, so it is
    // registered only once.
    if (!QSqlDatabase::contains(nomeConexao())) QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao());
    QSqlDatabase db = conexao();
    // Invalid when the SQLite driver could not be loaded.
    if (!db.isValid()) return falha(db.lastError().text());
    const QString caminho = caminhoBanco();
    // The data folder is the settings': a connection left on another file
    // (the folder changed) follows it.
    if (db.isOpen() && db.databaseName() == caminho) return true;
    // A new database name takes effect only at the next open, so the connection is closed before
    // it is pointed at the other file.
    if (db.isOpen()) db.close();
    db.setDatabaseName(caminho);
    // SQLite creates a missing file here, so a first run starts with an empty database and depends
    // on garantirTabela.
    if (!db.open()) return falha(db.lastError().text());
    return true;
}

bool BancoPresetsGeometria::garantirTabela() {
    QSqlQuery q(conexao());
    if (!q.exec(QString::fromLatin1(kCriarTabela))) return falha(q.lastError().text());
    if (!q.exec(QStringLiteral("PRAGMA table_info(geometry)"))) return falha(q.lastError().text());
    // table_info returns one row per column of the table, with the column's name at index 1.
    QStringList colunas;
    while (q.next()) colunas << q.value(1).toString();
    // Only what is missing is added: a table that lacks just type gets one ALTER, and a second
    // call gets none. Each statement stands alone, so after a failure a later call carries on with
    // the remaining columns.
    for (const auto& c : kColunasNovas) {
        if (colunas.contains(QString::fromLatin1(c.coluna))) continue;
        QSqlQuery alterar(conexao());
        if (!alterar.exec(QString::fromLatin1(c.comando))) return falha(alterar.lastError().text());
    }
    return true;
}

bool BancoPresetsGeometria::semear() {
    QSqlDatabase db = conexao();
    {
        // The inner scope ends the count query before the transaction begins, leaving no read
        // statement active on the connection.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM geometry")) || !q.next()) return falha(q.lastError().text());
        // A single row is enough to prevent seeding, so one deleted initial preset stays deleted;
        // once the table is emptied, the next call brings all of them back.
        if (q.value(0).toLongLong() != 0) return true;
    }
    if (!db.transaction()) return falha(db.lastError().text());
    // Failures after the transaction has begun leave through here. If the third insert fails, the
    // first two are undone, the table stays empty and a later call can seed it again.
    const auto desfazer = [this, &db](const QString& erro) {
        m_erro = erro;
        db.rollback();
        return false;
    };
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "INSERT INTO geometry (name, threshold_initial, threshold_final, compact, smooth, feature_angle, "
            "invert_x, invert_y, invert_z, color_rgba, transparency, filter_name, texture_path, close_holes, type) "
            "VALUES (:name, :threshold_initial, :threshold_final, :compact, :smooth, :feature_angle, :invert_x, "
            ":invert_y, :invert_z, :color_rgba, :transparency, :filter_name, :texture_path, :close_holes, :type)")))
        return desfazer(q.lastError().text());
    // The statement is prepared once; each pass rebinds all fifteen values, so nothing carries
    // over from the preset before.
    for (const PresetGeometria& p : presetsIniciais()) {
        vincular(q, p,
                 {":name", ":threshold_initial", ":threshold_final", ":compact", ":smooth", ":feature_angle",
                  ":invert_x", ":invert_y", ":invert_z", ":color_rgba", ":transparency", ":filter_name",
                  ":texture_path", ":close_holes", ":type"});
        if (!q.exec()) return desfazer(q.lastError().text());
    }
    if (!db.commit()) return desfazer(db.lastError().text());
    return true;
}

bool BancoPresetsGeometria::listar(QStringList& nomes) {
    // Cleared before the query, so a failure leaves an empty list rather than the caller's old
    // names.
    nomes.clear();
    QSqlQuery q(conexao());
    // SQLite compares text by bytes by default, so capitals sort before small letters: "Poupa"
    // comes before "lesao".
    if (!q.exec(QStringLiteral("SELECT name FROM geometry ORDER BY name"))) return falha(q.lastError().text());
    while (q.next()) nomes << q.value(0).toString();
    return true;
}

bool BancoPresetsGeometria::carregar(const QString& nome, PresetGeometria& p) {
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral(
            "SELECT threshold_initial, threshold_final, compact, smooth, feature_angle, invert_x, invert_y, "
            "invert_z, color_rgba, transparency, filter_name, texture_path, close_holes, type FROM geometry WHERE "
            "name = :name")))
        return falha(q.lastError().text());
    q.bindValue(QStringLiteral(":name"), nome);
    if (!q.exec()) return falha(q.lastError().text());
    // An unknown name also returns false, but with the error text emptied, which is how a caller
    // tells it from a failed query. In both cases p is left untouched.
    if (!q.next()) {
        m_erro.clear();
        return false;
    }
    // The column indexes below follow the SELECT list, which leaves out name, so they run one
    // behind the table's own order.
    p.nome = nome;
    p.thresholdInicial = q.value(0).toInt();
    p.thresholdFinal = q.value(1).toInt();
    p.compactar = q.value(2).toInt();
    p.suavizar = q.value(3).toInt();
    p.anguloFeicao = q.value(4).toInt();
    p.inverterX = q.value(5).toInt() != 0;
    p.inverterY = q.value(6).toInt() != 0;
    p.inverterZ = q.value(7).toInt() != 0;
    // An earlier writer may have stored the colour as a signed 32-bit
    // value: its low 32 bits are the same ARGB.
    p.corArgb = static_cast<quint32>(q.value(8).toLongLong() & 0xFFFFFFFFLL);
    p.transparencia = q.value(9).toInt();
    // Rows older than this column hold NULL here, which reads as an empty text.
    p.filtro = q.value(10).toString();
    p.textura = q.value(11).toString();
    p.fecharBuracos = q.value(12).toInt() != 0;
    // Applies the same rule as the writing side: 1 stays 1, anything else becomes 0.
    p.tipo = q.value(13).toInt() == 1 ? 1 : 0;
    return true;
}

// False means either that there is no such preset or that the query failed; the error text is not
// updated to tell them apart.
bool BancoPresetsGeometria::existe(const QString& nome) {
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral("SELECT 1 FROM geometry WHERE name = :name"))) return false;
    q.bindValue(QStringLiteral(":name"), nome);
    return q.exec() && q.next();
}

// Overwrites a preset of the same name without asking; existe lets a caller check first. REPLACE
// deletes the old row and inserts a new one, so a column left out of the list would fall back to
// its default instead of keeping its value.
bool BancoPresetsGeometria::salvar(const PresetGeometria& p) {
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO geometry (name, threshold_initial, threshold_final, compact, smooth, "
            "feature_angle, invert_x, invert_y, invert_z, color_rgba, transparency, filter_name, texture_path, "
            "close_holes, type) VALUES (:name, :ini, :fim, :compact, :smooth, :angle, :x, :y, :z, :color, "
            ":transparency, :filter, :texture, :close_holes, :type)")))
        return falha(q.lastError().text());
    // The shorter placeholder names still follow the order in vincular: ":ini" is second and
    // receives thresholdInicial, ":color" is tenth and receives the colour.
    vincular(q, p,
             {":name", ":ini", ":fim", ":compact", ":smooth", ":angle", ":x", ":y", ":z", ":color", ":transparency",
              ":filter", ":texture", ":close_holes", ":type"});
    if (!q.exec()) return falha(q.lastError().text());
    return true;
}

// Deleting a name that is not in the table also returns true, since a DELETE that matches no row
// is not an error.
bool BancoPresetsGeometria::excluir(const QString& nome) {
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral("DELETE FROM geometry WHERE name = :name"))) return falha(q.lastError().text());
    q.bindValue(QStringLiteral(":name"), nome);
    if (!q.exec()) return falha(q.lastError().text());
    return true;
}

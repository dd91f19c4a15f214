/*
 * Keeps an account's register of downloaded volumes and its cached chats in small SQLite files,
 * reached through short-lived connections. `abrirConta` or `preparar` has to succeed first,
 * because the other file operations check `m_aberto` and give up at once when it is false. Each
 * operation then passes a lambda to `usarBanco`, which opens the file, runs the lambda and drops
 * the connection. Chat tables are made or upgraded on the way, and `m_tabelasConversaProntas`
 * remembers which files are done, so loading and saving can skip that step and repeat it when a
 * remembered file fails. The two seen watermarks go through `elevarMarca`, which only ever raises
 * them.
 */
#include "cloud/CBancoLocal.h"

#include "platform/GravacaoSegura.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const char kDriver[] = "QSQLITE";

bool driverDisponivel() {
    return QSqlDatabase::isDriverAvailable(QLatin1String(kDriver));
}

/// Connection names unique in the process, one counter per kind, shared by
/// every instance (the work-order list makes its own).
QString conexaoRegistro() {
    // A function-local static, so the count outlives any one instance. `fetchAndAddOrdered`
    // returns the value before the addition: the first connection ends in "_0", the next in "_1".
    // A repeated name would make Qt replace the connection already registered under it.
    static QAtomicInt contador;
    return QStringLiteral("volumes_locais_sqlite_%1").arg(contador.fetchAndAddOrdered(1));
}

QString conexaoConversa() {
    static QAtomicInt contador;
    return QStringLiteral("chat_paciente_sqlite_%1").arg(contador.fetchAndAddOrdered(1));
}

/// Opens `arquivo` under connection `nome`, runs `f` on it and removes the
/// connection on every way out; every query `f` makes dies with it.
template <typename F>
bool usarBanco(const QString& nome, const QString& arquivo, F&& f) {
    // Stays false when the file does not open, so callers cannot tell a failed open from a failed
    // statement.
    bool ok = false;
    {
        // The inner block matters: `removeDatabase` needs every `QSqlDatabase` copy and query on
        // the connection gone first, or Qt warns that it is still in use. `db` dies at the closing
        // brace, and the queries of `f` die when `f` returns, before `close`. Do not let `f` store
        // a query or a copy of `db` outside itself.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), nome);
        db.setDatabaseName(arquivo);
        if (db.open()) {
            ok = f(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// The key (uid, pasta) allows one path per cloud folder of an appointment, which is what lets
// `registrarVolume` replace a path instead of adding a second row.
bool garantirTabelaVolumes(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS volumes_locais (uid TEXT NOT NULL, pasta TEXT NOT NULL, "
                       "caminho_local TEXT NOT NULL, atualizado_em TEXT, PRIMARY KEY (uid, pasta))"));
}

/// The chat tables, then the two columns added after the first release:
/// their failure (already present) is no error.
bool garantirTabelasChat(QSqlDatabase& db) {
    // A new file gets the full `chat_estado_conversa` here, with both watermark columns. In an
    // older file the table exists already, so IF NOT EXISTS leaves it as it is and the ALTER
    // statements below add what it lacks.
    const char* const tabelas[] = {
        "CREATE TABLE IF NOT EXISTS chat_mensagens (uid TEXT NOT NULL, id_msg INTEGER NOT NULL, minha INTEGER "
        "NOT NULL, nome TEXT, texto TEXT, hora TEXT, tipo TEXT, PRIMARY KEY (uid, id_msg))",
        "CREATE TABLE IF NOT EXISTS chat_anexos (uid TEXT NOT NULL, id_msg INTEGER NOT NULL, ordem INTEGER NOT "
        "NULL, id_anexo INTEGER NOT NULL, nome_arquivo TEXT, extensao TEXT, tamanho INTEGER, link TEXT, PRIMARY "
        "KEY (uid, id_msg, ordem))",
        "CREATE TABLE IF NOT EXISTS chat_estado_conversa (uid TEXT NOT NULL PRIMARY KEY, proxima_pagina_antiga "
        "INTEGER NOT NULL, todas_carregadas INTEGER NOT NULL, maior_id_msg_lido INTEGER NOT NULL, nao_lidas "
        "INTEGER NOT NULL, ultimo_id_compartilhamento_visto INTEGER NOT NULL DEFAULT 0, maior_id_msg_visto "
        "INTEGER NOT NULL DEFAULT 0)"};
    // A failure here does count, unlike one in the column loop: without these tables no later chat
    // statement could run.
    for (const char* sql : tabelas) {
        QSqlQuery q(db);
        if (!q.exec(QLatin1String(sql))) return false;
    }
    // SQLite accepts a new NOT NULL column only with a default that is not null. The 0 also gives
    // existing rows a watermark that any positive id can raise.
    const char* const colunas[] = {
        "ALTER TABLE chat_estado_conversa ADD COLUMN ultimo_id_compartilhamento_visto INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE chat_estado_conversa ADD COLUMN maior_id_msg_visto INTEGER NOT NULL DEFAULT 0"};
    for (const char* sql : colunas) {
        QSqlQuery q(db);
        q.exec(QLatin1String(sql));
    }
    return true;
}

/// Raises one watermark of `uid`'s state row to `valor`: with a row whose
/// stored value is below it, `atualizar`; with a stored value not below it,
/// nothing (true); without a row, `inserir` makes one. Both bind :u and :v.
bool elevarMarca(QSqlDatabase& db, const QString& uid, const QString& ler, const QString& atualizar,
                 const QString& inserir, qint64 valor, bool trintaEDoisBits) {
    // Checks the tables on each call and does not consult `m_tabelasConversaProntas`, so a mark
    // can be the first thing ever written to a conversation file.
    if (!garantirTabelasChat(db)) return false;
    bool temLinha = false;
    qint64 atual = 0;
    {
        // The block finishes the SELECT before the write below starts on the same connection.
        QSqlQuery q(db);
        q.prepare(ler);
        q.bindValue(QStringLiteral(":u"), uid);
        if (!q.exec()) return false;
        if (q.next()) {
            temLinha = true;
            // The flag picks the width the stored number is read in: share ids are 32-bit, message
            // ids 64-bit. Both are compared as qint64.
            atual = trintaEDoisBits ? qint64(q.value(0).toInt()) : q.value(0).toLongLong();
        }
    }
    // With 40 stored, a `valor` of 35 or 40 returns true with no write, and 41 runs `atualizar`.
    // Without a row the comparison is skipped, so even a `valor` of 0 makes one.
    if (temLinha && atual >= valor) return true;
    QSqlQuery q(db);
    q.prepare(temLinha ? atualizar : inserir);
    q.bindValue(QStringLiteral(":u"), uid);
    q.bindValue(QStringLiteral(":v"), valor);
    return q.exec();
}

}  // namespace

// "cache/chat" becomes "cache/chat/", since later paths are built by plain concatenation. Until an
// account is opened the account folder is the base itself, so `preparar` alone works directly in
// it.
CBancoLocal::CBancoLocal(const QString& pastaBase) : m_base(pastaBase) {
    if (!m_base.endsWith(QLatin1Char('/'))) m_base += QLatin1Char('/');
    m_pastaConta = m_base;
}

QString CBancoLocal::nomeArquivoSeguro(const QString& texto) {
    if (texto.isEmpty()) return QStringLiteral("_");
    QString nome;
    nome.reserve(texto.size());
    // By code point, so a letter outside the basic plane is one letter and
    // a lone surrogate is one "_".
    for (const uint c : texto.toUcs4()) {
        const bool guarda = QChar::isLetterOrNumber(c) || c == '-' || c == '_';
        if (guarda)
            nome.append(QString::fromUcs4(&c, 1));
        else
            nome.append(QLatin1Char('_'));
    }
    return nome;
}

QString CBancoLocal::nomeMarcadorConta() {
    return QStringLiteral(".conta");
}

bool CBancoLocal::preparar() {
    if (m_aberto) return true;
    // The driver is checked before the folder is made, so a computer without it gets no empty
    // cache folder.
    if (!driverDisponivel()) return false;
    QDir().mkpath(m_pastaConta);
    m_aberto = true;
    return true;
}

bool CBancoLocal::abrirConta(const QString& email) {
    const QString chave = email.trimmed().toLower();
    const QString nome = chave.isEmpty() ? QStringLiteral("_semconta") : nomeArquivoSeguro(chave);
    // The folder name alone is not enough: two e-mails can share one, and the second must still go
    // through the marker check below.
    if (m_aberto && nome == m_conta && chave == m_email) return true;
    m_conta = nome;
    m_email = chave;
    m_pastaConta = m_base + nome + QLatin1Char('/');
    // Closed before the checks, so each failing return below leaves the handle closed and the
    // previous account's files out of reach.
    m_aberto = false;
    if (!driverDisponivel()) return false;
    QDir().mkpath(m_pastaConta);
    // The folder belongs to the first e-mail that opened it; one from before
    // the marker existed is taken over by the first account that opens it.
    const QString marcador = m_pastaConta + nomeMarcadorConta();
    QFile f(marcador);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) return false;
        // The marker is compared whole with the normalised e-mail, so capitals or outer blanks
        // typed differently still match. An e-mail that merely maps to the same folder name does
        // not.
        if (QString::fromUtf8(f.readAll()) != chave) return false;
    } else if (!ozra::plataforma::gravarArquivoSeguro(marcador, chave.toUtf8())) {
        return false;
    }
    m_aberto = true;
    return true;
}

QString CBancoLocal::arquivoConversa(const QString& uid) const {
    return m_pastaConta + nomeArquivoSeguro(uid) + QStringLiteral(".dat");
}

QMap<QString, QString> CBancoLocal::caminhoVolume(const QString& uid) const {
    QMap<QString, QString> caminhos;
    if (!m_aberto || uid.isEmpty()) return caminhos;
    const QString arquivo = m_pastaConta + QStringLiteral("volumes.dat");
    // SQLite creates a missing file when it opens one, so this test is what keeps a plain lookup
    // from leaving an empty register behind.
    if (!QFileInfo(arquivo).isFile()) return caminhos;
    usarBanco(conexaoRegistro(), arquivo, [&](QSqlDatabase& db) {
        if (!garantirTabelaVolumes(db)) return false;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT pasta, caminho_local FROM volumes_locais WHERE uid = :u"));
        q.bindValue(QStringLiteral(":u"), uid);
        if (!q.exec()) return false;
        while (q.next()) caminhos.insert(q.value(0).toString(), q.value(1).toString());
        return true;
    });
    return caminhos;
}

bool CBancoLocal::registrarVolume(const QString& uid, const QString& pasta, const QString& caminhoLocal) {
    if (!m_aberto || uid.isEmpty() || pasta.isEmpty() || caminhoLocal.isEmpty()) return false;
    return usarBanco(conexaoRegistro(), m_pastaConta + QStringLiteral("volumes.dat"), [&](QSqlDatabase& db) {
        if (!garantirTabelaVolumes(db)) return false;
        QSqlQuery q(db);
        // A second download of the same folder hits the primary key, and the new path and time
        // replace the old row.
        q.prepare(
            QStringLiteral("INSERT OR REPLACE INTO volumes_locais (uid, pasta, caminho_local, atualizado_em) "
                           "VALUES (:u, :p, :c, :t)"));
        q.bindValue(QStringLiteral(":u"), uid);
        q.bindValue(QStringLiteral(":p"), pasta);
        q.bindValue(QStringLiteral(":c"), caminhoLocal);
        // Local time to the second, with no offset written.
        q.bindValue(QStringLiteral(":t"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        return q.exec();
    });
}

QStringList CBancoLocal::listarConversas() const {
    QStringList nomes;
    if (!m_aberto) return nomes;
    const QFileInfoList arquivos =
        QDir(m_pastaConta).entryInfoList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    // `chopped(4)` takes off ".dat": "12_3.dat" gives "12_3". The account marker does not match
    // the filter and is never listed.
    for (const QFileInfo& a : arquivos) nomes.append(a.fileName().chopped(4));
    return nomes;
}

bool CBancoLocal::carregarConversa(const QString& uid, SEstadoConversaChat& estado) const {
    if (!m_aberto || uid.isEmpty()) return false;
    const QString arquivo = arquivoConversa(uid);
    if (!QFileInfo(arquivo).isFile()) return false;
    // Read before the database call, because `garantirTabelasConversa` adds the file to the set
    // during it. Afterwards a file seen for the first time would look like a known one.
    const bool conhecido = m_tabelasConversaProntas.contains(arquivo);
    // Everything is read into a local copy and handed over only at the end, so a failure halfway
    // through the messages or attachments cannot leave `estado` half filled.
    SEstadoConversaChat lido;
    const bool ok = usarBanco(conexaoConversa(), arquivo, [&](QSqlDatabase& db) {
        if (!garantirTabelasConversa(db, arquivo)) return false;
        {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("SELECT proxima_pagina_antiga, todas_carregadas, maior_id_msg_lido, nao_lidas, "
                               "ultimo_id_compartilhamento_visto, maior_id_msg_visto FROM chat_estado_conversa "
                               "WHERE uid = :u"));
            q.bindValue(QStringLiteral(":u"), uid);
            // The state row is required. The reverse is allowed: a row made by one of the mark
            // methods, with no messages saved yet, loads as a conversation with an empty list.
            if (!q.exec() || !q.next()) return false;
            lido.proximaPagina = q.value(0).toInt();
            lido.todasCarregadas = q.value(1).toLongLong() != 0;
            lido.maiorIdLido = q.value(2).toLongLong();
            lido.naoLidas = q.value(3).toInt();
            lido.idCompartilhamentoVisto = q.value(4).toInt();
            lido.maiorIdVisto = q.value(5).toLongLong();
        }
        // Message id to index in `lido.mensagens`. With ids 7, 9 and 12 at 0, 1 and 2, an
        // attachment of message 9 goes to index 1 and one of message 10 is skipped. Indexes stay
        // valid while the list grows, where pointers into it might not.
        QHash<qint64, int> posicao;
        {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("SELECT id_msg, minha, nome, texto, hora, tipo FROM chat_mensagens WHERE uid = :u "
                               "ORDER BY id_msg ASC"));
            q.bindValue(QStringLiteral(":u"), uid);
            if (!q.exec()) return false;
            while (q.next()) {
                SMensagemChat m;
                m.idMsg = q.value(0).toLongLong();
                m.minha = q.value(1).toLongLong() != 0;
                m.nome = q.value(2).toString();
                m.texto = q.value(3).toString();
                m.hora = q.value(4).toString();
                m.tipo = q.value(5).toString();
                posicao.insert(m.idMsg, lido.mensagens.size());
                lido.mensagens.append(m);
            }
        }
        QSqlQuery q(db);
        // Sorting by `ordem` within a message lets the plain append below restore the order the
        // attachments were saved in.
        q.prepare(
            QStringLiteral("SELECT id_msg, id_anexo, nome_arquivo, extensao, tamanho, link FROM chat_anexos WHERE "
                           "uid = :u ORDER BY id_msg ASC, ordem ASC"));
        q.bindValue(QStringLiteral(":u"), uid);
        if (!q.exec()) return false;
        while (q.next()) {
            const auto it = posicao.constFind(q.value(0).toLongLong());
            if (it == posicao.constEnd()) continue;
            SAnexoChat a;
            a.idAnexo = q.value(1).toLongLong();
            a.nomeArquivo = q.value(2).toString();
            a.extensao = q.value(3).toString();
            a.tamanho = q.value(4).toLongLong();
            a.link = q.value(5).toString();
            lido.mensagens[*it].anexos.append(a);
        }
        return true;
    });
    if (ok) {
        estado = lido;
    } else if (conhecido) {
        // Replaced behind this handle: read again with its tables checked.
        m_tabelasConversaProntas.remove(arquivo);
        // Runs at most once more: the file has just left the set, so the nested call finds
        // `conhecido` false and returns its result whatever it is. A known file that merely lacks
        // its state row also takes this second pass and ends in false.
        return carregarConversa(uid, estado);
    }
    return ok;
}

bool CBancoLocal::garantirTabelasConversa(QSqlDatabase& db, const QString& arquivo) const {
    if (m_tabelasConversaProntas.contains(arquivo)) return true;
    if (!garantirTabelasChat(db)) return false;
    // Remembered only after success, so a failed set-up is tried again on the next use.
    m_tabelasConversaProntas.insert(arquivo);
    return true;
}

QList<SMarcaConversaChat> CBancoLocal::marcasConversas() const {
    QList<SMarcaConversaChat> marcas;
    for (const QString& nome : listarConversas()) {
        SMarcaConversaChat m;
        m.uid = nome;
        // Read only: the unread query runs every minute, and neither the
        // table set-up nor the messages are needed for two numbers. "*"
        // keeps an old file (without the newer columns) readable.
        const bool ok = usarBanco(conexaoConversa(), arquivoConversa(nome), [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT * FROM chat_estado_conversa WHERE uid = :u"));
            q.bindValue(QStringLiteral(":u"), nome);
            if (!q.exec() || !q.next()) return false;
            // With "*" the column positions depend on how the file was made, so the columns are
            // found by name. `indexOf` gives -1 for a missing one, and the field then keeps its 0.
            const QSqlRecord r = q.record();
            const int visto = r.indexOf(QStringLiteral("maior_id_msg_visto"));
            const int compartilhamento = r.indexOf(QStringLiteral("ultimo_id_compartilhamento_visto"));
            if (visto >= 0) m.maiorIdVisto = q.value(visto).toLongLong();
            if (compartilhamento >= 0) m.idCompartilhamentoVisto = q.value(compartilhamento).toInt();
            return true;
        });
        if (ok) marcas.append(m);
    }
    return marcas;
}

bool CBancoLocal::salvarConversa(const QString& uid, const SEstadoConversaChat& estado) {
    if (!m_aberto || uid.isEmpty()) return false;
    const QString arquivo = arquivoConversa(uid);
    // Taken before the first attempt, which may itself add the file to the set. For a file not
    // known beforehand that attempt has already run the table set-up, so there is nothing to redo.
    const bool conhecido = m_tabelasConversaProntas.contains(arquivo);
    if (gravarConversa(arquivo, uid, estado)) return true;
    // The file may have been removed or replaced behind this handle since
    // its tables were made: once more with them made again.
    if (!conhecido) return false;
    m_tabelasConversaProntas.remove(arquivo);
    return gravarConversa(arquivo, uid, estado);
}

bool CBancoLocal::gravarConversa(const QString& arquivo, const QString& uid, const SEstadoConversaChat& estado) {
    return usarBanco(conexaoConversa(), arquivo, [&](QSqlDatabase& db) {
        // Done before the transaction begins, so the ALTER statements that are expected to fail
        // stay outside it.
        if (!garantirTabelasConversa(db, arquivo)) return false;
        if (!db.transaction()) return false;
        // Every query ends before the rollback or the commit.
        const bool escrito = [&] {
            // The file holds one conversation, so both tables are emptied whole and messages
            // absent from `estado` disappear. The state row is deliberately not deleted, because
            // it carries the share watermark that must outlive the save.
            for (const char* sql : {"DELETE FROM chat_anexos", "DELETE FROM chat_mensagens"}) {
                QSqlQuery q(db);
                if (!q.exec(QLatin1String(sql))) return false;
            }
            QSqlQuery msg(db);
            msg.prepare(
                QStringLiteral("INSERT OR REPLACE INTO chat_mensagens (uid, id_msg, minha, nome, texto, hora, tipo) "
                               "VALUES (:u, :idMsg, :minha, :nome, :texto, :hora, :tipo)"));
            // Prepared only when some message has attachments.
            QSqlQuery anexo(db);
            bool anexoPreparado = false;
            const auto prepararAnexo = [&] {
                anexoPreparado = true;
                return anexo.prepare(
                    QStringLiteral("INSERT OR REPLACE INTO chat_anexos (uid, id_msg, ordem, id_anexo, nome_arquivo, "
                                   "extensao, tamanho, link) VALUES (:u, :idMsg, :ordem, :idAnexo, :nomeArquivo, "
                                   ":extensao, :tamanho, :link)"));
            };
            for (const SMensagemChat& m : estado.mensagens) {
                msg.bindValue(QStringLiteral(":u"), uid);
                msg.bindValue(QStringLiteral(":idMsg"), m.idMsg);
                msg.bindValue(QStringLiteral(":minha"), m.minha ? 1 : 0);
                msg.bindValue(QStringLiteral(":nome"), m.nome);
                msg.bindValue(QStringLiteral(":texto"), m.texto);
                msg.bindValue(QStringLiteral(":hora"), m.hora);
                msg.bindValue(QStringLiteral(":tipo"), m.tipo);
                // Should an id occur twice in `estado.mensagens`, the later message replaces the
                // earlier row instead of failing the save.
                if (!msg.exec()) return false;
                if (!m.anexos.isEmpty() && !anexoPreparado && !prepararAnexo()) return false;
                for (int i = 0; i < m.anexos.size(); ++i) {
                    const SAnexoChat& a = m.anexos.at(i);
                    anexo.bindValue(QStringLiteral(":u"), uid);
                    anexo.bindValue(QStringLiteral(":idMsg"), m.idMsg);
                    // The position in the list is part of the key and is what loading sorts by, so
                    // one attachment id may appear twice in the same message.
                    anexo.bindValue(QStringLiteral(":ordem"), i);
                    anexo.bindValue(QStringLiteral(":idAnexo"), a.idAnexo);
                    anexo.bindValue(QStringLiteral(":nomeArquivo"), a.nomeArquivo);
                    anexo.bindValue(QStringLiteral(":extensao"), a.extensao);
                    anexo.bindValue(QStringLiteral(":tamanho"), a.tamanho);
                    anexo.bindValue(QStringLiteral(":link"), a.link);
                    if (!anexo.exec()) return false;
                }
            }
            // One statement for the state row; the share watermark, which
            // is not part of a snapshot, keeps its stored value.
            QSqlQuery q(db);
            // ON CONFLICT updates the existing row in place; INSERT OR REPLACE would delete it and
            // reset the share id to 0. With share id 12 stored, a save leaves 12, and the 0 in
            // VALUES only reaches a new row. The other columns take the values of `estado` as they
            // are.
            q.prepare(
                QStringLiteral("INSERT INTO chat_estado_conversa (uid, proxima_pagina_antiga, todas_carregadas, "
                               "maior_id_msg_lido, nao_lidas, ultimo_id_compartilhamento_visto, maior_id_msg_visto) "
                               "VALUES (:u, :proximaPagina, :todasCarregadas, :maiorIdLido, :naoLidas, 0, "
                               ":maiorIdVisto) ON CONFLICT(uid) DO UPDATE SET proxima_pagina_antiga = "
                               "excluded.proxima_pagina_antiga, todas_carregadas = excluded.todas_carregadas, "
                               "maior_id_msg_lido = excluded.maior_id_msg_lido, nao_lidas = excluded.nao_lidas, "
                               "maior_id_msg_visto = excluded.maior_id_msg_visto"));
            q.bindValue(QStringLiteral(":u"), uid);
            q.bindValue(QStringLiteral(":proximaPagina"), estado.proximaPagina);
            q.bindValue(QStringLiteral(":todasCarregadas"), estado.todasCarregadas ? 1 : 0);
            q.bindValue(QStringLiteral(":maiorIdLido"), estado.maiorIdLido);
            q.bindValue(QStringLiteral(":naoLidas"), estado.naoLidas);
            q.bindValue(QStringLiteral(":maiorIdVisto"), estado.maiorIdVisto);
            return q.exec();
        }();
        // The rollback brings back the rows deleted above, so a failed insert costs nothing of the
        // previous snapshot.
        if (!escrito) {
            db.rollback();
            return false;
        }
        return db.commit();
    });
}

bool CBancoLocal::marcarMensagensVistas(const QString& uid, qint64 idMsg) {
    if (!m_aberto || uid.isEmpty()) return false;
    return usarBanco(conexaoConversa(), arquivoConversa(uid), [&](QSqlDatabase& db) {
        // For `idMsg` 58 and no row, the insert stores next page 1, not all loaded, 58 as both the
        // counted and the seen id, and no unread messages. With a row below 58, only the seen id
        // and the unread count change; the paging state and the counted id stay.
        return elevarMarca(
            db, uid, QStringLiteral("SELECT maior_id_msg_visto FROM chat_estado_conversa WHERE uid = :u"),
            QStringLiteral("UPDATE chat_estado_conversa SET maior_id_msg_visto = :v, nao_lidas = 0 WHERE uid = :u"),
            QStringLiteral("INSERT INTO chat_estado_conversa (uid, proxima_pagina_antiga, todas_carregadas, "
                           "maior_id_msg_lido, nao_lidas, maior_id_msg_visto) VALUES (:u, 1, 0, :v, 0, :v)"),
            idMsg, false);
    });
}

bool CBancoLocal::marcarCompartilhamentoVisto(const QString& uid, qint32 idCompartilhamento) {
    if (!m_aberto || uid.isEmpty()) return false;
    return usarBanco(conexaoConversa(), arquivoConversa(uid), [&](QSqlDatabase& db) {
        // A row made here leaves both message watermarks at 0, the seen one through its column
        // default, so seeing a share marks no message as read. The update likewise touches the
        // share id alone.
        return elevarMarca(
            db, uid, QStringLiteral("SELECT ultimo_id_compartilhamento_visto FROM chat_estado_conversa WHERE uid = :u"),
            QStringLiteral("UPDATE chat_estado_conversa SET ultimo_id_compartilhamento_visto = :v WHERE uid = :u"),
            QStringLiteral("INSERT INTO chat_estado_conversa (uid, proxima_pagina_antiga, todas_carregadas, "
                           "maior_id_msg_lido, nao_lidas, ultimo_id_compartilhamento_visto) VALUES (:u, 1, 0, 0, 0, "
                           ":v)"),
            idCompartilhamento, true);
    });
}

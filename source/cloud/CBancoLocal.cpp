#include "cloud/CBancoLocal.h"

#include "platform/NomesSeguros.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char kDriver[] = "QSQLITE";

/// A connection name of its own for each operation.
QString novaConexao() {
    static QAtomicInt contador;
    return QStringLiteral("ozra_banco_local_%1").arg(contador.fetchAndAddRelaxed(1));
}

}  // namespace

CBancoLocal::CBancoLocal(const QString& pastaBase) : m_base(pastaBase) {
    if (!m_base.endsWith(QLatin1Char('/'))) m_base += QLatin1Char('/');
    m_pastaConta = m_base;
}

bool CBancoLocal::abrirConta(const QString& conta) {
    QString nome = conta.trimmed().toLower();
    if (nome.isEmpty()) nome = QStringLiteral("_semconta");
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver))) return false;
    // The account name is typed by the user: one folder, never a path.
    const QString pasta = ozra::plataforma::juntarSeguro(m_base, nome);
    if (pasta.isEmpty() || !QDir().mkpath(pasta)) return false;
    m_aberto = true;
    m_conta = nome;
    m_pastaConta = pasta + QLatin1Char('/');
    return true;
}

QMap<QString, QString> CBancoLocal::caminhoVolume(const QString& uid) const {
    QMap<QString, QString> caminhos;
    if (!m_aberto || m_conta.isEmpty()) return caminhos;
    const QString arquivo = m_pastaConta + QStringLiteral("volumes.dat");
    if (!QFileInfo(arquivo).isFile()) return caminhos;
    const QString conexao = novaConexao();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), conexao);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT pasta, caminho_local FROM volumes_locais WHERE uid = ?"));
            q.addBindValue(uid);
            if (q.exec())
                while (q.next()) caminhos.insert(q.value(0).toString(), q.value(1).toString());
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conexao);
    return caminhos;
}

#include "app/CofreSenhas.h"

#include <qt5keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>
#include <QTimer>

#include <memory>

namespace cofre {
namespace {
// A storage that needs a prompt (a locked collection) would wait for a
// person; past this the call counts as unanswered.
constexpr int kEsperaMs = 8000;

// Passwords the storage did not take, for the rest of the run only.
QMap<QString, QString>& memoria() {
    static QMap<QString, QString> m;
    return m;
}

// Runs a job to its end; false when it did not answer in time.
bool executar(QKeychain::Job* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never a plain file in place of the keyring
    QEventLoop laco;
    bool terminou = false;
    QObject::connect(job, &QKeychain::Job::finished, &laco, [&] {
        terminou = true;
        laco.quit();
    });
    QTimer::singleShot(kEsperaMs, &laco, &QEventLoop::quit);
    job->start();
    if (!terminou) laco.exec();
    return terminou;
}

QString descreverErro(QKeychain::Job* job, bool terminou) {
    if (!terminou) return QStringLiteral("the credential storage did not answer");
    return job->errorString();
}
}  // namespace

QString servico() {
    return QStringLiteral("OzraDxViewer");
}

QString chaveCofre(const QString& arquivo, const QString& grupo, const QString& conta) {
    return QStringLiteral("%1 [%2] %3").arg(arquivo, grupo, conta);
}

bool gravar(const QString& chave, const QString& senha, QString* erro) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(servico());
    job->setKey(chave);
    job->setTextData(senha);
    const bool terminou = executar(job.get());
    if (terminou && job->error() == QKeychain::NoError) {
        memoria().remove(chave);
        return true;
    }
    memoria().insert(chave, senha);
    if (erro) *erro = descreverErro(job.get(), terminou);
    return false;
}

std::optional<QString> ler(const QString& chave) {
    const auto it = memoria().constFind(chave);
    if (it != memoria().constEnd()) return it.value();
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(servico());
    job->setKey(chave);
    if (!executar(job.get()) || job->error() != QKeychain::NoError) return std::nullopt;
    return job->textData();
}

bool apagar(const QString& chave, QString* erro) {
    memoria().remove(chave);
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(servico());
    job->setKey(chave);
    const bool terminou = executar(job.get());
    if (terminou && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)) return true;
    if (erro) *erro = descreverErro(job.get(), terminou);
    return false;
}

}  // namespace cofre

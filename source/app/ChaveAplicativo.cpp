#include "app/ChaveAplicativo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CofreSenhas.h"
#include "app/Log.h"
#include "app/Traducao.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include <mutex>
#include <optional>

namespace ozra::servicos {

bool ehChaveAplicativoValida(const QString& texto) {
    static const QRegularExpression forma(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return forma.match(texto).hasMatch();
}

}  // namespace ozra::servicos

namespace {

using ozra::servicos::ehChaveAplicativoValida;

std::mutex g_mutex;
std::optional<QString> g_chave;
// The settings the key was read from (base folder, INI file, group): the key
// is the installation's, so settings found elsewhere (the start-up moved to
// a portable folder or a group of the command line) read it again.
QString g_origem;
bool g_lendo = false;

QString origemDaChave() {
    const CConfiguracaoGlobal* c = configuracaoGlobal();
    return c->pastaBase + QLatin1Char('\n') + c->caminhoIni + QLatin1Char('\n') + c->grupo;
}

QString lerChave() {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString nome = QLatin1String(ozra::servicos::kChaveConfiguracaoAplicativo);
    const QString entrada = cofre::chaveCofre(c->caminhoIni, c->grupo, nome);
    const QString noIni = c->valor(nome).trimmed();
    const std::optional<QString> guardada = cofre::ler(entrada);
    if (guardada && ehChaveAplicativoValida(guardada->trimmed())) {
        // An older copy left in the INI goes once the storage holds the key.
        if (!noIni.isEmpty()) c->gravarValor(nome, QString(), true);
        return guardada->trimmed().toLower();
    }
    if (noIni.isEmpty()) {
        gravarLog(QStringLiteral("Chave do aplicativo nao configurada"));
        return QString();
    }
    if (!ehChaveAplicativoValida(noIni)) {
        gravarLog(QStringLiteral("Chave do aplicativo em formato invalido"));
        return QString();
    }
    const QString chave = noIni.toLower();
    QString erro;
    if (cofre::gravar(entrada, chave, &erro)) {
        c->gravarValor(nome, QString(), true);
        return chave;
    }
    gravarLog(QStringLiteral("Chave do aplicativo nao guardada no chaveiro: %1").arg(erro));
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("A chave do aplicativo não foi guardada no chaveiro do sistema: ela "
                                            "vale só para esta execução e continua no arquivo de configuração."),
                             QStringLiteral("The application key was not stored in the system keyring: it serves "
                                            "this run only and stays in the settings file.")));
    return chave;
}

}  // namespace

QString chaveAplicativo() {
    const QString origem = origemDaChave();
    {
        std::lock_guard<std::mutex> l(g_mutex);
        if (g_chave && g_origem == origem) {
            QString copia = *g_chave;
            copia.detach();
            return copia;
        }
        // The storage's event loop may run a handler that asks again: it
        // gets the empty text instead of a second read.
        if (g_lendo) return QString();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) return QString();
        g_lendo = true;
    }
    const QString lida = lerChave();
    std::lock_guard<std::mutex> l(g_mutex);
    g_lendo = false;
    g_chave = lida;
    g_origem = origem;
    QString copia = lida;
    copia.detach();
    return copia;
}

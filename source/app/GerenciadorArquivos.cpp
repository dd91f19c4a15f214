/*
 * Shows a path in the file manager, trying the most specific way first. An installed replacement
 * takes the whole request; otherwise a folder is opened directly, and a file goes to the session
 * bus, with its parent folder opened if that fails. The replacement lives in one process-wide slot
 * without a lock.
 */
#include "app/GerenciadorArquivos.h"

#include "app/AreaTrabalho.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QUrl>

namespace {

// Being a local static, the slot is built on first use, so it does not depend on the
// initialisation order of other globals.
MostradorArquivo& mostradorAtual() {
    static MostradorArquivo mostrador;
    return mostrador;
}

const char* const kServico = "org.freedesktop.FileManager1";

/// The file manager of the session, when one is running or can be started.
bool gerenciadorDisponivel(QDBusConnection& sessao) {
    if (!sessao.isConnected() || !sessao.interface()) return false;
    if (sessao.interface()->isServiceRegistered(QLatin1String(kServico))) return true;
    // A service that is not running may still be startable on demand, so the bus is asked for its
    // activatable names, waiting at most 2 seconds.
    const QDBusMessage m =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> nomes = sessao.call(m, QDBus::Block, 2000);
    return nomes.isValid() && nomes.value().contains(QLatin1String(kServico));
}

bool mostrarPorDBus(const QString& caminho) {
    QDBusConnection sessao = QDBusConnection::sessionBus();
    if (!gerenciadorDisponivel(sessao)) return false;
    QDBusMessage m =
        QDBusMessage::createMethodCall(QLatin1String(kServico), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QLatin1String(kServico), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs, not paths, and a startup id, left empty here.
    m << QStringList{QUrl::fromLocalFile(caminho).toString()} << QString();
    // Bounded: a file manager that is slow to start does not hold the
    // window for long.
    const QDBusMessage resposta = sessao.call(m, QDBus::Block, 5000);
    return resposta.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

MostradorArquivo instalarMostradorArquivo(MostradorArquivo mostrador) {
    MostradorArquivo anterior = std::move(mostradorAtual());
    mostradorAtual() = std::move(mostrador);
    return anterior;
}

bool mostrarNoGerenciadorArquivos(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    // The replacement's answer is final: a false from it does not fall back to the desktop.
    if (mostradorAtual()) return mostradorAtual()(caminho);
    const QFileInfo info(caminho);
    if (info.isDir()) return abrirUrlDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (mostrarPorDBus(info.absoluteFilePath())) return true;
    return abrirUrlDesktop(QUrl::fromLocalFile(info.absolutePath()));
}

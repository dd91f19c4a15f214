/*
 * Resolves the base folder, maps drive-letter paths under it and creates the user's temporary
 * folders. The path functions change nothing on disk; pastaTemporariaPrivada does, and checks its
 * root folder before making a subfolder inside it. Its callers must test for an empty result.
 */
#include "platform/CaminhosPlataforma.h"

#include "platform/NomesSeguros.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ozra::plataforma {

namespace {
QString pastaPessoal() {
    const QByteArray home = qgetenv("HOME");
    // An empty HOME counts as unset, so the base never becomes "/quz" through it.
    if (!home.isEmpty()) return QString::fromLocal8Bit(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return QString::fromLocal8Bit(pw->pw_dir);
    return QDir::homePath();
}

bool pastaPrivadaValida(const QByteArray& caminho) {
    struct stat st {};
    // lstat does not follow links, so a link to a folder fails S_ISDIR below.
    if (::lstat(caminho.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool criarPastaPrivada(const QString& pasta) {
    const QByteArray c = QFile::encodeName(pasta);
    // An existing folder is accepted here only to face the same owner and mode check as a new one.
    if (::mkdir(c.constData(), 0700) != 0 && errno != EEXIST) return false;
    return pastaPrivadaValida(c);
}
}  // namespace

QString pastaBasePadrao() {
    return QDir::cleanPath(pastaPessoal() + QStringLiteral("/quz"));
}

QString pastaBaseInstalacao(const QString& pastaExecutavel) {
    if (!pastaExecutavel.isEmpty() && QFileInfo::exists(QDir(pastaExecutavel).filePath(QStringLiteral("cd.ini"))))
        return QDir::cleanPath(pastaExecutavel);
    return pastaBasePadrao();
}

QString caminhoLocal(const QString& literal, const QString& pastaBase) {
    QString c = literal;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):(/|$)"));
    const auto m = drive.match(c);
    if (!m.hasMatch()) return c;
    const QString resto = c.mid(2);  // starts with "/" or is empty
    const QString letra = m.captured(1).toLower();
    if (letra == QLatin1String("c")) {
        if (resto.compare(QLatin1String("/quz"), Qt::CaseInsensitive) == 0) return pastaBase;
        // Cutting four characters drops "/quz": "C:\quz\img" gives "/quz/img", then pastaBase +
        // "/img". "c:/quzx" misses both tests and ends as pastaBase + "/c/quzx".
        if (resto.startsWith(QLatin1String("/quz/"), Qt::CaseInsensitive)) return pastaBase + resto.mid(4);
    }
    return pastaBase + QLatin1Char('/') + letra + resto;
}

QString pastaTemporariaPrivada(const QString& nome) {
    const QString raiz = QDir::tempPath() + QStringLiteral("/ozradxviewer-") + QString::number(::getuid());
    if (!criarPastaPrivada(raiz)) return {};
    if (nome.isEmpty()) return raiz;
    if (!ehNomeArquivoSeguro(nome)) return {};
    const QString sub = raiz + QLatin1Char('/') + nome;
    return criarPastaPrivada(sub) ? sub : QString();
}

}  // namespace ozra::plataforma

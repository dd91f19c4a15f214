/*
 * Checks or repairs single file names, and compares paths after both have been resolved the same
 * way. The strict check and the repair share one character test, so they agree on what is refused;
 * joining relies on the strict check and never repairs.
 */
#include "platform/NomesSeguros.h"

#include <QDir>
#include <QFileInfo>

namespace ozra::plataforma {

namespace {
bool caractereRecusado(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return true;
    switch (c.unicode()) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': return true;
        default: return false;
    }
}

QString resolver(const QString& caminho) {
    // Resolve the longest existing prefix (following links), then append the
    // rest cleaned, so that not-yet-created targets can be checked too.
    QString atual = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    // Filled from the leaf upward, hence read backwards below: for /a/b/c where only /a exists it
    // holds c, b, and /b then /c are appended to the resolved /a.
    QStringList resto;
    while (!atual.isEmpty()) {
        QFileInfo fi(atual);
        if (fi.exists()) {
            QString base = fi.canonicalFilePath();
            for (int i = resto.size() - 1; i >= 0; --i) base += QLatin1Char('/') + resto[i];
            return QDir::cleanPath(base);
        }
        const int barra = atual.lastIndexOf(QLatin1Char('/'));
        // A missing entry directly under the root ends here, with no parent left to resolve.
        if (barra <= 0) break;
        resto << atual.mid(barra + 1);
        atual = atual.left(barra);
    }
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}
}  // namespace

bool ehNomeArquivoSeguro(const QString& nome) {
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return false;
    for (QChar c : nome)
        if (caractereRecusado(c)) return false;
    if (nome.endsWith(QLatin1Char('.')) || nome.endsWith(QLatin1Char(' '))) return false;
    return true;
}

QString nomeArquivoSeguro(const QString& nome, QChar substituto) {
    QString r;
    r.reserve(nome.size());
    for (QChar c : nome) r += caractereRecusado(c) ? substituto : c;
    int ini = 0, fim = r.size();
    while (ini < fim && (r[ini] == QLatin1Char('.') || r[ini] == QLatin1Char(' '))) ++ini;
    while (fim > ini && (r[fim - 1] == QLatin1Char('.') || r[fim - 1] == QLatin1Char(' '))) --fim;
    // Trimming follows replacement: " ../a. " becomes " .._a. " and then "_a".
    r = r.mid(ini, fim - ini);
    if (r.isEmpty()) return QString(substituto);
    return r;
}

bool caminhoDentroDe(const QString& pasta, const QString& caminho) {
    const QString p = resolver(pasta);
    const QString c = resolver(caminho);
    if (c == p) return true;
    // The closing slash keeps /a/bc from counting as inside /a/b; the root already ends in one.
    const QString prefixo = p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
    return c.startsWith(prefixo);
}

QString juntarSeguro(const QString& pasta, const QString& nome) {
    if (!ehNomeArquivoSeguro(nome)) return {};
    return QDir(pasta).filePath(nome);
}

}  // namespace ozra::plataforma

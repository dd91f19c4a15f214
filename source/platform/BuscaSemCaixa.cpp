#include "platform/BuscaSemCaixa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace ozra::plataforma {

namespace {
/// The entry of folder `pasta` equal to `nome` but for case; of several, the
/// first in name order. Read straight from the directory: a study's parent
/// folder can hold thousands of entries, and a look-up must not cost a
/// file-information object per entry.
QString entradaSemCaixa(const QString& pasta, const QString& nome) {
    DIR* d = ::opendir(QFile::encodeName(pasta).constData());
    if (!d) return {};
    QString achado;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        const QString entrada = QFile::decodeName(n);
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0 && (achado.isEmpty() || entrada < achado)) achado = entrada;
    }
    ::closedir(d);
    return achado;
}
}  // namespace

QString encontrarSemCaixa(const QString& caminho) {
    if (caminho.isEmpty()) return {};
    if (QFileInfo::exists(caminho)) return caminho;
    const QString limpo = QDir::cleanPath(QDir::fromNativeSeparators(caminho));
    const bool absoluto = limpo.startsWith(QLatin1Char('/'));
    const QStringList partes = limpo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString atual = absoluto ? QStringLiteral("/") : QStringLiteral(".");
    for (int i = 0; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        QString proximo = QDir(atual).filePath(parte);
        if (parte == QLatin1String("..") || parte == QLatin1String(".") || QFileInfo::exists(proximo)) {
            atual = proximo;
            continue;
        }
        const QString achado = entradaSemCaixa(atual, parte);
        if (achado.isEmpty()) return {};
        atual = QDir(atual).filePath(achado);
    }
    if (!absoluto && atual.startsWith(QLatin1String("./"))) atual = atual.mid(2);
    return atual;
}

QString caminhoExistenteOu(const QString& caminho) {
    const QString e = encontrarSemCaixa(caminho);
    return e.isEmpty() ? caminho : e;
}

}  // namespace ozra::plataforma

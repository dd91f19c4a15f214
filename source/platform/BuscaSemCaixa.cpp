#include "platform/BuscaSemCaixa.h"

#include <QDir>
#include <QFileInfo>

namespace ozra::plataforma {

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
        const QStringList entradas =
            QDir(atual).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString achado;
        for (const QString& e : entradas) {
            if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                achado = e;
                break;
            }
        }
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

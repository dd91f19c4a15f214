/*
 * Explains a failed write, preferring the safe writer's recorded reason over a look at the folder
 * as it is now.
 */
#include "app/MotivoGravacao.h"

#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"

#include <QDir>
#include <QFileInfo>

QString motivoFalhaGravacao(const QString& caminho) {
    const ozra::plataforma::FalhaGravacao falha = ozra::plataforma::ultimaFalhaGravacao();
    // The recorded failure may concern another file, so the paths must match; cleaning both lets
    // "a//b" equal "a/b".
    if (!falha.caminho.isEmpty() && QDir::cleanPath(falha.caminho) == QDir::cleanPath(caminho)) return falha.motivo;
    const QFileInfo pasta(QFileInfo(caminho).absolutePath());
    if (!pasta.isDir())
        return textoIdioma(QStringLiteral("a pasta %1 não existe"), QStringLiteral("the folder %1 does not exist"))
            .arg(QDir::toNativeSeparators(pasta.filePath()));
    if (!pasta.isWritable())
        return textoIdioma(QStringLiteral("a pasta %1 não aceita gravação"),
                           QStringLiteral("the folder %1 does not accept files"))
            .arg(QDir::toNativeSeparators(pasta.filePath()));
    return QString();
}

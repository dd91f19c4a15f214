/*
 * Reads and writes the spoken text as one JSON object on disk. An empty folder gives an empty
 * path, which loading answers with an empty text and saving with false, so the three functions
 * chain without a check in between.
 */
#include "voice/ArquivosLaudoFalado.h"

#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

QString caminhoSessaoVoz(const QString& pasta) {
    if (pasta.isEmpty()) return QString();
    return QDir(pasta).filePath(QStringLiteral("laudo_falado.json"));
}

QString carregarTextoSessaoVoz(const QString& caminho, QString* dano) {
    // Cleared first, so an empty path or a missing file returns with no damage reported.
    if (dano) dano->clear();
    if (caminho.isEmpty()) return QString();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (dano && f.exists()) *dano = f.errorString();
        return QString();
    }
    const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll());
    const QJsonValue texto = doc.object().value(QStringLiteral("texto"));
    // Content that does not parse gives an object without the key, so this one test covers it too;
    // an empty string is still a string and passes.
    if (dano && !texto.isString())
        *dano = textoIdioma(QStringLiteral("não é um objeto JSON inteiro com o texto"),
                            QStringLiteral("it is not a whole JSON object holding the text"));
    return texto.isString() ? texto.toString() : QString();
}

bool salvarTextoSessaoVoz(const QString& caminho, const QString& texto) {
    if (caminho.isEmpty()) return false;
    QJsonObject o;
    o.insert(QStringLiteral("texto"), texto);
    o.insert(QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODate));
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // QJsonObject keeps its keys sorted; line ends are this platform's.
    return ozra::plataforma::gravarArquivoSeguro(caminho, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

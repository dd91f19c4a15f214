/*
 * Reads a table of display names and applies it to a single name or to each word of a text. Keys
 * are lowered both when stored and when looked up, which is what makes matching ignore case.
 */
#include "stores/NomesExibidos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/JsonExterno.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ozra::nomes {

QHash<QString, QString> lerNomesExibidos(const QString& relativo) {
    QHash<QString, QString> nomes;
    const QString caminho = ozra::plataforma::encontrarSemCaixa(caminhoDados(relativo));
    QFile f(caminho);
    if (caminho.isEmpty() || !f.open(QIODevice::ReadOnly)) return nomes;
    QJsonParseError erro{};
    const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) return nomes;
    const QJsonObject o = doc.object();
    // Values that are blank or not strings are left out, so their names show as they stand. Two
    // keys equal but for case share one entry, and the later one wins.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (it.value().isString() && !it.value().toString().trimmed().isEmpty())
            nomes.insert(it.key().toLower(), it.value().toString());
    return nomes;
}

QString nomeExibido(const QHash<QString, QString>& nomes, const QString& nome) {
    const QString dado = nomes.value(nome.toLower());
    return dado.isEmpty() ? nome : textoPtEnIdioma(dado);
}

QString palavrasExibidas(const QHash<QString, QString>& nomes, const QString& texto) {
    if (nomes.isEmpty()) return texto;
    // Empty parts are kept by the split, so runs of spaces come back unchanged from the join.
    QStringList palavras = texto.split(QLatin1Char(' '));
    for (QString& p : palavras) p = nomeExibido(nomes, p);
    return palavras.join(QLatin1Char(' '));
}

}  // namespace ozra::nomes

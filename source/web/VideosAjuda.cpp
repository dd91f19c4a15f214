#include "web/VideosAjuda.h"

#include "app/CConfiguracaoGlobal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString arquivoVideosAjuda() {
    const CConfiguracaoGlobal* c = configuracaoGlobal();
    const bool portugues = c->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive);
    return caminhoDados(c->nomeProduto + (portugues ? QStringLiteral("Videos.json") : QStringLiteral("Videosen.json")));
}

QList<VideoAjuda> listarVideosAjuda() {
    QList<VideoAjuda> r;
    QFile f(arquivoVideosAjuda());
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll());
    for (const QJsonValue& v : d.array()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        r.append({o.value(QLatin1String("nome")).toString(), o.value(QLatin1String("link")).toString()});
    }
    return r;
}

/*
 * Finds the help-video list for the interface language, fetches it when it is missing and parses
 * it. nomeArquivoVideos picks the file name that both the local path and the download address are
 * built from, so the two stay in step. carregarVideosAjuda downloads only when no local file
 * exists and then reads through listarVideosAjuda, which hands the bytes to lerVideosAjuda; a
 * failure on the way ends in an empty list, not an error.
 */
#include "web/VideosAjuda.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/JsonExterno.h"
#include "web/DownloadArquivo.h"
#include "web/EnderecoWeb.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
bool portugues() {
    return configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive);
}

QString nomeArquivoVideos() {
    return configuracaoGlobal()->nomeProduto +
           (portugues() ? QStringLiteral("Videos.json") : QStringLiteral("Videosen.json"));
}
}  // namespace

QString arquivoVideosAjuda() {
    return caminhoDados(nomeArquivoVideos());
}

QList<VideoAjuda> listarVideosAjuda() {
    QFile f(arquivoVideosAjuda());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return lerVideosAjuda(f.readAll());
}

QList<VideoAjuda> lerVideosAjuda(const QByteArray& bytes) {
    QList<VideoAjuda> r;
    const QJsonDocument d = ozra::plataforma::lerJson(bytes);
    // array() of a document that holds no array is empty, so malformed input needs no test of its
    // own.
    for (const QJsonValue& v : d.array()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        r.append({o.value(QLatin1String("nome")).toString(), o.value(QLatin1String("link")).toString()});
    }
    return r;
}

QUrl enderecoVideosAjuda() {
    const QUrl base = enderecoPaginaServico(enderecoServicoDownload(), QStringLiteral("install/getfile.aspx"));
    if (!base.isValid()) return QUrl();
    // A "#" of the name is a folder separator to the service.
    QString f = codificarParametro(nomeArquivoVideos() + QStringLiteral(".deploy"));
    // Works on the encoded text: "A#BVideos.json" has become "A%23BVideos.json" and leaves as
    // "A%2FBVideos.json".
    f.replace(QStringLiteral("%23"), QStringLiteral("%2F"));
    return comConsulta(base, QStringLiteral("app=") + codificarParametro(configuracaoGlobal()->nomeProduto.toLower()) +
                                 QStringLiteral("&f=%2F") + f);
}

QList<VideoAjuda> carregarVideosAjuda() {
    const QString local = arquivoVideosAjuda();
    if (!QFileInfo::exists(local)) {
        const QUrl url = enderecoVideosAjuda();
        // The result is not looked at: without a file the read below gives no entries. Fully
        // encoded, the address is plain ASCII, so toLatin1 loses nothing.
        if (url.isValid()) baixarArquivo(url.toString(QUrl::FullyEncoded).toLatin1(), QFile::encodeName(local));
    }
    return listarVideosAjuda();
}

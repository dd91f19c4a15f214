// The Help menu's video list as the download service leaves it in the data
// folder: a JSON array of {"nome", "link"} objects. The list read from the
// file is the list read from its bytes, one entry per object, in order;
// anything but an array gives none.
#include "NucleoFuzz.h"

#include "platform/JsonExterno.h"

#include "web/VideosAjuda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QList<VideoAjuda> videos = lerVideosAjuda(bytes);
    const QJsonDocument d = ozra::plataforma::lerJson(bytes);
    int objetos = 0;
    for (const QJsonValue& v : d.array()) objetos += v.isObject();
    if (videos.size() != objetos)
        ozra::fuzz::falha(QStringLiteral("%1 entries for %2 objects").arg(videos.size()).arg(objetos));
    {
        QFile f(arquivoVideosAjuda());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            ozra::fuzz::falha(QStringLiteral("cannot write the list file"));
    }
    const QList<VideoAjuda> doArquivo = listarVideosAjuda();
    if (doArquivo.size() != videos.size()) ozra::fuzz::falha(QStringLiteral("the file and its bytes are read apart"));
    for (int i = 0; i < videos.size(); ++i)
        if (doArquivo.at(i).nome != videos.at(i).nome || doArquivo.at(i).link != videos.at(i).link)
            ozra::fuzz::falha(QStringLiteral("the file and its bytes are read apart"));
    return 0;
}

void ozraFuzzIniciar() {
    // The data folder of the private HOME, where the list file lies.
    if (!QDir().mkpath(QFileInfo(arquivoVideosAjuda()).absolutePath()))
        ozra::fuzz::falha(QStringLiteral("no data folder"));
}

void ozraFuzzSementes(const QString& pasta) {
    const QJsonArray lista{QJsonObject{{QStringLiteral("nome"), QStringLiteral("Primeiros passos")},
                                       {QStringLiteral("link"), QStringLiteral("https://videos.exemplo/v/1")}},
                           QJsonObject{{QStringLiteral("nome"), QStringLiteral("Implantes")},
                                       {QStringLiteral("link"), QStringLiteral("file:///usr/bin/xterm")}},
                           QJsonObject{{QStringLiteral("nome"), 3}}, QStringLiteral("nao e objeto")};
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("videos.json"), QJsonDocument(lista).toJson());
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("objeto.json"), "{\"nome\": \"x\", \"link\": \"y\"}");
}

#pragma once
// What a video file really holds, asked of Debian's ffprobe and ffmpeg (the
// program's own encoder is not asked about its own output): the frames
// decoded and counted, the size, the duration, the codec and container,
// and single frames decoded to pictures.

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace ozra::teste {

struct InfoVideo {
    bool ok = false;
    QString erro;
    QString codec;      ///< "h264", "mpeg4", ...
    QString conteiner;  ///< ffprobe's format_name ("mov,mp4,m4a,3gp,3g2,mj2", "avi")
    int largura = 0, altura = 0;
    int quadros = 0;  ///< frames decoded (-count_frames)
    double duracao = 0;
};

/// Runs a program and gives its standard output; `ok` false when it could
/// not run or ended with an error.
inline QByteArray rodar(const QString& programa, const QStringList& argumentos, bool* ok = nullptr,
                        QString* erro = nullptr) {
    QProcess p;
    p.start(programa, argumentos);
    const bool terminou = p.waitForFinished(120000);
    const bool bom = terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = bom;
    if (erro) *erro = QString::fromLocal8Bit(p.readAllStandardError());
    return p.readAllStandardOutput();
}

inline InfoVideo sondarVideo(const QString& arquivo) {
    InfoVideo v;
    bool ok = false;
    const QByteArray json =
        rodar(QStringLiteral("ffprobe"),
              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
               QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
               QStringLiteral("stream=codec_name,width,height,nb_read_frames:format=format_name,"
                              "duration"),
               QStringLiteral("-of"), QStringLiteral("json"), arquivo},
              &ok, &v.erro);
    if (!ok) return v;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    const QJsonArray fluxos = o.value(QStringLiteral("streams")).toArray();
    if (fluxos.isEmpty()) {
        v.erro = QStringLiteral("no video stream");
        return v;
    }
    const QJsonObject s = fluxos.first().toObject();
    v.codec = s.value(QStringLiteral("codec_name")).toString();
    v.largura = s.value(QStringLiteral("width")).toInt();
    v.altura = s.value(QStringLiteral("height")).toInt();
    v.quadros = s.value(QStringLiteral("nb_read_frames")).toString().toInt();
    const QJsonObject f = o.value(QStringLiteral("format")).toObject();
    v.conteiner = f.value(QStringLiteral("format_name")).toString();
    v.duracao = f.value(QStringLiteral("duration")).toString().toDouble();
    v.ok = true;
    return v;
}

/// Every frame of the video as grey pictures of its size, in order.
inline std::vector<QImage> quadrosCinza(const QString& arquivo, int largura, int altura) {
    bool ok = false;
    const QByteArray bruto =
        rodar(QStringLiteral("ffmpeg"),
              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), arquivo, QStringLiteral("-f"),
               QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("gray"), QStringLiteral("-")},
              &ok);
    std::vector<QImage> r;
    const int tamanho = largura * altura;
    if (!ok || tamanho <= 0) return r;
    for (int i = 0; (i + 1) * tamanho <= bruto.size(); ++i) {
        QImage img(largura, altura, QImage::Format_Grayscale8);
        for (int y = 0; y < altura; ++y)
            memcpy(img.scanLine(y), bruto.constData() + i * tamanho + y * largura, static_cast<size_t>(largura));
        r.push_back(img);
    }
    return r;
}

/// Frame `indice` (from 0) decoded to a PNG file and read back in colour.
inline QImage quadroComoPng(const QString& arquivo, int indice, const QString& png) {
    bool ok = false;
    rodar(QStringLiteral("ffmpeg"),
          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), arquivo,
           QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,%1)").arg(indice), QStringLiteral("-vsync"),
           QStringLiteral("0"), QStringLiteral("-frames:v"), QStringLiteral("1"), png},
          &ok);
    return ok ? QImage(png) : QImage();
}

}  // namespace ozra::teste

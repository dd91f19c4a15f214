// ozra_desenhar_figura: the build step that turns one of our SVG drawings
// (source/img/svg/) into the picture the resource bundle carries.
//
//   ozra_desenhar_figura <drawing.svg> <picture.png|.ico> <width> <height>
//
// The drawing is scaled to fill width x height (its aspect kept, centred) on
// a transparent background and written in the format the picture's suffix
// names. A drawing Qt cannot read, one that draws nothing, or a picture that
// cannot be written stops the build with a message, so a broken drawing
// never becomes a blank button.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {
int falha(const QString& texto) {
    std::fprintf(stderr, "ozra_desenhar_figura: %s\n", qPrintable(texto));
    return 1;
}

bool desenhaAlgo(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(linha[x]) != 0) return true;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) return falha("usage: ozra_desenhar_figura <drawing.svg> <picture> <width> <height>");
    const QString origem = args.at(1);
    const QString destino = args.at(2);
    bool okL = false, okA = false;
    const int largura = args.at(3).toInt(&okL);
    const int altura = args.at(4).toInt(&okA);
    if (!okL || !okA || largura < 1 || altura < 1 || largura > 4096 || altura > 4096)
        return falha(QStringLiteral("bad size %1 x %2").arg(args.at(3), args.at(4)));

    QSvgRenderer svg(origem);
    if (!svg.isValid()) return falha(QStringLiteral("%1 is not a drawing Qt can read").arg(origem));
    QSizeF tamanho = svg.viewBoxF().size();
    if (tamanho.isEmpty()) tamanho = svg.defaultSize();
    if (tamanho.isEmpty()) return falha(QStringLiteral("%1 has no size").arg(origem));

    QImage img(largura, altura, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF alvo = tamanho.scaled(QSizeF(largura, altura), Qt::KeepAspectRatio);
        svg.render(&p, QRectF(QPointF((largura - alvo.width()) / 2, (altura - alvo.height()) / 2), alvo));
    }
    if (!desenhaAlgo(img)) return falha(QStringLiteral("%1 draws nothing").arg(origem));

    const QFileInfo saida(destino);
    if (!QDir().mkpath(saida.absolutePath())) return falha(QStringLiteral("cannot make %1").arg(saida.absolutePath()));
    const QByteArray formato = saida.suffix().toLower().toLatin1();
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly)) return falha(QStringLiteral("cannot write %1").arg(destino));
    QImageWriter escritor(&arquivo, formato);
    if (!escritor.write(img.convertToFormat(QImage::Format_ARGB32)))
        return falha(QStringLiteral("cannot write %1: %2").arg(destino, escritor.errorString()));
    if (!arquivo.commit()) return falha(QStringLiteral("cannot write %1").arg(destino));
    return 0;
}

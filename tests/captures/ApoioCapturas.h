#pragma once
// What the captures tests share: pictures of one colour, hostile picture
// files, real drag-and-drop events and a look at an icon's colour.

#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>

#include <gtest/gtest.h>

namespace ozra::teste {

/// A picture of `w` x `h` pixels of one colour written as the suffix says.
inline void gravarImagemCor(const QString& caminho, QColor cor, int w = 40, int h = 40, const char* formato = nullptr) {
    QImage q(w, h, QImage::Format_RGB32);
    q.fill(cor);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    ASSERT_TRUE(q.save(caminho, formato, 95)) << caminho.toStdString();
}

/// The bytes of a picture of one colour in `formato`.
inline QByteArray bytesImagem(const char* formato, QColor cor = Qt::red, int w = 64, int h = 64) {
    QImage q(w, h, QImage::Format_RGB32);
    q.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    q.save(&buf, formato, 90);
    return b;
}

/// The CRC-32 of PNG chunks (type and data).
inline std::uint32_t crcPng(const QByteArray& d) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : d) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

/// A PNG whose header claims `w` x `h` pixels (with a right CRC) and holds
/// one tiny data chunk: a reader that trusted it would make a huge buffer.
inline QByteArray pngGigante(std::uint32_t w, std::uint32_t h) {
    const auto be = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    const auto chunk = [&](const QByteArray& tipo, const QByteArray& dados) {
        return be(dados.size()) + tipo + dados + be(crcPng(tipo + dados));
    };
    QByteArray ihdr = be(w) + be(h);
    ihdr += QByteArray::fromHex("0802000000");  // 8 bits, RGB, no interlace
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArray::fromHex("789c030000000001")) + chunk("IEND", QByteArray());
}

/// The hostile files a picture slot meets, by name; each is made in `pasta`
/// by fazerHostil. FIFOs and links are made there too.
struct Hostil {
    const char* nome;
    const char* arquivo;
};

inline const QList<Hostil>& hostis() {
    static const QList<Hostil> h = {
        {"PNG cut short", "curta.png"},
        {"JPEG cut short", "curta.jpg"},
        {"PNG claiming 100 000 squared", "gigante.png"},
        {"PNG named .jpg", "png.jpg"},
        {"zero bytes", "vazia.jpg"},
        {"text named .png", "texto.png"},
        {"FIFO", "fila.jpg"},
        {"link to /dev/zero", "zero.jpg"},
    };
    return h;
}

/// Makes the hostile file `h` in `pasta`; returns its path.
inline QString fazerHostil(const QString& pasta, const Hostil& h) {
    QDir().mkpath(pasta);
    const QString c = QDir(pasta).filePath(QString::fromLatin1(h.arquivo));
    QFile::remove(c);
    const QString n = QString::fromLatin1(h.nome);
    if (n == QLatin1String("PNG cut short")) {
        const QByteArray b = bytesImagem("PNG", Qt::green, 300, 300);
        gravarArquivo(c, b.left(b.size() / 2));
    } else if (n == QLatin1String("JPEG cut short")) {
        const QByteArray b = bytesImagem("JPG", Qt::green, 300, 300);
        gravarArquivo(c, b.left(b.size() / 2));
    } else if (n.startsWith(QLatin1String("PNG claiming"))) {
        gravarArquivo(c, pngGigante(100000, 100000));
    } else if (n == QLatin1String("PNG named .jpg")) {
        gravarArquivo(c, bytesImagem("PNG"));
    } else if (n == QLatin1String("zero bytes")) {
        gravarArquivo(c, QByteArray());
    } else if (n == QLatin1String("text named .png")) {
        gravarArquivo(c, "not a picture at all\n");
    } else if (n == QLatin1String("FIFO")) {
        ::mkfifo(QFile::encodeName(c).constData(), 0600);
    } else {
        QFile::link(QStringLiteral("/dev/zero"), c);
    }
    return c;
}

/// The peak resident size of this process, in kilobytes.
inline long picoMemoriaKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

/// Drops `urls` (or, without, a drag that carries `dados`) at `posicao` of
/// `janela` as a drag from outside does: the widget under the point gets
/// the drag enter and the drop in its own coordinates (the program passes
/// them up to the window). Returns whether the drop was accepted.
inline bool soltarEm(QWidget* janela, const QPoint& posicao, QMimeData* dados) {
    QWidget* w = janela->childAt(posicao);
    if (!w) w = janela;
    const QPoint local = w->mapFrom(janela, posicao);
    QDragEnterEvent entrada(local, Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &entrada);
    QDropEvent soltura(local, Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &soltura);
    return soltura.isAccepted();
}

inline bool soltarArquivos(QWidget* janela, const QPoint& posicao, const QStringList& arquivos) {
    QMimeData dados;
    QList<QUrl> urls;
    for (const QString& a : arquivos) urls << QUrl::fromLocalFile(a);
    dados.setUrls(urls);
    return soltarEm(janela, posicao, &dados);
}

/// The colour in the middle of an icon drawn at `tamanho`; invalid for an
/// empty icon.
inline QColor corIcone(const QIcon& icone, const QSize& tamanho) {
    if (icone.isNull()) return QColor();
    const QImage q = icone.pixmap(tamanho).toImage();
    if (q.isNull()) return QColor();
    return q.pixelColor(q.width() / 2, q.height() / 2);
}

/// Whether two colours agree within the loss of a JPEG.
inline bool corPerto(QColor a, QColor b, int tolerancia = 24) {
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerancia &&
           std::abs(a.green() - b.green()) <= tolerancia && std::abs(a.blue() - b.blue()) <= tolerancia;
}

}  // namespace ozra::teste

#pragma once
// A PDF the program wrote, read back as the one who receives it reads it:
// its words with poppler's pdftotext, its first page as a picture with
// pdftoppm at 101.6 dots per inch, where one pixel is one page unit of the
// reports (0.25 mm), so a report object's rectangle names its pixels.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace ozra::teste {

/// The PDF's text, its lines as pdftotext lays them out.
inline QString textoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000)) << pdf.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The first page as a picture at `dpi` (one pixel per page unit by
/// default), written to `destino` + ".png" (kept, for a person to look at).
inline QImage primeiraPaginaPdf(const QString& pdf, const QString& destino, double dpi = 101.6) {
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile::remove(destino + QStringLiteral(".png"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, destino});
    EXPECT_TRUE(p.waitForFinished(60000)) << pdf.toStdString();
    return QImage(destino + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

/// The pixels of `r` darker than `limite` (grey level).
inline int pixelsEscuros(const QImage& img, const QRect& r, int limite = 110) {
    int n = 0;
    const QRect dentro = r.intersected(img.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x) n += qGray(img.pixel(x, y)) < limite;
    return n;
}

/// The pixels of `r` lighter than `limite`.
inline int pixelsClaros(const QImage& img, const QRect& r, int limite = 200) {
    int n = 0;
    const QRect dentro = r.intersected(img.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x) n += qGray(img.pixel(x, y)) > limite;
    return n;
}

/// The mean grey level of `r` (every second pixel each way); -1 when `r`
/// holds none of the picture.
inline double cinzaMedio(const QImage& img, const QRect& r) {
    double soma = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            if (img.rect().contains(x, y)) {
                soma += qGray(img.pixel(x, y));
                ++n;
            }
    return n ? soma / n : -1;
}

/// The smallest rectangle holding every pixel within `tolerancia` of `cor`
/// in each channel; a null rectangle when there is none.
inline QRect caixaDaCor(const QImage& img, const QColor& cor, int tolerancia = 40) {
    QRect caixa;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - cor.red()) <= tolerancia && std::abs(qGreen(p) - cor.green()) <= tolerancia &&
                std::abs(qBlue(p) - cor.blue()) <= tolerancia)
                caixa |= QRect(x, y, 1, 1);
        }
    return caixa;
}

}  // namespace ozra::teste

#pragma once
// The PDF files the findings view writes, read back with poppler's tools:
// the page count by pdfinfo, one page as a picture by pdftoppm.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ozra::teste {

/// The program's standard output; empty when it failed.
inline QString rodarPrograma(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

/// The page count; -1 when pdfinfo could not read the file.
inline int paginasPdf(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(rodarPrograma(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

/// Page `pagina` (from 1) at 100 dots per inch; null when it could not be made.
inline QImage paginaPdf(const QString& pdf, int pagina) {
    const QString saida = QDir(QFileInfo(pdf).absolutePath()).filePath(QStringLiteral("pagina"));
    rodarPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                               QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, saida});
    QImage img(saida + QStringLiteral(".png"));
    QFile::remove(saida + QStringLiteral(".png"));
    return img;
}

}  // namespace ozra::teste

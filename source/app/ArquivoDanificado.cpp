/*
 * Builds the parts of the damaged-file message: the two reason functions return empty text when
 * there is no error, and textoArquivoDanificado puts a reason into the sentence.
 */
#include "app/ArquivoDanificado.h"

#include "app/Traducao.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

QString textoArquivoDanificado(const QString& caminho, const QString& motivo, const QString& consequencia) {
    QString texto = textoIdioma(QStringLiteral("O arquivo %1 está danificado (%2) e foi mantido como está."),
                                QStringLiteral("The file %1 is damaged (%2) and has been kept as it is."))
                        .arg(QDir::toNativeSeparators(caminho), motivo);
    if (!consequencia.isEmpty()) texto += QLatin1Char(' ') + consequencia;
    return texto;
}

QString motivoErroXml(const QXmlStreamReader& leitor) {
    if (!leitor.hasError()) return QString();
    // The error text goes in last, so a "%" inside it is not read as a placeholder.
    return textoIdioma(QStringLiteral("linha %1, coluna %2: %3"), QStringLiteral("line %1, column %2: %3"))
        .arg(leitor.lineNumber())
        .arg(leitor.columnNumber())
        .arg(leitor.errorString());
}

QString motivoArquivoIlegivel(const QString& caminho) {
    QFile f(caminho);
    // Tries a real open; the destructor closes the file.
    if (f.open(QIODevice::ReadOnly)) return QString();
    return f.errorString();
}

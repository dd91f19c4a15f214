/*
 * Translates between the names and codes of odontogram types and builds the paths that depend on
 * them. Both directions go through odontogramTypeCode, which does the trimming and lower-casing,
 * so the other functions accept either form. The picture search tries folder by folder and name by
 * name and returns the first file that exists.
 */
#include "findings/OdontogramaTipos.h"

#include "app/CConfiguracaoGlobal.h"
#include "findings/ConversaoLegado.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"

#include <QDir>
#include <QFileInfo>

QStringList odontogramTypeNames() {
    return {QStringLiteral("adulto"), QStringLiteral("infantil"), QStringLiteral("numerado"),
            QStringLiteral("tomografico")};
}

QString odontogramTypeCode(const QString& nome) {
    const QString t = nome.trimmed().toLower();
    if (t == QLatin1String("tomografico")) return QStringLiteral("tom");
    if (t == QLatin1String("numerado")) return QStringLiteral("num");
    return t;
}

// Reduces the input to its code first, so " TOM " and "Tomografico" both give "tomografico". An
// unknown type comes back trimmed and in lower case.
QString odontogramTypeName(const QString& nomeOuCodigo) {
    const QString codigo = odontogramTypeCode(nomeOuCodigo);
    if (codigo == QLatin1String("tom")) return QStringLiteral("tomografico");
    if (codigo == QLatin1String("num")) return QStringLiteral("numerado");
    return codigo;
}

QString odontogramRegionFolderName(const QString& tipo) {
    return odontogramTypeNames().contains(tipo) ? tipo : odontogramTypeName(tipo);
}

QString pastaOdontogramasDados() {
    return ozra::plataforma::caminhoExistenteOu(QDir::cleanPath(caminhoDados(QStringLiteral("odontograma"))));
}

QString findOdontogramImageForType(const QString& pastaOdontograma, const QString& tipo) {
    const QString codigo = odontogramTypeCode(tipo);
    // Repeated names are harmless, they only look up the same path again. The last four are
    // fallbacks for a type without a picture of its own.
    const QStringList nomes{tipo,
                            tipo.toLower(),
                            codigo,
                            odontogramTypeName(codigo),
                            QStringLiteral("tom"),
                            QStringLiteral("tomografico"),
                            QStringLiteral("pan"),
                            QStringLiteral("panoramico")};
    QStringList pastas;
    for (const QString& p : {pastaOdontograma, pastaLegadoOdontograma()})
        if (!p.isEmpty() && !pastas.contains(QDir::cleanPath(p))) pastas << QDir::cleanPath(p);
    // Folders form the outer loop, so a fallback picture in the first folder wins over the type's
    // own picture in the second.
    for (const QString& pasta : pastas) {
        for (const QString& nome : nomes) {
            // A type text is no path: one that holds a separator or ".."
            // names no subfolder.
            if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
                nome.contains(QLatin1String("..")))
                continue;
            for (const char* arquivo : {"imgMaior.png", "imgMaior.jpg"}) {
                const QString achado = ozra::plataforma::encontrarSemCaixa(
                    QStringLiteral("%1/%2/%3").arg(pasta, nome, QLatin1String(arquivo)));
                if (!achado.isEmpty() && QFileInfo(achado).isFile()) return QFileInfo(achado).absoluteFilePath();
            }
        }
    }
    return QString();
}

QString odontogramAnnotationsFileFor(const QString& pastaPaciente, const QString& codigoAtendimento,
                                     const QString& codigoTipo) {
    // Without this check the path would start at "/", the root of the file system.
    if (pastaPaciente.isEmpty()) return QString();
    // Only the file name goes through nomeArquivoSeguro, not the folder. Codes "12" and "tom" are
    // joined to "12tom.pt" before that.
    return pastaPaciente + QLatin1Char('/') +
           ozra::plataforma::nomeArquivoSeguro(QStringLiteral("%1%2.pt").arg(codigoAtendimento, codigoTipo));
}

/*
 * Gives access to the X-ray description and group files, converting the older catalogue when they
 * are absent, and reads settings and stamp paths. ensureXRayDescriptionCache is the step that
 * produces the two X-ray files; the functions that return their paths neither create nor check
 * them. Failed conversions are remembered per folder for as long as the program runs.
 */
#include "findings/PivexCatalogo.h"

#include "findings/ConversaoLegado.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PivexIni.h"
#include "platform/BuscaSemCaixa.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

QString pastaRaioX() {
    return pastaLegadoRaioX();
}

}  // namespace

bool isTomographicType(const QString& tipo) {
    const QString t = tipo.trimmed().toLower();
    return t == QLatin1String("tom") || t == QLatin1String("tomografico");
}

QString xRayDescriptionsFile() {
    return QDir(pastaRaioX()).filePath(QStringLiteral("RaioX_descricoes.json"));
}

QString xRayGroupsFile() {
    return QDir(pastaRaioX()).filePath(QStringLiteral("RaioX_grupos.json"));
}

namespace {

/// What the older folder held when a conversion last failed: names, sizes
/// and times of its entries.
QString assinaturaPasta(const QString& pasta) {
    // Sorting by name makes an unchanged folder always give the same text. Only direct entries are
    // listed, so a change deeper down shows only if it alters the subfolder's own entry.
    QStringList partes;
    const QFileInfoList itens = QDir(pasta).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& i : itens)
        partes << QStringLiteral("%1|%2|%3").arg(i.fileName()).arg(i.size()).arg(i.lastModified().toMSecsSinceEpoch());
    return partes.join(QLatin1Char('\n'));
}

}  // namespace

bool ensureXRayDescriptionCache(QString* mensagem) {
    // Both files must exist; with only one of them the conversion runs again. `mensagem` is left
    // untouched on this path.
    if (QFileInfo::exists(xRayDescriptionsFile()) && QFileInfo::exists(xRayGroupsFile())) return true;
    // The catalogue is looked up at every search keystroke: a conversion
    // that failed is not run again until the older folder changes.
    struct Falha {
        QString assinatura;
        QString mensagem;
    };
    static QHash<QString, Falha> falhas;
    const QString pasta = pastaLegadoRaioX();
    // Taken before the conversion runs, so a failure is stored with the state the folder had when
    // the attempt began.
    const QString assinatura = assinaturaPasta(pasta);
    const auto it = falhas.constFind(pasta);
    if (it != falhas.constEnd() && it->assinatura == assinatura) {
        // The caller gets the stored reason again, the same text as after the real attempt.
        if (mensagem) *mensagem = it->mensagem;
        return false;
    }
    QString texto;
    const bool ok = convertLegacyXRayDescriptions(&texto);
    if (ok)
        falhas.remove(pasta);
    else
        falhas.insert(pasta, {assinatura, texto});
    if (mensagem) *mensagem = texto;
    return ok;
}

// Starts no conversion. The older folder merely being there is enough for true, so
// ensureXRayDescriptionCache can still fail afterwards.
bool temCatalogoRaioXLegado() {
    return (QFileInfo::exists(xRayDescriptionsFile()) && QFileInfo::exists(xRayGroupsFile())) ||
           QFileInfo(pastaLegadoRaioX()).isDir();
}

QString tomographicDescriptionsFile() {
    return ozra::plataforma::caminhoExistenteOu(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))));
}

QString tomographicGroupsFile() {
    return ozra::plataforma::caminhoExistenteOu(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))));
}

// Anything not listed here is false, including empty text and "2".
bool pivexFlagTrue(const QString& texto) {
    const QString t = texto.trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

bool readPivexIniFlag(const QString& chave) {
    const QString principal = configuracaoGlobal()->valor(chave).trimmed();
    // The program's own setting wins whenever it is not blank: "0" there gives false even if the
    // ini value says "1".
    return pivexFlagTrue(principal.isEmpty() ? readPivexIniValue(chave) : principal);
}

QString resolveStampFolder(const QString& pasta) {
    // A folder given by the caller is returned as it is, without the mapping that the ini value
    // goes through.
    if (!pasta.isEmpty()) return pasta;
    // The older product wrote a Windows folder ("D:\carimbos"); it is found
    // where such folders are kept here.
    const QString doIni = readPivexIniValue(QStringLiteral("CaminhoCarimbo"));
    return doIni.isEmpty() ? QString() : configuracaoGlobal()->caminhoLocal(doIni);
}

QString stampFile(const QString& pasta, const QString& referencia) {
    if (pasta.isEmpty() || referencia.isEmpty()) return QString();
    // Keeps the result directly inside `pasta`: "ana" gives "ana.png" there, while "../ana" gives
    // an empty path. Whether the file exists is left to the caller.
    if (referencia.contains(QLatin1Char('/')) || referencia.contains(QLatin1Char('\\')) ||
        referencia.contains(QLatin1String("..")))
        return QString();
    return QDir(pasta).filePath(referencia + QStringLiteral(".png"));
}

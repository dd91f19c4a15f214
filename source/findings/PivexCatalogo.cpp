#include "findings/PivexCatalogo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PivexIni.h"
#include "platform/BuscaSemCaixa.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString pastaRaioX() {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/descricao/Raio X"));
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

bool ensureXRayDescriptionCache(QString* mensagem) {
    if (QFileInfo::exists(xRayDescriptionsFile()) && QFileInfo::exists(xRayGroupsFile())) return true;
    if (mensagem) *mensagem = QStringLiteral("Cache de descricoes de Raio X ausente em %1").arg(pastaRaioX());
    return false;
}

QString tomographicDescriptionsFile() {
    return ozra::plataforma::caminhoExistenteOu(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))));
}

QString tomographicGroupsFile() {
    return ozra::plataforma::caminhoExistenteOu(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))));
}

bool pivexFlagTrue(const QString& texto) {
    const QString t = texto.trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

bool readPivexIniFlag(const QString& chave) {
    const QString principal = configuracaoGlobal()->valor(chave).trimmed();
    return pivexFlagTrue(principal.isEmpty() ? readPivexIniValue(chave) : principal);
}

QString resolveStampFolder(const QString& pasta) {
    return pasta.isEmpty() ? readPivexIniValue(QStringLiteral("CaminhoCarimbo")) : pasta;
}

QString stampFile(const QString& pasta, const QString& referencia) {
    if (pasta.isEmpty() || referencia.isEmpty()) return QString();
    if (referencia.contains(QLatin1Char('/')) || referencia.contains(QLatin1Char('\\')) ||
        referencia.contains(QLatin1String("..")))
        return QString();
    return QDir(pasta).filePath(referencia + QStringLiteral(".png"));
}

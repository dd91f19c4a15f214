/*
 * Brings shipped files into the data folder by weighing three SHA-256 sums against each other: the
 * one in the shipped manifest, the one recorded when the file was last copied, and that of the
 * content now on disk. listarComSomas feeds escreverManifesto, and lerManifesto reads both the
 * shipped manifest and the data folder's record, which share one JSON form.
 * instalarDadosDistribuidos first picks the files for the interface language, then decides file by
 * file and writes the record last. It has to run before definirPastaImplantesPadrao on a new data
 * folder, because that function stores the path only when the folder is already there.
 */
#include "app/DadosDistribuidos.h"

#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace ozra::dados {

const char* const kManifestoDistribuido = "manifesto.json";
const char* const kManifestoInstalado = "dadosDistribuidos.json";
const char* const kPastaIdiomaIngles = "idiomas/en-us";

namespace {

// Built on first use and handed out by reference, so definirPastaDistribuida and pastaDistribuida
// work on the same text for the whole run.
QString& pastaDefinida() {
    static QString pasta;
    return pasta;
}

// QJsonObject keeps its keys sorted, so equal maps give equal bytes. lerManifesto looks only at
// "arquivos".
QByteArray documentoManifesto(const QMap<QString, QString>& arquivos) {
    QJsonObject lista;
    for (auto it = arquivos.cbegin(); it != arquivos.cend(); ++it) lista.insert(it.key(), it.value());
    QJsonObject raiz;
    raiz.insert(QStringLiteral("versao"), 1);
    raiz.insert(QStringLiteral("arquivos"), lista);
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

}  // namespace

QString pastaDistribuida() {
    if (!pastaDefinida().isEmpty()) return pastaDefinida();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dados");
}

void definirPastaDistribuida(const QString& pasta) {
    pastaDefinida() = pasta;
}

// Read as a stream, so a large file is not held in memory. The empty result on failure can't equal
// a 64-digit recorded sum, so the installer treats an unreadable target as changed and leaves it
// alone.
QString somaArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return QString();
    return QString::fromLatin1(h.result().toHex());
}

QMap<QString, QString> listarComSomas(const QString& pasta) {
    QMap<QString, QString> r;
    const QDir raiz(pasta);
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = raiz.relativeFilePath(caminho);
        // Compared with the whole relative path: only the manifest at the root is left out, a file
        // of that name in a subfolder is listed. An unreadable file is listed with an empty sum,
        // which the installer then reports as a failure.
        if (relativo == QLatin1String(kManifestoDistribuido)) continue;
        r.insert(relativo, somaArquivo(caminho));
    }
    return r;
}

bool escreverManifesto(const QString& pasta, QString* erro) {
    return ozra::plataforma::gravarArquivoSeguro(QDir(pasta).filePath(QLatin1String(kManifestoDistribuido)),
                                                 documentoManifesto(listarComSomas(pasta)), erro);
}

bool ehCaminhoRelativoSeguro(const QString& relativo) {
    // The colon is refused because on Windows it can introduce a drive ("C:x").
    if (relativo.isEmpty() || relativo.startsWith(QLatin1Char('/')) || relativo.contains(QLatin1Char('\\')) ||
        relativo.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : relativo)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    // Whole parts are compared: "a/../b" is refused but "a..b" passes. "a//b" and "a/" leave an
    // empty part and are refused too.
    for (const QString& parte : relativo.split(QLatin1Char('/')))
        if (parte.isEmpty() || parte == QLatin1String("..") || parte == QLatin1String(".")) return false;
    return true;
}

bool lerManifesto(const QString& caminho, QMap<QString, QString>* arquivos) {
    // Cleared before anything can fail, so a false result always comes with an empty map. Entries
    // with a refused path or a value that is not text are dropped without making the result false.
    arquivos->clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QJsonParseError erro{};
    const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonValue lista = doc.object().value(QStringLiteral("arquivos"));
    if (!lista.isObject()) return false;
    const QJsonObject objeto = lista.toObject();
    for (auto it = objeto.constBegin(); it != objeto.constEnd(); ++it)
        if (ehCaminhoRelativoSeguro(it.key()) && it.value().isString())
            arquivos->insert(it.key(), it.value().toString());
    return true;
}

ResultadoInstalacao instalarDadosDistribuidos(const QString& origem, const QString& destino) {
    ResultadoInstalacao r;
    QMap<QString, QString> distribuidos;
    if (!lerManifesto(QDir(origem).filePath(QLatin1String(kManifestoDistribuido)), &distribuidos)) return r;
    r.manifestoLido = true;
    QDir().mkpath(destino);
    const QString caminhoInstalado = QDir(destino).filePath(QLatin1String(kManifestoInstalado));
    QMap<QString, QString> instalados;
    // The result is ignored on purpose of the first run: with no readable record the map is empty,
    // and every file already present counts as the user's.
    lerManifesto(caminhoInstalado, &instalados);
    // Kept to tell at the end whether the record has to be written again.
    const QMap<QString, QString> antes = instalados;

    // The language's copies take the place of their Portuguese files.
    const QString prefixoIdioma = QLatin1String(kPastaIdiomaIngles) + QLatin1Char('/');
    const bool ingles = !interfaceEmPortugues();
    QMap<QString, QString> aInstalar;  // by path in the data folder: the shipped path
    // With an English interface, "idiomas/en-us/a/b.txt" is entered as "a/b.txt" and the plain
    // "a/b.txt" is skipped; otherwise only the plain one is entered. Nothing is ever installed
    // under "idiomas/" itself. Cutting the prefix leaves a path that still meets
    // ehCaminhoRelativoSeguro, since its parts were already checked.
    for (auto it = distribuidos.cbegin(); it != distribuidos.cend(); ++it) {
        const QString& origemRel = it.key();
        if (origemRel.startsWith(QLatin1String("idiomas/"))) {
            if (ingles && origemRel.startsWith(prefixoIdioma))
                aInstalar.insert(origemRel.mid(prefixoIdioma.size()), origemRel);
            continue;
        }
        if (!(ingles && distribuidos.contains(prefixoIdioma + origemRel))) aInstalar.insert(origemRel, origemRel);
    }
    for (auto it = aInstalar.cbegin(); it != aInstalar.cend(); ++it) {
        const QString& relativo = it.key();
        // Looked up by the shipped path but recorded below under the data-folder path. After a
        // change of language the two sums therefore differ, and the file goes through the same
        // steps as a newer version.
        const QString& soma = distribuidos.value(it.value());
        const QString alvo = ozra::plataforma::resolverSemCaixa(destino, relativo);
        // exists() follows links and is false for a link whose target is gone; the second test
        // keeps such a link from being taken for a missing file.
        const bool existe = QFileInfo::exists(alvo) || QFileInfo(alvo).isSymLink();
        const auto registro = instalados.constFind(relativo);
        const bool copiar = !existe;
        if (existe) {
            // An equal recorded sum ends the matter without reading the file, so a user's edit to
            // an up-to-date file is not listed in mantidos.
            if (registro == instalados.cend() || registro.value() == soma) {
                if (registro == instalados.cend()) r.mantidos << relativo;
                continue;
            }
            // A newer version: only over content the user never changed.
            if (!QFileInfo(alvo).isFile() || QFileInfo(alvo).isSymLink() || somaArquivo(alvo) != registro.value()) {
                // The record keeps the old sum. With A recorded, B shipped and C on disk, the file
                // stays at each start, and is updated only if its content becomes A again.
                r.mantidos << relativo;
                continue;
            }
        }
        // The sum is taken from the same bytes that are written below, so the source can't change
        // between check and copy.
        QFile fonte(QDir(origem).filePath(it.value()));
        const bool aberto = fonte.open(QIODevice::ReadOnly);
        const QByteArray dados = aberto ? fonte.readAll() : QByteArray();
        const QString somaLida =
            QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
        // aberto is tested apart from the sum because an unopened file yields no bytes, just as an
        // empty file does.
        if (!aberto || somaLida != soma) {
            r.falhas << relativo + QStringLiteral(": arquivo distribuido ausente ou diferente do manifesto");
            continue;
        }
        QString erro;
        if (!QDir().mkpath(QFileInfo(alvo).absolutePath()) ||
            !ozra::plataforma::gravarArquivoSeguro(alvo, dados, &erro)) {
            r.falhas << relativo + QStringLiteral(": ") + erro;
            continue;
        }
        // Recorded only after the write succeeded, so a failed file keeps its former state and is
        // tried again at the next installation.
        instalados.insert(relativo, soma);
        (copiar ? r.copiados : r.atualizados) << relativo;
    }
    // Entries are added or replaced but never removed, so files no longer shipped stay in the
    // record.
    if (instalados != antes) {
        QString erro;
        if (!ozra::plataforma::gravarArquivoSeguro(caminhoInstalado, documentoManifesto(instalados), &erro))
            r.falhas << QLatin1String(kManifestoInstalado) + QStringLiteral(": ") + erro;
    }
    return r;
}

bool definirPastaImplantesPadrao(const QString& arquivoIni, const QString& pastaDados) {
    const QString pasta = ozra::plataforma::resolverSemCaixa(pastaDados, QStringLiteral("implantes"));
    if (!QFileInfo(pasta).isDir()) return false;
    QSettings ini(arquivoIni, QSettings::IniFormat);
    // A folder already chosen is never replaced, which makes repeated calls harmless.
    if (!ini.value(QStringLiteral("Implantes/UltimaPasta")).toString().isEmpty()) return false;
    ini.setValue(QStringLiteral("Implantes/UltimaPasta"), QDir::cleanPath(pasta));
    // Forces the write now; without it status() would not yet tell whether the file could be
    // written.
    ini.sync();
    if (ini.status() == QSettings::NoError) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] Falha ao gravar Implantes/UltimaPasta em %1").arg(arquivoIni));
    return false;
}

}  // namespace ozra::dados

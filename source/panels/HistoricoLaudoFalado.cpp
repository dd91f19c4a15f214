/*
 * Keeps a case's history as a JSON array on disk by reading the whole array, changing it in memory
 * and writing the whole file back. Appending and removing share one reader, whose three results
 * tell a missing file from an unreadable one. Appending starts a new array for the first and moves
 * the second aside; removing gives up on both.
 */
#include "panels/HistoricoLaudoFalado.h"

#include "app/Log.h"
#include "panels/RegistroHistoricoLaudoFalado.h"
#include "platform/JsonExterno.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

enum class Leitura { SemArquivo, Array, Invalido };

/// The file's array; `Invalido` for a file that cannot be read or parsed,
/// or whose document is not an array.
Leitura lerArray(const QString& caminho, QJsonArray& array) {
    // Emptied first, so the caller holds an empty array whenever the result is not `Array`.
    array = QJsonArray();
    if (!QFileInfo::exists(caminho)) return Leitura::SemArquivo;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return Leitura::Invalido;
    QJsonParseError erro{};
    const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isArray()) return Leitura::Invalido;
    array = doc.array();
    return Leitura::Array;
}

// A write error makes commit() fail, so the result of write() is not checked on its own; the old
// file then stays in place and the caller gets false.
bool gravarArray(const QString& caminho, const QJsonArray& array) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return f.commit();
}

QString agoraIso() {
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

}  // namespace

QString caminhoHistoricoLaudoFalado(const QString& pastaCaso) {
    if (pastaCaso.isEmpty()) return QString();
    return QDir(pastaCaso).filePath(QStringLiteral("laudo_falado_historico.json"));
}

bool acrescentarHistoricoLaudoFalado(const QString& caminho, const RegistroHistoricoLaudoFalado& registro) {
    if (caminho.isEmpty()) return false;
    QJsonArray array;
    if (lerArray(caminho, array) == Leitura::Invalido) {
        // Its entries may still be read by hand: kept aside, never lost.
        const QString aparte =
            QStringLiteral("%1.%2.bak")
                .arg(caminho, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        // The backup name changes once a second. If that name is already taken, the append is
        // refused rather than the earlier backup touched.
        if (QFileInfo::exists(aparte) || !QFile::rename(caminho, aparte)) {
            gravarLog(
                QStringLiteral("[OzraDxViewer] historico do laudo falado ilegivel e nao movido: %1").arg(caminho));
            return false;
        }
        gravarLog(QStringLiteral("[OzraDxViewer] historico do laudo falado ilegivel guardado como %1").arg(aparte));
    }
    // After a missing or set-aside file the array is still empty, and this record becomes its
    // first element.
    QJsonObject o;
    o.insert(QStringLiteral("numeroFase"), registro.numeroFase);
    o.insert(QStringLiteral("referenciaDente"), registro.referenciaDente);
    o.insert(QStringLiteral("referenciaDescricao"), registro.referenciaDescricao);
    o.insert(QStringLiteral("referenciaRegiao"), registro.referenciaRegiao);
    o.insert(QStringLiteral("textoOriginal"), registro.textoOriginal);
    o.insert(QStringLiteral("timestamp"), registro.timestamp.isEmpty() ? agoraIso() : registro.timestamp);
    array.append(o);
    // QSaveFile does not create folders, so the path has to exist before the write.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    return gravarArray(caminho, array);
}

bool removerHistoricoLaudoFalado(const QString& caminho, int numeroFase) {
    if (caminho.isEmpty() || numeroFase < 0) return false;
    QJsonArray array;
    if (lerArray(caminho, array) != Leitura::Array) return false;
    QJsonArray resto;
    bool removido = false;
    for (const QJsonValue& v : array) {
        const QJsonValue n = v.toObject().value(QStringLiteral("numeroFase"));
        const double d = n.toDouble(-1);
        // Only a JSON number without a fraction counts: 3.0 reads as 3, while 3.5, the text "3"
        // and a missing key read as -1, which cannot match because negative phases were refused
        // above.
        const int numero = n.isDouble() && d == static_cast<double>(static_cast<int>(d)) ? static_cast<int>(d) : -1;
        if (!removido && numero == numeroFase) {
            removido = true;
            continue;
        }
        resto.append(v.toObject());
    }
    // Without a match the file is not rewritten.
    return removido && gravarArray(caminho, resto);
}

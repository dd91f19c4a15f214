#include "platform/CGuardaMalha.h"

#include "platform/LogPlataforma.h"
#include "platform/VerificacaoMalha.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace ozra::plataforma {

namespace {

constexpr const char* kNomeSonda = "ozra_malha_sonda";
/// The child's address space: the libraries, and the reader's copies of a
/// model (points, cells, normals and texture coordinates in doubles take a
/// few times the bytes of a binary file, more than ten of a text one).
constexpr qint64 kMemoriaBaseMb = 1024;
constexpr qint64 kMemoriaPorByte = 32;

std::mutex g_mutexCaminho;
QString g_caminhoSonda;

const char* nomeFormato(FormatoMalha f) {
    switch (f) {
        case FormatoMalha::PolyDataXml: return "vtp";
        case FormatoMalha::Vrml: return "wrl";
        case FormatoMalha::ObjMaterial: return "objmtl";
        default: return "";
    }
}

/// What identifies a file's content for the verdicts: path, size, time.
QString assinatura(const QString& caminho) {
    const QFileInfo fi(caminho);
    return QStringLiteral("%1|%2|%3")
        .arg(fi.absoluteFilePath())
        .arg(fi.size())
        .arg(fi.lastModified().toMSecsSinceEpoch());
}

struct Veredito {
    bool ok = false;
    QString motivo;
    /// False when the file was not judged (no checker to run): not kept.
    bool definitivo = true;
};

}  // namespace

struct CGuardaMalha::Privado {
    mutable std::mutex mutex;
    int limiteTempoMs = 60000;
    int iniciados = 0;
    QHash<QString, Veredito> vereditos;

    Veredito noFilho(const QString& caminho, FormatoMalha formato, const QString& material);
};

Veredito CGuardaMalha::Privado::noFilho(const QString& caminho, FormatoMalha formato, const QString& material) {
    const QString programa = CGuardaMalha::caminhoSonda();
    const QFileInfo fi(programa);
    if (programa.isEmpty() || !fi.isFile() || !fi.isExecutable())
        return {false, QStringLiteral("the model checker is not installed (%1)").arg(programa), false};
    const qint64 fisica = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
    const qint64 tamanhos = QFileInfo(caminho).size() + (material.isEmpty() ? 0 : QFileInfo(material).size());
    qint64 memoriaMb = kMemoriaBaseMb + tamanhos * kMemoriaPorByte / (1024 * 1024);
    if (fisica > 0) memoriaMb = std::min(memoriaMb, std::max<qint64>(kMemoriaBaseMb, fisica / 2));
    QStringList argumentos{QStringLiteral("--memoria-mb"), QString::number(memoriaMb), QStringLiteral("--formato"),
                           QLatin1String(nomeFormato(formato)), QFileInfo(caminho).absoluteFilePath()};
    if (formato == FormatoMalha::ObjMaterial) argumentos << QFileInfo(material).absoluteFilePath();
    QProcess filho;
    filho.setStandardInputFile(QProcess::nullDevice());
    filho.setStandardErrorFile(QProcess::nullDevice());
    filho.start(programa, argumentos, QIODevice::ReadOnly);
    ++iniciados;
    if (!filho.waitForStarted(limiteTempoMs))
        return {false, QStringLiteral("the model checker did not start (%1)").arg(filho.errorString()), false};
    if (!filho.waitForFinished(limiteTempoMs)) {
        filho.kill();
        filho.waitForFinished(-1);
        return {false, QStringLiteral("reading it took longer than %1 s").arg(limiteTempoMs / 1000.0)};
    }
    if (filho.exitStatus() == QProcess::CrashExit)
        return {false, QStringLiteral("reading it took the model checker down (signal %1)").arg(filho.exitCode())};
    const QString resposta = QString::fromUtf8(filho.readAllStandardOutput()).trimmed();
    if (resposta == QLatin1String("ok") && filho.exitCode() == 0) return {true, {}};
    if (resposta.startsWith(QLatin1String("recusado\t"))) return {false, resposta.mid(9)};
    return {false, QStringLiteral("the model checker gave no answer (exit code %1)").arg(filho.exitCode())};
}

CGuardaMalha::CGuardaMalha() : d(std::make_unique<Privado>()) {}

CGuardaMalha::~CGuardaMalha() = default;

bool CGuardaMalha::verificar(const QString& caminho, FormatoMalha formato, QString* motivo, const QString& material) {
    std::lock_guard<std::mutex> trava(d->mutex);
    QString chave = QString::number(static_cast<int>(formato)) + QLatin1Char('|') + assinatura(caminho);
    if (formato == FormatoMalha::ObjMaterial) chave += QLatin1Char('|') + assinatura(material);
    auto it = d->vereditos.constFind(chave);
    Veredito v;
    if (it != d->vereditos.constEnd()) {
        v = it.value();
    } else {
        if (!QFileInfo(caminho).isFile()) {
            v = {false, QStringLiteral("it does not exist"), false};
        } else {
            QString m;
            switch (formato) {
                case FormatoMalha::Stl: v.ok = verificarStl(caminho, &m); break;
                case FormatoMalha::Ply: v.ok = verificarPly(caminho, &m); break;
                case FormatoMalha::Obj: v.ok = verificarObj(caminho, &m); break;
                case FormatoMalha::ObjMaterial:
                    // The importer reads the geometry with the OBJ grammar too.
                    v.ok = verificarObj(caminho, &m);
                    if (v.ok) {
                        v = d->noFilho(caminho, formato, material);
                        m = v.motivo;
                    }
                    break;
                case FormatoMalha::PolyDataXml:
                case FormatoMalha::Vrml:
                    v = d->noFilho(caminho, formato, material);
                    m = v.motivo;
                    break;
            }
            v.motivo = v.ok ? QString() : m;
        }
        if (v.definitivo) d->vereditos.insert(chave, v);
    }
    if (!v.ok) escreverLog(QStringLiteral("[MALHA] Modelo recusado: %1 (%2)").arg(caminho, v.motivo));
    if (motivo) *motivo = v.motivo;
    return v.ok;
}

void CGuardaMalha::definirLimiteTempoMs(int ms) {
    std::lock_guard<std::mutex> trava(d->mutex);
    d->limiteTempoMs = ms < 1 ? 1 : ms;
}

int CGuardaMalha::processosIniciados() const {
    std::lock_guard<std::mutex> trava(d->mutex);
    return d->iniciados;
}

CGuardaMalha& CGuardaMalha::compartilhada() {
    static CGuardaMalha guarda;
    return guarda;
}

void CGuardaMalha::definirCaminhoSonda(const QString& caminho) {
    std::lock_guard<std::mutex> trava(g_mutexCaminho);
    g_caminhoSonda = caminho;
}

QString CGuardaMalha::caminhoSonda() {
    {
        std::lock_guard<std::mutex> trava(g_mutexCaminho);
        if (!g_caminhoSonda.isEmpty()) return g_caminhoSonda;
    }
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty()) return {};
    return QFileInfo(exe).absolutePath() + QLatin1Char('/') + QLatin1String(kNomeSonda);
}

}  // namespace ozra::plataforma

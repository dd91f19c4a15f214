/*
 * Packs a study folder into an archive on a worker thread, writes the set of files published under
 * one base path, and copies folder trees. The archive path is worked out and returned at once,
 * while the outcome arrives later through the callback, on the thread of the task object.
 * Publishing runs in the caller's thread and goes on after a failure, collecting each one; the
 * tree copy stops at its first failure instead.
 */
#include "captures/PublicacaoCaso.h"

#include "app/Log.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CompactacaoPacote.h"
#include "platform/GravacaoSegura.h"
#include "stores/RegistroCaso.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <sys/stat.h>

#include <memory>

namespace {

/// The worker of one case archive: a thread of its own, waited for when
/// its owner goes first, so the archive is never cut off mid-write by a
/// thread torn down under it.
class TarefaEzip : public QObject {
public:
    // The worker's lambda holds copies of the two paths and a shared result, and never touches
    // this object. The result pair is written before the thread finishes and read after, so it
    // needs no lock.
    TarefaEzip(QObject* pai, const QString& pasta, const QString& arquivo, FimEzip fim)
        : QObject(pai), m_fim(std::move(fim)) {
        auto resultado = std::make_shared<std::pair<bool, QString>>(false, QString());
        m_thread = QThread::create([pasta, arquivo, resultado] {
            QString erro;
            resultado->first = ozra::plataforma::compactarPacote(pasta, arquivo, &erro);
            resultado->second = erro;
        });
        // Naming this object as the context makes Qt queue the call to its thread, and drops the
        // call if the object is destroyed first. After the callback the task removes itself.
        connect(m_thread, &QThread::finished, this, [this, arquivo, resultado] {
            if (m_fim) m_fim(resultado->first, arquivo, resultado->second);
            deleteLater();
        });
        m_thread->start();
    }
    ~TarefaEzip() override {
        // Needed on the normal path too: finished is emitted from the worker just before it really
        // ends, and a QThread must not be deleted while running.
        m_thread->wait();
        delete m_thread;
    }

private:
    FimEzip m_fim;
    QThread* m_thread = nullptr;
};

}  // namespace

QString pastaCasoEstudo(const CVolumeCTR& estudo) {
    return estudo.pastaCaso.isEmpty() ? estudo.pastaEstudo : estudo.pastaCaso;
}

QString pastaDicomEstudo(const CVolumeCTR& estudo) {
    // A study opened from its own folder or a volume file has no DICOM
    // folder: its pastaEstudo is the study folder itself.
    if (estudo.pastaEstudo.isEmpty() || estudo.pastaCaso.isEmpty() || estudo.pastaEstudo == estudo.pastaCaso)
        return QString();
    // The recorded path may be a file, or a folder that is gone by now.
    if (!QFileInfo(estudo.pastaEstudo).isDir()) return QString();
    return estudo.pastaEstudo;
}

QString gerarEzip(QObject* pai, const CVolumeCTR& estudo, FimEzip fim) {
    return gerarEzip(pai, pastaCasoEstudo(estudo), estudo.caso ? RegistroCaso::texto(estudo.caso->paciente) : QString(),
                     std::move(fim));
}

QString gerarEzip(QObject* pai, const QString& caminho, const QString& paciente, FimEzip fim) {
    // Trailing separators go because the archive is named after the folder: "/d/c1//" becomes
    // "/d/c1". A lone "/" stays.
    QString pasta = caminho;
    while (pasta.size() > 1 && (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))) pasta.chop(1);
    const QString arquivo = ozra::plataforma::arquivoPacoteCaso(pasta, paciente);
    // No pointer is kept: the task belongs to its parent and deletes itself when done. The path
    // returned below names a file that may not exist yet.
    new TarefaEzip(pai, pasta, arquivo, std::move(fim));
    return arquivo;
}

bool gravarConjuntoPublicacao(CVolumeCTR& estudo, const QString& base, int nivel, bool original, bool cortar,
                              QStringList* escritos, QStringList* falhas) {
    bool ok = true;
    // Records a failure and lets the caller go on, so that one bad file does not hold back the
    // rest of the set.
    const auto falhou = [&](const QString& arquivo, const QString& motivo) {
        ok = false;
        gravarLog(QStringLiteral("[OzraDxViewer] Publicar: %1: %2").arg(arquivo, motivo));
        if (falhas) falhas->append(QStringLiteral("%1: %2").arg(arquivo, motivo));
    };
    for (const QString& sufixo : {QStringLiteral(".dquz"), QStringLiteral(".dfx")}) {
        const QString alvo = base + sufixo;
        if (estudo.exportarVolume(alvo, nivel, original, cortar, 0)) {
            if (escritos) escritos->append(alvo);
        } else {
            falhou(alvo, estudo.ultimoErro);
        }
    }
    const QString pasta = pastaCasoEstudo(estudo);
    // The suffix is joined to the base with no separator: base "/p/c1" gives "/p/c1.cef" but
    // "/p/c1pos.dat".
    const struct {
        const char* origem;
        const char* sufixo;
    } copias[] = {{"paciente.cef", ".cef"},
                  {"paciente.plan", ".plan"},
                  {"posicao.dat", "pos.dat"},
                  {"filtros.dat", "filtros.dat"},
                  {"dicom.xml", "dicom.xml"}};
    for (const auto& c : copias) {
        const QString origem =
            ozra::plataforma::caminhoExistenteOu(QDir(pasta).filePath(QString::fromLatin1(c.origem)));
        const QString alvo = base + QString::fromLatin1(c.sufixo);
        if (!QFileInfo(origem).isFile()) {
            // The set mirrors the case: a file the case no longer has is
            // not left published from an earlier time.
            if (QFileInfo::exists(alvo) && !QFile::remove(alvo)) falhou(alvo, QStringLiteral("not removed"));
            continue;
        }
        QString erro;
        if (ozra::plataforma::copiarArquivoSeguro(origem, alvo, true, &erro)) {
            if (escritos) escritos->append(alvo);
        } else {
            falhou(alvo, erro);
        }
    }
    return ok;
}

bool copiarPasta(const QString& origem, const QString& destino) {
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to its target and let the copy
    // leave the tree.
    if (::lstat(QFile::encodeName(origem).constData(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) return ozra::plataforma::copiarArquivoSeguro(origem, destino, false);
    if (!S_ISDIR(st.st_mode)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Copia deixou de fora (nao e arquivo nem pasta): %1").arg(origem));
        // Leaving an entry out counts as success, so true does not prove that destino exists when
        // origem is itself such an entry.
        return true;
    }
    // mkdir makes one level only, so the parent of destino must exist. Nothing removes a partial
    // copy after a later failure.
    if (QFileInfo::exists(destino) || !QDir().mkdir(destino)) return false;
    // Without the System filter Qt leaves FIFOs, devices and broken links out of the list, and
    // they would be skipped with no log entry.
    const QStringList nomes =
        QDir(origem).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& nome : nomes) {
        const QString de = QDir(origem).filePath(nome);
        struct stat e {};
        if (::lstat(QFile::encodeName(de).constData(), &e) != 0) return false;
        if (!S_ISREG(e.st_mode) && !S_ISDIR(e.st_mode)) {
            gravarLog(QStringLiteral("[OzraDxViewer] Copia deixou de fora (link, dispositivo ou FIFO): %1").arg(de));
            continue;
        }
        if (!copiarPasta(de, QDir(destino).filePath(nome))) return false;
    }
    return true;
}

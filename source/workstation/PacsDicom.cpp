/*
 * Queries a PACS for patients and retrieves a study from it, leaving the network work to a child
 * program whose standard output is read as lines of space-separated fields. consultarPacs and
 * moverEstudoPacs both go through executarFilho, which blocks the caller until the child ends and
 * returns its lines with an error text. A query turns "P" lines into patients; a retrieve receives
 * into a private folder, has the DICOM guard read the headers and renames the readable files into
 * the study folder. The child's path is shared behind a mutex, the time limit in an atomic.
 */
#include "workstation/PacsDicom.h"

#include "app/Log.h"
#include "platform/CGuardaDicom.h"
#include "platform/NomesSeguros.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>

namespace {

QMutex g_mutexCaminho;
QString g_caminhoSonda;
// Longest run of one child in milliseconds. Each run reads it once, so a change made meanwhile
// counts from the next run.
std::atomic<int> g_limiteMs{120000};

constexpr const char* kNomeSonda = "ozra_pacs_sonda";
/// The child's address space: GDCM and one received data set at a time.
constexpr int kMemoriaMb = 1024;

// The outcome of one child run. linhas can hold output even when erro is set, since what a killed
// or failed child had printed is still read. cancelado means the flag stopped a running child; one
// that ended first keeps its ordinary result.
struct SaidaFilho {
    bool executou = false;
    bool cancelado = false;
    QString erro;
    QList<QByteArray> linhas;
};

/// How often a running child is looked at: the cancel flag and the
/// caller's tick.
constexpr int kOlharFilhoMs = 50;

/// Runs the child to its end, its time limit or the cancel flag (which
/// kills it), calling `aCada` every few tens of milliseconds meanwhile.
SaidaFilho executarFilho(const QStringList& argumentos, const std::atomic<bool>* cancelar = nullptr,
                         const std::function<void()>& aCada = {}) {
    SaidaFilho s;
    const QString programa = caminhoSondaPacs();
    const QFileInfo fi(programa);
    if (programa.isEmpty() || !fi.isFile() || !fi.isExecutable()) {
        s.erro = QStringLiteral("the PACS client is not installed (%1)").arg(programa);
        return s;
    }
    const int limite = g_limiteMs.load();
    // The child gets the limit in whole seconds, rounded up so that it is not shorter than the one
    // kept here: 1500 ms gives (1500 + 999) / 1000 = 2.
    QStringList a{QStringLiteral("--memoria-mb"), QString::number(kMemoriaMb), QStringLiteral("--tempo-s"),
                  QString::number(qMax(1, (limite + 999) / 1000))};
    a << argumentos;
    QProcess filho;
    // With the null device as input the child cannot wait for typing, and its error output is
    // dropped, so standard output alone carries the answer.
    filho.setStandardInputFile(QProcess::nullDevice());
    filho.setStandardErrorFile(QProcess::nullDevice());
    filho.start(programa, a, QIODevice::ReadOnly);
    if (!filho.waitForStarted(limite)) {
        s.erro = QStringLiteral("the PACS client did not start (%1)").arg(filho.errorString());
        return s;
    }
    QElapsedTimer relogio;
    relogio.start();
    bool terminou = false;
    // waitForFinished is false both when the 50 ms pass and when the process is already gone; the
    // state test tells them apart, or an ended child would be polled until the limit. aCada runs
    // here, on the calling thread, so a slow one delays the look at the cancel flag.
    while (!(terminou = filho.waitForFinished(kOlharFilhoMs)) && filho.state() != QProcess::NotRunning) {
        if ((cancelar && cancelar->load()) || relogio.elapsed() >= limite) break;
        if (aCada) aCada();
    }
    if (!terminou && filho.state() != QProcess::NotRunning) {
        filho.kill();
        // Waits for the killed child to be gone, so that the output read next is complete and
        // filho is not destroyed while its process still runs.
        filho.waitForFinished(-1);
        s.linhas = filho.readAllStandardOutput().split('\n');
        // When the limit and the cancel flag meet, the run counts as cancelled.
        if (cancelar && cancelar->load()) {
            s.cancelado = true;
            s.erro = QStringLiteral("cancelled by the user");
        } else {
            s.erro = QStringLiteral("the PACS did not answer within %1 s").arg(limite / 1000.0);
        }
        return s;
    }
    s.linhas = filho.readAllStandardOutput().split('\n');
    if (filho.exitStatus() == QProcess::CrashExit) {
        s.erro = QStringLiteral("the PACS client went down (signal %1)").arg(filho.exitCode());
        return s;
    }
    s.executou = filho.exitCode() == 0;
    if (!s.executou) s.erro = QStringLiteral("the PACS client failed (code %1)").arg(filho.exitCode());
    return s;
}

/// The "fim" line's verdict: the peer accepted the query's association.
bool terminouBem(const SaidaFilho& s) {
    // consultarPacs takes the absence of this line as a refusal, even when the child ended with
    // code 0.
    for (const QByteArray& l : s.linhas)
        if (l.trimmed() == "fim 1") return true;
    return false;
}

QByteArray deHex(const QByteArray& h) {
    // An empty value travels as "-": an empty last field would be lost to trimmed() and the line
    // would come out one field short.
    return h == "-" ? QByteArray() : QByteArray::fromHex(h);
}

bool portaValida(int p) {
    return p > 0 && p <= 65535;
}

/// What a C-MOVE final status means, for the user.
QString textoStatusMovimento(uint status) {
    if (status == 0xA801) return QStringLiteral("move destination unknown");
    if (status == 0xA701 || status == 0xA702) return QStringLiteral("out of resources");
    if (status == 0xA900) return QStringLiteral("identifier does not match SOP class");
    if (status == 0xB000) return QStringLiteral("one or more sub-operations failed");
    if (status == 0xFE00) return QStringLiteral("cancelled");
    // This class is told by its top four bits: 0xC123 & 0xF000 is 0xC000. The exact codes are
    // compared first, and an unlisted one falls through to "failure".
    if ((status & 0xF000) == 0xC000) return QStringLiteral("unable to process");
    return QStringLiteral("failure");
}

/// Why a retrieve the child ran brought less than it should, from the
/// child's lines; empty when the PACS said it sent everything.
QString motivoMovimento(const QList<QByteArray>& linhas, const QString& host, int porta) {
    // The first line with a known first word decides, and others are passed over. "final" and
    // "recusada" also need their exact number of fields, which is what makes the at() calls below
    // valid.
    for (const QByteArray& l : linhas) {
        const QList<QByteArray> c = l.trimmed().split(' ');
        const QByteArray& p = c.first();
        if (p == "final" && c.size() == 5) {
            bool ok = false;
            // "final a702 3 2 0" gives status 0xa702 (out of resources), 3 sent, 2 failed. An
            // unreadable or negative count is shown as 0.
            const uint status = c.at(1).toUInt(&ok, 16);
            if (!ok) return QStringLiteral("the PACS's final answer is unreadable");
            if (status == 0x0000) return {};
            return QStringLiteral("the PACS refused the retrieve: status 0x%1 (%2), %3 sent, %4 failed")
                .arg(status, 4, 16, QLatin1Char('0'))
                .arg(textoStatusMovimento(status))
                .arg(qMax(0, c.at(2).toInt()))
                .arg(qMax(0, c.at(3).toInt()));
        }
        // "recusada 1 1 7" ends in "reason 7: called AE title not recognized". The same reason
        // from another source stays a bare number, because its meaning depends on the source.
        if (p == "recusada" && c.size() == 4) {
            // The reasons a service user gives (source 1) name the AE title.
            const bool usuario = c.at(2) == "1";
            const QString porque = usuario && c.at(3) == "3"   ? QStringLiteral(": calling AE title not recognized")
                                   : usuario && c.at(3) == "7" ? QStringLiteral(": called AE title not recognized")
                                                               : QString();
            return QStringLiteral("the PACS refused the association (result %1, source %2, reason %3%4)")
                .arg(QString::fromLatin1(c.at(1)), QString::fromLatin1(c.at(2)), QString::fromLatin1(c.at(3)), porque);
        }
        if (p == "contexto") return QStringLiteral("the PACS does not offer the patient-level retrieve");
        if (p == "abortada") return QStringLiteral("the PACS aborted the retrieve (the AE title may not be allowed)");
        if (p == "interrompida") return QStringLiteral("the PACS closed the retrieve without a final answer");
        if (p == "conexao") return QStringLiteral("the PACS at %1:%2 could not be reached").arg(host).arg(porta);
        if (p == "escuta") return QStringLiteral("the local port for receiving the images is taken");
        if (p == "fechar") return QStringLiteral("the retrieve could not shut itself in its folder");
    }
    return QStringLiteral("the PACS client gave no answer");
}

/// How often a retrieve counts what arrived, for its progress.
constexpr int kContarRecebidosMs = 200;

/// The files below `pasta` (the receiver may write them in sub-folders).
int contarArquivos(const QString& pasta) {
    int n = 0;
    // Uses the same filters as the collection in moverEstudoPacs, so the progress counts the kind
    // of file that is gathered at the end.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// The next free name in `pasta`. The counter belongs to the caller and keeps rising, so names
// already tried are not tried again: with IM000001.dcm and IM000002.dcm present, n = 0 gives
// IM000003.dcm and leaves n at 3.
QString proximoNome(const QDir& pasta, int& n) {
    QString nome;
    do nome = QStringLiteral("IM%1.dcm").arg(++n, 6, 10, QLatin1Char('0'));
    while (pasta.exists(nome));
    return nome;
}

}  // namespace

// Gives a received value as display text, or only its size when it is too long or holds control
// characters. One final NUL is padding and is dropped: "1234" plus a NUL gives "1234", while "AB"
// plus an escape byte gives "Loaded:3".
QString textoValorPacs(const QByteArray& v) {
    bool imprimivel = v.size() <= 255;
    const QByteArray semNul = v.endsWith('\0') ? v.left(v.size() - 1) : v;
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there, fall
    // below 0x20 and turn an accented name into "Loaded:n".
    for (char c : semNul)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) imprimivel = false;
    if (!imprimivel) return QStringLiteral("Loaded:%1").arg(v.size());
    return QString::fromUtf8(semNul);
}

void definirCaminhoSondaPacs(const QString& caminho) {
    QMutexLocker trava(&g_mutexCaminho);
    g_caminhoSonda = caminho;
}

QString caminhoSondaPacs() {
    {
        // The path is copied under the lock, which is released before the file system is asked
        // below.
        QMutexLocker trava(&g_mutexCaminho);
        if (!g_caminhoSonda.isEmpty()) return g_caminhoSonda;
    }
    // Without a path set, the child is expected beside the running executable. The link is
    // resolved first, so the folder is that of the real file and not of a symbolic link to it.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty()) return {};
    return QFileInfo(exe).absolutePath() + QLatin1Char('/') + QLatin1String(kNomeSonda);
}

void definirLimiteTempoPacsMs(int ms) {
    // Anything under one second, 0 and negative values included, becomes 1000 ms.
    g_limiteMs = qMax(1000, ms);
}

QVector<PacientePacs> consultarPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                                    const QString& aeChamado, QString* erro, const std::atomic<bool>* cancelar) {
    QVector<PacientePacs> r;
    if (!portaValida(porta) || host.isEmpty()) {
        if (erro) *erro = QStringLiteral("no PACS address (%1:%2)").arg(host).arg(porta);
        return r;
    }
    const SaidaFilho s =
        executarFilho({QStringLiteral("buscar"), host, QString::number(porta), aeChamador, aeChamado, nome}, cancelar);
    // A cancelled query lists nothing it may have half read.
    if (s.cancelado) {
        if (erro) *erro = s.erro;
        return r;
    }
    for (const QByteArray& l : s.linhas) {
        const QList<QByteArray> c = l.trimmed().split(' ');
        // "P 4142 3132" gives "AB" and "12"; a line with another first word or field count is no
        // patient.
        if (c.size() == 3 && c.at(0) == "P")
            r.push_back({textoValorPacs(deHex(c.at(1))), QString::fromUtf8(deHex(c.at(2))).trimmed()});
    }
    // Rows and an error can come together: a query stopped by the time limit returns the patients
    // read so far and says why it ended. Callers should look at `erro` even when the list is not
    // empty.
    if (erro) {
        if (!s.erro.isEmpty())
            *erro = s.erro;
        else if (!terminouBem(s))
            *erro = QStringLiteral("the PACS refused the query or could not be reached");
        else
            erro->clear();
    }
    return r;
}

QString pastaEstudoPacs(const QString& pastaBase, const QString& nome) {
    // A plain concatenation, so `pastaBase` must end in a separator: "/dados/" and a safe name
    // "ANA" give "/dados/ANADICOM", while "/dados" would give "/dadosANADICOM".
    return pastaBase + ozra::plataforma::nomeArquivoSeguro(nome) + QStringLiteral("DICOM");
}

ResultadoMovimentoPacs moverEstudoPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                                       const QString& aeChamado, int portaLocal, const QString& pastaBase,
                                       const QString& idPaciente, const std::atomic<bool>* cancelar,
                                       const std::function<void(int recebidos)>& progresso) {
    ResultadoMovimentoPacs r;
    r.pasta = pastaEstudoPacs(pastaBase, nome);
    if (!portaValida(porta) || !portaValida(portaLocal) || host.isEmpty()) {
        r.erro = QStringLiteral("no PACS address (%1:%2, local port %3)").arg(host).arg(porta).arg(portaLocal);
        return r;
    }
    // mkpath also succeeds for a folder that exists, so a later retrieve under the same name adds
    // to the files already there.
    if (!QDir().mkpath(r.pasta)) {
        r.erro = QStringLiteral("the folder %1 cannot be made").arg(r.pasta);
        return r;
    }
    // Beside the destination, so the accepted files are renamed, not copied.
    QTemporaryDir privada(QFileInfo(r.pasta).absolutePath() + QStringLiteral("/.recebendo-XXXXXX"));
    // From here on each return removes the private folder with whatever is left in it, as
    // QTemporaryDir deletes its folder when destroyed.
    if (!privada.isValid()) {
        r.erro = QStringLiteral("no private folder for the retrieve beside %1").arg(r.pasta);
        return r;
    }
    QStringList a{
        QStringLiteral("mover"), host, QString::number(porta), aeChamador, aeChamado, QString::number(portaLocal),
        privada.path(),          nome};
    // The id is optional and therefore has to stay the last argument.
    if (!idPaciente.isEmpty()) a << idPaciente;
    int contados = 0;
    QElapsedTimer desdeContagem;
    desdeContagem.start();
    const QString pastaPrivada = privada.path();
    // Called about every 50 ms, but counts the files at most every 200 ms, since each count walks
    // the whole folder, and reports only a changed number. Files still being written or refused
    // later are counted too, so the last progress can exceed r.recebidos. Capturing by reference
    // is fine because executarFilho returns before these locals go.
    const SaidaFilho s = executarFilho(a, cancelar, [&] {
        if (!progresso || desdeContagem.elapsed() < kContarRecebidosMs) return;
        desdeContagem.restart();
        const int n = contarArquivos(pastaPrivada);
        if (n != contados) progresso(contados = n);
    });
    if (s.cancelado) {
        // What arrived goes with the private folder: a partial study kept
        // here would be doubled by the next retrieve.
        r.erro = s.erro;
        r.cancelado = true;
        gravarLog(QStringLiteral("[OzraDxViewer] PACS retrieve of %1: cancelled by the user").arg(nome));
        return r;
    }

    QStringList chegados;
    QDirIterator it(privada.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) chegados << it.next();
    // The directory iterator promises no order; sorting hands the guard the paths in a repeatable
    // one.
    chegados.sort();
    // One batch for all files, instead of a guard call per file. Only whether each header could be
    // read is used below, not the value of the tag.
    const auto cabecalhos = ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalhos(
        chegados, {ozra::plataforma::TagDicom{0x0008, 0x0018}});
    const QDir destino(r.pasta);
    int n = 0;
    // Also runs after a time limit or a failed child: the readable files that did arrive are kept,
    // and r.erro tells that the study may be incomplete.
    for (const auto& cab : cabecalhos) {
        if (!cab.lido) {
            ++r.recusados;
            gravarLog(QStringLiteral("[OzraDxViewer] PACS retrieve of %1: a received file is unreadable (%2)")
                          .arg(nome, cab.motivo));
            continue;
        }
        // QFile::rename does not overwrite, hence the free name from proximoNome. A file that
        // cannot be moved counts as refused and goes with the private folder.
        if (QFile::rename(cab.caminho, destino.filePath(proximoNome(destino, n))))
            ++r.recebidos;
        else
            ++r.recusados;
    }
    // An error of the run itself, such as the time limit, comes before the reason read from the
    // child's lines. It stays empty only when the PACS reported status 0000, and r.recusados can
    // be above 0 even then.
    if (r.erro.isEmpty()) r.erro = !s.erro.isEmpty() ? s.erro : motivoMovimento(s.linhas, host, porta);
    if (!r.erro.isEmpty()) gravarLog(QStringLiteral("[OzraDxViewer] PACS retrieve of %1: %2").arg(nome, r.erro));
    return r;
}

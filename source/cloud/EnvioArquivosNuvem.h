#pragma once
// The cloud workstation's upload engine: local files into the cloud folder
// "00" of an appointment, as multipart POSTs of at most 12 files and
// 64 MiB, six at once, each aborted when it sends nothing for
// temposRede().envioOciosoMs (30,000 ms).
//
// Before anything is sent: blocked file types are refused, a file above
// 1 GiB cancels the whole upload (no byte goes out), and a file the cloud
// already holds in "00" with the same name and size is skipped, unless the
// local copy was changed after the stored "Date" (a re-saved case file keeps
// its size).
//
// Streaming: every part's body is the open QFile itself, read by the
// network layer as it sends; nothing is read whole into memory. A file of
// a batch that cannot be opened is left out of its request (the other part
// numbers keep their positions) and named back to the caller.
//
// Threads: UI thread only. A transfer waits in a local event loop, so
// timers, repaints and the Cancel buttons keep working meanwhile; the
// window's busy depth and the one-upload guard are the caller's.
//
// Secrets: the upload request carries no credentials (the uid in the path
// is the appointment's), and nothing is logged.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QNetworkReply;

/// The type filter: every part of the name after its first "." (trimmed,
/// lower case) against the 48 blocked types; a name without "." passes.
bool extensaoBloqueada(const QString& nome);

/// One multipart request: its files (paths) and their byte total.
struct SLoteEnvio {
    QStringList arquivos;
    qint64 total = 0;
};

/// The batches of `caminhos`, in order: at most 12 files and 64 MiB each,
/// a larger file in a batch of its own. Sizes are read from the disk
/// (a missing file counts 0).
QVector<SLoteEnvio> montarLotesEnvio(const QStringList& caminhos);

/// Appends `caminho` to `corpo` as the part "arquivo<indice>" with its file
/// name, streamed from the file (owned by the body and read while it is
/// sent); the part's size, or -1 (nothing appended) when the file does not
/// open for reading.
qint64 anexarArquivoMultipart(class QHttpMultiPart* corpo, const QString& caminho, int indice);

/// The largest file the cloud takes: 1 GiB.
inline constexpr qint64 kLimiteArquivoEnvio = qint64(1) << 30;

class CEnvioArquivosNuvem : public QObject {
    Q_OBJECT
public:
    explicit CEnvioArquivosNuvem(QObject* pai = nullptr);

    /// Called with the percentage (0..100) whenever it grows; never with a
    /// smaller value than the last one of the run.
    using Progresso = std::function<void(int)>;

    /// The upload of `caminhos` into appointment `uid`'s folder "00", with
    /// the checks above. False with `erro` set (a file too large, only
    /// blocked types, a failed or cancelled transfer), or without it for an
    /// empty uid or no path. `recusados` (may be null) receives the names of
    /// the blocked files and of the files that could not be opened.
    bool enviarArquivosDicom(const QString& uid, const QStringList& caminhos, const Progresso& progresso, QString* erro,
                             QStringList* recusados);
    /// The batch transfer to `url` (absolute http or https). True when
    /// every request was accepted (a 2xx answer); `naoAbertos` (may be null)
    /// receives the names of the files left out because they did not open.
    bool enviarLotesArquivos(const QString& url, const QStringList& caminhos, const Progresso& progresso, QString* erro,
                             QStringList* naoAbertos = nullptr);

    /// Sets `cancelamentoEnvioSolicitado` and aborts every running request.
    void cancelarEnviosEmAndamento();

    /// An upload flow runs (the flows set and clear it).
    bool envioEmAndamento = false;
    /// Cancel was pressed; the flow clears it before it starts.
    bool cancelamentoEnvioSolicitado = false;
    /// The running upload requests.
    QList<QPointer<QNetworkReply>> respostasEnvioEmAndamento;

    /// The requests the last transfer started (0 when nothing was sent).
    int pedidosUltimoEnvio() const { return m_pedidos; }

private:
    int m_pedidos = 0;
};

#pragma once
// The downloads of an appointment's cloud files: the case download (every
// file of a folder, six at a time, with progress and a cancel) and one file
// with progress (the chat's media, the send-to-cloud flow).
//
// The storage list is outside input. A link is only requested when it
// begins with the storage service's own address and maps to a path that
// stays inside the download root once its existing folders are resolved,
// one safe name per component (cloud/ArquivosNuvem.h); any other link
// counts as failed and gets no request. Each answer goes into
// "<destination>.download", created new with mode 0600 (whatever lay under
// that name, a file or a link, is removed and never opened), and replaces
// the destination by one rename only when it is complete: a 2xx status,
// every announced byte, and no more bytes than the storage list gave for
// the file. Nothing arriving for temposRede().ociosoMs (web/LimitesRede.h)
// aborts that transfer. Listed sizes beyond the root's free space refuse
// the download before any request. A failed or cancelled transfer leaves
// no ".download" file and the old destination as it was.
//
// Threads: the UI thread. The transfers wait in a local event loop of the
// calling thread that dispatches every event, so the window stays live and
// its cancel button works while they run.

#include "cloud/ArquivosNuvem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QNetworkReply;

/// At most this many transfers of one case download run at once.
inline constexpr int kDownloadsSimultaneosNuvem = 6;

/// The state of a running case download the window shares with it.
struct ControleDownloadNuvem {
    /// Called with the percentage done (0..100) each time it grows; it
    /// never goes back.
    std::function<void(int)> progresso;
    /// The replies of the transfers running now; empty when none runs.
    QList<QPointer<QNetworkReply>> emAndamento;
    /// Set by `cancelar`; no transfer starts once it is set.
    bool cancelamentoPedido = false;

    /// Sets the cancel request and aborts every running transfer.
    void cancelar();
};

/// Downloads `arquivos` of appointment `uid` below `raiz` (the download
/// root). A file whose destination already holds exactly its listed size
/// is not requested; its size counts as done. `total` is the sum of the
/// listed sizes the percentage is taken of. The destinations finished in
/// this run are appended to `concluidos`. True when any file failed (no
/// safe destination, a refused link, the temporary file, the transfer, the
/// free space); a cancelled run reports the transfers it gave up as
/// failed too.
bool baixarArquivosNuvem(const QVector<SArquivoNuvem>& arquivos, const QString& uid, const QString& raiz, qint64 total,
                         QStringList* concluidos, ControleDownloadNuvem& controle);

/// One file: `url` (from the storage service only) into `destino`, which
/// must lie inside `raiz` and end in a safe name, at most `limite` bytes.
/// The percentage is (`feito` + received) of `total` through `progresso`;
/// `atual` holds the running reply meanwhile, so the caller can abort it,
/// and is cleared at the end. True when the destination was replaced.
bool baixarArquivoComProgresso(const QString& url, const QString& destino, const QString& raiz, qint64 feito,
                               qint64 total, const std::function<void(int)>& progresso, QPointer<QNetworkReply>* atual,
                               qint64 limite);

/// The largest picture body a thumbnail download keeps.
inline constexpr qint64 kMaximoMiniaturaNuvem = qint64(8) << 20;

/// The body of a GET of `url` (http or https), whatever its status; empty
/// after `limiteMs` or when the body, announced or received, goes beyond
/// `maximo` bytes (the transfer is then aborted).
QByteArray baixarBytes(const QString& url, int limiteMs, qint64 maximo);

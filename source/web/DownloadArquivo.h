#pragma once
// The downloads every fetch of a single file goes through: patient images
// and case files from a clinic server, volumes from the cloud storage, data
// packages, help lists and updater files from the maker's services.
//
// A target is complete or absent, never half-written: the answer goes into
// "<target>.download" (a new file of mode 0600) and replaces the target by
// one rename only when it is complete, or `baixarValidarSubstituir`
// commits an atomic save file after checking the payload. A failure leaves
// the old target as it was. Only http and https addresses are fetched; a
// download to a file needs a 2xx status (a redirect is not followed and is
// not the file); a file stops at the caller's limit (8 GiB unless given)
// and at the free disk space the server announces it needs; 30,000 ms
// without a received byte end a transfer (temposRede(), LimitesRede.h).
// Nothing is logged or shown: the callers decide what the user sees.
//
// Threads: `requisicaoWeb` and `baixarListaParalela` wait in a local event
// loop of the calling thread that dispatches every event (the window keeps
// painting), on that thread's network manager (`gerenciadorRede`).
// `baixarArquivo` blocks its caller, which may be any thread, without
// dispatching events: the transfer runs on a private thread with a manager
// of its own.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "web/LimitesRede.h"

#include <atomic>
#include <functional>

/// Whether `caminho` is current for an age limit of `idadeDias` days: it
/// exists, the limit is above 0 and today's date minus the file's
/// modification date (whole days, local time) is at most the limit.
bool arquivoAtual(const QString& caminho, double idadeDias);

/// A GET of `url`. With `alvo`, the answer becomes that file (0 without a
/// request when the target is current for `idadeDias`), and the "DataModif"
/// header sets its time; with `texto`, the body (UTF-8, at most 64 MiB) is
/// appended to it after it was cleared. 0 on success, 1 on any failure.
/// `limiteBytes` bounds the file; setting `cancelar` gives the transfer up
/// within a few tens of milliseconds.
unsigned requisicaoWeb(const QString& url, const QString& alvo = QString(), double idadeDias = 0,
                       QString* texto = nullptr, qint64 limiteBytes = kLimiteArquivoPadrao,
                       const std::atomic<bool>* cancelar = nullptr);

/// The address a download really fetches: with the setting "dw" equal to
/// "2" and a second download host set (EnderecoWeb.h), every occurrence of
/// the maker's data-service host name, and then of the maker's domain name,
/// is replaced by the second download host (case-sensitive); an empty host
/// or domain setting skips its replacement. Else `url` as it is. Reads the
/// settings, so on their thread.
QString enderecoSegundoDownload(const QString& url);

/// A blocking download of `url` (Latin-1) into `caminho` (the local 8-bit
/// encoding), always fresh from the network, through the second download
/// host when "dw" says so. 0 on success or when the file is current for
/// `idadeDias`; 1 out of memory; 2 when the download fails (the network,
/// the status, an incomplete answer, the idle time-out); 3 on any other
/// error (an address that is not http(s), the temporary file, the rename).
/// The transfer itself may be waited for on any thread; the settings of the
/// second download host are read on the calling one, so a caller off the
/// settings' thread calls it only while nothing writes them.
int baixarArquivo(const QByteArray& url, const QByteArray& caminho, double idadeDias);
/// Always downloads (an age limit of 0).
int baixarArquivo(const QByteArray& url, const QByteArray& caminho);

/// Fetches a URL into a path; 0 on success.
using BaixadorArquivo = std::function<int(const QString& url, const QString& caminho)>;
/// Whether a downloaded file is acceptable.
using ValidadorArquivo = std::function<bool(const QString& caminho)>;

/// Downloads through `baixador` into the file "payload" of a new private
/// folder ".download-XXXXXX" in the target's folder (made with its parents
/// when missing), has `validador` check it, and copies it into the target
/// through an atomic save file in chunks of 1 MiB. True when the target now
/// holds the payload (an accepted empty payload gives an empty target);
/// false on any failure, the target unchanged. The private folder is
/// removed in every case.
bool baixarValidarSubstituir(const QString& url, const QString& alvo, const BaixadorArquivo& baixador,
                             const ValidadorArquivo& validador);

/// Downloads every (URL, path) pair, each like `requisicaoWeb` to a file
/// with an age limit of 0, with at most 20 transfers running and at most 6
/// to one host (the network layer opens no more connections to a host and
/// would queue the rest, where their idle time-outs would run out). Returns
/// when every pair has ended, at once for an empty list; a failed pair is
/// skipped and reported nowhere.
void baixarListaParalela(const QList<QPair<QString, QString>>& pares);

/// Sets the access and modification times of `caminho` from `data`, local
/// time: "dd/MM/yyyy HH:mm" (16 characters) or "dd/MM/yyyy HH:mm:ss" (19).
/// A text of at most 15 characters, one that does not read as such a date,
/// or a file whose time cannot be set, changes nothing.
void aplicarDataModif(const QString& caminho, const QString& data);

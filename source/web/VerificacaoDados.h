#pragma once
// The check of a data package of the maker's data service (CDownloadDados.h
// describes the manifest, the requests and the files), the start-up and
// menu entry point `verificarDownloadDados`, and the small downloads beside
// it: the rendering presets of the data folder.
//
// A package is named by an application name and a folder number (7 for
// "ozradx", 2 for every other name). Its completion marker
// "DataDownload-<app>-<n>-b.txt" in the data folder reads "completed-v2", a
// line feed and the local time of completion; while it is less than 7 days
// old, reads so, the cached manifest loads and none of its files is
// missing, the check sends nothing. Otherwise the marker is removed, the
// manifest refreshed and the missing files fetched (also from an older
// cached manifest when the refresh fails); only when both succeed is the
// marker written again.

#include "web/CDownloadDados.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <utility>

/// What one check needs of the settings, read on the settings' thread so
/// that the check itself may run on another.
struct PedidoVerificacaoDados {
    QString app;
    ServicosDados servicos;
    bool forcar = false;
};

/// The request for `app` with the settings as they are now.
PedidoVerificacaoDados pedidoVerificacaoDados(const QString& app, bool forcar = false);

/// Checks (and completes) the data package of `app`; true when it is
/// complete, already or now. `forcar` ignores the marker and the manifest's
/// age. A name that is not one safe file-name component is refused (false).
/// On the application's thread the downloads show the progress dialog.
/// Failures are logged: "Nao foi possivel invalidar o marcador de download:
/// " and the marker, or "Download de dados incompleto; nova tentativa na
/// proxima abertura: " and the name.
bool verificarDownloadDados(const QString& app, bool forcar = false);
/// The same check of a request read before; it touches no settings, so it
/// may run on any thread. Once `cancelar` is set the downloads are given up
/// (false) within a few tens of milliseconds.
bool verificarDownloadDados(const PedidoVerificacaoDados& pedido, const std::atomic<bool>* cancelar = nullptr);

/// True when `xml` is a manifest: the root "arqs", and in every "file"
/// child at least one element, exactly one "name" whose safe relative path
/// is not empty and exactly one "size" of a decimal integer of 0 or more;
/// no XML error to the end.
bool validarManifesto(const QByteArray& xml);
/// The same of the file at `caminho`; false when it cannot be read or is
/// larger than 16 MiB.
bool validarManifesto(const QString& caminho);

/// The name as a relative path inside the package folder ("\" taken as "/",
/// leading "/" and a final ".deploy" dropped, "//" and "." collapsed), or an
/// empty text when it is empty, holds ":" or a control character, or climbs
/// out with "..".
QString caminhoRelativoSeguro(const QString& nome);

/// The folder number of an application's data package.
int pastaPacoteDados(const QString& app);

/// Whether `caminho` is a file modified at least 0 and less than
/// `maximoSegundos` seconds before `momento` (a maximum of 0 never holds).
bool arquivoRecente(const QString& caminho, qint64 maximoSegundos, const QDateTime& momento);

/// Refreshes the manifest at `caminho` from `url`. Without `forcar`, a valid
/// cached copy younger than `maximoSegundos` and without its ".retry"
/// marker is used as it is (no request). Otherwise the marker ("pending"
/// and a line feed) is written first, the download goes through
/// `baixarValidarSubstituir` with `baixador` and `validarManifesto`,
/// and the marker is removed on success; a failure leaves it, so the next
/// call asks again whatever the copy's age. (usable, fresh): whether a
/// valid manifest lies at `caminho` now, and whether it was just fetched or
/// found young enough.
std::pair<bool, bool> baixarManifesto(const QString& url, const QString& caminho, bool forcar, qint64 maximoSegundos,
                                      const BaixadorArquivo& baixador);

/// Fetches the data file `nome` (as "Solumbra/AppearancePresets.xml.deploy")
/// from the download service's "install/ozradx/Dados5/<nome>?dt=<mmss>"
/// into "<data folder>/<nome>.new" and, only when it arrived whole and reads
/// as an XML document, puts it in place of the current file (the name
/// without ".deploy") by a rename, keeping the previous content as
/// "<current>.old". A failed or refused download leaves the current file
/// untouched and is logged. True when the file was replaced. On the
/// settings' thread.
bool atualizarArquivoDados(const QString& nome);

/// `atualizarArquivoDados` for the appearance, camera and lighting presets
/// of "Solumbra/", in this order.
void atualizarPresetsSolumbra();

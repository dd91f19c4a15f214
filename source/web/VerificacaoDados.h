#pragma once
// The start-up check of a data package of the maker's data service.
//
// The service's base address is the setting "servicoDados" (its path ends
// in "cli/p/"); an empty setting means no service, and the check fails
// without a request. A package is named by an application name and a
// folder number (7 for "ozradx", 2 for every other name). Its completion
// marker "DataDownload-<app>-<n>-b.txt" in the data folder reads
// "completed-v2", a line feed and the local time of completion; a marker of
// less than 7 days spares the check. Otherwise the manifest
// "getdados.aspx?app=..&pasta=..&d=..&maq=..&subpasta=&so=windows" is fetched
// with `requisicaoWeb` (DownloadArquivo.h: given up after 30 s without a
// byte), checked, and kept as "atualizar-<app>-<n>.xml"; only a valid
// manifest completes the check.
//
// The manifest is XML: a root "arqs" whose "file" children each hold one
// "name" (a relative path that must stay inside the package folder) and one
// "size" (a decimal integer of 0 or more). Anything else is refused, and a
// refused or failed download leaves the cached manifest as it was.

#include <QByteArray>
#include <QString>

#include <atomic>

/// What one check needs of the settings, read on the settings' thread so
/// that the check itself may run on another.
struct PedidoVerificacaoDados {
    QString app;
    QString servico;     ///< the setting "servicoDados"
    QString pastaDados;  ///< the data folder (caminhoDados of "")
    bool forcar = false;
};

/// The request for `app` with the settings as they are now.
PedidoVerificacaoDados pedidoVerificacaoDados(const QString& app, bool forcar = false);

/// Checks (and completes) the data package of `app`; true when it is
/// complete, already or now. `forcar` ignores a recent marker. A name that
/// is not one safe file-name component is refused (false).
bool verificarDownloadDados(const QString& app, bool forcar = false);
/// The same check of a request read before; it touches no settings, so it
/// may run on any thread. Once `cancelar` is set the download is given up
/// (false) within a few tens of milliseconds.
bool verificarDownloadDados(const PedidoVerificacaoDados& pedido, const std::atomic<bool>* cancelar = nullptr);

/// True when `xml` is a manifest as described above.
bool validarManifesto(const QByteArray& xml);

/// The name as a relative path inside the package folder ("\" taken as "/",
/// leading "/" and a final ".deploy" dropped), or an empty text when it is
/// empty, holds ":" or climbs out with "..".
QString caminhoRelativoSeguro(const QString& nome);

/// The folder number of an application's data package.
int pastaPacoteDados(const QString& app);

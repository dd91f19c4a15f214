#pragma once
// The data-package downloader: a package of the maker's data service (the
// filters and presets of this program, the examples, a course, the
// help-video list) is described by a manifest, an XML list of its files
// with their sizes and dates; this class keeps the manifest in the data
// folder and brings the package's local files in line with it.
//
// Manifest (UTF-8 XML, at most 16 MiB): a root "arqs" whose "file" children
// are the entries; each holds one "name" (a path relative to the package
// folder, "/" or "\" separators, maybe ending in ".deploy", which the local
// file drops) and one "size" (decimal bytes, 0 or more), and optionally
// "Id", "versao", "date" ("dd/MM/yyyy HH:mm") and "mensagem". Other
// children are skipped; names are case-sensitive. A manifest that breaks
// these rules is never loaded and never replaces a valid cached copy.
//
// Files written: the cached manifest "atualizar-<app>-<n>.xml" in the data
// folder (with its ".retry" marker while a download is pending or failed)
// and the package's files under the package folder. Every file is written
// through a private temporary folder and an atomic save, only after it
// arrived whole with exactly the manifest's size (a longer answer is cut off
// at that size and fails); each local path is checked to lie inside the
// package folder (links followed) before anything is written. Existing
// folders are matched without regard to case ("filtros/" lands in
// "Filtros/").
//
// Requests (nothing is sent to a service whose address is not set):
// - the manifest: the data service's "cli/p/getdados.aspx" with app, pasta,
//   d (local "ddMMyyHHmm"), maq (the installation's identifier), subpasta
//   and so (`ServicosDados::so`);
// - a file: the download service's "install/getfile.aspx" with app and f,
//   the entry's name (in "cursos" mode the sub-folder, "/" and the name),
//   every value percent-encoded; moved to the second download host when
//   the setting "dw" says so.
//
// Threads: a stack object of one operation. The settings it needs are read
// into `ServicosDados` on the settings' thread; the object itself may then
// work on any thread. The progress dialog (ProgressoDados.h) is shown only
// on the application's thread. A file download blocks its thread until it
// ends (at most the idle time-out without a byte), as `baixarArquivo` does.
//
// Failures give false and, where the header of each function says so, one
// log line; nothing is shown but the progress dialog.

#include "web/DownloadArquivo.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

class QObject;
class QXmlStreamReader;

/// What the data-package downloads need of the settings.
struct ServicosDados {
    /// The data folder, ending in "/" (caminhoDados of "").
    QString pastaDados;
    /// The data service's root (enderecoServicoDados).
    QString servicoDados;
    /// The download service's root (enderecoServicoDownload).
    QString servicoDownload;
    /// "maq": the installation's identifier (identificadorInstalacao).
    QString maquina;
    SegundoDownload segundoDownload;
    /// "so" of the manifest request: "windows" for the data packages, whose
    /// files are the same everywhere; "linux" for a package of programs.
    QString so = QStringLiteral("windows");

    /// The settings as they are now; on their thread (the identifier is
    /// made and stored on first use).
    static ServicosDados atuais();
};

/// One "file" element of a manifest.
struct EntradaManifesto {
    QString name;
    QString versao;
    QString date;  ///< "dd/MM/yyyy HH:mm"
    qint64 size = -1;
    int Id = 0;
    QString mensagem;
};

/// A further check of a downloaded file before it replaces the local one
/// (the updater's signature check of program files); `carga` is the
/// downloaded file.
using ValidadorEntrada = std::function<bool(const QString& carga, const EntradaManifesto& entrada)>;

class CDownloadDados {
public:
    /// With the settings as they are now (on their thread).
    CDownloadDados();
    /// With settings read before; once `cancelar` is set every download is
    /// given up within a few tens of milliseconds and the operation fails.
    explicit CDownloadDados(ServicosDados servicos, const std::atomic<bool>* cancelar = nullptr);

    /// Refreshes the cached manifest "atualizar-<app>-<n>.xml" of the data
    /// folder (see `baixarManifesto`; "cursos" and "exemplos" always ask,
    /// other packages once a day unless `forcar`) and loads it. True when it
    /// is fresh and loaded; false otherwise, also when an older cached copy
    /// was loaded and can still be used (logged "Falha ao atualizar
    /// manifesto de dados; cache preservado: " and the path).
    bool atualizarManifesto(unsigned pasta, const QString& app, const QString& subpasta, bool forcar);
    /// `atualizarManifesto` without a sub-folder and without forcing.
    bool atualizarManifestoApp(unsigned pasta, const QString& app);
    /// Loads the manifest at `caminho` when `validarManifesto` accepts it;
    /// false, with no entries, otherwise.
    bool carregarManifesto(const QString& caminho);
    /// The entry of the "file" element the reader stands on (a repeated
    /// element overwrites the earlier value, a number that does not parse
    /// gives 0); the defaults when it stands on anything else.
    static EntradaManifesto lerEntrada(QXmlStreamReader& leitor);

    /// Downloads the loaded manifest's needed files into `pasta`: a file is
    /// needed when it is missing, or empty while the entry's size is above
    /// 0; for "exemplos" and "cursos" also when its size differs, or (same
    /// size, a valid manifest date) when it is older than the entry's date.
    /// Each is tried twice; a failed one (logged "Falha ao baixar ou validar
    /// arquivo de dados: " and the path) does not stop the others, and its
    /// local file stays as it was. A downloaded file takes the entry's date.
    /// True when every needed file came (also when none was needed); false
    /// when nothing is loaded or any file failed. `pai` is the window the
    /// progress dialog is modal to.
    bool baixarArquivosManifesto(const QString& app, const QString& pasta, const QString& subpasta, QObject* pai,
                                 const ValidadorEntrada& validadorExtra = {});
    /// `baixarArquivosManifesto` without a sub-folder and without a window.
    bool baixarArquivos(const QString& app, const QString& pasta);

    /// Whether the entry's file under `pasta` is missing (not a file, or an
    /// empty file while the entry's size is above 0).
    static bool arquivoFaltando(const QString& pasta, const EntradaManifesto& entrada);
    /// The entry's local file under `pasta`: existing folders and the file
    /// matched without regard to case; empty when the name is not a safe
    /// relative path or the result would leave `pasta`.
    static QString caminhoLocal(const QString& pasta, const QString& nome);

    const QList<EntradaManifesto>& entradas() const { return m_entradas; }
    bool carregado() const { return m_carregado; }
    /// The data service's root, set by `atualizarManifesto`.
    const QString& enderecoBase() const { return m_base; }

private:
    bool baixarEntrada(const QString& app, const QString& remoto, const QString& local, const EntradaManifesto& e,
                       const ValidadorEntrada& extra) const;
    bool cancelado() const { return m_cancelar && m_cancelar->load(); }

    ServicosDados m_servicos;
    const std::atomic<bool>* m_cancelar = nullptr;
    QList<EntradaManifesto> m_entradas;
    QString m_base;
    bool m_carregado = false;
};

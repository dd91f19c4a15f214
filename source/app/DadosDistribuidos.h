#pragma once
// The data-folder content that the program ships: filters, 2D presets, the
// reference plan and protocols, the landmark catalogue and analysis, the
// generic implant library. The build lays it beside the executable in the
// folder "dados" with a manifest "manifesto.json" of every file and its
// SHA-256; at start it is copied into the data folder.
//
// Copying never destroys the user's work. The data folder keeps its own
// manifest ("dadosDistribuidos.json") of the shipped files it received and
// the checksum each had when copied. For every shipped file:
// - missing in the data folder (never copied, or deleted since): copied;
// - present but not in the data folder's manifest: the user's (or a real
//   data service's) file, left alone;
// - present, recorded with the checksum now shipped: nothing to do;
// - present, recorded with an older checksum: replaced by the new version
//   only when its content still has the recorded checksum (the user never
//   changed it); a changed file stays.
// Folder and file names in the data folder are matched without regard to
// case ("Filtros/" takes the files of "filtros/"), as everywhere in the data
// folder. Every write goes through a temporary file and a rename.
//
// Relative paths of a manifest are checked: an absolute path, "..", a
// backslash or a control character is refused, so a damaged manifest can
// never write outside the data folder.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ozra::dados {

/// Name of the manifest inside the shipped folder.
extern const char* const kManifestoDistribuido;
/// The shipped folder's English copies of files whose text is a language's
/// (the report template): "idiomas/en-us/<path>" is copied to "<path>" in
/// the data folder of an English interface, in place of the Portuguese
/// "<path>", and left out of a Portuguese one. A later change of language
/// replaces the copy as any newer version (never a file the user changed).
extern const char* const kPastaIdiomaIngles;
/// Name of the data folder's record of what it received.
extern const char* const kManifestoInstalado;

/// What one installation did, by relative path.
struct ResultadoInstalacao {
    QStringList copiados;     ///< missing files written
    QStringList atualizados;  ///< unchanged files replaced by a newer version
    QStringList mantidos;     ///< files the user changed, or never ours, left alone
    QStringList falhas;       ///< files that could not be written, with the reason
    /// False when the shipped folder or its manifest could not be read.
    bool manifestoLido = false;
};

/// The shipped folder: the one set with definirPastaDistribuida, else
/// "dados" beside the executable.
QString pastaDistribuida();
/// Sets the shipped folder (an empty text restores the default).
void definirPastaDistribuida(const QString& pasta);

/// SHA-256 of a file's content in lower-case hexadecimal; empty when it
/// cannot be read.
QString somaArquivo(const QString& caminho);

/// Every regular file under `pasta` (the manifest itself left out), by
/// relative path with "/" separators, with its checksum.
QMap<QString, QString> listarComSomas(const QString& pasta);

/// Writes the manifest of `pasta` into it. False, with the reason in
/// `erro`, when it cannot be written.
bool escreverManifesto(const QString& pasta, QString* erro = nullptr);

/// Reads a manifest ({"arquivos": {"<relative path>": "<sha256>"}}); paths
/// that are not safe relative paths are dropped. False when the file is
/// missing or not such a document.
bool lerManifesto(const QString& caminho, QMap<QString, QString>* arquivos);

/// True when `relativo` is a relative path that stays inside its folder.
bool ehCaminhoRelativoSeguro(const QString& relativo);

/// Copies the shipped folder `origem` into the data folder `destino` as the
/// header describes and records what it copied in `destino`'s manifest.
ResultadoInstalacao instalarDadosDistribuidos(const QString& origem, const QString& destino);

/// The shipped implant library inside the data folder (its "implantes/"),
/// stored as the implant dialog's last folder ("Implantes/UltimaPasta" of
/// the INI file `arquivoIni`) when that key is empty and the folder exists.
/// True when it stored the folder.
bool definirPastaImplantesPadrao(const QString& arquivoIni, const QString& pastaDados);

}  // namespace ozra::dados

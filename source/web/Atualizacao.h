#pragma once
// The version check and the update packages: which release and beta the
// maker's version service publishes, and the update itself, handed over to
// the core updater ("QUZCoreUpdate.exe" with its library "QUZFxUpdate.dll")
// or made directly (the runtime package, then the program file replaced
// with a dated backup).
//
// Nothing of a package runs unverified: every file is checked against the
// signing certificate this installation trusts (the setting
// "CertificadoAtualizacao", a PEM file's path; platform/AssinaturaPacote.h)
// before it is made executable, started or written into the program folder.
// Without a certificate every update is refused, and the user is told.
//
// Settings (the "Config" group): "EnderecoServicoVersao" (the version
// service), "EnderecoServicoDownload" (the core updater's files),
// "EnderecoServicoDados" (the new program file and the runtime package's
// manifest). None is set by default: no service of the maker is part of
// this program.
//
// UI thread only: the requests wait in local event loops.

#include <QByteArray>
#include <QString>

#include <functional>

/// What the version service answered.
struct RespostaVersao {
    /// Not a JSON object, but a text holding "atualizar_versao" (any case):
    /// an update exists, `mensagem` says it.
    bool avisoTexto = false;
    QString mensagem;  ///< the text before the first "atualizar_versao", trailing dots removed
    QString versaoRelease;
    QString versaoBeta;
    QString data;  ///< the release's publication date, as received
};

/// Reads the service's body (UTF-8): a JSON object, the plain update
/// message, or anything else (read as an empty object).
RespostaVersao lerRespostaVersao(const QByteArray& corpo);

/// Whether `candidata` is newer than `atual`: both read as four
/// "."-separated decimal parts (missing or non-numeric parts are 0, parts
/// after the fourth ignored), compared in order.
bool versaoMaisNova(const QString& atual, const QString& candidata);

/// Asks the version service, stores "VersaoRelease", "VersaoBeta",
/// "ExisteAtualizacao" and "ExisteAtualizacaoBeta" in the settings' value
/// cache for this run (never in the INI file), and tells whether a newer
/// release exists; `texto`, when given, gets the offer's text appended.
bool verificarNovaVersao(const QString& atual, QString* texto = nullptr);

/// The update (see above). With `pular` false the core updater is tried
/// first; when it was started, or the program file was replaced, the
/// application is asked to quit with 0. When nothing was installed the user
/// is told why.
void atualizarAplicativo(bool pular);

/// The core updater's path in the program folder, after downloading it (and
/// its library) when it is missing.
QString prepararAtualizadorCentral();
/// Downloads the library and then the updater beside `caminho`; each lands
/// only when its signature verified. 0 when the updater arrived, else 1.
unsigned baixarAtualizadorCentral(const QString& caminho);

/// The signing certificate's path (the setting); empty when none is set.
QString certificadoAtualizacao();

/// Where the update works, replaceable by a test: the running program file,
/// the request to quit, and the wait notice (shown with its text; the
/// function returned closes it).
struct AmbienteAtualizacao {
    std::function<QString()> programa;
    std::function<void(int)> sair;
    std::function<std::function<void()>(const QString&)> aguardar;
};
/// Installs `ambiente` (empty members: the running program's file, the
/// application's exit, no notice) and returns the one it replaces.
AmbienteAtualizacao instalarAmbienteAtualizacao(AmbienteAtualizacao ambiente);

/// The start-up check, once the window shows: without the version service
/// configured it does nothing; else it asks the service (which sets the
/// beta marker's value, and `marcarBeta` then runs) and, when a newer
/// release exists, offers it with three answers: the core updater, a direct
/// update, or not yet.
void verificarAtualizacaoInicio(const QString& atual, const std::function<void()>& marcarBeta);

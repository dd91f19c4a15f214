/*
 * Downloads the examples package or one course and tells the user how it went. Both download
 * functions take the settings once, stop early if no data service is set, then refresh the
 * manifest and fetch the files under a wait cursor. They return a result and show nothing
 * themselves; avisarDownloadInicio turns that result into a message, by which time the cursor is
 * restored.
 */
#include "workstation/ui/DownloadsInicio.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "web/CDownloadDados.h"

#include <QApplication>
#include <QCursor>

namespace {

/// The wait cursor for the life of a download, restored on every way out.
struct CursorEspera {
    // Override cursors form a stack, so each push needs exactly one pop. A copy would pop twice,
    // which is why copying is deleted.
    CursorEspera() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

/// The settings of this moment; empty data service: none to ask.
bool servicoConfigurado(const ServicosDados& s) {
    // A name of blanks counts as empty. The log entry is written here, so callers just return
    // NaoConfigurado.
    if (!s.servicoDados.trimmed().isEmpty()) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] Inicio: download sem servico de dados configurado"));
    return false;
}

}  // namespace

ResultadoDownloadInicio baixarPacoteExemplos() {
    const ServicosDados servicos = ServicosDados::atuais();
    if (!servicoConfigurado(servicos)) return ResultadoDownloadInicio::NaoConfigurado;
    // Set after the configuration check, so that early return never changes the cursor.
    const CursorEspera cursor;
    CDownloadDados d(servicos);
    // Both run: with the manifest's refresh failed, the cached copy may
    // still bring missing files, but the download is not called done.
    const bool manifesto = d.atualizarManifestoApp(3, QStringLiteral("exemplos"));
    const bool arquivos = d.baixarArquivos(QStringLiteral("exemplos"), caminhoDados(QStringLiteral("exemplos")));
    // Both results are already computed, so && cannot skip the file download. A failed manifest
    // with fetched files (false, true) still gives Falhou.
    return manifesto && arquivos ? ResultadoDownloadInicio::Concluido : ResultadoDownloadInicio::Falhou;
}

ResultadoDownloadInicio baixarPacoteCurso(const QString& curso, QObject* pai) {
    const ServicosDados servicos = ServicosDados::atuais();
    if (!servicoConfigurado(servicos)) return ResultadoDownloadInicio::NaoConfigurado;
    const CursorEspera cursor;
    CDownloadDados d(servicos);
    const bool manifesto = d.atualizarManifesto(3, QStringLiteral("cursos"), curso, false);
    // For a course "abc" the target is the data path of "cursos/abc" and the third argument is
    // "/abc". As with the examples, this runs even if the manifest refresh failed.
    const bool arquivos = d.baixarArquivosManifesto(
        QStringLiteral("cursos"), caminhoDados(QStringLiteral("cursos/") + curso), QStringLiteral("/") + curso, pai);
    return manifesto && arquivos ? ResultadoDownloadInicio::Concluido : ResultadoDownloadInicio::Falhou;
}

void avisarDownloadInicio(ResultadoDownloadInicio r) {
    const QString titulo = QStringLiteral("Download");
    // There is no default case: a new result value needs its own case, or the user sees no
    // message.
    switch (r) {
        case ResultadoDownloadInicio::Concluido:
            mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                         textoIdioma(QString::fromUtf8("Download Concluído!"), QStringLiteral("Download Finished!")),
                         titulo);
            break;
        case ResultadoDownloadInicio::Falhou:
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QString::fromUtf8("O download falhou. Verifique a conexão e tente novamente."),
                                     QStringLiteral("The download failed. Check the connection and try again.")),
                         titulo);
            break;
        case ResultadoDownloadInicio::NaoConfigurado:
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QString::fromUtf8("O serviço de dados não está configurado."),
                                     QStringLiteral("The data service is not configured.")),
                         titulo);
            break;
    }
}

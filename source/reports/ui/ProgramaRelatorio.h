#pragma once
// The report program "OzraReport": the report editor as a program of its
// own, which the viewer starts when the settings choose the external report
// program ("Recursos novos" = "N"). Its command line is
// reports/LinhaComandoRelatorio.h's; the request it makes has no host and no
// hooks, so the editor reaches no viewer (its "open in the viewer" entry is
// off, a finding drawn in the findings view reaches no 3D view).
//
// Exit codes: 0 when the one-shot action was carried out or the last window
// closed; 1 when the dispatcher could not carry the request out (a missing
// or unreadable report, a failed export: it told the user why); 2 when the
// command line was refused (said on standard error and in the log, without a
// message box, since the viewer may run it many times in a row).

#include <QStringList>

#include <memory>

class CInteracaoUsuario;

/// The program's shell, set up as the viewer's entry sets up its own:
/// application names and font stand-ins, the question seam (message boxes,
/// or the scripted answers of OZRADX_RESPOSTAS), the settings and their
/// language, the log (the platform's too), the shipped data copied into the
/// data folder, the voice and AI services' keys, the crash filter and the
/// Qt message handler. The seam is uninstalled when the object goes.
class PreparoProgramaRelatorio {
public:
    PreparoProgramaRelatorio();
    ~PreparoProgramaRelatorio();
    PreparoProgramaRelatorio(const PreparoProgramaRelatorio&) = delete;
    PreparoProgramaRelatorio& operator=(const PreparoProgramaRelatorio&) = delete;

private:
    std::unique_ptr<CInteracaoUsuario> m_interacao;
};

/// Reads the command line (the program's arguments without its own name),
/// installs the report editor window's dispatcher and runs the request: a
/// one-shot action returns at once, a window action runs the event loop
/// until the last window closes. Returns the exit code.
int rodarOzraReport(const QStringList& argumentos);

#pragma once
// The main window's side of the legacy start page (workstation/ui/
// CfrmInicio.h): the page's port over the window, showing the page (found
// among the top-level widgets by its object name "frmInicio", else made
// with the window's top-level window as parent, frameless), and its tabs
// after the settings dialog.

class CfrmInicio;
class CfrmWelcomeWorkstation;
class QString;
class QUZ3dView;
class QWidget;

/// The start page the window shows without a file and on Home: the welcome
/// page while "RecursosNovos" is "S", the legacy page for any other value.
QWidget* mostrarPaginaInicial(QUZ3dView* janela);
/// Shows the welcome page (found among the top-level widgets by its object
/// name "frmWelcomeWorkstation", else made with the window as parent) and
/// refills its recent cards from the window's data store; returns the page.
CfrmWelcomeWorkstation* mostrarPaginaBoasVindas(QUZ3dView* janela);
/// The welcome page, or null before the window first showed it.
CfrmWelcomeWorkstation* paginaBoasVindasAberta();

/// Makes the example study's case folder (volume/CasoExemplo.h) on a
/// thread of its own, once the page shows: the read of its series takes
/// seconds at the first start. When it is made the welcome page's examples
/// list, if it was listed, shows its card. Nothing without the series; the
/// window waits for the thread when it closes.
void prepararCasoExemploAoFundo(QUZ3dView* janela);
/// True while that thread works.
bool casoExemploEmPreparo(QUZ3dView* janela);
/// Whether `caminho` (a file or a folder to open) lies in the example's
/// series folder.
bool naSerieExemplo(const QString& caminho);
/// Waits for that thread when `caminho` (a file or folder to open) lies in
/// the example's series: opened before its case is made, the series would
/// open bare, be read twice at once and be remembered in place of the case.
void aguardarCasoExemplo(QUZ3dView* janela, const QString& caminho);

/// Shows the start page over `janela` and refills its recent cases from the
/// window's data store; returns the page.
CfrmInicio* mostrarPaginaInicio(QUZ3dView* janela);
/// The open start page, or null.
CfrmInicio* paginaInicioAberta();

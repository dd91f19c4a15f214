#pragma once
// The main window's side of the legacy start page (workstation/ui/
// CfrmInicio.h): the page's port over the window, showing the page (found
// among the top-level widgets by its object name "frmInicio", else made
// with the window's top-level window as parent, frameless), and its tabs
// after the settings dialog.

class CfrmInicio;
class CfrmWelcomeWorkstation;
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

/// Shows the start page over `janela` and refills its recent cases from the
/// window's data store; returns the page.
CfrmInicio* mostrarPaginaInicio(QUZ3dView* janela);
/// The open start page, or null.
CfrmInicio* paginaInicioAberta();

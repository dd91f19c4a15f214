#pragma once
// The main window's side of the legacy start page (workstation/ui/
// CfrmInicio.h): the page's port over the window, showing the page (found
// among the top-level widgets by its object name "frmInicio", else made
// with the window's top-level window as parent, frameless), and its tabs
// after the settings dialog.

class CfrmInicio;
class QUZ3dView;

/// Shows the start page over `janela` and refills its recent cases from the
/// window's data store; returns the page.
CfrmInicio* mostrarPaginaInicio(QUZ3dView* janela);
/// The open start page, or null.
CfrmInicio* paginaInicioAberta();

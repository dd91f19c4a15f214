#pragma once
// Program-wide references (the main window, the report layout open in the
// editor), finding top-level windows by object
// name, small path helpers, the busy cursor and the placement of tool
// windows on a screen.
//
// The references are plain pointers, never owned. The main window sets its
// own once in its constructor.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QMainWindow;
class QWidget;

/// The top-level widget with the object name (case-sensitive), or null.
QWidget* encontrarJanelaPorNome(const QString& nome);

/// Stores the main-window reference (the parent of tool windows and dialogs).
void definirJanelaPrincipal(QMainWindow* janela);
/// The main window given to definirJanelaPrincipal, or null (also once it
/// has been destroyed).
QMainWindow* janelaPrincipal();

/// The report layout the report editor has open; the editor's opener fills
/// it. Lives as long as the program.
class CLayoutRelatorio;
struct LayoutRelatorioAberto {
    CLayoutRelatorio* layout = nullptr;
};
LayoutRelatorioAberto& layoutRelatorioAberto();

/// The part after the last "/"; when there is no "/" after the first
/// character, the part after the last backslash; the whole text when there
/// is neither.
QString nomeArquivo(const QString& caminho);
/// The three-digit group of an id: (id / 1000) mod 1000, zero-padded.
QString grupoDicom2(unsigned id);
/// "<caminhoDicom2>/<grupo>": the bucket folder of an id under the second
/// DICOM folder setting.
QString pastaDicom2Grupo(unsigned id);

/// 1: pushes the application-wide wait cursor; 0: restores the previous
/// cursor; any other value does nothing.
void setCursorOcupado(int ocupado);

/// `r` moved (not resized, unless larger than the area) so that it lies
/// wholly inside the area holding its centre, or the nearest area when none
/// holds it. `r` unchanged without areas.
QRect retanguloNaArea(const QRect& r, const QList<QRect>& areas);
/// retanguloNaArea over the available areas of the screens.
QRect retanguloNaTela(const QRect& r);
/// Sets the geometry `r` on the window, kept on a screen (retanguloNaTela).
void posicionarJanelaNaTela(QWidget* janela, const QRect& r);
/// Shows the window normal (not minimised), raised and activated; false
/// (nothing done) for a null window.
bool trazerParaFrente(QWidget* janela);

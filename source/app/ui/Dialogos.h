#pragma once
// Small dialogs many parts of the program open: the conversion progress
// window, a borderless wait message, the element-naming prompt and the
// open-file dialog. Each builds its dialog, runs it and keeps nothing.
//
// Questions go through the user-interaction seam (app/CInteracaoUsuario.h),
// so tests answer them. Texts come from the translation table; text from
// outside (messages with file or patient names) is shown as plain text.

#include "app/ui/IConversaoDicom.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QImage;
class QMenu;
class QPoint;
class QWidget;

/// Shows `menu` through the user-interaction seam and runs the chosen entry
/// exactly once. A real menu has already triggered its entry when it returns,
/// a scripted answer only names it: triggering again would run a window's
/// command twice.
QAction* acionarMenuUsuario(QMenu* menu, const QPoint& ponto);

/// Converts the DICOM folder `pasta` into the program's volume format under
/// a progress window: with `separarSeries` the files are first moved into
/// one sub-folder per series; the window (translated "Convertendo
/// aguarde...", no cancel button, 0 to 100, frameless, window-modal, 250 ×
/// 100, over the main window) is handed to the conversion
/// (IConversaoDicom::salvarVolumeInterno, same folder as source and target,
/// zeros and false) and closed when it returns. Without a conversion
/// installed only the log says so (`executada` false). The result says how
/// many files were rewritten and how many failed.
ResultadoConversaoDicom mostrarProgressoConversao(const QString& pasta, bool separarSeries);

/// Shows a borderless wait message (a popup dialog over `pai` or, without
/// one, over the top-level window "QUZ3dView") and returns it once it has
/// painted; the caller closes it, which deletes it.
QDialog* mostrarAguarde(QWidget* pai, const QString& mensagem);

/// Asks for a name ("Nomear", "Nome :", proposing "cranio") over the main
/// window; an accepted non-empty name gives the study's element at `indice`
/// the path "<study folder>/<name>.<extensao>" and renames it in the
/// elements panel. The name is made a safe file name first. Cancelled,
/// empty, or with no study: nothing.
void nomearElemento(int indice, const QString& extensao);

/// Prints the image file at `caminho` on a printer the user chooses (the
/// print dialog, through the question seam): at the page's top-left,
/// scaled to the page's width with its aspect ratio kept. False when the
/// user declined, the file is not an image that can be read, or the
/// printer could not be started.
bool imprimirArquivoImagem(const QString& caminho);
/// Prints `imagem` on a printer the user chooses (the same dialog) at the
/// page's origin at its own physical size (its dots per metre; 96 dots per
/// inch when it carries none), made smaller only to fit the page, its
/// aspect ratio kept. False when the user declined, the picture is empty,
/// or the printer could not be started.
bool imprimirImagemNaOrigem(const QImage& imagem);

/// The Qt name filters of a filter written as pairs of description and
/// patterns, each followed by "|" ("Images (*.png)|*.png;*.jpg|All|*.*|").
/// Each pair gives "<description> (<patterns separated by spaces>)", with
/// the description's own trailing "(...)" replaced by the pair's patterns
/// (they are what selects files) and "*.*" read as every file ("*"). The
/// list ends at an empty description, as the platform's double-NUL list
/// does; a description without patterns is dropped; a "|" in the first
/// position gives no filter at all (every file is shown).
QStringList filtrosNomeQt(const QString& filtro);

/// The open-file dialog over `pai`, titled `titulo`, starting in `pasta`
/// (any separators), listing the files `filtro` selects (filtrosNomeQt).
/// The chosen existing file's path in the local 8-bit encoding of file
/// names, or empty when cancelled.
QByteArray escolherArquivoNativo(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro);

#pragma once
// The one seam through which the program shows a file in the desktop's file
// manager with the file selected (what Explorer's "/select," does): the
// freedesktop FileManager1 interface on the session bus ("ShowItems"), else
// the file's folder opened through the desktop seam (AreaTrabalho.h). A
// folder is opened itself. A test installs a recorder.

#include <QString>

#include <functional>

using MostradorArquivo = std::function<bool(const QString& caminho)>;
/// Installs `mostrador` (an empty one restores the file manager) and returns
/// the one it replaces (empty when it was the default).
MostradorArquivo instalarMostradorArquivo(MostradorArquivo mostrador);
/// Shows `caminho` (a local path); false when nothing could show it.
bool mostrarNoGerenciadorArquivos(const QString& caminho);

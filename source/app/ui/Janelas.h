#pragma once
// Finding top-level windows by object name.

#include <QString>

class QWidget;

/// The top-level widget with the object name, or null.
QWidget* encontrarJanelaPorNome(const QString& nome);

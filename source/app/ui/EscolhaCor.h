#pragma once
// The colour dialog of the shell's windows, behind a replaceable function so
// a test answers it instead of a person.

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

/// Answers with the colour chosen, or an invalid colour when cancelled.
using EscolhaCor = std::function<QColor(const QColor& inicial, QWidget* pai)>;

/// QColorDialog (titled `titulo` when given), or what definirEscolhaCor
/// installed.
QColor escolherCorUsuario(const QColor& inicial, QWidget* pai, const QString& titulo = QString());
/// Installs `escolha` (empty: the real dialog again); returns the one replaced.
EscolhaCor definirEscolhaCor(EscolhaCor escolha);

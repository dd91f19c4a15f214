#pragma once
// Button functions shared by the main window and its side panels.

#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

/// Sets a checkable button's checked state without emitting its signals,
/// also unchecking the checked button of an exclusive group (which Qt
/// otherwise refuses).
void marcarBotaoExclusivoSemSinal(QAbstractButton* botao, bool marcado);

/// Shows or hides every direct child widget of `pai` named exactly `nome`.
void mostrarFilhosPorNome(QWidget* pai, const QString& nome, bool visivel);

/// Styles a push button as an accordion header, open or closed (only while
/// the setting "RecursosNovos" is "S").
void aplicarEstiloAcordeao(QPushButton* botao, bool aberto);

#pragma once
// Button functions shared by the main window and its side panels.

#include <QString>

class QAbstractButton;
class QIcon;
class QStyle;
class QPushButton;
class QWidget;

/// Sets a checkable button's checked state without emitting its signals,
/// also unchecking the checked button of an exclusive group (which Qt
/// otherwise refuses).
void marcarBotaoExclusivoSemSinal(QAbstractButton* botao, bool marcado);

/// Shows or hides every direct child widget of `pai` named exactly `nome`.
void mostrarFilhosPorNome(QWidget* pai, const QString& nome, bool visivel);

/// Styles a push button as an accordion header, open or closed (only while
/// the setting "RecursosNovos" is "S"): an arrow pointing down when open,
/// right when closed.
void aplicarEstiloAcordeao(QPushButton* botao, bool aberto);

/// The icon of an open accordion header: `estilo`'s media-play arrow turned
/// to point down, at each of its sizes (12, 24 and 48 when it lists none).
QIcon iconeSetaAcordeaoAberto(const QStyle* estilo);

/// The 24 x 24 grey cloud of the open-cloud button, and the same cloud with
/// the blue upward arrow of the send-to-cloud button.
QIcon criarIconeNuvem();
QIcon criarIconeEnviarNuvem();

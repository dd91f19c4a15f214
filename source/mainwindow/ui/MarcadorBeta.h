#pragma once
// The version label's beta marker: the running version, with "*", a tool
// tip and a yellow text when the version check found a newer beta
// ("ExisteAtualizacaoBeta" in the settings' value cache). The window sets it
// when built and the start-up check again when the service answered.

class QLabel;
class QWidget;

void aplicarMarcadorBeta(QLabel* rotulo);

/// The start-up update check over `janela` (web/Atualizacao.h), its beta
/// marker on the window's "lblVersao".
void verificarAtualizacaoJanela(QWidget* janela);

#pragma once
// Event codes of the window's notices (`IEventListener`): the `tipo` of
// `objetoAdicionado` (an object was added or removed) and of
// `objetoSelecionado` (an object was selected). Other codes do nothing.

/// `objetoAdicionado` (tipo, id).
inline constexpr int kEventoFaseAdicionada = 5;          ///< id: the new phase's id
inline constexpr int kEventoHistoricoLaudoPendente = 6;  ///< a spoken-report history entry waits in the study
inline constexpr int kEventoHistoricoLaudoSalvar = 7;    ///< the spoken-report history is to be written
inline constexpr int kEventoHistoricoFaseRemovido = 8;   ///< id: the phase whose history goes with its drawing
inline constexpr int kEventoAchadoPendente = 9;          ///< a finding drawing waits in the study
inline constexpr int kEventoAchadoRemovido = 10;         ///< the study holds the finding reference just removed

/// `objetoSelecionado` (tipo, id).
inline constexpr int kSelecaoNada = 1;       ///< nothing
inline constexpr int kSelecaoRelatorio = 2;  ///< id: the analysis record applied
inline constexpr int kSelecaoElemento = 3;   ///< id: the element index, kSelecaoNenhumElemento for none
inline constexpr int kSelecaoPainel = 4;     ///< id: the pane shown alone
inline constexpr int kSelecaoNenhumElemento = -2;

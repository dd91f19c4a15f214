#pragma once
// What the 3D filters panel (CFiltros3dWidget) asks of the main window: the
// open study and its data store, two queries, one action per built-in
// command and per tool of the tools grid, and the notice after every filter
// or slider change. Held by value; every member may be left empty: the
// panel then uses the fallback its comment names, so it works in a window
// that never set the record.

#include <QString>

#include <functional>

class CBuildPST;
class CVolumeCTR;

struct CallbacksFiltros3d {
    /// 0: the open study. Fallback: the current volume of the application.
    std::function<CVolumeCTR*()> volumeAtual;
    /// 1: the study's data store (filter library). Fallback: the store of
    /// the study found by member 0.
    std::function<CBuildPST*()> dadosEstudo;
    /// 2: the panoramic layout is shown (no 3D render while it is).
    /// Fallback: the registered window's isPanVisible; false without one.
    std::function<bool()> panoramicaVisivel;
    /// 3: a landmark selection centres the views on it. Fallback: false.
    std::function<bool()> centralizarNoPonto;
    /// 4: "btnShiftPadrao". Fallback: the scanner threshold window.
    std::function<void()> acaoFaixaAparelho;
    /// 5: "pGaleriaPaciente". Fallback: the filter gallery window.
    std::function<void()> acaoGaleriaFiltros;
    /// 6: "actionCadastro3D". Fallback: a new transfer-function editor.
    std::function<void()> acaoCadastro3D;
    /// 7: "pRepararFiltros". Fallback: the study's used filters re-linked
    /// to the library.
    std::function<void()> acaoRepararFiltros;
    /// 8: after "Aplicar na MPR" chose its filter. Fallback: nothing.
    std::function<void()> aoAplicarNaMpr;
    /// 9 to 16: the tools of the tools grid. Fallback: nothing.
    std::function<void()> ferramentaSolumbra;
    std::function<void()> ferramentaCefalometria;
    std::function<void()> ferramentaLaudoFalado;
    std::function<void()> ferramentaPivex;
    std::function<void()> ferramentaEditorTexto;
    std::function<void()> ferramentaNuvem;
    std::function<void()> ferramentaPanoramica;
    std::function<void()> ferramentaAtualizacao;
    /// 17, 18: the two tasks of the segmentation chooser. Fallback: nothing.
    std::function<void()> segmentarCanal;
    std::function<void()> segmentarDentes;
    /// 19: the filter shown and the sliders: name, threshold shift,
    /// transparency factor (1.0 = as the filter says), patient range.
    /// Fallback: the registered window's slot sincronizaFiltro3dSolumbra.
    std::function<void(const QString& nomeFiltro, int shiftDensidade, double transparencia, int faixaPaciente)>
        sincronizarFiltro;
};

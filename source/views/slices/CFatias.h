#pragma once
// A cross-section image window (panoramic or cross-section). This
// declaration holds the sharpen settings that the treatment plan stores.

class CFatias {
public:
    int filtroLigado = 0;      ///< sharpen on/off
    int quantidadeFiltro = 0;  ///< integer sharpen setting
    double raioFiltro = 0;     ///< real sharpen setting

    int filtroAtivo() const { return filtroLigado; }
    /// The window's integer sharpen setting.
    int nitidezAtiva() const { return quantidadeFiltro; }
    double valorFiltro() const { return raioFiltro; }
};

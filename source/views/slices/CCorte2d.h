#pragma once
// One 2D slice view. This declaration holds the two-value sharpen settings
// that the treatment plan stores; the view itself comes with the slice
// views subsystem.

class CCorte2d {
public:
    int nitidez = 1;        ///< strength of the two-value sharpen
    double raio = 1.0;      ///< radius of the two-value sharpen
    int nitidezLigada = 0;  ///< the two-value sharpen is switched on

    /// The sharpen on/off value.
    int nitidezAtiva() const { return nitidezLigada; }
    /// The integer sharpen setting.
    int raioNitidez() const { return nitidez; }
    /// The real sharpen setting.
    double quantidadeNitidez() const { return raio; }
};

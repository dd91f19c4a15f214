#pragma once
// Tool codes of the interaction styles of the slice, panoramic and
// cross-section panes: the slice-view set hands one to every view
// (`CCortesMPR::setFerramenta`), the styles act on it, phases and findings
// keep one as their default tool. The values are the program's own and are
// stored as they stand in the plan and catalogue files, so none may change.

inline constexpr int kFerramentaJanelaNivel = 0;  ///< window/level
inline constexpr int kFerramentaMedir = 1;        ///< measurement
inline constexpr int kFerramentaNavegar = 2;      ///< navigate (the default)
inline constexpr int kFerramentaCurva = 4;        ///< free-hand curve
inline constexpr int kFerramentaSeta = 5;         ///< arrow
inline constexpr int kFerramentaPontos = 6;       ///< mark points
inline constexpr int kFerramentaLinha = 8;        ///< line
inline constexpr int kFerramentaCalibrar = 9;     ///< calibrate the selected element (length in mm)
inline constexpr int kFerramentaAngular = 10;     ///< angulate the selected element (degrees)
inline constexpr int kFerramentaQuadro = 14;      ///< frame
inline constexpr int kFerramentaTexto = 15;       ///< text
inline constexpr int kFerramentaPino = 16;        ///< pin
inline constexpr int kFerramentaPincel = 17;      ///< AI brush: paint
inline constexpr int kFerramentaBorracha = 18;    ///< AI brush: erase

/// Whether `ferramenta` is one of the two AI brush tools.
constexpr bool ferramentaPincelIA(int ferramenta) {
    return ferramenta == kFerramentaPincel || ferramenta == kFerramentaBorracha;
}

#pragma once
// Type codes of a scene element (`CAtor::tipo`). The values are the
// program's own and are written as they stand into the plan and project
// files, so none may change. A curve element is known by its curve and a
// canal by its name as well; these codes say what else the element is.

inline constexpr int kTipoAtorGenerico = 0;      ///< any element added with kind 0
inline constexpr int kTipoAtorCurva = 3;         ///< a curve drawn on the slice views
inline constexpr int kTipoAtorCanal = 4;         ///< canal curve (the mandibular canal): follows the angulation
inline constexpr int kTipoAtorCaixa = 10;        ///< box element or implant (a mesh with a placement matrix)
inline constexpr int kTipoAtorCaminho = 11;      ///< oblique path; also every element added with kind 0
inline constexpr int kTipoAtorCurvaMedida = 12;  ///< measured curve
inline constexpr int kTipoAtorTubo = 13;         ///< tube curve (endodontic canal)
inline constexpr int kTipoAtorSegmentacao = 14;  ///< canal mesh from the canal generator or a segmentation mask
inline constexpr int kTipoAtorGuia = 15;         ///< guide mesh with section props (implant-guide flow)
inline constexpr int kTipoAtorObjeto = 16;       ///< placed object: a label image in the slice views, not in the panel
inline constexpr int kTipoAtorGeometria = 17;    ///< special geometry mesh with contour props

/// Element kinds rebuilt as tube elements from a stored record.
constexpr bool tipoAtorTubular(int tipo) {
    return tipo == kTipoAtorCanal || tipo == kTipoAtorTubo || tipo == kTipoAtorSegmentacao;
}

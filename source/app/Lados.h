#pragma once
// Pane numbers (`lado`): the number every view, drawing, marked point and
// scene element carries to say which pane it belongs to. The values are the
// program's own and are written as they stand into the plan, drawing and
// point files, so none may change.
//
// The extra slice panes are slice views known by their id: the main window
// builds 101, 103 and 203 ("Sorriso", "Axi2", "Axi3"); 102 is a known id
// that no window builds.

inline constexpr int kLado3d = 0;           ///< the 3D view
inline constexpr int kLadoCoronal = 1;      ///< coronal slice (plane normal y)
inline constexpr int kLadoSagital = 2;      ///< sagittal slice (plane normal x)
inline constexpr int kLadoAxial = 3;        ///< axial slice (plane normal z)
inline constexpr int kLadoPan = 4;          ///< the panoramic ("Pan")
inline constexpr int kLadoAtmDireita = 5;   ///< right temporomandibular joint ("AtmD")
inline constexpr int kLadoAtmEsquerda = 6;  ///< left temporomandibular joint ("AtmE")
inline constexpr int kLadoPan2 = 7;         ///< a second panoramic pane: shown in "widPan", sliced in x and y
inline constexpr int kLadoCortes = 8;       ///< the cross-sections ("Cortes")
inline constexpr int kLadoNenhum = 9;       ///< no pane of the window: a removed element or record, a point read
                                            ///< from a file; the slice-view set may keep a view for it
inline constexpr int kLadoCoronal2 = 101;   ///< "Coronal 2" ("Sorriso")
inline constexpr int kLadoSagital2 = 102;   ///< "Sagital 2" (no pane built)
inline constexpr int kLadoAxial2 = 103;     ///< "Axial 2" ("Axi2")
inline constexpr int kLadoAxial3 = 203;     ///< "Axial 3" ("Axi3", in "widOclusao")
inline constexpr int kLadoGaleria = 500;    ///< the pane that shows one picture; its elements stay out of the tree
inline constexpr int kLadoRecorte3d = 999;  ///< the crop box outline drawn over the 3D render window

/// Whether `lado` is one of the three main slice panes (coronal, sagittal,
/// axial).
constexpr bool ladoCortePrincipal(int lado) {
    return lado >= kLadoCoronal && lado <= kLadoAxial;
}

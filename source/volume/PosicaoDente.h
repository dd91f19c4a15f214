#pragma once
// Where a tooth named by its FDI number stands in a study, for the guided
// implant flow: the implant is placed at the tooth the user chose, not at
// whatever point the slices happen to cross, and stands the way that
// tooth's root goes.
//
// Coordinates are world millimetres. The arch is the curve the user drew on
// an axial slice for the panoramic (its nodes, at the height of the slice
// they were drawn on): its middle is the midline between the central
// incisors, and each half holds the eight teeth of one quadrant, central
// incisor to third molar, side by side with their typical mesio-distal
// crown widths scaled to the half's length (a molar takes about twice the
// room of a lower incisor). Quadrants 1 and 4 are the patient's right side,
// 2 and 3 the left; which end of the curve is the patient's right follows
// from the study's patient axes (EixosPaciente), whichever way the user drew
// it.

class CVolumeCTR;

/// The typical mesio-distal crown width (mm) of the permanent tooth `fdi`
/// (11 to 48, units 1 to 8); 0 for any other number.
double larguraTipicaDente(int fdi);

/// The point on the arch where the tooth `fdi` stands (11 to 48, units 1
/// to 8), at the arch's height there. The arch is the panoramic's curve;
/// while the panoramic holds none (another phase is current), the longest
/// curve drawn on the axial view that is no canal. False, `saida`
/// untouched, for any other number or without an arch of at least two
/// points and more than 1 mm.
bool posicaoDenteNoArco(const CVolumeCTR& estudo, int fdi, double saida[3]);

/// Where the tooth `fdi` stands in the study: the centre of its placed
/// tooth object (kind 16, named "Dente <fdi>", compared ignoring case) when
/// the scene holds one, else its place on the arch (posicaoDenteNoArco).
/// False when neither gives a point.
bool posicaoDente(const CVolumeCTR& estudo, int fdi, double saida[3]);

/// The apical direction of the tooth `fdi` (world, unit length): from the
/// occlusal plane into its jaw, toward the patient's head for an upper
/// tooth (quadrants 1, 2, 5 and 6) and toward the feet for a lower one,
/// from the study's patient axes. False, `saida` untouched, for a number
/// of no tooth.
bool direcaoApicalDente(const CVolumeCTR& estudo, int fdi, double saida[3]);

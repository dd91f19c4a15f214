#pragma once
// Where a tooth named by its FDI number stands in a study, for the guided
// implant flow: the implant is placed at the tooth the user chose, not at
// whatever point the slices happen to cross.
//
// Coordinates are world millimetres. The arch is the study's panoramic
// curve (PanControle::pontos, drawn on an axial slice): its middle is the
// midline between the central incisors, and each half holds the eight teeth
// of one quadrant, spaced evenly along the curve's length (tooth k of a
// quadrant, 1 the central incisor to 8 the third molar, at (k - 0.5) / 8 of
// the half's length from the middle). Quadrants 1 and 4 are the patient's
// right side, 2 and 3 the left; which end of the curve is the patient's
// right follows from the study's patient axes (EixosPaciente), whichever
// way the user drew it.

class CVolumeCTR;

/// The point on the arch where the tooth `fdi` stands (11 to 48, units 1
/// to 8), with the height of the arch's own slice. The arch is the
/// panoramic curve; while the panoramic holds none (another phase is
/// current), the longest curve drawn on the axial view that is no canal.
/// False, `saida` untouched, for any other number or without an arch of at
/// least two points and more than 1 mm.
bool posicaoDenteNoArco(const CVolumeCTR& estudo, int fdi, double saida[3]);

/// Where the tooth `fdi` stands in the study: the centre of its placed
/// tooth object (kind 16, named "Dente <fdi>", compared ignoring case) when
/// the scene holds one, else its place on the arch (posicaoDenteNoArco).
/// False when neither gives a point.
bool posicaoDente(const CVolumeCTR& estudo, int fdi, double saida[3]);

#pragma once
// Where the patient lies in the world the views draw a study in. The readers
// lay the voxels out in their own way (VTK's DICOM reader turns the rows
// upside down and stacks the slices from the head down; ITK's keeps the
// rows and stacks them from the feet up, and the scanner's flips may turn
// axes over after either), and the views place the voxel grid by its origin
// and spacing only. So the patient's DICOM frame (LPS, millimetres: x
// toward the patient's left, y toward the back, z toward the head) is
// worked out from the files' geometry when a study is read:
//   - `eixo`, the direction of each world axis in LPS, which the 3D camera
//     presets and the orientation cube use ("Front" looks at the face
//     whatever way the series was written);
//   - when the files' positions are known (`conhecido`), the whole map from
//     world millimetres to LPS millimetres (`paraLps`): the one function
//     every export and import of files for other programs goes through
//     (ReferencialPaciente.h), so that a mesh, a mask or a derived series
//     lies on the CT in any DICOM-aware program.
// World coordinates are those of the views: a voxel (i, j, k) of the study's
// image lies at origin + (i, j, k) * spacing, whatever direction matrix the
// image carries.

#include <QJsonObject>

struct EixosPaciente {
    /// eixo[i]: the direction of world axis i in LPS. The default is what an
    /// axial series written head first gets from VTK's reader: x toward the
    /// left, y toward the face, z toward the feet.
    double eixo[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    /// Whether `paraLps` holds the study's place in the patient (a DICOM
    /// series was read, or the case recorded it). Without it the exports
    /// keep the program's own frame.
    bool conhecido = false;
    /// World to LPS: lps[r] = paraLps[r][0..2] . mundo + paraLps[r][3]. Its
    /// columns are the LPS steps of one world millimetre along each world
    /// axis (unit vectors unless the reader's slice spacing differs from the
    /// files' positions).
    double paraLps[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    /// The world direction toward the patient's side `lado`: 'L' left, 'R'
    /// right, 'A' front, 'P' back, 'S' head, 'I' feet (unit length).
    void direcaoMundo(char lado, double saida[3]) const;
    /// The side world axis `i` points to ('L', 'R', 'A', 'P', 'S' or 'I'), or
    /// with `negativo` the side its negative end points to.
    char ladoDoEixo(int i, bool negativo) const;
    /// World axis `i` turned over (the voxels were flipped along it) without
    /// a known frame: only `eixo` changes. Use espelhar when the voxels were
    /// mirrored about a plane, so that the whole frame follows.
    void inverter(int i);
    /// The voxels were mirrored along world axis `i` about the plane
    /// mundo[i] = `centro` (VTK's flip about the extent's centre): each
    /// voxel keeps its place in the patient, so the patient's sides turn
    /// over in the world.
    void espelhar(int i, double centro);
    /// The world moved: what lay at `mundo` now lies at `mundo + deslocamento`
    /// (an origin set to 0 moves by minus the old origin).
    void transladar(const double deslocamento[3]);
    /// A new world whose point x was the old world's point m(x):
    /// m[r][0..2] . x + m[r][3] (an angulation's reslice transform).
    void compor(const double m[3][4]);

    /// From the geometry of the files: `linha` and `coluna`, the image
    /// orientation (the first and second three values of Image Orientation
    /// (Patient)); `pilha`, the way the volume's slices follow each other
    /// (from the first slice's position to the last one's; zero for one
    /// slice); `linhasInvertidas`, whether the reader turned the rows upside
    /// down. Only the directions; false, and nothing changed, for a
    /// degenerate orientation.
    bool definir(const double linha[3], const double coluna[3], const double pilha[3], bool linhasInvertidas);
    /// The whole frame from a voxel grid: voxel (i, j, k) lies at
    /// `origemMundo` + (i, j, k) * `espacamentoMundo` in the world and at
    /// `p0` + i * passos[0] + j * passos[1] + k * passos[2] in LPS. The
    /// directions follow. False, and nothing changed, when a spacing is not
    /// positive or the steps are degenerate.
    bool definirGrade(const double origemMundo[3], const double espacamentoMundo[3], const double p0[3],
                      const double passos[3][3]);

    /// LPS millimetres of a world point (the program's own frame, as it is,
    /// when the frame is not known).
    void paraPaciente(const double mundo[3], double lps[3]) const;
    /// The world point of an LPS point; false when the map cannot be
    /// inverted (then the point is copied as it is).
    bool doPaciente(const double lps[3], double mundo[3]) const;

    /// The frame as the case keeps it: {"lps": [12 numbers, row by row]}.
    QJsonObject paraJson() const;
    /// Reads what paraJson wrote; false, nothing changed, for anything else
    /// (a missing key, a number that is not finite, a singular map).
    bool deJson(const QJsonObject& o);
};

#pragma once
// Where the patient lies in the world the views draw a study in. The readers
// lay the voxels out in their own way (VTK's DICOM reader turns the rows
// upside down and stacks the slices from the head down; ITK's keeps the
// rows and stacks them from the feet up, and the scanner's flips may turn
// axes over after either), and the views place the voxel grid by its origin
// and spacing only. So the direction of each world axis in the patient's
// DICOM frame (LPS: x toward the patient's left, y toward the back, z
// toward the head) is worked out from the files' geometry when a study is
// read, and the 3D camera presets and the orientation cube use it: "Front"
// looks at the face whatever way the series was written.

struct EixosPaciente {
    /// eixo[i]: the direction of world axis i in LPS. The default is what an
    /// axial series written head first gets from VTK's reader: x toward the
    /// left, y toward the face, z toward the feet.
    double eixo[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

    /// The world direction toward the patient's side `lado`: 'L' left, 'R'
    /// right, 'A' front, 'P' back, 'S' head, 'I' feet (unit length).
    void direcaoMundo(char lado, double saida[3]) const;
    /// The side world axis `i` points to ('L', 'R', 'A', 'P', 'S' or 'I'), or
    /// with `negativo` the side its negative end points to.
    char ladoDoEixo(int i, bool negativo) const;
    /// World axis `i` turned over (the voxels were flipped along it).
    void inverter(int i);

    /// From the geometry of the files: `linha` and `coluna`, the image
    /// orientation (the first and second three values of Image Orientation
    /// (Patient)); `pilha`, the way the volume's slices follow each other
    /// (from the first slice's position to the last one's; zero for one
    /// slice); `linhasInvertidas`, whether the reader turned the rows upside
    /// down. False, and nothing changed, for a degenerate orientation.
    bool definir(const double linha[3], const double coluna[3], const double pilha[3], bool linhasInvertidas);
};

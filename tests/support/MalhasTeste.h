#pragma once
// Surface models written by the tests: sound STL, PLY, OBJ, VRML and VTK
// XML poly data of one triangle, and hostile ones made from them (cut
// short, counts past the file's end, indices past the point count,
// coordinates that are not numbers).

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace ozra::teste {

inline QByteArray cabecalhoPly(const char* formato, const QByteArray& vertices, const QByteArray& faces) {
    return "ply\nformat " + QByteArray(formato) + " 1.0\ncomment feito no teste\nelement vertex " + vertices +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " + faces +
           "\nproperty list uchar int vertex_indices\nend_header\n";
}

/// An ASCII PLY of three vertices and one face.
inline QByteArray plyAscii() {
    return cabecalhoPly("ascii", "3", "1") + "0 0 0\n10 0 0\n0 10 0\n3 0 1 2\n";
}

/// A binary PLY of three vertices and one face naming `a`, `b`, `c`.
inline QByteArray plyBinario(int a, int b, int c, bool grande = false, const QByteArray& vertices = "3",
                             float primeiroX = 0) {
    QByteArray d = cabecalhoPly(grande ? "binary_big_endian" : "binary_little_endian", vertices, "1");
    const float v[9] = {primeiroX, 0, 0, 10, 0, 0, 0, 10, 0};
    for (float f : v) {
        quint32 u;
        std::memcpy(&u, &f, 4);
        u = grande ? qToBigEndian(u) : qToLittleEndian(u);
        d.append(reinterpret_cast<const char*>(&u), 4);
    }
    d.append('\3');
    for (int i : {a, b, c}) {
        quint32 u = static_cast<quint32>(i);
        u = grande ? qToBigEndian(u) : qToLittleEndian(u);
        d.append(reinterpret_cast<const char*>(&u), 4);
    }
    return d;
}

/// A binary STL of one facet.
inline QByteArray stlBinario() {
    QByteArray d(80, 'x');
    const quint32 n = qToLittleEndian(quint32(1));
    d.append(reinterpret_cast<const char*>(&n), 4);
    const float f[12] = {0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 10, 0};
    d.append(reinterpret_cast<const char*>(f), sizeof f);
    d.append(2, '\0');
    return d;
}

/// An ASCII STL of one facet.
inline QByteArray stlAscii() {
    return "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\n"
           "vertex 0 10 0\nendloop\nendfacet\nendsolid s\n";
}

/// An OBJ of three vertices (texture coordinates and a normal besides) and
/// two faces, the second by negative indices.
inline QByteArray objTriangulo() {
    return "# tres vertices\nv 0 0 0\nv 10 0 0\nv 0 10 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
           "f 1/1/1 2/2/1 3/3/1\nf -3 -2 -1\n";
}

/// A VRML 2 shape of one triangle.
inline QByteArray vrmlTriangulo() {
    return "#VRML V2.0 utf8\nShape { appearance Appearance { material Material { diffuseColor 1 0 0 } }\n"
           "geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 10 0 0, 0 10 0 ] } coordIndex [ 0 1 2 -1 ] "
           "} }\n";
}

/// VTK XML poly data of one polygon.
inline QByteArray vtp(const char* pontos, const char* ligacoes, const char* nPontos = "3") {
    return QByteArray(
               "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
               "<PolyData><Piece NumberOfPoints=\"") +
           nPontos +
           "\" NumberOfVerts=\"0\" NumberOfLines=\"0\" NumberOfStrips=\"0\" NumberOfPolys=\"1\">\n"
           "<Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">" +
           pontos + "</DataArray></Points>\n<Polys><DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">" +
           ligacoes +
           "</DataArray><DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">3</DataArray></Polys>\n"
           "</Piece></PolyData></VTKFile>\n";
}

struct MalhaHostil {
    const char* nome;
    QByteArray dados;
};

/// One hostile model of each kind the window opens: STL (binary and
/// ASCII), PLY (ASCII and binary), OBJ and VRML.
inline std::vector<MalhaHostil> malhasHostis() {
    const QByteArray ply = plyAscii();
    const QByteArray vrml = vrmlTriangulo();
    return {
        {"cortado.stl", stlBinario().left(120)},
        {"texto-nan.stl", QByteArray(stlAscii()).replace("vertex 0 0 0", "vertex nan 0 0")},
        {"indice.ply", QByteArray(ply).replace("3 0 1 2", "3 0 1 7")},
        {"enorme.ply", cabecalhoPly("ascii", "2000000000", "1") + "0 0 0\n"},
        {"binario-indice.ply", plyBinario(0, 1, 99)},
        {"binario-cortado.ply", plyBinario(0, 1, 2).left(plyBinario(0, 1, 2).size() - 6)},
        {"alem.obj", objTriangulo() + "f 1 2 9\n"},
        {"indice.wrl", QByteArray(vrml).replace("0 1 2 -1", "0 1 9 -1")},
        {"cortado.wrl", vrml.left(vrml.indexOf("0 10 0"))},
    };
}

}  // namespace ozra::teste

#pragma once
// Reads an STL surface (binary or ASCII) into poly data: one triangle per
// facet, three points per triangle, in the file's units. The path is a
// UTF-8 file name. The file is checked before anything is allocated from
// it: a binary file's size must be exactly its header, its facet count and
// 50 bytes per facet; an ASCII file must follow the facet / outer loop /
// three vertices / endloop / endfacet grammar with finite numbers. Any
// other file (empty, truncated, a count larger than the data) gives false,
// a clear message in `erro` and leaves `saida` untouched.
//
// With `mesclarPontos` the output is vtkSTLReader's default one: points
// with equal (single-precision) coordinates become one, in the order they
// first appear, and a triangle left with two equal corners is dropped; the
// triangles then share their edges, as edge and silhouette filters need.

#include <QString>

class vtkPolyData;

bool lerStl(const QString& caminho, vtkPolyData* saida, QString* erro, bool mesclarPontos = false);

#pragma once
// Centre lines of the mandibular canal label mask, drawn on the panoramic.
//
// The mask is a vtkImageData of unsigned 8-bit labels: label 5 is the canal
// and label 1, when asked for, counts as canal too. A centre line is a
// vtkPolyData of points in world millimetres (voxel index × spacing +
// origin, the index counted from the image's extent, no direction matrix)
// with one polyline cell through all of them in order.
//
// Both extractions sweep the longest physical axis (z when its extent
// exceeds both x and y; else x when x ≥ y; else y), average the labelled
// voxels of each slice into one point, smooth the points with a five-point
// moving average and limit each step to max(2.2 × smallest spacing, 0.6) mm.
//
// Bad input (no mask, a dimension of 1 or less, a scalar type other than
// unsigned char) gives an empty result and a log line for the type; the
// mask is never changed. Only the box around the labelled voxels is
// visited after the first pass, so a small canal in a large mask costs one
// pass over its bytes and little memory.

#include <vtkSmartPointer.h>

#include <vector>

class vtkImageData;
class vtkPolyData;

/// One polyline through the slice centroids of every labelled voxel of the
/// mask; an empty polydata when fewer than two slices hold a label.
vtkSmartPointer<vtkPolyData> extrairLinhaCentralCanal(vtkImageData* mascara, bool incluirRotulo1);

/// One polyline per 26-connected piece of labelled voxels of at least 24
/// voxels, in the order the pieces are met scanning z, then y, then x; each
/// piece sweeps the longest axis of its own box. Pieces giving fewer than
/// two points are left out; the list may be empty.
std::vector<vtkSmartPointer<vtkPolyData>> extrairLinhasCentraisCanal(vtkImageData* mascara, bool incluirRotulo1);

/// What the panoramic draws for a canal mask: the per-piece lines with more
/// than one point and a line cell, appended into one polydata; when none
/// qualifies, the whole-mask line. Empty when neither gives a line.
vtkSmartPointer<vtkPolyData> linhaCanalParaPan(vtkImageData* mascara);

/// Keeps the last `linhaCanalParaPan` of a mask until the mask changes (its
/// pointer or its modification time), so a panoramic refresh after a curve
/// edit does not sweep the mask again.
class CCacheLinhaCanal {
public:
    /// The panoramic line of `mascara`, computed again only when the mask
    /// is another object or was modified since; null for no mask.
    vtkPolyData* linha(vtkImageData* mascara);
    /// How many times the line was computed (a changed mask counts one).
    int calculos() const { return m_calculos; }

private:
    vtkImageData* m_mascara = nullptr;  // compared only, never dereferenced
    unsigned long m_tempo = 0;
    vtkSmartPointer<vtkPolyData> m_linha;
    int m_calculos = 0;
};

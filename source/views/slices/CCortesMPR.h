#pragma once
// The set of 2D slice views of a study. This declaration holds what the
// case files read and write: the image property shared by the slice views
// (window, level, ambient, diffuse, opacity), the axial view (its sharpen
// settings) and the drawing editor (the drawings of the slice views). The
// views themselves come with the slice views subsystem.

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

class CCorte2d;
class CEditorDesenhos;

class CCortesMPR {
public:
    CCorte2d* axial = nullptr;                      ///< main axial view
    vtkSmartPointer<vtkImageProperty> propriedade;  ///< shared by the image slices of all views
    CEditorDesenhos* editorDesenhos = nullptr;      ///< drawings of the slice views
};
